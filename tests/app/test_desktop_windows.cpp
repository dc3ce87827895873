// The main window and the dialogs as the window manager sees them: what the tray shows is
// mapped in the normal state, on top and focused; every dialog is a dialog of the window it
// was opened from, and stays in front of it through its popups.
#include "app_fixture.h"
#include "platform/systray.h"
#include "platform/userint_internal.h"
#include "window_manager.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

unsigned long X_id(int panel)
{
    return static_cast<unsigned long>(Userint_Panel_window(panel)->winId());
}

bool Has(const std::vector<std::string> &values, const std::string &value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// On screen as the user asked for it: mapped in the normal state, above every other window
// of the desktop, with the keyboard focus.
bool Shown_normal(unsigned long window)
{
    X_window_view view = X_view(window);
    std::vector<unsigned long> stacking = X_stacking();
    return view.viewable && view.wm_state == "Normal" &&
           !Has(view.states, "_NET_WM_STATE_HIDDEN") && !stacking.empty() &&
           stacking.back() == window && X_active_window() == window;
}

// What the window manager shows of a window, for a failure's message.
std::string Described(unsigned long window)
{
    X_window_view view = X_view(window);
    std::vector<unsigned long> stacking = X_stacking();
    std::string text = std::string(view.viewable ? "viewable" : "not viewable") +
                       ", WM_STATE " + (view.wm_state.empty() ? "withdrawn" : view.wm_state);
    for (const std::string &state : view.states)
        text += ", " + state;
    text += !stacking.empty() && stacking.back() == window ? ", on top" : ", not on top";
    text += X_active_window() == window ? ", active" : ", not active";
    return text;
}

// Out of sight and out of the taskbar: unmapped and withdrawn.
bool Hidden(unsigned long window)
{
    X_window_view view = X_view(window);
    return !view.viewable && view.wm_state.empty();
}

class Desktop_windows : public App_test {
protected:
    void SetUp() override
    {
        if (!Window_manager_running())
            GTEST_SKIP() << "no window manager on this display";
        App_test::SetUp();
        Install_tray_icon();
        Tray_available = 1;      // as with a notification area
    }
    void TearDown() override
    {
        if (!Window_manager_running())
            return;
        DetachTrayIconMenu(TrayIconHandle2);
        RemoveSysTrayIcon(TrayIconHandle2);
        App_test::TearDown();
    }

    // Clicks the tray icon four times and reads after each click what the window manager
    // shows: the window, then nothing, then the window, then nothing.
    void Four_clicks(const char *after)
    {
        unsigned long window = X_id(PanelMenu);
        for (int click = 1; click <= 4; click++) {
            Systray_Test_click(TrayIconHandle2, EVENT_LEFT_CLICK);
            if (click % 2 == 1)
                EXPECT_TRUE(X_wait([&] { return Shown_normal(window); }))
                    << after << ", click " << click << " shows the window: " << Described(window);
            else
                EXPECT_TRUE(X_wait([&] { return Hidden(window); }))
                    << after << ", click " << click << " hides the window: " << Described(window);
        }
    }

    // Runs a popup that a callback opens, for real; while it is open, look sees its window,
    // then the popup is closed as its OK button would.
    void With_popup_open(const std::function<void()> &open, const std::function<void(QDialog &)> &look)
    {
        Testseam_Answer_popups(false);
        bool seen = false;
        std::function<void()> poll = [&] {
            auto *popup = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (popup && popup->isVisible() && X_view(popup->winId()).viewable) {
                seen = true;
                look(*popup);
                popup->accept();
            } else {
                QTimer::singleShot(20, poll);
            }
        };
        QTimer::singleShot(0, poll);
        open();
        Testseam_Answer_popups(true);
        EXPECT_TRUE(seen) << "the popup showed";
    }
};

TEST_F(Desktop_windows, tray_clicks_alternate_between_shown_normal_and_hidden)
{
    Hide_panels(0);
    Four_clicks("hidden from the tray");

    // The close box hides it too.
    Hide_panels(1);
    Testseam_Fire_panel(PanelMenu, EVENT_CLOSE);
    ASSERT_TRUE(X_wait([&] { return Hidden(X_id(PanelMenu)); }));
    Four_clicks("after the close box");

    // Minimised by the window manager (its button): the click brings the window back.
    Hide_panels(1);
    unsigned long window = X_id(PanelMenu);
    ASSERT_TRUE(X_wait([&] { return Shown_normal(window); }));
    X_settle();     // the program has told all it had to tell of the window it showed
    X_minimise(window);
    ASSERT_TRUE(X_wait([&] { return X_view(window).wm_state == "Iconic"; }));
    ASSERT_TRUE(X_wait([] { return Panel_int(PanelMenu, ATTR_WINDOW_ZOOM) == 1; }))
        << "the program reads the window as minimised: " << Described(window) << " Qt "
        << Userint_Panel_window(PanelMenu)->isMinimized();
    Four_clicks("after a minimise by the window manager");
}

TEST_F(Desktop_windows, the_tray_menu_shows_a_hidden_window_normal_and_focused)
{
    Hide_panels(1);
    Testseam_Fire_panel(PanelMenu, EVENT_CLOSE);
    unsigned long window = X_id(PanelMenu);
    ASSERT_TRUE(X_wait([&] { return Hidden(window); }));
    auto choose = [](int item) {
        X_settle();     // a menu closes when another window of the program is activated
        Systray_Test_click(TrayIconHandle2, EVENT_RIGHT_CLICK);
        ASSERT_TRUE(X_wait([] { return Systray_Test_menu_open(TrayIconHandle2); }));
        ASSERT_EQ(Systray_Test_choose(TrayIconHandle2, item), 0) << "item " << item;
    };
    for (int item : {10, 6}) {     // "View %s", then a view item
        choose(item);
        EXPECT_TRUE(X_wait([&] { return Shown_normal(window); }))
            << "item " << item << ": " << Described(window) << " zoom "
            << Panel_int(PanelMenu, ATTR_WINDOW_ZOOM);
        choose(9);
        EXPECT_TRUE(X_wait([&] { return Hidden(window); })) << "item 9 after " << item;
    }

    // Minimised by the window manager, then hidden from the menu: shown again, it is restored.
    choose(10);
    ASSERT_TRUE(X_wait([&] { return Shown_normal(window); }));
    X_settle();     // the program has told all it had to tell of the window it showed
    X_minimise(window);
    ASSERT_TRUE(X_wait([&] { return X_view(window).wm_state == "Iconic"; }));
    choose(9);
    ASSERT_TRUE(X_wait([&] { return Hidden(window); }));
    choose(10);
    EXPECT_TRUE(X_wait([&] { return Shown_normal(window); }))
        << "after a minimise and a hide: " << Described(window);
}

// Every dialog of the resource is a dialog to the window manager, transient for the main
// window, without a maximise button and of a size the user cannot change.
TEST_F(Desktop_windows, every_dialog_is_a_fixed_dialog_of_the_main_window)
{
    Hide_panels(1);
    unsigned long main_window = X_id(PanelMenu);
    ASSERT_TRUE(X_wait([&] { return Shown_normal(main_window); }));
    struct Dialog {
        int resource;
        const char *name;
    };
    const Dialog dialogs[] = {{Uir_panel_about, "About"},
                              {Uir_panel_conversion, "Units"},
                              {Uir_panel_csv, "CSV Data File"},
                              {Uir_panel_list, "Choose a City"},
                              {Uir_panel_settings, "Location Settings"},
                              {Uir_panel_program, "Program Options"}};
    for (const Dialog &d : dialogs) {
        int panel = LoadPanel(0, "menu.uir", d.resource);
        ASSERT_GT(panel, 0) << d.name;
        DisplayPanel(panel);
        unsigned long window = X_id(panel);
        EXPECT_TRUE(X_wait([&] { return Shown_normal(window); }))
            << d.name << " in front: " << Described(window);
        X_window_view view = X_view(window);
        EXPECT_EQ(X_window_type(view), "_NET_WM_WINDOW_TYPE_DIALOG") << d.name;
        EXPECT_EQ(view.transient_for, main_window) << d.name;
        EXPECT_FALSE(Has(view.actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << d.name;
        EXPECT_FALSE(Has(view.actions, "_NET_WM_ACTION_RESIZE")) << d.name;
        EXPECT_TRUE(Has(view.actions, "_NET_WM_ACTION_CLOSE")) << d.name;
        DiscardPanel(panel);
        ProcessSystemEvents();
    }
    X_window_view view = X_view(main_window);
    EXPECT_TRUE(Has(view.actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << "the main window is no dialog";
    EXPECT_EQ(X_window_type(view), "_NET_WM_WINDOW_TYPE_NORMAL");
}

// The first run: the location settings open over the main window; the "?" beside the lock
// opens its popup over them, and when it closes the settings are in front again, focused.
TEST_F(Desktop_windows, the_first_runs_location_settings_stay_in_front_through_their_popup)
{
    PanelSettings = LoadPanel(0, "menu.uir", Uir_panel_settings);
    ASSERT_GT(PanelSettings, 0);
    DisplayPanel(PanelSettings);       // as start-up does, before the main window shows
    Hide_panels(1);
    unsigned long main_window = X_id(PanelMenu);
    unsigned long settings = X_id(PanelSettings);
    ASSERT_TRUE(X_wait([&] { return Shown_normal(settings); }))
        << "the settings are above the main window, focused: " << Described(settings);

    unsigned long popup_owner = 0;
    With_popup_open([] { Testseam_Fire_control(PanelSettings, Settings_lock_help_button, EVENT_COMMIT); },
                    [&](QDialog &popup) {
                        X_window_view view = X_view(popup.winId());
                        popup_owner = view.transient_for;
                        EXPECT_EQ(X_window_type(view), "_NET_WM_WINDOW_TYPE_DIALOG");
                    });
    EXPECT_EQ(popup_owner, settings) << "the popup is a dialog of the settings";
    EXPECT_TRUE(X_wait([&] { return Shown_normal(settings); }))
        << "the settings are in front and focused again: " << Described(settings);
    EXPECT_LT(X_stack_position(main_window), X_stack_position(settings));
    PanelSettings = Discard_loaded_panel(PanelSettings);
}

}  // namespace
