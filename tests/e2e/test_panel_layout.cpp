// Every view and dialog of the program, opened as a user would with the sample service's data,
// measured from the widgets' own geometry: no text cut short or clipped by its panel, no two
// visible controls on top of each other, figures right-aligned. A picture of each window is
// kept in build/screenshots/font-<scale>/ for a person to look at.
//
// The home is Springfield, IL (ZIP 62701), whose advisories are the sample service's longest
// description at the red level; the walk then switches to °C, and then searches for San
// Francisco (ZIP 94107), whose station names are the longest the station selector shows.
//
// The program runs in this process (its main, its polling loop) and the walk through the
// windows runs inside that loop, once: its web engine cannot start twice in one process. The
// walk notes what it finds and each test case judges its part. ctest runs this test at the
// default font, again with the font scaled by 1.25 and 1.5, and once on a screen scaled by
// 1.5, where the window system rounds the window's size to the screen's pixels.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "alerts/alerts.h"
#include "app/app.h"
#include "branding/branding.h"
#include "feeds/feeds.h"
#include "home_settings.h"
#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/userint_model.h"
#include "platform/widgets.h"
#include "sample_service.h"
#include "shared/shared_state.h"
#include "test_support.h"
#include "ui/menu_numbers.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> problems;

// The map pane as the radar view shows it: the part of its control that the window shows
// above the status bar, in the control's own coordinates. An image alone lies at the
// control's corner (the platform's own test shows it), so this is the room the image has.
struct Map_pane_room {
    bool measured = false;
    QRect shown;
};
Map_pane_room radar_pane;

// The font scale a user chose in the desktop's settings (the text grows, the pixels of the
// layout do not); ctest names it in SKYRELL_TEST_FONT_SCALE.
std::string Font_scale()
{
    const char *scale = std::getenv("SKYRELL_TEST_FONT_SCALE");
    return scale && *scale ? scale : "1";
}

// The screen's own scale (high-DPI), which Qt takes from QT_SCALE_FACTOR: the window keeps its
// layout in logical pixels and the screen draws each of them 1.5 pixels wide.
std::string Screen_scale()
{
    const char *scale = std::getenv("QT_SCALE_FACTOR");
    return scale && *scale ? scale : "1";
}

fs::path Screenshot_dir()
{
    std::string name = "font-" + Font_scale();
    if (Screen_scale() != "1")
        name += "-screen-" + Screen_scale();
    fs::path dir = Build_dir() / "screenshots" / name;
    fs::create_directories(dir);
    return dir;
}

std::string Name_of(const Ui_panel &panel, const Ui_control *control)
{
    std::string name = "\"" + panel.title + "\"";
    if (control)
        name += " control " + std::to_string(control->number) + " (" +
                (control->label.empty() ? control->constant : control->label) + ")";
    return name;
}

void Problem(const std::string &where, const std::string &what)
{
    std::string problem = where + ": " + what;
    if (std::find(problems.begin(), problems.end(), problem) == problems.end())
        problems.push_back(problem);
}

// What a control needs to show its whole text, measured with its own font.
void Check_text_fits(const Ui_panel &panel, const Ui_control &control)
{
    QWidget *widget = control.widget;
    std::string where = Name_of(panel, &control);
    QFontMetrics metrics = widget->fontMetrics();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QSize needed = label->sizeHint();
        // A text that ends in "…" where it is cut is whole in its tool tip.
        auto *message = qobject_cast<Message_label *>(label);
        bool elided = message && message->Elides() && needed.height() <= label->height();
        if (elided && message->Is_cut() && message->toolTip() != message->text())
            Problem(where, "text \"" + label->text().toStdString() + "\" cut and not whole in "
                           "its tool tip");
        else if (!elided && (needed.width() > label->width() || needed.height() > label->height()))
            Problem(where, "text \"" + label->text().toStdString() + "\" cut: needs " +
                               std::to_string(needed.width()) + "x" +
                               std::to_string(needed.height()) + ", has " +
                               std::to_string(label->width()) + "x" +
                               std::to_string(label->height()));
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        // A push button's size hint has a floor of its style's (80 pixels); its text fits
        // when the text and the button's margins do.
        QSize needed = button->sizeHint();
        if (qobject_cast<QPushButton *>(button))
            needed.setWidth(metrics.horizontalAdvance(button->text()) +
                            2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                            (button->icon().isNull() ? 0 : button->iconSize().width() + 4));
        if (!button->text().isEmpty() &&
            (needed.width() > button->width() || needed.height() > button->height()))
            Problem(where, "caption \"" + button->text().toStdString() + "\" cut: needs " +
                               std::to_string(needed.width()) + ", has " +
                               std::to_string(button->width()));
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // A file's path or an address fits no field: it scrolls, whole in the tool tip. Any
        // other text (a number, a name, a time, a date) must show whole.
        int needed = metrics.horizontalAdvance(edit->text()) + 10;
        bool free_text = control.kind == CTRL_STRING && edit->text().contains('/') &&
                         edit->text().size() > 20;
        bool cut = needed > edit->width();
        if (cut && free_text && edit->toolTip() != edit->text())
            Problem(where, "long value \"" + edit->text().toStdString() + "\" cut and not in "
                           "its tool tip");
        else if (cut && !free_text)
            Problem(where, "value \"" + edit->text().toStdString() + "\" cut: needs " +
                               std::to_string(needed) + ", has " + std::to_string(edit->width()));
        if (metrics.height() + 4 > edit->height())
            Problem(where, "field lower than its text");
    } else if (auto *ring = qobject_cast<Ring_widget *>(widget)) {
        // The open list shows every item whole however wide (the platform widens it); the
        // chosen item shows whole in the closed ring, or, when it is longer than the ring (a
        // station's place, distance and name), cut in its middle and whole in the tool tip.
        ring->repaint();   // the tip follows what is drawn
        QString shown = ring->Shown_text();
        if (metrics.horizontalAdvance(shown) > ring->width())
            Problem(where, "ring's item \"" + shown.toStdString() + "\" wider than the ring");
        if (shown != ring->currentText() && ring->toolTip() != ring->currentText())
            Problem(where, "ring's item \"" + ring->currentText().toStdString() +
                               "\" cut and not whole in its tool tip");
    } else if (auto *table = qobject_cast<QTableWidget *>(widget)) {
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                QTableWidgetItem *cell = table->item(row, column);
                if (!cell || cell->text().isEmpty())
                    continue;
                if (metrics.horizontalAdvance(cell->text()) + 6 > table->columnWidth(column))
                    Problem(where, "cell \"" + cell->text().toStdString() + "\" cut");
                bool numeric = control.column_types[column] == VAL_CELL_NUMERIC;
                if (numeric && !(cell->textAlignment() & Qt::AlignRight))
                    Problem(where, "figure \"" + cell->text().toStdString() +
                                       "\" not right-aligned");
            }
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        for (int row = 0; row < list->count(); ++row)
            if (metrics.horizontalAdvance(list->item(row)->text()) + 8 >
                list->viewport()->width())
                Problem(where, "item \"" + list->item(row)->text().toStdString() + "\" cut");
    }
}

struct Placed {
    std::string name;
    QRect box;     // in the panel's client coordinates
    bool frame;    // a decoration, drawn around the controls it holds
};

// The controls and captions a user sees on one panel, each checked against the panel's
// visible area and its text, and then against each other.
void Check_panel(const Ui_panel &panel)
{
    // What the user can see: the panel's view of its client area, and in a direction in
    // which the panel scrolls, the whole client area.
    QRect visible(QPoint(0, 0), panel.scroll->viewport()->size());
    visible.translate(-panel.client->pos());
    if (panel.scroll->verticalScrollBar()->isVisible()) {
        visible.setTop(0);
        visible.setBottom(std::max(visible.bottom(), panel.client->height() - 1));
    }
    if (panel.scroll->horizontalScrollBar()->isVisible()) {
        visible.setLeft(0);
        visible.setRight(std::max(visible.right(), panel.client->width() - 1));
    }
    std::vector<Placed> placed;
    for (const auto &[number, control] : panel.controls) {
        QWidget *widget = control->widget;
        if (!widget || !widget->isVisibleTo(panel.client))
            continue;
        std::string name = Name_of(panel, control.get());
        placed.push_back({name, widget->geometry(), control->kind == CTRL_DECORATION});
        if (control->caption && control->caption->isVisibleTo(panel.client)) {
            placed.push_back({name + "'s label", control->caption->geometry(), false});
            if (control->caption->sizeHint().width() > control->caption->width())
                Problem(name, "label cut");
        }
        Check_text_fits(panel, *control);
    }
    // Visible child panels take their place among the controls.
    for (const auto &[handle, child] : Ui().panels)
        if (child->parent == panel.handle && !child->window &&
            child->scroll->isVisibleTo(panel.client))
            placed.push_back({"panel " + Name_of(*child, nullptr), child->scroll->geometry(),
                              false});
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].box.isEmpty())
            continue;
        if (!visible.contains(placed[i].box))
            Problem(placed[i].name, "clipped by its panel " + Name_of(panel, nullptr));
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            bool framed = (a.frame && a.box.contains(b.box)) || (b.frame && b.box.contains(a.box));
            if (a.box.intersects(b.box) && !framed)
                Problem(a.name, "overlaps " + b.name);
        }
    }
}

// Every visible panel of a window, the window's own and those shown inside it.
void Check_window(int top, const std::string &picture)
{
    Userint_state &ui = Ui();
    for (const auto &[handle, panel] : ui.panels) {
        int root = handle;
        while (Ui_Panel(root) && Ui_Panel(root)->parent)
            root = Ui_Panel(root)->parent;
        QWidget *own = panel->window ? static_cast<QWidget *>(panel->window) : panel->scroll.data();
        if (root == top && own && own->isVisible())
            Check_panel(*panel);
    }
    Ui_panel *window = Ui_Panel(top);
    window->window->grab().save(QString::fromStdString((Screenshot_dir() / picture).string()));
}

// The whole screen as the X server shows it: a widget's own picture leaves the web panes
// blank, the screen has their pages.
void Take_screen(const std::string &picture)
{
    if (!fs::exists("/usr/bin/import"))
        return;
    std::string command =
        "/usr/bin/import -window root '" + (Screenshot_dir() / picture).string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        std::printf("no screen picture %s\n", picture.c_str());
}

QRect Shown_part(QWidget *control)
{
    QWidget *viewport = Ui_Panel(PanelMenu)->scroll->viewport();
    QPoint corner = control->mapTo(viewport, QPoint(0, 0));
    QRect shown = QRect(corner, control->size()) & viewport->rect();
    QWidget *status = Ui_Panel(PanelStatus)->scroll;
    QRect bar(status->mapTo(viewport, QPoint(0, 0)), status->size());
    if (status->isVisible() && bar.intersects(shown))
        shown.setBottom(bar.top() - 1);
    return shown.translated(-corner);
}

void Settle(std::chrono::milliseconds time)
{
    auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        ProcessSystemEvents();
        std::this_thread::sleep_for(10ms);
    }
}

// Waits, inside the program's loop, until the feed of the city whose name begins so has been
// parsed into the stations and its advisories have come.
bool Wait_for_data(const char *city)
{
    auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        if (No_rows > 0 && Update_metar_flag == 0 && std::string(City).rfind(city, 0) == 0 &&
            Update_warning_flag == 0 && Warning_bytes > 0)
            return true;
        Settle(50ms);
    }
    return false;
}

// The advisory description on the status bar: whole, or cut with "…" and whole in its tool
// tip; never cut off short by the controls beside it.
void Check_status_description()
{
    auto *shown =
        qobject_cast<Message_label *>(Userint_Ctrl_widget(PanelStatus, Status_warning_display));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text().toStdString(), Warning_description);
    if (shown->Is_cut() && !(shown->Elides() && shown->toolTip() == shown->text()))
        Problem("status bar", "advisory description \"" + shown->text().toStdString() +
                                  "\" cut and not whole in its tool tip");
}

// Every item of the station selector in the closed ring: whole, or cut in the middle so that
// its distance, unit and station id still show, the whole item in the tool tip.
void Check_station_selector()
{
    auto *ring = qobject_cast<Ring_widget *>(Userint_Ctrl_widget(PanelLive, Live_station_display));
    ASSERT_NE(ring, nullptr);
    int chosen = ring->currentIndex();
    const QRegularExpression distance_on(R"( ([-0-9.]+ \S+ \(\S*\))$)");
    for (int index = 0; index < ring->count(); ++index) {
        SetCtrlIndex(PanelLive, Live_station_display, index);
        ring->repaint();
        QString whole = ring->currentText();
        QString shown = ring->Shown_text();
        QString tail = distance_on.match(whole).captured(1);
        std::string where = "station selector item \"" + whole.toStdString() + "\"";
        if (tail.isEmpty())
            Problem(where, "has no distance");
        else if (!shown.endsWith(tail))
            Problem(where, "shown as \"" + shown.toStdString() + "\" without its distance");
        if (shown != whole && ring->toolTip() != whole)
            Problem(where, "cut and not whole in its tool tip");
    }
    SetCtrlIndex(PanelLive, Live_station_display, chosen);
}

// Switches the temperature to °C through the units dialog and fetches the feeds again.
void Choose_celsius()
{
    Testseam_Fire_menu_item(MenuHandle, Menu_units_item);
    Settle(200ms);
    ASSERT_GT(PanelConversion, 0);
    Testseam_Fire_control(PanelConversion, Conversion_temp_c_button, EVENT_COMMIT);
    Testseam_Fire_control(PanelConversion, Conversions_close_button, EVENT_COMMIT);
    Settle(200ms);
    Testseam_Fire_menu_item(MenuHandle, Menu_refresh_item);
    Settle(500ms);
}

void Search_for(const char *place)
{
    Testseam_User_sets_value(PanelLive, Live_search_display, place);
    Testseam_Fire_control(PanelLive, Live_find_button, EVENT_COMMIT);
}

// The window holds its view whole: no scroll bar of its own, unless the screen is too small
// for it.
void Check_window_fits(const std::string &where)
{
    Ui_panel *menu = Ui_Panel(PanelMenu);
    bool vertical = menu->scroll->verticalScrollBar()->isVisible();
    bool horizontal = menu->scroll->horizontalScrollBar()->isVisible();
    QSize content = menu->client->minimumSize();
    QSize shown = menu->scroll->viewport()->size();
    if (vertical || horizontal)
        Problem(where, std::string("the window has a ") +
                           (vertical && horizontal ? "vertical and a horizontal"
                            : vertical             ? "vertical"
                                                   : "horizontal") +
                           " scroll bar: content " + std::to_string(content.width()) + "x" +
                           std::to_string(content.height()) + ", window area " +
                           std::to_string(shown.width()) + "x" + std::to_string(shown.height()));
}

void Show_view(int view, const std::string &name)
{
    Testseam_Fire_menu_item(MenuHandle, view);
    Settle(300ms);
    Check_window_fits(name);
    Check_window(PanelMenu, name + ".png");
    Settle(500ms);   // the web panes paint on their own time
    Take_screen(name + "-screen.png");
}

// The stations view on a 1280x1024 screen: the window on the screen, no scroll bar of its own
// (the table scrolls its rows itself), the status bar in sight under the table, every column
// of the table in sight without sideways scrolling, and every column of figures right-aligned.
void Check_stations_view_in_screen()
{
    Testseam_Fire_menu_item(MenuHandle, View_net);
    Settle(300ms);
    const std::string where = "the stations view";
    QMainWindow *window = Userint_Panel_window(PanelMenu);
    Ui_panel *menu = Ui_Panel(PanelMenu);
    Ui_control *control = Ui_Ctrl(PanelNet, Net_table_display);
    ASSERT_TRUE(window && menu && control);
    auto *table = qobject_cast<QTableWidget *>(control->widget.data());
    ASSERT_TRUE(table);
    EXPECT_GT(table->rowCount(), 0);

    QRect screen = window->screen()->geometry();
    EXPECT_EQ(screen.size(), QSize(1280, 1024)) << "the screen the check is made for";
    if (!screen.contains(window->frameGeometry())) {
        QRect frame = window->frameGeometry();
        Problem(where, "the window reaches past the screen (" + std::to_string(frame.left()) +
                           "," + std::to_string(frame.top()) + " " +
                           std::to_string(frame.width()) + "x" +
                           std::to_string(frame.height()) + ")");
    }
    if (menu->scroll->verticalScrollBar()->isVisible() ||
        menu->scroll->horizontalScrollBar()->isVisible())
        Problem(where, "the window scrolls");

    // what of the window's client area is in sight, in the window's own coordinates
    QWidget *viewport = menu->scroll->viewport();
    QRect in_sight(viewport->mapTo(window, QPoint(0, 0)), viewport->size());
    auto box_of = [&](QWidget *widget) {
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    };
    Ui_panel *status = Ui_Panel(PanelStatus);
    if (!status || !status->scroll->isVisible() || !in_sight.contains(box_of(status->scroll)))
        Problem(where, "the status bar is out of sight");
    if (!in_sight.contains(box_of(table)))
        Problem(where, "the table reaches out of the window");
    if (table->horizontalScrollBar()->isVisible())
        Problem(where, "the table scrolls sideways");
    QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < table->columnCount(); ++column) {
        int left = header->sectionViewportPosition(column);
        if (left < 0 || left + header->sectionSize(column) > table->viewport()->width())
            Problem(where, "column \"" + table->horizontalHeaderItem(column)->text().toStdString() +
                               "\" out of sight");
        // a column whose texts are all figures (or "---") reads right-aligned
        bool figures = true, any = false;
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem *cell = table->item(row, column);
            QString text = cell ? cell->text() : QString();
            if (text.isEmpty() || text == "---")
                continue;
            any = true;
            bool number = false;
            text.toDouble(&number);
            figures = figures && number;
        }
        for (int row = 0; figures && any && row < table->rowCount(); ++row) {
            QTableWidgetItem *cell = table->item(row, column);
            if (cell && !cell->text().isEmpty() && !(cell->textAlignment() & Qt::AlignRight))
                Problem(where, "figure \"" + cell->text().toStdString() + "\" in column \"" +
                                   table->horizontalHeaderItem(column)->text().toStdString() +
                                   "\" not right-aligned");
        }
    }
    Take_screen("view-net-in-screen.png");
}

// A user drags the window smaller and then back to the size it had: scroll bars while it is
// too small, and back at its size the view whole again without them, the status bar in
// sight; the next change of view keeps it so. The drags go through the X server, in its
// pixels, as a user's do.
void Check_shrink_and_restore()
{
    if (!fs::exists("/usr/bin/xdotool")) {
        std::printf("not measured: no xdotool to drag the window\n");
        return;
    }
    Testseam_Fire_menu_item(MenuHandle, View_live);
    Settle(300ms);
    QMainWindow *window = Userint_Panel_window(PanelMenu);
    Ui_panel *menu = Ui_Panel(PanelMenu);
    const double ratio = window->devicePixelRatioF();
    auto drag_to = [&](QSize size) {
        std::string command = "/usr/bin/xdotool windowsize " + std::to_string(window->winId()) +
                              " " + std::to_string(std::lround(std::ceil(size.width() * ratio))) +
                              " " + std::to_string(std::lround(std::ceil(size.height() * ratio)));
        if (std::system(command.c_str()) != 0)
            Problem("shrink and restore", "xdotool could not resize the window");
        Settle(700ms);
    };
    const QSize size = window->size();
    drag_to(size - QSize(200, 150));
    if (!menu->scroll->verticalScrollBar()->isVisible() ||
        !menu->scroll->horizontalScrollBar()->isVisible())
        Problem("shrink and restore", "a window too small for the view has no scroll bars");
    drag_to(size);
    if (window->size() != size)
        Problem("shrink and restore", "the window did not come back to its size");
    Check_window_fits("restored to its size");
    QWidget *viewport = menu->scroll->viewport();
    QWidget *status = Ui_Panel(PanelStatus)->scroll;
    QRect bar(status->mapTo(viewport, QPoint(0, 0)), status->size());
    if (!viewport->rect().contains(bar))
        Problem("restored to its size", "the status bar is cut");
    Take_screen("restored-view-live-screen.png");
    Show_view(View_alarm, "restored-view-alarm");
    Show_view(View_live, "restored-view-live");
}

void Walk_every_window()
{
    EXPECT_TRUE(Wait_for_data("Springfield")) << "the home's feed and advisories arrived";
    Settle(500ms);
    EXPECT_EQ(Warning_flag, Level_red) << "the home's advisories are red";
    Check_status_description();
    const char *views[] = {"", "live", "net", "maps", "radar", "warning", "alert", "alarm"};
    for (int view = View_live; view <= View_alarm; ++view) {
        Show_view(view, std::string("view-") + views[view - View_live + 1]);
        if (view == View_radar) {
            radar_pane.measured = true;
            radar_pane.shown = Shown_part(Userint_Ctrl_widget(PanelWebmap, Browser_display));
        }
    }
    // View > Brand Colours with the service's brand: the views stay readable in its colours.
    auto until = std::chrono::steady_clock::now() + 30s;
    while (Sponsor_update_flag == 0 && std::chrono::steady_clock::now() < until)
        Settle(50ms);
    EXPECT_EQ(Sponsor_update_flag, 1) << "the brand file arrived";
    Testseam_Fire_menu_item(MenuHandle, Menu_brand_colors_item);
    for (int view : {View_live, View_maps, View_radar, View_alarm})
        Show_view(view, std::string("brand-view-") + views[view - View_live + 1]);
    struct Dialog {
        int menu_item;
        int *panel;
        const char *picture;
    };
    const Dialog dialogs[] = {
        {Menu_location_item, &PanelSettings, "dialog-location.png"},
        {Menu_units_item, &PanelConversion, "dialog-units.png"},
        {Menu_csv_item, &PanelCsv, "dialog-csv.png"},
        {Menu_program_item, &PanelProgram, "dialog-program-options.png"},
        {Menu_about_item, &PanelAbout, "dialog-about.png"},
    };
    for (const Dialog &dialog : dialogs) {
        Testseam_Fire_menu_item(MenuHandle, dialog.menu_item);
        Settle(200ms);
        if (*dialog.panel <= 0) {   // whether it opens is its own tests' business
            std::printf("not measured: %s did not open\n", dialog.picture);
            continue;
        }
        Check_window(*dialog.panel, dialog.picture);
        // In front of the main window, where a window manager keeps a transient window.
        QWindow *window = Userint_Panel_window(*dialog.panel)->windowHandle();
        EXPECT_EQ(window ? window->transientParent() : nullptr,
                  Userint_Panel_window(PanelMenu)->windowHandle())
            << dialog.picture << " is transient for the main window";
        // Closed as a user may: the window's close box (Escape does the same).
        Userint_Panel_window(*dialog.panel)->close();
        Settle(200ms);
        EXPECT_LE(*dialog.panel, 0) << dialog.picture << " closes with its close box";
    }
    Check_stations_view_in_screen();
    Check_shrink_and_restore();
    // The tray icon's picture is drawn in pixels whatever the font.
    if (Ui_panel *icon = Ui_Panel(PanelIcon)) {
        EXPECT_EQ(icon->scroll->size(), QSize(32, 32));
    }

    // The list of candidate cities, with a long name in it.
    PanelList = LoadPanel(0, "menu.uir", Uir_panel_list);
    InsertListItem(PanelList, List_city_display, -1, "San Francisco, CA, United States", 1);
    DisplayPanel(PanelList);
    Settle(100ms);
    Check_window(PanelList, "dialog-city-list.png");
    EXPECT_EQ(Userint_Panel_window(PanelList)->windowHandle()->transientParent(),
              Userint_Panel_window(PanelMenu)->windowHandle())
        << "the list of cities is transient for the main window";
    PanelList = DiscardPanel(PanelList);

    // The same home in °C.
    Choose_celsius();
    EXPECT_TRUE(Wait_for_data("Springfield")) << "the feeds came again";
    Settle(300ms);
    Show_view(View_live, "celsius-view-live");
    Show_view(View_net, "celsius-view-net");

    // San Francisco: the longest names in the station selector.
    Testseam_Fire_menu_item(MenuHandle, View_live);
    Search_for("94107");
    EXPECT_TRUE(Wait_for_data("San")) << "the search's feed arrived";
    Settle(500ms);
    Check_status_description();
    Check_station_selector();
    Show_view(View_net, "san-francisco-view-net");
    Show_view(View_live, "san-francisco-view-live");
}

void Report_problems()
{
    std::string report;
    for (const std::string &problem : problems)
        report += "\n  " + problem;
    EXPECT_TRUE(problems.empty()) << "with the font scaled by " << Font_scale()
                                  << " on a screen scaled by " << Screen_scale() << ":" << report;
    problems.clear();
}

// The program's whole run with the walk inside it, on the first test case that needs it.
void Run_program_once()
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    // Before the first panel: the layout measures the font once.
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * std::stod(Font_scale()));
    QApplication::setFont(font);

    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir home;
    std::string hosts = home.file("hosts.ini");
    service.write_hosts_file(hosts);
    e2e::Write_settings_with_home(home.path() / "data" / "setup.bin", "62701");
    setenv("SKYRELL_HOME", home.path().c_str(), 1);
    setenv("SKYRELL_HOSTS", hosts.c_str(), 1);
    setenv("SKYRELL_TEST_LOG", home.file("test.log").c_str(), 1);   // popups logged, not shown

    QTimer::singleShot(0, [] {
        Walk_every_window();
        Report_problems();
        Quit_program_callback();
    });
    Skyrell_main();
}

TEST(Panel_layout, every_view_and_dialog_shows_its_text_whole_and_nothing_overlaps)
{
    Run_program_once();
    Report_problems();
}

// The radar and map images are 640 x 480: the map pane shows the whole of one at the window's
// default size, nothing of it under the status bar or past the window's edge.
TEST(Panel_layout, radar_pane_holds_a_whole_640x480_image)
{
    Run_program_once();
    ASSERT_TRUE(radar_pane.measured) << "the radar view was shown";
    const QRect &shown = radar_pane.shown;
    EXPECT_EQ(shown.topLeft(), QPoint(0, 0)) << "the pane's corner, where the image lies, shows";
    EXPECT_GE(shown.width(), 640) << "with the font scaled by " << Font_scale();
    EXPECT_GE(shown.height(), 480) << "with the font scaled by " << Font_scale();
}

}  // namespace
