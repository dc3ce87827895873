// webbrowser: web panes on Qt WebEngine. See webbrowser.h.
#include "platform/webbrowser.h"

#include "platform/runtime.h"
#include "platform/userint_internal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <map>

namespace {

// QWebEngine reports progress in percent; the handlers expect the original control's units,
// where a page counts 1000000.
constexpr int Progress_max = 1000000;
constexpr int Progress_per_percent = Progress_max / 100;
constexpr int Progress_complete = -1;

struct Browser_pane {
    QPointer<QWidget> frame;            // the control's placeholder; it clips the page
    int panel = 0;
    int control = 0;
    QPointer<QWebEngineView> view;      // created at the first Navigate
    int full_screen = VFALSE;
    int resizable = VFALSE;
    int top = 0;
    int left = 0;
    Browser_progress_callback callback = nullptr;
    void *callback_data = nullptr;
    std::string url;
    bool showing_fallback = false;      // the page failed and "Not available" stands in for it
};

struct Browser_state {
    std::map<CAObjHandle, Browser_pane> panes;
    CAObjHandle next_handle = 1;
    QWebEngineProfile *profile = nullptr;   // shared by every pane, created with the first view
};

Browser_state &State()
{
    static Browser_state state;
    return state;
}

Browser_pane *Find(CAObjHandle handle)
{
    auto found = State().panes.find(handle);
    if (found == State().panes.end())
        return nullptr;
    // A discarded panel's widgets linger until the event loop buries them; the handle ends
    // with the control, not with its widget.
    Browser_pane &pane = found->second;
    if (!pane.frame || Userint_Ctrl_widget(pane.panel, pane.control) != pane.frame)
        return nullptr;
    return &pane;
}

// The pages must go before their profile, or WebEngine complains and leaks the profile.
void Release_web_engine()
{
    Browser_state &state = State();
    for (auto &[handle, pane] : state.panes)
        delete pane.view.data();
    delete state.profile;
    state.profile = nullptr;
}

QWebEngineProfile *Shared_profile()
{
    Browser_state &state = State();
    if (!state.profile) {
        // No storage name: an in-memory profile, nothing written to the user's folders.
        state.profile = new QWebEngineProfile();
        Runtime_Add_shutdown_hook(Release_web_engine);
    }
    return state.profile;
}

void Place_view(Browser_pane &pane)
{
    if (!pane.view || !pane.frame)
        return;
    // Top and left move the page's corner; its other edges stay on the frame's, so a
    // negative offset hides the page's first rows and columns behind the frame's edge.
    pane.view->setGeometry(pane.left, pane.top, pane.frame->width() - pane.left,
                           pane.frame->height() - pane.top);
}

// Keeps the page placed when userint resizes the control.
class Frame_watcher : public QObject {
public:
    Frame_watcher(CAObjHandle handle, QWidget *frame) : QObject(frame), handle_(handle)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            if (Browser_pane *pane = Find(handle_))
                Place_view(*pane);
        return QObject::eventFilter(watched, event);
    }

private:
    CAObjHandle handle_;
};

// Delivered from the event loop, never from inside the call that caused it.
void Queue_progress(CAObjHandle handle, int progress, int progressMax)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handle, progress, progressMax]() {
            Browser_pane *pane = Find(handle);
            if (pane && pane->callback)
                pane->callback(handle, pane->callback_data, progress, progressMax);
        },
        Qt::QueuedConnection);
}

// What a pane shows when its page cannot be had: no answer, or an error status. Plain and
// small enough for the smallest pane; the web engine's own error page is not for users.
const char *const Not_available_page =
    "<html><body style='margin:0;display:flex;align-items:center;justify-content:center;"
    "height:100vh;font:13px sans-serif;color:#555;background:#fff'>Not available</body></html>";

bool Same_address(const QUrl &reported, const std::string &asked)
{
    const auto form = QUrl::NormalizePathSegments | QUrl::StripTrailingSlash;
    return reported.adjusted(form) ==
           QUrl::fromEncoded(QByteArray::fromStdString(asked)).adjusted(form);
}

// A failed load (transport error, or an answer of status 400 or more) is replaced by the
// pane's own page. The replacement is itself a load, so the meters run once more and end at
// rest; Refresh then asks for the failed address again instead of reloading the stand-in.
void Watch_failures(CAObjHandle handle, QWebEnginePage *page)
{
    QObject::connect(page, &QWebEnginePage::loadingChanged,
                     [handle, page](const QWebEngineLoadingInfo &info) {
        bool failed = info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
                      (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                       info.errorCode() >= 400);
        if (!failed)
            return;
        // A load cut short by the next Navigate is no failure of the page now asked for.
        Browser_pane *pane = Find(handle);
        if (!pane || pane->showing_fallback || !Same_address(info.url(), pane->url))
            return;
        pane->showing_fallback = true;
        page->setHtml(QString::fromUtf8(Not_available_page));
    });
}

void Create_view(CAObjHandle handle, Browser_pane &pane)
{
    auto *view = new QWebEngineView(pane.frame);
    auto *page = new QWebEnginePage(Shared_profile(), view);
    view->setPage(page);
    QObject::connect(page, &QWebEnginePage::loadStarted,
                     [handle]() { Queue_progress(handle, 0, Progress_max); });
    QObject::connect(page, &QWebEnginePage::loadProgress, [handle](int percent) {
        Queue_progress(handle, percent * Progress_per_percent, Progress_max);
    });
    // A failed load ends like any other: the meters must come back to rest.
    QObject::connect(page, &QWebEnginePage::loadFinished, [handle](bool) {
        Queue_progress(handle, Progress_complete, Progress_max);
        Queue_progress(handle, 0, 0);
    });
    Watch_failures(handle, page);
    pane.view = view;
    Place_view(pane);
    view->show();
}

// Blanks around the address are dropped and blanks inside it sent encoded, as the original
// control accepted addresses built with them.
QUrl Address_url(const char *url)
{
    QString text = QString::fromUtf8(url).trimmed();
    text.replace(' ', "%20");
    return QUrl(text, QUrl::TolerantMode);
}

bool All_default(const CA_variant &a, const CA_variant &b, const CA_variant &c,
                 const CA_variant &d)
{
    return a.is_default && b.is_default && c.is_default && d.is_default;
}

// Applies a change to a live pane; an unknown or ended handle (0 and negatives included) fails.
template <typename Change>
int With_pane(CAObjHandle handle, Change &&change)
{
    Browser_pane *pane = Find(handle);
    if (!pane)
        return BROWSER_invalid_handle;
    change(*pane);
    return BROWSER_no_error;
}

}  // namespace

int GetObjHandleFromActiveXCtrl(int panel, int control, CAObjHandle *handle)
{
    if (!handle)
        return BROWSER_bad_argument;
    QWidget *frame = Userint_Ctrl_widget(panel, control);
    if (!frame)
        return BROWSER_invalid_handle;
    for (auto &[known, pane] : State().panes) {
        if (pane.frame == frame) {
            *handle = known;
            return BROWSER_no_error;
        }
    }
    CAObjHandle created = State().next_handle++;
    Browser_pane &pane = State().panes[created];
    pane.frame = frame;
    pane.panel = panel;
    pane.control = control;
    new Frame_watcher(created, frame);
    *handle = created;
    return BROWSER_no_error;
}

int INET_IWebBrowser2SetFullScreen(CAObjHandle handle, ERRORINFO *errorInfo, int fullScreen)
{
    return With_pane(handle, [&](Browser_pane &pane) { pane.full_screen = fullScreen; });
}

int INET_IWebBrowser2SetResizable(CAObjHandle handle, ERRORINFO *errorInfo, int resizable)
{
    return With_pane(handle, [&](Browser_pane &pane) { pane.resizable = resizable; });
}

int INET_IWebBrowser2SetTop(CAObjHandle handle, ERRORINFO *errorInfo, int top)
{
    return With_pane(handle, [&](Browser_pane &pane) {
        pane.top = top;
        Place_view(pane);
    });
}

int INET_IWebBrowser2SetLeft(CAObjHandle handle, ERRORINFO *errorInfo, int left)
{
    return With_pane(handle, [&](Browser_pane &pane) {
        pane.left = left;
        Place_view(pane);
    });
}

int INET_IWebBrowser2Navigate(CAObjHandle handle, ERRORINFO *errorInfo, const char *url,
                              CA_variant flags, CA_variant targetFrameName, CA_variant postData,
                              CA_variant headers)
{
    Browser_pane *pane = Find(handle);
    if (!pane)
        return BROWSER_invalid_handle;
    if (!url || !All_default(flags, targetFrameName, postData, headers))
        return BROWSER_bad_argument;
    QUrl address = Address_url(url);
    if (!address.isValid())
        return BROWSER_bad_argument;
    if (!pane->view)
        Create_view(handle, *pane);
    pane->url = address.toEncoded().toStdString();
    pane->showing_fallback = false;
    pane->view->page()->load(address);
    return BROWSER_no_error;
}

int INET_IWebBrowser2Refresh(CAObjHandle handle, ERRORINFO *errorInfo)
{
    Browser_pane *pane = Find(handle);
    if (!pane)
        return BROWSER_invalid_handle;
    if (!pane->view)
        return BROWSER_no_error;
    if (pane->showing_fallback) {
        pane->showing_fallback = false;
        pane->view->page()->load(QUrl::fromEncoded(QByteArray::fromStdString(pane->url)));
    } else {
        pane->view->page()->triggerAction(QWebEnginePage::Reload);
    }
    return BROWSER_no_error;
}

int INET_DWebBrwsrEvnts2RegOnProgressChange(CAObjHandle handle,
                                            Browser_progress_callback callback,
                                            void *callbackData, int enable, int *callbackId)
{
    Browser_pane *pane = Find(handle);
    if (!pane)
        return BROWSER_invalid_handle;
    pane->callback = enable ? callback : nullptr;
    pane->callback_data = enable ? callbackData : nullptr;
    if (callbackId)
        *callbackId = handle;
    return BROWSER_no_error;
}

bool Browser_Has_page(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane && pane->view;
}

std::string Browser_Current_url(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane ? pane->url : std::string();
}

bool Browser_Showing_fallback(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane && pane->showing_fallback;
}

int Browser_Full_screen(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane ? pane->full_screen : VFALSE;
}

int Browser_Resizable(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane ? pane->resizable : VFALSE;
}

int Browser_Page_rect(CAObjHandle handle, int *left, int *top, int *width, int *height)
{
    Browser_pane *pane = Find(handle);
    if (!pane || !pane->view)
        return BROWSER_invalid_handle;
    QRect rect = pane->view->geometry();
    if (left)
        *left = rect.x();
    if (top)
        *top = rect.y();
    if (width)
        *width = rect.width();
    if (height)
        *height = rect.height();
    return BROWSER_no_error;
}
