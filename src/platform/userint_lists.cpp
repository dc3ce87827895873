// userint lists: list boxes and rings, their items, values and selection.
//
// The items (label and value, as inserted) live in the record; the QListWidget or QComboBox
// shows the labels in the same order and holds the selection. Only a selection by the user
// raises EVENT_COMMIT: code changes it with the widget's signals blocked.
#include "platform/userint_model.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include <cstdio>
#include <cstring>

namespace {

// Looks up a list control's record on the UI thread and changes or reads its items and selection.
// The public calls go through With_list, which finds the record, refuses other kinds and connects
// the commit signal before the work runs. Items are addressed by one index that is valid in both
// the record's vector and the widget, so an insertion, removal or clear touches both while the
// widget's signals are blocked. Texts and values are read from the record; the current row is read
// from the widget.
QListWidget *List(const Ui_control &control)
{
    return control.kind == CTRL_LIST_BOX ? static_cast<QListWidget *>(control.widget.data())
                                         : nullptr;
}

QComboBox *Ring(const Ui_control &control)
{
    return control.kind == CTRL_RING ? static_cast<QComboBox *>(control.widget.data()) : nullptr;
}

// Connects the widget's selection signal to EVENT_COMMIT once per control. The flag matters
// because With_list calls this each time: a second connection would raise two commits for one
// choice.
void Connect_selection(Ui_control &control)
{
    if (control.selection_connected)
        return;
    control.selection_connected = true;
    // The lambda keeps the two numbers and not the record, so it holds no pointer that could
    // dangle once the record is gone.
    int panel = control.panel, number = control.number;
    auto commit = [panel, number](int index) {
        // A list reports row -1 when it loses its current row; that is no choice, so it raises
        // nothing.
        if (index >= 0)
            Ui_Fire_control(panel, number, EVENT_COMMIT);
    };
    if (QListWidget *list = List(control))
        QObject::connect(list, &QListWidget::currentRowChanged, list, commit);
    else if (QComboBox *ring = Ring(control))
        QObject::connect(ring, &QComboBox::activated, ring, commit);
}

// Runs the call on the UI thread with a record known to be a list box or ring. An unknown panel or
// control gives UIE_invalid_handle, another kind UIE_invalid_value. After this check, a record for
// which List() is nullptr has a Ring(), which the code below relies on.
template <typename Call>
int With_list(int panel, int control, Call &&call)
{
    return Ui_call([&] {
        Ui_control *record = Ui_Ctrl(panel, control);
        if (!record)
            return UIE_invalid_handle;
        if (!Ui_Is_list(*record))
            return UIE_invalid_value;
        Connect_selection(*record);
        return call(*record);
    });
}

// Removes count items from index on; -1 means through the last one. With 5 items, index 1 and
// count 3 give end 4 and remove 1, 2 and 3; count 10 is cut to end 5. An empty list has no valid
// index, so even count -1 is refused there.
int Delete_items(Ui_control &control, int index, int count)
{
    int size = static_cast<int>(control.items.size());
    if (index < 0 || index >= size || count == 0 || count < -1)
        return UIE_invalid_value;
    int end = count == -1 ? size : std::min(size, index + count);
    QSignalBlocker quiet(control.widget);
    control.items.erase(control.items.begin() + index, control.items.begin() + end);
    // Going from the last row down keeps the remaining indexes valid, since a removal shifts only
    // the rows after it. takeItem hands the item over to the caller, hence the delete; removeItem
    // frees the ring's own.
    for (int at = end - 1; at >= index; --at) {
        if (QListWidget *list = List(control))
            delete list->takeItem(at);
        else
            Ring(control)->removeItem(at);
    }
    return UIE_no_error;
}

// Copies the item's value out while on the UI thread, so the GetValueFromIndex calls can check and
// convert it afterwards without touching the record.
int Value_at(int panel, int control, int index, Ui_value *value)
{
    return With_list(panel, control, [&](Ui_control &record) {
        if (index < 0 || index >= static_cast<int>(record.items.size()))
            return UIE_invalid_value;
        *value = record.items[index].value;
        return UIE_no_error;
    });
}

}  // namespace

bool Ui_Is_list(const Ui_control &control)
{
    return control.kind == CTRL_LIST_BOX || control.kind == CTRL_RING;
}

int Ui_Selected_index(const Ui_control &control)
{
    // No items means -1 whatever the widget says.
    if (control.items.empty())
        return -1;
    if (QListWidget *list = List(control))
        return list->currentRow();
    return Ring(control)->currentIndex();
}

// Selects without raising a commit. Index -1 is refused like any other outside the items, so this
// cannot clear a selection.
int Ui_Select_index(Ui_control &control, int index)
{
    if (index < 0 || index >= static_cast<int>(control.items.size()))
        return UIE_invalid_value;
    QSignalBlocker quiet(control.widget);
    if (QListWidget *list = List(control))
        list->setCurrentRow(index);
    else
        Ring(control)->setCurrentIndex(index);
    if (auto *ring = qobject_cast<Ring_widget *>(control.widget.data()))
        ring->Follow_item();
    return UIE_no_error;
}

// Takes the first match: when several items carry the same value, the lowest index is selected.
int Ui_Select_value(Ui_control &control, const Ui_value &value)
{
    for (std::size_t index = 0; index < control.items.size(); ++index)
        if (control.items[index].value.Same_as(value))
            return Ui_Select_index(control, static_cast<int>(index));
    return UIE_invalid_value;   // no item carries it: the selection stays
}

int Ui_Insert_item(Ui_control &control, int index, const std::string &label,
                   const Ui_value &value)
{
    int size = static_cast<int>(control.items.size());
    // -1 appends. It is resolved before the range check, which also accepts index == size: with 3
    // items, both -1 and 3 put the new one last.
    if (index == -1)
        index = size;
    if (index < 0 || index > size)
        return UIE_invalid_value;
    // Needed here as well as in With_list, because this function can be called directly with a
    // record.
    Connect_selection(control);
    // Blocks only what the widget itself emits. Inserting can change the current row, and without
    // this the program's own insertion would reach the commit lambda.
    QSignalBlocker quiet(control.widget);
    control.items.insert(control.items.begin() + index, Ui_list_item{label, value});
    QString text = QString::fromStdString(label);
    if (QListWidget *list = List(control)) {
        list->insertItem(index, text);
        if (list->currentRow() < 0)
            list->setCurrentRow(0);   // a list with items always has one selected
    } else {
        Ring(control)->insertItem(index, text);
        static_cast<Ring_widget *>(Ring(control))->Follow_item();
    }
    return UIE_no_error;
}

void Ui_Clear_items(Ui_control &control)
{
    // Clearing drops the selection too; blocked signals keep that from looking like a choice by
    // the user.
    QSignalBlocker quiet(control.widget);
    control.items.clear();
    if (QListWidget *list = List(control))
        list->clear();
    else if (QComboBox *ring = Ring(control))
        ring->clear();
}

// ---- the public calls

int GetCtrlIndex(int panel, int control, int *index)
{
    return With_list(panel, control, [&](Ui_control &record) {
        if (!index)
            return UIE_invalid_value;
        *index = Ui_Selected_index(record);
        return UIE_no_error;
    });
}

int SetCtrlIndex(int panel, int control, int index)
{
    return With_list(panel, control,
                     [&](Ui_control &record) { return Ui_Select_index(record, index); });
}

int GetNumListItems(int panel, int control, int *count)
{
    return With_list(panel, control, [&](Ui_control &record) {
        if (!count)
            return UIE_invalid_value;
        *count = static_cast<int>(record.items.size());
        return UIE_no_error;
    });
}

int ClearListCtrl(int panel, int control)
{
    return With_list(panel, control, [&](Ui_control &record) {
        Ui_Clear_items(record);
        return UIE_no_error;
    });
}

// The overload picks the type stored with the item: this one keeps an int, the others a double or
// a text. A null label is stored as an empty one.
int InsertListItem(int panel, int control, int index, const char *label, int value)
{
    return With_list(panel, control, [&](Ui_control &record) {
        return Ui_Insert_item(record, index, label ? label : "", Ui_value::Of_int(value));
    });
}

int InsertListItem(int panel, int control, int index, const char *label, double value)
{
    return With_list(panel, control, [&](Ui_control &record) {
        return Ui_Insert_item(record, index, label ? label : "", Ui_value::Of_double(value));
    });
}

int InsertListItem(int panel, int control, int index, const char *label, const char *value)
{
    return With_list(panel, control, [&](Ui_control &record) {
        return Ui_Insert_item(record, index, label ? label : "", Ui_value::Of_text(value));
    });
}

int DeleteListItem(int panel, int control, int index, int count)
{
    return With_list(panel, control,
                     [&](Ui_control &record) { return Delete_items(record, index, count); });
}

int GetLabelFromIndex(int panel, int control, int index, char *label)
{
    return With_list(panel, control, [&](Ui_control &record) {
        if (!label || index < 0 || index >= static_cast<int>(record.items.size()))
            return UIE_invalid_value;
        std::strcpy(label, record.items[index].label.c_str());
        return UIE_no_error;
    });
}

// Reads a numeric value, int or double. A text item gives UIE_invalid_value, and on an error the
// caller's variable is left as it was.
int GetValueFromIndex(int panel, int control, int index, double *value)
{
    Ui_value read;
    int result = Value_at(panel, control, index, &read);
    if (result != UIE_no_error)
        return result;
    if (!value || !read.Is_number())
        return UIE_invalid_value;
    *value = read.number;
    return UIE_no_error;
}

int GetValueFromIndex(int panel, int control, int index, int *value)
{
    double number = 0;
    int result = GetValueFromIndex(panel, control, index, &number);
    // The conversion drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. A value
    // inserted as an int comes back exactly, since a double holds each 32-bit int.
    if (result == UIE_no_error && value)
        *value = static_cast<int>(number);
    return result;
}

int GetValueFromIndex(int panel, int control, int index, char *value)
{
    Ui_value read;
    int result = Value_at(panel, control, index, &read);
    if (result != UIE_no_error)
        return result;
    if (!value)
        return UIE_invalid_value;
    // Format turns a number into text, so this overload serves numeric items as well as text ones.
    std::strcpy(value, read.Format().c_str());
    return UIE_no_error;
}

int GetLabelFromIndexSize(int panel, int control, int index, char *label, std::size_t size)
{
    return With_list(panel, control, [&](Ui_control &record) {
        if (!label || size == 0 || index < 0 || index >= static_cast<int>(record.items.size()))
            return UIE_invalid_value;
        // Writes at most size - 1 characters and the closing zero: with size 4, "abcdef" arrives
        // as "abc". A shortened label still counts as success.
        std::snprintf(label, size, "%s", record.items[index].label.c_str());
        return UIE_no_error;
    });
}

int GetValueFromIndexSize(int panel, int control, int index, char *value, std::size_t size)
{
    Ui_value read;
    int result = Value_at(panel, control, index, &read);
    if (result != UIE_no_error)
        return result;
    if (!value || size == 0)
        return UIE_invalid_value;
    std::snprintf(value, size, "%s", read.Format().c_str());
    return UIE_no_error;
}
