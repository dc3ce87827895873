// panelstate: SavePanelState and RecallPanelState over userint's snapshots (see panelstate.h).
#include "platform/panelstate.h"

#include "platform/panelstate_format.h"
#include "platform/userint.h"
#include "platform/userint_internal.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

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
        // An unreadable old file has nothing worth keeping: it is replaced by this record.
        std::optional<Panelstate_file> old = Panelstate_Read(path);
        Panelstate_file file = old.value_or(Panelstate_file{});
        if (old)
            Keep_backup(path);
        file[record] = Userint_Snapshot(panel);
        return Panelstate_Write(path, Panelstate_Encode(file));
    } catch (...) {
        return Panelstate_io_error;
    }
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
