// Pooled blocks and what is made in them: a released block is handed out again first, and an
// object, component or collider made in a removed one's memory is new in every way (id, life
// token, hooks, trigger pairs). The passes over a tree and the exits of a removed collider keep
// their lists as stacks: hooks that build, switch or remove other things meanwhile leave them whole.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/block_pool.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

std::vector<std::string> gLog;

class LifeProbe : public Component {
public:
    int hits = 0;
    std::function<void(LifeProbe&)> onAwake, onDestroyed;
    std::function<void(LifeProbe&, Collider&)> onExit;
    void awake() override {
        note("awake");
        if (onAwake) onAwake(*this);
    }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override {
        note("destroy");
        if (onDestroyed) onDestroyed(*this);
    }
    void onTriggerEnter(Collider& o) override { note("enter(" + o.gameObject().name + ")"); }
    void onTriggerExit(Collider& o) override {
        note("exit(" + o.gameObject().name + ")");
        if (onExit) onExit(*this, o);
    }
    void note(const std::string& what) { gLog.push_back(gameObject().name + "." + what); }
};

PUSTOSH_REGISTER { reflect::type<LifeProbe>("LifeProbe", "test").field("hits", &LifeProbe::hits); }

TEST(BlockPoolTest, AReleasedBlockIsHandedOutNextWithinItsSize) {
    struct Case {
        std::size_t bytes;
        bool pooled;  // in a build that pools at all
    };
    const Case cases[] = {{1, true},   {16, true},   {17, true},    {100, true},
                          {512, true}, {1024, true}, {1025, false}, {4096, false}};
    const std::size_t before = pool::blocksInUse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        void* a = pool::allocate(c.bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % pool::kGrain, 0u);
        std::memset(a, 0xab, c.bytes);
        // A block of the next size step up is another block.
        void* other = pool::allocate(c.bytes + pool::kGrain);
        EXPECT_NE(other, a);
        pool::release(a, c.bytes);
        void* b = pool::allocate(c.bytes);
        if (pool::pooling() && c.pooled) {
            EXPECT_EQ(b, a);
        }
        pool::release(b, c.bytes);
        pool::release(other, c.bytes + pool::kGrain);
    }
    EXPECT_EQ(pool::blocksInUse(), before);
}

// Records laid out by cache lines are made in blocks of whole lines: every such block, also
// across the chunks the blocks are cut from, starts on a line.
TEST(BlockPoolTest, BlocksOfWholeLinesStartOnALine) {
    if (!pool::pooling()) GTEST_SKIP() << "blocks come from the global allocator in this build";
    for (const std::size_t bytes : {pool::kLine, 3 * pool::kLine, 15 * pool::kLine}) {
        SCOPED_TRACE(bytes);
        std::vector<void*> blocks;
        for (int i = 0; i < 200; ++i) {  // more than one chunk holds
            blocks.push_back(pool::allocate(bytes));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % pool::kLine, 0u);
        }
        for (void* b : blocks) pool::release(b, bytes);
    }
}

class PooledLifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        declareTags({"Zone", "Mover"});
    }
    GameObject& probe(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(name, parent);
        o.addComponent<LifeProbe>();
        return o;
    }
    // A box collider (a trigger zone, or a kinematic mover) with a probe, brought to life.
    GameObject& box(const std::string& name, glm::vec2 at, bool zone) {
        GameObject& o = scene().createObject(name);
        o.setTag(zone ? "Zone" : "Mover");
        o.transform().setLocalPosition({at.x, at.y, 0.0f});
        if (!zone) o.addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
        auto* c = o.addComponent<BoxCollider2D>();
        c->setSize({1.0f, 1.0f});
        c->setTrigger(zone);
        o.addComponent<LifeProbe>();
        scene().bringToLife(o);
        return o;
    }
};

TEST_F(PooledLifecycleTest, AnObjectMadeInARemovedOnesMemoryIsNewInEveryWay) {
    box("zone", {0, 0}, true);
    GameObject* first = &box("shot", {0, 0}, false);
    first->getComponent<LifeProbe>()->hits = 5;
    frames(1);
    const Ref<GameObject> oldObject(first);
    const Ref<Component> oldProbe(first->getComponent<LifeProbe>());
    const std::uint64_t oldId = first->id();
    const Component* oldProbeAt = first->getComponent<LifeProbe>();
    scene().destroy(first);
    frames(1);
    ASSERT_FALSE(oldObject);
    gLog.clear();

    GameObject& again = box("shot", {0, 0}, false);
    auto* probe = again.getComponent<LifeProbe>();
    if (pool::pooling()) {
        // The memory the removed shot left is the first handed out again.
        EXPECT_EQ(&again, first);
        EXPECT_EQ(static_cast<const Component*>(probe), oldProbeAt);
    }
    // Handles to the removed one stay empty; the new one has its own id, fresh fields and hooks,
    // and its collider pairs afresh with the zone it stands in.
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldProbe);
    EXPECT_FALSE(oldObject == &again);
    EXPECT_TRUE(Ref<GameObject>(&again));
    EXPECT_GT(again.id(), oldId);
    EXPECT_EQ(probe->hits, 0);
    frames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"shot.awake", "shot.enable", "zone.enter(shot)", "shot.enter(zone)",
                                              "shot.start"}));
}

// A life token is made when a handle first asks for one; a handle taken at any moment of an
// object's life (or none at all) reads the same as if the token had been there from the start.
TEST_F(PooledLifecycleTest, AHandleTakenAtAnyMomentEmptiesWhenItsObjectGoes) {
    enum class When { Never, BeforeLife, Alive, QueuedForRemoval, InOwnOnDestroy };
    const When cases[] = {When::Never, When::BeforeLife, When::Alive, When::QueuedForRemoval, When::InOwnOnDestroy};
    for (When when : cases) {
        SCOPED_TRACE(static_cast<int>(when));
        GameObject& o = probe("held");
        auto* p = o.getComponent<LifeProbe>();
        Ref<GameObject> object;
        Ref<Component> component;
        bool aliveInDestroy = true;
        auto take = [&] {
            object = Ref<GameObject>(&o);
            component = Ref<Component>(p);
        };
        if (when == When::BeforeLife) take();
        scene().bringToLife(o);
        frames(1);
        if (when == When::Alive) take();
        if (when == When::InOwnOnDestroy)
            p->onDestroyed = [&](LifeProbe& self) {
                take();
                aliveInDestroy = self.alive() && self.gameObject().alive();
            };
        EXPECT_TRUE(o.alive());
        scene().destroy(&o);
        if (when == When::QueuedForRemoval) take();
        if (when != When::Never && when != When::InOwnOnDestroy) {
            EXPECT_EQ(object.get(), &o);
            EXPECT_EQ(component.get(), p);
        }
        frames(1);
        EXPECT_TRUE(aliveInDestroy);  // the hooks of removal still see a live object
        EXPECT_FALSE(object);
        EXPECT_FALSE(component);
        EXPECT_EQ(object.token() == nullptr, when == When::Never);
    }
}

TEST_F(PooledLifecycleTest, AComponentRemovedBeforeItsStartLeavesTheStartQueue) {
    // x waits for its start ahead of y; x is removed, and z is made in the memory x left.
    GameObject& x = probe("x");
    scene().bringToLife(x);
    scene().bringToLife(probe("y"));
    const Component* xAt = x.getComponent<LifeProbe>();
    scene().destroy(&x);
    scene().flushRemovals();
    GameObject& z = probe("z");
    scene().bringToLife(z);
    if (pool::pooling()) {
        EXPECT_EQ(static_cast<const Component*>(z.getComponent<LifeProbe>()), xAt);
    }
    gLog.clear();
    scene().runStarts();
    EXPECT_EQ(gLog, (std::vector<std::string>{"y.start", "z.start"}));
}

TEST_F(PooledLifecycleTest, HooksThatBuildObjectsDuringATreePassLeaveThePassWhole) {
    GameObject& a = probe("a");
    probe("b", &a);
    auto spawnProbe = [this](const char* name) {
        GameObject& o = probe(name);
        scene().bringToLife(o);
    };
    a.getComponent<LifeProbe>()->onAwake = [&](LifeProbe&) { spawnProbe("x"); };
    a.children().front()->getComponent<LifeProbe>()->onDestroyed = [&](LifeProbe&) { spawnProbe("y"); };
    scene().bringToLife(a);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "x.awake", "x.enable", "b.awake", "a.enable", "b.enable"}));
    gLog.clear();
    scene().destroy(&a);
    scene().flushRemovals();
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.disable", "b.disable", "b.destroy", "y.awake", "y.enable",
                                              "a.destroy"}));
    EXPECT_EQ(scene().objectCount(), 2u);  // x and y
    EXPECT_NE(scene().find("x"), nullptr);
    EXPECT_NE(scene().find("y"), nullptr);
}

TEST_F(PooledLifecycleTest, AnExitHandlerThatTakesAnotherColliderOutKeepsTheRemovedOnesExits) {
    // The shot stands in zones 1 and 2, the other mover in zones 1 and 3.
    GameObject& zone1 = box("zone1", {0, 0}, true);
    box("zone2", {0, 0.8f}, true);
    box("zone3", {0, -0.8f}, true);
    GameObject& shot = box("shot", {0, 0.4f}, false);
    GameObject& other = box("other", {0, -0.4f}, false);
    frames(1);
    zone1.getComponent<LifeProbe>()->onExit = [&](LifeProbe&, Collider& c) {
        if (&c.gameObject() == &shot) other.getComponent<BoxCollider2D>()->setEnabled(false);
    };
    gLog.clear();
    scene().destroy(&shot);
    scene().flushRemovals();
    EXPECT_EQ(gLog, (std::vector<std::string>{
                        // (the shot is being switched off: its own side hears nothing)
                        "zone1.exit(shot)",
                        "zone1.exit(other)", "other.exit(zone1)", "zone3.exit(other)", "other.exit(zone3)",
                        "zone2.exit(shot)",
                        "shot.disable", "shot.destroy",
                    }));
}

}  // namespace
}  // namespace pustosh::test
