// instance: one running copy of the program per data folder.
//
// Provides (no call of the original platform; a Linux desktop needs it because nothing stops
// a second start from the menu or the autostart entry):
//   - Instance_Claim: the first copy on a data folder takes a lock file in it (flock) and
//     listens on a local socket named after the folder; a later start on the same folder
//     finds the lock taken, asks the running copy over that socket to show its window, and
//     is told to end. Another data folder has its own lock and socket, so copies on
//     different folders run side by side.
//
// The lock goes with the process (also when it is killed), so a stale lock file never blocks
// a start; a stale socket left by a killed copy is removed by the next owner of the lock.
#pragma once

constexpr int Instance_first = 1;           // this copy owns the data folder
constexpr int Instance_handed_over = 0;     // another copy owns it and was asked to show itself
constexpr int Instance_unavailable = -1;    // no lock could be set up; this copy runs on its own

// Call once on the UI thread, with the data folder existing. When this copy is the first,
// on_show runs on the UI thread (as posted work, outside popups) each time a later start
// hands over.
int Instance_Claim(const char *data_dir, void (*on_show)());
