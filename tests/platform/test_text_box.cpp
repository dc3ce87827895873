// A large text set into a text box: read back whole at once, put on screen in pieces with
// the event loop turning in between, appends landing after it in order, and a new text
// replacing what was still due.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "test_support.h"

namespace {

class Text_box : public ::testing::Test {
protected:
    int panel = 0;
    int box = 0;
    void SetUp() override
    {
        panel = NewPanel(0, "text box", 0, 0, 300, 400);
        box = NewCtrl(panel, CTRL_TEXT_BOX, "Text", 10, 10);
        DisplayPanel(panel);
    }
    void TearDown() override { DiscardPanel(panel); }

    std::string Read()
    {
        std::vector<char> text(4 << 20);
        GetCtrlVal(panel, box, text.data());
        return text.data();
    }
    std::string On_screen()
    {
        auto *widget = static_cast<QPlainTextEdit *>(Userint_Ctrl_widget(panel, box));
        return widget->toPlainText().toStdString();
    }
};

std::string Lines(int count, const char *word)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string(word) + " " + std::to_string(i) + "\n";
    return text;
}

TEST_F(Text_box, a_large_text_reads_back_whole_and_reaches_the_screen_in_order)
{
    std::string large = Lines(40000, "line");       // about 400 KiB
    ResetTextBox(panel, box, large.c_str());
    EXPECT_EQ(Read(), large) << "whole at once";
    EXPECT_LT(On_screen().size(), large.size()) << "the rest follows in later turns";
    SetCtrlVal(panel, box, "appended\n");
    EXPECT_EQ(Read(), large + "appended\n");

    ASSERT_TRUE(Run_events_until([&] { return On_screen().size() > large.size(); }));
    EXPECT_EQ(On_screen(), large + "appended\n");
}

TEST_F(Text_box, a_new_text_replaces_what_was_still_due)
{
    ResetTextBox(panel, box, Lines(40000, "old").c_str());
    ResetTextBox(panel, box, "new\n");
    EXPECT_EQ(Read(), "new\n");
    Run_events_until([] { return false; }, 300);
    EXPECT_EQ(On_screen(), "new\n");

    std::string small = Lines(10, "small");         // one piece: on screen at once
    ResetTextBox(panel, box, small.c_str());
    EXPECT_EQ(On_screen(), small);
}

}  // namespace
