// userint keyboard: the Tab order of a panel's controls, and Escape and Enter on a panel.
//
// Controls are made in the order the resource file lists them, which is not the order a user
// reads them in; Tab follows reading order instead: rows from top to bottom, and left to right
// within a row. A panel may name a close button (pressed by Escape and by the window's close
// box) and a default button (pressed by Enter when the focused control does not use the key).
#include "platform/userint_model.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

// Controls whose tops lie this close belong to one row, so that a field and the button
// beside it (drawn a few pixels lower to line up their texts) follow each other.
constexpr int Row_tolerance = 10;

bool Takes_focus(const QWidget *widget)
{
    return widget && (widget->focusPolicy() & Qt::TabFocus);
}

QAbstractButton *Button_of(Ui_panel &panel, int number)
{
    Ui_control *control = number > 0 ? Ui_Ctrl(panel.handle, number) : nullptr;
    return control ? qobject_cast<QAbstractButton *>(control->widget.data()) : nullptr;
}

// Pressing a button from the keyboard is a click: the same commit a mouse gives.
bool Press(QAbstractButton *button)
{
    if (!button || !button->isEnabled() || button->isHidden())
        return false;
    button->click();
    return true;
}

}  // namespace

void Ui_Order_tab(Ui_panel &panel)
{
    std::vector<QWidget *> widgets;
    for (auto &[number, control] : panel.controls)
        if (Takes_focus(control->widget))
            widgets.push_back(control->widget);
    std::sort(widgets.begin(), widgets.end(),
              [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    // Rows: a control starts a new row when its top lies below the row's first top.
    std::vector<std::vector<QWidget *>> rows;
    for (QWidget *widget : widgets) {
        if (rows.empty() || widget->y() > rows.back().front()->y() + Row_tolerance)
            rows.emplace_back();
        rows.back().push_back(widget);
    }
    QWidget *previous = nullptr;
    for (std::vector<QWidget *> &row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        for (QWidget *widget : row) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

void Ui_Set_default_button(Ui_panel &panel, int control)
{
    if (auto *old = qobject_cast<QPushButton *>(Button_of(panel, panel.default_control)))
        old->setDefault(false);
    panel.default_control = control;
    if (auto *button = qobject_cast<QPushButton *>(Button_of(panel, control)))
        button->setDefault(true);
}

bool Ui_Press_close_button(Ui_panel &panel)
{
    return Press(Button_of(panel, panel.close_control));
}

bool Ui_Panel_key(Ui_panel &panel, const QKeyEvent &event)
{
    if (event.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Escape:
        // Escape closes a dialog as its close box does; the main window stays.
        if (!panel.dialog && panel.close_control == 0)
            return false;
        if (panel.window)
            panel.window->close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Press(Button_of(panel, panel.default_control));
    }
    return false;
}
