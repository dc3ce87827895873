// sample-service: a stand-in for the weather data service on 127.0.0.1, for running the
// program without the real service and for tests of everything that downloads.
//
//   sample-service [--port N] [--data DIR]
//
// --port 0 (the default) picks a free port. Once listening it prints "listening on PORT"
// on standard output. DIR (default: "sample-data" beside the executable) holds routes.txt,
// which maps each address to a file of DIR; README.md beside this source describes it, the
// control addresses under /__control/ and the faults a test can ask for.
#include <httplib.h>

#include <arpa/inet.h>
#include <fnmatch.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- routes: "path-pattern  conditions  file  [status]", see README.md

struct Condition {
    std::string key;
    std::string value;     // "*" matches any value
};

struct Route {
    std::string path;      // exact, or a glob with '*'
    std::vector<Condition> conditions;
    std::string file;      // relative to the data folder; "@station:FILE" extracts one block
    int status = 200;
};

// ---- faults and served bodies set by tests through /__control/

struct Fault {
    std::string path;      // glob, usually an exact path
    std::string query;     // the raw query must contain this text ("" = any)
    std::string mode;
    int ms = 0;            // stall length or trickle interval
    int remaining = -1;    // uses left, -1 = until reset
    int status = 200;      // for mode "serve"
    std::string body;      // for mode "serve"
    std::string type;      // for mode "serve"
    long long bytes = 0;   // for modes "large" and "large_chunked"
};

struct Recorded_request {
    std::string path, query, agent, cache_control, pragma, accept_encoding;
};

struct Service {
    fs::path data_dir;
    std::vector<Route> routes;
    int port = 0;

    std::mutex lock;
    std::condition_variable woken;   // wakes stalls on reset
    long generation = 0;             // bumped by every reset
    std::vector<Fault> faults;
    std::vector<Recorded_request> requests;
};

Service &The_service()
{
    static Service service;
    return service;
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Percent-decoding only: a '+' stays a '+', since the program sends it as a blank's stand-in.
std::string Percent_decode(const std::string &text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::vector<Condition> Parse_query(const std::string &query)
{
    std::vector<Condition> pairs;
    std::stringstream parts(query);
    std::string part;
    while (std::getline(parts, part, '&')) {
        if (part.empty())
            continue;
        size_t equals = part.find('=');
        if (equals == std::string::npos)
            pairs.push_back({Percent_decode(part), ""});
        else
            pairs.push_back({Percent_decode(part.substr(0, equals)),
                             Percent_decode(part.substr(equals + 1))});
    }
    return pairs;
}

std::string Raw_query(const httplib::Request &request)
{
    size_t mark = request.target.find('?');
    return mark == std::string::npos ? "" : request.target.substr(mark + 1);
}

std::string Read_whole(const fs::path &path, bool &found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream text;
    if (found)
        text << in.rdbuf();
    return text.str();
}

std::vector<Route> Load_routes(const fs::path &file)
{
    std::vector<Route> routes;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Route route;
        std::string conditions;
        if (!(words >> route.path) || route.path[0] == '#')
            continue;
        if (!(words >> conditions >> route.file)) {
            std::cerr << "routes.txt: incomplete line: " << line << "\n";
            continue;
        }
        words >> route.status;
        if (conditions != "-")
            route.conditions = Parse_query(conditions);
        routes.push_back(route);
    }
    return routes;
}

// routes.txt first, then each "routes-*.txt" beside it in name order: a subject's routes can
// live in a file of their own. Among equally specific routes the earlier one wins.
std::vector<Route> Load_all_routes(const fs::path &dir)
{
    std::vector<Route> routes = Load_routes(dir / "routes.txt");
    std::vector<fs::path> more;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir, error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("routes-", 0) == 0 && entry.path().extension() == ".txt")
            more.push_back(entry.path());
    }
    std::sort(more.begin(), more.end());
    for (const fs::path &file : more) {
        std::vector<Route> added = Load_routes(file);
        routes.insert(routes.end(), added.begin(), added.end());
    }
    return routes;
}

bool Glob_match(const std::string &pattern, const std::string &text)
{
    return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

bool Conditions_hold(const std::vector<Condition> &conditions,
                     const std::vector<Condition> &query)
{
    for (const Condition &wanted : conditions) {
        bool held = false;
        for (const Condition &given : query)
            if (Lower(given.key) == Lower(wanted.key) &&
                (wanted.value == "*" || Lower(given.value) == Lower(wanted.value)))
                held = true;
        if (!held)
            return false;
    }
    return true;
}

// The most specific route wins: an exact path over a glob, then more conditions (a fixed
// value counts more than "*"); the first of equals.
const Route *Find_route(const Service &service, const std::string &path,
                        const std::string &raw_query)
{
    std::vector<Condition> query = Parse_query(raw_query);
    const Route *best = nullptr;
    int best_score = -1;
    for (const Route &route : service.routes) {
        bool exact = route.path == path;
        if (!exact && !Glob_match(route.path, path))
            continue;
        if (!Conditions_hold(route.conditions, query))
            continue;
        int score = exact ? 1000 : 0;
        for (const Condition &condition : route.conditions)
            score += condition.value == "*" ? 1 : 2;
        if (score > best_score) {
            best = &route;
            best_score = score;
        }
    }
    return best;
}

// ---- the zone offsets of the sample places, so "TZOFFSET:" follows daylight saving time
// (the rules of 2007 on for the United States, of the European Union for Britain)

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long long Days_from_civil(int year, int month, int day)
{
    year -= month <= 2;
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long year_of_era = year - era * 400;
    long long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

// The day of the month of the n-th Sunday (n = -1: the last) of a month.
int Sunday_of_month(int year, int month, int n)
{
    // 1970-01-01 was a Thursday: day 0 is weekday 4 (Sunday 0).
    auto weekday = [&](int day) {
        return static_cast<int>((Days_from_civil(year, month, day) + 4) % 7);
    };
    if (n > 0) {
        int first = 1 + (7 - weekday(1)) % 7;
        return first + 7 * (n - 1);
    }
    // Only March and October ask for the last Sunday: both have 31 days.
    return 31 - weekday(31);
}

struct Zone_rule {
    const char *name;
    int standard_hours;        // east of Greenwich
    char daylight;             // 'U' United States, 'E' European Union, '-' none
};

const Zone_rule Zone_rules[] = {
    {"America/Los_Angeles", -8, 'U'}, {"America/Phoenix", -7, '-'},
    {"America/Chicago", -6, 'U'},     {"America/New_York", -5, 'U'},
    {"Europe/London", 0, 'E'},
};

// Hours east of Greenwich at the moment `now` (seconds since 1970), or "" for a zone the
// table does not hold.
std::string Zone_offset(const std::string &zone, long long now)
{
    for (const Zone_rule &rule : Zone_rules) {
        if (zone != rule.name)
            continue;
        std::time_t seconds = static_cast<std::time_t>(now);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        int year = utc.tm_year + 1900;
        long long start = 0, end = 0;
        if (rule.daylight == 'U') {     // 02:00 local time, second Sunday of March to first of November
            start = Days_from_civil(year, 3, Sunday_of_month(year, 3, 2)) * 86400 +
                    (2 - rule.standard_hours) * 3600LL;
            end = Days_from_civil(year, 11, Sunday_of_month(year, 11, 1)) * 86400 +
                  (1 - rule.standard_hours) * 3600LL;
        } else if (rule.daylight == 'E') {   // 01:00 UTC, last Sunday of March to that of October
            start = Days_from_civil(year, 3, Sunday_of_month(year, 3, -1)) * 86400 + 3600;
            end = Days_from_civil(year, 10, Sunday_of_month(year, 10, -1)) * 86400 + 3600;
        }
        bool daylight = rule.daylight != '-' && now >= start && now < end;
        return std::to_string(rule.standard_hours + (daylight ? 1 : 0));
    }
    return "";
}

// The "Date:" form of an instant, as the service writes it: the same calendar date and time
// 70 years earlier, counted in seconds from 1900-01-01 00:00 UTC. A reader adds the 70 years
// back on the calendar.
long long Date_form(long long instant)
{
    std::time_t t = static_cast<std::time_t>(instant);
    std::tm parts{};
    gmtime_r(&t, &parts);
    parts.tm_year -= 70;
    return static_cast<long long>(timegm(&parts)) + 2208988800LL;
}

// ---- what a file says: placeholders filled when served
//   {{base}}          http://127.0.0.1:PORT
//   {{time:-N}}       now minus N seconds, in seconds since 1970 (the "Time:" form)
//   {{date:-N}}       the same instant in the "Date:" form: 70 years earlier, from 1900
//   {{tzoffset:ZONE}} hours east of Greenwich in ZONE now (America/Los_Angeles, ...)
std::string Fill_placeholders(const std::string &text, int port)
{
    std::string filled;
    size_t at = 0;
    long long now = static_cast<long long>(std::time(nullptr));
    for (;;) {
        size_t open = text.find("{{", at);
        size_t close = open == std::string::npos ? open : text.find("}}", open);
        if (close == std::string::npos) {
            filled += text.substr(at);
            return filled;
        }
        filled += text.substr(at, open - at);
        std::string name = text.substr(open + 2, close - open - 2);
        if (name == "base") {
            filled += "http://127.0.0.1:" + std::to_string(port);
        } else if (name.rfind("time:", 0) == 0) {
            filled += std::to_string(now + std::atoll(name.c_str() + 5));
        } else if (name.rfind("date:", 0) == 0) {
            filled += std::to_string(Date_form(now + std::atoll(name.c_str() + 5)));
        } else if (name.rfind("tzoffset:", 0) == 0) {
            filled += Zone_offset(name.substr(9), now);
        } else {
            filled += text.substr(open, close + 2 - open);
        }
        at = close + 2;
    }
}

// Station blocks of a feed, each from its "Station:" or "StationID:" line to the next
// station or section line: the block of one station (favourite feeds carry only the
// station asked for), or with an empty name every airport block.
std::string Station_blocks(const std::string &feed, const std::string &station)
{
    std::istringstream lines(feed);
    std::string line, blocks;
    bool inside = false;
    while (std::getline(lines, line)) {
        bool airport = line.rfind("Station:", 0) == 0;
        bool personal = line.rfind("StationID:", 0) == 0;
        bool section = line.rfind("FORECAST:", 0) == 0 || line.rfind("Icon:", 0) == 0;
        if (airport || personal || section) {
            std::string name = line.substr(line.find(':') + 1);
            inside = station.empty() ? airport : (airport || personal) && name == station;
        }
        if (inside)
            blocks += line + "\n";
    }
    return blocks;
}

std::string Content_type(const std::string &file)
{
    std::string extension = fs::path(file).extension().string();
    if (extension == ".html" || extension == ".htm" || extension == ".asp")
        return "text/html";
    if (extension == ".gif")
        return "image/gif";
    if (extension == ".png")
        return "image/png";
    return "text/plain";
}

struct Answer {
    int status = 404;
    std::string body = "Not Found\n";
    std::string type = "text/plain";
};

Answer Answer_from_routes(Service &service, const std::string &path,
                          const std::string &raw_query)
{
    Answer answer;
    const Route *route = Find_route(service, path, raw_query);
    if (!route)
        return answer;
    std::string file = route->file;
    bool station_block = file.rfind("@station:", 0) == 0;
    bool airports = file.rfind("@airports:", 0) == 0;
    if (station_block || airports)
        file = file.substr(file.find(':') + 1);
    bool found = false;
    std::string body = Read_whole(service.data_dir / file, found);
    if (!found) {
        std::cerr << "missing data file " << file << "\n";
        return answer;
    }
    if (station_block) {
        std::string station;
        for (const Condition &pair : Parse_query(raw_query))
            if (pair.key == "STATION" || pair.key == "PWSSTATION")
                station = pair.value;
        body = Station_blocks(body, station);
    }
    if (airports)
        body = Station_blocks(body, "");
    answer.status = route->status;
    answer.type = Content_type(file);
    answer.body = answer.type.rfind("image/", 0) == 0 ? body
                                                     : Fill_placeholders(body, service.port);
    return answer;
}

// ---- faults

// The newest matching fault. A request that is the target of a redirect takes no second
// redirect, but any other fault (a served body, a cut) applies to it.
std::optional<Fault> Take_fault(Service &service, const std::string &path,
                                const std::string &raw_query, bool redirected)
{
    std::lock_guard<std::mutex> guard(service.lock);
    for (auto it = service.faults.rbegin(); it != service.faults.rend(); ++it) {
        if (!Glob_match(it->path, path) || raw_query.find(it->query) == std::string::npos)
            continue;
        if (redirected && it->mode == "redirect")
            continue;
        Fault fault = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            service.faults.erase(std::next(it).base());
        return fault;
    }
    return std::nullopt;
}

// Waits ms milliseconds, or less when a reset comes. Returns false when woken by a reset.
// The "close" fault: the connection of this request is shut before any answer is written.
// The HTTP library does not hand its socket to a handler, so the socket is found among the
// process's descriptors by the two ports of the connection; what the library then writes
// goes nowhere.
bool Close_connection(const httplib::Request &request)
{
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in local{}, peer{};
        socklen_t local_size = sizeof local, peer_size = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &local_size) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peer_size) != 0 ||
            local.sin_family != AF_INET)
            continue;
        if (ntohs(local.sin_port) == request.local_port &&
            ntohs(peer.sin_port) == request.remote_port) {
            shutdown(fd, SHUT_RDWR);
            return true;
        }
    }
    return false;
}

bool Stall(Service &service, int ms)
{
    std::unique_lock<std::mutex> guard(service.lock);
    long generation = service.generation;
    return !service.woken.wait_for(guard, std::chrono::milliseconds(ms),
                                   [&] { return service.generation != generation; });
}

void Send_with_fault(Service &service, const Fault &fault, const Answer &answer,
                     httplib::Response &response)
{
    response.status = answer.status;
    std::string body = answer.body;
    size_t half = body.size() / 2;
    int ms = fault.ms;
    Service *owner = &service;
    if (fault.mode == "large" || fault.mode == "large_chunked") {
        // Generated as it is sent, so that a 400 MB answer is never held in memory; "large"
        // announces its length, "large_chunked" does not.
        auto sent = std::make_shared<long long>(0);
        long long total = fault.bytes;
        auto provide = [total, sent](httplib::DataSink &sink) {
            static const std::string chunk(65536, 'x');
            if (*sent >= total) {
                sink.done();
                return true;
            }
            size_t length = static_cast<size_t>(std::min<long long>(65536, total - *sent));
            *sent += static_cast<long long>(length);
            return sink.write(chunk.data(), length);
        };
        if (fault.mode == "large")
            response.set_content_provider(
                static_cast<size_t>(total), answer.type,
                [provide](size_t, size_t, httplib::DataSink &sink) { return provide(sink); });
        else
            response.set_chunked_content_provider(
                answer.type, [provide](size_t, httplib::DataSink &sink) { return provide(sink); });
    } else if (fault.mode == "cut_body" || fault.mode == "stall_body") {
        bool stall = fault.mode == "stall_body";
        response.set_content_provider(
            body.size(), answer.type,
            [body, half, stall, ms, owner](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset < half) {
                    sink.write(body.data(), half);
                    return true;
                }
                if (stall)
                    Stall(*owner, ms > 0 ? ms : 60000);
                return false;   // the connection closes with the body short
            });
    } else if (fault.mode == "trickle") {
        response.set_content_provider(
            body.size(), answer.type,
            [body, ms, owner](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset > 0 && !Stall(*owner, ms > 0 ? ms : 100))
                    return false;
                return sink.write(body.data() + offset, 1);
            });
    } else {
        response.set_content(body, answer.type);
    }
}

void Serve(Service &service, const httplib::Request &request, httplib::Response &response)
{
    std::string path = request.path;   // percent-decoded
    std::string raw_query = Raw_query(request);
    {
        // Recorded as sent, so tests see the encoding the program chose.
        std::string raw_path = request.target.substr(0, request.target.find('?'));
        std::lock_guard<std::mutex> guard(service.lock);
        service.requests.push_back({raw_path, raw_query, request.get_header_value("User-Agent"),
                                    request.get_header_value("Cache-Control"),
                                    request.get_header_value("Pragma"),
                                    request.get_header_value("Accept-Encoding")});
    }

    // The target of the "redirect" fault: the same address, served without faults.
    bool redirected = path.rfind("/__redirect/", 0) == 0;
    if (redirected)
        path = path.substr(11);

    std::optional<Fault> fault = Take_fault(service, path, raw_query, redirected);
    std::string mode = fault ? fault->mode : "";

    if (mode == "redirect") {
        response.set_redirect("/__redirect" + request.target, 302);
        return;
    }
    if (mode == "close" && Close_connection(request))
        return;
    if (mode == "stall_headers" && !Stall(service, fault->ms > 0 ? fault->ms : 60000))
        return;   // reset while stalled: the answer below would come too late to matter

    Answer answer;
    if (mode == "serve") {
        answer = {fault->status, fault->body, fault->type.empty() ? "text/plain" : fault->type};
    } else if (mode == "status404" || mode == "status500" || mode == "status503") {
        bool found = false;
        std::string code = mode.substr(6);
        answer.status = std::atoi(code.c_str());
        answer.type = "text/html";
        answer.body = Read_whole(service.data_dir / "errors" / (code + ".html"), found);
    } else if (mode == "large" || mode == "large_chunked") {
        answer = {200, "", "text/plain"};
    } else if (mode == "empty") {
        answer = {200, "", "text/plain"};
    } else if (mode == "captive_portal" || mode == "sign_in_form" || mode == "region_links" ||
               mode == "proxy_error") {
        // Pages that a network in between answers with 200 in place of any address.
        bool found = false;
        answer = {200, Read_whole(service.data_dir / "errors" / (mode + ".html"), found),
                  "text/html"};
    } else {
        answer = Answer_from_routes(service, path, raw_query);
    }
    if (fault) {
        Send_with_fault(service, *fault, answer, response);
    } else {
        response.status = answer.status;
        response.set_content(answer.body, answer.type);
    }
}

// ---- the control interface

void Add_control_routes(httplib::Server &server, Service &service)
{
    server.Post("/__control/fault", [&service](const httplib::Request &request,
                                                httplib::Response &response) {
        Fault fault;
        fault.path = request.get_param_value("path");
        fault.query = request.get_param_value("query");
        fault.mode = request.get_param_value("mode");
        if (request.has_param("ms"))
            fault.ms = std::atoi(request.get_param_value("ms").c_str());
        if (request.has_param("count"))
            fault.remaining = std::atoi(request.get_param_value("count").c_str());
        if (request.has_param("status"))
            fault.status = std::atoi(request.get_param_value("status").c_str());
        fault.type = request.get_param_value("type");
        if (request.has_param("bytes"))
            fault.bytes = std::atoll(request.get_param_value("bytes").c_str());
        if (fault.mode == "serve")
            fault.body = request.body;
        if (fault.path.empty() || fault.mode.empty()) {
            response.status = 400;
            response.set_content("path and mode are needed\n", "text/plain");
            return;
        }
        std::lock_guard<std::mutex> guard(service.lock);
        service.faults.push_back(fault);
        response.set_content("ok\n", "text/plain");
    });
    server.Get("/__control/requests", [&service](const httplib::Request &,
                                                  httplib::Response &response) {
        std::string lines;
        std::lock_guard<std::mutex> guard(service.lock);
        for (const Recorded_request &r : service.requests)
            lines += r.path + "\t" + r.query + "\t" + r.agent + "\t" + r.cache_control + "\t" +
                     r.pragma + "\t" + r.accept_encoding + "\n";
        response.set_content(lines, "text/plain");
    });
    server.Post("/__control/reset", [&service](const httplib::Request &,
                                                httplib::Response &response) {
        std::lock_guard<std::mutex> guard(service.lock);
        service.faults.clear();
        service.requests.clear();
        ++service.generation;
        service.woken.notify_all();
        response.set_content("ok\n", "text/plain");
    });
}

fs::path Default_data_dir(const char *argv0)
{
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        self = fs::absolute(argv0);
    return self.parent_path() / "sample-data";
}

}  // namespace

int main(int argc, char **argv)
{
    Service &service = The_service();
    service.data_dir = Default_data_dir(argv[0]);
    int wanted_port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--port") {
            wanted_port = std::atoi(argv[i + 1]);
        } else if (option == "--data") {
            service.data_dir = argv[i + 1];
        } else {
            std::cerr << "usage: sample-service [--port N] [--data DIR]\n";
            return 2;
        }
    }
    service.routes = Load_all_routes(service.data_dir);
    if (service.routes.empty()) {
        std::cerr << "no routes in " << (service.data_dir / "routes.txt") << "\n";
        return 1;
    }

    httplib::Server server;
    // Stalled requests hold a thread each; plenty of threads keep the others answered.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    Add_control_routes(server, service);
    server.Get(".*", [&service](const httplib::Request &request, httplib::Response &response) {
        Serve(service, request, response);
    });

    if (wanted_port == 0) {
        service.port = server.bind_to_any_port("127.0.0.1");
    } else {
        service.port = server.bind_to_port("127.0.0.1", wanted_port) ? wanted_port : -1;
    }
    if (service.port <= 0) {
        std::cerr << "cannot listen on 127.0.0.1:" << wanted_port << "\n";
        return 1;
    }
    std::printf("listening on %d\n", service.port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
