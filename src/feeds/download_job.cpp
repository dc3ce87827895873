// The shape every download job shares: the "does my last job still exist" test, a one-thread
// pool per run with its completion on the UI thread, and the worker's fetch into a file.
#include "feeds/feeds.h"

#include <cstdio>
#include <cstring>

#include "platform/inet.h"
#include "platform/log.h"
#include "platform/threadpool.h"
#include "platform/utility.h"
#include "shared/shared_state.h"

int Download_job_exists(int pool, int function_id)
{
    // The call leaves the status alone when the pool or the function is unknown (a discarded
    // pool included), so the preset -1 means "no job".
    int status = -1;
    CmtGetThreadPoolFunctionAttribute(pool, function_id, Cmt_attr_execution_status, &status);
    return status >= 0 ? 1 : 0;
}

// The reason a write failed, the text after the last ": " of the failure ("... metar.txt: No
// space left on device"); the whole failure when it has no such part.
static const char *Write_failure_reason(const char *failure)
{
    const char *colon = std::strrchr(failure, ':');
    return colon && colon[1] == ' ' && colon[2] != '\0' ? colon + 2 : failure;
}

static void Note_download_outcome(const Download_request *request)
{
    if (request->file_replaced)
        Clear_write_trouble(Trouble_feed);
    else if (request->write_failed)
        Note_write_trouble(Trouble_feed, request->path, Write_failure_reason(request->failure));
}

// The scheduled jobs whose completion has not run, linked through next_unfinished. A
// completion frees its request; the ones the quit drops are freed from here.
static Download_request *Unfinished_downloads;

static void Forget_unfinished(Download_request *request)
{
    for (Download_request **link = &Unfinished_downloads; *link; link = &(*link)->next_unfinished)
        if (*link == request) {
            *link = request->next_unfinished;
            return;
        }
}

void Discard_unfinished_downloads()
{
    while (Download_request *request = Unfinished_downloads) {
        Unfinished_downloads = request->next_unfinished;
        delete request;
    }
}

// Every job's completion: the outcome every kind shares, then the job's own.
static void Download_completion(int pool, int function_id, unsigned int event, int value,
                                void *data)
{
    auto *request = static_cast<Download_request *>(data);
    Forget_unfinished(request);
    Note_download_outcome(request);
    request->completion(pool, function_id, event, value, data);
}

int Schedule_download_job(int *pool, int *function_id, int (*worker)(void *),
                          void (*completion)(int, int, unsigned int, int, void *),
                          Download_request *request)
{
    request->completion = completion;
    int result = CmtNewThreadPool(1, pool);
    if (result < 0) {
        *pool = 0;
        delete request;
        return result;
    }
    result = CmtScheduleThreadPoolFunctionAdv(*pool, worker, request, Cmt_priority_normal,
                                              Download_completion, Cmt_event_function_end, request,
                                              CmtGetCurrentThreadID(), function_id);
    if (result < 0) {
        *pool = CmtDiscardThreadPool(*pool);
        delete request;
        return result;
    }
    request->next_unfinished = Unfinished_downloads;
    Unfinished_downloads = request;
    return result;
}

// Every failed transfer leaves its trace: the address and the reason.
static void Trace_failed_fetch(Download_request *request, const Inet_result &result)
{
    if (result.file_replaced)
        return;
    if (!result.error.empty())
        std::snprintf(request->failure, sizeof request->failure, "%s", result.error.c_str());
    else
        std::snprintf(request->failure, sizeof request->failure, "HTTP %ld answer not taken",
                      result.http_status);
    Log_Failure(request->subsystem ? request->subsystem : "download",
                request->url[0] != '\0' ? request->url : request->path, request->failure);
}

void Fetch_to_file(Download_request *request)
{
    Inet_options options;
    options.replace_only_on_2xx = request->replace_only_on_2xx != 0;
    // An empty 200 answer is never data: a server that answers with nothing must not empty
    // the last good file of any kind.
    options.refuse_empty = true;
    options.max_body_bytes = request->max_bytes > 0 ? request->max_bytes
                                                    : Inet_max_text_feed_bytes;
    options.refused_answer_path = request->refused_path;
    // Every kind fetches a text file of the service: a web page in its place is a sign-in
    // page or someone else's notice, never the answer.
    options.refuse_html = true;
    options.accept_body = request->accept_body;
    Inet_result result = Inet_Get_to_file(request->url, request->path, options);
    request->response_arrived = result.response_arrived ? 1 : 0;
    request->complete = result.complete ? 1 : 0;
    request->file_replaced = result.file_replaced ? 1 : 0;
    request->refused_kept = result.refused_answer_kept ? 1 : 0;
    request->body_refused = result.body_refused ? 1 : 0;
    request->write_failed = result.write_failed ? 1 : 0;
    request->http_status = result.http_status;
    request->bytes = result.bytes;
    Trace_failed_fetch(request, result);
}
