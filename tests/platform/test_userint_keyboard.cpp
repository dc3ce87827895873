// The keyboard and assistive tools work a panel as the mouse does: Tab goes through the
// controls in reading order, Escape and the close box press the close button, Enter the
// default button, and an accessibility action (toggle, text set into a field) raises the same
// commit as a click or typing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>

#include <string>
#include <vector>

#include "platform/uir.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "test_support.h"

namespace {

struct Seen {
    int control, event;
    bool operator==(const Seen &) const = default;
};
std::vector<Seen> seen;

int Ctrl_cb(int, int control, int event, void *, int, int)
{
    if (event == EVENT_COMMIT || event == EVENT_CLOSE)
        seen.push_back({control, event});
    return 0;
}
int Panel_cb(int, int event, void *, int, int)
{
    seen.push_back({0, event});
    return 0;
}

const Uir_callback_binding Bindings[] = {
    {"Ctrl_cb", Ctrl_cb, nullptr, nullptr},
    {"Panel_cb", nullptr, Panel_cb, nullptr},
};

// Listed out of reading order on purpose: Tab must follow the places, not the file.
const char *const Fixture = R"(panel 1 PanelDialog
    dialog
    title "Settings"
    geometry 100 100 200 300
    callback Panel_cb
    close 9
    default 8
    control 9 - button
        label "Cancel"
        geometry 160 200 0 80
        callback Ctrl_cb
    end
    control 8 - button
        label "OK"
        geometry 160 110 0 80
        callback Ctrl_cb
    end
    control 3 - string
        label "ZIP"
        geometry 60 10 0 100
        callback Ctrl_cb
    end
    control 2 - string
        label "City"
        geometry 20 10 0 100
        callback Ctrl_cb
    end
    control 4 - button
        label "Look up"
        geometry 24 120 0 80
    end
    control 5 - checkbox
        label "Lock"
        geometry 100 10 0 80
        callback Ctrl_cb
    end
    control 6 - textmsg
        label "Not focusable"
        geometry 130 10 0 80
    end
end
panel 2 PanelPlain
    dialog
    title "No buttons named"
    geometry 100 100 100 200
    callback Panel_cb
    control 1 - string
        label "Text"
        geometry 20 10 0 100
    end
end
)";

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        Uir_Set_callback_table(Bindings, 2);
        Userint_Set_resource_folder(folder.path().c_str());
        Write_file(folder.path() / "menu.uir", Fixture);
        seen.clear();
    }
    void TearDown() override
    {
        for (int panel : made)
            DiscardPanel(panel);
        Userint_Set_resource_folder(nullptr);
        ProcessSystemEvents();
    }
    int Load(int number)
    {
        int panel = LoadPanel(0, "menu.uir", number);
        made.push_back(panel);
        DisplayPanel(panel);
        return panel;
    }
    static void Key(QWidget *target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    Temp_dir folder;
    std::vector<int> made;
};

TEST_F(Keyboard, tab_goes_through_rows_top_to_bottom_and_left_to_right)
{
    int panel = Load(1);
    std::vector<QWidget *> expected;
    for (int control : {2, 4, 3, 5, 8, 9})
        expected.push_back(Userint_Ctrl_widget(panel, control));
    std::vector<QWidget *> order = {expected.front()};
    for (QWidget *at = expected.front()->nextInFocusChain(); at != expected.front() &&
                                                              order.size() < 20;
         at = at->nextInFocusChain())
        if (std::find(expected.begin(), expected.end(), at) != expected.end())
            order.push_back(at);
    EXPECT_EQ(order, expected);
}

TEST_F(Keyboard, escape_and_close_box_press_close_button_and_enter_the_default)
{
    int panel = Load(1);
    QWidget *zip = Userint_Ctrl_widget(panel, 3);
    Key(zip, Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<Seen>{{3, EVENT_COMMIT}, {8, EVENT_COMMIT}}))
        << "Enter in a field: the field's commit, unchanged as it is, then the default";
    seen.clear();
    Key(zip, Qt::Key_Escape);
    Userint_Panel_window(panel)->close();
    EXPECT_EQ(seen, (std::vector<Seen>{{9, EVENT_COMMIT}, {9, EVENT_COMMIT}}))
        << "Escape and the close box: the close button, not the panel callback";

    // A dimmed default button is not pressed.
    seen.clear();
    SetCtrlAttribute(panel, 8, ATTR_DIMMED, 1);
    Key(zip, Qt::Key_Enter);
    EXPECT_EQ(seen, (std::vector<Seen>{{3, EVENT_COMMIT}}));
}

TEST_F(Keyboard, dialog_without_close_button_closes_through_its_callback)
{
    int panel = Load(2);
    QWidget *field = Userint_Ctrl_widget(panel, 1);
    Key(field, Qt::Key_Escape);
    Key(field, Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<Seen>{{0, EVENT_CLOSE}})) << "Enter has no default to press";
}

TEST_F(Keyboard, accessibility_actions_commit_as_the_user_does)
{
    int panel = Load(1);
    auto *lock = static_cast<QCheckBox *>(Userint_Ctrl_widget(panel, 5));
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(lock);
    ASSERT_TRUE(box && box->actionInterface());
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    int value = 0;
    GetCtrlVal(panel, 5, &value);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(seen, (std::vector<Seen>{{5, EVENT_COMMIT}})) << "toggling is a commit";

    // A mouse click gives one commit, not two (it toggles and clicks).
    seen.clear();
    lock->click();
    EXPECT_EQ(seen, (std::vector<Seen>{{5, EVENT_COMMIT}}));

    // The program setting the box raises nothing.
    seen.clear();
    SetCtrlVal(panel, 5, 1);
    EXPECT_TRUE(seen.empty());

    // Text set through the accessible text interface is the field's value and its commit.
    auto *zip = static_cast<QLineEdit *>(Userint_Ctrl_widget(panel, 3));
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(zip);
    ASSERT_TRUE(field && field->editableTextInterface());
    field->editableTextInterface()->replaceText(0, 0, "94107");
    char text[16] = "";
    GetCtrlVal(panel, 3, text);
    EXPECT_STREQ(text, "94107");
    EXPECT_EQ(seen, (std::vector<Seen>{{3, EVENT_COMMIT}}));

    // Typing waits for the edit to finish, and then commits once.
    seen.clear();
    zip->setFocus();
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    QApplication::sendEvent(zip, &one);
    EXPECT_TRUE(seen.empty());
    Key(zip, Qt::Key_Tab);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(zip, &out);
    GetCtrlVal(panel, 3, text);
    EXPECT_STREQ(text, "941071");
    EXPECT_EQ(seen.size(), 1u);

    // Leaving it again unchanged commits nothing; Enter commits the unchanged text.
    seen.clear();
    Q_EMIT zip->editingFinished();
    EXPECT_TRUE(seen.empty());
    SetCtrlAttribute(panel, 8, ATTR_DIMMED, 1);
    Key(zip, Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<Seen>{{3, EVENT_COMMIT}}));
}

}  // namespace
