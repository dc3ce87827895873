// userint events: calling the program's callbacks for what the user does, the timer, and the
// run-time calls (ProcessSystemEvents, QuitUserInterface, system attributes, wait cursor).
//
// Every callback runs through Ui_Fire_control / Ui_Fire_panel, which count how deep callbacks
// are nested: the widgets of panels discarded meanwhile are deleted only once none runs.
#include "platform/userint_model.h"
#include "platform/webbrowser.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

// Turns mouse presses and focus loss on a control's widgets into its callback's events.
class User_event_filter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        int event_code = Event_code(event);
        if (event_code == EVENT_NONE)
            return false;
        int panel = watched->property("skyrell_panel").toInt();
        int control = watched->property("skyrell_control").toInt();
        Ui_control *record = Ui_Ctrl(panel, control);
        if (!record)
            return false;
        // On a table, a click names its cell as the original does: row in the first event
        // data, column in the second, both 0 when the click hit no cell.
        Point clicked{0, 0};
        if (event_code != EVENT_LOST_FOCUS)
            clicked = Update_active_cell(*record, static_cast<QMouseEvent *>(event));
        Ui_Fire_control(panel, control, event_code, clicked.y, clicked.x);
        return false;   // the widget still handles the event itself
    }

private:
    static int Event_code(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto button = static_cast<const QMouseEvent *>(event)->button();
            return button == Qt::LeftButton    ? EVENT_LEFT_CLICK
                   : button == Qt::RightButton ? EVENT_RIGHT_CLICK
                                               : EVENT_NONE;
        }
        case QEvent::MouseButtonDblClick:
            return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton
                       ? EVENT_LEFT_DOUBLE_CLICK
                       : EVENT_NONE;
        case QEvent::FocusOut:
            return EVENT_LOST_FOCUS;
        default:
            return EVENT_NONE;
        }
    }

    // The filter sees a click before the table does: make the clicked cell the active one
    // first, so the callback's GetActiveTableCell names it.
    static Point Update_active_cell(Ui_control &record, QMouseEvent *event)
    {
        if (record.kind != CTRL_TABLE)
            return Point{0, 0};
        auto *table = static_cast<QTableWidget *>(record.widget.data());
        QModelIndex index = table->indexAt(event->position().toPoint());
        if (!index.isValid())
            return Point{0, 0};
        QSignalBlocker quiet(table);
        table->setCurrentCell(index.row(), index.column());
        return Point{index.column() + 1, index.row() + 1};
    }
};

User_event_filter &Filter()
{
    static User_event_filter filter;
    return filter;
}

void Watch(QObject *object, const Ui_control &control)
{
    object->setProperty("skyrell_panel", control.panel);
    object->setProperty("skyrell_control", control.number);
    object->installEventFilter(&Filter());
}

}  // namespace

void Ui_Watch_user_events(Ui_control &control)
{
    Watch(control.widget, control);
    // Item views and text boxes take their mouse events in a viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control.widget.data()))
        Watch(area->viewport(), control);
}

int Ui_Fire_control(int panel, int control, int event, int eventData1, int eventData2)
{
    Ui_control *record = Ui_Ctrl(panel, control);
    if (!record)
        return UIE_invalid_handle;
    CtrlCallbackPtr callback = record->callback;
    void *data = record->callback_data;
    if (!callback)
        return 0;
    // The record may be gone when the callback returns (it may discard its panel).
    ++Ui().callback_depth;
    int result = callback(panel, control, event, data, eventData1, eventData2);
    --Ui().callback_depth;
    return result;
}

int Ui_Fire_panel(int panel, int event, int eventData1, int eventData2)
{
    Ui_panel *record = Ui_Panel(panel);
    if (!record)
        return UIE_invalid_handle;
    PanelCallbackPtr callback = record->callback;
    void *data = record->callback_data;
    if (!callback)
        return 0;
    ++Ui().callback_depth;
    int result = callback(panel, event, data, eventData1, eventData2);
    --Ui().callback_depth;
    return result;
}

void Ui_Tick_timer(int panel, int control)
{
    // A popup's event loop runs our timers too, and once the program polls the ticks go on
    // under it. A tick is never entered again while one runs (its popups wait until it has
    // returned, so none holds it; a tick that comes then is dropped, not delayed), and before
    // the program polls a tick under a start-up popup is dropped likewise.
    static bool ticking = false;
    if (ticking || !Runtime_Background_may_run())
        return;
    ticking = true;
    Runtime_Run_background([panel, control] {
        Ui_Fire_control(panel, control, EVENT_TIMER_TICK);
        ticking = false;
    });
    ticking = false;
}

void Ui_Bury(QObject *object)
{
    if (object)
        Ui().graveyard.emplace_back(object);
}

void Ui_Bury_dead()
{
    std::vector<QPointer<QObject>> dead;
    dead.swap(Ui().graveyard);
    for (QPointer<QObject> &object : dead)
        delete object.data();   // a child buried with its parent is already gone (null)
}

// ---- the public calls

int ProcessSystemEvents()
{
    return Ui_call([] {
        Runtime_Application();
        if (Ui().callback_depth == 0) {
            Ui_Bury_dead();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Runtime_Note_polling();
        bool handled = false;
        if (QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher())
            handled = dispatcher->processEvents(QEventLoop::AllEvents);
        if (Runtime_Drain_posted() > 0 || handled)
            Runtime_Note_work_done();
        return 0;
    });
}

int QuitUserInterface(int status)
{
    Ui_call([] {
        Runtime_Run_shutdown_hooks();
        return 0;
    });
    // A started web engine is ended in the order it requires: the pages, their profile, then
    // the application, whose end stops the engine's threads and its renderer process. Left
    // running until the process exits, those threads went on using objects that the exit was
    // already destroying, and now and then the heap was found damaged.
    if (Browser_Engine_loaded() && Runtime_On_ui_thread()) {
        Browser_Release_engine();
        // The application's end deletes no window the program left loaded, and afterwards
        // nothing refers to their widgets: they go first.
        Ui_Discard_all_panels();
        Runtime_End_application();
    }
    return 0;
}

int SetSystemAttribute(int attribute, int value)
{
    // Both are accepted and change nothing here.
    return attribute == ATTR_SYSTEM_1405 || attribute == ATTR_SYSTEM_1420 ? UIE_no_error
                                                                           : UIE_invalid_attribute;
}

int SetWaitCursor(int on)
{
    return Ui_call([&] {
        bool wanted = on != 0;
        if (wanted == Ui().wait_cursor)
            return 0;
        Ui().wait_cursor = wanted;
        if (wanted)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
        return 0;
    });
}

int GetWaitCursorState()
{
    return Ui_call([] { return Ui().wait_cursor ? 1 : 0; });
}
