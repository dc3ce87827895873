// inet: the on-line test and the one blocking HTTP GET every download job makes.
//
// Provides:
//   - InternetGetConnectedState: non-zero when on line. Backed by QNetworkInformation
//     reachability; no backend, "unknown", "local" and "site" all count as on line, only
//     "disconnected" counts as off line (WinINet answered TRUE for any LAN connection too).
//   - Inet_Get_to_file: one GET over libcurl, body written to the target file. Stands in for
//     InternetOpenA / InternetOpenUrlA / InternetQueryDataAvailable / InternetReadFile.
//   - Inet_Build_url: a server followed by a path whose %s are filled with percent-encoded values.
//
// Differs from WinINet:
//   - Agent "skyrell", connect time-out 10 s, and an idle limit instead of send/receive
//     time-outs: no byte (header or body) for the idle limit (a setting, 10 s unless set)
//     ends the transfer. Every transfer also has an overall deadline (a setting, 60 s unless
//     set): an answer that trickles in below the idle limit ends there as a failed transfer
//     instead of holding its download for hours.
//   - Redirects are followed (http and https only); no content encoding is requested; the
//     proxy comes from the environment (http_proxy, https_proxy, no_proxy); every request
//     asks for a fresh copy ("Cache-Control: no-cache", "Pragma: no-cache").
//   - The body goes to a temporary file beside the target, renamed over it only when the
//     transfer ended cleanly, so a cut transfer or a quit never leaves half a file. Bytes are
//     written as received (a zero byte does not end a chunk).
//   - Every body has a bound (Inet_max_*_bytes per kind of download): a larger answer is a
//     failed transfer, so an endless or huge answer never fills the disk or the parser.
//   - The caller may refuse a whole body before it replaces the target (accept_body), and
//     an HTML document where a text file was asked for (refuse_html): a captive portal's
//     page where a feed was asked for is then a failed transfer too.
//   - A body that cannot be written (a full disk) says so (write_failed) with the reason.
//   - Transfers can be aborted from any thread (Inet_Set_abort); the thread pool does it at quit.
//   - Thread-safe: libcurl is initialised once, each call uses its own handle.
#pragma once

#include <initializer_list>
#include <string>

// ---- the on-line test
// Non-zero when on line. flags (may be null) receives 0; reserved is ignored. Cheap: the
// reachability is kept by Qt and read here. Call on the UI thread; from any other thread
// the last answer given on the UI thread is returned (on line before the first).
int InternetGetConnectedState(int *flags, int reserved);

// Test seam: force the answer (1 on line, 0 off line), or -1 to ask the system again.
void Inet_Test_set_connected_state(int state);

// ---- the GET
// The largest body each kind of download takes. A larger answer is a failed transfer: it is
// cut off as soon as it passes the bound (or refused at once when its length is announced),
// and the target keeps its previous content.
constexpr long long Inet_max_text_feed_bytes = 4LL << 20;    // feeds, search answers, notices
constexpr long long Inet_max_brand_file_bytes = 1LL << 20;   // the sponsor's brand file
constexpr long long Inet_max_advisory_bytes = 1LL << 20;     // an advisory page: far above a real one
constexpr long long Inet_max_image_bytes = 16LL << 20;       // icons, logos and other images

struct Inet_options {
    // The target is replaced only by a 2xx answer (every download kind of the program asks
    // for this). When false, the body of any answer replaces it, error pages included.
    bool replace_only_on_2xx = false;
    // The body bound; 0 or less means Inet_max_text_feed_bytes.
    long long max_body_bytes = Inet_max_text_feed_bytes;
    // An empty 2xx body counts as a failed transfer and does not replace the target.
    bool refuse_empty = false;
    // Where a whole answer that is not taken (a non-2xx status under replace_only_on_2xx, or
    // a 2xx body refused by refuse_html or accept_body) is put instead, so that the caller
    // can still read it; empty: it is thrown away.
    std::string refused_answer_path;
    // A 2xx answer that is an HTML document (sent as text/html, or whose body begins with
    // markup once blanks and comments are skipped) is refused: for a caller that asked for
    // a text file it is a sign-in page, a proxy's notice or some other page, never the file.
    bool refuse_html = false;
    // Asked about a whole 2xx body (its temporary file) before it replaces the target, on the
    // worker's thread: 0 refuses it (an answer that is not what was asked for, a captive
    // portal's page), and the target keeps its previous content. Null takes every body.
    int (*accept_body)(const char *path) = nullptr;
};

struct Inet_result {
    bool response_arrived = false;  // an HTTP answer came (WinINet's "data available")
    long http_status = 0;           // status of the last answer (after redirects); 0 when none
    long long bytes = 0;            // body bytes received
    bool complete = false;          // the transfer ended cleanly with the whole body
    bool file_replaced = false;     // the target now holds this body
    bool too_large = false;         // the body passed options.max_body_bytes
    bool refused_answer_kept = false;   // the answer went to options.refused_answer_path
    bool body_refused = false;      // refuse_html or accept_body refused the 2xx body
    bool write_failed = false;      // the body could not be written (a full disk)
    std::string error;              // what went wrong; empty when the body was taken, or when
                                    // only its status kept it out
};

// Blocking; run it on a worker thread. The target's folder must exist. When the answer is
// not taken (transport error, cut body, abort, or a non-2xx answer with replace_only_on_2xx)
// the target is left byte for byte as it was.
Inet_result Inet_Get_to_file(const std::string &url, const std::string &target_path,
                             const Inet_options &options = {});

// The idle limit: a transfer that receives no byte for this long ends. It is checked about
// once a second, and a transfer keeps the limit it started with. 0 or less restores the default.
constexpr int Inet_default_idle_limit_ms = 10000;
void Inet_Set_idle_limit(int milliseconds);
int Inet_Idle_limit();

// The overall deadline: a transfer that has not ended this long after it started ends as a
// failed transfer. Checked as the idle limit is; a transfer keeps the deadline it started
// with. 0 or less restores the default, or the value of SKYRELL_TRANSFER_DEADLINE_MS when
// the environment gives one (tests shorten it for a program they run as a process).
constexpr int Inet_default_deadline_ms = 60000;
void Inet_Set_deadline(int milliseconds);
int Inet_Deadline();

// Whether a body is an HTML document as refuse_html judges it: the content type (may be
// null or empty) is text/html, or the first thing after blanks, a byte-order mark and
// comments ("<!-- ... -->") is a tag or a declaration ("<html", "<!DOCTYPE", ...).
bool Inet_Is_html_document(const std::string &path, const char *content_type);

// Removes the temporary files that transfers writing into folder left behind (a process
// killed mid-transfer). Only for a folder that no running transfer writes into. The count.
int Inet_Remove_stale_temporaries(const std::string &folder);

// Abort every running transfer and refuse new ones while on (set at quit).
void Inet_Set_abort(bool on);

// ---- addresses
// server + path_format, each "%s" replaced by the next value percent-encoded ("%%" gives a
// '%'). Letters, digits and "-._~+" are kept as they are ('+' and '_' are what the program
// itself puts in place of blanks), every other byte becomes %XX. Never truncates; missing
// values give empty text, extra values are ignored.
std::string Inet_Build_url(const std::string &server, const char *path_format,
                           std::initializer_list<std::string> values);

// The same into a char buffer: returns the length, or -1 (buffer untouched) when the whole
// address does not fit in size - 1 characters. An address is refused, never cut.
int Inet_Build_url_into(char *buffer, int size, const std::string &server,
                        const char *path_format, std::initializer_list<std::string> values);

std::string Inet_Encode_value(const std::string &value);
