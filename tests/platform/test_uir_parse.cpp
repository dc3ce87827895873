// The resource reader and the numbers-header writer: what a well-formed file yields, the
// line and reason of each kind of mistake, and that no input whatever makes it misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/uir_parse.h"
#include "test_support.h"

namespace {

// Every construct of the format once.
const char *const Full_fixture = R"(# a comment line
panel 2 PanelChild
    parent PanelMain          # forward reference by constant
    title "Child \"pane\""
    geometry -5 10 100 200
    control 4 Child_list listbox
        label "Stations"
        geometry 1 2 3 4
        callback List_changed
        value "KSFO"
        attribute 530 0
        attribute 641 "A label"
        item "San Francisco" "KSFO"
        item Oakland -12
    end
    control 5 - table
        column "Id"
        column "Distance" numeric 60
        column "Temp" right 38
    end
    control 6 Child_picture picture
        image "icons/a b.ico"
    end
end
panel 1 PanelMain
    title Skyrell
    callback Main_closed
    control 1 Main_timer timer
        interval 2.5
        callback Tick
    end
    control 2 Main_gauge gauge
        value 1.5
    end
    menu "File"
        item 7 Menu_open_item "Open..." Open_menu
        separator
        item 3 - "Quit" Quit_menu
    end
    menu View
        item 14 Menu_view_item "Live" View_menu checkable
    end
end
panel 3 PanelTop
    parent 1
    dialog
    close 2
    default 1
    control 1 - button
    end
    control 2 - button
    end
end
)";

// Looks panels up by number, because the fixture defines them in the order 2, 1, 3 and a position
// in `file.panels` would not match the number. Controls, items and menus are reached by index
// instead, which relies on the reader keeping them in the order written.
TEST(Uir_parse, full_fixture_yields_every_field)
{
    Uir_file file = Uir_Parse(Full_fixture);
    // Later lines dereference lookups and index into vectors, so the parse result and each size
    // they rely on are asserted first; an EXPECT would carry on into elements that do not exist.
    ASSERT_TRUE(file.ok) << file.error_line << ": " << file.error;
    ASSERT_EQ(file.panels.size(), 3u);

    const Uir_panel_def *child = Uir_Find_panel(file, 2);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->constant, "PanelChild");
    // The parent is stored as a panel number even when the file names it by constant: `parent
    // PanelMain` becomes 1.
    EXPECT_EQ(child->parent, 1);                       // resolved although defined later
    // The outer quotes are taken off and each `\"` inside becomes a plain quote, so the title
    // holds quote characters but no backslash.
    EXPECT_EQ(child->title, "Child \"pane\"");
    EXPECT_FALSE(child->dialog);
    EXPECT_TRUE(Uir_Find_panel(file, 3)->dialog);
    // Top and left may be negative, while a negative height or width is refused, as the "negative
    // width" entry in the table of mistakes shows.
    EXPECT_EQ(child->top, -5);
    EXPECT_EQ(child->left, 10);
    EXPECT_EQ(child->height, 100);
    EXPECT_EQ(child->width, 200);
    ASSERT_EQ(child->controls.size(), 3u);

    const Uir_control_def &list = child->controls[0];
    EXPECT_EQ(list.number, 4);
    EXPECT_EQ(list.constant, "Child_list");
    EXPECT_EQ(list.kind, "listbox");
    EXPECT_EQ(list.label, "Stations");
    EXPECT_EQ(list.callback, "List_changed");
    EXPECT_EQ(list.value, "KSFO");
    // One sum, 10, covers the control's four numbers. Their order (top, left, height, width) is
    // checked field by field on the panel above, whose values all differ.
    EXPECT_EQ(list.top + list.left + list.height + list.width, 1 + 2 + 3 + 4);
    ASSERT_EQ(list.attributes.size(), 2u);
    EXPECT_EQ(list.attributes[0].number, 530);
    // Attribute values stay text whether quoted or not: `attribute 530 0` gives the string "0",
    // not an integer.
    EXPECT_EQ(list.attributes[0].value, "0");
    EXPECT_EQ(list.attributes[1].value, "A label");
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].label, "San Francisco");
    EXPECT_EQ(list.items[0].value, "KSFO");
    // The value is a string for both items, so this flag alone keeps the difference between the
    // quoted "KSFO" and the bare integer -12. Without it an item whose text is "12" could not be
    // told from the number 12.
    EXPECT_TRUE(list.items[0].value_is_text);
    EXPECT_EQ(list.items[1].label, "Oakland");
    EXPECT_EQ(list.items[1].value, "-12");
    EXPECT_FALSE(list.items[1].value_is_text);

    // A dash in place of the constant means the control has no name; it is stored as an empty
    // string, not as "-".
    EXPECT_TRUE(child->controls[1].constant.empty());
    // Names, numeric flags, right flags and widths are parallel vectors with one entry per
    // `column` line, so a plain column must still add an entry to each. "Id" adds false, false and
    // 0; "Distance" adds true, false and 60; "Temp" adds false, true and 38.
    EXPECT_EQ(child->controls[1].columns,
              (std::vector<std::string>{"Id", "Distance", "Temp"}));
    EXPECT_EQ(child->controls[1].numeric_columns, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(child->controls[1].right_columns, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(child->controls[1].column_widths, (std::vector<int>{0, 60, 38}));
    EXPECT_EQ(child->controls[2].image, "icons/a b.ico");

    const Uir_panel_def *main = Uir_Find_panel(file, 1);
    ASSERT_NE(main, nullptr);
    // 0 stands for no parent. It cannot be mistaken for a real one, since panel numbers must be
    // positive.
    EXPECT_EQ(main->parent, 0);
    EXPECT_EQ(main->title, "Skyrell");
    EXPECT_EQ(main->callback, "Main_closed");
    EXPECT_EQ(main->controls[0].kind, "timer");
    EXPECT_DOUBLE_EQ(main->controls[0].interval, 2.5);
    // The value is kept as written, "1.5", whereas the interval just above has already been turned
    // into a double.
    EXPECT_EQ(main->controls[1].value, "1.5");
    ASSERT_EQ(main->menus.size(), 2u);
    EXPECT_EQ(main->menus[0].title, "File");
    // A separator takes a place in the list like any other item, so "File" has three entries: item
    // 7, the separator and item 3.
    ASSERT_EQ(main->menus[0].items.size(), 3u);
    const Uir_menu_item_def &open = main->menus[0].items[0];
    EXPECT_EQ(open.number, 7);
    EXPECT_EQ(open.constant, "Menu_open_item");
    EXPECT_EQ(open.label, "Open...");
    EXPECT_EQ(open.callback, "Open_menu");
    EXPECT_FALSE(open.checkable);
    EXPECT_TRUE(main->menus[0].items[1].separator);
    EXPECT_TRUE(main->menus[0].items[2].constant.empty());
    EXPECT_TRUE(main->menus[1].items[0].checkable);

    EXPECT_EQ(Uir_Find_panel(file, 3)->parent, 1);     // parent given by number
    // Panel 3 writes `close 2` and `default 1` before the two buttons they name, so the reader has
    // to accept a number whose control is yet to come and settle it later.
    EXPECT_EQ(Uir_Find_panel(file, 3)->close_control, 2);
    EXPECT_EQ(Uir_Find_panel(file, 3)->default_control, 1);
    EXPECT_EQ(main->close_control, 0);
    // A number that no panel has gives a null pointer, so callers must test the result before
    // using it.
    EXPECT_EQ(Uir_Find_panel(file, 4), nullptr);

    // Names come in the order they first appear, neither sorted nor grouped by panel number:
    // List_changed leads because panel 2 is written before panel 1.
    EXPECT_EQ(Uir_Callback_names(file),
              (std::vector<std::string>{"List_changed", "Main_closed", "Tick", "Open_menu",
                                        "Quit_menu", "View_menu"}));
}

TEST(Uir_parse, same_callback_on_several_objects_is_listed_once)
{
    // Three objects share the callback here, the panel itself and two menu items, so the check for
    // repeats has to span kinds of object and not just one list.
    Uir_file file = Uir_Parse("panel 1 PanelA\n callback Both\n menu M\n  item 1 - x Both\n"
                              "  item 2 - y Both\n end\nend\n");
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(Uir_Callback_names(file), std::vector<std::string>{"Both"});
}

TEST(Uir_parse, blank_file_and_crlf_lines_are_accepted)
{
    // An empty text is a valid file with no panels, so `ok` being true does not promise that
    // `file.panels[0]` exists.
    EXPECT_TRUE(Uir_Parse("").ok);
    EXPECT_TRUE(Uir_Parse("\n\n# only comments\n").ok);
    // The carriage return must not stick to the word before it: "end\r" would no longer close the
    // panel, and the title's closing quote would be followed by something other than a blank.
    Uir_file file = Uir_Parse("panel 1 PanelA\r\n  title \"A\"\r\nend\r\n");
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.panels[0].title, "A");
}

// One malformed text and the answer expected for it. `what` serves to name the case in a failure
// message, and `line` counts from 1.
struct Bad_case {
    const char *what;
    const char *text;
    int line;
    const char *reason;          // a piece of the message
};

const Bad_case Bad_cases[] = {
    // numbers
    {"panel number not a number", "panel x PanelA\nend\n", 1, "panel number"},
    {"panel number zero", "panel 0 PanelA\nend\n", 1, "panel number"},
    {"panel number negative", "panel -3 PanelA\nend\n", 1, "panel number"},
    {"panel number overflows", "panel 99999999999 PanelA\nend\n", 1, "panel number"},
    {"panel number with junk", "panel 12a PanelA\nend\n", 1, "panel number"},
    {"control number zero", "panel 1 PanelA\ncontrol 0 C numeric\nend\nend\n", 2,
     "control number"},
    {"menu item number bad", "panel 1 PanelA\nmenu M\nitem 1x - a -\nend\nend\n", 3,
     "menu item number"},
    {"geometry with a word", "panel 1 PanelA\ngeometry 1 2 x 4\nend\n", 2, "geometry"},
    {"negative width", "panel 1 PanelA\ngeometry 1 2 3 -4\nend\n", 2, "height and width"},
    {"huge coordinate", "panel 1 PanelA\ngeometry 99999 2 3 4\nend\n", 2, "top and left"},
    {"attribute number bad", "panel 1 PanelA\ncontrol 1 C led\nattribute -5 1\nend\nend\n", 3,
     "attribute number"},
    {"numeric value not a number", "panel 1 PanelA\ncontrol 1 C numeric\nvalue abc\nend\nend\n",
     3, "is a number"},
    {"item value neither int nor text",
     "panel 1 PanelA\ncontrol 1 C ring\nitem \"a\" 1.5\nend\nend\n", 3, "item value"},
    {"timer interval zero", "panel 1 PanelA\ncontrol 1 T timer\ninterval 0\nend\nend\n", 3,
     "interval"},
    {"timer interval not finite", "panel 1 PanelA\ncontrol 1 T timer\ninterval inf\nend\nend\n",
     3, "interval"},
    // duplicates
    {"panel number twice", "panel 1 PanelA\nend\npanel 1 PanelB\nend\n", 3, "already used"},
    {"panel constant twice", "panel 1 PanelA\nend\npanel 2 PanelA\nend\n", 3, "already used"},
    {"control number twice on a panel",
     "panel 1 PanelA\ncontrol 2 A numeric\nend\ncontrol 2 B string\nend\nend\n", 4,
     "used twice"},
    {"control constant twice on a panel",
     "panel 1 PanelA\ncontrol 2 A numeric\nend\ncontrol 3 A string\nend\nend\n", 4,
     "used twice"},
    {"menu item number twice across menus",
     "panel 1 PanelA\nmenu M\nitem 7 - a -\nend\nmenu N\nitem 7 - b -\nend\nend\n", 6,
     "used twice"},
    {"property twice", "panel 1 PanelA\ntitle a\ntitle b\nend\n", 3, "twice"},
    {"attribute twice", "panel 1 PanelA\ncontrol 1 C led\nattribute 530 1\nattribute 530 0\n"
                        "end\nend\n", 4, "twice"},
    {"close names no control", "panel 1 PanelA\nclose 4\nend\n", 3, "is none"},
    {"default names a field", "panel 1 PanelA\ndefault 1\ncontrol 1 C string\nend\nend\n", 5,
     "is none"},
    {"close not a number", "panel 1 PanelA\nclose Ok\nend\n", 2, "control number"},
    // structure
    {"property outside a panel", "title x\n", 1, "expected \"panel\""},
    {"panel without end", "panel 1 PanelA\ntitle x\n", 1, "no \"end\""},
    {"control without end", "panel 1 PanelA\ncontrol 1 C numeric\n", 2, "no \"end\""},
    {"menu without end", "panel 1 PanelA\nmenu M\n", 2, "no \"end\""},
    {"unknown panel property", "panel 1 PanelA\ncolour red\nend\n", 2, "unknown panel property"},
    {"unknown control property", "panel 1 PanelA\ncontrol 1 C led\nsize 3\nend\nend\n", 3,
     "unknown control property"},
    {"panel inside a control", "panel 1 PanelA\ncontrol 1 C led\npanel 2 PanelB\n", 3,
     "unknown control property"},
    {"line starting with a text", "\"panel\" 1 PanelA\n", 1, "keyword"},
    {"end with an argument", "panel 1 PanelA\nend now\n", 2, "takes 0 arguments"},
    {"dialog with an argument", "panel 1 PanelA\ndialog yes\nend\n", 2, "takes 0 arguments"},
    {"dialog twice", "panel 1 PanelA\ndialog\ndialog\nend\n", 3, "twice"},
    {"title with two words", "panel 1 PanelA\ntitle Skyrell Weather\nend\n", 2, "argument"},
    {"menu item with a bad flag", "panel 1 PanelA\nmenu M\nitem 1 - a - checked\nend\nend\n", 3,
     "flag"},
    {"menu item too short", "panel 1 PanelA\nmenu M\nitem 1 - a\nend\nend\n", 3, "menu item is"},
    // names and kinds
    {"unknown kind", "panel 1 PanelA\ncontrol 1 C slider\nend\nend\n", 2, "kind"},
    {"constant with a dash", "panel 1 Panel-A\nend\n", 1, "panel constant"},
    {"constant starting with a digit", "panel 1 PanelA\ncontrol 1 2C led\nend\nend\n", 2,
     "control constant"},
    {"callback quoted", "panel 1 PanelA\ncallback \"Close\"\nend\n", 2, "callback"},
    {"timer without interval", "panel 1 PanelA\ncontrol 1 T timer\ncallback Tick\nend\nend\n", 2,
     "no interval"},
    {"interval on a non-timer", "panel 1 PanelA\ncontrol 1 C led\ninterval 3\nend\nend\n", 3,
     "only a timer"},
    {"items on a non-list", "panel 1 PanelA\ncontrol 1 C led\nitem a 1\nend\nend\n", 3,
     "listbox or a ring"},
    {"column on a non-table", "panel 1 PanelA\ncontrol 1 C led\ncolumn a\nend\nend\n", 3,
     "table"},
    {"column width no number", "panel 1 PanelA\ncontrol 1 C table\ncolumn a wide\nend\nend\n", 3,
     "bad column property"},
    {"column both numeric and right", "panel 1 PanelA\ncontrol 1 C table\ncolumn a numeric right\nend\nend\n",
     3, "bad column property"},
    {"image on a numeric", "panel 1 PanelA\ncontrol 1 C numeric\nimage a.ico\nend\nend\n", 3,
     "image"},
    // quoting
    {"unclosed quote", "panel 1 PanelA\ntitle \"Skyrell\nend\n", 2, "closing quote"},
    {"unknown escape", "panel 1 PanelA\ntitle \"a\\qb\"\nend\n", 2, "escape"},
    {"quote inside a word", "panel 1 PanelA\ntitle ab\"c\"\nend\n", 2, "quote inside"},
    {"text glued to a word", "panel 1 PanelA\ntitle \"ab\"c\nend\n", 2, "followed by a blank"},
    // parents
    {"unknown parent constant", "panel 1 PanelA\nparent PanelZ\nend\n", 2, "no panel"},
    {"unknown parent number", "panel 1 PanelA\nparent 9\nend\n", 2, "no panel number"},
    {"own parent", "panel 1 PanelA\nparent PanelA\nend\n", 2, "own parent"},
    {"parents in a loop", "panel 1 PanelA\nparent PanelB\nend\npanel 2 PanelB\nparent 1\nend\n",
     2, "loop"},
};

TEST(Uir_parse, each_mistake_gives_its_line_and_reason)
{
    // The checks in this loop are EXPECTs, so one wrong case does not hide the rest; the trace
    // adds the case's name to each failure.
    for (const Bad_case &bad : Bad_cases) {
        SCOPED_TRACE(bad.what);
        Uir_file file = Uir_Parse(bad.text);
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(file.error_line, bad.line) << file.error;
        // Only a fragment of the message is matched, so its wording can change as long as the
        // telling words stay. Most table entries with the same fragment are told apart by their
        // line or text.
        EXPECT_NE(file.error.find(bad.reason), std::string::npos) << file.error;
        EXPECT_TRUE(file.panels.empty());      // a failed parse hands back nothing half-read
    }
}

TEST(Uir_generate, header_holds_panels_controls_and_items)
{
    Uir_file file = Uir_Parse(Full_fixture);
    ASSERT_TRUE(file.ok);
    std::string header, error;
    ASSERT_TRUE(Uir_Generate_header(file, header, error)) << error;
    EXPECT_EQ(header.find("#pragma once"), header.find("#pragma"));
    // Controls and menu items keep their constants unchanged, while panels get a name derived from
    // theirs: PanelMain is written as Uir_panel_main.
    for (const char *line :
         {"constexpr int Uir_panel_main = 1;", "constexpr int Uir_panel_child = 2;",
          "constexpr int Uir_panel_top = 3;", "constexpr int Child_list = 4;",
          "constexpr int Main_timer = 1;", "constexpr int Menu_open_item = 7;",
          "constexpr int Menu_view_item = 14;"})
        EXPECT_NE(header.find(line), std::string::npos) << line;
    EXPECT_EQ(header.find("PanelMain ="), std::string::npos);   // the handle keeps its name
    // The fixture defines panel 2 before panel 1, so this order can only come from sorting.
    EXPECT_LT(header.find("Uir_panel_main"), header.find("Uir_panel_child"));   // by number
}

TEST(Uir_generate, shared_constant_is_written_once_when_numbers_agree)
{
    // Control names need to be unique within one panel, not across the file, so both panels may
    // have a Browser_display; as both give it number 2, a single constant serves for both.
    Uir_file file = Uir_Parse("panel 1 PanelA\ncontrol 2 Browser_display browser\nend\nend\n"
                              "panel 2 PanelB\ncontrol 2 Browser_display browser\nend\nend\n");
    ASSERT_TRUE(file.ok);
    std::string header, error;
    ASSERT_TRUE(Uir_Generate_header(file, header, error)) << error;
    std::size_t first = header.find("Browser_display");
    EXPECT_NE(first, std::string::npos);
    // The second search starts one character past the first hit, so finding nothing proves that
    // the name occurs exactly once in the whole header.
    EXPECT_EQ(header.find("Browser_display", first + 1), std::string::npos);
}

// Names that differ just in the digit before the underscore form a family, and that digit is the
// index: Slot1_text, Slot2_text and Slot3_text become Slot_text. The control numbers fall as the
// digits rise, so an array ordered by control number would fail here.
TEST(Uir_generate, numbered_controls_also_form_an_array_by_their_number)
{
    Uir_file file = Uir_Parse("panel 1 PanelA\n"
                              "control 9 Slot1_text string\nend\ncontrol 7 Slot2_text string\nend\n"
                              "control 5 Slot3_text string\nend\n"
                              "control 4 Row0_cell string\nend\ncontrol 3 Row1_cell string\nend\n"
                              "control 2 Gap1_box string\nend\ncontrol 1 Gap3_box string\nend\n"
                              "control 11 Lone1_box string\nend\n"
                              "end\n");
    ASSERT_TRUE(file.ok) << file.error;
    std::string header, error;
    ASSERT_TRUE(Uir_Generate_header(file, header, error)) << error;
    // The array comes in addition to the single constants and does not replace them.
    EXPECT_NE(header.find("constexpr int Slot1_text = 9;"), std::string::npos);
    // from 1: entry 0 is unused
    EXPECT_NE(header.find("inline constexpr int Slot_text[4] = {0, 9, 7, 5};"), std::string::npos)
        << header;
    // This family starts at 0, so it needs no filler entry: Row0_cell is 4 and Row1_cell is 3,
    // giving two entries. Slot_text starts at 1 and needs four entries for three controls; its
    // entry 0 holds 0, which the reader refuses as a control number.
    EXPECT_NE(header.find("inline constexpr int Row_cell[2] = {4, 3};"), std::string::npos);
    // a gap or a single member is no family
    EXPECT_EQ(header.find("Gap_box["), std::string::npos);
    // Gap1 and Gap3 lack a Gap2, and Lone1 stands alone. The search includes the opening bracket,
    // so it looks for an array and not for the single constants.
    EXPECT_EQ(header.find("Lone_box["), std::string::npos);
}

TEST(Uir_generate, refuses_one_name_for_two_numbers)
{
    // Each text is well formed, and the clash shows only when its names are brought together in
    // one header; `name` is the constant that the error has to mention.
    struct Conflict {
        const char *what;
        const char *text;
        const char *name;
    };
    // In the last case the two panel constants differ, but their header names do not: a capital
    // letter starts a new word, so MainWindow and Main_window both end up as main_window.
    const Conflict conflicts[] = {
        {"control constant on two panels",
         "panel 1 PanelA\ncontrol 2 Browser_display browser\nend\nend\n"
         "panel 2 PanelB\ncontrol 3 Browser_display browser\nend\nend\n",
         "Browser_display"},
        {"menu item and control",
         "panel 1 PanelA\ncontrol 2 Same browser\nend\nmenu M\nitem 4 Same x -\nend\nend\n",
         "Same"},
        {"two panels whose names meet",
         "panel 1 PanelMainWindow\nend\npanel 2 PanelMain_window\nend\n", "Uir_panel_main_window"},
    };
    for (const Conflict &conflict : conflicts) {
        SCOPED_TRACE(conflict.what);
        Uir_file file = Uir_Parse(conflict.text);
        // Parsing must succeed, otherwise the refusal below would come from the reader and prove
        // nothing about the generator.
        ASSERT_TRUE(file.ok) << file.error;
        std::string header = "stale", error;
        EXPECT_FALSE(Uir_Generate_header(file, header, error));
        EXPECT_NE(error.find(conflict.name), std::string::npos) << error;
    }
    std::string header, error;
    // A file that failed to parse can be handed straight to the generator: it refuses, and passes
    // on the line of the parse error in its own message.
    EXPECT_FALSE(Uir_Generate_header(Uir_Parse("panel 0 PanelA\nend\n"), header, error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST(Uir_generate, panel_header_names)
{
    // The leading "Panel" is dropped and each further capital starts a new word after an
    // underscore. Iconselect has a single capital and stays one word; Settings has no prefix to
    // drop and is used whole.
    const std::pair<const char *, const char *> names[] = {
        {"PanelMenu", "Uir_panel_menu"},
        {"PanelIconselect", "Uir_panel_iconselect"},
        {"PanelMainWindow", "Uir_panel_main_window"},
        {"Panel", "Uir_panel_panel"},      // nothing left after the prefix: keep the word
        {"Settings", "Uir_panel_settings"},
    };
    for (const auto &[constant, expected] : names)
        EXPECT_EQ(Uir_Panel_header_name(constant), expected) << constant;
}

// ---- inputs nobody would write: the reader must answer every one, never crash or hang

void Expect_sane(const std::string &text)
{
    // Shared by both fuzz tests. The ASSERTs leave this helper but not the test that called it,
    // which is why each caller checks HasFatalFailure afterwards.
    Uir_file file = Uir_Parse(text);
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!file.ok) {
        ASSERT_FALSE(file.error.empty());
        ASSERT_GE(file.error_line, 1);
        ASSERT_LE(file.error_line, lines);
        return;
    }
    std::string header, error;
    // The result is ignored on purpose: a text the reader accepts may still use one name for two
    // numbers, which the generator rightly refuses. What counts is that it returns.
    Uir_Generate_header(file, header, error);
    Uir_Callback_names(file);
    for (const Uir_panel_def &panel : file.panels) ASSERT_NE(panel.number, 0);
}

TEST(Uir_fuzz, random_bytes_always_get_an_answer)
{
    // The seed is fixed, so a text that fails comes up again on the next run.
    std::mt19937 random(20240611);
    const std::string alphabet = "panel control menu item end parent timer 0123456789-\"\\#\n\r\t ";
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 399, so the empty text is among the possible inputs.
        std::string text(random() % 400, '\0');
        bool words = round % 2 == 0;    // half raw bytes, half bytes the grammar cares about
        for (char &c : text)
            c = words ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        Expect_sane(text);
        // Stops at the first text that breaks a rule, rather than piling up reports from the
        // remaining rounds.
        if (HasFatalFailure()) return;
    }
}

TEST(Uir_fuzz, mutations_of_the_real_resource_always_get_an_answer)
{
    const std::string original = Read_file(Source_dir() / "src" / "ui" / "menu.uir");
    // The mutations have to start from a text the reader accepts; from a broken one, many rounds
    // would stop at the same early error and never reach the deeper rules.
    ASSERT_TRUE(Uir_Parse(original).ok);
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text = original;
        int edits = 1 + static_cast<int>(random() % 8);
        // Erasing or cutting can leave nothing, and the next `random() % text.size()` would then
        // divide by zero, so the edits end as soon as the text is empty.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = random() % text.size();
            switch (random() % 5) {
            case 0: text[at] = static_cast<char>(random()); break;
            // The length may reach past the end of the text; `erase` then removes just what is
            // there.
            case 1: text.erase(at, 1 + random() % 40); break;
            // The string holds exactly seven characters, matching the 7 in the index: quote,
            // newline, hash, backslash, blank, dash and zero. Change both together.
            case 2: text.insert(at, 1, "\"\n#\\ -0"[random() % 7]); break;
            // Copies up to 199 characters from one place to another, which can repeat whole lines
            // and so produce duplicate numbers, names and properties. `substr` returns a separate
            // string, so inserting into the same text does not disturb the source.
            case 3: text.insert(at, text.substr(random() % text.size(), random() % 200)); break;
            // Cuts the text off at this point, leaving blocks without their "end" or a quote
            // unclosed; with `at` 0 nothing remains.
            case 4: text.resize(at); break;
            }
        }
        Expect_sane(text);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
