// threadpool: thread pools whose functions run on a worker thread and whose completion
// callback runs afterwards on the UI thread.
//
// Provides:
//   - CmtNewThreadPool, CmtScheduleThreadPoolFunctionAdv, CmtGetThreadPoolFunctionAttribute
//     (execution status only), CmtDiscardThreadPool, CmtGetCurrentThreadID.
//
// Differs from the original library:
//   - Only pools of one thread: a pool runs its functions one after the other on one
//     std::thread, started by the first schedule.
//   - Only the "function end" event is delivered, always on the UI thread, through the
//     runtime's background work (inside ProcessSystemEvents, or inside an open popup once
//     the program polls);
//     the callback thread id argument is not used for anything else.
//   - Handles and function ids are never reused, so a stale id never names a new function.
//   - Discarding a pool does not wait for a function still running in it; its thread is
//     joined later, at the latest at quit.
//   - At quit (a runtime shutdown hook) every transfer of inet is aborted and every worker
//     thread joined; completions not yet delivered are dropped. Pools cannot be made after.
#pragma once

// Thread function: runs on the pool's thread; its result is the completion's value.
typedef int (*ThreadFunctionPtr)(void *functionData);
// Completion: (pool, function id, event, value = the function's result, callback data).
typedef void (*ThreadFunctionCallbackPtr)(int poolHandle, int functionID, unsigned int event,
                                          int value, void *callbackData);

enum {
    Cmt_priority_normal = 0,
    Cmt_event_function_end = 2,          // event mask bit and event value of the completion
    Cmt_attr_execution_status = 4,       // CmtGetThreadPoolFunctionAttribute attribute
};

// Execution status of a scheduled function (all >= 0 while the function is known).
enum {
    Cmt_status_waiting = 0,              // scheduled, not started
    Cmt_status_running = 1,
    Cmt_status_ended = 2,                // returned; the completion may still be pending
};

// Error results (all < 0).
enum {
    Cmt_error_bad_argument = -1,
    Cmt_error_no_such_pool = -2,
    Cmt_error_no_such_function = -3,
    Cmt_error_cannot_create = -4,        // pool or thread could not be made (or quitting)
};

// numThreads must be 1. On success *poolHandle > 0 and the result is 0; on failure the
// result is < 0 and *poolHandle is left unchanged.
int CmtNewThreadPool(int numThreads, int *poolHandle);

// Queues fn(data) on the pool. When eventMask holds Cmt_event_function_end, callback runs on
// the UI thread once fn has returned. On success *functionID > 0 and the result is 0; when
// the pool is unknown or its thread cannot be started, the result is < 0, *functionID is
// unchanged and no function exists.
int CmtScheduleThreadPoolFunctionAdv(int poolHandle, ThreadFunctionPtr fn, void *data,
                                     int priority, ThreadFunctionCallbackPtr callback,
                                     unsigned int eventMask, void *callbackData,
                                     int callbackThreadID, int *functionID);

// attribute Cmt_attr_execution_status writes an int status (>= 0) into *value. Fails, with
// *value untouched, on an unknown pool (0 included) or function.
int CmtGetThreadPoolFunctionAttribute(int poolHandle, int functionID, int attribute,
                                      void *value);

// Forgets the pool and its functions; returns 0 (also for an unknown handle, so callers can
// store the result in their pool variable). Safe inside the pool's own completion callback.
int CmtDiscardThreadPool(int poolHandle);

// A small positive number per thread, stable for the thread's life.
int CmtGetCurrentThreadID();

// What the quit hook does: aborts inet transfers and joins every worker thread, waiting
// for them about a second before joining regardless. Later pools cannot be created.
void Threadpool_Quit();

// ---- test seam
// Make the next pool creations (pools) or thread starts (threads) fail while on.
void Threadpool_Test_fail_creation(bool pools, bool threads);
// After Threadpool_Quit: allow pools and transfers again.
void Threadpool_Test_reopen();
