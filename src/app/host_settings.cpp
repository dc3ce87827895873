// Host settings: where the service, the maps and the maker's pages live. Read at start-up
// from data/hosts.ini in the program folder, or from the file named by $SKYRELL_HOSTS.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "platform/log.h"
#include "platform/shell.h"
#include "platform/toolbox.h"
#include "platform/userint.h"

struct Host_setting {
    const char *name;
    char *value;
    size_t size;
    const char *built_in;       // used when no file gives a value: the bundled sample service
};

#define SAMPLE_SERVICE "http://127.0.0.1:8765"
static const Host_setting Host_settings[] = {
    {"Feed_server", Feed_server, sizeof Feed_server, SAMPLE_SERVICE},
    {"Map_server", Map_server, sizeof Map_server, SAMPLE_SERVICE},
    {"Radar_server", Radar_server, sizeof Radar_server, SAMPLE_SERVICE},
    {"Icon_server", Icon_server, sizeof Icon_server, SAMPLE_SERVICE},
    {"Maker_store_server", Maker_store_server, sizeof Maker_store_server, SAMPLE_SERVICE},
    {"Maker_home_server", Maker_home_server, sizeof Maker_home_server, SAMPLE_SERVICE},
    {"Street_map_server", Street_map_server, sizeof Street_map_server, SAMPLE_SERVICE},
    {"Csv_help_page", Csv_help_page, sizeof Csv_help_page,
     SAMPLE_SERVICE "/help/csv_format.html"},
};
#undef SAMPLE_SERVICE

// What was wrong with the file, told once in one popup after it has been read: a line per
// refused value (room for every setting once; a file repeating refused keys is cut short).
static char Host_problems[sizeof Host_settings / sizeof Host_settings[0] * 400];

// One setting's value refused: the built-in value stays. Traced each time.
static void Refuse_host_value(const char *path, const char *name, const char *why)
{
    char text[400];
    snprintf(text, sizeof text, "%s %s; the built-in value is used.", name, why);
    Log_Failure("settings", path, text);
    size_t used = strlen(Host_problems);
    snprintf(Host_problems + used, sizeof Host_problems - used, "%s\n", text);
}

// One "Name=value" line; comments start with '#' or ';'. A trailing '/' is dropped,
// since every address adds its own path after the host. A value that is no web address,
// or longer than its setting holds, is refused with the key named, never cut. True when the
// line gave Feed_server a value, taken or refused (a refused one has been told).
static bool Apply_host_line(const char *path, char *line)
{
    RemoveSurroundingWhiteSpace(line);
    if (line[0] == '#' || line[0] == ';')
        return false;
    char *equals = strchr(line, '=');
    if (equals == nullptr)
        return false;
    *equals = '\0';
    char *value = equals + 1;
    RemoveSurroundingWhiteSpace(line);
    RemoveSurroundingWhiteSpace(value);
    size_t length = strlen(value);
    if (length > 0 && value[length - 1] == '/')
        value[--length] = '\0';
    for (const Host_setting &setting : Host_settings) {
        if (strcmp(line, setting.name) != 0 || value[0] == '\0')
            continue;
        char why[160];
        if (length >= setting.size) {
            snprintf(why, sizeof why, "is %zu characters long, and holds at most %zu", length,
                     setting.size - 1);
            Refuse_host_value(path, setting.name, why);
        } else if (!Shell_Is_web_address(value)) {
            snprintf(why, sizeof why, "is not an http or https address (\"%.60s\")", value);
            Refuse_host_value(path, setting.name, why);
        } else {
            snprintf(setting.value, setting.size, "%s", value);
        }
        return strcmp(setting.name, "Feed_server") == 0;   // the names are unique
    }
    return false;
}

// The next whole line, of any length (a long comment is one line, never several).
static bool Read_whole_line(FILE *file, std::string &line)
{
    line.clear();
    char piece[400];
    while (fgets(piece, sizeof piece, file) != nullptr) {
        line += piece;
        if (!line.empty() && line.back() == '\n')
            return true;
    }
    return !line.empty();
}

// Settings that no file has given take their built-in values.
static void Apply_built_in_hosts()
{
    for (const Host_setting &setting : Host_settings)
        if (setting.value[0] == '\0')
            snprintf(setting.value, setting.size, "%s", setting.built_in);
}

// Without a feed server no request could ever be sent, and nothing would say why: the user
// is told once which file and which key, and the program goes on with the built-in hosts.
static void Report_missing_feed_server(const char *path, const char *reason)
{
    char text[700];
    if (reason != nullptr)
        snprintf(text, sizeof text,
                 "The host settings file %s cannot be read (%s), so it gives no Feed_server. "
                 "The built-in server %s is used.", path, reason, Host_settings[0].built_in);
    else
        snprintf(text, sizeof text,
                 "The host settings file %s has no Feed_server line. The built-in server %s "
                 "is used.", path, Host_settings[0].built_in);
    Log_Failure("settings", path, reason != nullptr ? reason : "no Feed_server line");
    MessagePopup("Host Settings Error", text);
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
    if (file == nullptr) {
        Report_missing_feed_server(path, strerror(errno));
        Apply_built_in_hosts();
        return;
    }
    std::string line;
    bool feed_server_given = false;
    Host_problems[0] = '\0';
    while (Read_whole_line(file, line))
        feed_server_given = Apply_host_line(path, line.data()) || feed_server_given;
    bool read_failed = ferror(file) != 0;
    int read_errno = errno;
    fclose(file);
    if (Host_problems[0] != '\0') {
        char text[sizeof Host_problems + 400];
        snprintf(text, sizeof text,
                 "The host settings file %s has values that cannot be used:\n%s", path,
                 Host_problems);
        MessagePopup("Host Settings Error", text);
    }
    if (!feed_server_given)
        Report_missing_feed_server(path, read_failed ? strerror(read_errno) : nullptr);
    Apply_built_in_hosts();
}
