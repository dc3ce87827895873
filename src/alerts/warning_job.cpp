// The advisory download job: Update_warning starts it, the worker writes warning.txt, the
// completion hands the file to the parser on the UI thread.
//
// What counts as data: a non-empty answer that came whole with a 2xx status and is the
// service's advisory page. Anything else (no answer, an error page, an empty answer, a body
// cut short, a sign-in page) leaves warning.txt, the level and the text as they were and
// Warning_bytes at 0, so the timer asks again on its next tick.
#include "alerts/alerts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/threadpool.h"
#include "platform/utility.h"
#include "shared/shared_state.h"

void Warning_file_path(char *path, int size)
{
    std::snprintf(path, size, "%s/warning.txt", Directory_data);
}

// The fetch on the pool thread: only the request is written, the completion reads it.
int Download_warning(Download_request *request)
{
    Fetch_to_file(request);
    return 0;
}

int Warning_thread_function(void *data)
{
    Download_warning(static_cast<Download_request *>(data));
    Delay(Worker_pause_seconds);
    return 0;
}

// Whether the body holds the key anywhere: decided over the whole file, so a key that
// arrived split across two reads still counts.
static int File_has_warning_type(const char *path)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return 0;
    std::string body;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        body.append(chunk, got);
    std::fclose(file);
    return body.find("WarningType:") != std::string::npos ? 1 : 0;
}

// The service's advisory page, known by its own lines: an advisory ("WarningType:" at a line
// start), or the line "Warning=1" that heads every page of the service, with or without
// advisories. A page without either (a sign-in page, a proxy's notice) is no answer: were
// it taken, "no WarningType:" would read as "no advisories" and clear a standing warning.
int Advisory_answer_recognised(const char *path)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    char line[260];         // as the parser reads: 259 characters and the 0
    int recognised = 0;
    while (!recognised && std::fgets(line, sizeof line, file)) {
        const char *start = line + std::strspn(line, " \t");
        if (std::strncmp(start, "WarningType:", 12) == 0)
            recognised = 1;
        else if (std::strncmp(start, "Warning=1", 9) == 0)
            recognised = start[9 + std::strspn(start + 9, " \t\r\n")] == '\0' ? 1 : 0;
    }
    std::fclose(file);
    return recognised;
}

// The advisory file kept from an earlier run, shown at start as a download would show it,
// but without the level sound: that belongs to an answer of this run. A missing file or one
// that is not the service's page leaves the status bar as it is.
void Show_kept_advisories()
{
    char path[300];
    Warning_file_path(path, sizeof path);
    if (!Advisory_answer_recognised(path))
        return;
    Process_warning_flag = File_has_warning_type(path);
    Show_warning_file();
}

void Warning_thread_function_callback(int, int, unsigned int, int, void *data)
{
    auto *request = static_cast<Download_request *>(data);
    PoolWarning = CmtDiscardThreadPool(PoolWarning);
    if (request->file_replaced) {
        Warning_bytes = request->bytes > 0x7fffffff ? 0x7fffffff
                                                    : static_cast<int>(request->bytes);
        Process_warning_flag = File_has_warning_type(request->path);
        Update_warning_data();
    }
    delete request;
    Update_warning_flag = 0;
}

void Update_warning()
{
    // Set before the test, so callers that skip a busy kind skip it also while the previous
    // job's completion is still due.
    Update_warning_flag = 1;
    if (Download_job_exists(PoolWarning, Pool_warning_id))
        return;
    Warning_bytes = 0;

    auto *request = new Download_request{};
    if (Form_warning_address(request->url, sizeof request->url) < 0) {
        // No place to ask about: a failed download, tried again on a later tick.
        delete request;
        Update_warning_flag = 0;
        return;
    }
    Warning_file_path(request->path, sizeof request->path);
    request->replace_only_on_2xx = 1;
    // A real page is a few kilobytes; anything far larger is no data, and would only hold
    // the window up while it is shown.
    request->max_bytes = Inet_max_advisory_bytes;
    request->accept_body = Advisory_answer_recognised;
    request->subsystem = "alerts";
    if (Schedule_download_job(&PoolWarning, &Pool_warning_id, Warning_thread_function,
                              Warning_thread_function_callback, request) < 0)
        Update_warning_flag = 0;
}
