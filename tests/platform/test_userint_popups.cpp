// Dialogs and popups shown for real (the test seam does not answer them): each is a dialog
// transient for the window it opens from, so the window manager keeps it in front of it, and
// it has the keyboard focus; the file chooser opens wide enough for every column of its files to read whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QMainWindow>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "test_support.h"
#include "window_manager.h"

namespace {

using namespace std::chrono_literals;

const char *const Two_panels = R"(
panel 1 PanelMain
    title "Main window"
    geometry 100 100 200 300
end
panel 2 PanelDialog
    dialog
    title "A dialog"
    geometry 140 140 120 200
end
)";

class Popups : public ::testing::Test {
protected:
    void SetUp() override
    {
        Testseam_Answer_popups(false);
        Userint_Set_resource_folder(folder.path().c_str());
        Write_file(folder.path() / "menu.uir", Two_panels);
        main_panel = LoadPanel(0, "menu.uir", 1);
        ASSERT_GT(main_panel, 0);
        DisplayPanel(main_panel);
        ProcessSystemEvents();
    }
    void TearDown() override
    {
        DiscardPanel(main_panel);
        Userint_Set_resource_folder(nullptr);
        ProcessSystemEvents();
    }

    // Runs a popup; while it is open, `look` sees its window, then the popup is cancelled.
    // The look runs at most once: after the popup showed, or never when none did.
    template <typename Popup>
    bool With_popup_open(Popup &&popup, std::function<void(QDialog &)> look)
    {
        bool seen = false;
        auto until = std::chrono::steady_clock::now() + 20s;
        std::function<void()> poll = [&] {
            auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (open && open->isVisible()) {
                seen = true;
                look(*open);
                open->reject();
            } else if (std::chrono::steady_clock::now() < until) {
                QTimer::singleShot(20, poll);
            }
        };
        QTimer::singleShot(0, poll);
        popup();
        return seen;
    }

    Temp_dir folder;
    int main_panel = 0;
};

// What the window manager reads: the dialog panel and every popup are dialogs
// (_NET_WM_WINDOW_TYPE_DIALOG) transient for the main window, and each popup has the input.
TEST_F(Popups, dialogs_and_popups_are_dialogs_of_the_main_window)
{
    if (!Window_manager_running())
        GTEST_SKIP() << "no window manager on this display";
    unsigned long main_window = Userint_Panel_window(main_panel)->winId();
    int dialog = LoadPanel(0, "menu.uir", 2);
    ASSERT_GT(dialog, 0);
    DisplayPanel(dialog);
    unsigned long dialog_window = Userint_Panel_window(dialog)->winId();
    ASSERT_TRUE(X_wait([&] { return X_view(dialog_window).viewable; }));
    X_window_view view = X_view(dialog_window);
    EXPECT_EQ(X_window_type(view), "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_EQ(view.transient_for, main_window);
    DiscardPanel(dialog);
    ProcessSystemEvents();

    char text[260] = "";
    struct Case {
        const char *kind;
        std::function<void()> popup;
    };
    const Case cases[] = {
        {"message", [] { MessagePopup("Title", "A message"); }},
        {"confirm", [] { ConfirmPopup("Title", "A question?"); }},
        {"prompt", [&] { PromptPopup("Title", "Type:", text, 40); }},
        {"file", [&] {
             FileSelectPopup(folder.path().c_str(), "*.wav", "*.wav", "wav file", VAL_LOAD_BUTTON,
                             0, 0, 1, 0, text);
         }},
        {"dir", [&] { DirSelectPopup(folder.path().c_str(), "A folder", 1, 1, text); }},
    };
    for (const Case &c : cases) {
        X_window_view popup;
        bool front = false;
        bool shown = With_popup_open(c.popup, [&](QDialog &open) {
            unsigned long window = open.winId();
            X_wait([&] { return X_view(window).viewable; });
            popup = X_view(window);
            front = QApplication::activeModalWidget() == &open;
        });
        ASSERT_TRUE(shown) << c.kind << " popup shows";
        EXPECT_EQ(X_window_type(popup), "_NET_WM_WINDOW_TYPE_DIALOG") << c.kind;
        EXPECT_EQ(popup.transient_for, main_window) << c.kind << " popup is the main window's";
        EXPECT_TRUE(front) << c.kind << " popup takes the input";
    }
}

// A popup opened while a dialog is open is that dialog's: in front of it, and once it closes
// the dialog is in front of the main window again with the focus.
TEST_F(Popups, a_popup_from_a_dialog_gives_the_dialog_back_its_place_and_focus)
{
    if (!Window_manager_running())
        GTEST_SKIP() << "no window manager on this display";
    unsigned long main_window = Userint_Panel_window(main_panel)->winId();
    int dialog = LoadPanel(0, "menu.uir", 2);
    DisplayPanel(dialog);
    unsigned long dialog_window = Userint_Panel_window(dialog)->winId();
    ASSERT_TRUE(X_wait([&] { return X_active_window() == dialog_window; }));
    unsigned long owner = 0;
    With_popup_open([] { MessagePopup("Title", "A message"); },
                    [&](QDialog &open) {
                        unsigned long window = open.winId();
                        X_wait([&] { return X_view(window).viewable; });
                        owner = X_view(window).transient_for;
                    });
    EXPECT_EQ(owner, dialog_window);
    EXPECT_TRUE(X_wait([&] { return X_active_window() == dialog_window; }))
        << "the dialog has the focus again";
    EXPECT_LT(X_stack_position(main_window), X_stack_position(dialog_window));
    DiscardPanel(dialog);
}

// A folder of sound files as the alarm panel's browse button shows it: the chooser's size,
// type and date columns are each as wide as their widest entry, and the name column still
// reads whole beside them.
TEST_F(Popups, the_file_chooser_shows_every_column_whole)
{
    for (const char *name : {"chirp.wav", "a rather long name for a sound file.wav", "ding.wav"})
        Write_file(folder.path() / name, std::string(66000, 'x'));
    char chosen[260] = "";
    bool checked = false;
    With_popup_open(
        [&] {
            FileSelectPopup(folder.path().c_str(), "*.wav", "*.wav", "wav file", VAL_LOAD_BUTTON,
                            0, 0, 1, 0, chosen);
        },
        [&](QDialog &open) {
            auto *files = open.findChild<QTreeView *>("treeView");
            ASSERT_NE(files, nullptr);
            // The folder is read in the background: wait for its three files.
            auto until = std::chrono::steady_clock::now() + 10s;
            while (files->model()->rowCount(files->rootIndex()) < 3 &&
                   std::chrono::steady_clock::now() < until) {
                QApplication::processEvents();
                std::this_thread::sleep_for(10ms);
            }
            ASSERT_EQ(files->model()->rowCount(files->rootIndex()), 3);
            QApplication::processEvents();
            QHeaderView *header = files->header();
            int total = 0;
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                int needed = std::max(static_cast<QAbstractItemView *>(files)->sizeHintForColumn(column),
                                      header->sectionSizeHint(column));
                EXPECT_GE(header->sectionSize(column), needed)
                    << "column " << column << " ("
                    << files->model()->headerData(column, Qt::Horizontal).toString().toStdString()
                    << ")";
                total += header->sectionSize(column);
            }
            EXPECT_LE(total, files->viewport()->width()) << "no sideways scrolling";
            // A picture for a person to look at.
            std::filesystem::path pictures = Build_dir() / "screenshots";
            std::filesystem::create_directories(pictures);
            open.grab().save(QString::fromStdString((pictures / "file-chooser.png").string()));
            checked = true;
        });
    EXPECT_TRUE(checked);
}

}  // namespace
