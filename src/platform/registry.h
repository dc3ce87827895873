// registry: the one registry value the program keeps, mapped onto the desktop's autostart.
//
// Provides:
//   RegReadString, RegWriteString
//
// Differences from the original platform:
//   - there is no registry. The only value known is "Skyrell" under the Run key
//     (Run_key_path below), of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER alike; it is the
//     per-user autostart entry $XDG_CONFIG_HOME/autostart/skyrell.desktop (the default
//     folder ~/.config/autostart). Any other key or value name answers REG_not_found, and
//     writing one answers REG_not_supported;
//   - writing a path writes a desktop entry whose Exec runs that path (quoted as freedesktop
//     desktop entries require), replacing the file atomically; writing the empty string
//     removes the entry instead of storing an empty value;
//   - reading answers the program path of the entry's Exec, unquoted. When there is no entry,
//     or the entry is hidden (Hidden=true, how desktops switch an entry off), the read
//     succeeds with the empty string: autostart is off, as it is after writing "";
//   - key and value names compare without regard to case, as the registry's do;
//   - a path holding a control character (a line end, say) cannot go into a desktop entry and
//     is refused with REG_bad_value.
#pragma once

#include <string>

// ---- root keys (only the two that can hold the Run key)
constexpr int HKEY_CURRENT_USER = 1;
constexpr int HKEY_LOCAL_MACHINE = 2;

// The key of the programs started with the desktop session, and the program's value in it.
constexpr const char *Run_key_path = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char *Run_value_name = "Skyrell";

// ---- result codes
constexpr int REG_no_error = 0;
constexpr int REG_not_found = -1;           // unknown root, key or value name
constexpr int REG_buffer_too_small = -2;    // *realStringSize says how many bytes it needs
constexpr int REG_io_error = -3;            // the entry could not be written or removed
constexpr int REG_not_supported = -4;       // writing any value but the autostart one
constexpr int REG_bad_value = -5;           // null pointers, a path no entry can hold

// Copies the value and its terminating 0 into buffer (bufferSize bytes). *realStringSize
// (may be null) receives the value's size with the 0, also when the buffer is too small; the
// buffer is then left as it was.
int RegReadString(int rootKey, const char *subkeyName, const char *valueName, char *buffer,
                  unsigned int bufferSize, unsigned int *realStringSize);
int RegWriteString(int rootKey, const char *subkeyName, const char *valueName,
                   const char *stringValue);

// The file that stands for the autostart value (for tests and diagnostics).
std::string Registry_Autostart_path();
