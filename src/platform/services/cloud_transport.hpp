#pragma once
// One HTTP request to pustosh-cloud and its answer. On the desktop the request blocks (the
// cloud client's worker thread sends it) and `done` runs before send() returns; in a browser it
// goes through the page's fetch and `done` runs later, on the page's main thread. Either way
// `done` runs once, unless the transport is destroyed first.
#include <functional>
#include <memory>
#include <string>

namespace pustosh {

struct HttpAnswer {
    bool reached = false;  // false: no answer at all (refused, timed out, offline)
    int status = 0;
    std::string body;
};

class CloudTransport {
  public:
    explicit CloudTransport(std::string baseUrl);
    ~CloudTransport();
    CloudTransport(const CloudTransport&) = delete;
    CloudTransport& operator=(const CloudTransport&) = delete;

    // True where send() blocks until the answer (a worker thread must call it).
    static bool blocking();

    // `method` is GET, PUT or POST; `body` is JSON text (empty for none); `token` goes in the
    // Authorization header when not empty.
    void send(const std::string& method, const std::string& path, const std::string& body,
              const std::string& token, std::function<void(HttpAnswer)> done);
    // Where the transport does not block: runs `fn` on the main thread after `ms` milliseconds
    // (never after the transport is gone).
    void later(int ms, std::function<void()> fn);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pustosh
