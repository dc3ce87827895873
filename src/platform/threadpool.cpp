#include "platform/threadpool.h"

#include "platform/inet.h"
#include "platform/runtime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Function {
    int id = 0;
    ThreadFunctionPtr fn = nullptr;
    void *data = nullptr;
    ThreadFunctionCallbackPtr callback = nullptr;
    void *callback_data = nullptr;
    int status = Cmt_status_waiting;     // guarded by the state's lock
};

struct Pool {
    int handle = 0;
    std::deque<std::shared_ptr<Function>> queue;
    std::map<int, std::shared_ptr<Function>> functions;
    std::thread worker;
    bool closing = false;       // discarded or quitting: the worker ends once the queue is empty
    bool busy = false;          // the worker is running a function
    bool worker_done = false;   // the worker loop has returned (join does not block)
};

struct Threadpool_state {
    std::mutex lock;
    std::condition_variable changed;
    std::map<int, std::shared_ptr<Pool>> pools;
    std::vector<std::shared_ptr<Pool>> retired;   // discarded, thread not joined yet
    int next_pool = 1;
    int next_function = 1;
    bool quitting = false;
    bool hook_added = false;
    bool fail_pools = false;
    bool fail_threads = false;
    std::atomic<int> next_thread_id{1};            // CmtGetCurrentThreadID numbers
};

Threadpool_state &State()
{
    static Threadpool_state state;
    return state;
}

void Deliver_completion(int pool, const std::shared_ptr<Function> &function, int value)
{
    if (!function->callback)
        return;
    ThreadFunctionCallbackPtr callback = function->callback;
    void *data = function->callback_data;
    int id = function->id;
    Runtime_Post_background([callback, pool, id, value, data] {
        callback(pool, id, Cmt_event_function_end, value, data);
    });
}

void Worker_loop(std::shared_ptr<Pool> pool)
{
    Threadpool_state &state = State();
    std::unique_lock<std::mutex> guard(state.lock);
    for (;;) {
        state.changed.wait(guard, [&] { return !pool->queue.empty() || pool->closing; });
        if (pool->queue.empty())
            break;
        std::shared_ptr<Function> function = pool->queue.front();
        pool->queue.pop_front();
        function->status = Cmt_status_running;
        pool->busy = true;
        guard.unlock();
        int value = function->fn(function->data);
        guard.lock();
        function->status = Cmt_status_ended;
        pool->busy = false;
        // Completions are dropped at quit: the UI they would touch is going away. Posted
        // outside our lock, so the runtime's own lock is never taken inside it.
        if (!state.quitting) {
            guard.unlock();
            Deliver_completion(pool->handle, function, value);
            guard.lock();
        }
    }
    pool->worker_done = true;
    state.changed.notify_all();
}

// Joins retired threads that have ended. Called with the lock held; joining a finished
// thread does not block.
void Reap_retired(Threadpool_state &state)
{
    std::erase_if(state.retired, [](const std::shared_ptr<Pool> &pool) {
        if (!pool->worker_done && pool->worker.joinable())
            return false;
        if (pool->worker.joinable())
            pool->worker.join();
        return true;
    });
}

void Add_quit_hook()
{
    Runtime_Add_shutdown_hook([] { Threadpool_Quit(); });
}

std::shared_ptr<Pool> Find_pool(Threadpool_state &state, int handle)
{
    auto found = state.pools.find(handle);
    return found == state.pools.end() ? nullptr : found->second;
}

}  // namespace

int CmtNewThreadPool(int numThreads, int *poolHandle)
{
    if (numThreads != 1 || !poolHandle)
        return Cmt_error_bad_argument;
    Threadpool_state &state = State();
    bool add_hook = false;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        Reap_retired(state);
        // Once the user or the session asked to quit, no new work starts.
        if (state.quitting || state.fail_pools || Runtime_Quit_requested())
            return Cmt_error_cannot_create;
        auto pool = std::make_shared<Pool>();
        pool->handle = state.next_pool++;
        state.pools[pool->handle] = pool;
        *poolHandle = pool->handle;
        // Taken under the lock, so that two threads creating their first pools at once
        // add one hook between them.
        add_hook = !state.hook_added;
        state.hook_added = true;
    }
    // Outside the lock: the runtime may run other hooks' code under its own lock.
    if (add_hook)
        Add_quit_hook();
    return 0;
}

int CmtScheduleThreadPoolFunctionAdv(int poolHandle, ThreadFunctionPtr fn, void *data,
                                     int priority, ThreadFunctionCallbackPtr callback,
                                     unsigned int eventMask, void *callbackData,
                                     int callbackThreadID, int *functionID)
{
    if (!fn || !functionID)
        return Cmt_error_bad_argument;
    Threadpool_state &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Pool> pool = Find_pool(state, poolHandle);
    if (!pool)
        return Cmt_error_no_such_pool;
    if (state.quitting || Runtime_Quit_requested())
        return Cmt_error_cannot_create;

    auto function = std::make_shared<Function>();
    function->id = state.next_function++;
    function->fn = fn;
    function->data = data;
    if (eventMask & Cmt_event_function_end) {
        function->callback = callback;
        function->callback_data = callbackData;
    }

    if (!pool->worker.joinable()) {
        if (state.fail_threads)
            return Cmt_error_cannot_create;
        try {
            pool->worker = std::thread(Worker_loop, pool);
        } catch (const std::system_error &) {
            return Cmt_error_cannot_create;
        }
    }
    pool->functions[function->id] = function;
    pool->queue.push_back(function);
    *functionID = function->id;
    state.changed.notify_all();
    return 0;
}

int CmtGetThreadPoolFunctionAttribute(int poolHandle, int functionID, int attribute,
                                      void *value)
{
    if (attribute != Cmt_attr_execution_status || !value)
        return Cmt_error_bad_argument;
    Threadpool_state &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Pool> pool = Find_pool(state, poolHandle);
    if (!pool)
        return Cmt_error_no_such_pool;
    auto found = pool->functions.find(functionID);
    if (found == pool->functions.end())
        return Cmt_error_no_such_function;
    *static_cast<int *>(value) = found->second->status;
    return 0;
}

int CmtDiscardThreadPool(int poolHandle)
{
    Threadpool_state &state = State();
    std::unique_lock<std::mutex> guard(state.lock);
    std::shared_ptr<Pool> pool = Find_pool(state, poolHandle);
    if (!pool)
        return 0;
    state.pools.erase(poolHandle);
    pool->closing = true;
    state.changed.notify_all();
    if (pool->worker.joinable() && pool->queue.empty() && !pool->busy) {
        // Idle: the worker only has to wake up and return, so the join is immediate.
        guard.unlock();
        pool->worker.join();
        guard.lock();
    } else if (pool->worker.joinable()) {
        state.retired.push_back(pool);
    }
    Reap_retired(state);
    return 0;
}

int CmtGetCurrentThreadID()
{
    thread_local int id = State().next_thread_id.fetch_add(1);
    return id;
}

void Threadpool_Quit()
{
    Threadpool_state &state = State();
    Inet_Set_abort(true);
    std::unique_lock<std::mutex> guard(state.lock);
    state.quitting = true;
    for (auto &entry : state.pools) {
        entry.second->closing = true;
        state.retired.push_back(entry.second);
    }
    state.pools.clear();
    for (auto &pool : state.retired)
        pool->queue.clear();   // functions that never started are not started now
    state.changed.notify_all();

    // Aborted transfers end within about a second (curl's progress callback runs that often).
    auto all_done = [&] {
        for (auto &pool : state.retired)
            if (pool->worker.joinable() && !pool->worker_done)
                return false;
        return true;
    };
    state.changed.wait_for(guard, std::chrono::milliseconds(1500), all_done);

    std::vector<std::shared_ptr<Pool>> to_join;
    to_join.swap(state.retired);
    guard.unlock();
    // No thread may outlive main: a worker not done yet is still waited for.
    for (auto &pool : to_join)
        if (pool->worker.joinable())
            pool->worker.join();
}

void Threadpool_Test_fail_creation(bool pools, bool threads)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().fail_pools = pools;
    State().fail_threads = threads;
}

void Threadpool_Test_reopen()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().quitting = false;
    Inet_Set_abort(false);
}
