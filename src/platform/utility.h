// utility: folders, files, date and time, pauses and starting programs.
//
// Provides:
//   folders    GetDir, GetProjectDir, MakeDir, Utility_Data_dir
//   files      FileExists, CVI_CopyFile, CVI_DeleteFile, CVI_GetFileSize
//   clock      GetSystemDate, CVI_GetSystemTime, Utility_Now, and the seam Utility_Set_clock
//   run-time   Delay, Sleep, LaunchExecutable
//
// Differences from the original library:
//   - folder buffers are MAX_PATHNAME_LEN bytes; a path that does not fit is an error and the
//     buffer is left empty (Linux paths may be longer than the original limit);
//   - MakeDir creates missing parents and succeeds when the folder already exists;
//   - Delay is a plain sleep of the calling thread: it does not process user-interface events,
//     exactly like the original, so callers on the UI thread keep pauses short;
//   - Sleep (the system's millisecond pause, which the polling loop calls between passes) on
//     the UI thread waits for the next event instead of the time given, and handles it: a
//     timer, input, a tray click, a signal or a completion posted by a worker ends it at once,
//     and a loop with nothing to do sleeps instead of waking a hundred times a second. On any
//     other thread it is a plain pause;
//   - LaunchExecutable never goes through a shell: a command that names an existing file is
//     started as it is (spaces included); otherwise it is split into a program and its
//     arguments, with double quotes grouping words. Under the test log (SKYRELL_TEST_LOG) the
//     command is written as "launch<TAB>command" and nothing is started.
#pragma once

#include <ctime>
#include <optional>
#include <string>

constexpr int MAX_PATHNAME_LEN = 260;            // bytes of a folder or file buffer, with the 0

// ---- result codes
constexpr int UTIL_no_error = 0;
constexpr int UTIL_not_found = -1;               // file or folder does not exist
constexpr int UTIL_io_error = -2;                // the system refused the operation
constexpr int UTIL_too_long = -3;                // a path does not fit MAX_PATHNAME_LEN
constexpr int UTIL_bad_argument = -4;            // null or empty path or command
constexpr int UTIL_launch_failed = -5;           // the program could not be started

// ---- folders
int GetDir(char *directory);                     // the working folder
int GetProjectDir(char *directory);              // the folder of the running executable
int MakeDir(const char *directory);              // with parents; 0 when it exists afterwards
// The folder of the user's data: $SKYRELL_HOME when set, else $XDG_DATA_HOME/skyrell, else
// ~/.local/share/skyrell. Not created here.
std::string Utility_Data_dir();
// Makes the folder (with parents) and proves it can be written by creating and removing a
// file in it. 0 when it can; else < 0 and reason (when not null) receives why, in words.
int Utility_Prepare_writable_dir(const char *directory, char *reason, int reason_size);
// Removes the files of the folder whose names begin with prefix and end with suffix. The count.
int Utility_Remove_files_named(const char *directory, const char *prefix, const char *suffix);

// ---- files
// 1 when the path exists (file or folder), 0 when not; *size = its size in bytes (clamped to
// INT_MAX, 0 for a folder) or -1 when missing. size may be null.
int FileExists(const char *path, int *size);
int CVI_CopyFile(const char *source, const char *target);   // replaces an existing target
int CVI_DeleteFile(const char *path);
int CVI_GetFileSize(const char *path, long *size);          // < 0 when missing; size may be null

// ---- clock: local time of Utility_Now()
int GetSystemDate(int *month, int *day, int *year);         // 1-12, 1-31, four digits
int CVI_GetSystemTime(int *hours, int *minutes, int *seconds);   // 24-hour
std::time_t Utility_Now();                                  // the fixed time, else the real one
// Fixes the time the program reads (tests); std::nullopt returns to the real clock.
void Utility_Set_clock(std::optional<std::time_t> fixed);

// ---- run-time
void Delay(double seconds);
void Sleep(int milliseconds);
int LaunchExecutable(const char *command);                  // returns at once; 0 when started
