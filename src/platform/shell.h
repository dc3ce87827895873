// shell: handing a web address to the desktop's browser.
//
// Provides:
//   ShellExecuteA with the "open" verb
//
// Differences from the original platform:
//   - only web addresses are opened: after blanks around it are dropped, the address must
//     have the scheme http or https (any case) and a host, and no control character but a
//     blank. Files, other schemes ("file:", "javascript:", "mailto:") and texts without a
//     scheme are not opened, so a downloaded address can never start a program or open a
//     local file;
//   - the address goes to QDesktopServices::openUrl (the desktop's default browser);
//   - under the test log (SKYRELL_TEST_LOG) an address that would be opened is written as
//     "open<TAB>address" instead; a refused one is not written;
//   - parameters, directory and show mode are accepted and ignored; a verb other than
//     "open" (or none) is refused.
#pragma once

// ---- results: as the original, a value above 32 means the address was handed on
constexpr int SHELL_opened = 33;
constexpr int SHELL_refused = 2;             // not a web address, or another verb
constexpr int SHELL_failed = 31;             // the desktop has no program for web addresses
constexpr int SW_SHOWNORMAL = 1;

int ShellExecuteA(void *window, const char *operation, const char *file, const char *parameters,
                  const char *directory, int showCommand);

// The check ShellExecuteA makes: 1 for an address it would open (blanks around it dropped,
// blanks inside it tolerated, no other control character). The program's one test of a web
// address: brand settings and web panes use it too.
int Shell_Is_web_address(const char *address);
