// userint snapshot: every control's value and every list's items and selection, for the
// panel-state module to write to and read from its file.
#include "platform/userint_internal.h"
#include "platform/userint_model.h"
#include "platform/widgets.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <cmath>
#include <cstdlib>

namespace {

// Gates both directions: a control of a kind not listed here, a table for instance, is neither
// saved nor restored.
bool Has_value(int kind)
{
    switch (kind) {
    case CTRL_NUMERIC: case CTRL_STRING: case CTRL_TEXT_MSG: case CTRL_TEXT_BOX:
    case CTRL_CHECK_BOX: case CTRL_TOGGLE: case CTRL_LED: case CTRL_LIST_BOX: case CTRL_RING:
    case CTRL_THERMOMETER: case CTRL_GAUGE: case CTRL_DIAL: case CTRL_METER:
        return true;
    }
    return false;
}

// Rebuilds a typed value from its saved text. A number becomes an int when it is whole and within
// plus or minus 2147483647, unless the caller prefers a double: "12" gives int 12, "12.5" and
// "3000000000" give doubles. Text that does not start with a number reads as 0.
Ui_value Parse(const std::string &text, bool is_text, bool prefer_double)
{
    if (is_text)
        return Ui_value::Of_text(text.c_str());
    double number = std::strtod(text.c_str(), nullptr);
    // The finite and range tests keep the cast to int below defined; a number that fails them
    // stays a double.
    bool whole = std::isfinite(number) && number == std::trunc(number) &&
                 std::fabs(number) <= 2147483647.0;
    return whole && !prefer_double ? Ui_value::Of_int(static_cast<int>(number))
                                   : Ui_value::Of_double(number);
}

// Replaces the whole list. Only text or number is recorded for an item, so a whole number comes
// back as an int even if it was a double when saved.
void Apply_items(Ui_control &control, const Userint_ctrl_state &state)
{
    Ui_Clear_items(control);
    for (const Userint_item_state &item : state.items)
        Ui_Insert_item(control, -1, item.label, Parse(item.value, item.value_is_text, false));
    // The index refers to the items just inserted, so this comes last; a negative index selects
    // nothing.
    if (state.selected >= 0)
        Ui_Select_index(control, state.selected);
}

void Apply_value(Ui_control &control, const Userint_ctrl_state &state)
{
    if (control.kind == CTRL_TEXT_BOX) {   // a text box is replaced, not appended to
        Ui_Text_box_set(static_cast<QPlainTextEdit *>(control.widget.data()),
                        QString::fromStdString(state.value));
        return;
    }
    // For a meter the text flag is the mark Userint_Snapshot leaves for "no reading", so it is
    // tested before the value is parsed.
    if (auto *meter = qobject_cast<Meter_widget *>(control.widget.data());
        meter && state.value_is_text) {   // saved without a value
        meter->Clear_value();
        return;
    }
    // The type the control holds now decides: a saved "5" goes into a control holding a double as
    // 5.0, not as int 5.
    bool keep_double = control.value.type == Ui_value::Double;
    Ui_Set_value(control, Parse(state.value, state.value_is_text, keep_double));
}

}  // namespace

// An unknown panel gives an empty snapshot; the error code inside is dropped.
std::vector<Userint_ctrl_state> Userint_Snapshot(int panel)
{
    std::vector<Userint_ctrl_state> snapshot;
    Ui_call([&] {
        Ui_panel *record = Ui_Panel(panel);
        if (!record)
            return UIE_invalid_handle;
        for (auto &[number, control] : record->controls) {
            if (!Has_value(control->kind))
                continue;
            Userint_ctrl_state state;
            state.control = number;
            state.kind = control->kind;
            Ui_value value;
            // A meter that has no value yet keeps none: recalled, it must not show a reading.
            auto *meter = qobject_cast<Meter_widget *>(control->widget.data());
            if (meter && !meter->Shows_value()) {
                state.value_is_text = true;
            } else if (Ui_Get_value(*control, &value) == UIE_no_error) {
                state.value = value.Format();
                state.value_is_text = value.type == Ui_value::Text;
            }
            if (Ui_Is_list(*control)) {
                state.has_items = true;
                for (const Ui_list_item &item : control->items)
                    state.items.push_back(
                        {item.label, item.value.Format(), item.value.type == Ui_value::Text});
                state.selected = Ui_Selected_index(*control);
            }
            snapshot.push_back(std::move(state));
        }
        return 0;
    });
    return snapshot;
}

// Entries are matched by control number and kind. One that no longer fits the panel is skipped
// without an error, and controls without an entry keep their state; only an unknown panel is
// reported.
int Userint_Apply_snapshot(int panel, const std::vector<Userint_ctrl_state> &state)
{
    return Ui_call([&] {
        if (!Ui_Panel(panel))
            return UIE_invalid_handle;
        for (const Userint_ctrl_state &saved : state) {
            Ui_control *control = Ui_Ctrl(panel, saved.control);
            if (!control || control->kind != saved.kind || !Has_value(control->kind))
                continue;
            // A list is restored from its items and selected index; its saved value is not used.
            if (Ui_Is_list(*control))
                Apply_items(*control, saved);
            else
                Apply_value(*control, saved);
        }
        return UIE_no_error;
    });
}
