// The shape every download job shares: the "does my last job still exist" test, a one-thread
// pool per run with its completion on the UI thread, and the worker's fetch into a file.
#include "feeds/feeds.h"

#include "platform/inet.h"
#include "platform/threadpool.h"
#include "platform/utility.h"

int Download_job_exists(int pool, int function_id)
{
    // The call leaves the status alone when the pool or the function is unknown (a discarded
    // pool included), so the preset -1 means "no job".
    int status = -1;
    CmtGetThreadPoolFunctionAttribute(pool, function_id, Cmt_attr_execution_status, &status);
    return status >= 0 ? 1 : 0;
}

int Schedule_download_job(int *pool, int *function_id, int (*worker)(void *),
                          void (*completion)(int, int, unsigned int, int, void *),
                          Download_request *request)
{
    int result = CmtNewThreadPool(1, pool);
    if (result < 0) {
        *pool = 0;
        delete request;
        return result;
    }
    result = CmtScheduleThreadPoolFunctionAdv(*pool, worker, request, Cmt_priority_normal,
                                              completion, Cmt_event_function_end, request,
                                              CmtGetCurrentThreadID(), function_id);
    if (result < 0) {
        *pool = CmtDiscardThreadPool(*pool);
        delete request;
    }
    return result;
}

void Fetch_to_file(Download_request *request)
{
    Inet_options options;
    options.replace_only_on_2xx = request->replace_only_on_2xx != 0;
    options.refuse_empty = request->refuse_empty != 0;
    options.max_body_bytes = request->max_bytes > 0 ? request->max_bytes
                                                    : Inet_max_text_feed_bytes;
    options.refused_answer_path = request->refused_path;
    Inet_result result = Inet_Get_to_file(request->url, request->path, options);
    request->response_arrived = result.response_arrived ? 1 : 0;
    request->complete = result.complete ? 1 : 0;
    request->file_replaced = result.file_replaced ? 1 : 0;
    request->refused_kept = result.refused_answer_kept ? 1 : 0;
    request->http_status = result.http_status;
    request->bytes = result.bytes;
}
