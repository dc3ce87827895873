// The favourite stations' download jobs, one per slot, and the moving of a slot's state when
// the favourites list shifts.
//
// A job belongs to the favourite, not to the number it had when it started: when favourites
// are added or removed, its request follows the favourite to its new slot (or is dropped with
// it). The worker therefore writes into a file of its own, and the completion puts the answer
// into the slot's "fav<n>.txt" only if the slot still asks for that address.
#include "feeds/feeds.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/threadpool.h"
#include "platform/utility.h"
#include "shared/shared_state.h"

static Download_request *Fav_job[Max_favorites + 1];   // the running job of each slot
static unsigned Fav_job_count;                         // names the jobs' own files

void Fav_file_path(int n, char *path, int size)
{
    std::snprintf(path, static_cast<std::size_t>(size), "%s/fav%i.txt", Directory_data, n);
}

static bool Valid_slot(int n)
{
    return n >= 1 && n <= Max_favorites;
}

int Download_fav(Download_request *request)
{
    Fetch_to_file(request);
    return 0;
}

int Fav_thread_function(void *data)
{
    Download_fav(static_cast<Download_request *>(data));
    Delay(Worker_pause_seconds);
    return 0;
}

void Fav_thread_function_callback(int pool, int, unsigned int, int, void *data)
{
    auto *request = static_cast<Download_request *>(data);
    CmtDiscardThreadPool(pool);
    int n = request->slot;
    bool current = Valid_slot(n) && Fav_job[n] == request;
    if (current) {
        PoolFav[n] = 0;
        Fav_job[n] = nullptr;
    }
    if (current && std::strcmp(Fav_url[n], request->url) == 0) {
        char path[300];
        Fav_file_path(n, path, sizeof path);
        if (request->file_replaced && std::rename(request->path, path) == 0)
            Fav_bytes[n] = static_cast<int>(request->bytes > 0x7fffffff ? 0x7fffffff
                                                                         : request->bytes);
        else if (request->file_replaced)
            Report_write_trouble(Trouble_feed, "feeds", path, std::strerror(errno));
        Process_fav_data(n);
    }
    // an answer for an address no longer in its slot is dropped
    std::remove(request->path);
    if (current)
        Update_fav_flag[n] = 0;
    delete request;
}

void Download_favorites(int n)
{
    if (!Valid_slot(n))
        return;
    Update_fav_flag[n] = 1;
    if (Download_job_exists(PoolFav[n], Pool_fav_id[n]))
        return;

    // Until this run brings data the slot counts as having none, so the timer asks again;
    // the file keeps the last good answer, since an error page or an empty answer is no
    // reason to lose the favourite's values.
    Fav_bytes[n] = 0;

    auto *request = new Download_request{};
    request->replace_only_on_2xx = 1;
    request->accept_body = Favourite_answer_recognised;
    request->subsystem = "feeds";
    std::snprintf(request->url, sizeof request->url, "%s", Fav_url[n]);
    std::snprintf(request->path, sizeof request->path, "%s/fav_download%u.txt", Directory_data,
                  ++Fav_job_count);
    request->slot = n;
    if (Schedule_download_job(&PoolFav[n], &Pool_fav_id[n], Fav_thread_function,
                              Fav_thread_function_callback, request) < 0) {
        Update_fav_flag[n] = 0;     // tried again on a later tick
        return;
    }
    Fav_job[n] = request;
}

// No slot has a running job, and the jobs' files are numbered from 1 again. A job still under
// way is dropped: its completion no longer finds it in a slot.
void Reset_favourite_jobs()
{
    for (Download_request *&job : Fav_job) {
        if (job)
            job->slot = 0;
        job = nullptr;
    }
    Fav_job_count = 0;
}

// Everything a slot holds, back to "no favourite". Its running job, if any, is dropped.
void Drop_favourite_slot(int n)
{
    if (!Valid_slot(n))
        return;
    if (Fav_job[n])
        Fav_job[n]->slot = 0;
    Fav_job[n] = nullptr;
    PoolFav[n] = 0;
    Pool_fav_id[n] = 0;
    Update_fav_flag[n] = 0;
    Fav_bytes[n] = 0;
    FavData[n] = StationData{};
    Fav_data[n][0] = '\0';
    char path[300];
    Fav_file_path(n, path, sizeof path);
    std::remove(path);
}

// Slot from's favourite moves to slot to, which must be free (dropped before).
void Move_favourite_slot(int from, int to)
{
    if (!Valid_slot(from) || !Valid_slot(to) || from == to)
        return;
    Fav_job[to] = Fav_job[from];
    if (Fav_job[to])
        Fav_job[to]->slot = to;
    PoolFav[to] = PoolFav[from];
    Pool_fav_id[to] = Pool_fav_id[from];
    Update_fav_flag[to] = Update_fav_flag[from];
    Fav_bytes[to] = Fav_bytes[from];
    FavData[to] = FavData[from];
    std::memcpy(Fav_data[to], Fav_data[from], sizeof Fav_data[to]);
    char from_path[300], to_path[300];
    Fav_file_path(from, from_path, sizeof from_path);
    Fav_file_path(to, to_path, sizeof to_path);
    std::rename(from_path, to_path);

    Fav_job[from] = nullptr;            // the job went along: nothing of it is dropped here
    Drop_favourite_slot(from);
}
