// userint popups: message, confirmation, prompt, file and folder choosers.
//
// Each is modal for the user and raises the popup depth while open; the timer and the
// download completions go on under it (see runtime.h). A message popup raised by a timer tick
// or a completion is shown once that callback has returned. Under the test seam (or
// SKYRELL_TEST_LOG) no dialog is shown: the seam records the popup and answers it, by default
// OK, Yes, and Cancel for prompts and choosers.
// Every popup is a dialog transient for the window it opens from (the dialog shown last that
// is still open, else the main window): it opens in front of it, centred on it, and takes the
// keyboard focus; when it closes, that window is in front again with the focus.
#include "platform/runtime.h"
#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/userint_model.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <string>

#include <cstring>

namespace {

constexpr int Prompt_cancelled = -1;
constexpr std::size_t Path_buffer = 260;   // the callers' path buffers hold 259 characters

QString Text(const char *text) { return QString::fromUtf8(text ? text : ""); }

void Copy_bounded(char *target, std::size_t size, const QString &text)
{
    if (!target || size == 0)
        return;
    QByteArray bytes = text.toUtf8();
    std::size_t length = std::min<std::size_t>(bytes.size(), size - 1);
    std::memcpy(target, bytes.constData(), length);
    target[length] = '\0';
}

// Runs a dialog with the popup depth raised. Once a quit is requested a popup is not shown
// any more: it answers as if cancelled (Rejected), so its caller starts nothing new.
template <typename Dialog>
int Run_modal(Dialog &dialog)
{
    if (Runtime_Quit_requested())
        return QDialog::Rejected;
    Runtime_Popup_enter();
    int result = dialog.exec();
    Runtime_Popup_leave();
    return result;
}

// A modal popup over its owner. Closing it gives the owner the focus again: the window
// manager would otherwise give it to any window, the main window over a dialog included.
template <typename Dialog>
int Run_popup(Dialog &dialog)
{
    QPointer<QWidget> owner = dialog.parentWidget();
    int result = Run_modal(dialog);
    if (owner && owner->isVisible() && !owner->isMinimized()) {
        owner->raise();
        owner->activateWindow();
    }
    return result;
}

// Qt's own file chooser (used where the desktop offers none) shows its files in columns (name,
// size, type, date). Each column but the name is as wide as its widest entry, the name takes
// the rest, and the chooser opens wide enough for a date, a size and a type to read whole
// beside a name (within the screen).
void Size_for_columns(QFileDialog &dialog)
{
    if (auto *files = dialog.findChild<QTreeView *>("treeView")) {
        QHeaderView *header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    QFontMetrics metrics = dialog.fontMetrics();
    QSize wanted(std::max(dialog.sizeHint().width(), metrics.averageCharWidth() * 120),
                 std::max(dialog.sizeHint().height(), metrics.height() * 28));
    if (QScreen *screen = dialog.screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(wanted.expandedTo(dialog.minimumSizeHint()));
}

// "*.csv;*.txt" as a Qt name filter.
QString Name_filter(const char *types)
{
    QString list = Text(types).trimmed();
    if (list.isEmpty())
        return QStringLiteral("All files (*)");
    return QStringLiteral("Files (%1)").arg(list.split(';', Qt::SkipEmptyParts).join(' '));
}

int Choose_path(const QString &kind, const QString &title, const QString &folder,
                const QString &file, const QString &filter, bool existing_only,
                bool folders_only, char *pathName)
{
    Popup_answer answer;   // the default: nothing chosen
    if (Testseam_Take_popup({kind.toStdString(), title.toStdString(), folder.toStdString()},
                            &answer)) {
        if (answer.result > 0)
            Copy_bounded(pathName, Path_buffer, QString::fromStdString(answer.text));
        return std::max(answer.result, 0);
    }
    QFileDialog dialog(Userint_Popup_owner(), title, folder, filter);
    if (folders_only) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(existing_only ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setAcceptMode(existing_only ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        if (!file.isEmpty() && !file.contains('*'))
            dialog.selectFile(file);
    }
    Size_for_columns(dialog);
    if (Run_popup(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return VAL_NO_FILE_SELECTED;
    QString chosen = dialog.selectedFiles().first();
    Copy_bounded(pathName, Path_buffer, chosen);
    if (folders_only)
        return VAL_DIR_SELECTED;
    return QFileInfo::exists(chosen) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}

}  // namespace

int MessagePopup(const char *title, const char *message)
{
    return Ui_call([&] {
        std::string shown_title = title ? title : "", shown_text = message ? message : "";
        if (Runtime_Defer_popup(shown_title + '\n' + shown_text, [shown_title, shown_text] {
                MessagePopup(shown_title.c_str(), shown_text.c_str());
            }))
            return 0;
        Popup_answer answer;
        if (Testseam_Take_popup({"message", title ? title : "", message ? message : ""}, &answer))
            return 0;
        QMessageBox box(QMessageBox::Information, Text(title), Text(message), QMessageBox::Ok,
                        Userint_Popup_owner());
        Run_popup(box);
        return 0;
    });
}

int ConfirmPopup(const char *title, const char *message)
{
    return Ui_call([&] {
        Popup_answer answer;
        answer.result = 1;   // the default: Yes
        if (Testseam_Take_popup({"confirm", title ? title : "", message ? message : ""}, &answer))
            return answer.result ? 1 : 0;
        QMessageBox box(QMessageBox::Question, Text(title), Text(message),
                        QMessageBox::Yes | QMessageBox::No, Userint_Popup_owner());
        return Run_popup(box) == QMessageBox::Yes ? 1 : 0;
    });
}

int PromptPopup(const char *title, const char *message, char *responseBuffer,
                int maxResponseLength)
{
    return Ui_call([&] {
        std::size_t room = maxResponseLength > 0 ? std::size_t(maxResponseLength) + 1 : 1;
        Popup_answer answer;
        answer.result = Prompt_cancelled;   // the default: empty and cancelled
        if (Testseam_Take_popup({"prompt", title ? title : "", message ? message : ""},
                                &answer)) {
            Copy_bounded(responseBuffer, room,
                         answer.result < 0 ? QString() : QString::fromStdString(answer.text));
            return answer.result < 0 ? Prompt_cancelled : 0;
        }
        QInputDialog dialog(Userint_Popup_owner());
        dialog.setWindowTitle(Text(title));
        dialog.setLabelText(Text(message));
        if (Run_popup(dialog) != QDialog::Accepted) {
            Copy_bounded(responseBuffer, room, QString());
            return Prompt_cancelled;
        }
        Copy_bounded(responseBuffer, room, dialog.textValue());
        return 0;
    });
}

int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec,
                    const char *fileTypeList, const char *title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char *pathName)
{
    return Ui_call([&] {
        return Choose_path("file", Text(title), Text(defaultDirectory), Text(defaultFileSpec),
                           Name_filter(fileTypeList), buttonLabel == VAL_LOAD_BUTTON, false,
                           pathName);
    });
}

int DirSelectPopup(const char *defaultDirectory, const char *title, int allowCancel,
                   int allowMakeDirectory, char *pathName)
{
    return Ui_call([&] {
        return Choose_path("dir", Text(title), Text(defaultDirectory), {}, {}, false, true,
                           pathName);
    });
}
