// userint controls: making controls, their values and their attributes.
//
// The record keeps the value the program set (so a double or a text comes back exactly);
// widgets are updated with their signals blocked, so setting a value in code never raises
// an event. Lists and rings are in userint_lists.cpp, tables in userint_tables.cpp.
#include "platform/userint_internal.h"
#include "platform/userint_model.h"
#include "platform/widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Kind_name {
    const char *name;
    int kind;
};
constexpr Kind_name kind_names[] = {
    {"numeric", CTRL_NUMERIC},   {"string", CTRL_STRING},         {"textmsg", CTRL_TEXT_MSG},
    {"textbox", CTRL_TEXT_BOX},  {"button", CTRL_COMMAND_BUTTON}, {"checkbox", CTRL_CHECK_BOX},
    {"toggle", CTRL_TOGGLE},     {"led", CTRL_LED},               {"listbox", CTRL_LIST_BOX},
    {"ring", CTRL_RING},         {"table", CTRL_TABLE},           {"picture", CTRL_PICTURE},
    {"thermometer", CTRL_THERMOMETER}, {"gauge", CTRL_GAUGE},     {"dial", CTRL_DIAL},
    {"timer", CTRL_TIMER},       {"browser", CTRL_WEB_BROWSER},   {"decoration", CTRL_DECORATION},
    {"canvas", CTRL_CANVAS},     {"meter", CTRL_METER},
};

bool Has_caption(int kind)
{
    switch (kind) {
    case CTRL_NUMERIC: case CTRL_STRING: case CTRL_TEXT_BOX: case CTRL_LIST_BOX: case CTRL_RING:
    case CTRL_TABLE: case CTRL_LED: case CTRL_THERMOMETER: case CTRL_GAUGE: case CTRL_DIAL:
    case CTRL_METER:
        return true;
    }
    return false;
}

bool Is_meter(int kind)
{
    return kind == CTRL_THERMOMETER || kind == CTRL_GAUGE || kind == CTRL_DIAL ||
           kind == CTRL_METER;
}

Meter_widget *Meter(const Ui_control &control)
{
    return Is_meter(control.kind) ? static_cast<Meter_widget *>(control.widget.data()) : nullptr;
}

QString Number_text(const Ui_value &value)
{
    if (value.type == Ui_value::Int)
        return QString::number(static_cast<long long>(value.number));
    return QString::number(value.number, 'g', 15);
}

void Clamp_numeric(Ui_control &control)
{
    double low = std::min(control.minimum, control.maximum);
    double high = std::max(control.minimum, control.maximum);
    control.value.number = std::clamp(control.value.number, low, high);
}

// A text longer than its field (a file's whole path, an address) scrolls inside it; the field
// then carries the whole text as its tool tip, which the mouse and screen readers both reach.
void Tip_when_cut(Ui_control &control)
{
    if (auto *message = qobject_cast<Message_label *>(control.widget.data())) {
        message->Follow_text();
        return;
    }
    auto *line = qobject_cast<QLineEdit *>(control.widget.data());
    if (!line)
        return;
    QString text = line->text();
    // The frame and the text margins take a few pixels on either side.
    bool cut = line->fontMetrics().horizontalAdvance(text) + 10 > line->width();
    line->setToolTip(cut ? text : QString());
}

// The numeric and string fields: a finished edit becomes the value, and a commit when it
// changed it. QLineEdit also reports a finished edit when the user merely passes through a
// field whose text code changed since, and that is no commit. Enter is the user asking for
// the value (a search for the text already in the box, say): it commits in any case.
void Commit_edit(int panel, int number, bool on_enter = false)
{
    Ui_control *control = Ui_Ctrl(panel, number);
    if (!control)
        return;
    auto *line = static_cast<QLineEdit *>(control->widget.data());
    std::string text = line->text().toStdString();
    // The text code showed: unchanged, and a double keeps its digits beyond those shown.
    if (control->kind == CTRL_NUMERIC && line->text() == Ui_Number_text(*control)) {
        if (on_enter)
            Ui_Fire_control(panel, number, EVENT_COMMIT);
        return;
    }
    Ui_value before = control->value;
    if (control->kind == CTRL_NUMERIC) {
        char *end = nullptr;
        double typed = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) {   // not a number: show the old value again
            QSignalBlocker quiet(line);
            line->setText(Ui_Number_text(*control));
            return;
        }
        if (control->value.type != Ui_value::Double)
            typed = std::round(typed);
        control->value.number = typed;
        Clamp_numeric(*control);
    } else {
        control->value = Ui_value::Of_text(text.c_str());
    }
    Tip_when_cut(*control);
    if (on_enter || !control->value.Same_as(before))
        Ui_Fire_control(panel, number, EVENT_COMMIT);
}

// Typing marks the field modified and commits when the edit is finished (Enter, leaving the
// field); Enter commits also an unchanged text. Enter is reported before the finished edit
// that follows it, which then finds the value unchanged and commits nothing more. Text put
// in whole by an assistive tool leaves the field unmodified and may never be followed by a
// finished edit (the tool presses a button next, without moving the focus), so it commits at
// once, as typing and leaving the field would have. The program's own texts are set with the
// signals blocked and never come here.
void Connect_edit(QLineEdit *edit, int panel, int number)
{
    QObject::connect(edit, &QLineEdit::returnPressed, edit,
                     [panel, number] { Commit_edit(panel, number, true); });
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
                     [panel, number] { Commit_edit(panel, number); });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, panel, number] {
        if (!edit->isModified())
            Commit_edit(panel, number);
    });
}

// A command button commits when clicked. A check box or toggle commits when its state
// changes by any road but the program's own (whose signals are blocked): a mouse click, the
// space bar, or an assistive tool's "Toggle" action, which changes the state without a click.
template <typename Button>
void Connect_click(Button *button, int panel, int number)
{
    if (button->isCheckable())
        QObject::connect(button, &QAbstractButton::toggled, button,
                         [panel, number] { Ui_Fire_control(panel, number, EVENT_COMMIT); });
    else
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [panel, number] { Ui_Fire_control(panel, number, EVENT_COMMIT); });
}

QWidget *Make_widget(int kind, const QString &label, int panel, int number, QWidget *parent)
{
    switch (kind) {
    case CTRL_NUMERIC:
    case CTRL_STRING: {
        auto *edit = new QLineEdit(parent);
        if (kind == CTRL_NUMERIC)   // digits line up on the right, like columns of figures
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Connect_edit(edit, panel, number);
        return edit;
    }
    case CTRL_TEXT_MSG: return new Message_label(label, parent);
    case CTRL_TEXT_BOX: return new QPlainTextEdit(parent);
    case CTRL_COMMAND_BUTTON: {
        auto *button = new QPushButton(label, parent);
        Connect_click(button, panel, number);
        return button;
    }
    case CTRL_CHECK_BOX: {
        auto *box = new QCheckBox(label, parent);
        Connect_click(box, panel, number);
        return box;
    }
    case CTRL_TOGGLE: {
        auto *toggle = new QPushButton(label, parent);
        toggle->setCheckable(true);
        Connect_click(toggle, panel, number);
        return toggle;
    }
    case CTRL_LED: return new Led_widget(parent);
    case CTRL_LIST_BOX: return new QListWidget(parent);
    case CTRL_RING: return new Ring_widget(parent);
    case CTRL_TABLE: {
        auto *table = new QTableWidget(parent);
        // The program shows data in tables; a double click is its event, not an edit.
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Columns are as wide as their widest text, so no value is cut short ("..."): the
        // platform sizes them from the font's advances when the rows shown are set or the
        // table is shown after a change, never by laying out every cell (see userint_tables).
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Rows as high as a line of text, without row labels, so a table of stations reads
        // like a list and shows many rows at once.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        table->verticalHeader()->hide();
        return table;
    }
    case CTRL_PICTURE: return new Picture_widget(parent);
    case CTRL_THERMOMETER: return new Meter_widget(Meter_widget::Thermometer, parent);
    case CTRL_GAUGE: return new Meter_widget(Meter_widget::Gauge, parent);
    case CTRL_DIAL: return new Meter_widget(Meter_widget::Dial, parent);
    case CTRL_METER: return new Meter_widget(Meter_widget::Level, parent);
    case CTRL_WEB_BROWSER: return new QWidget(parent);
    case CTRL_DECORATION: {
        // Under the controls it frames, whichever comes first in the resource.
        auto *box = new Box_widget(parent);
        box->lower();
        return box;
    }
    case CTRL_CANVAS: return new Canvas_widget(parent);
    }
    return nullptr;
}

int Free_number(const Ui_panel &panel)
{
    return panel.controls.empty() ? 1 : panel.controls.rbegin()->first + 1;
}

// A text colour is the enabled control's: a dimmed control keeps the style's dimmed text, so
// that it still looks dimmed in a brand's colours. A background is the same either way.
void Set_palette_color(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, int rgb)
{
    QPalette palette = widget->palette();
    QColor colour = rgb == VAL_TRANSPARENT ? QColor(Qt::transparent) : QColor::fromRgb(QRgb(rgb));
    for (QPalette::ColorRole role : roles) {
        bool text = role == QPalette::Text || role == QPalette::WindowText ||
                    role == QPalette::ButtonText;
        if (text) {
            palette.setColor(QPalette::Active, role, colour);
            palette.setColor(QPalette::Inactive, role, colour);
        } else {
            palette.setColor(role, colour);
        }
    }
    widget->setPalette(palette);
}

int Set_range(Ui_control &control, int attribute, double value)
{
    (attribute == ATTR_MAX_VALUE ? control.maximum : control.minimum) = value;
    if (Meter_widget *meter = Meter(control)) {
        meter->Set_range(control.minimum, control.maximum);
        return UIE_no_error;
    }
    if (control.kind != CTRL_NUMERIC)
        return UIE_invalid_attribute;
    Clamp_numeric(control);
    Ui_Set_value(control, control.value);
    return UIE_no_error;
}

int Set_double_attribute(Ui_control &control, int attribute, double value)
{
    switch (attribute) {
    case ATTR_CTRL_VAL:
        if (!Meter(control) && control.kind != CTRL_NUMERIC)
            return UIE_invalid_attribute;
        return Ui_Set_value(control, Ui_value::Of_double(value));
    case ATTR_MAX_VALUE:
    case ATTR_MIN_VALUE:
        return Set_range(control, attribute, value);
    case ATTR_EMPTY_VALUE:
        if (!Meter(control))
            return UIE_invalid_attribute;
        Meter(control)->Set_empty_value(value);
        return UIE_no_error;
    }
    return UIE_invalid_attribute;
}

// Pictures and canvases hold images pixel for pixel: their size stays in pixels whatever the
// font, while their place scales with the layout around them.
bool Sized_in_pixels(const Ui_control &control, int attribute)
{
    bool size = attribute == ATTR_WIDTH || attribute == ATTR_HEIGHT;
    return size && (control.kind == CTRL_PICTURE || control.kind == CTRL_CANVAS);
}

int Set_geometry(Ui_control &control, int attribute, int value)
{
    QWidget *widget = control.widget;
    QRect box = widget->geometry();
    const Ui_panel *panel = Ui_Panel(control.panel);
    // A scaled size is taken between scaled edges, so that controls that meet in the layout
    // still meet, and do not overlap by a rounded pixel.
    auto scaled_size = [&](int start_pixels, int size) {
        if (Sized_in_pixels(control, attribute))
            return size;
        int start = Ui_To_units(panel, start_pixels);
        return Ui_To_pixels(panel, start + size) - Ui_To_pixels(panel, start);
    };
    switch (attribute) {
    case ATTR_LEFT: box.moveLeft(Ui_To_pixels(panel, value)); break;
    case ATTR_TOP: box.moveTop(Ui_To_pixels(panel, value)); break;
    case ATTR_WIDTH: box.setWidth(std::max(scaled_size(box.left(), value), 0)); break;
    case ATTR_HEIGHT: box.setHeight(std::max(scaled_size(box.top(), value), 0)); break;
    }
    widget->setGeometry(box);
    if (attribute == ATTR_HEIGHT && control.kind == CTRL_TABLE)
        Ui_Table_follow_height(control);
    Ui_Place_caption(control);
    Ui_Fit_text(control);
    Tip_when_cut(control);
    if (Ui_panel *panel = Ui_Panel(control.panel))
        Ui_Fit_client(*panel);
    return UIE_no_error;
}

// A decoration is a box whose every colour attribute colours its edge (see Box_widget): the
// inside stays the panel's, under the texts laid over it.
void Set_decoration_color(QWidget *widget, int value)
{
    Set_palette_color(widget, {QPalette::WindowText}, value);
}

int Set_color_attribute(Ui_control &control, int attribute, int value)
{
    QWidget *widget = control.widget;
    switch (attribute) {
    case ATTR_FILL_COLOR: case ATTR_NEEDLE_COLOR: case ATTR_SCALE_COLOR:
    case ATTR_SCALE_BACKCOLOR: case ATTR_DIGITAL_COLOR: case ATTR_FRAME_COLOR:
        if (Meter_widget *meter = Meter(control))
            meter->Set_color(attribute, value);
        else if (control.kind == CTRL_LED && attribute == ATTR_FILL_COLOR)
            static_cast<Led_widget *>(widget)->Set_on_color(value);
        else if (control.kind == CTRL_DECORATION)
            Set_decoration_color(widget, value);
        else
            return UIE_invalid_attribute;
        break;
    case ATTR_LABEL_COLOR:
        // A button or check box shows its label on itself: the label colour is its text's.
        if (control.caption)
            Set_palette_color(control.caption, {QPalette::WindowText}, value);
        else if (qobject_cast<QAbstractButton *>(widget))
            Set_palette_color(widget, {QPalette::ButtonText, QPalette::WindowText}, value);
        break;
    case ATTR_TEXT_COLOR:
        Set_palette_color(widget, {QPalette::Text, QPalette::WindowText, QPalette::ButtonText},
                          value);
        break;
    case ATTR_TEXT_BGCOLOR:
        // A ring's face is drawn in the button colour; its open list in the base colour.
        Set_palette_color(widget, {QPalette::Base, QPalette::Window, QPalette::Button}, value);
        widget->setAutoFillBackground(value != VAL_TRANSPARENT);
        break;
    default:
        return UIE_invalid_attribute;
    }
    control.colors[attribute] = value;
    return UIE_no_error;
}

// An indicator shows its value and can still be read, selected and copied (by a screen
// reader too), but the user cannot change it.
void Apply_mode(Ui_control &control)
{
    bool indicator = control.mode == VAL_INDICATOR;
    if (auto *line = qobject_cast<QLineEdit *>(control.widget.data()))
        line->setReadOnly(indicator);
    else if (auto *box = qobject_cast<QPlainTextEdit *>(control.widget.data()))
        box->setReadOnly(indicator);
    else if (auto *button = qobject_cast<QAbstractButton *>(control.widget.data())) {
        button->setAttribute(Qt::WA_TransparentForMouseEvents, indicator);
        button->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
    }
}

int Set_int_attribute(Ui_control &control, int attribute, int value)
{
    switch (attribute) {
    case ATTR_CTRL_VAL: case ATTR_MAX_VALUE: case ATTR_MIN_VALUE: case ATTR_EMPTY_VALUE:
        return Set_double_attribute(control, attribute, value);
    case ATTR_NUM_VISIBLE_ROWS:
        if (control.kind != CTRL_TABLE)
            return UIE_invalid_attribute;
        control.rows_shown = std::max(value, 0);
        Ui_Table_follow_rows_shown(control);
        return UIE_no_error;
    case ATTR_BUTTON_ACCEPTED_881:
        return UIE_no_error;
    case ATTR_PRECISION:
        if (Meter_widget *meter = Meter(control)) {
            meter->Set_precision(std::clamp(value, 0, 15));
            return UIE_no_error;
        }
        if (control.kind != CTRL_NUMERIC)
            return UIE_invalid_attribute;
        control.precision = std::clamp(value, 0, 15);
        Ui_Set_value(control, control.value);
        return UIE_no_error;
    case ATTR_DIAL_FORM:
        if (control.kind != CTRL_DIAL)
            return UIE_invalid_attribute;
        if (value != VAL_DIAL_GAUGE && value != VAL_DIAL_COMPASS)
            return UIE_invalid_value;
        Meter(control)->Set_compass(value == VAL_DIAL_COMPASS);
        return UIE_no_error;
    case ATTR_CTRL_MODE:
        if (value != VAL_HOT && value != VAL_INDICATOR)
            return UIE_invalid_value;
        control.mode = value;
        Apply_mode(control);
        return UIE_no_error;
    case ATTR_LABEL_SIDE:
        if (value < VAL_LABEL_ABOVE || value > VAL_LABEL_RIGHT)
            return UIE_invalid_value;
        control.label_side = value;
        Ui_Place_caption(control);
        return UIE_no_error;
    case ATTR_LABEL_VISIBLE:
        control.label_shown = value != 0;
        if (control.caption)
            control.caption->setVisible(control.label_shown && !control.label.empty() &&
                                        control.widget && !control.widget->isHidden());
        return UIE_no_error;
    }
    if (!control.widget) {   // a timer: no widget to dim, show or place
        bool plain = attribute == ATTR_DIMMED || attribute == ATTR_VISIBLE;
        return plain ? UIE_no_error : UIE_invalid_attribute;
    }
    switch (attribute) {
    case ATTR_DIMMED:
        control.widget->setEnabled(!value);
        return UIE_no_error;
    case ATTR_VISIBLE:
        if (value != 0 && control.kind == CTRL_TABLE)
            Ui_Table_fit_if_stale(control);
        control.widget->setVisible(value != 0);
        if (control.caption)
            control.caption->setVisible(value != 0 && !control.label.empty() &&
                                        control.label_shown);
        if (Ui_panel *panel = Ui_Panel(control.panel))
            Ui_Fit_client(*panel);
        return UIE_no_error;
    case ATTR_LEFT: case ATTR_TOP: case ATTR_WIDTH: case ATTR_HEIGHT:
        return Set_geometry(control, attribute, value);
    }
    if (Ui_Is_text_attribute(attribute))
        return Ui_Set_text_attribute(control, attribute, value);
    return Set_color_attribute(control, attribute, value);
}

int Color_default(const Ui_control &control, int attribute, int *value)
{
    if (Meter_widget *meter = Meter(control); meter && meter->Color(attribute, value))
        return UIE_no_error;
    switch (attribute) {
    case ATTR_LABEL_COLOR: case ATTR_TEXT_COLOR: *value = VAL_BLACK; return UIE_no_error;
    case ATTR_TEXT_BGCOLOR: *value = VAL_WHITE; return UIE_no_error;
    case ATTR_FILL_COLOR:
        if (control.kind == CTRL_LED) {
            *value = 0x00FF00;
            return UIE_no_error;
        }
    }
    return UIE_invalid_attribute;
}

int Get_double_attribute(const Ui_control &control, int attribute, double *value)
{
    Meter_widget *meter = Meter(control);
    if (!meter && control.kind != CTRL_NUMERIC)
        return UIE_invalid_attribute;
    switch (attribute) {
    case ATTR_CTRL_VAL: *value = meter ? meter->Value() : control.value.number; return 0;
    case ATTR_MAX_VALUE: *value = control.maximum; return UIE_no_error;
    case ATTR_MIN_VALUE: *value = control.minimum; return UIE_no_error;
    }
    return UIE_invalid_attribute;
}

int Get_int_attribute(const Ui_control &control, int attribute, int *value)
{
    if (auto found = control.colors.find(attribute); found != control.colors.end()) {
        *value = found->second;
        return UIE_no_error;
    }
    QWidget *widget = control.widget;
    switch (attribute) {
    case ATTR_CTRL_VAL: case ATTR_MAX_VALUE: case ATTR_MIN_VALUE: {
        double number = 0;
        int result = Get_double_attribute(control, attribute, &number);
        if (result == UIE_no_error)
            *value = static_cast<int>(std::lround(std::clamp(number, -2e9, 2e9)));
        return result;
    }
    case ATTR_NUM_VISIBLE_ROWS:
        *value = control.rows_shown;
        return control.kind == CTRL_TABLE ? UIE_no_error : UIE_invalid_attribute;
    case ATTR_BUTTON_ACCEPTED_881: *value = 0; return UIE_no_error;
    case ATTR_PRECISION:
        if (Meter_widget *meter = Meter(control)) {
            *value = meter->Precision();
            return UIE_no_error;
        }
        *value = control.precision;
        return control.kind == CTRL_NUMERIC ? UIE_no_error : UIE_invalid_attribute;
    case ATTR_DIAL_FORM:
        if (control.kind != CTRL_DIAL)
            return UIE_invalid_attribute;
        *value = Meter(control)->Is_compass() ? VAL_DIAL_COMPASS : VAL_DIAL_GAUGE;
        return UIE_no_error;
    case ATTR_CTRL_MODE: *value = control.mode; return UIE_no_error;
    case ATTR_LABEL_SIDE: *value = control.label_side; return UIE_no_error;
    case ATTR_LABEL_VISIBLE: *value = control.label_shown; return UIE_no_error;
    case ATTR_DIMMED: *value = widget ? !widget->isEnabled() : 0; return UIE_no_error;
    case ATTR_VISIBLE: *value = widget ? !widget->isHidden() : 0; return UIE_no_error;
    }
    if (!widget)
        return UIE_invalid_attribute;
    switch (attribute) {
    case ATTR_LEFT: *value = Ui_To_units(Ui_Panel(control.panel), widget->x()); return 0;
    case ATTR_TOP: *value = Ui_To_units(Ui_Panel(control.panel), widget->y()); return 0;
    case ATTR_WIDTH:
    case ATTR_HEIGHT: {
        bool width = attribute == ATTR_WIDTH;
        int start = width ? widget->x() : widget->y();
        int size = width ? widget->width() : widget->height();
        const Ui_panel *panel = Ui_Panel(control.panel);
        *value = Sized_in_pixels(control, attribute)
                     ? size
                     : Ui_To_units(panel, start + size) - Ui_To_units(panel, start);
        return UIE_no_error;
    }
    }
    if (Ui_Is_text_attribute(attribute))
        return Ui_Get_text_attribute(control, attribute, value);
    return Color_default(control, attribute, value);
}

void Set_label(Ui_control &control, const char *text)
{
    control.label = text ? text : "";
    QString label = QString::fromStdString(control.label);
    if (auto *button = qobject_cast<QAbstractButton *>(control.widget.data()))
        button->setText(label);
    if (control.caption) {
        control.caption->setText(label);
        control.caption->adjustSize();
        control.caption->setVisible(!control.widget->isHidden() && !label.isEmpty() &&
                                    control.label_shown);
        Ui_Place_caption(control);
    }
    if (control.widget) {
        std::string name = !control.label.empty() ? control.label
                           : !control.constant.empty()
                               ? Ui_Readable_name(control.constant)
                               : "Control " + std::to_string(control.number);
        control.widget->setAccessibleName(QString::fromStdString(name));
    }
}

template <typename Call>
int With_ctrl(int panel, int control, Call &&call)
{
    return Ui_call([&] {
        Ui_control *record = Ui_Ctrl_reported(panel, control);
        return record ? call(*record) : UIE_invalid_handle;
    });
}

void Copy_field(char *target, std::size_t size, const std::string &text)
{
    if (size == 0)
        return;
    std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

}  // namespace

// What a numeric field shows: a whole number as it is, a double with the precision set for the
// field (attribute ATTR_PRECISION), else with the digits it needs. The record keeps every digit.
QString Ui_Number_text(const Ui_control &control)
{
    if (control.value.type != Ui_value::Int && control.precision >= 0)
        return QString::number(control.value.number, 'f', control.precision);
    return Number_text(control.value);
}

// ---- values

bool Ui_value::Same_as(const Ui_value &other) const
{
    if (Is_number() && other.Is_number())
        return number == other.number;
    return type == Text && other.type == Text && text == other.text;
}

std::string Ui_value::Format() const
{
    if (type == Text)
        return text;
    if (type == None)
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
    return buffer;
}

int Ui_Kind_from_name(const std::string &name)
{
    for (const Kind_name &each : kind_names)
        if (name == each.name)
            return each.kind;
    return 0;
}

// A label sits above its control, or beside it on the left where the resource asks for that
// or where the panel has no room above it (a control near the top edge); an LED's label is on
// its right. The label takes the size its text needs in the current font.
void Ui_Place_caption(Ui_control &control)
{
    if (!control.caption || !control.widget)
        return;
    QRect box = control.widget->geometry();
    QSize size = control.caption->sizeHint();
    int side = control.label_side;
    if (side == VAL_LABEL_ABOVE && box.top() - size.height() - 2 < 0 &&
        box.left() - size.width() - 6 >= 0)
        side = VAL_LABEL_LEFT;
    int beside_top = box.top() + (std::min(box.height(), 2 * size.height()) - size.height()) / 2;
    if (control.kind == CTRL_LED || side == VAL_LABEL_RIGHT)
        control.caption->move(box.right() + 5, beside_top);
    else if (side == VAL_LABEL_LEFT)
        control.caption->move(box.left() - size.width() - 6, beside_top);
    else
        control.caption->move(box.left(), box.top() - size.height() - 2);
    control.caption->resize(size);
}

int Ui_Create_control(int panel, int kind, const char *label, int top, int left, int number,
                      const std::string &constant)
{
    Ui_panel *owner = Ui_Panel(panel);
    if (!owner)
        return UIE_invalid_handle;
    if (number <= 0)
        number = Free_number(*owner);
    if (owner->controls.count(number))
        return UIE_invalid_value;
    auto control = std::make_unique<Ui_control>();
    control->panel = panel;
    control->number = number;
    control->kind = kind;
    control->constant = constant;
    QString text = QString::fromUtf8(label ? label : "");
    if (kind == CTRL_TIMER) {
        control->timer = new QTimer(owner->client);
        control->timer->setInterval(1000);
        QObject::connect(control->timer, &QTimer::timeout, control->timer,
                         [panel, number] { Ui_Tick_timer(panel, number); });
        control->timer->start();
    } else {
        control->widget = Make_widget(kind, text, panel, number, owner->client);
        if (!control->widget)
            return UIE_invalid_value;
        control->widget->adjustSize();
        control->widget->move(Ui_To_pixels(owner, left), Ui_To_pixels(owner, top));
        control->widget->show();
        if (Has_caption(kind)) {
            control->caption = new QLabel(owner->client);
            control->caption->hide();
        }
    }
    if (kind == CTRL_NUMERIC)
        control->value = Ui_value::Of_int(0);
    if (kind == CTRL_STRING || kind == CTRL_TEXT_MSG)
        control->value = Ui_value::Of_text("");
    Ui_control &made = *control;
    owner->controls[number] = std::move(control);
    Set_label(made, label);
    if (kind == CTRL_TEXT_MSG)
        Ui_Set_value(made, Ui_value::Of_text(label));
    else if (made.kind == CTRL_NUMERIC)
        Ui_Set_value(made, made.value);
    if (made.widget)
        Ui_Watch_user_events(made);
    Ui_Fit_client(*owner);
    return number;
}

int Ui_Set_value(Ui_control &control, const Ui_value &value)
{
    QWidget *widget = control.widget;
    QSignalBlocker quiet(widget);
    switch (control.kind) {
    case CTRL_NUMERIC:
        if (!value.Is_number())
            return UIE_invalid_value;
        control.value = value;
        Clamp_numeric(control);
        static_cast<QLineEdit *>(widget)->setText(Ui_Number_text(control));
        Tip_when_cut(control);
        return UIE_no_error;
    case CTRL_STRING:
    case CTRL_TEXT_MSG: {
        control.value = value.type == Ui_value::Text ? value
                                                     : Ui_value::Of_text(Number_text(value)
                                                                             .toUtf8().constData());
        QString text = QString::fromStdString(control.value.text);
        if (control.kind == CTRL_STRING) {
            static_cast<QLineEdit *>(widget)->setText(text);
        } else {
            static_cast<Message_label *>(widget)->Set_text(text);
        }
        Ui_Fit_text(control);
        Tip_when_cut(control);
        return UIE_no_error;
    }
    case CTRL_TEXT_BOX: {
        auto *box = static_cast<QPlainTextEdit *>(widget);
        QString text = QString::fromStdString(value.type == Ui_value::Text ? value.text
                                                                           : value.Format());
        Ui_Text_box_append(box, text);
        return UIE_no_error;
    }
    case CTRL_CHECK_BOX:
    case CTRL_TOGGLE:
        if (!value.Is_number())
            return UIE_invalid_value;
        static_cast<QAbstractButton *>(widget)->setChecked(value.number != 0);
        return UIE_no_error;
    case CTRL_LED:
        if (!value.Is_number())
            return UIE_invalid_value;
        static_cast<Led_widget *>(widget)->Set_on(value.number != 0);
        return UIE_no_error;
    case CTRL_LIST_BOX:
    case CTRL_RING:
        return Ui_Select_value(control, value);
    }
    if (Meter_widget *meter = Meter(control)) {
        if (!value.Is_number())
            return UIE_invalid_value;
        meter->Set_value(value.number);
        return UIE_no_error;
    }
    return UIE_invalid_value;
}

int Ui_Get_value(const Ui_control &control, Ui_value *value)
{
    QWidget *widget = control.widget;
    switch (control.kind) {
    case CTRL_NUMERIC:
    case CTRL_STRING:
    case CTRL_TEXT_MSG:
        *value = control.value;
        return UIE_no_error;
    case CTRL_TEXT_BOX:
        *value = Ui_value::Of_text(
            Ui_Text_box_text(static_cast<QPlainTextEdit *>(widget)).toUtf8().constData());
        return UIE_no_error;
    case CTRL_CHECK_BOX:
    case CTRL_TOGGLE:
        *value = Ui_value::Of_int(static_cast<QAbstractButton *>(widget)->isChecked());
        return UIE_no_error;
    case CTRL_LED:
        *value = Ui_value::Of_int(static_cast<Led_widget *>(widget)->Is_on());
        return UIE_no_error;
    case CTRL_LIST_BOX:
    case CTRL_RING: {
        int index = Ui_Selected_index(control);
        if (index < 0)
            return UIE_list_empty;
        *value = control.items[index].value;
        return UIE_no_error;
    }
    }
    if (Meter_widget *meter = Meter(control)) {
        *value = Ui_value::Of_double(meter->Value());
        return UIE_no_error;
    }
    return UIE_invalid_value;
}

std::string Ui_Display_text(const Ui_control &control)
{
    QWidget *widget = control.widget;
    switch (control.kind) {
    case CTRL_NUMERIC:
    case CTRL_STRING: return static_cast<QLineEdit *>(widget)->text().toStdString();
    case CTRL_TEXT_MSG: return static_cast<QLabel *>(widget)->text().toStdString();
    case CTRL_TEXT_BOX: return Ui_Text_box_text(static_cast<QPlainTextEdit *>(widget)).toStdString();
    case CTRL_COMMAND_BUTTON: case CTRL_CHECK_BOX: case CTRL_TOGGLE:
        return static_cast<QAbstractButton *>(widget)->text().toStdString();
    case CTRL_LIST_BOX: case CTRL_RING: {
        int index = Ui_Selected_index(control);
        return index < 0 ? std::string() : control.items[index].label;
    }
    case CTRL_TABLE: return Ui_Table_text(control);
    }
    Ui_value value;
    return Ui_Get_value(control, &value) == UIE_no_error ? value.Format() : std::string();
}

// ---- the public calls

int NewCtrl(int panel, int kind, const char *label, int top, int left)
{
    return Ui_call([&] { return Ui_Create_control(panel, kind, label, top, left, 0, {}); });
}

int DiscardCtrl(int panel, int control)
{
    return Ui_call([&] {
        if (!Ui_Ctrl(panel, control))
            return UIE_invalid_handle;
        Ui_panel *owner = Ui_Panel(panel);
        auto found = owner->controls.find(control);
        std::unique_ptr<Ui_control> record = std::move(found->second);
        owner->controls.erase(found);
        for (QObject *part : {static_cast<QObject *>(record->widget.data()),
                              static_cast<QObject *>(record->caption.data()),
                              static_cast<QObject *>(record->timer.data())}) {
            if (auto *widget = qobject_cast<QWidget *>(part))
                widget->hide();
            if (auto *timer = qobject_cast<QTimer *>(part))
                timer->stop();
            if (part)
                Ui_Bury(part);
        }
        return UIE_no_error;
    });
}

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr callback, void *callbackData)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        record.callback = callback;
        record.callback_data = callbackData;
        return UIE_no_error;
    });
}

int SetCtrlVal(int panel, int control, int value)
{
    return With_ctrl(panel, control,
                     [&](Ui_control &record) { return Ui_Set_value(record, Ui_value::Of_int(value)); });
}

int SetCtrlVal(int panel, int control, double value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        return Ui_Set_value(record, Ui_value::Of_double(value));
    });
}

int SetCtrlVal(int panel, int control, const char *value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        return Ui_Set_value(record, Ui_value::Of_text(value));
    });
}

int GetCtrlVal(int panel, int control, double *value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        Ui_value read;
        int result = Ui_Get_value(record, &read);
        if (result != UIE_no_error)
            return result;
        if (!value || !read.Is_number())
            return UIE_invalid_value;
        *value = read.number;
        return UIE_no_error;
    });
}

int GetCtrlVal(int panel, int control, int *value)
{
    double number = 0;
    int result = GetCtrlVal(panel, control, &number);
    if (result == UIE_no_error && value)
        *value = static_cast<int>(std::lround(std::clamp(number, -2147483648.0, 2147483647.0)));
    return result;
}

int GetCtrlVal(int panel, int control, float *value)
{
    double number = 0;
    int result = GetCtrlVal(panel, control, &number);
    if (result == UIE_no_error && value)
        *value = static_cast<float>(number);
    return result;
}

int GetCtrlValSize(int panel, int control, char *value, std::size_t size)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        Ui_value read;
        int result = Ui_Get_value(record, &read);
        if (result != UIE_no_error)
            return result;
        if (!value)
            return UIE_invalid_value;
        Copy_field(value, size, read.Format());
        return UIE_no_error;
    });
}

int GetCtrlVal(int panel, int control, char *value)
{
    return GetCtrlValSize(panel, control, value, static_cast<std::size_t>(-1) / 2);
}

int GetCtrlAttribute(int panel, int control, int attribute, int *value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        return value ? Get_int_attribute(record, attribute, value) : UIE_invalid_value;
    });
}

int GetCtrlAttribute(int panel, int control, int attribute, double *value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        if (!value)
            return UIE_invalid_value;
        int result = Get_double_attribute(record, attribute, value);
        if (result != UIE_invalid_attribute)
            return result;
        int whole = 0;
        result = Get_int_attribute(record, attribute, &whole);
        if (result == UIE_no_error)
            *value = whole;
        return result;
    });
}

int GetCtrlAttribute(int panel, int control, int attribute, char *value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        if (!value)
            return UIE_invalid_value;
        if (attribute != ATTR_LABEL_TEXT)
            return UIE_invalid_attribute;
        std::strcpy(value, record.label.c_str());
        return UIE_no_error;
    });
}

int SetCtrlAttribute(int panel, int control, int attribute, int value)
{
    return With_ctrl(panel, control,
                     [&](Ui_control &record) { return Set_int_attribute(record, attribute, value); });
}

int SetCtrlAttribute(int panel, int control, int attribute, double value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        int result = Set_double_attribute(record, attribute, value);
        if (result != UIE_invalid_attribute)
            return result;
        return Set_int_attribute(record, attribute, static_cast<int>(value));
    });
}

int SetCtrlAttribute(int panel, int control, int attribute, const char *value)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        if (attribute != ATTR_LABEL_TEXT)
            return UIE_invalid_attribute;
        Set_label(record, value);
        return UIE_no_error;
    });
}

int ResetTextBox(int panel, int control, const char *text)
{
    return With_ctrl(panel, control, [&](Ui_control &record) {
        if (record.kind != CTRL_TEXT_BOX)
            return UIE_invalid_value;
        Ui_Text_box_set(static_cast<QPlainTextEdit *>(record.widget.data()),
                        QString::fromUtf8(text ? text : ""));
        return UIE_no_error;
    });
}

QWidget *Userint_Ctrl_widget(int panel, int control)
{
    Ui_control *record = Ui_Ctrl(panel, control);
    return record ? record->widget.data() : nullptr;
}
