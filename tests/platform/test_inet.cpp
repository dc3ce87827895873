// The HTTP GET over real loopback HTTP against the sample service: which answers replace the
// target file and which leave it byte for byte as it was.
#include "platform/inet.h"

#include "full_disk.h"
#include "sample_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const std::string Previous = "City:Previous\nRADREGION:old\n";
const std::string Feed_path = "/feed/test.txt";

// How the service is told to answer, and what the download must then do.
struct Fault_case {
    const char *name;
    const char *mode;            // a fault of the service, or "serve"
    int status;                  // for "serve"
    std::string body;            // for "serve"
    bool only_2xx;
    bool expect_response;
    long expect_status;
    bool expect_complete;
    bool expect_replaced;        // else the previous file must be intact
};

const Fault_case Fault_cases[] = {
    // a clean answer replaces the file with the body
    {"clean_200", "serve", 200, "City:Phoenix\nRADREGION:ph\n", false, true, 200, true, true},
    // an empty answer empties the file
    {"empty_200", "serve", 200, "", false, true, 200, true, true},
    // the main feed keeps an error page: its parser reads it
    {"error_page_kept", "serve", 500, "<h1>Internal Server Error</h1>\n", false, true, 500, true,
     true},
    // the brand, upgrade and advisory files are replaced by a 2xx answer only
    {"error_page_refused_2xx_only", "serve", 500, "<h1>Internal Server Error</h1>\n", true,
     true, 500, true, false},
    {"not_found_refused_2xx_only", "status404", 0, "", true, true, 404, true, false},
    // half a body, then the connection closes: no data
    {"cut_body_keeps_previous", "cut_body", 0, "", false, true, 200, false, false},
    // the connection closes before any answer: the query failed
    {"closed_before_answer_keeps_previous", "close", 0, "", false, false, 0, false, false},
};

class Inet_fault_test : public ::testing::TestWithParam<Fault_case> {};

TEST_P(Inet_fault_test, answer_decides_whether_file_is_replaced)
{
    const Fault_case &c = GetParam();
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir folder;
    std::string target = folder.file("metar.txt");
    Write_file(target, Previous);

    std::string path = Feed_path;
    if (std::string(c.mode) == "serve") {
        service.serve(path, c.body, c.status);
    } else {
        path = "/auto/velidor/94107";   // a real data file, so a cut leaves part of a body
        service.set_fault(path, c.mode);
    }
    Inet_options options;
    options.replace_only_on_2xx = c.only_2xx;
    Inet_result result = Inet_Get_to_file(service.url(path + "?METAR=1&PWS=1&5DayFct=1"),
                                          target, options);

    EXPECT_EQ(result.response_arrived, c.expect_response);
    EXPECT_EQ(result.http_status, c.expect_status);
    EXPECT_EQ(result.complete, c.expect_complete) << result.error;
    EXPECT_EQ(result.file_replaced, c.expect_replaced);
    if (c.expect_replaced) {
        EXPECT_EQ(Read_file(target), c.body);
        EXPECT_EQ(result.bytes, static_cast<long long>(c.body.size()));
    } else {
        EXPECT_EQ(Read_file(target), Previous);
    }
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, Inet_fault_test, ::testing::ValuesIn(Fault_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Inet, redirect_is_followed_to_the_answer)
{
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir folder;
    std::string target = folder.file("upgrade.txt");
    Write_file(target, Previous);
    service.serve(Feed_path, "skyrell,2.0,http://example.invalid/\n");
    service.set_fault(Feed_path, "redirect");

    Inet_options options;
    options.replace_only_on_2xx = true;
    Inet_result result = Inet_Get_to_file(service.url(Feed_path), target, options);

    EXPECT_TRUE(result.file_replaced) << result.error;
    EXPECT_EQ(result.http_status, 200);
    EXPECT_EQ(Read_file(target), "skyrell,2.0,http://example.invalid/\n");
    std::vector<Service_request> requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/__redirect" + Feed_path);
}

// A port on which nothing listens: bound, then closed again.
int Closed_port()
{
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

TEST(Inet, refused_connection_leaves_previous_file_and_no_response)
{
    Temp_dir folder;
    std::string target = folder.file("metar.txt");
    Write_file(target, Previous);

    Inet_result result = Inet_Get_to_file(
        "http://127.0.0.1:" + std::to_string(Closed_port()) + "/feed", target);

    EXPECT_FALSE(result.response_arrived);
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.file_replaced);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Read_file(target), Previous);
}

// A server that never answers ends the transfer at the idle limit, here a short one; the
// limit is 10 s unless set.
TEST(Inet, silent_server_ends_at_idle_limit)
{
    EXPECT_EQ(Inet_Idle_limit(), 10000);
    Inet_Set_idle_limit(1500);
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir folder;
    std::string target = folder.file("metar.txt");
    Write_file(target, Previous);
    service.set_fault(Feed_path, "stall_headers", "", 30000);

    auto start = std::chrono::steady_clock::now();
    Inet_result result = Inet_Get_to_file(service.url(Feed_path), target);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Inet_Set_idle_limit(0);
    EXPECT_EQ(Inet_Idle_limit(), 10000);

    EXPECT_GE(seconds, 1.4);
    EXPECT_LT(seconds, 4.5);
    EXPECT_NE(result.error.find("no data for 1500 ms"), std::string::npos) << result.error;
    EXPECT_FALSE(result.response_arrived);
    EXPECT_FALSE(result.file_replaced);
    EXPECT_EQ(Read_file(target), Previous);
    service.reset();   // frees the stalled handler
}

// An answer that trickles in a byte at a time, never silent for the idle limit, ends at the
// overall deadline (here a short one) as a failed transfer; the deadline is a minute unless set.
TEST(Inet, a_trickling_answer_ends_at_the_deadline)
{
    EXPECT_EQ(Inet_Deadline(), Inet_default_deadline_ms);
    Inet_Set_deadline(2500);
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir folder;
    std::string target = folder.file("metar.txt");
    Write_file(target, Previous);
    service.set_fault("/auto/velidor/94107", "trickle", "", 500);

    auto start = std::chrono::steady_clock::now();
    Inet_result result = Inet_Get_to_file(service.url("/auto/velidor/94107?METAR=1&PWS=1&5DayFct=1"),
                                          target);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Inet_Set_deadline(0);
    EXPECT_EQ(Inet_Deadline(), Inet_default_deadline_ms);

    EXPECT_GE(seconds, 2.4);
    EXPECT_LT(seconds, 5.0);
    EXPECT_GT(result.bytes, 0) << "bytes came, so the idle limit was not what ended it";
    EXPECT_NE(result.error.find("no whole answer within 2500 ms"), std::string::npos) << result.error;
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.file_replaced);
    EXPECT_EQ(Read_file(target), Previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    service.reset();
}

// Where a text file was asked for, a web page is refused whether its type or its first bytes
// say so; it is kept aside when asked, as an error answer is. A data file that opens with a
// comment line is no web page.
TEST(Inet, a_web_page_is_refused_where_a_text_file_was_asked_for)
{
    const struct {
        const char *what;
        std::string body;
        const char *type;
        bool refused;
    } cases[] = {
        {"sent as text/html", "City:Phoenix\nRADREGION:ph\n", "text/html; charset=utf-8", true},
        {"a document sent as text", "<!DOCTYPE html>\n<html><body>Sign in</body></html>\n",
         "text/plain", true},
        {"a tag after blanks and a comment", "\n  <!-- portal -->\n<html>\n", "text/plain", true},
        {"a data file with a comment line", "<!-- advisories -->\nWarning=1\n", "text/plain",
         false},
        {"plain text", "skyrell,2.0,http://example.invalid/\n", "text/plain", false},
    };
    Sample_service service;
    ASSERT_TRUE(service.running());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Temp_dir folder;
        std::string target = folder.file("file.txt");
        std::string aside = folder.file("aside.txt");
        Write_file(target, Previous);
        service.reset();
        service.serve(Feed_path, c.body, 200, "", c.type);
        Inet_options options;
        options.replace_only_on_2xx = true;
        options.refuse_html = true;
        options.refused_answer_path = aside;

        Inet_result result = Inet_Get_to_file(service.url(Feed_path), target, options);

        EXPECT_EQ(result.body_refused, c.refused) << result.error;
        EXPECT_EQ(result.file_replaced, !c.refused);
        EXPECT_EQ(Read_file(target), c.refused ? Previous : c.body);
        EXPECT_EQ(result.refused_answer_kept, c.refused);
        if (c.refused) {
            EXPECT_EQ(Read_file(aside), c.body);
        }
    }
}

TEST(Inet, request_carries_agent_no_cache_and_encoded_address)
{
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir folder;
    std::string url = Inet_Build_url(service.base_url(), "/auto/velidor/%s?METAR=1&client=%s",
                                     {"10 Downing Street", "velidor&x=1"});

    Inet_Get_to_file(url, folder.file("metar.txt"));

    std::vector<Service_request> requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target(), "/auto/velidor/10%20Downing%20Street?METAR=1&client=velidor%26x%3D1");
    EXPECT_EQ(requests[0].agent, "skyrell");
    EXPECT_EQ(requests[0].cache_control, "no-cache");
    EXPECT_EQ(requests[0].pragma, "no-cache");
    EXPECT_EQ(requests[0].accept_encoding, "");
}

// A body larger than its kind's bound is a failed transfer whether its length is announced
// (refused before the body) or not (cut off once it passes the bound).
TEST(Inet, answer_above_the_bound_is_a_failed_transfer)
{
    struct Size_case {
        const char *name;
        long long bytes;
        bool chunked;
        long long bound;
        bool expect_replaced;
    };
    const Size_case cases[] = {
        {"50 MB announced", 50LL << 20, false, Inet_max_text_feed_bytes, false},
        {"50 MB chunked", 50LL << 20, true, Inet_max_text_feed_bytes, false},
        {"one byte over, chunked", 1001, true, 1000, false},
        {"exactly the bound, announced", 1000, false, 1000, true},
        {"exactly the bound, chunked", 1000, true, 1000, true},
    };
    Sample_service service;
    ASSERT_TRUE(service.running());
    for (const Size_case &c : cases) {
        SCOPED_TRACE(c.name);
        Temp_dir folder;
        std::string target = folder.file("metar.txt");
        Write_file(target, Previous);
        service.reset();
        service.serve_large(Feed_path, c.bytes, c.chunked);
        Inet_options options;
        options.max_body_bytes = c.bound;

        auto start = std::chrono::steady_clock::now();
        Inet_result result = Inet_Get_to_file(service.url(Feed_path), target, options);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        EXPECT_EQ(result.file_replaced, c.expect_replaced) << result.error;
        EXPECT_EQ(result.too_large, !c.expect_replaced);
        EXPECT_LE(result.bytes, c.bound);
        EXPECT_EQ(Read_file(target).size(), c.expect_replaced ? size_t(c.bound) : Previous.size());
        EXPECT_LT(seconds, 3.0) << "the rest of a large answer is not waited for";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

// The main feed's own rules: an empty answer is no feed, and an error page is kept aside for
// its error check instead of replacing the last good feed.
TEST(Inet, empty_and_error_answers_can_be_refused_and_kept_aside)
{
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir folder;
    std::string target = folder.file("metar.txt");
    std::string aside = folder.file("metar_error.txt");
    Write_file(target, Previous);
    Inet_options options;
    options.replace_only_on_2xx = true;
    options.refuse_empty = true;
    options.refused_answer_path = aside;

    service.set_fault(Feed_path, "empty");
    Inet_result empty = Inet_Get_to_file(service.url(Feed_path), target, options);
    EXPECT_FALSE(empty.file_replaced);
    EXPECT_FALSE(empty.refused_answer_kept);
    EXPECT_EQ(empty.error, "empty answer");
    EXPECT_FALSE(std::filesystem::exists(aside));

    service.set_fault(Feed_path, "status503");
    Inet_result unavailable = Inet_Get_to_file(service.url(Feed_path), target, options);
    EXPECT_EQ(unavailable.http_status, 503);
    EXPECT_FALSE(unavailable.file_replaced);
    EXPECT_TRUE(unavailable.refused_answer_kept);
    EXPECT_NE(Read_file(aside).find("Service Unavailable"), std::string::npos);
    EXPECT_EQ(Read_file(target), Previous);
}

// A whole 2xx body the caller refuses (a captive portal's page where a feed was asked for)
// and a body the disk does not take both leave the previous file as it was, and say why.
TEST(Inet, a_refused_body_and_a_full_disk_keep_the_previous_file)
{
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir folder;
    std::string target = folder.file("metar.txt");
    Write_file(target, Previous);
    service.serve(Feed_path, "<html><body>Sign in to the hotel network</body></html>\n", 200,
                  {}, "text/html");
    Inet_options options;
    options.accept_body = [](const char *path) {
        return Read_file(path).find("RADREGION:") != std::string::npos ? 1 : 0;
    };
    Inet_result portal = Inet_Get_to_file(service.url(Feed_path), target, options);
    EXPECT_TRUE(portal.body_refused);
    EXPECT_FALSE(portal.file_replaced);
    EXPECT_FALSE(portal.write_failed);
    EXPECT_FALSE(portal.error.empty());
    EXPECT_EQ(Read_file(target), Previous);

    service.serve(Feed_path, "City:Phoenix\nRADREGION:ph\n" + std::string(4000, '#'));
    Inet_result full;
    {
        Full_disk disk;
        full = Inet_Get_to_file(service.url(Feed_path), target, options);
    }
    EXPECT_TRUE(full.write_failed);
    EXPECT_FALSE(full.file_replaced);
    EXPECT_NE(full.error.find("File too large"), std::string::npos) << full.error;
    EXPECT_EQ(Read_file(target), Previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "no temporary file is left";

    Inet_result taken = Inet_Get_to_file(service.url(Feed_path), target, options);
    EXPECT_TRUE(taken.file_replaced) << taken.error;
    EXPECT_TRUE(taken.error.empty());
}

// What a killed process left: only the temporary files of transfers go.
TEST(Inet, stale_temporaries_are_removed_and_nothing_else)
{
    Temp_dir folder;
    const char *stale[] = {".metar.txt.part-Ab12Cd", ".fav_download3.txt.part-zzzzzz"};
    const char *kept[] = {"metar.txt", ".hidden", "notes.part-123456", ".x.part-short"};
    for (const char *name : stale)
        Write_file(folder.file(name), "partial");
    for (const char *name : kept)
        Write_file(folder.file(name), "keep");

    EXPECT_EQ(Inet_Remove_stale_temporaries(folder.path().string()), 2);
    for (const char *name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder.file(name))) << name;
    for (const char *name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
}

TEST(Inet, abort_refuses_new_transfers)
{
    Temp_dir folder;
    std::string target = folder.file("metar.txt");
    Write_file(target, Previous);
    Inet_Set_abort(true);
    Inet_result result = Inet_Get_to_file("http://127.0.0.1:1/feed", target);
    Inet_Set_abort(false);

    EXPECT_FALSE(result.response_arrived);
    EXPECT_EQ(Read_file(target), Previous);
}

// The on-line test: the seam's forced answers, the flags cleared, and a worker thread given
// the answer last read on the UI thread (Qt's reachability may only be read there).
TEST(Inet, connected_state_is_forced_by_the_seam_and_shared_with_workers)
{
    int flags = 99;
    int system = InternetGetConnectedState(&flags, 0);
    EXPECT_EQ(flags, 0);
    Inet_Test_set_connected_state(0);
    EXPECT_EQ(InternetGetConnectedState(nullptr, 0), 0);
    Inet_Test_set_connected_state(1);
    EXPECT_NE(InternetGetConnectedState(nullptr, 0), 0);
    Inet_Test_set_connected_state(-1);
    EXPECT_EQ(InternetGetConnectedState(nullptr, 0), system);
    int from_worker = -5;
    std::thread([&] { from_worker = InternetGetConnectedState(nullptr, 0); }).join();
    EXPECT_EQ(from_worker, system);
}

struct Url_case {
    const char *format;
    std::initializer_list<std::string> values;
    const char *expected;
};

TEST(Inet, build_url_encodes_values_but_keeps_plus_and_underscore)
{
    const Url_case cases[] = {
        // the program's own '+' (search) and '_' (city) stay; a blank and a comma do not
        {"/search?query=%s", {"Phoenix++AZ"}, "/search?query=Phoenix++AZ"},
        {"/auto/%s/%s.html", {"CA", "San_Francisco"}, "/auto/CA/San_Francisco.html"},
        {"/auto/%s", {"10 Downing, St"}, "/auto/10%20Downing%2C%20St"},
        // separators inside a value cannot change the address's structure
        {"/brand?brand=%s", {"a&b=c/d?e#f"}, "/brand?brand=a%26b%3Dc%2Fd%3Fe%23f"},
        // bytes beyond ASCII and a line end are encoded byte by byte
        {"/q=%s", {"Z\xC3\xBCrich\n"}, "/q=Z%C3%BCrich%0A"},
        // the format's own text is kept; "%%" is a percent sign; a missing value is empty
        {"/q=%s,%s&x=100%%", {"London"}, "/q=London,&x=100%"},
    };
    for (const Url_case &c : cases)
        EXPECT_EQ(Inet_Build_url("http://h:1", c.format, c.values), std::string("http://h:1") + c.expected)
            << c.format;
}

TEST(Inet, build_url_into_buffer_refuses_rather_than_cuts)
{
    char buffer[24] = "unchanged";
    EXPECT_EQ(Inet_Build_url_into(buffer, sizeof buffer, "http://h", "/%s", {"0123456789abcdef"}),
              -1);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(Inet_Build_url_into(buffer, sizeof buffer, "http://h", "/%s", {"0123456789abcd"}),
              23);
    EXPECT_STREQ(buffer, "http://h/0123456789abcd");
}

}  // namespace
