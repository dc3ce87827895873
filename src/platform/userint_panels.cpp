// userint panels: creating, showing, discarding panels and their attributes.
//
// A top-level panel is a QMainWindow whose central widget is a scroll area around the client
// widget that holds the controls; the menu bar and toolbars sit outside the client area. A
// child panel is a scroll area inside its parent's client widget.
#include "platform/userint_internal.h"
#include "platform/userint_model.h"
#include "platform/widgets.h"

#include <cstdio>

#include "platform/log.h"

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool Answers_own_size(Ui_panel &panel);

// The close box and the user's resizing become panel events; the window itself never closes.
class Panel_window : public QMainWindow {
public:
    explicit Panel_window(int handle) : handle_(handle) {}

protected:
    // A panel that names a close button closes by it; any other tells its callback.
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        Ui_panel *panel = Ui_Panel(handle_);
        if (panel && Ui_Press_close_button(*panel))
            return;
        Ui_Fire_panel(handle_, EVENT_CLOSE);
    }
    // Keys the focused control left unused (Escape, Enter) come up to the window.
    void keyPressEvent(QKeyEvent *event) override
    {
        Ui_panel *panel = Ui_Panel(handle_);
        if (panel && Ui_Panel_key(*panel, *event))
            event->accept();
        else
            QMainWindow::keyPressEvent(event);
    }
    // The window manager minimises and restores a window on its own (its button, a taskbar):
    // the zoom attribute follows, so what the program reads is what the user sees.
    void changeEvent(QEvent *event) override
    {
        QMainWindow::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange)
            return;
        Ui_panel *panel = Ui_Panel(handle_);
        if (panel && panel->shown && isVisible())
            panel->zoom = isMinimized() ? 1 : 0;
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QMainWindow::resizeEvent(event);
        Ui_panel *panel = Ui_Panel(handle_);
        if (!panel || !panel->scroll || !isVisible())
            return;
        if (!event->spontaneous() || Answers_own_size(*panel))
            return;
        panel->asked = panel->scroll->size();   // the user's size is the one to keep now
        Ui_Fire_panel(handle_, EVENT_PANEL_SIZE);
    }

private:
    int handle_;
};

// What a window adds around its client area: menu bar and toolbars. Measured when shown;
// estimated from size hints while hidden, since a hidden window has had no layout pass.
QSize Window_chrome(const Ui_panel &panel)
{
    QMainWindow *window = panel.window;
    if (window->isVisible())
        return window->size() - panel.scroll->size();
    int width = 0, height = 0;
    if (QWidget *bar = window->menuWidget(); bar && !bar->isHidden())
        height += bar->sizeHint().height();
    for (QToolBar *toolbar : window->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (toolbar->isHidden())
            continue;
        Qt::ToolBarArea area = window->toolBarArea(toolbar);
        if (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea)
            height += toolbar->sizeHint().height();
        else
            width += toolbar->sizeHint().width();
    }
    return {width, height};
}

// A window's client area is the room it gives its panel, scroll bars included: they appear
// inside it, so a user who drags the window back to the size that holds the panel gets it
// whole again and no scroll bar. A room within a pixel of the size asked is that size: on a
// screen scaled by a fraction (1.5) the window system rounds a window's size to whole screen
// pixels, and the panel must not read that as too small for its contents.
QSize Client_size(const Ui_panel &panel)
{
    if (!panel.window)
        return panel.scroll->size();
    if (!panel.window->isVisible())
        return {panel.client_width, panel.client_height};
    QSize room = panel.scroll->size();
    QSize off = room - panel.asked;
    bool rounded =
        panel.asked.isValid() && std::abs(off.width()) <= 1 && std::abs(off.height()) <= 1;
    return rounded ? panel.asked : room;
}

// A dialog's layout is fixed: the window manager offers neither resizing nor maximising it
// (its size hints say so). The program itself still sizes it.
void Resize_window(Ui_panel &panel, QSize size)
{
    QMainWindow *window = panel.window;
    if (!panel.dialog) {
        window->resize(size);
        return;
    }
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    window->setFixedSize(window->size());
}

// The window system's answer to a size the program asked (a spontaneous resize soon after it)
// is no user's resize. When it came back a pixel short (rounded down to the screen's pixels),
// the window asks once for a pixel more, so that the panel is never cut by that pixel.
bool Answers_own_size(Ui_panel &panel)
{
    if (!panel.awaiting_answer)
        return false;
    panel.awaiting_answer = false;
    QSize short_by = panel.asked - panel.scroll->size();
    if (std::abs(short_by.width()) > 1 || std::abs(short_by.height()) > 1)
        return false;
    // Asking the same size again would bring the same answer: a pixel beyond it.
    QSize more(short_by.width() > 0 ? short_by.width() + 1 : 0,
               short_by.height() > 0 ? short_by.height() + 1 : 0);
    if (!more.isNull()) {
        Resize_window(panel, panel.window->size() + more);
        panel.awaiting_answer = true;   // its answer may come in turn
    }
    return true;
}

// A child panel lies in its parent's client area: shown, moved or resized, the parent's scroll
// area is fitted to its children again.
void Refit_parent(const Ui_panel &panel)
{
    if (Ui_panel *parent = Ui_Panel(panel.parent))
        Ui_Fit_client(*parent);
}

// A window's size in layout units rounds to whole pixels once, while the places and sizes of
// the panels and controls it was measured to hold round one by one: on a scaled layout their
// far edge can come out a pixel past the window's size. The window gives that pixel, so what
// the size was meant to hold shows whole; the size read back stays the one asked.
QSize Holding_size(const Ui_panel &panel, QSize asked)
{
    if (panel.pixels || Ui_Layout_scale() == 1.0)
        return asked;
    QSize needed = panel.client->minimumSize();
    if (needed.width() - asked.width() == 1)
        asked.setWidth(needed.width());
    if (needed.height() - asked.height() == 1)
        asked.setHeight(needed.height());
    return asked;
}

void Set_client_size(Ui_panel &panel, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!panel.window) {
        panel.scroll->resize(width, height);
        Refit_parent(panel);
        return;
    }
    panel.client_width = width;
    panel.client_height = height;
    panel.asked = QSize(width, height);
    panel.awaiting_answer = panel.window->isVisible();
    Resize_window(panel, Holding_size(panel, QSize(width, height)) + Window_chrome(panel));
    // A window that grows past the screen's right or bottom edge moves left or up as far as
    // it needs (never past the left or top edge), so what it grew for is in sight; under a
    // window manager its frame (title bar, borders) counts.
    if (QScreen *screen = panel.window->screen()) {
        QRect room = screen->availableGeometry();
        QRect frame = panel.window->frameGeometry();
        int over_right = frame.right() - room.right();
        int over_bottom = frame.bottom() - room.bottom();
        QPoint place = frame.topLeft();
        if (over_right > 0 && frame.left() > room.left())
            place.setX(std::max(room.left(), frame.left() - over_right));
        if (over_bottom > 0 && frame.top() > room.top())
            place.setY(std::max(room.top(), frame.top() - over_bottom));
        if (place != frame.topLeft())
            panel.window->move(place);
    }
}

QPoint Client_position(const Ui_panel &panel)
{
    if (!panel.window)
        return panel.scroll->pos();
    if (!panel.window->isVisible())
        return {panel.left, panel.top};
    return panel.scroll->mapToGlobal(QPoint(0, 0));
}

void Set_client_position(Ui_panel &panel, int left, int top)
{
    if (!panel.window) {
        panel.scroll->move(left, top);
        Refit_parent(panel);
        return;
    }
    panel.left = left;
    panel.top = top;
    QPoint offset = panel.window->isVisible()
                        ? panel.scroll->mapToGlobal(QPoint(0, 0)) - panel.window->pos()
                        : QPoint(0, Window_chrome(panel).height());
    panel.window->move(QPoint(left, top) - offset);
}

// A child panel's place inside its parent scales with the layout; a window's place is on the
// screen, in the screen's own pixels.
int Position_to_pixels(const Ui_panel &panel, int value)
{
    return panel.window ? value : Ui_To_pixels(&panel, value);
}

int Position_to_units(const Ui_panel &panel, int value)
{
    return panel.window ? value : Ui_To_units(&panel, value);
}

void Apply_backcolor(Ui_panel &panel)
{
    QPalette palette = panel.client->palette();
    bool fill = panel.backcolor != VAL_TRANSPARENT;
    if (fill) {
        QColor back = QColor::fromRgb(QRgb(panel.backcolor));
        palette.setColor(QPalette::Window, back);
        // Texts given no colour of their own are black or white, whichever reads on the
        // panel: a dark back colour would otherwise swallow the style's black captions.
        bool light = Contrast_ratio(Qt::black, back) >= Contrast_ratio(Qt::white, back);
        palette.setColor(QPalette::Active, QPalette::WindowText, light ? Qt::black : Qt::white);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, light ? Qt::black : Qt::white);
    }
    panel.client->setPalette(palette);
    panel.client->setAutoFillBackground(fill);
    panel.scroll->viewport()->setPalette(palette);
}

// The bars lie inside the client area. One bar takes room from the other direction, so while
// one is on, the other comes too if the panel then no longer fits that way: nothing of the
// panel is ever out of reach under a bar.
void Apply_scroll_bars(Ui_panel &panel)
{
    auto policy = [&](int bar) {
        return panel.scroll_bars & bar ? Qt::ScrollBarAlwaysOn
               : panel.scroll_bars     ? Qt::ScrollBarAsNeeded
                                       : Qt::ScrollBarAlwaysOff;
    };
    panel.scroll->setHorizontalScrollBarPolicy(policy(1));
    panel.scroll->setVerticalScrollBarPolicy(policy(2));
}

// Changing window flags hides a window; show it again as it was.
void Set_window_flag(Ui_panel &panel, Qt::WindowType flag, bool on)
{
    if (!panel.window || panel.window->windowFlags().testFlag(flag) == on)
        return;
    bool was_visible = panel.window->isVisible();
    panel.window->setWindowFlag(flag, on);
    if (was_visible)
        panel.window->show();
}

// The main window is the first top-level panel that is not a dialog: the one a dialog is
// shown above, so a dialog opened before the main window appears is not left behind it.
QMainWindow *Main_window_other_than(const Ui_panel *dialog)
{
    for (const auto &[handle, panel] : Ui().panels)
        if (panel.get() != dialog && panel->window && !panel->dialog)
            return panel->window;
    return nullptr;
}

// What a dialog or a popup opens from: the dialog shown last that is still open (a search
// from the location settings brings its list of cities, a question its popup), else the
// main window.
QMainWindow *Owner_other_than(const Ui_panel *dialog)
{
    const Ui_panel *last = nullptr;
    for (const auto &[handle, panel] : Ui().panels)
        if (panel.get() != dialog && panel->dialog && panel->shown && panel->window &&
            panel->window->isVisible() && (!last || panel->shown_at > last->shown_at))
            last = panel.get();
    return last ? last->window.data() : Main_window_other_than(dialog);
}

// The window manager learns of the owner from the window itself (WM_TRANSIENT_FOR), which the
// window system writes when the window is shown: set it before every show.
void Keep_above_owner(Ui_panel &panel)
{
    QMainWindow *owner = Owner_other_than(&panel);
    if (!owner)
        return;
    owner->winId();
    panel.window->winId();
    panel.window->windowHandle()->setTransientParent(owner->windowHandle());
}

// Not every desktop keeps transient windows on top (a bare X server has nobody to do it),
// so showing the main window raises the dialogs that are open again; the last of them keeps
// the keyboard focus, as it had when it opened. false when none is open.
bool Raise_open_dialogs()
{
    QMainWindow *focus = nullptr;
    for (const auto &[handle, other] : Ui().panels)
        if (other->dialog && other->shown && other->window) {
            other->window->raise();
            focus = other->window;
        }
    if (focus)
        focus->activateWindow();
    return focus != nullptr;
}

void Show_panel(Ui_panel &panel)
{
    panel.shown = true;
    if (!panel.window) {
        panel.scroll->show();
        panel.scroll->raise();
        Refit_parent(panel);
        return;
    }
    QMainWindow *window = panel.window;
    bool coming_on_screen = !window->isVisible() || window->isMinimized();
    panel.shown_at = ++Ui().windows_shown;
    QSize wanted(panel.client_width, panel.client_height);
    Set_client_size(panel, wanted.width(), wanted.height());
    Set_client_position(panel, panel.left, panel.top);
    if (panel.dialog)
        Keep_above_owner(panel);
    if (panel.zoom == 1) {
        window->showMinimized();
    } else {
        // A window once minimised keeps that state while hidden; shown so, the window
        // manager would only put it in the taskbar.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
    // Now laid out: correct the estimate of the chrome so the client area has its size.
    if (panel.scroll->size() != wanted)
        Resize_window(panel, window->size() + wanted - panel.scroll->size());
    panel.client_width = wanted.width();
    panel.client_height = wanted.height();
    panel.asked = wanted;
    panel.awaiting_answer = true;
    if (panel.zoom == 1)
        return;
    window->raise();
    // A window brought on screen takes the keyboard focus, as the user asked for it; one
    // already there keeps things as they are. The main window leaves it to a dialog that is
    // open above it: asked for before the window is mapped, its own activation would be
    // carried out after the dialog's and put it over the dialog.
    if (panel.dialog)
        window->activateWindow();
    else if (!Raise_open_dialogs() && coming_on_screen)
        window->activateWindow();
}

// The window manager is asked to minimise a window once the callback that asked for it has
// run: hiding or restoring the window right after (the tray hides the window it minimises)
// then asks for nothing, where the two requests could cross on their way to the window
// manager and leave the window minimised instead of hidden, or the other way round.
void Minimise_soon(Ui_panel &panel)
{
    QTimer::singleShot(0, panel.window, [handle = panel.handle] {
        Ui_panel *record = Ui_Panel(handle);
        if (record && record->window && record->shown && record->zoom == 1 &&
            !record->window->isMinimized())
            record->window->showMinimized();
    });
}

void Hide_panel(Ui_panel &panel)
{
    panel.shown = false;
    if (panel.window) {
        panel.client_width = Client_size(panel).width();
        panel.client_height = Client_size(panel).height();
        panel.window->hide();
    } else {
        panel.scroll->hide();
    }
}

void Discard(int handle)
{
    Userint_state &ui = Ui();
    std::vector<int> children;
    for (auto &[child, record] : ui.panels)
        if (record->parent == handle)
            children.push_back(child);
    for (int child : children)
        Discard(child);
    auto found = ui.panels.find(handle);
    if (found == ui.panels.end())
        return;
    std::unique_ptr<Ui_panel> panel = std::move(found->second);
    ui.panels.erase(found);
    Ui_Discard_menu_bar(panel->menu_bar);
    QWidget *root = panel->window ? static_cast<QWidget *>(panel->window) : panel->scroll.data();
    if (root) {
        root->hide();
        for (auto &[number, control] : panel->controls)
            if (control->timer)
                control->timer->stop();
        Ui_Bury(root);
    }
}

int Set_panel_int(Ui_panel &panel, int attribute, int value)
{
    switch (attribute) {
    case ATTR_VISIBLE:
        value ? Show_panel(panel) : Hide_panel(panel);
        return UIE_no_error;
    case ATTR_WINDOW_ZOOM:
        panel.zoom = value ? 1 : 0;
        // Minimising or restoring never shows a hidden window.
        if (!panel.window || !panel.shown)
            return UIE_no_error;
        if (panel.zoom == 0)
            panel.window->showNormal();
        else
            Minimise_soon(panel);
        return UIE_no_error;
    case ATTR_HEIGHT:
        Set_client_size(panel, Client_size(panel).width(), Ui_To_pixels(&panel, value));
        return UIE_no_error;
    case ATTR_WIDTH:
        Set_client_size(panel, Ui_To_pixels(&panel, value), Client_size(panel).height());
        return UIE_no_error;
    case ATTR_LEFT:
        Set_client_position(panel, Position_to_pixels(panel, value), Client_position(panel).y());
        return UIE_no_error;
    case ATTR_TOP:
        Set_client_position(panel, Client_position(panel).x(), Position_to_pixels(panel, value));
        return UIE_no_error;
    case ATTR_SCROLL_BARS:
        if (value < 0 || value > 3)
            return UIE_invalid_value;
        panel.scroll_bars = value;
        Apply_scroll_bars(panel);
        return UIE_no_error;
    case ATTR_HSCROLL_OFFSET:
        panel.scroll->horizontalScrollBar()->setValue(value);
        return UIE_no_error;
    case ATTR_VSCROLL_OFFSET:
        panel.scroll->verticalScrollBar()->setValue(value);
        return UIE_no_error;
    case ATTR_BACKCOLOR:
        panel.backcolor = value;
        Apply_backcolor(panel);
        return UIE_no_error;
    case ATTR_TITLEBAR_VISIBLE:
        panel.titlebar = value ? 1 : 0;
        Set_window_flag(panel, Qt::FramelessWindowHint, !panel.titlebar);
        return UIE_no_error;
    case ATTR_FLOATING:
        panel.floating = value;
        Set_window_flag(panel, Qt::WindowStaysOnTopHint, value != 0);
        return UIE_no_error;
    case ATTR_PANEL_ACCEPTED_820:
    case ATTR_PANEL_ACCEPTED_624:
        panel.accepted[attribute] = value;
        return UIE_no_error;
    }
    return UIE_invalid_attribute;
}

int Get_panel_int(const Ui_panel &panel, int attribute, int *value)
{
    switch (attribute) {
    case ATTR_VISIBLE: *value = panel.shown; return UIE_no_error;
    case ATTR_WINDOW_ZOOM: *value = panel.zoom; return UIE_no_error;
    case ATTR_HEIGHT: *value = Ui_To_units(&panel, Client_size(panel).height()); return 0;
    case ATTR_WIDTH: *value = Ui_To_units(&panel, Client_size(panel).width()); return 0;
    case ATTR_LEFT: *value = Position_to_units(panel, Client_position(panel).x()); return 0;
    case ATTR_TOP: *value = Position_to_units(panel, Client_position(panel).y()); return 0;
    case ATTR_SCROLL_BARS: *value = panel.scroll_bars; return UIE_no_error;
    case ATTR_HSCROLL_OFFSET: *value = panel.scroll->horizontalScrollBar()->value(); return 0;
    case ATTR_VSCROLL_OFFSET: *value = panel.scroll->verticalScrollBar()->value(); return 0;
    case ATTR_BACKCOLOR: *value = panel.backcolor; return UIE_no_error;
    case ATTR_TITLEBAR_VISIBLE: *value = panel.titlebar; return UIE_no_error;
    case ATTR_FLOATING: *value = panel.floating; return UIE_no_error;
    case ATTR_PANEL_ACCEPTED_820:
    case ATTR_PANEL_ACCEPTED_624: {
        auto found = panel.accepted.find(attribute);
        *value = found == panel.accepted.end() ? 0 : found->second;
        return UIE_no_error;
    }
    }
    return UIE_invalid_attribute;
}

// Runs a call on a panel on the UI thread; an unknown handle (0 and negatives included) fails.
template <typename Call>
int With_panel(int panel, Call &&call)
{
    return Ui_call([&] {
        Ui_panel *record = Ui_Panel(panel);
        return record ? call(*record) : UIE_invalid_handle;
    });
}

void Set_title(Ui_panel &panel, const char *title)
{
    panel.title = title ? title : "";
    QString text = QString::fromStdString(panel.title);
    if (panel.window) {
        panel.window->setWindowTitle(text);
        panel.window->setAccessibleName(text);
    }
    panel.scroll->setAccessibleName(text);
}

}  // namespace

Userint_state &Ui()
{
    static Userint_state state;
    return state;
}

Ui_panel *Ui_Panel(int handle)
{
    if (handle <= 0)
        return nullptr;
    auto found = Ui().panels.find(handle);
    return found == Ui().panels.end() ? nullptr : found->second.get();
}

Ui_control *Ui_Ctrl(int panel, int control)
{
    Ui_panel *owner = Ui_Panel(panel);
    if (!owner || control <= 0)
        return nullptr;
    auto found = owner->controls.find(control);
    return found == owner->controls.end() ? nullptr : found->second.get();
}

// The original platform failed a call on a control that its panel lacks without a word, so a
// number the resource does not define went unnoticed. It is a programming error: reported
// on stderr in every build, and the call still fails.
Ui_control *Ui_Ctrl_reported(int panel, int control)
{
    Ui_control *record = Ui_Ctrl(panel, control);
    if (!record && Ui_Panel(panel)) {
        char where[32], reason[48];
        std::snprintf(where, sizeof where, "panel %d", panel);
        std::snprintf(reason, sizeof reason, "has no control %d", control);
        Log_Failure("userint", where, reason);
    }
    return record;
}

// The layout's coordinates are pixels at the usual desktop font (9 points at 96 dots per inch,
// 12 pixels). A user who chose a larger font gets the whole layout scaled with it, so that
// texts keep their room: fields, labels and panels grow together and nothing is cut or
// overlaps. Screen scaling (high-DPI) is Qt's own and leaves the font's logical size alone,
// so the two never add up. Measured once, with the first panel.
double Ui_Layout_scale()
{
    double &scale = Ui().layout_scale;
    if (scale <= 0) {
        constexpr double usual_font_pixels = 12.0;
        double ratio = QFontInfo(QApplication::font()).pixelSize() / usual_font_pixels;
        // A font a little larger than the usual one still fits the layout's margins.
        scale = ratio < 1.05 ? 1.0 : std::round(ratio * 20) / 20;
    }
    return scale;
}

int Ui_To_pixels(const Ui_panel *panel, int units)
{
    double scale = panel && panel->pixels ? 1.0 : Ui_Layout_scale();
    return scale == 1.0 ? units : static_cast<int>(std::lround(units * scale));
}

int Ui_To_units(const Ui_panel *panel, int pixels)
{
    double scale = panel && panel->pixels ? 1.0 : Ui_Layout_scale();
    return scale == 1.0 ? pixels : static_cast<int>(std::lround(pixels / scale));
}

// "Live_temp_display" reads "Live temp": words of the constant, without a trailing word that
// only names the kind of control.
std::string Ui_Readable_name(const std::string &constant)
{
    static const char *const kind_words[] = {"display", "button", "ring", "list", "box",
                                             "table", "timer", "ctrl", "control", "check",
                                             "toggle", "led", "picture", "canvas", "string",
                                             "numeric", "text", "msg", "input"};
    std::vector<std::string> words;
    std::string word;
    for (char c : constant + "_") {
        if (c == '_') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (words.size() > 1) {
        std::string last = QString::fromStdString(words.back()).toLower().toStdString();
        for (const char *kind : kind_words)
            if (last == kind) {
                words.pop_back();
                break;
            }
    }
    std::string name;
    for (const std::string &each : words)
        name += (name.empty() ? "" : " ") + each;
    return name;
}

void Ui_Fit_client(Ui_panel &panel)
{
    if (!panel.client)
        return;
    QRect bounds = panel.client->childrenRect();
    panel.client->setMinimumSize(std::max(0, bounds.right() + 1),
                                 std::max(0, bounds.bottom() + 1));
}

int Ui_Create_panel(int parent, const char *title, int top, int left, int height, int width)
{
    Ui_panel *parent_panel = nullptr;
    if (parent != 0 && !(parent_panel = Ui_Panel(parent)))
        return UIE_invalid_handle;
    Userint_state &ui = Ui();
    auto panel = std::make_unique<Ui_panel>();
    panel->handle = ui.next_panel++;
    panel->parent = parent;
    if (parent_panel) {
        panel->scroll = new QScrollArea(parent_panel->client);
        panel->scroll->hide();
    } else {
        panel->window = new Panel_window(panel->handle);
        panel->scroll = new QScrollArea;
        panel->window->setCentralWidget(panel->scroll);
    }
    panel->scroll->setFrameShape(QFrame::NoFrame);
    panel->scroll->setWidgetResizable(true);
    panel->client = new QWidget;
    panel->scroll->setWidget(panel->client);
    Ui_panel &made = *panel;
    ui.panels[made.handle] = std::move(panel);
    Apply_scroll_bars(made);
    Apply_backcolor(made);
    Set_title(made, title);
    Set_client_position(made, Position_to_pixels(made, left), Position_to_pixels(made, top));
    Set_client_size(made, Ui_To_pixels(&made, width > 0 ? width : 300),
                    Ui_To_pixels(&made, height > 0 ? height : 200));
    return made.handle;
}

// ---- the public calls

int NewPanel(int parentPanel, const char *title, int top, int left, int height, int width)
{
    return Ui_call([&] { return Ui_Create_panel(parentPanel, title, top, left, height, width); });
}

int DisplayPanel(int panel)
{
    return With_panel(panel, [](Ui_panel &record) {
        Show_panel(record);
        return UIE_no_error;
    });
}

int HidePanel(int panel)
{
    return With_panel(panel, [](Ui_panel &record) {
        Hide_panel(record);
        return UIE_no_error;
    });
}

void Ui_Discard_all_panels()
{
    while (!Ui().panels.empty())
        Discard(Ui().panels.begin()->first);
    Ui_Bury_dead();
}

int DiscardPanel(int panel)
{
    return With_panel(panel, [panel](Ui_panel &) {
        Discard(panel);
        return UIE_no_error;
    });
}

int GetPanelAttribute(int panel, int attribute, int *value)
{
    return With_panel(panel, [&](Ui_panel &record) {
        return value ? Get_panel_int(record, attribute, value) : UIE_invalid_value;
    });
}

int GetPanelAttribute(int panel, int attribute, char *value)
{
    return With_panel(panel, [&](Ui_panel &record) {
        if (!value)
            return UIE_invalid_value;
        if (attribute != ATTR_TITLE)
            return UIE_invalid_attribute;
        std::strcpy(value, record.title.c_str());
        return UIE_no_error;
    });
}

int SetPanelAttribute(int panel, int attribute, int value)
{
    return With_panel(panel,
                      [&](Ui_panel &record) { return Set_panel_int(record, attribute, value); });
}

int SetPanelAttribute(int panel, int attribute, const char *value)
{
    return With_panel(panel, [&](Ui_panel &record) {
        if (attribute != ATTR_TITLE)
            return UIE_invalid_attribute;
        Set_title(record, value);
        return UIE_no_error;
    });
}

int InstallPanelCallback(int panel, PanelCallbackPtr callback, void *callbackData)
{
    return With_panel(panel, [&](Ui_panel &record) {
        record.callback = callback;
        record.callback_data = callbackData;
        return UIE_no_error;
    });
}

int GetScreenSize(int *height, int *width)
{
    return Ui_call([&] {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen || !height || !width)
            return UIE_invalid_value;
        QRect room = screen->availableGeometry();
        *height = Ui_To_units(nullptr, room.height());
        *width = Ui_To_units(nullptr, room.width());
        return UIE_no_error;
    });
}

int GetPanelMenuBar(int panel)
{
    return With_panel(panel, [](Ui_panel &record) { return record.menu_bar; });
}

// ---- for the other platform modules

QMainWindow *Userint_Main_window() { return Main_window_other_than(nullptr); }

QMainWindow *Userint_Popup_owner() { return Owner_other_than(nullptr); }

bool Userint_Window_minimised(const QWidget *window)
{
    if (!window)
        return false;
    for (const auto &[handle, panel] : Ui().panels)
        if (panel->window == window)
            return panel->zoom == 1 || window->isMinimized();
    return window->isMinimized();
}

void Userint_Make_dialog(int panel)
{
    Ui_panel *record = Ui_Panel(panel);
    if (!record || !record->window)
        return;
    // A dialog to the window manager: kept above its owner, with a close box and no
    // minimise or maximise button.
    record->dialog = true;
    record->window->setWindowFlags(Qt::Dialog);
    Resize_window(*record, record->window->size());
}

QMainWindow *Userint_Panel_window(int panel)
{
    Ui_panel *record = Ui_Panel(panel);
    return record ? record->window.data() : nullptr;
}

QWidget *Userint_Panel_widget(int panel)
{
    Ui_panel *record = Ui_Panel(panel);
    return record ? record->client.data() : nullptr;
}

int Userint_Panel_resource(int panel)
{
    Ui_panel *record = Ui_Panel(panel);
    return record ? record->resource : 0;
}
