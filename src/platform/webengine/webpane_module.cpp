// The web-engine module: page views on Qt WebEngine for webbrowser, opened on first use.
// See webpane_module.h.
//
// The pages are drawn without OpenGL: Qt Quick's software adaptation draws the views (each
// QWebEngineView is a Qt Quick widget inside), and the engine, seeing it, composes the pages
// in software too. With OpenGL the engine's compositor brings in the system's OpenGL driver,
// which on most desktops without a GPU driver (and under Xvfb) is Mesa's llvmpipe: libLLVM
// and a thread per core, a hundred megabytes and most of the CPU a refresh costs, for a few
// still or animated images and small pages.
#include "platform/webpane_module.h"

#include <QByteArray>
#include <QPoint>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineHistoryItem>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QtGlobal>

#include <algorithm>

namespace {

constexpr int Progress_max = 1000000;
constexpr int Progress_per_percent = Progress_max / 100;
constexpr int Progress_complete = -1;

struct Module_state {
    QWebEngineProfile *profile = nullptr;   // shared by every pane, made with the first view
};

Module_state &State()
{
    static Module_state state;
    return state;
}

// Chromium's switches, read once when the first profile is made. The panes show small
// pages of a few sites, and by default Chromium gives each site a renderer process of its
// own: one serves them all here. (Qt runs the GPU work inside the program's own process.)
void Add_engine_switches()
{
    // Read by Qt Quick when the first view is made and by the engine when it starts; both
    // happen after this, as the module is opened only when a pane is first shown.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--renderer-process-limit"))
        flags += flags.isEmpty() ? "--renderer-process-limit=1" : " --renderer-process-limit=1";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The pages the panes show were made for the original browser control, whose pages had
// margins of 15 pixels above and 10 beside; the panes' negative Top and Left offsets take
// exactly those margins away. Chromium's margins are 8 pixels, so the offsets would cut into
// the page: this sheet restores the original's. It comes first in the page's head, so the
// page's own styles still win.
//
// An image alone (a map, a radar picture) is shown whole, its corner at the control's
// corner, on white and without scroll bars: it is padded by exactly what the offsets take
// away, which the view's place in the control tells. Chromium centres such an image on a
// dark ground with inline styles, so these rules override.
QString Original_margins_script(QPoint view_place)
{
    const char *const source = R"(
(function () {
    var css = 'body { margin: 15px 10px; }';
    if (document.contentType.indexOf('image/') === 0)
        css = 'html, body { margin: 0 !important; background: #fff !important;' +
              ' overflow: hidden !important; }' +
              'body { padding: %1px 0 0 %2px !important; height: auto !important; }' +
              'img { display: block !important; margin: 0 !important; width: auto !important;' +
              ' height: auto !important; max-width: none !important;' +
              ' max-height: none !important; background: none !important; }';
    var sheet = document.createElement('style');
    sheet.textContent = css;
    var head = document.head || document.documentElement;
    head.insertBefore(sheet, head.firstChild);
})();
)";
    return QString::fromUtf8(source)
        .arg(std::max(0, -view_place.y()))
        .arg(std::max(0, -view_place.x()));
}

// Before each load: webbrowser places the view (its offsets) before it loads anything, and
// a reload runs the scripts again, so the sheet always has the offsets of the moment.
void Add_original_margins(QWebEnginePage *page, QPoint view_place)
{
    const QString name = QStringLiteral("original-margins");
    for (const QWebEngineScript &old : page->scripts().find(name))
        page->scripts().remove(old);
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(Original_margins_script(view_place));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
}

QWebEngineProfile *Shared_profile()
{
    Module_state &state = State();
    if (!state.profile) {
        Add_engine_switches();
        // The engine starts with the first profile and asks Qt whether OpenGL may be used
        // from several threads (to place its compositor's thread). On X11 Qt answers by
        // making a trial OpenGL context, which loads the OpenGL driver (llvmpipe and its
        // threads, for good) though nothing here draws with OpenGL. Qt's switch
        // QT_OPENGL_NO_SANITY_CHECK skips the trial and answers yes, as the trial did here.
        // Qt reads it once, so it is taken away again: programs the user opens from here
        // must not inherit it.
        const char *const no_trial = "QT_OPENGL_NO_SANITY_CHECK";
        bool set_here = !qEnvironmentVariableIsSet(no_trial);
        if (set_here)
            qputenv(no_trial, "1");
        // No storage name: an in-memory profile, nothing written to the user's folders.
        state.profile = new QWebEngineProfile();
        if (set_here)
            qunsetenv(no_trial);
    }
    return state.profile;
}

// A transport error, or an answer of status 400 or more.
void Watch_failures(QWebEnginePage *page, int handle, webpane::Failure_sink failure)
{
    QObject::connect(page, &QWebEnginePage::loadingChanged,
                     [handle, failure](const QWebEngineLoadingInfo &info) {
        bool failed = info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
                      (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                       info.errorCode() >= 400);
        if (failed)
            failure(handle, info.url().toEncoded().constData());
    });
}

QWidget *Create_view(QWidget *frame, int handle, webpane::Progress_sink sink,
                     webpane::Failure_sink failure)
{
    auto *view = new QWebEngineView(frame);
    auto *page = new QWebEnginePage(Shared_profile(), view);
    view->setPage(page);
    QObject::connect(page, &QWebEnginePage::loadStarted,
                     [handle, sink]() { sink(handle, 0, Progress_max); });
    QObject::connect(page, &QWebEnginePage::loadProgress, [handle, sink](int percent) {
        sink(handle, percent * Progress_per_percent, Progress_max);
    });
    // A failed load ends like any other: the meters must come back to rest.
    QObject::connect(page, &QWebEnginePage::loadFinished, [handle, sink](bool) {
        sink(handle, Progress_complete, Progress_max);
        sink(handle, 0, 0);
    });
    Watch_failures(page, handle, failure);
    return view;
}

QWebEnginePage *Page_of(QWidget *view)
{
    auto *web_view = qobject_cast<QWebEngineView *>(view);
    return web_view ? web_view->page() : nullptr;
}

void Load(QWidget *view, const char *encoded_url)
{
    if (QWebEnginePage *page = Page_of(view)) {
        Add_original_margins(page, view->pos());
        page->load(QUrl::fromEncoded(QByteArray(encoded_url)));
    }
}

void Show_html(QWidget *view, const char *html)
{
    if (QWebEnginePage *page = Page_of(view))
        page->setHtml(QString::fromUtf8(html));
}

void Refresh(QWidget *view, const char *encoded_url)
{
    QWebEnginePage *page = Page_of(view);
    if (!page)
        return;
    // The history's current entry is the page shown; a load under way is not in it yet.
    const auto form = QUrl::NormalizePathSegments | QUrl::StripTrailingSlash;
    QUrl address = QUrl::fromEncoded(QByteArray(encoded_url));
    Add_original_margins(page, view->pos());
    if (page->history()->currentItem().url().adjusted(form) == address.adjusted(form))
        page->triggerAction(QWebEnginePage::Reload);
    else
        page->load(address);
}

const void *Profile_of(QWidget *view)
{
    QWebEnginePage *page = Page_of(view);
    return page ? page->profile() : nullptr;
}

// The profile ends once no page uses it; the engine itself ends with the application.
void Release()
{
    delete State().profile;
    State().profile = nullptr;
}

const webpane::Module_api Api = {
    webpane::Module_version, Create_view, Load, Show_html, Refresh, Profile_of, Release,
};

}  // namespace

extern "C" Q_DECL_EXPORT const webpane::Module_api *Skyrell_webpane_module()
{
    return &Api;
}
