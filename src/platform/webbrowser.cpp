// webbrowser: the web panes, their records and the loading of the web-engine module. See
// webbrowser.h.
#include "platform/webbrowser.h"

#include "platform/runtime.h"
#include "platform/userint_internal.h"
#include "platform/webpane_module.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <map>

// Qt's own record of the OpenGL context that every other context shares with (exported by
// QtGui; the public header only has the getter's method form).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

namespace {

struct Browser_pane {
    QPointer<QWidget> frame;            // the control's placeholder; it clips the page
    int panel = 0;
    int control = 0;
    QPointer<QWidget> view;             // the module's page view, made when first shown
    int full_screen = VFALSE;
    int resizable = VFALSE;
    int top = 0;
    int left = 0;
    Browser_progress_callback callback = nullptr;
    void *callback_data = nullptr;
    std::string url;                    // the address last asked for, encoded
    bool waiting = false;               // url is still to be loaded, when the pane is shown
    bool showing_fallback = false;      // the page failed and "Not available" stands in for it
    int loads = 0;                      // loads and reloads handed to the engine
};

struct Browser_state {
    std::map<CAObjHandle, Browser_pane> panes;
    CAObjHandle next_handle = 1;
    const webpane::Module_api *engine = nullptr;   // the web-engine module, once opened
    bool engine_failed = false;                    // it could not be opened: not tried again
    bool engine_ended = false;                     // released at quit: no page is made again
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

// The pages are drawn without OpenGL (see the module), yet Qt WebEngine 6.4 reads the format
// of the application's shared OpenGL context as it starts and crashes on a null one; when
// its library loads without one it also warns that the application was set up wrongly. A
// context that is never created answers the format and loads no OpenGL driver; nothing
// draws with it. It is put in Qt's record just before the engine loads, and lives as long as
// the process.
void Prepare_share_context_record()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext();
    context->setFormat(QSurfaceFormat::defaultFormat());
    qt_gl_set_global_share_context(context);
}

// Opens the module beside the executable on first use. It stays loaded for the rest of the
// run: the engine cannot be unloaded from a process once it has started.
const webpane::Module_api *Web_engine()
{
    Browser_state &state = State();
    if (state.engine || state.engine_failed)
        return state.engine;
    Prepare_share_context_record();
    QLibrary library(QCoreApplication::applicationDirPath() + "/" + webpane::Module_file);
    auto entry = reinterpret_cast<webpane::Module_entry_function>(
        library.resolve(webpane::Module_entry));
    const webpane::Module_api *api = entry ? entry() : nullptr;
    if (!api || api->version != webpane::Module_version) {
        qWarning("The web panes stay empty: %s could not be loaded (%s).",
                 webpane::Module_file, qPrintable(library.errorString()));
        state.engine_failed = true;
        return nullptr;
    }
    state.engine = api;
    return api;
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

// A failed load is replaced by the pane's own page. The replacement is itself a load, so the
// meters run once more and end at rest; Refresh then loads the failed address again, as the
// stand-in is not that address.
void On_load_failed(int handle, const char *encoded_url)
{
    Browser_pane *pane = Find(handle);
    // A load cut short by the next Navigate is no failure of the page now asked for.
    if (!pane || !pane->view || pane->showing_fallback ||
        !Same_address(QUrl::fromEncoded(QByteArray(encoded_url)), pane->url))
        return;
    pane->showing_fallback = true;
    State().engine->show_html(pane->view, Not_available_page);
}

// The pane's window is on screen and not minimised. The pane's own panel may be hidden: a
// view not chosen, or the brand icon's pane, which is never shown; its page then loads off
// screen, so that its progress counts and the panel can be pictured. The control itself may
// be hidden too: the map pane hides its browser while a new image loads.
bool On_screen(const Browser_pane &pane)
{
    QWidget *window = pane.frame->window();
    return window->isVisible() && !Userint_Window_minimised(window);
}

// Loads the address a pane waits with once the pane's window is on screen: a program that
// lives in the tray, or starts minimised, does not start the engine until its window is
// shown or restored. A pane that has its view loads at once, shown or not, as it always did.
void Load_when_shown(CAObjHandle handle, Browser_pane &pane)
{
    if (!pane.waiting || !pane.frame || (!pane.view && !On_screen(pane)) ||
        State().engine_ended)
        return;
    if (!pane.view) {
        const webpane::Module_api *engine = Web_engine();
        if (!engine)
            return;
        pane.view = engine->create_view(pane.frame, handle, Queue_progress, On_load_failed);
        Place_view(pane);
        pane.view->show();
    }
    pane.waiting = false;
    ++pane.loads;
    State().engine->load(pane.view, pane.url.c_str());
}

// Keeps the page placed when userint resizes the control, and loads a waiting address when
// the control's panel or window comes on screen, or the window is restored.
class Frame_watcher : public QObject {
public:
    Frame_watcher(CAObjHandle handle, QWidget *frame) : QObject(frame), handle_(handle)
    {
        frame->installEventFilter(this);
        if (QWidget *holder = frame->parentWidget())
            holder->installEventFilter(this);
        if (QWidget *window = frame->window(); window != frame && window != frame->parentWidget())
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parent()) {
            if (Browser_pane *pane = Find(handle_))
                Place_view(*pane);
        } else if (event->type() == QEvent::Show ||
                   event->type() == QEvent::WindowStateChange) {
            // Not from inside the show itself: the window is still being put on screen.
            QMetaObject::invokeMethod(
                this,
                [handle = handle_] {
                    if (Browser_pane *pane = Find(handle))
                        Load_when_shown(handle, *pane);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CAObjHandle handle_;
};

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
    pane->url = address.toEncoded().toStdString();
    pane->showing_fallback = false;
    pane->waiting = true;
    Load_when_shown(handle, *pane);
    return BROWSER_no_error;
}

int INET_IWebBrowser2Refresh(CAObjHandle handle, ERRORINFO *errorInfo)
{
    Browser_pane *pane = Find(handle);
    if (!pane)
        return BROWSER_invalid_handle;
    // A pane still waiting for the screen loads its address when it gets there anyway.
    if (!pane->view || pane->waiting)
        return BROWSER_no_error;
    pane->showing_fallback = false;
    ++pane->loads;
    State().engine->refresh(pane->view, pane->url.c_str());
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

int Browser_Loads(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane ? pane->loads : 0;
}

std::string Browser_Current_url(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane ? pane->url : std::string();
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

bool Browser_Showing_fallback(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane && pane->showing_fallback;
}

const void *Browser_Profile(CAObjHandle handle)
{
    Browser_pane *pane = Find(handle);
    return pane && pane->view ? State().engine->profile_of(pane->view) : nullptr;
}

bool Browser_Engine_loaded() { return State().engine != nullptr; }

void Browser_Release_engine()
{
    Browser_state &state = State();
    if (!state.engine || state.engine_ended)
        return;
    state.engine_ended = true;
    // The pages go with their views, before the profile they use.
    for (auto &[handle, pane] : state.panes)
        delete pane.view.data();
    state.engine->release();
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
