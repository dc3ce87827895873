// Controls: values come back as set, setting in code raises no event while the user's
// actions raise the expected ones, list and ring semantics, text boxes, the painted kinds,
// calls from a worker thread, and the snapshot the panel-state module stores.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include <thread>
#include <vector>

#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/widgets.h"

namespace {

// Holds the event codes in the order the callbacks ran, so a test compares the whole sequence and
// an extra, missing or misplaced event shows up. It outlives the fixture object, which gtest
// builds anew for each test, so SetUp has to empty it.
std::vector<int> events;
// Keeps just the event code and drops the panel and control numbers. Where several controls act in
// one test, only the order of the entries tells which one raised what.
int Record(int, int, int event, void *, int, int)
{
    events.push_back(event);
    return 0;
}

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panel is made but not displayed. Tests that need it on screen call DisplayPanel
        // themselves, and the others work on widgets that are not shown.
        panel = NewPanel(0, "controls", 0, 0, 400, 400);
        events.clear();
    }
    void TearDown() override { DiscardPanel(panel); }
    // Makes a control and attaches Record before handing back its number, so whatever the control
    // raises from then on is logged. Each control lands at the same place, 20, 20. The overlap
    // does no harm here, since the tests reach widgets by number and not by position.
    int Make(int kind, const char *label = "")
    {
        int control = NewCtrl(panel, kind, label, 20, 20);
        InstallCtrlCallback(panel, control, Record, nullptr);
        return control;
    }
    int panel = 0;
};

TEST_F(Controls, values_come_back_exactly_and_code_raises_no_event)
{
    int numeric = Make(CTRL_NUMERIC);
    int text = Make(CTRL_STRING);
    int message = Make(CTRL_TEXT_MSG);
    int check = Make(CTRL_CHECK_BOX);
    int led = Make(CTRL_LED);
    int gauge = Make(CTRL_GAUGE);

    // In binary doubles this sum is 0.30000000000000004 and not 0.3, so a value kept as rounded
    // text or as a float would fail the exact comparison below.
    SetCtrlVal(panel, numeric, 0.1 + 0.2);
    double number = 0;
    GetCtrlVal(panel, numeric, &number);
    EXPECT_EQ(number, 0.1 + 0.2) << "a double is kept to the last bit";
    SetCtrlVal(panel, numeric, 42);
    int whole = 0;
    GetCtrlVal(panel, numeric, &whole);
    EXPECT_EQ(whole, 42);

    // Leading, doubled and trailing blanks and a tab would all be lost if the text were trimmed or
    // its white space collapsed on the way in or out.
    const char *odd = "  two  spaces\tand a tab ";
    SetCtrlVal(panel, text, odd);
    // The two escaped bytes are the degree sign in UTF-8. A hex escape takes in every hex digit
    // that follows it, so a digit or a letter from a to f placed right after it would change the
    // character.
    SetCtrlVal(panel, message, "Sunny, 72\xC2\xB0");
    char read[64] = "";
    GetCtrlVal(panel, text, read);
    EXPECT_STREQ(read, odd);
    GetCtrlVal(panel, message, read);
    EXPECT_STREQ(read, "Sunny, 72\xC2\xB0");
    EXPECT_EQ(Testseam_Ctrl_text(panel, message), "Sunny, 72\xC2\xB0");

    SetCtrlVal(panel, check, 1);
    // An LED holds only on or off: 5 goes in, 1 comes back, and the widget itself must be lit as
    // well as the stored value.
    SetCtrlVal(panel, led, 5);
    GetCtrlVal(panel, check, &whole);
    EXPECT_EQ(whole, 1);
    GetCtrlVal(panel, led, &whole);
    EXPECT_EQ(whole, 1);
    EXPECT_TRUE(static_cast<Led_widget *>(Userint_Ctrl_widget(panel, led))->Is_on());

    // Setting the value through the attribute must reach the same value that GetCtrlVal reads.
    // 33.25 is exact in binary, so plain equality is enough.
    SetCtrlAttribute(panel, gauge, ATTR_CTRL_VAL, 33.25);
    GetCtrlVal(panel, gauge, &number);
    EXPECT_EQ(number, 33.25);
    EXPECT_TRUE(events.empty()) << "no value set in code raises an event";
}

// A field filled in code and then passed through by the user (focus in, focus out, no typing)
// was not edited: it loses focus, and commits nothing.
TEST_F(Controls, passing_through_a_field_set_in_code_commits_nothing)
{
    int field = Make(CTRL_STRING, "City");
    int miles = Make(CTRL_NUMERIC, "Miles");
    DisplayPanel(panel);
    SetCtrlVal(panel, field, "Boulder");
    SetCtrlVal(panel, miles, 0.1 + 0.2);
    // static_cast checks nothing at run time. It holds only while a numeric control is backed by a
    // QLineEdit; with another widget class the calls below would be undefined, not a clean
    // failure.
    auto *number = static_cast<QLineEdit *>(Userint_Ctrl_widget(panel, miles));
    QFocusEvent number_in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent number_out(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers at once and does not take ownership, so events on the stack are fine and
    // their effects can be checked on the next line. postEvent would need heap events and a run of
    // the event loop.
    QApplication::sendEvent(number, &number_in);
    QApplication::sendEvent(number, &number_out);
    double kept = 0;
    GetCtrlVal(panel, miles, &kept);
    EXPECT_EQ(kept, 0.1 + 0.2) << "passing through does not round the value to what is shown";
    // Drops what the numeric's focus change logged, so the next comparison speaks for the text
    // field alone.
    events.clear();
    auto *edit = static_cast<QLineEdit *>(Userint_Ctrl_widget(panel, field));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(events, (std::vector<int>{EVENT_LOST_FOCUS}));
    char text[32] = "";
    GetCtrlVal(panel, field, text);
    EXPECT_STREQ(text, "Boulder");

    // Text changed without typing (as a screen reader's edit does) is a change all the same,
    // committed at once: the tool may press a button next without the field losing the focus.
    events.clear();
    // QLineEdit::setText emits textChanged but not textEdited and leaves the field marked
    // unmodified, so neither of those typing signs can be what triggers this commit.
    edit->setText("Denver");
    EXPECT_EQ(events, (std::vector<int>{EVENT_COMMIT}));
    QApplication::sendEvent(edit, &in);
    // The commit was already made when the text changed, so leaving the field adds only the lost
    // focus and not a second commit.
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(events, (std::vector<int>{EVENT_COMMIT, EVENT_LOST_FOCUS}));
    GetCtrlVal(panel, field, text);
    EXPECT_STREQ(text, "Denver");
}

TEST_F(Controls, bounded_read_truncates_and_terminates)
{
    int text = Make(CTRL_STRING);
    SetCtrlVal(panel, text, "abcdefgh");
    // Filled with x so that old contents cannot pass for a result. Four bytes hold three
    // characters and the terminator, so "abcdefgh" comes back as "abc", and the cut still counts
    // as success.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetCtrlValSize(panel, text, small, sizeof small), 0);
    EXPECT_STREQ(small, "abc");
}

TEST_F(Controls, user_actions_raise_their_events)
{
    int button = Make(CTRL_COMMAND_BUTTON, "Go");
    int toggle = Make(CTRL_TOGGLE, "On");
    int field = Make(CTRL_NUMERIC, "Miles");
    int list = Make(CTRL_LIST_BOX);
    int ring = Make(CTRL_RING);
    InsertListItem(panel, list, -1, "a", 1);
    InsertListItem(panel, list, -1, "b", 2);
    InsertListItem(panel, ring, -1, "x", "X");
    InsertListItem(panel, ring, -1, "y", "Y");
    // Filling the lists must log nothing. The test stops here otherwise, because the exact
    // sequences below would then mean little.
    ASSERT_TRUE(events.empty());

    // click() emits the button's signals without any mouse event, so a commit is expected here but
    // no left click. The real mouse events are sent further down.
    static_cast<QAbstractButton *>(Userint_Ctrl_widget(panel, button))->click();
    static_cast<QAbstractButton *>(Userint_Ctrl_widget(panel, toggle))->click();
    EXPECT_EQ(events, (std::vector<int>{EVENT_COMMIT, EVENT_COMMIT}));
    int on = 0;
    GetCtrlVal(panel, toggle, &on);
    EXPECT_EQ(on, 1);

    events.clear();
    auto *edit = static_cast<QLineEdit *>(Userint_Ctrl_widget(panel, field));
    // The new text and the editingFinished after it must give one commit between them: the three
    // expected below are one each for the field, the list and the ring.
    edit->setText("12");
    emit edit->editingFinished();   // what Return or leaving the field sends
    int miles = 0;
    GetCtrlVal(panel, field, &miles);
    EXPECT_EQ(miles, 12);
    static_cast<QListWidget *>(Userint_Ctrl_widget(panel, list))->setCurrentRow(1);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so it is
    // emitted by hand. That alone does not move the current item, which is why only the event is
    // checked and not the ring's value.
    emit static_cast<QComboBox *>(Userint_Ctrl_widget(panel, ring))->activated(1);
    EXPECT_EQ(events, (std::vector<int>{EVENT_COMMIT, EVENT_COMMIT, EVENT_COMMIT}));

    // Mouse buttons and focus, as the window system delivers them.
    events.clear();
    QWidget *target = Userint_Ctrl_widget(panel, button);
    QPointF at(3, 3);
    QMouseEvent left(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent right(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QFocusEvent lost(QEvent::FocusOut);
    // There are presses but no releases, so the button is not clicked and no commit belongs in the
    // expected list.
    QApplication::sendEvent(target, &left);
    QApplication::sendEvent(target, &right);
    QApplication::sendEvent(target, &twice);
    QApplication::sendEvent(target, &lost);
    EXPECT_EQ(events, (std::vector<int>{EVENT_LEFT_CLICK, EVENT_RIGHT_CLICK,
                                        EVENT_LEFT_DOUBLE_CLICK, EVENT_LOST_FOCUS}));

    // The seam's user edit: the value, then a commit.
    events.clear();
    EXPECT_EQ(Testseam_User_sets_value(panel, field, "7"), 0);
    GetCtrlVal(panel, field, &miles);
    EXPECT_EQ(miles, 7);
    EXPECT_EQ(events, (std::vector<int>{EVENT_COMMIT}));
}

TEST_F(Controls, list_values_select_and_unknown_value_changes_nothing)
{
    int ring = Make(CTRL_RING);
    int empty = Make(CTRL_LIST_BOX);
    // The odd starting values are markers: after the two failed reads they must still be there,
    // which shows that an empty list leaves the caller's output alone.
    int value = 99;
    char text[32] = "untouched";
    EXPECT_EQ(GetCtrlVal(panel, empty, &value), UIE_list_empty);
    EXPECT_EQ(GetCtrlVal(panel, empty, text), UIE_list_empty);
    EXPECT_EQ(value, 99);
    EXPECT_STREQ(text, "untouched");

    InsertListItem(panel, ring, -1, "Fahrenheit", 0);
    InsertListItem(panel, ring, -1, "Celsius", 1);
    InsertListItem(panel, ring, 0, "Kelvin", 2);   // before index 0
    char label[32] = "";
    GetLabelFromIndex(panel, ring, 0, label);
    EXPECT_STREQ(label, "Kelvin");

    // The value picks the item, not its position. The ring now holds Kelvin 2, Fahrenheit 0,
    // Celsius 1, so value 1 selects Celsius at index 2; taken as an index it would have selected
    // Fahrenheit.
    EXPECT_EQ(SetCtrlVal(panel, ring, 1), 0);
    GetCtrlVal(panel, ring, &value);
    EXPECT_EQ(value, 1);
    int index = -1;
    GetCtrlIndex(panel, ring, &index);
    EXPECT_EQ(index, 2);
    EXPECT_NE(SetCtrlVal(panel, ring, 7), 0);
    EXPECT_NE(SetCtrlVal(panel, ring, "1"), 0) << "a text does not match a number";
    GetCtrlIndex(panel, ring, &index);
    EXPECT_EQ(index, 2) << "an unknown value leaves the selection";

    int stations = Make(CTRL_LIST_BOX);
    InsertListItem(panel, stations, -1, "San Francisco", "KSFO");
    InsertListItem(panel, stations, -1, "Oakland", "KOAK");
    // Items with text values are matched and read back by value: "KOAK" comes back, not the label
    // "Oakland".
    EXPECT_EQ(SetCtrlVal(panel, stations, "KOAK"), 0);
    GetCtrlVal(panel, stations, text);
    EXPECT_STREQ(text, "KOAK");
    EXPECT_TRUE(events.empty());
}

TEST_F(Controls, list_insert_and_delete_ranges)
{
    int list = Make(CTRL_LIST_BOX);
    // Each item's label is its own starting index, so the joined labels show directly which items
    // are left.
    for (int item = 0; item < 5; ++item)
        InsertListItem(panel, list, -1, std::to_string(item).c_str(), item);
    // Joins the labels that remain into one string, so a single comparison covers their number,
    // their order and their identity. The count is read afresh on each call because the list
    // shrinks between calls.
    auto labels = [&] {
        int count = 0;
        GetNumListItems(panel, list, &count);
        std::string all;
        for (int index = 0; index < count; ++index) {
            char label[8];
            GetLabelFromIndex(panel, list, index, label);
            all += label;
        }
        return all;
    };
    // The cases run on one list and each starts from what the last one left, so their order
    // matters: 01234 loses 1 and 2 and becomes 034, the two refused calls leave it so, index 2
    // onwards takes the 4, and the last case empties it.
    struct Case {
        const char *why;
        int index, count;
        bool ok;
        const char *left;
    } cases[] = {
        {"two from index 1", 1, 2, true, "034"},
        {"index past the end is ignored", 9, 1, false, "034"},
        {"negative index is ignored", -2, 1, false, "034"},
        {"count past the end stops at the end", 2, 10, true, "03"},
        {"-1 deletes to the end", 0, -1, true, ""},
    };
    for (const Case &each : cases) {
        EXPECT_EQ(DeleteListItem(panel, list, each.index, each.count) == 0, each.ok) << each.why;
        EXPECT_EQ(labels(), each.left) << each.why;
    }
    // The list is empty by now, so index 3 lies past the end and the insert must be refused.
    // Appending with -1 still works.
    EXPECT_NE(InsertListItem(panel, list, 3, "late", 1), 0) << "insert beyond the end";
    InsertListItem(panel, list, -1, "only", 1);
    ClearListCtrl(panel, list);
    EXPECT_EQ(labels(), "");
}

TEST_F(Controls, text_box_appends_and_reset_replaces)
{
    int box = Make(CTRL_TEXT_BOX);
    SetCtrlVal(panel, box, "first line\n");
    // For a text box SetCtrlVal adds to what is there, unlike the other kinds, so both lines must
    // be present, each with its newline. ResetTextBox is the call that replaces.
    SetCtrlVal(panel, box, "second line\n");
    char text[64] = "";
    GetCtrlVal(panel, box, text);
    EXPECT_STREQ(text, "first line\nsecond line\n");
    ResetTextBox(panel, box, "only\n");
    GetCtrlVal(panel, box, text);
    EXPECT_STREQ(text, "only\n");
    EXPECT_TRUE(events.empty());
}

TEST_F(Controls, numeric_range_in_either_order_holds_values_inside)
{
    int numeric = Make(CTRL_NUMERIC);
    SetCtrlAttribute(panel, numeric, ATTR_MIN_VALUE, 100.0);   // min above max is accepted
    SetCtrlAttribute(panel, numeric, ATTR_MAX_VALUE, 10.0);
    // With the limits given the wrong way round, the range in force is 10 to 100. 500 is held at
    // 100, while 50 stays 50; a literal minimum of 100 would have pushed it up.
    SetCtrlVal(panel, numeric, 500);
    int value = 0;
    GetCtrlVal(panel, numeric, &value);
    EXPECT_EQ(value, 100);
    SetCtrlVal(panel, numeric, 50);
    GetCtrlVal(panel, numeric, &value);
    EXPECT_EQ(value, 50);
}

TEST_F(Controls, meters_take_range_and_colours)
{
    int thermometer = Make(CTRL_THERMOMETER);
    SetCtrlAttribute(panel, thermometer, ATTR_MAX_VALUE, 120.0);
    SetCtrlAttribute(panel, thermometer, ATTR_MIN_VALUE, -40.0);
    EXPECT_EQ(SetCtrlAttribute(panel, thermometer, ATTR_FILL_COLOR, VAL_RED), 0);
    // The limits are checked in the widget that paints them as well as through the attribute
    // calls, so a value that is stored but not passed on would be noticed.
    auto *meter = static_cast<Meter_widget *>(Userint_Ctrl_widget(panel, thermometer));
    EXPECT_EQ(meter->Maximum(), 120.0);
    EXPECT_EQ(meter->Minimum(), -40.0);
    int color = 0;
    GetCtrlAttribute(panel, thermometer, ATTR_FILL_COLOR, &color);
    EXPECT_EQ(color, VAL_RED);
    double maximum = 0;
    GetCtrlAttribute(panel, thermometer, ATTR_MAX_VALUE, &maximum);
    EXPECT_EQ(maximum, 120.0);
}

TEST_F(Controls, control_attributes_place_dim_and_hide)
{
    int button = Make(CTRL_COMMAND_BUTTON, "b");
    // The settings pile up on one button. It stays dimmed after the loop, which the isEnabled
    // check relies on, and the colours are set while it is hidden. The left of -15 must read back
    // as given, not held at the panel's edge.
    struct Case {
        int attribute, value;
    } cases[] = {{ATTR_LEFT, -15}, {ATTR_TOP, 33}, {ATTR_WIDTH, 120}, {ATTR_HEIGHT, 40},
                 {ATTR_DIMMED, 1}, {ATTR_VISIBLE, 0}, {ATTR_TEXT_COLOR, VAL_RED},
                 {ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT}};
    for (const Case &each : cases) {
        EXPECT_EQ(SetCtrlAttribute(panel, button, each.attribute, each.value), 0);
        // Reset on each pass, so that a read that writes nothing cannot pass on the previous
        // case's value.
        int read = -1;
        GetCtrlAttribute(panel, button, each.attribute, &read);
        EXPECT_EQ(read, each.value) << each.attribute;
    }
    EXPECT_EQ(SetCtrlAttribute(panel, button, ATTR_BUTTON_ACCEPTED_881, 1), 0);
    EXPECT_FALSE(Userint_Ctrl_widget(panel, button)->isEnabled());
    EXPECT_EQ(SetCtrlAttribute(panel, button, ATTR_LABEL_TEXT, "Stop"), 0);
    char label[16] = "";
    GetCtrlAttribute(panel, button, ATTR_LABEL_TEXT, label);
    EXPECT_STREQ(label, "Stop");
    EXPECT_EQ(SetCtrlAttribute(panel, button, 99999, 1), UIE_invalid_attribute);
}

// Where a label goes: above, unless the panel has no room there and the left has; on the left
// or right when asked; an LED's on its right; hidden labels still name the control.
TEST_F(Controls, labels_sit_where_they_have_room)
{
    struct Case {
        // A side of -1 means that the attribute is not set and the control's own placing is
        // tested.
        int kind, top, left, side;
        const char *where;   // "above", "left" or "right" of the control
    };
    const Case cases[] = {
        {CTRL_STRING, 40, 100, -1, "above"},
        {CTRL_STRING, 4, 100, -1, "left"},              // at the top edge
        {CTRL_STRING, 40, 100, VAL_LABEL_LEFT, "left"},
        {CTRL_STRING, 40, 100, VAL_LABEL_RIGHT, "right"},
        {CTRL_LED, 40, 100, -1, "right"},
    };
    for (const Case &c : cases) {
        // Made with NewCtrl and not Make, because the place differs from case to case and no
        // events are looked at.
        int control = NewCtrl(panel, c.kind, "Longitude", c.top, c.left);
        if (c.side >= 0)
            SetCtrlAttribute(panel, control, ATTR_LABEL_SIDE, c.side);
        QWidget *widget = Userint_Ctrl_widget(panel, control);
        QLabel *label = nullptr;
        // The label is a separate widget beside the control, found by its text. The panel is not
        // displayed, so isVisible would be false for all of them; isVisibleTo asks whether the
        // label would show if the parent did. It also passes over a label hidden by an earlier
        // case.
        for (QLabel *each : widget->parentWidget()->findChildren<QLabel *>())
            if (each->text() == "Longitude" && each->isVisibleTo(widget->parentWidget()))
                label = each;
        // Ends the test when no label was found, before the pointer is used.
        ASSERT_TRUE(label);
        // Both rectangles are in the parent's coordinates. QRect's bottom and right are the last
        // pixel inside, so a label at y 10 and 20 high ends at 29 and counts as above a control at
        // y 30. "above" is tried first, so a label that is both above and to the left reads as
        // above.
        std::string where = label->geometry().bottom() < widget->y()  ? "above"
                            : label->geometry().right() < widget->x() ? "left"
                            : label->x() > widget->geometry().right() ? "right"
                                                                      : "on top of it";
        EXPECT_EQ(where, c.where) << "kind " << c.kind << " at " << c.top << "," << c.left;
        EXPECT_GE(label->y(), 0);
        SetCtrlAttribute(panel, control, ATTR_LABEL_VISIBLE, 0);
        EXPECT_FALSE(label->isVisibleTo(widget->parentWidget()));
        EXPECT_EQ(widget->accessibleName().toStdString(), "Longitude");
        // Removes the control before the next case, which uses the same label text and would
        // otherwise have two to choose from.
        DiscardCtrl(panel, control);
    }
}

// A numeric shows a double with the decimals asked for, right-aligned, and keeps every digit;
// an indicator cannot be edited.
TEST_F(Controls, numeric_precision_shows_few_decimals_and_keeps_all)
{
    int numeric = Make(CTRL_NUMERIC);
    // The precision governs the text shown and not the stored value, so the field reads -122.4194
    // while GetCtrlVal must still return all the digits.
    SetCtrlAttribute(panel, numeric, ATTR_PRECISION, 4);
    SetCtrlVal(panel, numeric, -122.419403076172);
    auto *edit = static_cast<QLineEdit *>(Userint_Ctrl_widget(panel, numeric));
    EXPECT_EQ(edit->text().toStdString(), "-122.4194");
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    double value = 0;
    GetCtrlVal(panel, numeric, &value);
    EXPECT_EQ(value, -122.419403076172);
    // Passing through the field does not round the value to what it shows.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    QApplication::sendEvent(edit, &out);
    GetCtrlVal(panel, numeric, &value);
    EXPECT_EQ(value, -122.419403076172);
    // Either outcome is accepted for the focus events on this undisplayed panel. What must not
    // appear is a commit.
    EXPECT_TRUE(events.empty() || events == std::vector<int>{EVENT_LOST_FOCUS});

    // The mode is changed on an existing control, and edit was fetched before that, so the check
    // also needs the control to keep the same widget.
    SetCtrlAttribute(panel, numeric, ATTR_CTRL_MODE, VAL_INDICATOR);
    EXPECT_TRUE(edit->isReadOnly());
}

// A text too long for its field scrolls in it and is whole in the field's tool tip, whether
// the program set it or the user typed it; a text that fits needs no tip.
TEST_F(Controls, text_longer_than_its_field_is_whole_in_the_tool_tip)
{
    int field = Make(CTRL_STRING);
    SetCtrlAttribute(panel, field, ATTR_WIDTH, 80);
    auto *edit = static_cast<QLineEdit *>(Userint_Ctrl_widget(panel, field));
    const std::string path = "/usr/share/skyrell/sounds/alert_yellow.wav";
    SetCtrlVal(panel, field, path.c_str());
    EXPECT_EQ(edit->toolTip().toStdString(), path);
    // Shortening the text must also take away the tip that the long path left behind.
    SetCtrlVal(panel, field, "Oslo");
    EXPECT_TRUE(edit->toolTip().isEmpty());
    // Narrowed so that even a twelve-letter name does not fit. The text then goes straight into
    // the widget and not through SetCtrlVal, so the tip has to follow the widget's own text
    // change.
    SetCtrlAttribute(panel, field, ATTR_WIDTH, 20);
    edit->setText("Kristiansand");   // unmodified, as an assistive tool puts it
    EXPECT_EQ(edit->toolTip().toStdString(), "Kristiansand");
}

TEST_F(Controls, worker_thread_calls_run_on_the_ui_thread)
{
    int led = Make(CTRL_LED);
    // Starts at -1 so that a call that did not finish cannot look like success. The worker writes
    // it and this thread reads it only after join, which orders the two.
    int result = -1;
    std::thread worker([&] { result = SetCtrlVal(panel, led, 1); });
    // The worker waits for the UI thread, which serves it while polling.
    int on = 0;
    // Stops as soon as the LED reads on, and after 200 passes of at least 5 ms, about a second, in
    // any case.
    for (int pass = 0; pass < 200 && !on; ++pass) {
        ProcessSystemEvents();
        GetCtrlVal(panel, led, &on);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The join has to come after the polling. Joined first, this thread would wait for the worker
    // while the worker waits for this thread to serve its call, and neither would go on.
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(on, 1);
}

TEST_F(Controls, snapshot_restores_values_items_and_selection)
{
    int numeric = Make(CTRL_NUMERIC);
    int text = Make(CTRL_STRING);
    int ring = Make(CTRL_RING);
    int box = Make(CTRL_TEXT_BOX);
    // A third has no exact binary or decimal form, so it comes back equal only if the snapshot
    // keeps the whole double.
    SetCtrlVal(panel, numeric, 1.0 / 3.0);
    SetCtrlVal(panel, text, "Boulder, CO");
    // One ring with a text value and a number: the snapshot has to keep the type of each item's
    // value, as the reads of 12 and "h" check.
    InsertListItem(panel, ring, -1, "Home", "h");
    InsertListItem(panel, ring, -1, "Work", 12);
    SetCtrlIndex(panel, ring, 1);
    SetCtrlVal(panel, box, "line\n");
    std::vector<Userint_ctrl_state> saved = Userint_Snapshot(panel);

    SetCtrlVal(panel, numeric, 5);
    SetCtrlVal(panel, text, "elsewhere");
    // The ring loses its items and the box gains a line, so applying the snapshot must rebuild the
    // items, select index 1 again and replace the box's text. Appending to it would leave the
    // extra text in place.
    ClearListCtrl(panel, ring);
    SetCtrlVal(panel, box, "more\n");
    EXPECT_EQ(Userint_Apply_snapshot(panel, saved), 0);

    double number = 0;
    GetCtrlVal(panel, numeric, &number);
    EXPECT_EQ(number, 1.0 / 3.0);
    char read[32] = "";
    GetCtrlVal(panel, text, read);
    EXPECT_STREQ(read, "Boulder, CO");
    int value = 0, count = 0;
    GetNumListItems(panel, ring, &count);
    GetCtrlVal(panel, ring, &value);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(value, 12);
    GetValueFromIndex(panel, ring, 0, read);
    EXPECT_STREQ(read, "h");
    GetCtrlVal(panel, box, read);
    EXPECT_STREQ(read, "line\n");
    // All four controls have Record attached, so this also shows that restoring counts as setting
    // in code.
    EXPECT_TRUE(events.empty());

    // A control of another kind under the same number is left alone.
    std::vector<Userint_ctrl_state> other = saved;
    // Relies on the first entry being the numeric, the first control made. Its kind no longer
    // matches the control's, so the entry must be skipped.
    other[0].kind = CTRL_STRING;
    other[0].value = "not a number";
    // 9 is neither the saved third nor anything in the altered entry, so reading 9 afterwards
    // shows that the control was not written at all.
    SetCtrlVal(panel, numeric, 9);
    Userint_Apply_snapshot(panel, other);
    GetCtrlVal(panel, numeric, &value);
    EXPECT_EQ(value, 9);
}

}  // namespace
