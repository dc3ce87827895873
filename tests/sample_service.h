// The bundled sample service as a child process of a test: started on a free port of
// 127.0.0.1 with the build's sample data, stopped with the object.
//
//   Sample_service service;
//   service.set_fault("/auto/velidor/94107", "cut_body");
//   ... download service.url("/auto/velidor/94107?METAR=1") ...
//   service.requests()  ->  what the service was asked, in order
//
// Faults (see tools/sample-service/README.md): stall_headers, stall_body, cut_body, trickle,
// status404, status500, status503, redirect, empty, captive_portal, sign_in_form, region_links,
// proxy_error, close; serve() answers an address with a given body, serve_large() with a body
// of a given size.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct Service_request {
    std::string path;
    std::string query;            // raw, as sent
    std::string agent;
    std::string cache_control;
    std::string pragma;
    std::string accept_encoding;
    std::string target() const { return query.empty() ? path : path + "?" + query; }
};

class Sample_service {
public:
    Sample_service();             // fails the test (ADD_FAILURE) when it does not start
    ~Sample_service();
    Sample_service(const Sample_service &) = delete;
    Sample_service &operator=(const Sample_service &) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string base_url() const;                     // "http://127.0.0.1:PORT"
    std::string url(const std::string &target) const { return base_url() + target; }

    // The fault applies to requests whose path matches path (a glob) and whose raw query
    // contains query; count limits it to that many requests (-1: until reset). ms is the
    // length of a stall or the interval of a trickle.
    void set_fault(const std::string &path, const std::string &mode,
                   const std::string &query = {}, int ms = 0, int count = -1);
    // Answer the address with this body and status instead of its data file.
    void serve(const std::string &path, const std::string &body, int status = 200,
               const std::string &query = {}, const std::string &content_type = {});
    // Answer with a 200 body of this many bytes, its length announced or (chunked) not.
    void serve_large(const std::string &path, long long bytes, bool chunked = false,
                     const std::string &query = {});
    void reset();                                     // faults and recorded requests cleared
    std::vector<Service_request> requests();

    // Writes a hosts file with every host setting pointing at this service.
    void write_hosts_file(const std::string &path) const;

private:
    std::string control(const std::string &target, const std::string &body, bool post);

    pid_t pid_ = -1;
    int port_ = 0;
};
