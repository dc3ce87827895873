// Host settings: where the service, the maps and the maker's pages live. Read at start-up
// from data/hosts.ini in the program folder, or from the file named by $SKYRELL_HOSTS.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "platform/toolbox.h"

struct Host_setting {
    const char *name;
    char *value;
    size_t size;
};

static const Host_setting Host_settings[] = {
    {"Feed_server", Feed_server, sizeof Feed_server},
    {"Map_server", Map_server, sizeof Map_server},
    {"Radar_server", Radar_server, sizeof Radar_server},
    {"Icon_server", Icon_server, sizeof Icon_server},
    {"Maker_store_server", Maker_store_server, sizeof Maker_store_server},
    {"Maker_home_server", Maker_home_server, sizeof Maker_home_server},
    {"Street_map_server", Street_map_server, sizeof Street_map_server},
    {"Csv_help_page", Csv_help_page, sizeof Csv_help_page},
};

// One "Name=value" line; comments start with '#' or ';'. A trailing '/' is dropped,
// since every address adds its own path after the host.
static void Apply_host_line(char *line)
{
    RemoveSurroundingWhiteSpace(line);
    if (line[0] == '#' || line[0] == ';')
        return;
    char *equals = strchr(line, '=');
    if (equals == nullptr)
        return;
    *equals = '\0';
    char *value = equals + 1;
    RemoveSurroundingWhiteSpace(line);
    RemoveSurroundingWhiteSpace(value);
    size_t length = strlen(value);
    if (length > 0 && value[length - 1] == '/')
        value[length - 1] = '\0';
    for (const Host_setting &setting : Host_settings)
        if (strcmp(line, setting.name) == 0)
            snprintf(setting.value, setting.size, "%s", value);
}

void Read_host_settings()
{
    char path[300];
    const char *named = getenv("SKYRELL_HOSTS");
    if (named != nullptr && named[0] != '\0')
        snprintf(path, sizeof path, "%s", named);
    else
        snprintf(path, sizeof path, "%s/data/hosts.ini", Directory_name);
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return;
    char line[400];
    while (fgets(line, sizeof line, file) != nullptr)
        Apply_host_line(line);
    fclose(file);
}
