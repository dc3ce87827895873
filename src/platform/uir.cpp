// uir: the callback table and LoadPanel, which builds a panel from its definition in the
// resource file (read by uir_parse).
//
// Everything the definition names is checked before anything is built (kinds, callbacks and
// their shapes), so a failed load leaves no panel behind. Attribute values the controls do
// not take are skipped: the parser already checked the file's form.
#include "platform/uir.h"

#include "platform/uir_parse.h"
#include "platform/userint_internal.h"
#include "platform/userint_model.h"
#include "platform/widgets.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// LoadPanel turns a file name and a panel number into live widgets. It reads the text on each
// call, parses it through a one-file cache, looks the panel up, has Valid check it, and then lets
// Build_panel make the window, the menu bar and the controls in that order. The build looks
// callbacks up again without a null test, so it relies on Valid having passed. The callback table
// and the cache share one static Uir_state, and the table must be installed before a panel that
// names callbacks is loaded. Failures come back as UIE codes.
struct Uir_state {
    std::vector<std::string> names;                  // owns the names of the bindings
    std::vector<Uir_callback_binding> bindings;
    std::string cached_path;                         // the last file read, parsed once
    std::string cached_text;
    Uir_file cached_file;
};

Uir_state &State()
{
    static Uir_state state;
    return state;
}

QString Resource_folder()
{
    const std::string &folder = Ui().resource_folder;
    return folder.empty() ? QCoreApplication::applicationDirPath() : QString::fromStdString(folder);
}

QString Resource_path(const char *fileName)
{
    QString name = QString::fromUtf8(fileName);
    if (QDir::isAbsolutePath(name))
        return name;
    return QDir(Resource_folder()).filePath(name);
}

// Binary mode leaves the bytes as they are; the parser takes the \r of a CRLF line as a blank. An
// empty file succeeds with empty text, and one that cannot be opened leaves *text alone.
bool Read_text(const QString &path, std::string *text)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    *text = content.str();
    return true;
}

// The reference points into the cache and holds until a call with another path or text replaces
// the parsed file. Comparing the whole text means a file edited while the program runs is parsed
// anew at the next load.
const Uir_file &Parsed(const QString &path, const std::string &text)
{
    Uir_state &state = State();
    std::string key = path.toStdString();
    if (state.cached_path != key || state.cached_text != text) {
        state.cached_file = Uir_Parse(text);
        state.cached_path = key;
        state.cached_text = text;
    }
    return state.cached_file;
}

enum class Shape { Control, Panel, Menu };

// An empty name passes, as it means no callback. A name bound to another shape fails like an
// unknown one: a control naming a function bound just as a panel callback is refused.
bool Binds(const std::string &name, Shape shape)
{
    if (name.empty())
        return true;
    const Uir_callback_binding *binding = Uir_Find_callback(name.c_str());
    if (!binding)
        return false;
    switch (shape) {
    case Shape::Control: return binding->control != nullptr;
    case Shape::Panel: return binding->panel != nullptr;
    case Shape::Menu: return binding->menu != nullptr;
    }
    return false;
}

// Menus are checked even for a child panel, for which Build_menu_bar later builds none. Separators
// are skipped because they carry no callback.
bool Valid(const Uir_panel_def &def)
{
    if (!Binds(def.callback, Shape::Panel))
        return false;
    for (const Uir_control_def &control : def.controls)
        if (!Ui_Kind_from_name(control.kind) || control.number <= 0 ||
            !Binds(control.callback, Shape::Control))
            return false;
    for (const Uir_menu_def &menu : def.menus)
        for (const Uir_menu_item_def &item : menu.items)
            if (!item.separator && !Binds(item.callback, Shape::Menu))
                return false;
    return true;
}

Ui_value Number_value(const std::string &text)
{
    double number = std::strtod(text.c_str(), nullptr);
    // "5" becomes the int 5, while "5.0" and "1e3" become doubles. "3000000000" also becomes a
    // double, since the range test keeps the cast to int within what an int can hold.
    bool whole = text.find_first_of(".eE") == std::string::npos &&
                 std::fabs(number) <= 2147483647.0;
    return whole ? Ui_value::Of_int(static_cast<int>(number)) : Ui_value::Of_double(number);
}

void Apply_attribute(int panel, int control, const Uir_attribute &attribute)
{
    const std::string &text = attribute.value;
    if (attribute.number == ATTR_LABEL_TEXT) {
        SetCtrlAttribute(panel, control, attribute.number, text.c_str());
        return;
    }
    char *end = nullptr;
    errno = 0;
    long whole = std::strtol(text.c_str(), &end, 0);   // colours may be written 0xRRGGBB
    // The whole text must be used up, so "1.5" stops at the point and goes on to strtod, as does a
    // number too large for long. "12abc" passes neither test and the attribute is skipped. Base 0
    // also reads a leading 0 as octal: 010 is 8.
    if (end != text.c_str() && *end == '\0' && errno == 0) {
        SetCtrlAttribute(panel, control, attribute.number, static_cast<int>(whole));
        return;
    }
    double number = std::strtod(text.c_str(), &end);
    if (end != text.c_str() && *end == '\0')
        SetCtrlAttribute(panel, control, attribute.number, number);
}

void Apply_initial_value(Ui_control &control, const std::string &text)
{
    switch (control.kind) {
    case CTRL_TEXT_MSG:
        // A message given a text of its own keeps its label as its name ("Temperature"
        // showing a reading); one without shows its label and is named by what it shows.
        if (auto *message = qobject_cast<Message_label *>(control.widget.data()))
            message->Set_named_apart(true);
        Ui_Set_value(control, Ui_value::Of_text(text.c_str()));
        return;
    case CTRL_STRING:
    case CTRL_TEXT_BOX:
        Ui_Set_value(control, Ui_value::Of_text(text.c_str()));
        return;
    case CTRL_LIST_BOX:
    case CTRL_RING:
        // The definition does not say whether the initial value is text or a number, so text is
        // tried first: "3" looks for an item valued "3", then for the number 3. The items must
        // already be inserted, and a value that matches neither is not reported.
        if (Ui_Select_value(control, Ui_value::Of_text(text.c_str())) != UIE_no_error)
            Ui_Select_value(control, Number_value(text));
        return;
    }
    Ui_Set_value(control, Number_value(text));
}

void Add_columns(int panel, Ui_control &control, const Uir_control_def &def)
{
    auto *table = static_cast<QTableWidget *>(control.widget.data());
    for (std::size_t i = 0; i < def.columns.size(); ++i) {
        bool numeric = i < def.numeric_columns.size() && def.numeric_columns[i];
        InsertTableColumns(panel, control.number, -1, 1,
                           numeric ? VAL_CELL_NUMERIC : VAL_CELL_STRING);
        // The new column is the last one, so its Qt index is columnCount() - 1, while
        // Ui_Table_set_column_right below takes the count itself: the third column is 2 here and 3
        // there. A width of 0 means none was given and keeps the table's own.
        table->horizontalHeaderItem(table->columnCount() - 1)
            ->setText(QString::fromStdString(def.columns[i]));
        if (i < def.column_widths.size() && def.column_widths[i] > 0)
            table->setColumnWidth(table->columnCount() - 1, def.column_widths[i]);
        if (i < def.right_columns.size() && def.right_columns[i])
            Ui_Table_set_column_right(control, table->columnCount());
    }
}

void Show_image(Ui_control &control, const std::string &image)
{
    QString path = QDir(Resource_folder()).filePath(QString::fromStdString(image));
    if (control.kind == CTRL_PICTURE)
        static_cast<Picture_widget *>(control.widget.data())->Load_file(path);
    else if (auto *button = qobject_cast<QAbstractButton *>(control.widget.data()))
        button->setIcon(QIcon(path));
}

// The order matters: items go in before the initial value that selects one of them, and attributes
// come last so that they can override what the geometry or other properties set. A size of 0
// leaves the control at the size it was created with.
bool Build_control(int panel, const Uir_control_def &def)
{
    int kind = Ui_Kind_from_name(def.kind);
    int number = Ui_Create_control(panel, kind, def.label.c_str(), def.top, def.left, def.number,
                                   def.constant);
    if (number != def.number)
        return false;
    Ui_control &control = *Ui_Ctrl(panel, number);
    if (def.width > 0)
        SetCtrlAttribute(panel, number, ATTR_WIDTH, def.width);
    if (def.height > 0)
        SetCtrlAttribute(panel, number, ATTR_HEIGHT, def.height);
    if (!def.callback.empty())
        control.callback = Uir_Find_callback(def.callback.c_str())->control;
    for (const Uir_item &item : def.items)
        Ui_Insert_item(control, -1, item.label,
                       item.value_is_text ? Ui_value::Of_text(item.value.c_str())
                                          : Number_value(item.value));
    if (kind == CTRL_TABLE)
        Add_columns(panel, control, def);
    if (def.value_given)
        Apply_initial_value(control, def.value);
    if (!def.image.empty())
        Show_image(control, def.image);
    // Seconds become milliseconds, so 0.25 gives 250. An interval such as 0.0002 rounds to 0 and
    // is raised to 1, because a QTimer at 0 fires whenever the event loop is idle.
    if (control.timer && def.interval > 0)
        control.timer->setInterval(std::max(1, static_cast<int>(std::lround(def.interval * 1000))));
    for (const Uir_attribute &attribute : def.attributes)
        Apply_attribute(panel, number, attribute);
    return true;
}

bool Build_menu_bar(int panel, const Uir_panel_def &def)
{
    if (def.menus.empty() || !Userint_Panel_window(panel))
        return true;   // a child panel has no menu bar of its own
    int bar = Ui_Create_menu_bar(panel);
    if (bar <= 0)
        return false;
    for (const Uir_menu_def &menu : def.menus) {
        int index = Ui_Add_menu(bar, menu.title);
        for (const Uir_menu_item_def &item : menu.items) {
            MenuCallbackPtr callback =
                item.callback.empty() ? nullptr : Uir_Find_callback(item.callback.c_str())->menu;
            if (Ui_Add_menu_item(bar, index, item.number, item.label, item.checkable,
                                 item.separator, callback) != UIE_no_error)
                return false;
        }
    }
    return true;
}

int Build_panel(int parentPanel, const Uir_panel_def &def)
{
    int panel = Ui_Create_panel(parentPanel, def.title.c_str(), def.top, def.left, def.height,
                                def.width);
    if (panel <= 0)
        return panel;
    Ui_panel &record = *Ui_Panel(panel);
    record.resource = def.number;
    if (def.pixels) {   // made at the layout's scale: back to the pixels it asks for
        record.pixels = true;
        SetPanelAttribute(panel, ATTR_WIDTH, def.width > 0 ? def.width : 300);
        SetPanelAttribute(panel, ATTR_HEIGHT, def.height > 0 ? def.height : 200);
        // A child's position is set again in pixels too; a top-level panel keeps the one it was
        // created with.
        if (parentPanel != 0) {
            SetPanelAttribute(panel, ATTR_LEFT, def.left);
            SetPanelAttribute(panel, ATTR_TOP, def.top);
        }
    }
    if (def.dialog && parentPanel == 0)
        Userint_Make_dialog(panel);
    if (!def.callback.empty())
        record.callback = Uir_Find_callback(def.callback.c_str())->panel;
    bool built = Build_menu_bar(panel, def);
    // After the first failure the && skips the remaining controls, and the panel is discarded
    // below.
    for (const Uir_control_def &control : def.controls)
        built = built && Build_control(panel, control);
    if (!built) {   // e.g. a number given twice: no partial panel is left
        DiscardPanel(panel);
        return UIE_bad_resource;
    }
    record.close_control = def.close_control;
    Ui_Set_default_button(record, def.default_control);
    Ui_Order_tab(record);
    return panel;
}

}  // namespace

void Uir_Set_callback_table(const Uir_callback_binding *table, int count)
{
    Uir_state &state = State();
    state.names.clear();
    state.bindings.clear();
    for (int index = 0; table && index < count; ++index) {
        state.names.emplace_back(table[index].name ? table[index].name : "");
        state.bindings.push_back(table[index]);
    }
    // The pointers are set in a second pass because growing names moves its strings, and a short
    // string keeps its characters inside the object, so an earlier c_str() would dangle. The
    // caller's table and names need not outlive the call.
    for (std::size_t index = 0; index < state.bindings.size(); ++index)
        state.bindings[index].name = state.names[index].c_str();
}

// The pointer holds until the next Uir_Set_callback_table. The first of two equal names wins, and
// an entry installed with a null name, stored as "", cannot be found.
const Uir_callback_binding *Uir_Find_callback(const char *name)
{
    if (!name || !*name)
        return nullptr;
    for (const Uir_callback_binding &binding : State().bindings)
        if (std::string_view(binding.name) == name)
            return &binding;
    return nullptr;
}

void Userint_Set_resource_folder(const char *folder)
{
    Ui().resource_folder = folder ? folder : "";
}

// The parent is the one the caller passes, 0 for top level; the parent named in the file is not
// consulted here. A positive result is the panel handle.
int LoadPanel(int parentPanel, const char *fileName, int panelResourceId)
{
    return Ui_call([&] {
        if (parentPanel != 0 && !Ui_Panel(parentPanel))
            return UIE_invalid_handle;
        if (!fileName || !*fileName)
            return UIE_file_missing;
        QString path = Resource_path(fileName);
        std::string text;
        if (!Read_text(path, &text))
            return UIE_file_missing;
        const Uir_file &file = Parsed(path, text);
        if (!file.ok)
            return UIE_bad_resource;
        const Uir_panel_def *def = Uir_Find_panel(file, panelResourceId);
        if (!def)
            return UIE_unknown_panel;
        if (!Valid(*def))
            return UIE_bad_resource;
        return Build_panel(parentPanel, *def);
    });
}
