/*
 * Runs the sample service as a forked child, reads its port from the child's standard output and
 * steers it over HTTP with libcurl. The constructor returns only once the port is known or the
 * start has failed, and the destructor stops and reaps the child. Faults, served bodies, resets
 * and the request list all go through control(), which blocks until the answer is in or the
 * transfer fails.
 */
#include "sample_service.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the service's first line ("listening on PORT") within the time limit.
int Read_port(int descriptor, int timeout_ms)
{
    std::string line;
    // A pipe may deliver the line in pieces, so they are collected until the newline; timeout_ms
    // bounds each wait.
    while (line.find('\n') == std::string::npos) {
        pollfd ready{descriptor, POLLIN, 0};
        if (poll(&ready, 1, timeout_ms) <= 0)
            return -1;
        char buffer[128];
        ssize_t count = read(descriptor, buffer, sizeof buffer);
        // Zero means the child's end is closed, as after a failed execl(), so the rest of the time
        // limit is not waited out.
        if (count <= 0)
            return -1;
        line.append(buffer, static_cast<size_t>(count));
    }
    int port = -1;
    return std::sscanf(line.c_str(), "listening on %d", &port) == 1 ? port : -1;
}

// Write callback for libcurl, which may call it several times per answer; returning anything but
// size * count would abort the transfer.
size_t Append(char *data, size_t size, size_t count, void *text)
{
    static_cast<std::string *>(text)->append(data, size * count);
    return size * count;
}

std::string Escape(const std::string &value)
{
    // Escaping keeps a '&' or '#' in a value from splitting the control query: "/a&b" becomes
    // "%2Fa%26b".
    char *escaped = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
    std::string text = escaped ? escaped : "";
    curl_free(escaped);
    return text;
}

std::vector<std::string> Split(const std::string &line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    // getline() yields nothing after a final separator: "a\tb\t" gives two fields, and this adds
    // the empty third.
    if (!line.empty() && line.back() == separator)
        fields.push_back("");
    return fields;
}

}  // namespace

Sample_service::Sample_service()
{
    std::string program = (Build_dir() / "sample-service").string();
    std::string data = (Build_dir() / "sample-data").string();
    int output[2];
    if (pipe(output) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // The service must not outlive a test that crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(program.c_str(), program.c_str(), "--port", "0", "--data", data.c_str(),
              static_cast<char *>(nullptr));
        // Reached only when execl() fails; _exit() skips the exit handlers and stdio buffers
        // copied from the test process.
        _exit(127);
    }
    // The parent's copy of the write end must go before reading, or a child that dies early would
    // never show as end of file.
    close(output[1]);
    port_ = pid_ > 0 ? Read_port(output[0], 5000) : -1;
    close(output[0]);
    if (port_ <= 0)
        ADD_FAILURE() << "the sample service did not start: " << program;
}

Sample_service::~Sample_service()
{
    // pid_ is -1 when pipe() or fork() failed, and kill(-1, ...) would signal every process the
    // user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string Sample_service::base_url() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string Sample_service::control(const std::string &target, const std::string &body,
                                    bool post)
{
    std::string answer;
    CURL *curl = curl_easy_init();
    std::string address = url(target);
    curl_slist *headers = curl_slist_append(nullptr, "Content-Type: text/plain");
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (post) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps only the pointer, so body must live until the transfer ends; setting it
        // also makes the request a POST.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // A failed transfer marks the test as failed but does not stop it; the caller gets whatever
    // arrived.
    EXPECT_EQ(code, CURLE_OK) << "control request " << target;
    return answer;
}

void Sample_service::set_fault(const std::string &path, const std::string &mode,
                               const std::string &query, int ms, int count)
{
    control("/__control/fault?path=" + Escape(path) + "&mode=" + Escape(mode) +
                "&query=" + Escape(query) + "&ms=" + std::to_string(ms) +
                "&count=" + std::to_string(count),
            "", true);
}

void Sample_service::serve(const std::string &path, const std::string &body, int status,
                           const std::string &query, const std::string &content_type)
{
    // The body travels as the POST data, so only the query values need escaping.
    control("/__control/fault?path=" + Escape(path) + "&mode=serve&query=" + Escape(query) +
                "&status=" + std::to_string(status) + "&type=" + Escape(content_type),
            body, true);
}

void Sample_service::serve_large(const std::string &path, long long bytes, bool chunked,
                                 const std::string &query)
{
    control("/__control/fault?path=" + Escape(path) +
                "&mode=" + (chunked ? "large_chunked" : "large") + "&query=" + Escape(query) +
                "&bytes=" + std::to_string(bytes),
            "", true);
}

void Sample_service::reset() { control("/__control/reset", "", true); }

std::vector<Service_request> Sample_service::requests()
{
    std::vector<Service_request> requests;
    std::istringstream lines(control("/__control/requests", "", false));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields = Split(line, '\t');
        // Pads a short line with empty strings so that the six indexes below exist; surplus fields
        // are dropped.
        fields.resize(6);
        requests.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return requests;
}

void Sample_service::write_hosts_file(const std::string &path) const
{
    std::ofstream out(path, std::ios::trunc);
    for (const char *name : {"Feed_server", "Map_server", "Radar_server", "Icon_server",
                             "Maker_store_server", "Maker_home_server", "Street_map_server"})
        out << name << "=" << base_url() << "\n";
    out << "Csv_help_page=" << base_url() << "/help/csv_format.html\n";
}
