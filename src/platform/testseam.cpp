// testseam: what tests use to act as the user and read what was shown. See testseam.h.
#include "platform/testseam.h"

#include "platform/runtime.h"
#include "platform/userint_internal.h"
#include "platform/userint_model.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {

struct Testseam_state {
    std::mutex log_mutex;          // the log is written from workers too
    bool answering = false;
    std::deque<Popup_answer> answers;
    std::vector<Popup_record> shown;
    void (*popup_hook)() = nullptr;
};

Testseam_state &Seam()
{
    static Testseam_state state;
    return state;
}

const char *Log_path()
{
    const char *path = std::getenv("SKYRELL_TEST_LOG");
    return path && *path ? path : nullptr;
}

// A user's edit of a control: the new value as the user would leave it.
int Apply_user_value(Ui_control &control, const char *value)
{
    std::string text = value ? value : "";
    switch (control.kind) {
    case CTRL_TEXT_BOX: {
        Ui_Text_box_set(static_cast<QPlainTextEdit *>(control.widget.data()),
                        QString::fromStdString(text));
        return UIE_no_error;
    }
    case CTRL_STRING:
    case CTRL_TEXT_MSG:
        return Ui_Set_value(control, Ui_value::Of_text(text.c_str()));
    case CTRL_LIST_BOX:
    case CTRL_RING:
        // The item whose label or value reads as given.
        for (std::size_t index = 0; index < control.items.size(); ++index) {
            const Ui_list_item &item = control.items[index];
            if (item.label == text || item.value.Format() == text)
                return Ui_Select_index(control, static_cast<int>(index));
        }
        return UIE_invalid_value;
    }
    char *end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return UIE_invalid_value;
    bool whole = control.kind != CTRL_NUMERIC || control.value.type != Ui_value::Double;
    return Ui_Set_value(control, whole ? Ui_value::Of_int(static_cast<int>(number))
                                       : Ui_value::Of_double(number));
}

}  // namespace

bool Testseam_Logging() { return Log_path() != nullptr; }

// One record a line: a line end, tab or backslash inside a field is written as \n, \t or
// \\, so a popup text of several lines stays one line of the log.
static std::string Escaped_field(const std::string &text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\\')
            escaped += "\\\\";
        else if (c != '\r')
            escaped += c;
    }
    return escaped;
}

void Testseam_Log(const char *kind, const std::string &first, const std::string &second)
{
    const char *path = Log_path();
    if (!path)
        return;
    std::lock_guard lock(Seam().log_mutex);
    std::FILE *file = std::fopen(path, "a");
    if (!file)
        return;
    std::string line = std::string(kind ? kind : "") + "\t" + Escaped_field(first);
    if (!second.empty() || std::string(kind ? kind : "") == "popup")
        line += "\t" + Escaped_field(second);
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void Testseam_Answer_popups(bool on) { Seam().answering = on; }

void Testseam_Queue_popup_answer(const Popup_answer &answer)
{
    Seam().answers.push_back(answer);
}

std::vector<Popup_record> Testseam_Popups_shown() { return Seam().shown; }

void Testseam_Clear_popups()
{
    Seam().shown.clear();
    Seam().answers.clear();
}

void Testseam_Set_popup_hook(void (*hook)()) { Seam().popup_hook = hook; }

bool Testseam_Take_popup(const Popup_record &shown, Popup_answer *answer)
{
    Testseam_state &seam = Seam();
    if (!seam.answering && !Testseam_Logging())
        return false;
    // SKYRELL_TEST_SHOW_POPUPS: logged, then shown for real and left to whoever closes it, so
    // that a test can see what the program does while a popup is open.
    if (!seam.answering && std::getenv("SKYRELL_TEST_SHOW_POPUPS") != nullptr) {
        Testseam_Log("popup", shown.title, shown.text);
        return false;
    }
    Runtime_Popup_enter();
    seam.shown.push_back(shown);
    Testseam_Log("popup", shown.title, shown.text);
    if (seam.popup_hook)
        seam.popup_hook();
    if (!seam.answers.empty()) {
        *answer = seam.answers.front();
        seam.answers.pop_front();
    }
    Runtime_Popup_leave();
    return true;
}

int Testseam_Fire_control(int panel, int control, int event, int eventData1, int eventData2)
{
    return Ui_call([&] {
        if (!Ui_Ctrl(panel, control))
            return UIE_invalid_handle;
        if (event == EVENT_TIMER_TICK) {
            Ui_Tick_timer(panel, control);
            return 0;
        }
        return Ui_Fire_control(panel, control, event, eventData1, eventData2);
    });
}

int Testseam_Fire_panel(int panel, int event, int eventData1, int eventData2)
{
    return Ui_call([&] { return Ui_Fire_panel(panel, event, eventData1, eventData2); });
}

void Testseam_Fire_menu_item(int menuBar, int item)
{
    Ui_call([&] {
        Userint_Run_menu_item(menuBar, item);
        return 0;
    });
}

void Testseam_Fire_timer_ticks(int panel)
{
    Ui_call([&] {
        Ui_panel *record = Ui_Panel(panel);
        if (!record)
            return UIE_invalid_handle;
        std::vector<int> timers;
        for (auto &[number, control] : record->controls)
            if (control->kind == CTRL_TIMER)
                timers.push_back(number);
        for (int number : timers)
            Ui_Tick_timer(panel, number);   // a tick may discard the panel: look it up again
        return 0;
    });
}

int Testseam_User_sets_value(int panel, int control, const char *value)
{
    return Ui_call([&] {
        Ui_control *record = Ui_Ctrl(panel, control);
        if (!record)
            return UIE_invalid_handle;
        int result = Apply_user_value(*record, value);
        if (result != UIE_no_error)
            return result;
        return Ui_Fire_control(panel, control, EVENT_COMMIT);
    });
}

std::string Testseam_Ctrl_text(int panel, int control)
{
    std::string text;
    Ui_call([&] {
        if (Ui_control *record = Ui_Ctrl(panel, control))
            text = Ui_Display_text(*record);
        return 0;
    });
    return text;
}
