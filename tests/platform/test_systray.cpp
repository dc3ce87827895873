// The tray icon in a real notification area (Debian's trayer under the virtual display):
// image and tooltip, numbered menu items, the close event with the choice, dimmed and
// checked items, and clicks going through Qt's own icon window.
#include <gtest/gtest.h>

#include "platform/systray.h"
#include "platform/userint.h"
#include "test_support.h"
#include "tray_host.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

struct Tray_event {
    int event;
    int data;
    bool operator==(const Tray_event &other) const
    {
        return event == other.event && data == other.data;
    }
};
std::ostream &operator<<(std::ostream &out, const Tray_event &e)
{
    return out << "(" << e.event << ", " << e.data << ")";
}

std::vector<Tray_event> Events;
bool Open_menu_on_right_click = true;

// Acts like the program's tray callback: allows the menu on a right click, closes it after.
int Record_event(int iconHandle, int event, int eventData)
{
    Events.push_back({event, eventData});
    if (event == EVENT_RIGHT_CLICK)
        SetTrayIconMenuAttr(iconHandle, ATTR_VISIBLE, Open_menu_on_right_click ? 1 : 0);
    if (event == EVENT_TRAY_MENU_CLOSED)
        SetTrayIconMenuAttr(iconHandle, ATTR_VISIBLE, 0);
    return 0;
}

class Systray_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tray_host_.Start(); }
    static void TearDownTestSuite() { tray_host_.Stop(); }
    void SetUp() override
    {
        if (!Systray_Available())
            GTEST_SKIP() << "no notification area: trayer did not start under this display";
        Events.clear();
        Open_menu_on_right_click = true;
        ASSERT_EQ(InstallSysTrayIcon("", "Click - Skyrell", Record_event, &icon_), 0);
        ASSERT_GT(icon_, 0);
    }
    void TearDown() override
    {
        if (icon_ > 0)
            RemoveSysTrayIcon(icon_);
        QApplication::processEvents();
    }

    void Add_items(int count)
    {
        ASSERT_EQ(AttachTrayIconMenu(icon_), 0);
        for (int i = 1; i <= count; ++i) {
            int number = 0;
            std::string text = "Item " + std::to_string(i);
            ASSERT_EQ(InsertTrayIconMenuItem(icon_, text.c_str(), &number), 0);
            ASSERT_EQ(number, i);
        }
    }

    // Right click, then the choice; returns once the close event has come.
    void Choose(int item)
    {
        ASSERT_EQ(Systray_Test_click(icon_, EVENT_RIGHT_CLICK), 0);
        ASSERT_TRUE(Systray_Test_menu_open(icon_));
        std::size_t before = Events.size();
        ASSERT_EQ(Systray_Test_choose(icon_, item), 0);
        ASSERT_TRUE(Process_events_until([&] { return Events.size() > before; }));
    }

    static inline Tray_host tray_host_;
    int icon_ = 0;
};

TEST_F(Systray_test, icon_shows_with_its_image_and_a_tooltip_cut_at_127)
{
    EXPECT_TRUE(Process_events_until([&] { return Systray_Test_icon_shown(icon_); }));
    EXPECT_EQ(Systray_Test_tooltip(icon_), "Click - Skyrell");

    std::string long_tip = std::string(120, 'a') + "0123456789";
    EXPECT_EQ(SetTrayIconAttr(icon_, ATTR_TRAY_TOOLTIP, long_tip.c_str()), 0);
    EXPECT_EQ(Systray_Test_tooltip(icon_), long_tip.substr(0, 127));

    Temp_dir folder;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(folder.file("red.ico")), "ICO"));
    Write_file(folder.file("broken.ico"), "not an image");

    long long placeholder = Systray_Test_image_key(icon_);
    EXPECT_EQ(SetTrayIconAttr(icon_, ATTR_TRAY_ICON_FILE, folder.file("red.ico").c_str()), 0);
    long long red_key = Systray_Test_image_key(icon_);
    EXPECT_NE(red_key, placeholder);
    // A file that cannot be read leaves the image as it was.
    EXPECT_NE(SetTrayIconAttr(icon_, ATTR_TRAY_ICON_FILE, folder.file("broken.ico").c_str()), 0);
    EXPECT_NE(SetTrayIconAttr(icon_, ATTR_TRAY_ICON_FILE, folder.file("none.ico").c_str()), 0);
    EXPECT_EQ(Systray_Test_image_key(icon_), red_key);

    // The timer sets the same picture every few seconds: the icon is not redrawn for it, but
    // a new picture in the same file is shown.
    EXPECT_EQ(SetTrayIconAttr(icon_, ATTR_TRAY_ICON_FILE, folder.file("red.ico").c_str()), 0);
    EXPECT_EQ(Systray_Test_image_key(icon_), red_key);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(QString::fromStdString(folder.file("red.ico")), "ICO"));
    EXPECT_EQ(SetTrayIconAttr(icon_, ATTR_TRAY_ICON_FILE, folder.file("red.ico").c_str()), 0);
    EXPECT_NE(Systray_Test_image_key(icon_), red_key);
}

TEST_F(Systray_test, closing_the_menu_reports_the_chosen_item_of_eleven)
{
    Add_items(11);
    EXPECT_EQ(Systray_Test_item_text(icon_, 1), "Item 1");
    EXPECT_EQ(Systray_Test_item_text(icon_, 11), "Item 11");

    Choose(7);
    EXPECT_FALSE(Systray_Test_menu_open(icon_));
    Choose(11);
    Choose(0);                                   // dismissed without a choice
    EXPECT_EQ(Events, (std::vector<Tray_event>{{EVENT_RIGHT_CLICK, 0},
                                               {EVENT_TRAY_MENU_CLOSED, 7},
                                               {EVENT_RIGHT_CLICK, 0},
                                               {EVENT_TRAY_MENU_CLOSED, 11},
                                               {EVENT_RIGHT_CLICK, 0},
                                               {EVENT_TRAY_MENU_CLOSED, 0}}));
}

TEST_F(Systray_test, the_menu_opens_only_when_the_callback_leaves_it_allowed)
{
    Add_items(3);
    // The callback sets the attribute to 0 on the right click: no menu, no close event.
    Open_menu_on_right_click = false;
    Systray_Test_click(icon_, EVENT_RIGHT_CLICK);
    EXPECT_FALSE(Systray_Test_menu_open(icon_));

    // A left click reaches the callback and never opens the menu.
    Open_menu_on_right_click = true;
    SetTrayIconMenuAttr(icon_, ATTR_VISIBLE, 1);
    Systray_Test_click(icon_, EVENT_LEFT_CLICK);
    EXPECT_FALSE(Systray_Test_menu_open(icon_));
    Process_events_until([] { return false; }, 100);
    EXPECT_EQ(Events, (std::vector<Tray_event>{{EVENT_RIGHT_CLICK, 0}, {EVENT_LEFT_CLICK, 0}}));

    int allowed = -1;
    EXPECT_EQ(GetTrayIconMenuAttr(icon_, ATTR_VISIBLE, &allowed), 0);
    EXPECT_EQ(allowed, 1);
}

TEST_F(Systray_test, dimmed_items_cannot_be_chosen_and_checks_survive_a_choice)
{
    Add_items(11);
    int value = -1;
    EXPECT_EQ(SetTrayIconMenuItemAttr(icon_, 10, ATTR_DIMMED, 1), 0);
    EXPECT_EQ(GetTrayIconMenuItemAttr(icon_, 10, ATTR_DIMMED, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(GetTrayIconMenuItemAttr(icon_, 9, ATTR_DIMMED, &value), 0);
    EXPECT_EQ(value, 0);

    Choose(10);
    EXPECT_EQ(Events.back(), (Tray_event{EVENT_TRAY_MENU_CLOSED, 0}));

    EXPECT_EQ(SetTrayIconMenuItemAttr(icon_, 3, ATTR_CHECKED, 1), 0);
    Choose(3);
    EXPECT_EQ(Events.back(), (Tray_event{EVENT_TRAY_MENU_CLOSED, 3}));
    EXPECT_EQ(GetTrayIconMenuItemAttr(icon_, 3, ATTR_CHECKED, &value), 0);
    EXPECT_EQ(value, 1);                         // choosing does not toggle the mark
    EXPECT_EQ(SetTrayIconMenuItemAttr(icon_, 3, ATTR_CHECKED, 0), 0);
    EXPECT_EQ(GetTrayIconMenuItemAttr(icon_, 3, ATTR_CHECKED, &value), 0);
    EXPECT_EQ(value, 0);

    EXPECT_NE(SetTrayIconMenuItemAttr(icon_, 12, ATTR_CHECKED, 1), 0);
    EXPECT_NE(SetTrayIconMenuItemAttr(icon_, 0, ATTR_DIMMED, 1), 0);
    EXPECT_NE(SetTrayIconMenuItemAttr(icon_, 1, 12345, 1), 0);
}

// The clicks as the notification area delivers them: mouse presses on Qt's own icon window.
TEST_F(Systray_test, mouse_presses_on_the_icon_window_become_tray_events)
{
    Add_items(2);
    ASSERT_TRUE(Process_events_until([&] { return Systray_Test_icon_shown(icon_); }));
    QWidget *icon_window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (QString(widget->metaObject()->className()) == "QSystemTrayIconSys")
            icon_window = widget;
    if (!icon_window)
        GTEST_SKIP() << "this Qt shows tray icons without a window of its own";

    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QPointF centre(8, 8);
        QMouseEvent press(QEvent::MouseButtonPress, centre, icon_window->mapToGlobal(centre),
                          button, button, Qt::NoModifier);
        QApplication::sendEvent(icon_window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre,
                            icon_window->mapToGlobal(centre), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(icon_window, &release);
    }
    EXPECT_EQ(Events, (std::vector<Tray_event>{{EVENT_LEFT_CLICK, 0}, {EVENT_RIGHT_CLICK, 0}}));
    EXPECT_TRUE(Systray_Test_menu_open(icon_));
    Systray_Test_choose(icon_, 2);
    EXPECT_TRUE(Process_events_until([] { return Events.size() == 3; }));
    EXPECT_EQ(Events.back(), (Tray_event{EVENT_TRAY_MENU_CLOSED, 2}));
}

TEST_F(Systray_test, calls_on_removed_icons_and_missing_menus_fail)
{
    EXPECT_NE(InsertTrayIconMenuItem(icon_, "no menu yet", nullptr), 0);
    EXPECT_EQ(RemoveSysTrayIcon(icon_), 0);
    EXPECT_NE(SetTrayIconAttr(icon_, ATTR_TRAY_TOOLTIP, "gone"), 0);
    EXPECT_NE(AttachTrayIconMenu(icon_), 0);
    EXPECT_NE(Systray_Test_click(icon_, EVENT_LEFT_CLICK), 0);
    // Handle 0 (never installed) and a negative one, like a removed icon: refused.
    for (int handle : {icon_, 0, -1}) {
        SCOPED_TRACE(handle);
        int value = 7;
        EXPECT_NE(RemoveSysTrayIcon(handle), 0);
        EXPECT_NE(SetTrayIconAttr(handle, ATTR_TRAY_ICON_FILE, "/nonexistent.ico"), 0);
        EXPECT_NE(DetachTrayIconMenu(handle), 0);
        EXPECT_NE(InsertTrayIconMenuItem(handle, "x", &value), 0);
        EXPECT_NE(SetTrayIconMenuAttr(handle, ATTR_VISIBLE, 1), 0);
        EXPECT_NE(GetTrayIconMenuAttr(handle, ATTR_VISIBLE, &value), 0);
        EXPECT_NE(SetTrayIconMenuItemAttr(handle, 1, ATTR_DIMMED, 1), 0);
        EXPECT_NE(GetTrayIconMenuItemAttr(handle, 1, ATTR_CHECKED, &value), 0);
        EXPECT_EQ(value, 7);
    }
    icon_ = 0;
}

}  // namespace
