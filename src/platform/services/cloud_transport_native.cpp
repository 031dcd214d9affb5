// The desktop's transport: cpp-httplib with keep-alive, called from the cloud client's worker.
#include <httplib.h>

#include "platform/services/cloud_transport.hpp"

namespace pustosh {

// One client serves the transport for its whole life, so keep-alive can reuse the open connection
// from one send() to the next.
struct CloudTransport::Impl {
    explicit Impl(const std::string& url) : http(url) {
        // Each pair is seconds and microseconds: two seconds to connect, then ten for a read or a
        // write.
        http.set_connection_timeout(2, 0);
        http.set_read_timeout(10, 0);
        http.set_write_timeout(10, 0);
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
    }
    httplib::Client http;
};

CloudTransport::CloudTransport(std::string baseUrl) : impl_(std::make_unique<Impl>(baseUrl)) {}
CloudTransport::~CloudTransport() = default;

bool CloudTransport::blocking() {
    return true;
}

void CloudTransport::send(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& token, std::function<void(HttpAnswer)> done) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Client& http = impl_->http;
    // GET sends no body, and a method other than GET or PUT goes out as POST.
    httplib::Result res = method == "GET"   ? http.Get(path.c_str(), headers)
                          : method == "PUT" ? http.Put(path.c_str(), headers, body, "application/json")
                                            : http.Post(path.c_str(), headers, body, "application/json");
    HttpAnswer a;
    // The result is false only when no response came. A 404 is still an answer, so it gives
    // reached = true and status = 404.
    if (res) {
        a.reached = true;
        a.status = res->status;
        a.body = res->body;
    }
    done(std::move(a));
}

void CloudTransport::later(int, std::function<void()> fn) {
    fn();  // the worker thread does its own waiting; not used here
}

}  // namespace pustosh
