// The web-engine module: page views on Qt WebEngine for webbrowser, opened on first use.
// See webpane_module.h.
//
// The module is opened into a running application: webbrowser has made the OpenGL context the
// engine shares with just before, which Qt would otherwise have made at start-up.
#include "platform/webpane_module.h"

#include <QByteArray>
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
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--renderer-process-limit"))
        flags += flags.isEmpty() ? "--renderer-process-limit=1" : " --renderer-process-limit=1";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The pages the panes show were made for the original browser control, whose pages had
// margins of 15 pixels above and 10 beside, and which showed an image alone at that corner on
// white, cut by the pane without scroll bars. The panes' negative Top and Left offsets take
// exactly those margins away. Chromium's margins are 8 pixels and it centres an image alone
// on a dark ground, so the offsets would cut into the page. This sheet restores the
// original's defaults. It comes first in the page's head, so the page's own styles still
// win; an image alone gets rules that override, as Chromium places it with inline styles.
const char *const Original_margins_script = R"(
(function () {
    var css = 'body { margin: 15px 10px; }';
    if (document.contentType.indexOf('image/') === 0)
        css = 'html, body { margin: 0 !important; background: #fff !important;' +
              ' overflow: hidden !important; }' +
              'body { padding: 15px 0 0 10px !important; height: auto !important; }' +
              'img { display: block !important; margin: 0 !important; width: auto !important;' +
              ' height: auto !important; max-width: none !important;' +
              ' max-height: none !important; background: none !important; }';
    var sheet = document.createElement('style');
    sheet.textContent = css;
    var head = document.head || document.documentElement;
    head.insertBefore(sheet, head.firstChild);
})();
)";

void Add_original_margins(QWebEngineProfile *profile)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("original-margins"));
    script.setSourceCode(QString::fromUtf8(Original_margins_script));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    profile->scripts()->insert(script);
}

QWebEngineProfile *Shared_profile()
{
    Module_state &state = State();
    if (!state.profile) {
        Add_engine_switches();
        // No storage name: an in-memory profile, nothing written to the user's folders.
        state.profile = new QWebEngineProfile();
        Add_original_margins(state.profile);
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
    if (QWebEnginePage *page = Page_of(view))
        page->load(QUrl::fromEncoded(QByteArray(encoded_url)));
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

const webpane::Module_api Api = {
    webpane::Module_version, Create_view, Load, Show_html, Refresh, Profile_of,
};

}  // namespace

extern "C" Q_DECL_EXPORT const webpane::Module_api *Skyrell_webpane_module()
{
    return &Api;
}
