#include "shared/web_page.h"

#include <cstdio>

#include "platform/shell.h"
#include "platform/userint.h"

namespace {

constexpr int Address_shown_size = 2048;   // the longest address a link builds

}  // namespace

void Open_web_page(const char *address)
{
    if (ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL) != SHELL_failed)
        return;
    char text[Address_shown_size + 80];
    std::snprintf(text, sizeof text, "No web browser could be started to show\n%s", address);
    MessagePopup("Web Browser Error", text);
}
