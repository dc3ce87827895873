// log: the program's one trace of failures, a line on standard error for each failed transfer
// and each failed write, as a desktop session's journal collects it.
//
// Provides:
//   - Log_Failure(subsystem, where, reason): one line
//       "2026-12-18 05:40:12 skyrell feeds: http://host/auto/velidor/94107: HTTP 503"
//     local time, the program, the subsystem, the address or file, the reason;
//   - a test seam that keeps the lines written, so a test can read what was traced.
//
// Differs from the original platform: it kept no log at all; a failure was silent. What the
// user is told is decided by the caller; this is only the trace.
//
// Thread-safe: download workers trace their own failures; a line is written whole.
#pragma once

#include <string>
#include <vector>

// subsystem: "feeds", "alerts", "branding", "display", "trayicon", "settings", ...;
// where: the address or the file; reason: what went wrong. Null is read as empty text.
void Log_Failure(const char *subsystem, const char *where, const char *reason);

// Test seam: while on, every line is also kept; Take gives them in order and forgets them.
void Log_Test_keep_lines(bool on);
std::vector<std::string> Log_Test_take_lines();
