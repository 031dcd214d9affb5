// Waiting tasks: resumed by the frame loop once what they wait for is done, in start order,
// and dropped without resuming when their component goes.
#include <gtest/gtest.h>

#include "platform/scene/task.hpp"
#include "platform/services/scripted_services.hpp"
#include "platform/services/services.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

struct Flag {
    bool on = false;
    bool done() const { return on; }
};

Task waitFor(const Flag& f, std::vector<std::string>& log, std::string name) {
    log.push_back(name + " started");
    co_await f;
    log.push_back(name + " resumed");
    co_await nextFrame();
    log.push_back(name + " ended");
}

class TaskTest : public EngineTest {};

TEST_F(TaskTest, TasksResumeInTheFrameAfterTheirWaitEndsAndDieWithTheirComponent) {
    GameObject& a = scene().spawn("A");
    GameObject& b = scene().spawn("B");
    Component* ca = a.addComponent("Panel");
    Component* cb = b.addComponent("Panel");
    ASSERT_TRUE(ca && cb);
    std::vector<std::string> log;
    Flag fa, fb, ready;
    ready.on = true;
    startTask(*ca, waitFor(fa, log, "a"));
    startTask(*cb, waitFor(fb, log, "b"));
    startTask(*ca, waitFor(ready, log, "c"));  // nothing to wait for: runs on to its next frame
    EXPECT_EQ(log, (std::vector<std::string>{"a started", "b started", "c started", "c resumed"}));
    log.clear();
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"c ended"}));
    log.clear();
    scene().destroy(&b);  // removed at the end of this frame, before its wait ends
    frames(1);
    fb.on = fa.on = true;
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a resumed"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a resumed", "a ended"}));
    EXPECT_EQ(scene().extension<WaitingTasks>().size(), 0u);
}

TEST_F(TaskTest, ARequestCompletesBetweenFramesAndTheTaskSeesItTheSameFrame) {
    auto s = engine->services().useScripted();
    GameObject& a = scene().spawn("A");
    Component* c = a.addComponent("Panel");
    bool seen = false;
    auto task = [](RealtimeDatabase& db, bool& out) -> Task {
        WriteRequest w = db.root().child("k").setInt(4);
        co_await w;
        Request<Snapshot> r = db.root().child("k").get();
        co_await r;
        out = r.value().asInt() == 4;
    };
    startTask(*c, task(engine->services().database(), seen));
    EXPECT_FALSE(seen);
    frames(1);
    EXPECT_FALSE(seen);  // the read was issued in this frame's task pass
    frames(1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(s.database.tree["k"], 4);
}

}  // namespace
}  // namespace pustosh::test
