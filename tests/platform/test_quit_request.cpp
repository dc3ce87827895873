// A quit request while a real popup is open: SIGTERM, SIGHUP (alone, or at once after SIGTERM
// as a desktop session ends) and the session manager's Quit event
// close the popup as if cancelled, later popups answer "cancelled" without showing, no new
// thread-pool job starts, and the program's quit handler runs once it polls again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <functional>

#include "platform/runtime.h"
#include "platform/threadpool.h"
#include "platform/userint.h"

namespace {

int Handler_runs = 0;
void Count_handler_run() { ++Handler_runs; }

class Quit_request : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        Handler_runs = 0;
        Runtime_Set_quit_request_handler(Count_handler_run);
    }
    void TearDown() override { Runtime_Test_clear_quit_request(); }
};

TEST_P(Quit_request, closes_the_open_popup_and_starts_nothing_new)
{
    std::string how = GetParam();
    // Sent once the popup's own event loop runs; the limit counts from the request, so a slow
    // display showing the popup does not count against it.
    auto requested = std::chrono::steady_clock::now();
    QTimer::singleShot(300, [how, &requested] {
        requested = std::chrono::steady_clock::now();
        if (how == "SIGTERM")
            std::raise(SIGTERM);
        else if (how == "SIGHUP")
            std::raise(SIGHUP);
        else if (how == "SIGTERM_then_SIGHUP") {
            std::raise(SIGTERM);
            std::raise(SIGHUP);
        } else
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    });
    char answer[40] = "typed";
    int prompt = PromptPopup("Find City", "Enter a city", answer, 39);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - requested).count();

    EXPECT_LT(prompt, 0) << "cancelled";
    EXPECT_STREQ(answer, "");
    EXPECT_LT(seconds, 2.0);
    EXPECT_TRUE(Runtime_Quit_requested());
    EXPECT_EQ(Handler_runs, 0) << "not inside the popup's caller";

    // What the caller might do next neither waits for the user nor starts work.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ConfirmPopup("Restore Default Settings", "Are you sure?"), 0);
    EXPECT_EQ(MessagePopup("Server Error", "Server Error. Please try again later..."), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              0.5);
    int pool = 0;
    EXPECT_LT(CmtNewThreadPool(1, &pool), 0);

    for (int i = 0; i < 50 && Handler_runs == 0; ++i)
        ProcessSystemEvents();
    EXPECT_EQ(Handler_runs, 1) << "the quit runs once the program polls";
    for (int i = 0; i < 20; ++i)
        ProcessSystemEvents();
    EXPECT_EQ(Handler_runs, 1) << "a second signal is the same request, not a second quit";
}

INSTANTIATE_TEST_SUITE_P(Requests, Quit_request, ::testing::Values("SIGTERM", "SIGHUP", "SIGTERM_then_SIGHUP",
                                                               "session_quit"));

}  // namespace
