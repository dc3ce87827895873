// The program's own menu.uir: the panels, menu bar and timer the code relies on, every
// callback it names bound to a function of the right shape, and the generated numbers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/uir.h"
#include "platform/uir_parse.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

// Parses menu.uir from the source tree on the first call and hands the same const object to later
// callers. The static keeps it alive for the whole run, so tests may hold references and pointers
// into it. A parse error does not stop anything here: it is carried in ok, error_line and error,
// for the tests to check.
const Uir_file &Resource()
{
    static const Uir_file file = Uir_Parse(Read_file(Source_dir() / "src" / "ui" / "menu.uir"));
    return file;
}

// Looks a panel up by its number in the file. An unknown number gives an empty definition instead
// of a null, so a missing panel shows as failed comparisons in the test and does not crash it. The
// empty definition is static because a reference to it leaves the function.
const Uir_panel_def &Panel(int number)
{
    static const Uir_panel_def missing;
    const Uir_panel_def *panel = Uir_Find_panel(Resource(), number);
    return panel ? *panel : missing;
}

// Control numbers are unique within one panel, not across the file, so the panel is part of the
// key: number 2 is found in each of five web panes below. The result points into the panel's own
// list and is nullptr when the number is absent, so callers assert on it before reading a field.
const Uir_control_def *Control(const Uir_panel_def &panel, int number)
{
    for (const Uir_control_def &control : panel.controls)
        if (control.number == number) return &control;
    return nullptr;
}

// When several tests here fail at once, read this one first: its message gives the line and reason
// of a syntax error, while most of the others would just report missing panels or items.
TEST(Menu_resource, parses)
{
    EXPECT_TRUE(Resource().ok) << "menu.uir:" << Resource().error_line << ": "
                               << Resource().error;
}

TEST(Menu_resource, has_the_23_panels_with_their_numbers_and_parents)
{
    struct Expected {
        int number;
        const char *constant;
        const char *parent;          // nullptr: top level
    };
    const Expected panels[] = {
        {1, "PanelAbout", nullptr},       {2, "PanelAlarm", "PanelMenu"},
        {3, "PanelAlert", "PanelMenu"},   {4, "PanelBalloon", nullptr},
        {5, "PanelBanner", "PanelMenu"},  {6, "PanelBrandicon", "PanelMenu"},
        {7, "PanelConversion", nullptr},  {8, "PanelCsv", nullptr},
        {9, "PanelIcon", "PanelIconselect"}, {10, "PanelIconselect", nullptr},
        {11, "PanelList", nullptr},       {12, "PanelLive", "PanelMenu"},
        {13, "PanelLogo", "PanelMenu"},   {14, "PanelMaps", "PanelMenu"},
        {15, "PanelMenu", nullptr},       {16, "PanelNet", "PanelMenu"},
        {17, "PanelProgram", nullptr},    {18, "PanelRadar", "PanelMenu"},
        {19, "PanelRlogo", "PanelMenu"},  {20, "PanelSettings", nullptr},
        {21, "PanelStatus", "PanelMenu"}, {22, "PanelWarning", "PanelMenu"},
        {23, "PanelWebmap", "PanelMenu"},
    };
    // Stops here on a failed parse, since the comparisons below would then only repeat that one
    // error for each row.
    ASSERT_TRUE(Resource().ok);
    EXPECT_EQ(Resource().panels.size(), 23u);
    // Lets the table name a parent while the file's definitions hold a number. The map is filled
    // completely before the comparison, so a panel may come before its parent in the file.
    std::map<std::string, int> numbers;
    for (const Uir_panel_def &panel : Resource().panels) numbers[panel.constant] = panel.number;
    for (const Expected &expected : panels) {
        SCOPED_TRACE(expected.constant);
        const Uir_panel_def &panel = Panel(expected.number);
        EXPECT_EQ(panel.constant, expected.constant);
        // PanelIcon names PanelIconselect, so parent must be 10; a nullptr row must have 0. A
        // parent name absent from the file would also read as 0 through operator[], but both
        // parents used have rows of their own, which would then fail.
        EXPECT_EQ(panel.parent, expected.parent ? numbers[expected.parent] : 0);
        EXPECT_GT(panel.height, 0);
        EXPECT_GT(panel.width, 0);
    }
    // the main window fits the size the program caps it to
    EXPECT_LE(Panel(15).height, 620);
    EXPECT_LE(Panel(15).width, 795);
    EXPECT_EQ(Panel(15).callback, "Close_menu_callback");
    EXPECT_EQ(Panel(4).callback, "Balloon_callback");
}

TEST(Menu_resource, main_window_menu_bar_has_the_addressed_items)
{
    struct Expected {
        int number;
        const char *constant;
        const char *callback;
        // True for the seven view items, 14 to 20, which show a tick; the commands beside them
        // carry none.
        bool checkable;
    };
    const Expected items[] = {
        {7, "Menu_location_item", "Settings_menu", false},
        {12, "Menu_refresh_item", "Refresh_menu", false},
        {14, "Menu_view_live_item", "MenuCallback", true},
        {15, "Menu_view_net_item", "MenuCallback", true},
        {16, "Menu_view_maps_item", "MenuCallback", true},
        {17, "Menu_view_radar_item", "MenuCallback", true},
        {18, "Menu_view_warning_item", "MenuCallback", true},
        {19, "Menu_view_alert_item", "MenuCallback", true},
        {20, "Menu_view_alarm_item", "MenuCallback", true},
        {22, "Menu_about_item", "About_menu", false},
        {23, "Menu_maker_item", "Velidor_menu", false},
        {24, "Menu_service_item", "Zirorurivade_menu", false},
    };
    std::map<int, Uir_menu_item_def> by_number;
    // Counts the items per callback. The last loop wants exactly 1, so a missing item, which
    // operator[] reads as 0, fails just as a doubled one does.
    std::map<std::string, int> callbacks;
    for (const Uir_menu_def &menu : Panel(15).menus)
        for (const Uir_menu_item_def &item : menu.items)
            if (!item.separator) {
                by_number[item.number] = item;
                ++callbacks[item.callback];
            }
    for (const Expected &expected : items) {
        SCOPED_TRACE(expected.constant);
        // Must come before the operator[] below, which would insert an empty item for a missing
        // number and turn one clear failure into several misleading ones.
        ASSERT_EQ(by_number.count(expected.number), 1u);
        const Uir_menu_item_def &item = by_number[expected.number];
        EXPECT_EQ(item.constant, expected.constant);
        EXPECT_EQ(item.callback, expected.callback);
        EXPECT_EQ(item.checkable, expected.checkable);
        EXPECT_FALSE(item.label.empty());
    }
    // the dialogs and quitting are reachable from the menu bar too
    for (const char *callback : {"Quit_program", "Program_menu", "Conversion_menu", "Csv_menu"})
        EXPECT_EQ(callbacks[callback], 1) << callback;
}

TEST(Menu_resource, one_three_second_timer_on_the_main_window)
{
    // Timers are counted over all panels, but only one on panel 15 is remembered. A single timer
    // on panel 4 gives a count of 1 and a null found; a second timer beside the right one gives 2.
    // Either way the test fails.
    int timers = 0;
    const Uir_control_def *found = nullptr;
    for (const Uir_panel_def &panel : Resource().panels)
        for (const Uir_control_def &control : panel.controls)
            if (control.kind == "timer") {
                ++timers;
                if (panel.number == 15) found = &control;
            }
    EXPECT_EQ(timers, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_DOUBLE_EQ(found->interval, 3.0);
    EXPECT_EQ(found->callback, "Three_second_timer");
}

TEST(Menu_resource, web_panes_and_version_control)
{
    // The code addresses the browser in each of these panes with the one constant Browser_display,
    // so the control must have number 2 in all five. Renumbering it in one pane would break that
    // pane alone.
    for (int pane : {23, 5, 13, 19, 6}) {
        SCOPED_TRACE(pane);
        const Uir_control_def *browser = Control(Panel(pane), 2);
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->constant, "Browser_display");
        EXPECT_EQ(browser->kind, "browser");
    }
    const Uir_control_def *version = Control(Panel(1), 3);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->constant, "About_version_display");
    EXPECT_EQ(version->kind, "numeric");
    // The resource keeps the value as text. Text that does not start with a number makes stod
    // throw, which gtest reports as a failure of this test.
    EXPECT_GT(std::stod(version->value), 0.0);
}

// LoadPanel refuses a name the table lacks, and calls a binding through the pointer of the
// kind the name is used as; a menu callback bound as a control callback would be called
// with the wrong arguments.
TEST(Menu_resource, every_callback_is_bound_with_its_kind)
{
    std::vector<std::pair<std::string, std::string>> uses;    // name, kind it is bound as
    for (const Uir_panel_def &panel : Resource().panels) {
        uses.emplace_back(panel.callback, "panel");
        for (const Uir_control_def &control : panel.controls)
            uses.emplace_back(control.callback, "control");
        for (const Uir_menu_def &menu : panel.menus)
            for (const Uir_menu_item_def &item : menu.items)
                uses.emplace_back(item.callback, "menu");
    }
    // These tests do not use the App_test fixture, whose SetUp installs the table, so it has to be
    // installed here before the first lookup.
    Install_callback_table();
    for (const auto &[name, kind] : uses) {
        // Panels, controls and separators without a callback were collected too, with an empty
        // name; there is nothing to bind for them.
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        const Uir_callback_binding *binding = Uir_Find_callback(name.c_str());
        ASSERT_NE(binding, nullptr) << "not in the callback table";
        // The three checks together demand that exactly one pointer is set. For a menu callback,
        // menu is set and panel and control are null. A name used both in a menu and on a control
        // therefore cannot pass: one use needs the pointer that the other forbids.
        EXPECT_EQ(binding->panel != nullptr, kind == "panel");
        EXPECT_EQ(binding->control != nullptr, kind == "control");
        EXPECT_EQ(binding->menu != nullptr, kind == "menu");
    }
    // Shows that the lookup really reports unknown names, without which the null check in the loop
    // would prove nothing.
    EXPECT_EQ(Uir_Find_callback("No_such_callback"), nullptr);
}

// The numbers the code compiles against are the ones in the file it loads.
TEST(Menu_resource, generated_numbers_match_the_file)
{
    std::string header, error;
    ASSERT_TRUE(Uir_Generate_header(Resource(), header, error)) << error;
    // the header this test was compiled with is the one the resource gives today
    EXPECT_EQ(header, Read_file(Build_dir() / "generated" / "ui" / "menu_numbers.h"));
    // These are checked while compiling, so a renumbered resource stops the build of this test
    // before anything runs. When a number changes on purpose, the literals here must change with
    // it.
    static_assert(Live_fav_title_display[1] == 38 && Live_fav_data_display[8] == 23);
    static_assert(Uir_panel_about == 1 && Uir_panel_menu == 15 && Uir_panel_webmap == 23);
    static_assert(Uir_panel_iconselect == 10 && Uir_panel_brandicon == 6);
    static_assert(Menu_location_item == 7 && Menu_refresh_item == 12);
    static_assert(Menu_view_live_item == 14 && Menu_view_alarm_item == 20);
    static_assert(Menu_about_item == 22 && Menu_maker_item == 23 && Menu_service_item == 24);
    static_assert(Browser_display == 2 && About_version_display == 3);
    // The same link at run time: the generated constants, used as keys, must find the right panel
    // and its timer in the parsed file.
    EXPECT_EQ(Panel(Uir_panel_menu).constant, "PanelMenu");
    EXPECT_NE(Control(Panel(Uir_panel_menu), Menu_timer), nullptr);
}

}  // namespace
