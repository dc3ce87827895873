// runtime: the Qt application, the queue of work posted to the UI thread, the popup depth, the
// background work that goes on under a popup, and the shutdown hooks. See runtime.h.
#include "platform/runtime.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One piece of posted work. Background work (download completions and what workers post)
// also runs inside a popup's event loop once the program polls; the rest waits for the poll.
struct Posted_work {
    std::function<void()> work;
    bool background = false;
};

// A message popup that background work raised, shown once that work has returned.
struct Deferred_popup {
    std::string key;
    std::function<void()> show;
};

struct Runtime_state {
    QApplication *application = nullptr;
    // The UI thread's dispatcher, woken when work is posted; set with the application and read
    // by any thread.
    std::atomic<QAbstractEventDispatcher *> dispatcher{nullptr};
    std::mutex mutex;                                // guards posted and hooks
    std::deque<Posted_work> posted;
    std::vector<std::function<void()>> hooks;
    std::atomic<int> popup_depth{0};
    bool polling = false;                            // the program's polling loop has begun
    int background_depth = 0;                        // a tick or a completion is running
    std::vector<Deferred_popup> deferred;            // raised by background work, not shown yet
    std::vector<std::string> deferred_open;          // deferred popups open now (keys)
    std::atomic<bool> shutting_down{false};
    bool work_done = false;                          // the last poll did something (UI thread)
    std::atomic<bool> quit_requested{false};
    void (*quit_handler)() = nullptr;                // run for SIGTERM, SIGHUP and SIGINT
    QSocketNotifier *quit_notifier = nullptr;        // reads the signal pipe on the UI thread
};

// The write end of the signal pipe. A signal handler may only touch plain data and call
// async-signal-safe functions, so this one descriptor lives outside the state struct.
volatile sig_atomic_t Quit_signal_fd = -1;

void On_quit_signal(int)
{
    int saved_errno = errno;
    char byte = 1;
    if (Quit_signal_fd >= 0) {
        ssize_t written = write(Quit_signal_fd, &byte, 1);
        (void)written;      // a full pipe already holds a pending request
    }
    errno = saved_errno;
}

Runtime_state &State()
{
    static Runtime_state state;
    return state;
}

// The session manager's "die" reaches a Qt program as a Quit event to the application. Qt
// would close the windows and leave an event loop the program does not run; it is taken as
// a quit request instead, as SIGTERM is.
class Quit_event_filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        Runtime_Request_quit();
        return true;
    }
};

// One call handed from a worker to the UI thread. The worker waits for it; at shutdown it may
// give up waiting, and a call given up on never runs (it refers to the worker's stack).
struct Cross_thread_call {
    std::mutex mutex;
    std::condition_variable finished;
    std::function<void()> work;
    bool running = false;
    bool done = false;
    bool abandoned = false;
};

void Run_handed_call(const std::shared_ptr<Cross_thread_call> &call)
{
    {
        std::lock_guard lock(call->mutex);
        if (call->abandoned)
            return;
        call->running = true;
    }
    call->work();
    std::lock_guard lock(call->mutex);
    call->done = true;
    call->finished.notify_all();
}

}  // namespace

QApplication *Runtime_Application()
{
    Runtime_state &state = State();
    if (state.application)
        return state.application;
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        state.application = existing;
        state.dispatcher = QCoreApplication::eventDispatcher();
        return existing;
    }
    // With the X shared-memory extension, every repaint first waits for the X server to be
    // done with the previous image: a round trip that wakes the process twice more each time
    // the tray icon changes, which is every tick while an advisory blinks. Sent through the
    // socket instead, the small tray and panel images cost no more. A user's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt keeps references to argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "skyrell";
    static char *argv[] = {name, nullptr};
    state.application = new QApplication(argc, argv);
    state.application->setQuitOnLastWindowClosed(false);
    state.dispatcher = QCoreApplication::eventDispatcher();
    // QApplication takes the C library's locale from the environment. The program prints
    // and reads numbers, dates and times with the C library and means the C forms ("2.5",
    // "%X" as HH:MM:SS), so those two categories go back to "C"; text handling keeps the
    // user's character set.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    return state.application;
}

void Runtime_End_application()
{
    Runtime_state &state = State();
    if (!state.application || !Runtime_On_ui_thread())
        return;
    // The notifier is the application's child and goes with it; a late signal finds the
    // pipe's write end still open and is simply not read.
    state.quit_notifier = nullptr;
    state.dispatcher = nullptr;
    QApplication *application = state.application;
    state.application = nullptr;
    delete application;
}

bool Runtime_On_ui_thread()
{
    QCoreApplication *application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// Inside a popup's own event loop, background work is run by a queued call, which that loop
// delivers; in the polling loop the call finds no popup open and leaves the work to the poll.
static void Drain_inside_popup()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application,
            [] {
                if (State().popup_depth > 0)
                    Runtime_Drain_posted();
            },
            Qt::QueuedConnection);
}

static void Post(std::function<void()> work, bool background)
{
    if (!work)
        return;
    Runtime_state &state = State();
    {
        std::lock_guard lock(state.mutex);
        state.posted.push_back({std::move(work), background});
    }
    // The UI thread may be asleep in Runtime_Wait_for_work. A wake-up that comes before it
    // sleeps is kept by the dispatcher, so its next wait returns at once and nothing is lost.
    if (QAbstractEventDispatcher *dispatcher = state.dispatcher)
        dispatcher->wakeUp();
    if (background)
        Drain_inside_popup();
}

// The next piece of work that may run now: any while no popup is open, else only background
// work, and none under a popup before the program polls (start-up is not entered).
static bool Take_posted(Posted_work &taken)
{
    Runtime_state &state = State();
    bool in_popup = state.popup_depth > 0;
    if (in_popup && !state.polling)
        return false;
    std::lock_guard lock(state.mutex);
    for (auto item = state.posted.begin(); item != state.posted.end(); ++item) {
        if (in_popup && !item->background)
            continue;
        taken = std::move(*item);
        state.posted.erase(item);
        return true;
    }
    return false;
}

void Runtime_Run_on_ui_thread(const std::function<void()> &work)
{
    if (!work)
        return;
    if (Runtime_On_ui_thread()) {
        work();
        return;
    }
    auto call = std::make_shared<Cross_thread_call>();
    call->work = work;
    // A queued call runs in any event loop of the UI thread, popups included: these are
    // short widget updates.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [call] { Run_handed_call(call); },
                              Qt::QueuedConnection);
    std::unique_lock lock(call->mutex);
    while (!call->done) {
        call->finished.wait_for(lock, std::chrono::milliseconds(50));
        // At shutdown the UI thread may be joining this very thread; stop waiting then.
        if (!call->done && !call->running && State().shutting_down) {
            call->abandoned = true;
            return;
        }
    }
}

void Runtime_Post_to_ui(std::function<void()> work) { Post(std::move(work), false); }

void Runtime_Post_background(std::function<void()> work) { Post(std::move(work), true); }

int Runtime_Drain_posted()
{
    int ran = 0;
    // One at a time, each looked up anew: what one runs may open a popup, under which only
    // background work goes on.
    Posted_work next;
    while (Take_posted(next)) {
        if (next.background)
            Runtime_Run_background(next.work);
        else
            next.work();
        ++ran;
    }
    return ran;
}

void Runtime_Note_polling() { State().polling = true; }

bool Runtime_Background_may_run()
{
    return State().popup_depth == 0 || State().polling;
}

void Runtime_Run_background(const std::function<void()> &work)
{
    Runtime_state &state = State();
    ++state.background_depth;
    work();
    --state.background_depth;
    if (state.background_depth > 0)
        return;
    // Its popups now, each in turn: the updates go on under them.
    while (!state.deferred.empty()) {
        Deferred_popup popup = std::move(state.deferred.front());
        state.deferred.erase(state.deferred.begin());
        state.deferred_open.push_back(popup.key);
        popup.show();
        std::erase(state.deferred_open, popup.key);
    }
}

bool Runtime_Defer_popup(const std::string &key, std::function<void()> show)
{
    Runtime_state &state = State();
    if (state.background_depth == 0)
        return false;
    bool known = std::find(state.deferred_open.begin(), state.deferred_open.end(), key) !=
                 state.deferred_open.end();
    for (const Deferred_popup &waiting : state.deferred)
        known = known || waiting.key == key;
    if (!known)
        state.deferred.push_back({key, std::move(show)});
    return true;
}

bool Runtime_Wait_for_work()
{
    Runtime_state &state = State();
    if (!state.application || !Runtime_On_ui_thread())
        return false;
    if (state.work_done) {
        state.work_done = false;
        return true;
    }
    {
        std::lock_guard lock(state.mutex);
        if (!state.posted.empty() && state.popup_depth == 0)
            return true;
    }
    // One pass of the dispatcher that may block: it returns once it has handled what woke it
    // (a timer, a window-system or socket event, or the wake-up of a post).
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void Runtime_Note_work_done() { State().work_done = true; }

void Runtime_Popup_enter()
{
    ++State().popup_depth;
    // Background work that was already waiting runs under the popup too.
    Drain_inside_popup();
}

void Runtime_Popup_leave()
{
    if (State().popup_depth > 0)
        --State().popup_depth;
}

int Runtime_Popup_depth() { return State().popup_depth; }

void Runtime_Add_shutdown_hook(std::function<void()> hook)
{
    if (!hook)
        return;
    Runtime_state &state = State();
    std::lock_guard lock(state.mutex);
    state.hooks.push_back(std::move(hook));
}

void Runtime_Run_shutdown_hooks()
{
    Runtime_state &state = State();
    state.shutting_down = true;
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(state.mutex);
        hooks.swap(state.hooks);
    }
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook)
        (*hook)();
    state.shutting_down = false;
}

void Runtime_Set_quit_request_handler(void (*handler)())
{
    Runtime_state &state = State();
    state.quit_handler = handler;
    if (state.quit_notifier)
        return;
    Runtime_Application();
    int fds[2];
    state.application->installEventFilter(new Quit_event_filter(state.application));
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    Quit_signal_fd = fds[1];
    // Posted rather than run from the notifier: the notifier also fires inside a popup's own
    // event loop, and this work (not background work) waits until the program polls again
    // outside any popup.
    state.quit_notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, state.application);
    QObject::connect(state.quit_notifier, &QSocketNotifier::activated, [read_fd = fds[0]] {
        char bytes[16];
        while (read(read_fd, bytes, sizeof bytes) > 0) {
        }
        Runtime_Request_quit();
    });
    struct sigaction action = {};
    action.sa_handler = On_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A desktop session that ends sends SIGTERM and at once SIGHUP (the terminal or the
    // session leader going away): both, and Ctrl+C, are one quit request. A further signal
    // during the quit only writes to the pipe again; the request is taken once.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool Runtime_Quit_requested() { return State().quit_requested.load(); }

void Runtime_Request_quit()
{
    Runtime_state &state = State();
    bool first = !state.quit_requested.exchange(true);
    // Every open popup ends as if cancelled, innermost first, so that each modal loop returns
    // to its caller; the handler then runs once the program polls outside them.
    QList<QPointer<QDialog>> open;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            open.prepend(dialog);
    for (const QPointer<QDialog> &dialog : open)
        if (dialog)
            dialog->reject();
    if (!first)
        return;
    Runtime_Post_to_ui([] {
        if (State().quit_handler)
            State().quit_handler();
    });
}

void Runtime_Test_clear_quit_request() { State().quit_requested.store(false); }
