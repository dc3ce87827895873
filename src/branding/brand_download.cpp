// The brand download: once a run, the brand file of the sponsor code into "brand.txt".
//
// The job has no busy flag: the timer calls the starter on every on-line tick until the
// first job has ended (Sponsor_update_flag), and the starter skips while its job exists.
#include "branding/branding.h"

#include <cstdio>
#include <cstring>

#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/threadpool.h"
#include "platform/utility.h"
#include "shared/shared_state.h"

static int Download_sponsor(Download_request *request)
{
    Fetch_to_file(request);
    return 0;
}

int Sponsor_thread_function(void *request)
{
    Download_sponsor(static_cast<Download_request *>(request));
    Delay(Worker_pause_seconds);
    return 0;
}

// Whatever the outcome, the brand file is not asked for again in this run; a failed fetch
// left the previous "brand.txt", which is read again.
void Sponsor_thread_function_callback(int, int, unsigned int, int, void *request)
{
    PoolSponsor = CmtDiscardThreadPool(PoolSponsor);
    delete static_cast<Download_request *>(request);
    Sponsor_update_flag = 1;
    Process_branding_data();
    Shell.show_weather_title();
}

// A brand file is known by its key lines: a line that begins with a key of the brand file
// ("File.version=", "Global.color.dialcolor=", ...), a name of letters and dots in the
// "File." or "Global." family followed by '='. A page without one (a sign-in page) is no
// brand file: taking it would leave the next run unbranded, its upgrade address gone.
static int Brand_key_line(const char *line)
{
    const char *name = nullptr;
    if (std::strncmp(line, "File.", 5) == 0)
        name = line + 5;
    else if (std::strncmp(line, "Global.", 7) == 0)
        name = line + 7;
    if (!name)
        return 0;
    std::size_t length = std::strspn(name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.");
    return length > 0 && name[length] == '=' ? 1 : 0;
}

int Brand_answer_recognised(const char *path)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return 0;
    char line[200];         // as the brand file is read: 199 characters and the 0
    int recognised = 0;
    while (!recognised && std::fgets(line, sizeof line, file))
        recognised = Brand_key_line(line);
    std::fclose(file);
    return recognised;
}

void Get_sponsor_code()
{
    if (Download_job_exists(PoolSponsor, Pool_sponsor_id))
        return;
    auto *request = new Download_request{};
    // no sponsor code: the brand file is never asked for
    if (Form_brand_address(request->url, sizeof request->url) <= 0) {
        delete request;
        return;
    }
    std::snprintf(request->path, sizeof request->path, "%s/brand.txt", Directory_data);
    // an error page, an empty answer or a cut transfer keeps the brand applied so far
    request->replace_only_on_2xx = 1;
    request->max_bytes = Inet_max_brand_file_bytes;
    request->accept_body = Brand_answer_recognised;     // and so does a page that is no brand file
    request->subsystem = "branding";
    Schedule_download_job(&PoolSponsor, &Pool_sponsor_id, Sponsor_thread_function,
                          Sponsor_thread_function_callback, request);
}
