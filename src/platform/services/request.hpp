#pragma once
// A service request as the game sees it: started on the game-loop thread, completed later
// (a backend may work on its own thread) and marked done only between frames, when the
// service hub hands the completions to the loop (Services::pump). A waiting task
// `co_await`s it and then reads the outcome. Copies share one outcome.
#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace pustosh {

// A failure of a service request. `code` is the authentication service's error code where it
// gave one, kNoCode otherwise.
struct ServiceError {
    static constexpr int kNoCode = INT_MIN;
    int code = kNoCode;
    std::string message;
    bool hasCode() const { return code != kNoCode; }
};

struct NoValue {};

template <class T>
class Request {
  public:
    Request() : s_(std::make_shared<State>()) {}

    bool done() const { return s_->done; }
    bool failed() const { return s_->done && s_->error.has_value(); }
    bool succeeded() const { return s_->done && !s_->error; }
    const T& value() const { return s_->value; }
    // The failure (or an empty error while the request succeeded or runs).
    const ServiceError& error() const {
        static const ServiceError none;
        return s_->error ? *s_->error : none;
    }

    // Backend side, on the game-loop thread (inside Services::pump).
    void complete(T value) {
        s_->value = std::move(value);
        s_->done = true;
    }
    void fail(ServiceError e) {
        s_->error = std::move(e);
        s_->done = true;
    }

  private:
    struct State {
        bool done = false;
        std::optional<ServiceError> error;
        T value{};
    };
    std::shared_ptr<State> s_;
};

using WriteRequest = Request<NoValue>;

// Completions a backend hands to the game loop: pushed from any thread, run on the loop
// thread by drain(), in the order they were pushed.
class CompletionQueue {
  public:
    void push(std::function<void()> completion) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(completion));
    }
    // Runs what has arrived so far; returns how many ran.
    size_t drain() {
        {
            // Most frames nothing has arrived: no list is made for them.
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return 0;
        }
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard lock(mutex_);
            ready.swap(queue_);
        }
        for (auto& f : ready) f();
        return ready.size();
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace pustosh
