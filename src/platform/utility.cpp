// utility: folders, files, date and time, pauses and starting programs (see utility.h).
#include "platform/utility.h"

#include "platform/runtime.h"
#include "platform/testseam.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Utility_Now and Utility_Set_clock hold the lock for their whole access, so a reader on another
// thread finds either the old setting or the new one.
struct Utility_state {
    std::mutex clock_lock;                   // download workers read the clock too
    std::optional<std::time_t> fixed_time;   // set by tests; empty = the real clock
};

Utility_state &State()
{
    // Built on the first call; the language makes threads that arrive together wait for the one
    // object.
    static Utility_state state;
    return state;
}

// Copies a path into a caller's MAX_PATHNAME_LEN buffer; a path that does not fit leaves the
// buffer empty rather than cut, since a cut path names some other file.
int Copy_out(const std::string &path, char *buffer)
{
    // The extra byte is the terminating zero: a path of 259 bytes just fits, one of 260 is
    // refused. Bytes count, not characters, so accented UTF-8 names reach the limit sooner.
    if (path.size() + 1 > static_cast<std::size_t>(MAX_PATHNAME_LEN)) {
        buffer[0] = '\0';
        return UTIL_too_long;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return UTIL_no_error;
}

bool Usable(const char *path) { return path != nullptr && path[0] != '\0'; }

// An environment variable that is set and not empty.
const char *Env(const char *name)
{
    const char *value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

std::string Home_dir()
{
    if (const char *home = Env("HOME"))
        return home;
    // Reached when HOME is unset or empty; the user database then names the folder.
    if (const passwd *entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return ".";
}

std::tm Local_now()
{
    // The clock is read once, so all fields belong to the same moment. localtime_r fills this
    // local struct, where localtime would share one buffer between threads.
    std::time_t now = Utility_Now();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

// ---- folders

int GetDir(char *directory)
{
    if (directory == nullptr)
        return UTIL_bad_argument;
    std::error_code error;
    fs::path current = fs::current_path(error);
    if (error) {
        directory[0] = '\0';
        return UTIL_io_error;
    }
    return Copy_out(current.string(), directory);
}

int GetProjectDir(char *directory)
{
    if (directory == nullptr)
        return UTIL_bad_argument;
    std::error_code error;
    // Linux keeps this link to the running executable, so the answer depends neither on the
    // working folder nor on how the program was started.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        directory[0] = '\0';
        return UTIL_io_error;
    }
    return Copy_out(executable.parent_path().string(), directory);
}

int MakeDir(const char *directory)
{
    if (!Usable(directory))
        return UTIL_bad_argument;
    std::error_code error;
    fs::create_directories(directory, error);
    // The final state decides, not the result of the creation: a folder that was already there
    // counts as success, a file of that name does not.
    return fs::is_directory(directory, error) ? UTIL_no_error : UTIL_io_error;
}

int Utility_Prepare_writable_dir(const char *directory, char *reason, int reason_size)
{
    // Cuts the reason to the caller's buffer, and gives the same code for every failure, an
    // unnamed folder included.
    auto fail = [&](const std::string &why) {
        if (reason && reason_size > 0)
            std::snprintf(reason, static_cast<std::size_t>(reason_size), "%s", why.c_str());
        return UTIL_io_error;
    };
    if (!Usable(directory))
        return fail("no folder is named");
    std::error_code error;
    fs::create_directories(directory, error);
    // Called without the error variable, so the message left by create_directories is still there
    // for the reason below.
    if (!fs::is_directory(directory)) {
        if (fs::exists(directory))
            return fail("it is a file, not a folder");
        return fail(error ? error.message() : std::string("it cannot be created"));
    }
    std::string probe = (fs::path(directory) / ".write-test-XXXXXX").string();
    // mkstemp creates a new file and writes its real name over the six X's in probe, which is the
    // name unlink needs afterwards. Creating a file also reveals a read-only file system, which
    // permission bits alone would not.
    int descriptor = mkstemp(probe.data());
    if (descriptor < 0)
        return fail(std::strerror(errno));
    close(descriptor);
    ::unlink(probe.c_str());
    return UTIL_no_error;
}

int Utility_Remove_files_named(const char *directory, const char *prefix, const char *suffix)
{
    if (!Usable(directory) || !prefix || !suffix)
        return 0;
    int removed = 0;
    std::error_code error;
    std::string head = prefix, tail = suffix;
    // A folder that cannot be opened gives an empty iteration, hence a count of 0. Subfolders are
    // not entered.
    for (const auto &entry : fs::directory_iterator(directory, error)) {
        std::string name = entry.path().filename().string();
        // The length test comes first because the suffix position would wrap below zero for a
        // short name. It also keeps prefix and suffix from sharing characters: with "ab" and "bc",
        // "abc" is passed over and "abbc" matches.
        if (name.size() < head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0 ||
            !entry.is_regular_file(error))
            continue;
        if (fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

std::string Utility_Data_dir()
{
    // Taken as it stands: no "skyrell" is added, and a relative path is accepted here.
    if (const char *home = Env("SKYRELL_HOME"))
        return home;
    // The base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char *xdg = Env("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return (fs::path(xdg) / "skyrell").string();
    return (fs::path(Home_dir()) / ".local" / "share" / "skyrell").string();
}

// ---- files

int FileExists(const char *path, int *size)
{
    if (size != nullptr)
        *size = -1;
    if (!Usable(path))
        return 0;
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return 0;
    // Starts from 0, which stays for a folder, a device or a file whose size cannot be read; -1 is
    // left for a missing path.
    if (size != nullptr) {
        *size = 0;
        if (fs::is_regular_file(status)) {
            std::uintmax_t bytes = fs::file_size(path, error);
            if (!error)
                *size = bytes > static_cast<std::uintmax_t>(INT_MAX) ? INT_MAX
                                                                     : static_cast<int>(bytes);
        }
    }
    return 1;
}

int CVI_CopyFile(const char *source, const char *target)
{
    if (!Usable(source) || !Usable(target))
        return UTIL_bad_argument;
    std::error_code error;
    // A folder as source also ends here, reported as not found.
    if (!fs::is_regular_file(source, error))
        return UTIL_not_found;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    return error ? UTIL_io_error : UTIL_no_error;
}

int CVI_DeleteFile(const char *path)
{
    if (!Usable(path))
        return UTIL_bad_argument;
    std::error_code error;
    // Looks at a link itself, not its target: a dangling link can be deleted, and a link to a
    // folder is removed while the folder stays.
    fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status))
        return UTIL_not_found;
    // Files only: the original call never removed folders.
    if (fs::is_directory(status))
        return UTIL_io_error;
    // remove returns false without an error when the file vanished since the check; that too is
    // reported as a failure.
    return fs::remove(path, error) && !error ? UTIL_no_error : UTIL_io_error;
}

int CVI_GetFileSize(const char *path, long *size)
{
    if (size != nullptr)
        *size = 0;
    if (!Usable(path))
        return UTIL_bad_argument;
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return UTIL_not_found;
    std::uintmax_t bytes = fs::file_size(path, error);
    if (error)
        return UTIL_io_error;
    if (size != nullptr)
        *size = bytes > static_cast<std::uintmax_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(bytes);
    return UTIL_no_error;
}

// ---- clock

std::time_t Utility_Now()
{
    Utility_state &state = State();
    std::lock_guard<std::mutex> hold(state.clock_lock);
    return state.fixed_time ? *state.fixed_time : std::time(nullptr);
}

void Utility_Set_clock(std::optional<std::time_t> fixed)
{
    Utility_state &state = State();
    std::lock_guard<std::mutex> hold(state.clock_lock);
    state.fixed_time = fixed;
}

int GetSystemDate(int *month, int *day, int *year)
{
    // The struct counts months from 0 and years from 1900, so March 2024 arrives as 2 and 124.
    std::tm local = Local_now();
    if (month != nullptr)
        *month = local.tm_mon + 1;
    if (day != nullptr)
        *day = local.tm_mday;
    if (year != nullptr)
        *year = local.tm_year + 1900;
    return UTIL_no_error;
}

int CVI_GetSystemTime(int *hours, int *minutes, int *seconds)
{
    std::tm local = Local_now();
    if (hours != nullptr)
        *hours = local.tm_hour;
    if (minutes != nullptr)
        *minutes = local.tm_min;
    if (seconds != nullptr)
        *seconds = local.tm_sec;
    return UTIL_no_error;
}

// ---- run-time

void Delay(double seconds)
{
    // Not NaN and positive; "!(x > 0)" catches both.
    if (!(seconds > 0.0))
        return;
    // A duration in double keeps the fraction: 0.25 pauses for 250 milliseconds.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Sleep(int milliseconds)
{
    // True means the wait for an event has taken the place of the pause, so the time given is not
    // slept as well.
    if (Runtime_Wait_for_work())
        return;
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int LaunchExecutable(const char *command)
{
    if (!Usable(command))
        return UTIL_bad_argument;
    // Comes after the argument check, so an empty command fails under the test log too.
    if (Testseam_Logging()) {
        Testseam_Log("launch", command);
        return UTIL_no_error;
    }
    QString program = QString::fromUtf8(command);
    QStringList arguments;
    std::error_code error;
    // A sound setting holds a bare path, which may contain spaces: when the whole command
    // names a file, it is the program and there are no arguments.
    if (!fs::is_regular_file(command, error)) {
        // For example, play "my song.wav" becomes the two words play and my song.wav. A command of
        // blanks gives none and is refused.
        arguments = QProcess::splitCommand(program);
        if (arguments.isEmpty())
            return UTIL_bad_argument;
        program = arguments.takeFirst();
    }
    // Success means only that the program started; its exit code is not seen here.
    return QProcess::startDetached(program, arguments) ? UTIL_no_error : UTIL_launch_failed;
}
