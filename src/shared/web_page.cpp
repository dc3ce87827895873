#include "shared/web_page.h"

#include <cstdio>

#include "platform/shell.h"
#include "platform/userint.h"

namespace {

constexpr int Address_shown_size = 2048;   // the longest address a link builds

}  // namespace

int Open_web_page(const char *address)
{
    int result = ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
    if (result == SHELL_opened)
        return 1;
    if (result != SHELL_failed)
        return 0;   // not a web address: not opened, and that is no error
    char text[Address_shown_size + 80];
    std::snprintf(text, sizeof text, "No web browser could be started to show\n%s", address);
    MessagePopup("Web Browser Error", text);
    return 0;
}
