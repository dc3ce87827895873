// Files the program could not write (a full disk, a folder gone): each failure leaves a trace
// line, and the user is told once, in the tray's tool tip, until the write works again.
#include "shared/shared_state.h"

#include <cstdio>
#include <cstring>

#include "platform/log.h"

char Write_trouble[Trouble_kinds][200];

int Report_write_trouble(int kind, const char *subsystem, const char *file, const char *reason)
{
    Log_Failure(subsystem, file, reason);
    return Note_write_trouble(kind, file, reason);
}

int Note_write_trouble(int kind, const char *file, const char *reason)
{
    if (kind < 0 || kind >= Trouble_kinds)
        return 0;
    char text[sizeof Write_trouble[0]];
    const char *name = std::strrchr(file, '/');
    std::snprintf(text, sizeof text, "Cannot write %s: %s", name ? name + 1 : file, reason);
    bool new_trouble = std::strcmp(text, Write_trouble[kind]) != 0;
    std::snprintf(Write_trouble[kind], sizeof Write_trouble[kind], "%s", text);
    return new_trouble ? 1 : 0;
}

void Clear_write_trouble(int kind)
{
    if (kind >= 0 && kind < Trouble_kinds)
        Write_trouble[kind][0] = '\0';
}

int Write_trouble_note(char *text, int size)
{
    int used = 0;
    text[0] = '\0';
    for (const char *trouble : Write_trouble) {
        if (trouble[0] == '\0' || used >= size - 1)
            continue;
        used += std::snprintf(text + used, static_cast<std::size_t>(size - used), "%s%s",
                              used > 0 ? "\n" : "", trouble);
    }
    return text[0] != '\0' ? 1 : 0;
}
