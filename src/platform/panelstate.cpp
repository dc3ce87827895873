// panelstate: SavePanelState and RecallPanelState over userint's snapshots (see panelstate.h).
#include "platform/panelstate.h"

#include "platform/panelstate_format.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// The file of a hold (Panelstate_Hold): the saves of its path go into file until the release.
struct Panelstate_hold {
    bool on = false;
    std::string path;
    std::optional<Panelstate_file> old;     // what the file held; empty when unreadable
    Panelstate_file file;
};

Panelstate_hold &Hold()
{
    static Panelstate_hold hold;
    return hold;
}

// Why the last save of this thread failed; every save on a thread of its own.
std::string &Last_error()
{
    thread_local std::string error;
    return error;
}

// The file about to be replaced becomes the backup: a second name for the same bytes, set
// through a temporary name so that the backup is always whole.
void Keep_backup(const std::string &path)
{
    std::string backup = path + Panelstate_backup_suffix;
    std::string temp = backup + ".new";
    std::remove(temp.c_str());
    if (::link(path.c_str(), temp.c_str()) != 0) {
        std::error_code error;
        if (!std::filesystem::copy_file(path, temp, error))
            return;
    }
    if (std::rename(temp.c_str(), backup.c_str()) != 0)
        std::remove(temp.c_str());
}

}  // namespace

int SavePanelState(int panel, const char *path, int record)
{
    if (Userint_Panel_widget(panel) == nullptr)
        return UIE_invalid_handle;
    if (path == nullptr || path[0] == '\0')
        return Panelstate_io_error;
    try {
        Panelstate_hold &hold = Hold();
        if (hold.on && hold.path == path) {
            hold.file[record] = Userint_Snapshot(panel);
            return 0;
        }
        // An unreadable old file has nothing worth keeping: it is replaced by this record.
        std::optional<Panelstate_file> old = Panelstate_Read(path);
        Panelstate_file file = old.value_or(Panelstate_file{});
        if (old)
            Keep_backup(path);
        file[record] = Userint_Snapshot(panel);
        errno = 0;
        int result = Panelstate_Write(path, Panelstate_Encode(file));
        Last_error() = result == 0 ? "" : errno != 0 ? std::strerror(errno) : "cannot be written";
        return result;
    } catch (...) {
        Last_error() = "cannot be written";
        return Panelstate_io_error;
    }
}

void Panelstate_Hold(const char *path)
{
    Panelstate_hold &hold = Hold();
    hold = Panelstate_hold{};
    if (path == nullptr || path[0] == '\0')
        return;
    hold.on = true;
    hold.path = path;
    try {
        hold.old = Panelstate_Read(path);
    } catch (...) {
        hold.old.reset();
    }
    hold.file = hold.old.value_or(Panelstate_file{});
}

int Panelstate_Release()
{
    Panelstate_hold &hold = Hold();
    if (!hold.on)
        return 0;
    hold.on = false;
    int result = Panelstate_io_error;
    try {
        if (hold.old)
            Keep_backup(hold.path);
        errno = 0;
        result = Panelstate_Write(hold.path, Panelstate_Encode(hold.file));
        Last_error() = result == 0 ? "" : errno != 0 ? std::strerror(errno) : "cannot be written";
    } catch (...) {
        Last_error() = "cannot be written";
    }
    hold = Panelstate_hold{};
    return result;
}

const char *Panelstate_Last_error() { return Last_error().c_str(); }

int Panelstate_Remove_stale_temporaries(const char *path)
{
    if (path == nullptr || path[0] == '\0')
        return 0;
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // The save's temporary is the name, the temporary suffix and six characters
    // (Panelstate_Write); the backup's is the backup's name + ".new" (Keep_backup).
    std::string temporary = target.filename().string() + Panelstate_temporary_suffix;
    std::string backup_temporary =
        target.filename().string() + Panelstate_backup_suffix + ".new";
    int removed = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        bool stale = (name.size() == temporary.size() + 6 &&
                      name.compare(0, temporary.size(), temporary) == 0) ||
                     name == backup_temporary;
        if (stale && entry.is_regular_file(error) && std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

int RecallPanelState(int panel, const char *path, int record)
{
    if (Userint_Panel_widget(panel) == nullptr)
        return UIE_invalid_handle;
    if (path == nullptr || path[0] == '\0')
        return UIE_no_such_record;
    try {
        std::optional<Panelstate_file> file = Panelstate_Read(path);
        if (!file)
            return UIE_no_such_record;
        auto found = file->find(record);
        if (found == file->end())
            return UIE_no_such_record;
        int result = Userint_Apply_snapshot(panel, found->second);
        return result < 0 ? result : 0;
    } catch (...) {
        return UIE_no_such_record;
    }
}

int Panelstate_Check_file(const char *path)
{
    if (path == nullptr || path[0] == '\0')
        return 0;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return 0;
    try {
        return Panelstate_Read(path) ? 1 : -1;
    } catch (...) {
        return -1;
    }
}
