// The brand download: once a run, the brand file of the sponsor code into "brand.txt".
//
// The job has no busy flag: the timer calls the starter on every on-line tick until the
// first job has ended (Sponsor_update_flag), and the starter skips while its job exists.
#include "branding/branding.h"

#include <cstdio>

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
    request->subsystem = "branding";
    Schedule_download_job(&PoolSponsor, &Pool_sponsor_id, Sponsor_thread_function,
                          Sponsor_thread_function_callback, request);
}
