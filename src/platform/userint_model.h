// userint_model: the state behind the userint calls, shared by the userint source files only.
//
// A panel or control is a record here plus its Qt widgets. The record holds what the widget
// cannot give back exactly (the number a numeric was set to, the text a message was given,
// list values, colours as set); the widget shows it. Handles are never reused, so a signal of
// a widget whose panel was discarded finds no record and does nothing.
#pragma once

#include "platform/runtime.h"
#include "platform/userint.h"

#include <QPointer>
#include <QSize>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QString;
class QLabel;
class QMainWindow;
class QMenuBar;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class QWidget;

// A value as the program gave it: an int, a double or a text.
struct Ui_value {
    enum Type { None, Int, Double, Text };
    Type type = None;
    double number = 0;
    std::string text;

    static Ui_value Of_int(int value) { return {Int, double(value), {}}; }
    static Ui_value Of_double(double value) { return {Double, value, {}}; }
    static Ui_value Of_text(const char *value) { return {Text, 0, value ? value : ""}; }
    bool Is_number() const { return type == Int || type == Double; }
    bool Same_as(const Ui_value &other) const;
    std::string Format() const;            // numbers with full precision ("%.17g")
};

struct Ui_list_item {
    std::string label;
    Ui_value value;
};

struct Ui_control {
    int panel = 0;
    int number = 0;
    int kind = 0;
    std::string constant;                   // name in the numbers header, may be empty
    std::string label;
    QPointer<QWidget> widget;               // nullptr for a timer
    QPointer<QLabel> caption;               // the label, when shown beside the control
    QPointer<QTimer> timer;
    CtrlCallbackPtr callback = nullptr;
    void *callback_data = nullptr;
    Ui_value value;                         // numeric, string, text message
    double minimum = -1e300;                // numeric range, as set (any order)
    double maximum = 1e300;
    std::vector<Ui_list_item> items;        // list box and ring
    bool selection_connected = false;       // list box and ring: a choice raises the commit
    std::vector<int> column_types;          // table: VAL_CELL_NUMERIC or VAL_CELL_STRING
    std::vector<bool> column_right;         // table: the column's texts right-aligned
    int rows_shown = 0;                     // table: attribute 1521, 0 = not set
    bool sized = false;                     // table: its width follows its columns (rows shown set)
    bool widths_stale = false;              // table: a text changed since the columns were sized
    int precision = -1;                     // numeric: decimals shown, -1 = as many as needed
    int mode = VAL_HOT;                     // VAL_HOT or VAL_INDICATOR
    int label_side = VAL_LABEL_ABOVE;       // where the caption sits
    bool label_shown = true;                // ATTR_LABEL_VISIBLE
    std::map<int, int> colors;              // colour attributes as set
    bool fit_text_to_width = false;         // text message: narrower font for a wide text
    int text_stretch = 100;                 // text message: font width as set, percent
};

struct Ui_menu_item {
    int number = 0;
    QPointer<QAction> action;
    MenuCallbackPtr callback = nullptr;
    void *callback_data = nullptr;
    bool checked = false;
};

struct Ui_menu_bar {
    int handle = 0;
    int panel = 0;
    QPointer<QMenuBar> bar;
    std::map<int, Ui_menu_item> items;
};

struct Ui_panel {
    int handle = 0;
    int parent = 0;
    int resource = 0;
    std::string title;
    QPointer<QMainWindow> window;           // top-level panels
    QPointer<QScrollArea> scroll;           // the client area's frame (a child panel's widget)
    QPointer<QWidget> client;               // holds the controls
    PanelCallbackPtr callback = nullptr;
    void *callback_data = nullptr;
    std::map<int, std::unique_ptr<Ui_control>> controls;
    int menu_bar = 0;
    bool shown = false;                     // attribute 530, independent of minimising
    int zoom = 0;                           // attribute 597
    int client_width = 0, client_height = 0;   // of a hidden window; a shown one is measured
    QSize asked;                            // a window's client size as last asked or dragged
    bool awaiting_answer = false;           // asked; the window system's answer may follow
    int left = 0, top = 0;
    int backcolor = VAL_WHITE;
    int floating = 0;
    int titlebar = 1;
    int scroll_bars = 0;
    bool dialog = false;                    // kept above the main window when shown
    unsigned long shown_at = 0;             // when a window was last shown (a count)
    int close_control = 0;                  // button of Escape and the close box, 0 none
    int default_control = 0;                // button of Enter, 0 none
    bool pixels = false;                    // coordinates in pixels whatever the font
    std::map<int, int> accepted;            // attributes taken without effect
};

struct Userint_state {
    std::map<int, std::unique_ptr<Ui_panel>> panels;
    int next_panel = 1;
    std::map<int, std::unique_ptr<Ui_menu_bar>> menu_bars;
    int next_menu_bar = 1;
    // Widgets of discarded panels: deleted by ProcessSystemEvents once no callback runs, so a
    // panel can be discarded from inside its own callback.
    std::vector<QPointer<QObject>> graveyard;
    int callback_depth = 0;
    bool wait_cursor = false;
    std::string resource_folder;            // empty: the program folder
    double layout_scale = 0;                // pixels per layout unit; 0 until measured
    unsigned long windows_shown = 0;        // counts the showing of top-level windows
};

Userint_state &Ui();
Ui_panel *Ui_Panel(int handle);
Ui_control *Ui_Ctrl(int panel, int control);
Ui_control *Ui_Ctrl_reported(int panel, int control);   // a missing control is reported

// Runs a userint call on the UI thread, whichever thread makes it.
template <typename Call>
int Ui_call(Call &&call)
{
    if (Runtime_On_ui_thread()) {
        Runtime_Application();
        return call();
    }
    int result = UIE_invalid_handle;
    Runtime_Run_on_ui_thread([&] { result = call(); });
    return result;
}

// ---- panels (userint_panels.cpp)
// Layout units (the resource's and the attributes' coordinates) and pixels: the same at the
// usual font, scaled with a larger one.
// A panel marked "pixels" (drawn into an image) keeps pixels; nullptr: the layout's scale.
double Ui_Layout_scale();
int Ui_To_pixels(const Ui_panel *panel, int units);
int Ui_To_units(const Ui_panel *panel, int pixels);
int Ui_Create_panel(int parent, const char *title, int top, int left, int height, int width);
void Ui_Fit_client(Ui_panel &panel);       // the client grows to hold every control
std::string Ui_Readable_name(const std::string &constant);

// ---- keyboard (userint_keyboard.cpp)
void Ui_Order_tab(Ui_panel &panel);        // Tab in reading order: rows, then left to right
void Ui_Set_default_button(Ui_panel &panel, int control);
bool Ui_Press_close_button(Ui_panel &panel);                 // false when it has none
bool Ui_Panel_key(Ui_panel &panel, const QKeyEvent &event);  // true when the key was used

// ---- controls (userint_controls.cpp)
// number 0 takes the next free number; returns the control number or an error.
int Ui_Create_control(int panel, int kind, const char *label, int top, int left, int number,
                      const std::string &constant);
int Ui_Set_value(Ui_control &control, const Ui_value &value);
int Ui_Get_value(const Ui_control &control, Ui_value *value);
std::string Ui_Display_text(const Ui_control &control);
QString Ui_Number_text(const Ui_control &control);   // what a numeric field shows
int Ui_Kind_from_name(const std::string &name);   // 0 for an unknown name
void Ui_Place_caption(Ui_control &control);
// userint_text.cpp: the font attributes of text messages and sizing to the text
bool Ui_Is_text_attribute(int attribute);
int Ui_Set_text_attribute(Ui_control &control, int attribute, int value);
int Ui_Get_text_attribute(const Ui_control &control, int attribute, int *value);
void Ui_Fit_text(Ui_control &control);     // after a new text or size: fit it to the width

// text boxes (userint_textbox.cpp): a large text goes in in pieces, one per turn of the event
// loop, so the window keeps answering; the box reads back whole at once, and an append
// lands after what is still due.
void Ui_Text_box_set(QPlainTextEdit *box, const QString &text);
void Ui_Text_box_append(QPlainTextEdit *box, const QString &text);
QString Ui_Text_box_text(const QPlainTextEdit *box);

// ---- lists and rings (userint_lists.cpp)
bool Ui_Is_list(const Ui_control &control);
int Ui_Selected_index(const Ui_control &control);
int Ui_Select_index(Ui_control &control, int index);     // no event
int Ui_Select_value(Ui_control &control, const Ui_value &value);
int Ui_Insert_item(Ui_control &control, int index, const std::string &label,
                   const Ui_value &value);
void Ui_Clear_items(Ui_control &control);

// ---- tables (userint_tables.cpp)
void Ui_Table_follow_rows_shown(Ui_control &control);
void Ui_Table_follow_height(Ui_control &control);       // after its height was set
void Ui_Table_fit_if_stale(Ui_control &control);        // when it is shown
void Ui_Table_set_column_right(Ui_control &control, int column);  // 1-based
std::string Ui_Table_text(const Ui_control &control);

// ---- menus (userint_menus.cpp)
int Ui_Create_menu_bar(int panel);
int Ui_Add_menu(int menuBar, const std::string &title);  // index of the new drop-down
int Ui_Add_menu_item(int menuBar, int menuIndex, int number, const std::string &label,
                     bool checkable, bool separator, MenuCallbackPtr callback);
void Ui_Discard_menu_bar(int menuBar);

// ---- events (userint_events.cpp)
int Ui_Fire_control(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
int Ui_Fire_panel(int panel, int event, int eventData1 = 0, int eventData2 = 0);
void Ui_Tick_timer(int panel, int control);          // dropped while a popup is open
void Ui_Watch_user_events(Ui_control &control);       // clicks and focus of its widgets
void Ui_Bury(QObject *object);                        // deleted at the next safe moment
void Ui_Bury_dead();
void Ui_Discard_all_panels();                         // every panel's widgets deleted now
