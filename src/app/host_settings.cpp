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

constexpr int Host_setting_count = sizeof Host_settings / sizeof Host_settings[0];

// What was wrong with the file, told once in one popup after it has been read, when it is
// known which value each refused key ends with: a record per refused value (a file with more
// refusals than these has the rest traced only).
struct Host_refusal {
    int setting;
    char why[160];
};
static Host_refusal Host_refusals[2 * Host_setting_count];
static int Host_refusal_count;
static bool Host_given[Host_setting_count];    // this file gave the setting a value

static void Refuse_host_value(int setting, const char *why)
{
    if (Host_refusal_count >= static_cast<int>(sizeof Host_refusals / sizeof Host_refusals[0]))
        return;
    Host_refusal &refusal = Host_refusals[Host_refusal_count++];
    refusal.setting = setting;
    snprintf(refusal.why, sizeof refusal.why, "%s", why);
}

// Only what a request line can carry as it stands: a blank or a control character inside
// would be sent as a broken address on every request, so the whole value is refused.
static bool Has_blank_or_control(const char *value)
{
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(value); *c; c++)
        if (*c <= ' ' || *c == 0x7F)
            return true;
    return false;
}

// One "Name=value" line; comments start with '#' or ';'. A trailing '/' is dropped,
// since every address adds its own path after the host. A value that is no web address,
// or longer than its setting holds, is refused with the key named, never cut. True when the
// line gave Feed_server a value, taken or refused (a refused one will be told).
static bool Apply_host_line(char *line)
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
    for (int i = 0; i < Host_setting_count; i++) {
        const Host_setting &setting = Host_settings[i];
        if (strcmp(line, setting.name) != 0 || value[0] == '\0')
            continue;
        char why[160];
        if (length >= setting.size) {
            snprintf(why, sizeof why, "is %zu characters long, and holds at most %zu", length,
                     setting.size - 1);
            Refuse_host_value(i, why);
        } else if (Has_blank_or_control(value) || !Shell_Is_web_address(value)) {
            snprintf(why, sizeof why, "is not an http or https address (\"%.60s\")", value);
            Refuse_host_value(i, why);
        } else {
            snprintf(setting.value, setting.size, "%s", value);
            Host_given[i] = true;
        }
        return i == 0;   // Feed_server; the names are unique
    }
    return false;
}

// Each refusal traced and told, with the value the key is left with: one that another line
// of the file gave, else the built-in one.
static void Report_refused_values(const char *path)
{
    char text[sizeof Host_refusals / sizeof Host_refusals[0] * 500];
    int used = snprintf(text, sizeof text,
                        "The host settings file %s has values that cannot be used:\n", path);
    for (int r = 0; r < Host_refusal_count; r++) {
        const Host_refusal &refusal = Host_refusals[r];
        const Host_setting &setting = Host_settings[refusal.setting];
        char line[500];
        if (Host_given[refusal.setting])
            snprintf(line, sizeof line, "%s %s; the value %s given on another line is used.",
                     setting.name, refusal.why, setting.value);
        else
            snprintf(line, sizeof line, "%s %s; the built-in value %s is used.", setting.name,
                     refusal.why, setting.value[0] ? setting.value : setting.built_in);
        Log_Failure("settings", path, line);
        if (used >= 0 && static_cast<size_t>(used) < sizeof text)
            used += snprintf(text + used, sizeof text - used, "%s\n", line);
    }
    if (Host_refusal_count > 0)
        MessagePopup("Host Settings Error", text);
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
    bool first_line = true;
    Host_refusal_count = 0;
    for (bool &given : Host_given)
        given = false;
    while (Read_whole_line(file, line)) {
        // An editor's byte-order mark before the first line is no part of its key.
        if (first_line && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first_line = false;
        feed_server_given = Apply_host_line(line.data()) || feed_server_given;
    }
    bool read_failed = ferror(file) != 0;
    int read_errno = errno;
    fclose(file);
    Report_refused_values(path);
    if (!feed_server_given)
        Report_missing_feed_server(path, read_failed ? strerror(read_errno) : nullptr);
    Apply_built_in_hosts();
}
