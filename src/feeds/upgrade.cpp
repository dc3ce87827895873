// The daily upgrade check, its indicator on the status bar, and the About panel.
//
// upgrade.txt, one line: anything, newest version, its download page
//   skyrell,1.6,http://host/Skyrell/download.html
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include <cstdio>
#include <cstring>

#include "platform/inet.h"
#include "platform/log.h"
#include "platform/threadpool.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "shared/web_page.h"
#include "ui/menu_numbers.h"

void About_menu_callback()
{
    if (PanelAbout <= 0)
        PanelAbout = LoadPanel(0, "menu.uir", Uir_panel_about);
    DisplayPanel(PanelAbout);
}

void About_menu(int, int, void *, int)
{
    About_menu_callback();
}

int Upgrade_panel(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        About_menu_callback();
    return 0;
}

int Close_about(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        PanelAbout = Discard_loaded_panel(PanelAbout);
    return 0;
}

static void Upgrade_file_path(char *path, std::size_t size)
{
    std::snprintf(path, size, "%s/upgrade.txt", Directory_data);
}

// Field index (0-based) of a comma-separated line, read as one word (up to white space,
// leading white space skipped) of at most size - 1 characters; empty when the line has no
// such field. Returns the whole word's length in the line, more than was kept when it did not
// fit; *at_end tells whether the word runs to the end of the line as read.
static std::size_t Read_field(const char *line, int index, char *word, std::size_t size,
                              bool *at_end = nullptr)
{
    word[0] = '\0';
    if (at_end)
        *at_end = false;
    const char *field = line;
    for (int i = 0; i < index; i++) {
        field = std::strchr(field, ',');
        if (!field)
            return 0;
        field++;
    }
    while (*field == ' ' || *field == '\t')
        field++;
    std::size_t length = std::strcspn(field, ", \t\r\n\v\f");
    std::snprintf(word, size, "%.*s", static_cast<int>(length), field);
    if (at_end)
        *at_end = field[length] == '\0';
    return length;
}

// The download page is opened whole or not at all: an address longer than its setting
// holds, or one that the line's read limit cut, is not taken. It is left empty (a click
// then opens nothing and the program stays) and traced.
static void Take_download_page(const char *path, const char *line, bool line_whole)
{
    char address[sizeof Latest_url];
    bool at_end = false;
    std::size_t length = Read_field(line, 2, address, sizeof address, &at_end);
    if (length >= sizeof address || (length > 0 && at_end && !line_whole)) {
        Latest_url[0] = '\0';
        char why[120];
        std::snprintf(why, sizeof why,
                      "the download page address is longer than %zu characters; not taken",
                      sizeof Latest_url - 1);
        Log_Failure("feeds", path, why);
        return;
    }
    std::snprintf(Latest_url, sizeof Latest_url, "%s", address);
}

void Process_upgrade()
{
    char path[300];
    Upgrade_file_path(path, sizeof path);
    FILE *file = std::fopen(path, "r");
    if (!file)
        return;
    char line[Feed_line_size];
    if (!std::fgets(line, sizeof line, file)) {
        std::fclose(file);
        return;
    }
    // the first line is all there is to read, or it ends within what was read
    bool line_whole = std::strchr(line, '\n') != nullptr || std::fgetc(file) == EOF;
    char version[80];
    Read_field(line, 1, version, sizeof version);
    Latest = To_float(Read_number(version));
    // both as float: a double 1.6 is below the float 1.6
    if (PanelAbout == 0 && static_cast<float>(Version) < Latest)
        SetCtrlAttribute(PanelStatus, Status_upgrade_display, ATTR_VISIBLE, 1);
    Take_download_page(path, line, line_whole);
    std::fclose(file);
}

int Download_upgrade(Download_request *request)
{
    Fetch_to_file(request);
    return 0;
}

int Upgrade_thread_function(void *data)
{
    Download_upgrade(static_cast<Download_request *>(data));
    Delay(Worker_pause_seconds);
    return 0;
}

void Upgrade_thread_function_callback(int, int, unsigned int, int, void *data)
{
    PoolUpgrade = CmtDiscardThreadPool(PoolUpgrade);
    delete static_cast<Download_request *>(data);
    Process_upgrade();
}

void Get_latest_version()
{
    int flags = 0;
    if (!InternetGetConnectedState(&flags, 0))
        return;
    if (Download_job_exists(PoolUpgrade, Pool_upgrade_id))
        return;
    auto *request = new Download_request{};
    std::snprintf(request->url, sizeof request->url, "%s", BrandData.upgrade_url);
    Upgrade_file_path(request->path, sizeof request->path);
    request->replace_only_on_2xx = 1;     // an error page or an empty answer is no notice
    request->accept_body = Upgrade_answer_recognised;   // nor is a sign-in page
    request->subsystem = "feeds";
    Schedule_download_job(&PoolUpgrade, &Pool_upgrade_id, Upgrade_thread_function,
                          Upgrade_thread_function_callback, request);
}

int Upgrade_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    SetCtrlAttribute(PanelStatus, Status_upgrade_display, ATTR_VISIBLE, 0);
    // Only a web address is opened. The program ends only once the page is open: without it
    // the user would be left with neither the new version nor this one.
    if (!Open_web_page(Latest_url))
        return 0;
    Shell.quit_program();
    // a discard of handle 0 answers an error code, which must not become the handle
    if (PanelAbout > 0)
        PanelAbout = Discard_loaded_panel(PanelAbout);
    return 0;
}
