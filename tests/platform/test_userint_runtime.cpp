// Run-time: popups answered by the seam (defaults, queued answers, the log file), timer
// ticks and completions going on while a popup is open, the posted queue, shutdown hooks,
// menu-bar check marks and names.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/runtime.h"
#include "platform/testseam.h"
#include "platform/threadpool.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/userint_model.h"
#include "test_support.h"

namespace {

class Popups : public ::testing::Test {
protected:
    void SetUp() override
    {
        Testseam_Answer_popups(true);
        Testseam_Clear_popups();
    }
    void TearDown() override
    {
        Testseam_Set_popup_hook(nullptr);
        Testseam_Answer_popups(false);
        Testseam_Clear_popups();
    }
};

TEST_F(Popups, defaults_are_ok_yes_and_cancel)
{
    char response[16] = "stale";
    char path[260] = "stale";
    EXPECT_EQ(MessagePopup("Station Location", "Enter your location information"), 0);
    EXPECT_EQ(ConfirmPopup("Restore", "Restore the defaults?"), 1);
    EXPECT_LT(PromptPopup("City", "Name?", response, 15), 0);
    EXPECT_STREQ(response, "");
    EXPECT_EQ(FileSelectPopup("/tmp", "*.csv", "*.csv", "CSV file", VAL_LOAD_BUTTON, 0, 0, 1, 0,
                              path),
              VAL_NO_FILE_SELECTED);
    EXPECT_EQ(DirSelectPopup("/tmp", "Folder", 1, 0, path), 0);

    std::vector<Popup_record> shown = Testseam_Popups_shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].kind, "message");
    EXPECT_EQ(shown[0].title, "Station Location");
    EXPECT_EQ(shown[0].text, "Enter your location information");
    EXPECT_EQ(shown[1].kind, "confirm");
    EXPECT_EQ(shown[3].kind, "file");
    EXPECT_EQ(shown[4].kind, "dir");
}

TEST_F(Popups, queued_answers_are_taken_in_order)
{
    Testseam_Queue_popup_answer({0, ""});
    Testseam_Queue_popup_answer({0, "Boulder, Colorado"});
    Testseam_Queue_popup_answer({VAL_EXISTING_FILE_SELECTED, "/tmp/weather.csv"});
    EXPECT_EQ(ConfirmPopup("Quit", "Sure?"), 0);
    char response[8] = "";
    EXPECT_EQ(PromptPopup("City", "Name?", response, 7), 0);
    EXPECT_STREQ(response, "Boulder") << "the answer is cut to the room given";
    char path[260] = "";
    EXPECT_EQ(FileSelectPopup("", "", "", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, path),
              VAL_EXISTING_FILE_SELECTED);
    EXPECT_STREQ(path, "/tmp/weather.csv");
}

int ticks = 0;
int Count_ticks(int, int, int event, void *, int, int)
{
    ticks += event == EVENT_TIMER_TICK;
    return 0;
}
int tick_panel = 0;
int completions = 0;
int waiting_work = 0;
void While_open()
{
    EXPECT_EQ(Runtime_Popup_depth(), 1);
    Testseam_Fire_timer_ticks(tick_panel);
    Runtime_Post_background([] { ++completions; });
    Runtime_Post_to_ui([] { ++waiting_work; });
    EXPECT_EQ(Runtime_Drain_posted(), 1) << "only the completion runs under the popup";
}

// A popup holds the user, not the updates: under it the timer ticks and completions run;
// other posted work (a quit request, a hand-over) waits until it has closed.
TEST_F(Popups, under_an_open_popup_ticks_and_completions_go_on)
{
    ProcessSystemEvents();      // the program polls: start-up is over
    tick_panel = NewPanel(0, "timers", 0, 0, 50, 50);
    int timer = NewCtrl(tick_panel, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(tick_panel, timer, Count_ticks, nullptr);
    ticks = completions = waiting_work = 0;
    Testseam_Set_popup_hook(While_open);
    MessagePopup("Busy", "a popup is open");
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(waiting_work, 0);
    EXPECT_EQ(Runtime_Popup_depth(), 0);
    ProcessSystemEvents();
    EXPECT_EQ(waiting_work, 1) << "it runs once the popup has closed";
    DiscardPanel(tick_panel);
}

// A tick that raises a message popup does not wait inside it: the popup opens once the tick
// has returned. Ticks go on under it; one that raises the same popup again adds none, one
// that raises another shows it in turn.
int popups_during_tick = 0;
const char *tick_popup_text = "the service failed";
int Tick_with_popup(int, int, int event, void *, int, int)
{
    if (event != EVENT_TIMER_TICK)
        return 0;
    ++ticks;
    std::size_t before = Testseam_Popups_shown().size();
    MessagePopup("Server Error", tick_popup_text);
    MessagePopup("Server Error", tick_popup_text);
    popups_during_tick += static_cast<int>(Testseam_Popups_shown().size() - before);
    return 0;
}
// Under the first popup: the same error once more, then another.
void Tick_under_popup()
{
    if (ticks != 1)
        return;
    Testseam_Fire_timer_ticks(tick_panel);
    tick_popup_text = "the service failed again";
    Testseam_Fire_timer_ticks(tick_panel);
}

TEST_F(Popups, a_tick_shows_its_popup_after_it_has_returned_and_only_once)
{
    ProcessSystemEvents();
    tick_panel = NewPanel(0, "timers", 0, 0, 50, 50);
    int timer = NewCtrl(tick_panel, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(tick_panel, timer, Tick_with_popup, nullptr);
    ticks = popups_during_tick = 0;
    tick_popup_text = "the service failed";
    Testseam_Set_popup_hook(Tick_under_popup);
    Testseam_Fire_timer_ticks(tick_panel);

    EXPECT_EQ(popups_during_tick, 0) << "no tick waited inside its own popup";
    EXPECT_EQ(ticks, 3) << "the first tick, one under its popup, one under the second popup";
    std::vector<Popup_record> shown = Testseam_Popups_shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "the service failed");
    EXPECT_EQ(shown[1].text, "the service failed again");
    // Outside a tick a popup is shown at once, even one with the same text.
    MessagePopup("Server Error", "the service failed");
    EXPECT_EQ(Testseam_Popups_shown().size(), 3u);
    DiscardPanel(tick_panel);
}

// The real modal loop: a message box left open for two seconds, while the timer ticks and a
// download's completion arrives from its worker thread; both run while the box is still open.
int completion_depth = -1;
int Worker_job(void *) { return 7; }
void Job_done(int, int, unsigned int, int value, void *)
{
    completion_depth = value == 7 ? Runtime_Popup_depth() : -2;
}

TEST_F(Popups, the_real_modal_loop_runs_ticks_and_completions)
{
    Testseam_Answer_popups(false);
    ASSERT_FALSE(Testseam_Logging());
    ProcessSystemEvents();
    tick_panel = NewPanel(0, "timers", 0, 0, 50, 50);
    int timer = NewCtrl(tick_panel, CTRL_TIMER, "", 0, 0);   // ticks every second
    InstallCtrlCallback(tick_panel, timer, Count_ticks, nullptr);
    ticks = 0;
    completion_depth = -1;
    int pool = 0, id = 0;
    ASSERT_EQ(CmtNewThreadPool(1, &pool), 0);
    QTimer::singleShot(300, [&] {
        CmtScheduleThreadPoolFunctionAdv(pool, Worker_job, nullptr, Cmt_priority_normal,
                                         Job_done, Cmt_event_function_end, nullptr,
                                         CmtGetCurrentThreadID(), &id);
    });
    QTimer::singleShot(2500, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->done(0);
    });
    MessagePopup("Server Error", "left open");
    EXPECT_GE(ticks, 2) << "the timer went on under the popup";
    EXPECT_EQ(completion_depth, 1) << "the completion ran while the popup was open";
    CmtDiscardThreadPool(pool);
    DiscardPanel(tick_panel);
}

TEST_F(Popups, test_log_gets_one_line_per_popup_and_event)
{
    Testseam_Answer_popups(false);
    Temp_dir folder;
    std::string log = folder.file("test.log");
    setenv("SKYRELL_TEST_LOG", log.c_str(), 1);
    EXPECT_TRUE(Testseam_Logging());
    MessagePopup("Support File Error", "The support files can not be found.");
    EXPECT_EQ(ConfirmPopup("Q", "?"), 1);
    MessagePopup("Program Shutdown", "Skyrell will now close.\nPlease restart\tC:\\x");
    MessagePopup("Empty", "");
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer)
        writers.emplace_back([] {
            for (int line = 0; line < 50; ++line)
                Testseam_Log("open", "https://example.com/page");
        });
    for (std::thread &writer : writers)
        writer.join();
    // Under the log the choosers and the prompt take Cancel and leave nothing chosen.
    char path[260] = "stale";
    char response[16] = "stale";
    EXPECT_EQ(FileSelectPopup("/tmp", "*.csv", "*.csv", "Save CSV", 1, 0, 0, 1, 1, path),
              VAL_NO_FILE_SELECTED);
    EXPECT_EQ(DirSelectPopup("/tmp", "Data folder", 1, 1, path), 0);
    EXPECT_STREQ(path, "stale");
    EXPECT_LT(PromptPopup("City", "Name?", response, 15), 0);
    EXPECT_STREQ(response, "");
    unsetenv("SKYRELL_TEST_LOG");

    std::istringstream lines(Read_file(log));
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_EQ(all.size(), 207u);
    EXPECT_EQ(all[0], "popup\tSupport File Error\tThe support files can not be found.");
    EXPECT_EQ(all[1], "popup\tQ\t?");
    // A text of several lines stays one record; its line ends, tabs and backslashes escaped.
    EXPECT_EQ(all[2], "popup\tProgram Shutdown\tSkyrell will now close.\\nPlease restart\\tC:\\\\x");
    EXPECT_EQ(all[3], "popup\tEmpty\t");
    EXPECT_EQ(all[4], "open\thttps://example.com/page");
    EXPECT_EQ(all[204], "popup\tSave CSV\t/tmp");
    EXPECT_EQ(all[206], "popup\tCity\tName?");
}

// Qt takes the C library's locale from the environment; numbers and times the program
// prints with the C library must keep their C form ("2.5", not "2,5").
TEST(Runtime, numbers_and_times_keep_the_c_locale)
{
    ASSERT_NE(Runtime_Application(), nullptr);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
}

TEST(Runtime, posted_work_runs_in_order_from_any_thread)
{
    std::vector<int> order;
    Runtime_Post_to_ui([&] { order.push_back(1); });
    std::thread worker([&] { Runtime_Post_to_ui([&] { order.push_back(2); }); });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the next poll";
    ProcessSystemEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Runtime, shutdown_hooks_run_once_in_reverse_order)
{
    std::vector<int> order;
    Runtime_Add_shutdown_hook([&] { order.push_back(1); });
    Runtime_Add_shutdown_hook([&] { order.push_back(2); });
    EXPECT_EQ(QuitUserInterface(0), 0);
    Runtime_Run_shutdown_hooks();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(Runtime, system_attributes_and_wait_cursor)
{
    EXPECT_EQ(SetSystemAttribute(ATTR_SYSTEM_1405, 0), 0);
    EXPECT_EQ(SetSystemAttribute(ATTR_SYSTEM_1420, 0), 0);
    SetWaitCursor(1);
    SetWaitCursor(1);
    EXPECT_EQ(GetWaitCursorState(), 1);
    SetWaitCursor(0);
    EXPECT_EQ(GetWaitCursorState(), 0);
}

std::vector<int> chosen;
void Choose(int, int item, void *, int panel) { chosen.push_back(item); }

// Menu bars are built by the resource loader; the test reaches its helpers directly.
TEST(Menus, check_marks_belong_to_the_program)
{
    int panel = NewPanel(0, "main", 0, 0, 100, 100);
    EXPECT_EQ(GetPanelMenuBar(panel), 0) << "no menu bar yet";
    int bar = Ui_Create_menu_bar(panel);
    int view = Ui_Add_menu(bar, "View");
    Ui_Add_menu_item(bar, view, 14, "Live", true, false, Choose);
    Ui_Add_menu_item(bar, view, 15, "Stations", true, false, Choose);
    EXPECT_EQ(GetPanelMenuBar(panel), bar);

    SetMenuBarAttribute(bar, 14, ATTR_CHECKED, 1);
    int checked = 0;
    GetMenuBarAttribute(bar, 14, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    // Choosing an item runs its callback; Qt's own toggling of the mark is undone.
    Testseam_Fire_menu_item(bar, 15);
    GetMenuBarAttribute(bar, 15, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(chosen, (std::vector<int>{15}));

    SetMenuBarAttribute(bar, 15, ATTR_ITEM_NAME, "About Skyrell");
    char name[32] = "";
    GetMenuBarAttribute(bar, 15, ATTR_ITEM_NAME, name);
    EXPECT_STREQ(name, "About Skyrell");
    EXPECT_NE(SetMenuBarAttribute(bar, 99, ATTR_CHECKED, 1), 0);
    DiscardPanel(panel);
    EXPECT_LT(SetMenuBarAttribute(bar, 14, ATTR_CHECKED, 1), 0) << "gone with its panel";
}

}  // namespace
