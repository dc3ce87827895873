// Panels: bad handles, visibility against minimising, the client area's size and place,
// discarding a panel from inside its own callback, the close box and accessible names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/userint_model.h"

namespace {

int Attr(int panel, int attribute)
{
    int value = -12345;
    EXPECT_EQ(GetPanelAttribute(panel, attribute, &value), 0) << attribute;
    return value;
}

// The list, table, picture and callback calls on a control that cannot be reached: each must
// fail. Returns the largest result, so one that succeeds shows up as >= 0; the outputs must
// stay as they were.
int Bad_handle_calls(int panel, int control)
{
    int number = 3;
    double real = 2.5;
    char text[16] = "keep";
    Point cell{4, 4};
    std::vector<int> results = {
        GetCtrlIndex(panel, control, &number),
        SetCtrlIndex(panel, control, 0),
        GetNumListItems(panel, control, &number),
        ClearListCtrl(panel, control),
        DeleteListItem(panel, control, 0, -1),
        GetLabelFromIndex(panel, control, 0, text),
        GetValueFromIndex(panel, control, 0, &number),
        GetValueFromIndex(panel, control, 0, text),
        GetCtrlAttribute(panel, control, ATTR_WIDTH, &number),
        GetCtrlAttribute(panel, control, ATTR_CTRL_VAL, &real),
        SetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, "x"),
        InstallCtrlCallback(panel, control, nullptr, nullptr),
        DeleteTableRows(panel, control, 1, -1),
        InsertTableColumns(panel, control, -1, 1, VAL_CELL_NUMERIC),
        DeleteTableColumns(panel, control, 1, -1),
        GetNumTableRows(panel, control, &number),
        SetTableCellVal(panel, control, MakePoint(1, 1), 1.0),
        GetTableCellVal(panel, control, MakePoint(1, 1), text),
        GetTableCellVal(panel, control, MakePoint(1, 1), &real),
        SetTableCellAttribute(panel, control, MakePoint(1, 1), ATTR_TEXT_BGCOLOR, VAL_RED),
        SetActiveTableCell(panel, control, MakePoint(1, 1)),
        GetActiveTableCell(panel, control, &cell),
        SortTableCells(panel, control, VAL_TABLE_ENTIRE_RANGE(), VAL_ROW_MAJOR, 1, 0),
        DisplayImageFile(panel, control, "/nonexistent.bmp"),
        SetCtrlBitmap(panel, control, 0, 1),
        CanvasClear(panel, control, VAL_ENTIRE_OBJECT()),
        Testseam_Fire_control(panel, control, EVENT_COMMIT),
        Testseam_User_sets_value(panel, control, "1"),
        DiscardCtrl(panel, control),
    };
    EXPECT_EQ(number, 3);
    EXPECT_EQ(real, 2.5);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(cell.x, 4);
    for (std::size_t call = 0; call < results.size(); ++call)
        EXPECT_LT(results[call], 0) << "call " << call << " of the list";
    return *std::max_element(results.begin(), results.end());
}

// Handle 0 (never loaded), a failed load's negative code and a discarded handle: every call
// fails with an error and touches nothing.
TEST(Userint_handles, calls_on_bad_handles_fail_without_effect)
{
    int discarded = NewPanel(0, "gone", 0, 0, 50, 50);
    int ctrl_of_discarded = NewCtrl(discarded, CTRL_NUMERIC, "n", 0, 0);
    ASSERT_GT(ctrl_of_discarded, 0);
    DiscardPanel(discarded);
    int live = NewPanel(0, "live", 0, 0, 50, 50);

    for (int panel : {0, -1, UIE_file_missing, discarded}) {
        SCOPED_TRACE(panel);
        int value = 77;
        double number = 7.5;
        char text[32] = "keep";
        Point cell{9, 9};
        EXPECT_LT(DisplayPanel(panel), 0);
        EXPECT_LT(HidePanel(panel), 0);
        EXPECT_LT(DiscardPanel(panel), 0);
        EXPECT_LT(SetPanelAttribute(panel, ATTR_VISIBLE, 1), 0);
        EXPECT_LT(GetPanelAttribute(panel, ATTR_HEIGHT, &value), 0);
        EXPECT_LT(GetPanelAttribute(panel, ATTR_TITLE, text), 0);
        EXPECT_LT(GetPanelMenuBar(panel), 0);
        EXPECT_LT(InstallPanelCallback(panel, nullptr, nullptr), 0);
        EXPECT_LT(NewCtrl(panel, CTRL_LED, "x", 0, 0), 0);
        EXPECT_LT(SetCtrlVal(panel, ctrl_of_discarded, 1), 0);
        EXPECT_LT(GetCtrlVal(panel, ctrl_of_discarded, &number), 0);
        EXPECT_LT(GetCtrlVal(panel, ctrl_of_discarded, text), 0);
        EXPECT_LT(SetCtrlAttribute(panel, 1, ATTR_VISIBLE, 0), 0);
        EXPECT_LT(InsertListItem(panel, 1, -1, "a", 1), 0);
        EXPECT_LT(InsertTableRows(panel, 1, -1, 3), 0);
        EXPECT_LT(GetActiveTableCell(panel, 1, &cell), 0);
        EXPECT_LT(ResetTextBox(panel, 1, "x"), 0);
        EXPECT_LT(Bad_handle_calls(panel, ctrl_of_discarded), 0);
        if (panel != 0) {   // 0 as a parent means "top level"
            EXPECT_LT(NewPanel(panel, "child", 0, 0, 10, 10), 0);
        }
        EXPECT_EQ(value, 77);
        EXPECT_EQ(number, 7.5);
        EXPECT_STREQ(text, "keep");
        EXPECT_EQ(cell.x, 9);
        EXPECT_EQ(Userint_Panel_widget(panel), nullptr);
    }
    // A live panel with a control number it does not hold, and menu bars that do not exist.
    int value = 5;
    EXPECT_EQ(GetCtrlVal(live, 42, &value), UIE_invalid_handle);
    EXPECT_EQ(GetCtrlVal(live, 0, &value), UIE_invalid_handle);
    EXPECT_EQ(value, 5);
    for (int control : {0, -1, 42}) {
        SCOPED_TRACE(control);
        EXPECT_LT(Bad_handle_calls(live, control), 0);
    }
    EXPECT_LT(SetMenuBarAttribute(0, 1, ATTR_CHECKED, 1), 0);
    EXPECT_LT(GetMenuBarAttribute(-3, 1, ATTR_CHECKED, &value), 0);
    Testseam_Fire_menu_item(0, 1);   // nothing to run, nothing breaks
    DiscardPanel(live);
}

TEST(Userint_panels, visible_and_minimised_are_independent)
{
    int panel = NewPanel(0, "window", 10, 10, 200, 300);
    // Minimising a hidden window leaves it hidden, and restoring it too.
    SetPanelAttribute(panel, ATTR_WINDOW_ZOOM, 1);
    EXPECT_EQ(Attr(panel, ATTR_VISIBLE), 0);
    EXPECT_FALSE(Userint_Panel_window(panel)->isVisible());
    SetPanelAttribute(panel, ATTR_WINDOW_ZOOM, 0);
    EXPECT_FALSE(Userint_Panel_window(panel)->isVisible());

    // The show-and-hide sequence of the main window: minimise, restore, show.
    SetPanelAttribute(panel, ATTR_WINDOW_ZOOM, 1);
    SetPanelAttribute(panel, ATTR_WINDOW_ZOOM, 0);
    SetPanelAttribute(panel, ATTR_VISIBLE, 1);
    EXPECT_EQ(Attr(panel, ATTR_VISIBLE), 1);
    EXPECT_TRUE(Userint_Panel_window(panel)->isVisible());
    // A minimised window still reads visible.
    SetPanelAttribute(panel, ATTR_WINDOW_ZOOM, 1);
    EXPECT_EQ(Attr(panel, ATTR_VISIBLE), 1);
    EXPECT_EQ(Attr(panel, ATTR_WINDOW_ZOOM), 1);
    SetPanelAttribute(panel, ATTR_VISIBLE, 0);
    EXPECT_EQ(Attr(panel, ATTR_WINDOW_ZOOM), 1);
    EXPECT_EQ(Attr(panel, ATTR_VISIBLE), 0);
    DiscardPanel(panel);
}

TEST(Userint_panels, client_area_size_and_place_hold_hidden_and_shown)
{
    int panel = NewPanel(0, "sized", 120, 90, 200, 300);
    NewCtrl(panel, CTRL_COMMAND_BUTTON, "b", 0, 0);
    EXPECT_EQ(Attr(panel, ATTR_HEIGHT), 200);
    EXPECT_EQ(Attr(panel, ATTR_WIDTH), 300);
    SetPanelAttribute(panel, ATTR_HEIGHT, 250);
    DisplayPanel(panel);
    EXPECT_EQ(Attr(panel, ATTR_HEIGHT), 250);
    EXPECT_EQ(Attr(panel, ATTR_WIDTH), 300);
    EXPECT_EQ(Userint_Panel_window(panel)->centralWidget()->height(), 250);
    EXPECT_EQ(Attr(panel, ATTR_LEFT), 90);
    EXPECT_EQ(Attr(panel, ATTR_TOP), 120);
    SetPanelAttribute(panel, ATTR_WIDTH, 280);
    EXPECT_EQ(Attr(panel, ATTR_WIDTH), 280);
    HidePanel(panel);
    EXPECT_EQ(Attr(panel, ATTR_WIDTH), 280);
    DiscardPanel(panel);
}

TEST(Userint_panels, scroll_bars_offsets_and_accepted_attributes)
{
    int panel = NewPanel(0, "scrolling", 0, 0, 100, 100);
    NewCtrl(panel, CTRL_COMMAND_BUTTON, "far", 400, 400);   // content beyond the client area
    DisplayPanel(panel);
    auto *scroll = static_cast<QScrollArea *>(Userint_Panel_window(panel)->centralWidget());
    SetPanelAttribute(panel, ATTR_SCROLL_BARS, 3);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    SetPanelAttribute(panel, ATTR_VSCROLL_OFFSET, 50);
    EXPECT_EQ(Attr(panel, ATTR_VSCROLL_OFFSET), 50);
    SetPanelAttribute(panel, ATTR_SCROLL_BARS, 0);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_PANEL_ACCEPTED_820, 4), 0);
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_PANEL_ACCEPTED_624, 1), 0);
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_FLOATING, -50), 0);
    EXPECT_TRUE(Userint_Panel_window(panel)->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Userint_Panel_window(panel)->isVisible()) << "changing flags keeps it shown";
    SetPanelAttribute(panel, ATTR_TITLEBAR_VISIBLE, 0);
    EXPECT_TRUE(Userint_Panel_window(panel)->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(SetPanelAttribute(panel, 99999, 1), UIE_invalid_attribute);
    DiscardPanel(panel);
}

// The scroll bars lie inside a window's client area: turning them on or off leaves the window
// and its client size as they are, so a window dragged back to the size that holds its panel
// reads that size again and needs no bar. While one bar is on, the other comes as well when
// the first leaves the panel too little room the other way, so no edge is out of reach.
TEST(Userint_panels, scroll_bars_lie_inside_the_client_area)
{
    int panel = NewPanel(0, "scrolling", 0, 0, 200, 300);
    int corner = NewCtrl(panel, CTRL_CANVAS, "", 160, 250);   // the panel's lower right corner
    SetCtrlAttribute(panel, corner, ATTR_WIDTH, 50);
    SetCtrlAttribute(panel, corner, ATTR_HEIGHT, 40);
    DisplayPanel(panel);
    ProcessSystemEvents();
    QMainWindow *window = Userint_Panel_window(panel);
    auto *scroll = static_cast<QScrollArea *>(window->centralWidget());
    const QSize size = window->size();
    struct Case {
        int bars;
        bool vertical, horizontal;   // shown
    };
    const Case cases[] = {{2, true, true}, {1, true, true}, {3, true, true}, {0, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bars);
        SetPanelAttribute(panel, ATTR_SCROLL_BARS, c.bars);
        ProcessSystemEvents();
        EXPECT_EQ(window->size(), size);
        EXPECT_EQ(Attr(panel, ATTR_HEIGHT), 200);
        EXPECT_EQ(Attr(panel, ATTR_WIDTH), 300);
        EXPECT_EQ(Attr(panel, ATTR_SCROLL_BARS), c.bars);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.vertical);
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.horizontal);
    }
    // A window large enough for its panel shows only the bar it was given.
    SetPanelAttribute(panel, ATTR_HEIGHT, 400);
    SetPanelAttribute(panel, ATTR_WIDTH, 500);
    SetPanelAttribute(panel, ATTR_SCROLL_BARS, 2);
    ProcessSystemEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    DiscardPanel(panel);
}

// On a layout scaled by 1.5 (a large font) a pane at 101 units from the edges, 153 units
// wide and high, reaches to pixel 382 (its place and its size round up one by one), while a
// window sized 101 + 153 = 254 units to hold it is 381 pixels: the window gives the pixel, and
// reads back the size it was given. A window asked narrower than that keeps its size.
TEST(Userint_panels, a_scaled_window_sized_to_hold_a_pane_holds_it_whole)
{
    Ui().layout_scale = 1.5;
    struct Case {
        int size;          // the window's width and height, in units
        int shown;         // the room its client area then has, in pixels
    };
    const Case cases[] = {{254, 382}, {300, 450}, {250, 375}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        int panel = NewPanel(0, "scaled", 20, 20, 200, 200);
        int pane = NewPanel(panel, "pane", 101, 101, 153, 153);
        DisplayPanel(pane);
        DisplayPanel(panel);
        SetPanelAttribute(panel, ATTR_WIDTH, c.size);
        SetPanelAttribute(panel, ATTR_HEIGHT, c.size);
        auto *scroll = static_cast<QScrollArea *>(Userint_Panel_window(panel)->centralWidget());
        // the window manager answers in its own time
        for (int wait = 0; wait < 100 && scroll->size() != QSize(c.shown, c.shown); ++wait) {
            ProcessSystemEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(scroll->size(), QSize(c.shown, c.shown));
        EXPECT_EQ(Attr(panel, ATTR_WIDTH), c.size);
        EXPECT_EQ(Attr(panel, ATTR_HEIGHT), c.size);
        DiscardPanel(panel);
    }
    Ui().layout_scale = 0;
}

int discard_self_calls = 0;
int Discard_self(int panel, int event, void *, int, int)
{
    ++discard_self_calls;
    DiscardPanel(panel);
    // The handle is dead at once, even though its widgets still exist.
    EXPECT_LT(DisplayPanel(panel), 0);
    return 0;
}
int Discard_own_panel(int panel, int control, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        DiscardPanel(panel);
    return 0;
}

TEST(Userint_panels, discarding_from_inside_own_callback_is_safe)
{
    int panel = NewPanel(0, "dialog", 0, 0, 100, 100);
    int child = NewPanel(panel, "inner", 0, 0, 20, 20);
    InstallPanelCallback(panel, Discard_self, nullptr);
    DisplayPanel(panel);
    // The close box of the real window, as the window system sends it.
    Userint_Panel_window(panel)->close();
    EXPECT_EQ(discard_self_calls, 1);
    EXPECT_LT(DisplayPanel(child), 0) << "children go with their parent";
    ProcessSystemEvents();

    // A button whose commit discards its panel; the user clicks it twice quickly.
    int dialog = NewPanel(0, "dialog", 0, 0, 100, 100);
    int button = NewCtrl(dialog, CTRL_COMMAND_BUTTON, "Close", 10, 10);
    InstallCtrlCallback(dialog, button, Discard_own_panel, nullptr);
    QWidget *widget = Userint_Ctrl_widget(dialog, button);
    static_cast<QAbstractButton *>(widget)->click();
    EXPECT_EQ(Userint_Ctrl_widget(dialog, button), nullptr);
    EXPECT_EQ(Testseam_Fire_control(dialog, button, EVENT_COMMIT), UIE_invalid_handle);
    ProcessSystemEvents();
}

int close_events = 0;
int Count_close(int, int event, void *, int, int)
{
    close_events += event == EVENT_CLOSE;
    return 0;
}

TEST(Userint_panels, close_box_raises_event_and_leaves_window_open)
{
    int panel = NewPanel(0, "main", 0, 0, 100, 100);
    InstallPanelCallback(panel, Count_close, nullptr);
    DisplayPanel(panel);
    EXPECT_FALSE(Userint_Panel_window(panel)->close());
    EXPECT_EQ(close_events, 1);
    EXPECT_TRUE(Userint_Panel_window(panel)->isVisible());
    EXPECT_EQ(Attr(panel, ATTR_VISIBLE), 1);
    DiscardPanel(panel);
}

TEST(Userint_panels, child_panel_shows_inside_parent_at_its_place)
{
    int parent = NewPanel(0, "main", 0, 0, 300, 300);
    int child = NewPanel(parent, "pane", 40, 30, 100, 120);
    ASSERT_GT(child, 0);
    EXPECT_EQ(Userint_Panel_window(child), nullptr);
    EXPECT_EQ(Attr(child, ATTR_VISIBLE), 0);
    DisplayPanel(child);
    EXPECT_EQ(Attr(child, ATTR_VISIBLE), 1);
    EXPECT_EQ(Attr(child, ATTR_TOP), 40);
    EXPECT_EQ(Attr(child, ATTR_LEFT), 30);
    SetPanelAttribute(child, ATTR_HEIGHT, 77);
    EXPECT_EQ(Attr(child, ATTR_HEIGHT), 77);
    QWidget *pane = Userint_Panel_widget(child);
    EXPECT_TRUE(Userint_Panel_widget(parent)->isAncestorOf(pane));
    DiscardPanel(parent);
}

TEST(Userint_panels, accessible_names_come_from_titles_labels_and_constants)
{
    int panel = NewPanel(0, "Weather", 0, 0, 100, 100);
    EXPECT_EQ(Userint_Panel_window(panel)->accessibleName(), "Weather");
    SetPanelAttribute(panel, ATTR_TITLE, "Skyrell");
    char title[32] = "";
    GetPanelAttribute(panel, ATTR_TITLE, title);
    EXPECT_STREQ(title, "Skyrell");
    EXPECT_EQ(Userint_Panel_window(panel)->accessibleName(), "Skyrell");
    int button = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Refresh", 0, 0);
    int unnamed = NewCtrl(panel, CTRL_LED, "", 0, 40);
    EXPECT_EQ(Userint_Ctrl_widget(panel, button)->accessibleName(), "Refresh");
    EXPECT_FALSE(Userint_Ctrl_widget(panel, unnamed)->accessibleName().isEmpty());
    SetCtrlAttribute(panel, button, ATTR_LABEL_TEXT, "Update");
    EXPECT_EQ(Userint_Ctrl_widget(panel, button)->accessibleName(), "Update");
    DiscardPanel(panel);
}

// What a screen reader gets through Qt's accessibility bridge (the names AT-SPI clients read),
// for every kind of control, labelled or not, and for the window by its title.
TEST(Userint_panels, screen_readers_find_every_control_by_its_label)
{
    int panel = NewPanel(0, "Station Location", 0, 0, 400, 400);
    DisplayPanel(panel);
    auto name_of = [](QObject *object) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(QAccessible::Name).toStdString() : std::string("<none>");
    };
    EXPECT_EQ(name_of(Userint_Panel_window(panel)), "Station Location");
    const int kinds[] = {CTRL_NUMERIC,   CTRL_STRING,     CTRL_TEXT_MSG, CTRL_TEXT_BOX,
                         CTRL_COMMAND_BUTTON, CTRL_CHECK_BOX, CTRL_TOGGLE, CTRL_LED,
                         CTRL_LIST_BOX,  CTRL_RING,       CTRL_TABLE,    CTRL_PICTURE,
                         CTRL_THERMOMETER, CTRL_GAUGE,    CTRL_DIAL,     CTRL_WEB_BROWSER,
                         CTRL_CANVAS};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        std::string label = "Wind speed " + std::to_string(kind);
        int labelled = NewCtrl(panel, kind, label.c_str(), 10, 10);
        int bare = NewCtrl(panel, kind, "", 10, 200);
        ASSERT_GT(labelled, 0);
        EXPECT_EQ(name_of(Userint_Ctrl_widget(panel, labelled)), label);
        std::string fallback = name_of(Userint_Ctrl_widget(panel, bare));
        EXPECT_FALSE(fallback.empty() || fallback == "<none>") << "an unlabelled control";
    }
    DiscardPanel(panel);
}

}  // namespace

// Texts given no colour of their own are black or white, whichever reads on the panel's back
// colour; a text with its own colour keeps it.
TEST(Userint_panels, uncoloured_texts_read_on_the_panels_back_colour)
{
    int panel = NewPanel(0, "coloured", 0, 0, 100, 200);
    int plain = NewCtrl(panel, CTRL_TEXT_MSG, "plain", 10, 10);
    int own = NewCtrl(panel, CTRL_TEXT_MSG, "own", 40, 10);
    SetCtrlAttribute(panel, own, ATTR_TEXT_COLOR, 0x20A040);
    auto text_of = [panel](int control) {
        return Userint_Ctrl_widget(panel, control)
            ->palette()
            .color(QPalette::Active, QPalette::WindowText)
            .rgb() & 0xFFFFFF;
    };
    const struct {
        int back;
        unsigned plain;
    } cases[] = {{0x1F3A5F, 0xFFFFFF}, {0xD6E3F0, 0x000000}, {0x000000, 0xFFFFFF},
                 {0xFFFF00, 0x000000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.back);
        SetPanelAttribute(panel, ATTR_BACKCOLOR, c.back);
        EXPECT_EQ(text_of(plain), c.plain);
        EXPECT_EQ(text_of(own), 0x20A040u);
    }
    DiscardPanel(panel);
}
