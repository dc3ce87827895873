// uir_parse: reads the text of "menu.uir" into panel, control and menu definitions.
//
// Plain C++ with no Qt, so the build-time generator of the numbers header and the run-time
// loader read the file with the same code. The format is described at the top of
// src/ui/menu.uir. A malformed file gives ok == false with the line and the reason; the
// parser never throws and never reads outside the text, whatever bytes it is given.
#pragma once

#include <string>
#include <vector>

struct Uir_item {                 // one item of a list box or ring
    std::string label;
    std::string value;            // as written; see value_is_text
    bool value_is_text = false;   // "quoted" values are strings, others numbers
};

struct Uir_attribute {            // an attribute given by number, e.g. 500 = 1
    int number = 0;
    std::string value;
};

struct Uir_control_def {
    int number = 0;               // the control's number on its panel
    std::string constant;         // its name in the numbers header (may be empty)
    std::string kind;             // numeric, string, textmsg, textbox, button, checkbox,
                                  // toggle, led, listbox, ring, table, picture, thermometer,
                                  // gauge, dial, timer, browser, decoration, canvas
    std::string label;
    int top = 0, left = 0, height = 0, width = 0;   // 0 height/width: the kind's default
    std::string callback;         // function name, empty for none
    double interval = 0;          // timer: seconds
    std::string value;            // initial value, as written
    bool value_given = false;     // a value line was there (its text may be empty)
    std::string image;            // picture or button image, relative to the program folder
    std::vector<Uir_attribute> attributes;
    std::vector<Uir_item> items;  // list box and ring items
    std::vector<std::string> columns;   // table column headings
    std::vector<bool> numeric_columns;  // per column: numeric cells (else text)
    std::vector<bool> right_columns;    // per column: texts right-aligned (a column of figures)
    std::vector<int> column_widths;     // per column: pixels, 0 for the default
};

struct Uir_menu_item_def {
    int number = 0;               // addressed by number through the menu bar
    std::string constant;
    std::string label;
    std::string callback;
    bool checkable = false;
    bool separator = false;
};

struct Uir_menu_def {             // one drop-down menu of a menu bar
    std::string title;
    std::vector<Uir_menu_item_def> items;
};

struct Uir_panel_def {
    int number = 0;               // the LoadPanel number
    std::string constant;         // its name in the numbers header
    int parent = 0;               // resource number of the parent panel, 0 for top level
    std::string title;
    bool dialog = false;          // a dialog: kept above the program's main window
    int top = 0, left = 0, height = 0, width = 0;
    std::string callback;
    int close_control = 0;        // the button Escape and the close box press, 0 for none
    int default_control = 0;      // the button Enter presses, 0 for none
    bool pixels = false;          // drawn into an image: coordinates are pixels at any font
    std::vector<Uir_control_def> controls;
    std::vector<Uir_menu_def> menus;    // the panel's menu bar, when it has one
};

struct Uir_file {
    bool ok = false;
    int error_line = 0;
    std::string error;
    std::vector<Uir_panel_def> panels;
};

Uir_file Uir_Parse(const std::string &text);
const Uir_panel_def *Uir_Find_panel(const Uir_file &file, int number);

// Every callback name the file mentions (panels, controls, menu items), once each.
std::vector<std::string> Uir_Callback_names(const Uir_file &file);

// The numbers header the code includes ("ui/menu_numbers.h"): constexpr ints for the panels
// (Uir_panel_<name>), the controls and the menu items. False with the reason when the file
// is not ok or when one constant would stand for two different numbers.
bool Uir_Generate_header(const Uir_file &file, std::string &out, std::string &error);

// The header name of a panel constant: "PanelIconselect" -> "Uir_panel_iconselect",
// "PanelMainWindow" -> "Uir_panel_main_window".
std::string Uir_Panel_header_name(const std::string &constant);
