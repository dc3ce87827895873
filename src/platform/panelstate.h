// panelstate: saving a panel's control values as a numbered record of a file, and recalling
// them ("setup.bin").
//
// Provides: SavePanelState, RecallPanelState, and a hold that writes several saves at once.
//
// Differences from the original library:
//   - the file is our own record format (panelstate_format.h), not the original one; files of
//     the original program are not read;
//   - a record holds, per control, its value and, for list boxes and rings, every item (label,
//     value, whether the value is text) and the selection; recalling leaves controls the
//     record does not name, and controls whose kind changed, as they are;
//   - a save writes a temporary file beside the target, flushes it to disk and renames it over
//     the target, so a crash at any point leaves the old file or the new one, never a mix;
//   - a file that cannot be read (missing, cut short, damaged, another format) holds no record:
//     recalling answers UIE_no_such_record and saving replaces it with a file that holds only
//     the record saved;
//   - every save keeps the file it replaces, when that was intact, beside it under the name
//     with Panelstate_backup_suffix, so one damaged file never costs every setting.
#pragma once

constexpr const char *Panelstate_backup_suffix = ".backup";
// A save writes a temporary of the file's name, this and six characters, then renames it.
constexpr const char *Panelstate_temporary_suffix = ".tmp-";

// ---- result codes (beside those of userint.h: UIE_invalid_handle, UIE_no_such_record)
constexpr int Panelstate_io_error = -12;         // the file could not be written

// 0, UIE_invalid_handle for an unknown panel, or Panelstate_io_error.
int SavePanelState(int panel, const char *path, int record);
// 0, UIE_invalid_handle for an unknown panel, or UIE_no_such_record when the file is missing,
// unreadable or does not hold the record.
int RecallPanelState(int panel, const char *path, int record);

// Several saves written as one: from Panelstate_Hold(path), the saves of that path change a
// copy in memory and answer 0 (or UIE_invalid_handle); Panelstate_Release writes the copy with
// one flush to disk and answers what a save would (0 or Panelstate_io_error, its reason in
// Panelstate_Last_error). Each save flushes the disk twice, which a busy disk can make take
// a good part of a second; a quit that saves many records must not wait that many times.
void Panelstate_Hold(const char *path);
int Panelstate_Release();

// 1 when path is a whole, intact panel-state file, 0 when it is missing, -1 when it is there
// but cannot be read as one (damaged, cut short, another format, unreadable).
int Panelstate_Check_file(const char *path);

// Removes the temporary files that saves of path left behind (a process killed during a
// save): path + ".tmp-" and six characters, and the backup's own temporary. Only for a file
// that no running save writes. The count removed.
int Panelstate_Remove_stale_temporaries(const char *path);

// Why the last SavePanelState of this thread failed ("No space left on device"); empty after
// a save that worked.
const char *Panelstate_Last_error();
