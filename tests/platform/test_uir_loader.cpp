// LoadPanel: building a panel, its controls, menu bar and timer from a resource file; the
// failures (missing file, malformed text, unknown number, unknown callback) and that no
// input whatever makes it crash or leave a panel behind.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <QWindow>
#include <QThread>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "platform/testseam.h"
#include "platform/uir.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "test_support.h"

namespace {

struct Seen {
    int panel, control, event;
};
std::vector<Seen> seen;
std::vector<int> menu_items_chosen;

int Ctrl_cb(int panel, int control, int event, void *, int, int)
{
    seen.push_back({panel, control, event});
    return 0;
}
int Panel_cb(int panel, int event, void *, int, int)
{
    seen.push_back({panel, 0, event});
    return 0;
}
void Menu_cb(int, int item, void *, int) { menu_items_chosen.push_back(item); }

const Uir_callback_binding Bindings[] = {
    {"Ctrl_cb", Ctrl_cb, nullptr, nullptr},
    {"Panel_cb", nullptr, Panel_cb, nullptr},
    {"Menu_cb", nullptr, nullptr, Menu_cb},
};

const char *const Fixture = R"(panel 1 PanelMain
    title "Main window"
    geometry 40 50 300 400
    callback Panel_cb
    control 2 Live_temp_display numeric
        geometry 30 10 0 90
        callback Ctrl_cb
        value 12.5
    end
    control 3 Place_ring ring
        label "Place"
        geometry 80 10 0 0
        item "One" 1
        item "Two" "two"
        value "two"
    end
    control 4 Main_timer timer
        interval 0.02
        callback Ctrl_cb
    end
    control 5 Net_table table
        geometry 120 10 100 300
        column "Id"
        column "Place"
        attribute 530 0
    end
    control 6 - button
        label "Go"
        callback Ctrl_cb
    end
    menu "File"
        item 7 Menu_open_item "Open" Menu_cb
        separator
        item 14 Menu_live_item "Live" Menu_cb checkable
    end
end
panel 2 PanelChild
    parent PanelMain
    title "Child"
    geometry 5 6 50 60
    control 1 Child_text textmsg
        value "hello"
    end
end
panel 3 PanelWrongShape
    control 1 - button
        callback Panel_cb
    end
end
panel 4 PanelUnknown
    control 1 - button
        callback Not_in_table
    end
end
panel 5 PanelDialog
    dialog
    title "Location"
    geometry 60 70 100 200
end
panel 6 PanelReadings
    title "Readings"
    geometry 10 10 60 300
    control 1 Advisory_display textmsg
        label "No Advisories"
        geometry 5 5 0 200
    end
    control 2 Temp_display textmsg
        label "Temperature"
        geometry 30 5 0 100
        value "---"
    end
end
)";

class Uir_loader : public ::testing::Test {
protected:
    void SetUp() override
    {
        Uir_Set_callback_table(Bindings, 3);
        Userint_Set_resource_folder(folder.path().c_str());
        Write_file(folder.path() / "menu.uir", Fixture);
        seen.clear();
        menu_items_chosen.clear();
    }
    void TearDown() override
    {
        for (int panel : made)
            DiscardPanel(panel);
        Userint_Set_resource_folder(nullptr);
        ProcessSystemEvents();
    }
    int Load(int parent, const char *name, int number)
    {
        int panel = LoadPanel(parent, name, number);
        if (panel > 0)
            made.push_back(panel);
        return panel;
    }
    Temp_dir folder;
    std::vector<int> made;
};

TEST_F(Uir_loader, builds_panel_controls_menu_and_binds_callbacks)
{
    int panel = Load(0, "menu.uir", 1);
    ASSERT_GT(panel, 0);
    EXPECT_EQ(Userint_Panel_resource(panel), 1);

    char title[64] = "";
    GetPanelAttribute(panel, ATTR_TITLE, title);
    EXPECT_STREQ(title, "Main window");
    int height = 0, width = 0, visible = 1;
    GetPanelAttribute(panel, ATTR_HEIGHT, &height);
    GetPanelAttribute(panel, ATTR_WIDTH, &width);
    GetPanelAttribute(panel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(visible, 0) << "a loaded panel waits for DisplayPanel";

    double temp = 0;
    EXPECT_EQ(GetCtrlVal(panel, 2, &temp), 0);
    EXPECT_EQ(temp, 12.5);
    int ctrl_width = 0;
    GetCtrlAttribute(panel, 2, ATTR_WIDTH, &ctrl_width);
    EXPECT_EQ(ctrl_width, 90);
    EXPECT_EQ(Userint_Ctrl_widget(panel, 2)->accessibleName(), "Live temp");

    char ring_value[16] = "";
    EXPECT_EQ(GetCtrlVal(panel, 3, ring_value), 0);
    EXPECT_STREQ(ring_value, "two");
    int first = 0;
    EXPECT_EQ(GetValueFromIndex(panel, 3, 0, &first), 0);
    EXPECT_EQ(first, 1);

    int columns = 0, table_visible = 1;
    GetNumTableColumns(panel, 5, &columns);
    GetCtrlAttribute(panel, 5, ATTR_VISIBLE, &table_visible);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(table_visible, 0) << "attribute lines are applied";
    auto *table = static_cast<QTableWidget *>(Userint_Ctrl_widget(panel, 5));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Place");

    // A click on the button reaches the bound control callback.
    static_cast<QAbstractButton *>(Userint_Ctrl_widget(panel, 6))->click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].control, 6);
    EXPECT_EQ(seen[0].event, EVENT_COMMIT);

    // The panel callback and the menu bar items.
    Testseam_Fire_panel(panel, EVENT_CLOSE);
    EXPECT_EQ(seen.back().event, EVENT_CLOSE);
    int bar = GetPanelMenuBar(panel);
    ASSERT_GT(bar, 0);
    EXPECT_EQ(Userint_Menu_bar_panel(bar), panel);
    char name[32] = "";
    GetMenuBarAttribute(bar, 14, ATTR_ITEM_NAME, name);
    EXPECT_STREQ(name, "Live");
    QAction *open = Userint_Panel_window(panel)->menuBar()->actions()[0]->menu()->actions()[0];
    open->trigger();
    Testseam_Fire_menu_item(bar, 14);
    EXPECT_EQ(menu_items_chosen, (std::vector<int>{7, 14}));
}

TEST_F(Uir_loader, child_panel_sits_in_its_parent)
{
    int main = Load(0, "menu.uir", 1);
    int child = Load(main, "menu.uir", 2);
    ASSERT_GT(child, 0);
    EXPECT_EQ(Userint_Panel_window(child), nullptr);
    EXPECT_TRUE(Userint_Panel_widget(main)->isAncestorOf(Userint_Panel_widget(child)));
    char text[16] = "";
    GetCtrlVal(child, 1, text);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(Userint_Panel_widget(child)->parentWidget()->parentWidget()->accessibleName(),
              "Child");
}

TEST_F(Uir_loader, timer_ticks_inside_ProcessSystemEvents)
{
    int panel = Load(0, "menu.uir", 1);
    ASSERT_GT(panel, 0);
    for (int pass = 0; pass < 20 && seen.empty(); ++pass) {
        ProcessSystemEvents();
        QThread::msleep(10);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].control, 4);
    EXPECT_EQ(seen[0].event, EVENT_TIMER_TICK);
}

TEST_F(Uir_loader, failures_give_negative_codes_and_no_panel)
{
    Write_file(folder.path() / "broken.uir", "panel 1 PanelMain\n    control 2\n");
    struct Case {
        const char *why;
        int parent;
        const char *file;
        int number;
        int expected;
    } cases[] = {
        {"no such file", 0, "missing.uir", 1, UIE_file_missing},
        {"no file name", 0, "", 1, UIE_file_missing},
        {"malformed text", 0, "broken.uir", 1, UIE_bad_resource},
        {"unknown panel number", 0, "menu.uir", 99, UIE_unknown_panel},
        {"callback of the wrong shape", 0, "menu.uir", 3, UIE_bad_resource},
        {"callback not in the table", 0, "menu.uir", 4, UIE_bad_resource},
        {"unknown parent handle", 777, "menu.uir", 1, UIE_invalid_handle},
    };
    for (const Case &each : cases) {
        int before = NewPanel(0, "probe", 0, 0, 10, 10);
        EXPECT_EQ(LoadPanel(each.parent, each.file, each.number), each.expected) << each.why;
        // Handles are handed out in order: a failed load must not have taken one.
        int after = NewPanel(0, "probe", 0, 0, 10, 10);
        EXPECT_EQ(after, before + 1) << each.why;
        DiscardPanel(before);
        DiscardPanel(after);
    }
}

TEST_F(Uir_loader, absolute_path_is_used_as_given)
{
    Userint_Set_resource_folder("/nonexistent-folder");
    EXPECT_GT(Load(0, (folder.path() / "menu.uir").c_str(), 2), 0);
    EXPECT_EQ(LoadPanel(0, "menu.uir", 2), UIE_file_missing);
}

// Random bytes and mutations of a valid file: LoadPanel answers, panels or errors, and never
// crashes. Mutations keep most lines valid, so many loads get far into the building.
TEST_F(Uir_loader, fuzzed_files_never_crash)
{
    std::mt19937 random(20240611);
    const std::string valid = Fixture;
    const char *const snippets[] = {"panel", "control", "end", "\"", "-", "0x", "999999999999",
                                    "\n", " ", "table", "timer", "interval -1", "item",
                                    "attribute 1521 -5", "geometry -100 -100 0 0", "\\"};
    std::string path = (folder.path() / "fuzz.uir").string();
    for (int round = 0; round < 400; ++round) {
        std::string text;
        if (round % 4 == 0) {
            text.resize(random() % 400);
            for (char &c : text)
                c = static_cast<char>(random() % 256);
        } else {
            text = valid;
            int edits = 1 + random() % 6;
            for (int edit = 0; edit < edits && !text.empty(); ++edit) {
                std::size_t at = random() % text.size();
                switch (random() % 3) {
                case 0: text.erase(at, 1 + random() % 12); break;
                case 1: text.insert(at, snippets[random() % std::size(snippets)]); break;
                default: text[at] = static_cast<char>(random() % 256); break;
                }
            }
        }
        Write_file(path, text);
        for (int number = 1; number <= 4; ++number) {
            int panel = LoadPanel(0, path.c_str(), number);
            if (panel > 0) {
                EXPECT_EQ(Userint_Panel_resource(panel), number);
                DiscardPanel(panel);
            }
        }
        if (round % 50 == 0)
            ProcessSystemEvents();
    }
}

}  // namespace

// A dialog shown before the main window appears must not end up behind it: it is kept
// above the main window (its transient parent), whichever is shown first.
TEST_F(Uir_loader, dialog_is_kept_above_the_main_window)
{
    int main_panel = Load(0, "menu.uir", 1);
    int dialog = Load(0, "menu.uir", 5);
    ASSERT_GT(main_panel, 0);
    ASSERT_GT(dialog, 0);
    DisplayPanel(dialog);
    DisplayPanel(main_panel);
    ProcessSystemEvents();
    QWindow *dialog_window = Userint_Panel_window(dialog)->windowHandle();
    ASSERT_NE(dialog_window, nullptr);
    EXPECT_EQ(dialog_window->transientParent(), Userint_Panel_window(main_panel)->windowHandle());
    EXPECT_EQ(Userint_Panel_window(main_panel)->windowHandle()->transientParent(), nullptr);
}

namespace {

// Name and text, as a screen reader reads them through Qt's accessibility bridge.
std::pair<std::string, std::string> Read_aloud(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {"<none>", "<none>"};
    QAccessibleTextInterface *text = face->textInterface();
    return {face->text(QAccessible::Name).toStdString(),
            text ? text->text(0, text->characterCount()).toStdString() : "<no text>"};
}

}  // namespace

// A text message that shows its label ("No Advisories") is named by what it shows and follows
// each new text; one given a text of its own keeps its label as its name ("Temperature") and
// offers what it shows as its text. (How a new text is announced is seen through AT-SPI in
// the end-to-end test: Qt tells nothing while no screen reader listens.)
TEST_F(Uir_loader, text_messages_read_what_they_show_to_assistive_tools)
{
    using Read = std::pair<std::string, std::string>;
    int panel = Load(0, "menu.uir", 6);
    ASSERT_GT(panel, 0);
    DisplayPanel(panel);
    QWidget *advisory = Userint_Ctrl_widget(panel, 1);
    QWidget *temperature = Userint_Ctrl_widget(panel, 2);
    EXPECT_EQ(Read_aloud(advisory), Read("No Advisories", "No Advisories"));
    EXPECT_EQ(Read_aloud(temperature), Read("Temperature", "---"));

    SetCtrlVal(panel, 1, "Tornado Warning,...");
    SetCtrlVal(panel, 2, "72.3 °F");
    EXPECT_EQ(Read_aloud(advisory), Read("Tornado Warning,...", "Tornado Warning,..."));
    EXPECT_EQ(Read_aloud(temperature), Read("Temperature", "72.3 °F"));

    // A message with no text at all still has a name.
    SetCtrlVal(panel, 1, "");
    EXPECT_EQ(Read_aloud(advisory).first, "No Advisories");
}

namespace {

// What Qt's accessibility bridge was told of, as a screen reader would hear it.
std::vector<std::pair<QObject *, QAccessible::Event>> Announced;

void Record_announcement(QAccessibleEvent *event)
{
    Announced.emplace_back(event->object(), event->type());
}

bool Was_announced(QObject *object, QAccessible::Event type)
{
    for (const auto &[told, kind] : Announced)
        if (told == object && kind == type)
            return true;
    return false;
}

}  // namespace

// A new text is told to assistive tools as Qt tells an edit (a text update), and, where the
// name is the text shown, as Qt's labels tell a new name; the same text again tells nothing.
TEST_F(Uir_loader, a_new_text_is_announced_to_assistive_tools)
{
    int panel = Load(0, "menu.uir", 6);
    ASSERT_GT(panel, 0);
    DisplayPanel(panel);
    QWidget *advisory = Userint_Ctrl_widget(panel, 1);
    QWidget *temperature = Userint_Ctrl_widget(panel, 2);
    if (qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        GTEST_SKIP() << "run as platform_test_uir_loader_atspi, on an accessibility bus";
    // The bridge turns active once it has reached the accessibility bus.
    for (int wait = 0; wait < 300 && !QAccessible::isActive(); ++wait) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no accessibility bus here (run under dbus-run-session with at-spi)";
    QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(Record_announcement);
    Announced.clear();

    SetCtrlVal(panel, 1, "Tornado Warning,...");
    SetCtrlVal(panel, 2, "72.3 °F");
    EXPECT_TRUE(Was_announced(advisory, QAccessible::TextUpdated));
    EXPECT_TRUE(Was_announced(advisory, QAccessible::NameChanged));
    EXPECT_TRUE(Was_announced(temperature, QAccessible::TextUpdated));
    EXPECT_FALSE(Was_announced(temperature, QAccessible::NameChanged)) << "named apart";

    Announced.clear();
    SetCtrlVal(panel, 2, "72.3 °F");
    EXPECT_TRUE(Announced.empty()) << "an unchanged text is not told again";
    QAccessible::installUpdateHandler(before);
}
