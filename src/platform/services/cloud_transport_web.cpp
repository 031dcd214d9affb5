// The browser's transport: the page's fetch (Emscripten's fetch API), answered on the main
// thread from the page's event loop, so the game never waits for the network.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "platform/services/cloud_transport.hpp"

namespace pustosh {

namespace {

// What one fetch needs until its answer; `alive` turns false when the transport goes.
struct Pending {
    std::shared_ptr<bool> alive;
    std::function<void(HttpAnswer)> done;
    std::vector<std::string> headerText;  // storage for the header pointers
    std::vector<const char*> headers;     // name, value, ..., nullptr
    std::string body;
};

void answered(emscripten_fetch_t* f, bool reached) {
    auto* p = static_cast<Pending*>(f->userData);
    HttpAnswer a;
    // A fetch that never reached the service ends with status 0.
    a.reached = reached && f->status != 0;
    a.status = f->status;
    if (a.reached && f->data && f->numBytes > 0) a.body.assign(f->data, static_cast<size_t>(f->numBytes));
    emscripten_fetch_close(f);
    if (*p->alive) p->done(std::move(a));
    delete p;
}

void onSuccess(emscripten_fetch_t* f) {
    answered(f, true);
}
// Error statuses (4xx, 5xx) arrive here too: they are answers.
void onError(emscripten_fetch_t* f) {
    answered(f, true);
}

struct Later {
    std::shared_ptr<bool> alive;
    std::function<void()> fn;
};

void runLater(void* arg) {
    auto* l = static_cast<Later*>(arg);
    if (*l->alive) l->fn();
    delete l;
}

}  // namespace

struct CloudTransport::Impl {
    std::string url;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

CloudTransport::CloudTransport(std::string baseUrl) : impl_(std::make_unique<Impl>()) {
    impl_->url = std::move(baseUrl);
}

CloudTransport::~CloudTransport() {
    *impl_->alive = false;
}

bool CloudTransport::blocking() {
    return false;
}

void CloudTransport::send(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& token, std::function<void(HttpAnswer)> done) {
    auto* p = new Pending{impl_->alive, std::move(done), {}, {}, body};
    p->headerText = {"Content-Type", "application/json"};
    if (!token.empty()) {
        p->headerText.push_back("Authorization");
        p->headerText.push_back("Bearer " + token);
    }
    for (const auto& h : p->headerText) p->headers.push_back(h.c_str());
    p->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.userData = p;
    attr.timeoutMSecs = 10000;
    attr.requestHeaders = p->headers.data();
    if (!p->body.empty()) {
        attr.requestData = p->body.data();
        attr.requestDataSize = p->body.size();
    }
    const std::string url = impl_->url + path;
    emscripten_fetch(&attr, url.c_str());
}

void CloudTransport::later(int ms, std::function<void()> fn) {
    emscripten_async_call(runLater, new Later{impl_->alive, std::move(fn)}, ms);
}

}  // namespace pustosh
