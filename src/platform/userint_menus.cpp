// userint menus: the menu bar of a panel, its items addressed by number, and running an
// item's callback.
//
// Check marks belong to the program: Qt would toggle a checkable action when it is chosen,
// so the mark is put back to what the program set before the callback runs.
#include "platform/userint_internal.h"
#include "platform/userint_model.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

namespace {

// Keeps menu bars in a map by handle and each bar's items in a map by number, beside the Qt menus
// that show them. A bar is created for a panel's window first, then drop-downs are added, then
// items by drop-down index. Choosing an item makes its QAction call Userint_Run_menu_item with the
// two numbers, which looks the record up again and runs the callback. The attribute calls reach
// the same records through With_item on the UI thread.
Ui_menu_bar *Menu_bar(int handle)
{
    if (handle <= 0)
        return nullptr;
    auto found = Ui().menu_bars.find(handle);
    return found == Ui().menu_bars.end() ? nullptr : found->second.get();
}

Ui_menu_item *Menu_item(int menuBar, int item)
{
    Ui_menu_bar *bar = Menu_bar(menuBar);
    if (!bar)
        return nullptr;
    auto found = bar->items.find(item);
    return found == bar->items.end() ? nullptr : &found->second;
}

// Tells the two failures apart: an unknown bar is UIE_invalid_handle, an unknown item
// UIE_invalid_value. An item whose QAction was already deleted counts as unknown, so the calls
// below can use the action unchecked.
template <typename Call>
int With_item(int menuBar, int item, Call &&call)
{
    return Ui_call([&] {
        if (!Menu_bar(menuBar))
            return UIE_invalid_handle;
        Ui_menu_item *record = Menu_item(menuBar, item);
        return record && record->action ? call(*record) : UIE_invalid_value;
    });
}

}  // namespace

// Gives the panel's existing bar when it has one, so a second call returns the same handle. Child
// panels have no window and get UIE_invalid_handle.
int Ui_Create_menu_bar(int panel)
{
    Ui_panel *owner = Ui_Panel(panel);
    if (!owner || !owner->window)
        return UIE_invalid_handle;
    if (owner->menu_bar)
        return owner->menu_bar;
    auto bar = std::make_unique<Ui_menu_bar>();
    bar->handle = Ui().next_menu_bar++;
    bar->panel = panel;
    bar->bar = new QMenuBar;
    // The window takes ownership of the QMenuBar; the record only watches it through a QPointer.
    owner->window->setMenuBar(bar->bar);
    owner->menu_bar = bar->handle;
    int handle = bar->handle;
    Ui().menu_bars[handle] = std::move(bar);
    return handle;
}

int Ui_Add_menu(int menuBar, const std::string &title)
{
    Ui_menu_bar *bar = Menu_bar(menuBar);
    if (!bar)
        return UIE_invalid_handle;
    // Alt and the title's first letter opens a menu from the keyboard (a '&' in the title is
    // shown as itself).
    QString text = QString::fromStdString(title).replace("&", "&&");
    // The doubling above must come before this '&' is put in front, or the mnemonic would be
    // doubled too: "R&D" becomes "&R&&D", shown as R&D with R as its key.
    bar->bar->addMenu(text.isEmpty() ? text : "&" + text);
    return static_cast<int>(bar->bar->actions().size()) - 1;
}

int Ui_Add_menu_item(int menuBar, int menuIndex, int number, const std::string &label,
                     bool checkable, bool separator, MenuCallbackPtr callback)
{
    Ui_menu_bar *bar = Menu_bar(menuBar);
    if (!bar)
        return UIE_invalid_handle;
    QList<QAction *> menus = bar->bar->actions();
    if (menuIndex < 0 || menuIndex >= menus.size() || !menus[menuIndex]->menu())
        return UIE_invalid_value;
    QMenu *menu = menus[menuIndex]->menu();
    // Handled before the number is checked: a separator needs no number and gets no record, so it
    // cannot be addressed later.
    if (separator) {
        menu->addSeparator();
        return UIE_no_error;
    }
    // Numbers are unique across the whole bar, not just within one drop-down, because the items
    // share one map.
    if (number <= 0 || bar->items.count(number))
        return UIE_invalid_value;
    QAction *action = menu->addAction(QString::fromStdString(label));
    action->setCheckable(checkable);
    Ui_menu_item &item = bar->items[number];
    item.number = number;
    item.action = action;
    item.callback = callback;
    // Captures numbers instead of a pointer to the record, so a signal arriving after the bar was
    // discarded finds nothing and returns.
    QObject::connect(action, &QAction::triggered, action,
                     [menuBar, number] { Userint_Run_menu_item(menuBar, number); });
    return UIE_no_error;
}

void Ui_Discard_menu_bar(int menuBar)
{
    Ui().menu_bars.erase(menuBar);   // the QMenuBar goes with its window
}

void Userint_Run_menu_item(int menuBar, int item)
{
    Ui_menu_bar *bar = Menu_bar(menuBar);
    Ui_menu_item *record = Menu_item(menuBar, item);
    if (!bar || !record)
        return;
    // By the time triggered arrives, Qt has already flipped the mark. setChecked emits toggled but
    // not triggered, so putting it back does not run this function again. It happens even for an
    // item without a callback.
    if (record->action && record->action->isCheckable())
        record->action->setChecked(record->checked);
    // Everything the call needs is copied first: the callback may discard its own panel, and bar
    // and record would then point to freed memory.
    MenuCallbackPtr callback = record->callback;
    void *data = record->callback_data;
    int panel = bar->panel;
    if (!callback)
        return;
    // While the depth is above zero, widgets of discarded panels are kept, so the QAction whose
    // signal is being handled outlives the callback.
    ++Ui().callback_depth;
    callback(menuBar, item, data, panel);
    --Ui().callback_depth;
}

int Userint_Menu_bar_panel(int menuBar)
{
    Ui_menu_bar *bar = Menu_bar(menuBar);
    return bar ? bar->panel : 0;
}

int GetMenuBarAttribute(int menuBar, int item, int attribute, int *value)
{
    return With_item(menuBar, item, [&](Ui_menu_item &record) {
        if (!value)
            return UIE_invalid_value;
        switch (attribute) {
        // Read from the record, which holds what the program set; the dimmed state has no field
        // there and is the action's enabled state inverted.
        case ATTR_CHECKED: *value = record.checked; return UIE_no_error;
        case ATTR_DIMMED: *value = !record.action->isEnabled(); return UIE_no_error;
        }
        return UIE_invalid_attribute;
    });
}

int GetMenuBarAttribute(int menuBar, int item, int attribute, char *value)
{
    return With_item(menuBar, item, [&](Ui_menu_item &record) {
        if (!value)
            return UIE_invalid_value;
        if (attribute != ATTR_ITEM_NAME)
            return UIE_invalid_attribute;
        std::strcpy(value, record.action->text().toUtf8().constData());
        return UIE_no_error;
    });
}

int SetMenuBarAttribute(int menuBar, int item, int attribute, int value)
{
    return With_item(menuBar, item, [&](Ui_menu_item &record) {
        switch (attribute) {
        case ATTR_CHECKED:
            // The record is updated along with the action, since Userint_Run_menu_item restores
            // the mark from it.
            record.checked = value != 0;
            // Qt ignores setChecked on an action that is not checkable, so an item created without
            // a mark is made checkable first. It stays so even when the value is 0.
            record.action->setCheckable(true);
            record.action->setChecked(record.checked);
            return UIE_no_error;
        case ATTR_DIMMED:
            record.action->setEnabled(!value);
            return UIE_no_error;
        }
        return UIE_invalid_attribute;
    });
}

int SetMenuBarAttribute(int menuBar, int item, int attribute, const char *value)
{
    return With_item(menuBar, item, [&](Ui_menu_item &record) {
        if (attribute != ATTR_ITEM_NAME)
            return UIE_invalid_attribute;
        // The text is set as given, so a '&' in it marks a shortcut letter here, unlike in the
        // menu titles. Null gives an empty name.
        record.action->setText(QString::fromUtf8(value ? value : ""));
        return UIE_no_error;
    });
}
