/*
 * Holds suspended coroutines beside a weak token of their owner and polls them once per pass.
 */
#include "platform/scene/task.hpp"

#include "platform/scene/component.hpp"

namespace pustosh {

bool Task::poll() {
    if (done()) return true;
    auto& p = h_.promise();
    if (p.ready && !p.ready()) return false;
    // Cleared before resuming, since the next co_await inside resume() stores a new condition
    // here.
    p.ready = nullptr;
    h_.resume();
    return h_.done();
}

void WaitingTasks::add(Task task, const Component& owner) {
    if (task.done()) return;
    (resuming_ ? incoming_ : tasks_).push_back({std::move(task), owner.lifeToken()});
}

void WaitingTasks::resume() {
    // From here add() fills incoming_, so a resumed task cannot reallocate tasks_ under e.
    resuming_ = true;
    size_t kept = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Entry& e = tasks_[i];
        auto life = e.owner.lock();
        const bool finished = !life || !*life || e.task.poll();
        if (!finished) {
            // Closes gaps in order: if the second of three finishes, the third moves to index 1.
            if (kept != i) tasks_[kept] = std::move(e);
            ++kept;
        }
    }
    tasks_.resize(kept);
    resuming_ = false;
    for (Entry& e : incoming_) tasks_.push_back(std::move(e));
    incoming_.clear();
}

void startTask(Component& owner, Task task) {
    if (task.done()) return;
    owner.scene().extension<WaitingTasks>().add(std::move(task), owner);
}

}  // namespace pustosh
