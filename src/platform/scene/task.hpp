#pragma once
// Waiting tasks: C++20 coroutines run by the frame loop. A task runs at once up to its first
// wait, then the frame loop checks each frame (after the delayed calls) whether what it waits
// for is ready, and resumes it on the game-loop thread. A task belongs to a component: when the
// component is removed (or its scene replaced) the task is dropped without being resumed.
//
//   Task save(DatabaseRef ref, int v) { auto r = ref.setInt(v); co_await r; }
//   startTask(*this, save(ref, 5));
//
// Anything with `bool done() const` can be awaited; so can nextFrame().
#if __has_include(<coroutine>)
#include <coroutine>
#else
// Older standard libraries (the browser build's) keep the coroutine types in std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/scene.hpp"

namespace pustosh {

class Task {
  public:
    struct promise_type {
        std::function<bool()> ready;  // what the suspended task waits for
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    // Resumes the task when what it waits for is ready; true once it has finished.
    bool poll();

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// Awaiter for anything with done(): suspends until done() turns true.
template <class R>
requires requires(const R& r) {
    { r.done() } -> std::convertible_to<bool>;
}
struct DoneAwaiter {
    const R& r;
    bool await_ready() const { return r.done(); }
    void await_suspend(Task::Handle h) const {
        const R* p = &r;
        h.promise().ready = [p] { return p->done(); };
    }
    void await_resume() const {}
};

template <class R>
requires requires(const R& r) {
    { r.done() } -> std::convertible_to<bool>;
}
DoneAwaiter<R> operator co_await(const R& r) {
    return DoneAwaiter<R>{r};
}

// Waits until the next frame's task pass.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle h) const {
        h.promise().ready = [] { return true; };
    }
    void await_resume() const {}
};
inline NextFrame nextFrame() {
    return {};
}

// The scene's suspended tasks (a scene extension: dropped with the scene).
class WaitingTasks : public SceneExtension {
  public:
    void add(Task task, const Component& owner);
    // Resumes every task whose wait is over, in the order they were started; tasks started
    // meanwhile wait for the next pass.
    void resume();
    size_t size() const { return tasks_.size(); }

  private:
    struct Entry {
        Task task;
        std::weak_ptr<bool> owner;
    };
    std::vector<Entry> tasks_;
    std::vector<Entry> incoming_;  // started during a pass
    bool resuming_ = false;
};

// Keeps a task that has not finished at its first step running on the owner's scene.
void startTask(Component& owner, Task task);

}  // namespace pustosh
