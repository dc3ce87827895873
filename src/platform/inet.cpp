/*
 * Runs one blocking download per call and builds the percent-encoded addresses for such downloads.
 * A download streams through curl callbacks into a temporary file beside the target; the callbacks
 * note in a per-call record why they stopped the transfer, and that record, the curl code and the
 * HTTP status then decide whether the file replaces the target, is kept elsewhere as a refused
 * answer, or is deleted. Limits, the abort switch and the last on-line answer sit in one
 * process-wide state, mostly atomics because workers read what other threads set. The temporary's
 * name pattern is shared by its creator and the clean-up of leftovers, so the two must change
 * together.
 */
#include "platform/inet.h"

#include "platform/runtime.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QNetworkInformation>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <cctype>
#include <strings.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

constexpr long Connect_timeout_ms = 10000;
constexpr const char *User_agent = "skyrell";

struct Inet_state {
    std::once_flag curl_ready;
    std::atomic<bool> aborting{false};
    std::atomic<int> forced_state{-1};      // test seam: -1 asks the system
    std::atomic<int> last_connected{1};     // the last answer given on the UI thread
    std::atomic<int> idle_limit_ms{Inet_default_idle_limit_ms};
    std::atomic<int> deadline_ms{0};        // 0: not set, the default applies
    bool backend_tried = false;             // UI thread only
};

// A function-local static is built on first use, under the language's own locking, so the first
// caller may be any thread.
Inet_state &State()
{
    static Inet_state state;
    return state;
}

// The deadline when none was set: SKYRELL_TRANSFER_DEADLINE_MS when it holds a positive
// number of milliseconds, else a minute.
int Default_deadline_ms()
{
    // Read once, at the first call that needs it; a later change of the environment has no effect.
    // "1500" gives 1500, while "abc" (parsed as 0), a negative number or anything above 86400000
    // (one day) gives the built-in default. The upper bound also keeps the cast to int exact.
    static const int value = [] {
        const char *text = std::getenv("SKYRELL_TRANSFER_DEADLINE_MS");
        long ms = text ? std::strtol(text, nullptr, 10) : 0;
        return ms > 0 && ms <= 86400000L ? static_cast<int>(ms) : Inet_default_deadline_ms;
    }();
    return value;
}

int Current_deadline_ms()
{
    int set = State().deadline_ms.load();
    return set > 0 ? set : Default_deadline_ms();
}

void Ensure_curl()
{
    // Several workers may start their first download together: one runs the global set-up and the
    // others wait here until it has finished.
    std::call_once(State().curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ---- one transfer

using Clock = std::chrono::steady_clock;

// The record one download shares with its curl callbacks, which all run on the thread inside
// curl_easy_perform, so it needs no locking. The limits are copied when it is built: a setting
// changed midway touches only later transfers.
struct Transfer {
    std::FILE *file = nullptr;
    long long bytes = 0;
    long long max_bytes = Inet_max_text_feed_bytes;
    bool write_failed = false;
    int write_errno = 0;                    // why the write failed (a full disk: ENOSPC)
    bool too_large = false;
    Clock::time_point last_activity = Clock::now();
    curl_off_t last_dlnow = 0;
    bool idle_expired = false;
    std::chrono::milliseconds idle_limit{State().idle_limit_ms.load()};   // taken at the start
    Clock::time_point started = Clock::now();
    std::chrono::milliseconds deadline{Current_deadline_ms()};            // taken at the start
    bool deadline_expired = false;
};

// Appends one chunk to the temporary file. Curl takes any return value other than the chunk's
// length as a failure, so the flags set here are what later tells an oversized answer from a full
// disk.
size_t On_body(char *data, size_t size, size_t count, void *user)
{
    // The bound is inclusive: with 4194304 allowed and 4190000 already written, a chunk of 4304
    // bytes is taken and one of 4305 is refused whole. A refused chunk is not counted, so bytes
    // never passes max_bytes.
    auto *transfer = static_cast<Transfer *>(user);
    size_t length = size * count;
    transfer->last_activity = Clock::now();
    // An answer without an announced length is counted as it comes.
    if (transfer->bytes + static_cast<long long>(length) > transfer->max_bytes) {
        transfer->too_large = true;
        return 0;
    }
    if (std::fwrite(data, 1, length, transfer->file) != length) {
        transfer->write_failed = true;
        // Saved at once, since later library calls may overwrite errno before the message is
        // built.
        transfer->write_errno = errno;
        return 0;   // makes curl end the transfer with a write error
    }
    transfer->bytes += static_cast<long long>(length);
    return length;
}

// Only marks activity, so that a server sending headers slowly is not taken for silent. The full
// length must be returned, or curl ends the transfer.
size_t On_header(char *data, size_t size, size_t count, void *user)
{
    static_cast<Transfer *>(user)->last_activity = Clock::now();
    return size * count;
}

// Called by curl about once a second even while nothing arrives: the place to notice the
// quit and a silent server. Returning non-zero aborts the transfer.
int On_progress(void *user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto *transfer = static_cast<Transfer *>(user);
    // Looked at before the limits, so a quit leaves both expiry flags clear and is reported as
    // "aborted".
    if (State().aborting.load())
        return 1;
    if (dlnow != transfer->last_dlnow) {
        transfer->last_dlnow = dlnow;
        transfer->last_activity = Clock::now();
    }
    Clock::time_point now = Clock::now();
    if (now - transfer->last_activity >= transfer->idle_limit) {
        transfer->idle_expired = true;
        return 1;
    }
    // A steady trickle never trips the idle limit: the deadline ends it.
    if (now - transfer->started >= transfer->deadline) {
        transfer->deadline_expired = true;
        return 1;
    }
    return 0;
}

// A temporary file beside the target, so that the final rename stays on one file system.
std::FILE *Open_temporary(const std::filesystem::path &target, std::string &temp_path)
{
    // For the target "/data/feed.txt" the pattern is "/data/.feed.txt.part-XXXXXX". mkstemp
    // replaces the six X in place and creates the file under a name not yet in use, so two
    // downloads of the same target do not share a temporary.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX")).string();
    int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return nullptr;
    temp_path = pattern;
    std::FILE *file = fdopen(descriptor, "wb");
    if (!file) {
        // Without a stream nobody else would close the descriptor or delete the file, so both are
        // done here and the caller just sees null.
        close(descriptor);
        std::remove(temp_path.c_str());
    }
    return file;
}

// Curl keeps the pointers to transfer and headers without copying what they point to: both must
// outlive curl_easy_perform. No option here turns an HTTP error status into a curl error, so a 404
// with its page ends as CURLE_OK and the caller has to look at the status itself.
void Configure(CURL *curl, const std::string &url, Transfer &transfer, curl_slist *headers)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, User_agent);
    // Keeps curl from using signals for its time-outs, which would not suit transfers running on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // Applies to the first address; the next option sets the same limit for redirects, so a server
    // cannot lead the transfer to file: or another scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, On_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, On_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, On_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Curl's progress reports are off by default. Without this line On_progress would not be
    // called, and neither the abort, the idle limit nor the deadline would work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // An announced length above the bound ends the transfer before any body is read.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.max_bytes));
}

// Flush and sync before the rename: the new name must never point at a half-written body.
// A small body sits in the stream's buffer until here, so a full disk often shows only now.
bool Finish_temporary(std::FILE *file, int &error)
{
    bool good = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (!good)
        error = errno;
    // Closed even after a failed flush, so the descriptor is not leaked. The error kept is that of
    // the first step that failed.
    bool closed = std::fclose(file) == 0;
    if (!closed && good)
        error = errno;
    return closed && good;
}

// The flags come before the curl code because the code is ambiguous: the idle limit, the deadline
// and an abort all give CURLE_ABORTED_BY_CALLBACK, and an oversized chunk gives the same write
// error as a full disk.
std::string Describe_failure(CURLcode code, const Transfer &transfer)
{
    if (transfer.idle_expired)
        return "no data for " + std::to_string(transfer.idle_limit.count()) + " ms";
    if (transfer.deadline_expired)
        return "no whole answer within " + std::to_string(transfer.deadline.count()) + " ms";
    if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED)
        return "the answer is larger than " + std::to_string(transfer.max_bytes) + " bytes";
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return "aborted";
    if (transfer.write_failed)
        return std::string("cannot write the temporary file: ") +
               std::strerror(transfer.write_errno);
    return curl_easy_strerror(code);
}

bool Is_2xx(long status) { return status >= 200 && status <= 299; }

bool Starts_with_nocase(const char *text, const char *prefix)
{
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// Blanks, a byte-order mark and comments skipped, whether the text begins with a tag or a
// declaration: '<' followed by a letter, '!' or '?'. Data files of the service may open with
// a comment line, which alone makes no document.
bool Begins_with_markup(const std::string &text)
{
    // Moves past each blank run and comment until something else decides. "<!-- v2 -->\n<html>"
    // skips the comment and the line break, then finds '<' and 'h': markup. "<!-- v2 -->\n12;34"
    // stops at '1': not markup. Text of blanks alone is not markup either.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (;;) {
        at = text.find_first_not_of(" \t\r\n\f\v", at);
        if (at == std::string::npos)
            return false;
        if (text.compare(at, 4, "<!--") == 0) {
            std::size_t end = text.find("-->", at + 4);
            if (end == std::string::npos)
                return true;        // a comment that never ends within the start: markup
            at = end + 3;
            continue;
        }
        if (text[at] != '<' || at + 1 >= text.size())
            return false;
        // isalpha is only defined for unsigned char values and EOF, so a byte above 127 must not
        // reach it as a negative char.
        unsigned char next = static_cast<unsigned char>(text[at + 1]);
        return std::isalpha(next) || next == '!' || next == '?';
    }
}

bool Is_unreserved(unsigned char c)
{
    // Plain ranges rather than isalnum, so the answer does not depend on the locale.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~' || c == '+';
}

}  // namespace

void Inet_Set_idle_limit(int milliseconds)
{
    State().idle_limit_ms = milliseconds > 0 ? milliseconds : Inet_default_idle_limit_ms;
}

int Inet_Idle_limit() { return State().idle_limit_ms.load(); }

// Stores 0 rather than the default itself, so that Current_deadline_ms falls back to the
// environment's value when there is one.
void Inet_Set_deadline(int milliseconds) { State().deadline_ms = milliseconds > 0 ? milliseconds : 0; }

int Inet_Deadline() { return Current_deadline_ms(); }

bool Inet_Is_html_document(const std::string &path, const char *content_type)
{
    // Compares only the beginning, so "text/html; charset=utf-8" matches too. The file is opened
    // only when the type does not settle it, and a file that cannot be opened counts as not HTML.
    if (content_type && Starts_with_nocase(content_type, "text/html"))
        return true;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // The start is enough: a document announces itself in its first bytes.
    char head[4096];
    std::size_t length = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return Begins_with_markup(std::string(head, length));
}

// ---- the on-line test

int InternetGetConnectedState(int *flags, int reserved)
{
    if (flags)
        *flags = 0;
    Inet_state &state = State();
    // A forced answer wins on every thread and is not stored in last_connected, so setting -1
    // again brings back the last real one.
    int forced = state.forced_state.load();
    if (forced >= 0)
        return forced;
    if (!QCoreApplication::instance() || !Runtime_On_ui_thread())
        return state.last_connected.load();
    // One attempt per process, even if it fails. Without a backend instance() stays null and the
    // answer below remains 1.
    if (!state.backend_tried) {
        state.backend_tried = true;
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    int connected = 1;
    if (QNetworkInformation *information = QNetworkInformation::instance())
        connected = information->reachability() !=
                    QNetworkInformation::Reachability::Disconnected;
    state.last_connected.store(connected);
    return connected;
}

void Inet_Test_set_connected_state(int state) { State().forced_state.store(state); }

// ---- the GET

void Inet_Set_abort(bool on) { State().aborting.store(on); }

Inet_result Inet_Get_to_file(const std::string &url, const std::string &target_path,
                             const Inet_options &options)
{
    Inet_result result;
    // Checked before anything is created, so a refused start leaves no temporary file behind.
    if (State().aborting.load() || Runtime_Quit_requested()) {
        result.error = "aborted";
        return result;
    }
    Ensure_curl();

    std::string temp_path;
    Transfer transfer;
    if (options.max_body_bytes > 0)
        transfer.max_bytes = options.max_body_bytes;
    transfer.file = Open_temporary(target_path, temp_path);
    if (!transfer.file) {
        result.error = "cannot create a temporary file beside " + target_path + ": " +
                       std::strerror(errno);
        result.write_failed = true;
        return result;
    }

    CURL *curl = curl_easy_init();
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    // Stays in place when no handle could be made. The rest of the function still runs then,
    // because the temporary file must be closed and deleted on that path too.
    CURLcode code = CURLE_FAILED_INIT;
    std::string content_type;
    if (curl) {
        Configure(curl, url, transfer, headers);
        code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.http_status);
        char *type = nullptr;
        // The string belongs to the curl handle, so it is copied before the clean-up below frees
        // it.
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            content_type = type;
        curl_easy_cleanup(curl);
    }
    curl_slist_free_all(headers);

    result.response_arrived = result.http_status > 0;
    result.bytes = transfer.bytes;
    result.too_large = transfer.too_large || code == CURLE_FILESIZE_EXCEEDED;
    result.complete = code == CURLE_OK;
    if (!result.complete)
        result.error = Describe_failure(code, transfer);
    else if (options.refuse_empty && transfer.bytes == 0 && Is_2xx(result.http_status))
        result.error = "empty answer";

    // At most one of take and keep_refused is true: they need opposite values of status_taken, and
    // a body refused further down clears take first. An "empty answer" error clears take as well,
    // though the transfer itself was complete.
    bool status_taken = !options.replace_only_on_2xx || Is_2xx(result.http_status);
    bool take = result.complete && result.error.empty() && status_taken;
    bool keep_refused = result.complete && !status_taken && !options.refused_answer_path.empty();
    int write_errno = 0;
    // Must come before the checks below, which open the file by name and would otherwise miss what
    // is still in the stream's buffer. It runs on every outcome, since it also closes the file.
    bool written = Finish_temporary(transfer.file, write_errno);
    if (take && written && options.refuse_html &&
        Inet_Is_html_document(temp_path, content_type.c_str())) {
        take = false;
        result.body_refused = true;
        result.error = "the answer is a web page, not the file asked for";
    } else if (take && written && options.accept_body &&
               options.accept_body(temp_path.c_str()) == 0) {
        take = false;
        result.body_refused = true;
        result.error = "the answer holds nothing the program reads";
    }
    // A refused body goes where the caller can still read it, as an error answer does.
    if (result.body_refused && !options.refused_answer_path.empty())
        keep_refused = true;
    int rename_errno = 0;
    if (take && written && std::rename(temp_path.c_str(), target_path.c_str()) == 0) {
        result.file_replaced = true;
    } else if (keep_refused && written &&
               std::rename(temp_path.c_str(), options.refused_answer_path.c_str()) == 0) {
        result.refused_answer_kept = true;
    } else {
        // Read before remove can change it. It is used only when take and written both hold, which
        // means the rename to the target was tried and failed.
        rename_errno = errno;
        std::remove(temp_path.c_str());
        if (take && !written)
            result.error = "cannot write " + target_path + ": " + std::strerror(write_errno);
        else if (take)
            result.error = "cannot replace " + target_path + ": " + std::strerror(rename_errno);
        result.write_failed = transfer.write_failed || (take && !result.file_replaced);
    }
    return result;
}

int Inet_Remove_stale_temporaries(const std::string &folder)
{
    // Temporary names are "." + target name + ".part-" + six characters (Open_temporary).
    int removed = 0;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // ".part-" and the six random characters make 12: in ".feed.txt.part-a1B2c3" the mark is
        // at 9 and the length is 21. rfind takes the last mark, so a target whose own name
        // contains ".part-" is still recognised. A folder that cannot be opened gives 0.
        std::size_t mark = name.rfind(".part-");
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark == 0 ||
            name.size() - mark != 12 || !entry.is_regular_file(error))
            continue;
        if (std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

// ---- addresses

std::string Inet_Encode_value(const std::string &value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    // Works byte by byte, so a UTF-8 letter becomes several groups: "é" (C3 A9) gives "%C3%A9",
    // and a blank gives "%20". Unsigned bytes keep the shift within the 16 hex digits.
    for (unsigned char c : value) {
        if (Is_unreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

std::string Inet_Build_url(const std::string &server, const char *path_format,
                           std::initializer_list<std::string> values)
{
    std::string url = server;
    auto next_value = values.begin();
    // "/find?q=%s&max=5%%" with "a b" gives "/find?q=a%20b&max=5%". Only the values are encoded;
    // server and format are copied as they stand. Any other '%', such as one at the very end, is
    // copied too, as p[1] is then the terminating zero.
    for (const char *p = path_format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next_value != values.end())
                url += Inet_Encode_value(*next_value++);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            url += '%';
            ++p;
        } else {
            url += *p;
        }
    }
    return url;
}

int Inet_Build_url_into(char *buffer, int size, const std::string &server,
                        const char *path_format, std::initializer_list<std::string> values)
{
    std::string url = Inet_Build_url(server, path_format, values);
    // One place is kept for the terminating zero: a size of 10 takes 9 characters at most.
    // string::copy writes no terminator, so it is added separately.
    if (!buffer || size <= 0 || url.size() > static_cast<size_t>(size - 1))
        return -1;
    url.copy(buffer, url.size());
    buffer[url.size()] = '\0';
    return static_cast<int>(url.size());
}
