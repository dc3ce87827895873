// The polling loop's pause: with nothing due the user-interface thread sleeps, and whatever
// brings work (a download completion from a worker, the quit signal, a timer tick) wakes it
// at once. Each case runs the program's loop shape: ProcessSystemEvents, then Sleep.
#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "platform/threadpool.h"
#include "platform/userint.h"
#include "platform/utility.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Voluntary and involuntary context switches of one thread of this process.
long Context_switches(pid_t thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    std::string line;
    long total = 0;
    while (std::getline(status, line))
        if (line.find("ctxt_switches:") != std::string::npos)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

struct Loop_watch {
    pid_t ui_thread = gettid();
    std::atomic<long> switches_before{0};
    std::atomic<long> switches_after{0};
    std::atomic<Clock::rep> woken_at{0};     // when the worker brought the work
    Clock::time_point handled_at;            // when the UI thread ran it
    bool quit = false;
};

Loop_watch *Watch = nullptr;

// The program's loop, bounded so that a lost wake-up fails the test instead of hanging it.
void Run_loop(std::chrono::seconds limit)
{
    auto give_up = Clock::now() + limit;
    QTimer::singleShot(limit, [] {});   // wakes a loop that would otherwise sleep on
    while (!Watch->quit && Clock::now() < give_up) {
        ProcessSystemEvents();
        Sleep(10);
    }
}

void Work_handled()
{
    Watch->handled_at = Clock::now();
    Watch->quit = true;
}

// From another thread: settle, count the UI thread's switches over two quiet seconds, then
// bring the work.
void Quiet_then(void (*bring_work)())
{
    std::this_thread::sleep_for(300ms);
    Watch->switches_before = Context_switches(Watch->ui_thread);
    std::this_thread::sleep_for(2s);
    Watch->switches_after = Context_switches(Watch->ui_thread);
    Watch->woken_at = Clock::now().time_since_epoch().count();
    bring_work();
}

int Quiet_worker(void *)
{
    Quiet_then([] {});
    return 0;
}

void Completion(int pool, int function, unsigned int event, int value, void *data)
{
    CmtDiscardThreadPool(pool);
    Work_handled();
}

void Expect_slept_and_woke_at_once(const Loop_watch &watch)
{
    EXPECT_TRUE(watch.quit) << "the work never reached the loop";
    EXPECT_LT(watch.switches_after - watch.switches_before, 5)
        << "the UI thread woke while nothing was due";
    auto woken = Clock::time_point(Clock::duration(watch.woken_at.load()));
    EXPECT_LT(watch.handled_at - woken, 50ms);
}

class Idle_wait : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What the application posted at its start is handled before the quiet part.
        for (int pass = 0; pass < 5; ++pass)
            ProcessSystemEvents();
        Watch = &watch_;
    }
    void TearDown() override { Watch = nullptr; }

    Loop_watch watch_;
};

TEST_F(Idle_wait, a_download_completion_wakes_the_sleeping_loop)
{
    int pool = 0;
    int function = 0;
    ASSERT_EQ(CmtNewThreadPool(1, &pool), 0);
    ASSERT_EQ(CmtScheduleThreadPoolFunctionAdv(pool, Quiet_worker, nullptr, 0, Completion,
                                               Cmt_event_function_end, nullptr,
                                               CmtGetCurrentThreadID(), &function),
              0);
    Run_loop(10s);
    Expect_slept_and_woke_at_once(watch_);
}

TEST_F(Idle_wait, the_quit_signal_wakes_the_sleeping_loop)
{
    Runtime_Set_quit_request_handler(Work_handled);
    std::thread sender(Quiet_then, [] { kill(getpid(), SIGTERM); });
    Run_loop(10s);
    sender.join();
    Expect_slept_and_woke_at_once(watch_);
}

// The loop sleeps between ticks, and each tick still comes on its time.
TEST_F(Idle_wait, timer_ticks_come_on_time_and_nothing_wakes_the_loop_between)
{
    static std::vector<Clock::time_point> ticks;
    ticks.clear();
    int panel = NewPanel(0, "timer", 10, 10, 50, 50);
    ASSERT_GT(panel, 0);
    auto start = Clock::now();
    int timer = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(
        panel, timer,
        [](int, int, int event, void *, int, int) {
            if (event == EVENT_TIMER_TICK) {
                ticks.push_back(Clock::now());
                Watch->quit = ticks.size() == 3;
            }
            return 0;
        },
        nullptr);
    long switches_before = Context_switches(watch_.ui_thread);
    Run_loop(10s);
    long switches = Context_switches(watch_.ui_thread) - switches_before;
    DiscardPanel(panel);

    ASSERT_EQ(ticks.size(), 3u);
    // The timer is a coarse one: Qt may move each tick by 5 % of the interval.
    auto previous = start;
    for (std::size_t tick = 0; tick < ticks.size(); ++tick) {
        EXPECT_LT(std::chrono::abs(ticks[tick] - previous - 1s), 75ms) << "tick " << tick + 1;
        previous = ticks[tick];
    }
    EXPECT_LT(switches, 3 * 5) << "the UI thread woke between the ticks";
}

}  // namespace
