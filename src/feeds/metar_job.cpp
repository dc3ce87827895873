// The main-feed download job: Update_metar starts it, the worker writes metar.txt, the
// completion parses it on the UI thread.
#include "feeds/feeds.h"

#include <cstdio>
#include <cstring>

#include "platform/inet.h"
#include "platform/runtime.h"
#include "platform/threadpool.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

// The light goes through the UI thread; the worker does not touch the panel handle.
static void Switch_metar_led(int on)
{
    Runtime_Post_background([on] { SetCtrlVal(PanelLive, Live_metar_led_display, on); });
}

int Download_metar(Download_request *request)
{
    if (request->switch_led)
        Switch_metar_led(1);
    Fetch_to_file(request);
    if (request->switch_led)
        Switch_metar_led(0);
    return 0;
}

int Metar_thread_function(void *data)
{
    Download_metar(static_cast<Download_request *>(data));
    Delay(Worker_pause_seconds);
    return 0;
}

// The status of an answer that says the place is unknown rather than that the service failed.
constexpr long Http_not_found = 404;

// Home ended the search while its download ran: the answer, whatever it is, is not for the
// location now shown. Home's own feed comes with the next tick.
static void Drop_ended_search(Download_request *request)
{
    if (request->refused_kept)
        std::remove(request->refused_path);
    Metar_err = 1;
}

void Metar_thread_function_callback(int, int, unsigned int, int, void *data)
{
    auto *request = static_cast<Download_request *>(data);
    PoolMetar = CmtDiscardThreadPool(PoolMetar);
    if (request->search && Search_location_flag == 0) {
        Drop_ended_search(request);
        delete request;
        Update_metar_flag = 0;
        New_location_flag = 0;
        return;
    }
    int error_page = 0;
    if (request->refused_kept) {
        // An error status, or a success with a page that is no feed: the page is checked for
        // the service's error texts, but the stations keep the last good feed.
        error_page = Process_metar_error_answer(request->refused_path, request->body_refused);
        std::remove(request->refused_path);
    }
    if (request->file_replaced) {
        int result = Process_metar_data();
        Metar_err = result == 0 ? 1 : 0;
        error_page = result < 0 ? result : error_page;
        if (result == 1)
            Server_error_shown = 0;     // the service works again
    } else if (error_page != 0) {
        Metar_err = 0;      // as for an error page in metar.txt: reported, not retried
    } else if (request->search) {
        // A search is tried once: asking again on every tick would never end, and the user
        // would not learn why nothing happens. Home's feed comes with the next tick.
        End_failed_search(request->http_status == Http_not_found ? 1 : 0);
        Metar_err = 1;
    } else if (request->lookup) {
        // The answer for the new place never came: metar.txt still describes the previous
        // one and must not be taken as the lookup's result. The next tick asks again.
        Metar_err = 1;
    } else {
        // The fetch failed (no answer, a cut or late one, a page that is no feed): the last
        // good feed is shown again, and the next tick asks again.
        Process_metar_data();
        Metar_err = 1;
    }
    if (error_page != 0)
        std::snprintf(Server_error_address, sizeof Server_error_address, "%s", request->url);
    delete request;
    Update_metar_flag = 0;
    New_location_flag = 0;
}

void Update_metar()
{
    // Set before the test, so callers that skip a busy kind skip it also while the previous
    // job's completion is still due.
    Update_metar_flag = 1;
    if (Download_job_exists(PoolMetar, Pool_metar_id))
        return;

    auto *request = new Download_request{};
    std::snprintf(request->path, sizeof request->path, "%s/metar.txt", Directory_data);
    // An error status, an empty answer or a page that is no feed never replaces the last
    // good feed.
    request->replace_only_on_2xx = 1;
    request->accept_body = Feed_answer_recognised;
    request->subsystem = "feeds";
    std::snprintf(request->refused_path, sizeof request->refused_path, "%s/metar_error.txt",
                  Directory_data);
    request->switch_led = 1;
    bool searching = Search_location_flag != 0;
    if (searching) {
        if (Form_search_address(Search_location, request->url, sizeof request->url) < 0)
            request->url[0] = '\0';
    } else {
        std::snprintf(request->url, sizeof request->url, "%s", Metar_str);
    }
    if (request->url[0] == '\0') {
        // No location yet (the first run's question is still open), or a search text too
        // long for an address: there is nothing to ask for.
        delete request;
        Update_metar_flag = 0;
        if (searching)
            End_failed_search(1);
        return;
    }
    request->search = searching ? 1 : 0;
    request->lookup = searching || Find_location_flag != 0 || New_location_flag != 0;
    // A new place, or another address, is no longer the error the user was told about.
    if (request->lookup || std::strcmp(request->url, Server_error_address) != 0)
        Server_error_shown = 0;

    if (Schedule_download_job(&PoolMetar, &Pool_metar_id, Metar_thread_function,
                              Metar_thread_function_callback, request) < 0) {
        Update_metar_flag = 0;      // tried again on a later tick
        return;
    }
    if (searching)
        New_location_flag = 1;
}

void Show_kept_feed()
{
    // A lookup under way reads the file for its new place, not for what it shows.
    if (Find_location_flag != 0 || Search_location_flag != 0)
        return;
    char path[sizeof Directory_data + 16];
    std::snprintf(path, sizeof path, "%s/metar.txt", Directory_data);
    if (!Location_feed_recognised(path))
        return;
    // The file shows stations; the place they belong to is the one the settings name, which
    // an earlier run's file (a favourite's place, say) must not replace.
    char city[sizeof City], state[sizeof State], country[sizeof Ctry];
    char international[sizeof International];
    std::memcpy(city, City, sizeof city);
    std::memcpy(state, State, sizeof state);
    std::memcpy(country, Ctry, sizeof country);
    std::memcpy(international, International, sizeof international);
    float lat = Lat, lon = Lon;
    Showing_kept_files = 1;
    Process_metar_data();
    Showing_kept_files = 0;
    std::memcpy(City, city, sizeof city);
    std::memcpy(State, state, sizeof state);
    std::memcpy(Ctry, country, sizeof country);
    std::memcpy(International, international, sizeof international);
    Lat = lat;
    Lon = lon;
}
