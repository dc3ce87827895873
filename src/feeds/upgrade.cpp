// The daily upgrade check, its indicator on the status bar, and the About panel.
//
// upgrade.txt, one line: anything, newest version, its download page
//   skyrell,1.6,http://host/Skyrell/download.html
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include <cstdio>
#include <cstring>

#include "platform/inet.h"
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

// Field index (0-based) of a comma-separated line, read as one word of at most 79 characters;
// empty when the line has no such field.
static void Read_field(const char *line, int index, char *word, std::size_t size)
{
    word[0] = '\0';
    const char *field = line;
    for (int i = 0; i < index; i++) {
        field = std::strchr(field, ',');
        if (!field)
            return;
        field++;
    }
    char format[16];
    std::snprintf(format, sizeof format, "%%%zu[^, \t\r\n\v\f]", size - 1);
    while (*field == ' ' || *field == '\t')
        field++;
    std::sscanf(field, format, word);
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
    char version[80], address[80];
    Read_field(line, 1, version, sizeof version);
    Read_field(line, 2, address, sizeof address);
    Latest = To_float(Read_number(version));
    // both as float: a double 1.6 is below the float 1.6
    if (PanelAbout == 0 && static_cast<float>(Version) < Latest)
        SetCtrlAttribute(PanelStatus, Status_upgrade_display, ATTR_VISIBLE, 1);
    std::snprintf(Latest_url, sizeof Latest_url, "%s", address);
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
    // only a web address is opened; the program ends either way
    Open_web_page(Latest_url);
    Shell.quit_program();
    // a discard of handle 0 answers an error code, which must not become the handle
    if (PanelAbout > 0)
        PanelAbout = Discard_loaded_panel(PanelAbout);
    return 0;
}
