// idle-setup: writes a "setup.bin" for the idle measurement of bench/idle.sh.
//
//   idle-setup <output path> <ZIP code | station=NUMBER> shown|hidden
//
// The shipped defaults (data/setup.bin beside this tool) plus a home location, a ZIP code or
// an international station's number, so the program asks nothing at start-up, and the
// "start hidden" option set or cleared.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "platform/panelstate.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

int Save_with_value(const char *output, int resource_panel, int control, int record,
                    const void *value, bool text)
{
    int panel = LoadPanel(0, "menu.uir", resource_panel);
    if (panel <= 0)
        return panel;
    // The record already in the file first, so only this one value changes.
    RecallPanelState(panel, output, record);
    if (text)
        SetCtrlVal(panel, control, static_cast<const char *>(value));
    else
        SetCtrlVal(panel, control, *static_cast<const int *>(value));
    int saved = SavePanelState(panel, output, record);
    DiscardPanel(panel);
    return saved;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || (strcmp(argv[3], "shown") != 0 && strcmp(argv[3], "hidden") != 0)) {
        fprintf(stderr, "usage: idle-setup <output path> <ZIP code | station=NUMBER> "
                        "shown|hidden\n");
        return 2;
    }
    const char *output = argv[1];
    char program_dir[MAX_PATHNAME_LEN];
    char shipped[MAX_PATHNAME_LEN + 20];
    GetProjectDir(program_dir);
    snprintf(shipped, sizeof shipped, "%s/data/setup.bin", program_dir);
    if (CVI_CopyFile(shipped, output) != 0) {
        fprintf(stderr, "idle-setup: cannot copy %s\n", shipped);
        return 1;
    }
    Install_callback_table();
    int hidden = strcmp(argv[3], "hidden") == 0;
    const char *station = strncmp(argv[2], "station=", 8) == 0 ? argv[2] + 8 : nullptr;
    int failed = Save_with_value(output, Uir_panel_settings,
                                 station ? Settings_international_display : Settings_zip_display,
                                 Setup_settings, station ? station : argv[2], true) < 0;
    failed |= Save_with_value(output, Uir_panel_program, Program_hidden_display, Setup_program,
                              &hidden, false) < 0;
    QuitUserInterface(0);
    if (failed)
        fprintf(stderr, "idle-setup: could not write %s\n", output);
    return failed ? 1 : 0;
}
