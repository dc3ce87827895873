// userint: the user-interface library the program is written against, on Qt 6 Widgets.
//
// Provides:
//   panels        LoadPanel, NewPanel, DisplayPanel, HidePanel, DiscardPanel,
//                 Get/SetPanelAttribute, GetPanelMenuBar
//   controls      NewCtrl, Get/SetCtrlVal, Get/SetCtrlAttribute, Get/SetCtrlIndex,
//                 list and ring items, text boxes, pictures, bitmaps on buttons
//   tables        rows, columns, cell values and colours, active cell, stable sort
//   menu bars     Get/SetMenuBarAttribute (checked, item name)
//   popups        MessagePopup, ConfirmPopup, PromptPopup, FileSelectPopup, DirSelectPopup
//   bitmaps       GetPanelDisplayBitmap, GetBitmapFromFile, GetBitmapData, DiscardBitmap,
//                 CanvasClear, CanvasDrawBitmap, CanvasGetPixels
//   run-time      ProcessSystemEvents, QuitUserInterface, SetSystemAttribute, SetWaitCursor
//
// Differences from the original library:
//   - every handle is checked; a call on handle 0 or a negative handle returns an error and
//     does nothing;
//   - values set in code never raise an event; only user actions (or the test seam) do;
//   - popups never run download completions or timer ticks while they are open;
//   - keyboard and assistive tools reach every control: Tab follows reading order, a panel's
//     close button answers Escape and the close box, its default button Enter, and a check
//     box toggled or a field filled by an assistive tool commits as a click or typing does;
//   - a label goes beside its control where there is no room above it, and coordinates are
//     layout units: pixels at the usual 9-point font, scaled with a larger font chosen by the
//     user so that texts keep their room (pictures and canvases keep their pixel size, and
//     so does a panel the resource marks "pixels", one drawn into an image);
//   - a text message's font is set in pixels (ATTR_TEXT_PIXEL_SIZE and the attributes after
//     it, numbers of this layer's own), so a picture drawn from it has the same pixels on
//     every screen.
#pragma once

#include <cstddef>

// ---- result codes
constexpr int UIE_no_error = 0;
constexpr int UIE_invalid_handle = -4;       // panel or control handle unknown
constexpr int UIE_invalid_attribute = -5;    // attribute not known for that object
constexpr int UIE_invalid_value = -6;        // wrong kind of value, index out of range
constexpr int UIE_file_missing = -7;         // resource file not found
constexpr int UIE_bad_resource = -8;         // resource file malformed, unknown callback
constexpr int UIE_unknown_panel = -9;        // resource holds no panel of that number
constexpr int UIE_list_empty = -10;          // GetCtrlVal on a list without items
constexpr int UIE_no_such_record = -94;      // panel state: record missing or file unreadable

// ---- events (the numbers the program's callbacks test)
constexpr int EVENT_NONE = 0;
constexpr int EVENT_COMMIT = 1;
constexpr int EVENT_LEFT_CLICK = 3;
constexpr int EVENT_LEFT_DOUBLE_CLICK = 4;
constexpr int EVENT_RIGHT_CLICK = 5;
constexpr int EVENT_LOST_FOCUS = 9;
constexpr int EVENT_CLOSE = 11;
constexpr int EVENT_PANEL_SIZE = 12;
constexpr int EVENT_TIMER_TICK = 15;

// ---- callback shapes
using CtrlCallbackPtr = int (*)(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void *callbackData, int eventData1,
                                 int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void *callbackData, int panel);

// ---- control kinds (the resource file names them; NewCtrl takes the number)
constexpr int CTRL_NUMERIC = 1;
constexpr int CTRL_STRING = 2;
constexpr int CTRL_TEXT_MSG = 3;
constexpr int CTRL_TEXT_BOX = 4;
constexpr int CTRL_COMMAND_BUTTON = 5;
constexpr int CTRL_CHECK_BOX = 6;
constexpr int CTRL_TOGGLE = 7;
constexpr int CTRL_LED = 8;
constexpr int CTRL_LIST_BOX = 9;
constexpr int CTRL_RING = 10;
constexpr int CTRL_TABLE = 11;
constexpr int CTRL_PICTURE = 12;
constexpr int CTRL_THERMOMETER = 13;
constexpr int CTRL_GAUGE = 14;
constexpr int CTRL_DIAL = 15;
constexpr int CTRL_TIMER = 16;
constexpr int CTRL_WEB_BROWSER = 17;   // the web pane's host; see webbrowser.h
constexpr int CTRL_DECORATION = 18;
constexpr int CTRL_METER = 19;         // a horizontal level meter (progress)
constexpr int CTRL_CANVAS = 500;

// ---- panel attributes
constexpr int ATTR_VISIBLE = 530;
constexpr int ATTR_WINDOW_ZOOM = 597;            // 1 minimised, 0 normal
constexpr int ATTR_HEIGHT = 540;
constexpr int ATTR_WIDTH = 533;
constexpr int ATTR_LEFT = 531;
constexpr int ATTR_TOP = 532;
constexpr int ATTR_SCROLL_BARS = 551;            // 0 none, 1 horizontal, 2 vertical, 3 both
constexpr int ATTR_HSCROLL_OFFSET = 560;
constexpr int ATTR_VSCROLL_OFFSET = 593;
constexpr int ATTR_BACKCOLOR = 570;
constexpr int ATTR_TITLEBAR_VISIBLE = 571;
constexpr int ATTR_TITLE = 573;
constexpr int ATTR_FLOATING = 615;               // -50 stays on top, 0 normal
constexpr int ATTR_PANEL_ACCEPTED_820 = 820;     // accepted, no effect
constexpr int ATTR_PANEL_ACCEPTED_624 = 624;     // accepted, no effect

// ---- control attributes (visible, left, top, width, height as above)
constexpr int ATTR_DIMMED = 500;
constexpr int ATTR_FILL_COLOR = 550;
constexpr int ATTR_NEEDLE_COLOR = 921;
constexpr int ATTR_SCALE_COLOR = 980;
constexpr int ATTR_SCALE_BACKCOLOR = 981;
constexpr int ATTR_DIGITAL_COLOR = 985;
constexpr int ATTR_FRAME_COLOR = 1291;
constexpr int ATTR_CTRL_VAL = 630;               // value of a dial or gauge (double)
constexpr int ATTR_LABEL_COLOR = 640;
constexpr int ATTR_LABEL_TEXT = 641;
constexpr int ATTR_TEXT_COLOR = 680;
constexpr int ATTR_TEXT_BGCOLOR = 690;
constexpr int ATTR_MAX_VALUE = 730;
constexpr int ATTR_MIN_VALUE = 731;
constexpr int ATTR_BUTTON_ACCEPTED_881 = 881;    // accepted on a button, no effect
constexpr int ATTR_NUM_VISIBLE_ROWS = 1521;      // tables: rows shown; the height follows
constexpr int ATTR_PRECISION = 1300;             // numeric: decimals shown of a double;
                                                 // meters: decimals of their digits
constexpr int ATTR_CTRL_MODE = 1301;             // VAL_HOT (the user may change it) or
constexpr int VAL_HOT = 0;                       // VAL_INDICATOR (it only shows a value:
constexpr int VAL_INDICATOR = 1;                 // read-only, still selectable and readable)
constexpr int ATTR_EMPTY_VALUE = 1302;           // meters: the value that shows no column,
                                                 // needle or digits (a missing reading)
constexpr int ATTR_LABEL_SIDE = 1303;            // where a control's label sits:
constexpr int VAL_LABEL_ABOVE = 0;               // above (an LED's: on its right),
constexpr int VAL_LABEL_LEFT = 1;                // on its left, right-aligned against it,
constexpr int VAL_LABEL_RIGHT = 2;               // or on its right
constexpr int ATTR_LABEL_VISIBLE = 1304;         // 0: the label is only the accessible name
constexpr int ATTR_DIAL_FORM = 1310;             // dials: VAL_DIAL_GAUGE (a 270-degree scale
constexpr int VAL_DIAL_GAUGE = 0;                // open at the bottom) or VAL_DIAL_COMPASS
constexpr int VAL_DIAL_COMPASS = 1;              // (north at the top, the range a full turn,
                                                 // the compass point in place of digits)
// text messages: the font and how the control fits its text (this layer's own numbers)
constexpr int ATTR_TEXT_PIXEL_SIZE = 1700;       // font height in pixels; 0 = the desktop's font
constexpr int ATTR_TEXT_BOLD = 1701;             // 0/1
constexpr int ATTR_TEXT_CONDENSED = 1702;        // 0/1: the family's condensed face
constexpr int ATTR_TEXT_SMOOTH = 1703;           // 1 smoothed edges (the default), 0 hard pixels
constexpr int ATTR_TEXT_JUSTIFY = 1704;          // VAL_LEFT_JUSTIFIED and the two below
constexpr int ATTR_TEXT_FIT_WIDTH = 1705;        // 1: a text too wide is drawn narrower to fit
constexpr int ATTR_TEXT_ELIDE = 1706;            // 1: a text too wide ends in "…" and is whole
                                                 // in the control's tool tip
constexpr int VAL_LEFT_JUSTIFIED = 0;
constexpr int VAL_RIGHT_JUSTIFIED = 1;
constexpr int VAL_CENTER_JUSTIFIED = 2;
// With ATTR_TEXT_FIT_WIDTH on, a text wider than the control is drawn with its font condensed
// further (down to 40 % of its width) until it fits; the control keeps its size.

// ---- menu-bar item attributes
constexpr int ATTR_CHECKED = 1040;
constexpr int ATTR_ITEM_NAME = 1042;

// ---- system attributes (accepted, no effect)
constexpr int ATTR_SYSTEM_1405 = 1405;
constexpr int ATTR_SYSTEM_1420 = 1420;

// ---- colours: 0x00RRGGBB; this value is transparent
constexpr int VAL_TRANSPARENT = 0x1000000;
constexpr int VAL_WHITE = 0xFFFFFF;
constexpr int VAL_BLACK = 0x000000;
constexpr int VAL_RED = 0xFF0000;
constexpr int MakeColor(int red, int green, int blue)
{
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

// ---- popups
constexpr int VAL_LOAD_BUTTON = 3;               // FileSelectPopup: an "open" chooser
constexpr int VAL_NO_FILE_SELECTED = 0;
constexpr int VAL_EXISTING_FILE_SELECTED = 1;
constexpr int VAL_NEW_FILE_SELECTED = 2;
constexpr int VAL_DIR_SELECTED = 1;

// ---- tables: points and rectangles are 1-based, a point is (column, row)
struct Point {
    int x;
    int y;
};
struct Rect {
    int top;
    int left;
    int height;
    int width;
};
inline Point MakePoint(int column, int row) { return Point{column, row}; }
inline Rect MakeRect(int top, int left, int height, int width)
{
    return Rect{top, left, height, width};
}
constexpr int VAL_TO_EDGE = -1;                  // a rectangle's height or width to the end
constexpr int VAL_ROW_MAJOR = 0;                 // SortTableCells: sort rows
constexpr int VAL_COLUMN_MAJOR = 1;
constexpr int VAL_CELL_NUMERIC = 1;              // InsertTableColumns: numeric cells
constexpr int VAL_CELL_STRING = 0;
inline Rect VAL_TABLE_ENTIRE_RANGE() { return Rect{1, 1, VAL_TO_EDGE, VAL_TO_EDGE}; }
inline Rect VAL_ENTIRE_OBJECT() { return Rect{0, 0, VAL_TO_EDGE, VAL_TO_EDGE}; }

// ---- panels
int LoadPanel(int parentPanel, const char *fileName, int panelResourceId);
int NewPanel(int parentPanel, const char *title, int top, int left, int height, int width);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int GetPanelAttribute(int panel, int attribute, int *value);
int GetPanelAttribute(int panel, int attribute, char *value);   // ATTR_TITLE
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const char *value);
int GetPanelMenuBar(int panel);
// The room the screen has for windows (without panels of the desktop), in the layout's units
// as panel sizes are (the original answers pixels; the two agree at the usual font).
int GetScreenSize(int *height, int *width);
int InstallPanelCallback(int panel, PanelCallbackPtr callback, void *callbackData);

// ---- controls
int NewCtrl(int panel, int kind, const char *label, int top, int left);
int DiscardCtrl(int panel, int control);
int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr callback, void *callbackData);

int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char *value);
int GetCtrlVal(int panel, int control, int *value);
int GetCtrlVal(int panel, int control, double *value);
int GetCtrlVal(int panel, int control, float *value);
int GetCtrlVal(int panel, int control, char *value);           // caller's buffer is large enough
int GetCtrlValSize(int panel, int control, char *value, std::size_t size);  // bounded form

int GetCtrlAttribute(int panel, int control, int attribute, int *value);
int GetCtrlAttribute(int panel, int control, int attribute, double *value);
int GetCtrlAttribute(int panel, int control, int attribute, char *value);
int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const char *value);

// list boxes and rings (0-based indices; a value is an int or a string, as inserted)
int GetCtrlIndex(int panel, int control, int *index);
int SetCtrlIndex(int panel, int control, int index);
int GetNumListItems(int panel, int control, int *count);
int ClearListCtrl(int panel, int control);
int InsertListItem(int panel, int control, int index, const char *label, int value);
int InsertListItem(int panel, int control, int index, const char *label, double value);
int InsertListItem(int panel, int control, int index, const char *label, const char *value);
int DeleteListItem(int panel, int control, int index, int count);
int GetLabelFromIndex(int panel, int control, int index, char *label);
int GetValueFromIndex(int panel, int control, int index, int *value);
int GetValueFromIndex(int panel, int control, int index, double *value);
int GetValueFromIndex(int panel, int control, int index, char *value);
// bounded forms: the text is cut to size - 1 characters
int GetLabelFromIndexSize(int panel, int control, int index, char *label, std::size_t size);
int GetValueFromIndexSize(int panel, int control, int index, char *value, std::size_t size);

// text boxes: SetCtrlVal appends; ResetTextBox replaces everything. A large text reads back
// whole at once but is put on screen in pieces of 16 Ki characters, one per turn of the event loop, so
// the window keeps answering (the original showed it in one go).
int ResetTextBox(int panel, int control, const char *text);

// pictures and buttons with images (.bmp, .ico, .png); the old image stays when loading fails
int DisplayImageFile(int panel, int control, const char *path);
int SetCtrlBitmap(int panel, int control, int imageId, int bitmap);

// ---- tables
int InsertTableRows(int panel, int control, int beforeRow, int count, int cellType = 0);
int DeleteTableRows(int panel, int control, int firstRow, int count);
int InsertTableColumns(int panel, int control, int beforeColumn, int count, int cellType);
int DeleteTableColumns(int panel, int control, int firstColumn, int count);
int GetNumTableRows(int panel, int control, int *rows);
int GetNumTableColumns(int panel, int control, int *columns);
int SetTableCellVal(int panel, int control, Point cell, const char *value);
int SetTableCellVal(int panel, int control, Point cell, double value);
int SetTableCellVal(int panel, int control, Point cell, int value);
int GetTableCellVal(int panel, int control, Point cell, char *value);
int GetTableCellVal(int panel, int control, Point cell, double *value);
int SetTableCellAttribute(int panel, int control, Point cell, int attribute, int value);
int GetTableCellAttribute(int panel, int control, Point cell, int attribute, int *value);
int GetActiveTableCell(int panel, int control, Point *cell);
int SetActiveTableCell(int panel, int control, Point cell);
int SortTableCells(int panel, int control, Rect range, int direction, int keyIndex,
                   int descending, void *comparator = nullptr, void *comparatorData = nullptr);

// ---- menu bars (items addressed by number)
int GetMenuBarAttribute(int menuBar, int item, int attribute, int *value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, char *value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, const char *value);

// ---- popups (modal; answered by the test seam when one is installed)
int MessagePopup(const char *title, const char *message);
int ConfirmPopup(const char *title, const char *message);     // 1 yes, 0 no
int PromptPopup(const char *title, const char *message, char *responseBuffer,
                int maxResponseLength);                        // 0 ok, < 0 cancelled
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec,
                    const char *fileTypeList, const char *title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char *pathName);
int DirSelectPopup(const char *defaultDirectory, const char *title, int allowCancel,
                   int allowMakeDirectory, char *pathName);

// ---- bitmaps and canvases (bitmap handles are ints > 0)
int GetPanelDisplayBitmap(int panel, int scope, Rect area, int *bitmap);
int GetBitmapFromFile(const char *path, int *bitmap);
int GetBitmapData(int bitmap, int *rowBytes, int *depth, int *width, int *height,
                  int *colorTable, unsigned char *bits, unsigned char *mask);
int DiscardBitmap(int bitmap);
int CanvasClear(int panel, int control, Rect area);
int CanvasDrawBitmap(int panel, int control, int bitmap, Rect source, Rect destination);
int CanvasGetPixels(int panel, int control, Rect area, int *pixels);
constexpr int VAL_FULL_PANEL = 1;                // GetPanelDisplayBitmap scope

// ---- run-time
// Handles what is pending (user events, timer ticks, completions posted by workers) and
// returns without waiting. Sleep (utility.h) is the wait between two calls.
int ProcessSystemEvents();
// Ends what the platform runs (downloads aborted and joined, sounds stopped) and returns 0.
// Once the web panes have started their engine, it also ends the panes' pages and the
// application, which stops the engine: no Qt call belongs after it.
int QuitUserInterface(int status);
int SetSystemAttribute(int attribute, int value);
int SetWaitCursor(int on);
int GetWaitCursorState();
