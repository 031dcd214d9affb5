// The scene runtime: lifecycle order, activation, tag index, deferred removal, delayed calls,
// time scale and templates.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/names.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

std::vector<std::string> gLog;

// Records every hook it receives as "<object>.<hook>".
class TestProbe : public Component {
public:
    int calls = 0;
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update(float) override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() {
        ++calls;
        note("Ping");
    }
    void note(const char* what) { gLog.push_back(gameObject().name + "." + what); }
};

// A class with no per-frame hooks, and one derived from it that has them.
class TestQuiet : public Component {};
class TestBusy : public TestQuiet {
public:
    void update(float) override { gLog.push_back(gameObject().name + ".update"); }
    void fixedUpdate() override { gLog.push_back(gameObject().name + ".fixed"); }
};

// Switches its object back on when it is switched off (once).
class TestStubborn : public Component {
public:
    bool done = false;
    void onDisable() override {
        if (done) return;
        done = true;
        gameObject().setActive(true);
    }
};

PUSTOSH_REGISTER {
    reflect::type<TestStubborn>("TestStubborn", "test");
    reflect::type<TestProbe>("TestProbe", "test").field("calls", &TestProbe::calls).op("Ping", &TestProbe::Ping);
    reflect::type<TestQuiet>("TestQuiet", "test");
    reflect::type<TestBusy>("TestBusy", "test");
}

int count(const std::string& entry) {
    int n = 0;
    for (auto& e : gLog) n += e == entry;
    return n;
}

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        declareTags({"Enemy"});
    }
    GameObject& probe(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(name, parent);
        o.addComponent<TestProbe>();
        return o;
    }
};

TEST_F(SceneTest, CreationStepsRunInOrderBeforeTheFirstUpdate) {
    GameObject& a = probe("a");
    probe("b", &a);
    scene().bringToLife(a);
    // Every early creation step of the batch comes before any onEnable; start waits for the frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "b.awake", "a.enable", "b.enable"}));
    gLog.clear();
    engine->frame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
    gLog.clear();
    engine->frame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.fixed", "b.fixed", "a.update", "b.update"}));
}

TEST_F(SceneTest, InactiveObjectsReceiveNothingAndEnableRunsEachTime) {
    GameObject& a = probe("a");
    GameObject& child = probe("child", &a);
    child.setActive(false);
    scene().bringToLife(a);
    frames(3);
    EXPECT_EQ(count("child.awake"), 0);
    EXPECT_EQ(count("child.update"), 0);
    EXPECT_EQ(count("child.fixed"), 0);

    child.setActive(true);
    EXPECT_EQ(count("child.awake"), 1);
    EXPECT_EQ(count("child.enable"), 1);
    frames(1);
    EXPECT_EQ(count("child.start"), 1);
    EXPECT_EQ(count("child.update"), 1);

    a.setActive(false);  // the parent switches the child off too
    EXPECT_EQ(count("child.disable"), 1);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    frames(2);
    EXPECT_EQ(count("child.update"), 1);
    a.setActive(true);
    EXPECT_EQ(count("child.enable"), 2);
    EXPECT_EQ(count("child.awake"), 1);
    EXPECT_EQ(count("child.start"), 1);
}

TEST_F(SceneTest, DisabledComponentIsSilentAndStartsWhenFirstEnabled) {
    GameObject& a = probe("a");
    auto* p = a.getComponent<TestProbe>();
    p->setEnabled(false);
    scene().bringToLife(a);
    frames(2);
    EXPECT_EQ(count("a.awake"), 1);  // the early step runs with the object
    EXPECT_EQ(count("a.start"), 0);
    EXPECT_EQ(count("a.update"), 0);
    p->setEnabled(true);
    frames(1);
    EXPECT_EQ(count("a.start"), 1);
    EXPECT_EQ(count("a.update"), 1);
}

TEST_F(SceneTest, RemovalIsDeferredToTheEndOfTheFrame) {
    GameObject& a = probe("a");
    GameObject& child = probe("child", &a);
    scene().bringToLife(a);
    frames(1);
    Ref<GameObject> ra(&a), rc(&child);
    scene().destroy(&a);
    EXPECT_TRUE(ra);  // still there until the frame ends
    EXPECT_TRUE(a.pendingRemoval());
    gLog.clear();
    engine->frame(0.02f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // It still ran this frame, then was switched off and destroyed children first.
    EXPECT_EQ(count("a.update"), 1);
    EXPECT_EQ(gLog.back(), "a.destroy");
    EXPECT_EQ(count("child.destroy"), 1);
    EXPECT_EQ(count("child.disable"), 1);
    EXPECT_EQ(scene().find("a"), nullptr);
    EXPECT_EQ(scene().objectCount(), 0u);
}

// Objects queued for removal in one frame go once each, whatever the order of the queue: a child
// queued before or after its parent, a grandchild, an object queued again, and objects queued by
// a removal handler (one already gone with a removed tree, one elsewhere).
TEST_F(SceneTest, QueuedRemovalsOfOneTreeRemoveEachObjectOnce) {
    struct Case {
        const char* name;
        std::vector<const char*> queue;  // of "p", "c", "g" (p's child c, c's child g), "x" (a root)
        const char* handlerQueues;       // queued by p's removal handler, or null
    };
    const Case cases[] = {
        {"child then parent", {"c", "p"}, nullptr},
        {"parent then child", {"p", "c"}, nullptr},
        {"grandchild, parent, child", {"g", "p", "c"}, nullptr},
        {"parent twice", {"p", "p", "g"}, nullptr},
        {"handler queues a child of its own tree", {"p", "x"}, "c"},
        {"handler queues another root", {"c", "p"}, "x"},
    };
    class Queuer : public Component {
    public:
        std::function<void()> onRemoved;
        void onDestroy() override {
            if (onRemoved) onRemoved();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& p = probe("p");
        GameObject& ch = probe("c", &p);
        GameObject& g = probe("g", &ch);
        GameObject& x = probe("x");
        scene().bringToLife(p);
        scene().bringToLife(x);
        frames(1);
        GameObject* byName[] = {&p, &ch, &g, &x};
        auto named = [&](const char* n) {
            for (GameObject* o : byName)
                if (o->name == n) return o;
            return static_cast<GameObject*>(nullptr);
        };
        if (c.handlerQueues) {
            GameObject* target = named(c.handlerQueues);
            p.addComponent<Queuer>()->onRemoved = [this, target] { scene().destroy(target); };
        }
        const Ref<GameObject> refs[] = {Ref<GameObject>(&p), Ref<GameObject>(&ch), Ref<GameObject>(&g),
                                        Ref<GameObject>(&x)};
        bool xQueued = c.handlerQueues && std::string(c.handlerQueues) == "x";
        for (const char* n : c.queue) {
            scene().destroy(named(n));
            xQueued = xQueued || std::string(n) == "x";
        }
        gLog.clear();
        frames(1);
        for (const char* n : {"p", "c", "g"}) EXPECT_EQ(count(std::string(n) + ".destroy"), 1) << n;
        EXPECT_EQ(count("x.destroy"), xQueued ? 1 : 0);
        EXPECT_FALSE(refs[0] || refs[1] || refs[2]);
        EXPECT_EQ(static_cast<bool>(refs[3]), !xQueued);
        if (refs[3]) scene().destroy(refs[3].get());
        frames(1);
        EXPECT_EQ(scene().objectCount(), 0u);
    }
}

// A scene stops calling the per-frame hooks a class lacks once it has seen that, also for new
// components of the class; a component of another class still gets its hooks, however it is
// attached (even under the registered type of its base class).
TEST_F(SceneTest, HooksLearnedMissingOnAClassNeverSkipAnotherClass) {
    const auto* quiet = reflect::Registry::instance().find("TestQuiet");
    const auto* busy = reflect::Registry::instance().find("TestBusy");
    ASSERT_TRUE(quiet && busy);
    struct Case {
        const char* name;
        std::function<void(GameObject&)> attach;
    };
    const Case cases[] = {
        {"under the base class's type", [&](GameObject& o) { o.attach(std::make_unique<TestBusy>(), quiet); }},
        {"under its own type", [&](GameObject& o) { o.attach(busy->factory(), busy); }},
        {"by name", [](GameObject& o) { o.addComponent("TestBusy"); }},
        {"by class", [](GameObject& o) { o.addComponent<TestBusy>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two quiet ones, one removed: the scene learns the class's hooks before and at removal.
        GameObject& q1 = scene().spawn("q1");
        q1.addComponent("TestQuiet");
        GameObject& q2 = scene().spawn("q2");
        q2.addComponent<TestQuiet>();
        frames(2);
        scene().destroy(&q1);
        frames(1);
        GameObject& b = scene().spawn("b");
        b.addComponent("TestQuiet");  // a quiet one first on the same object
        c.attach(b);
        gLog.clear();
        frames(3);  // the first frame's fixed step comes before the start
        EXPECT_EQ(count("b.update"), 3);
        EXPECT_EQ(count("b.fixed"), 2);
        scene().destroy(&b);
        scene().destroy(&q2);
        frames(1);
    }
}

// The root list keeps creation order through many removals (it closes its holes lazily) and
// through objects moved under a parent and back out (they go to the end).
TEST_F(SceneTest, RootsKeepTheirOrderThroughRemovalsAndReparenting) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = scene().createObject("r" + std::to_string(i));
        scene().bringToLife(o);
        made.push_back(&o);
    }
    for (int i = 0; i < 300; i += 3) scene().destroy(made[static_cast<size_t>(i)]);
    made[1]->setParent(made[2]);
    frames(1);
    made[1]->setParent(nullptr);
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0 && i != 1) expected.push_back("r" + std::to_string(i));
    expected.push_back("r1");
    std::vector<std::string> got;
    for (const GameObject* r : scene().roots()) got.push_back(r->name);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(scene().find("r0"), nullptr);
    EXPECT_EQ(scene().find("r1"), made[1]);
    EXPECT_EQ(scene().find("r299"), made[299]);
}

// The nearest object of a tag, from the index by x, against measuring every object of the tag,
// through a few hundred frames of objects moving (themselves or by a moving parent), switching
// off and on, changing tag, being created and removed, and standing exactly as far as another.
TEST_F(SceneTest, NearestWithTagMatchesMeasuringEveryObject) {
    declareTags({"Near", "Other"});
    const int near = *TagTable::instance().find("Near");
    Random& rnd = engine->random();
    auto coord = [&] { return static_cast<float>(rnd.range(-400, 400)) / 8.0f; };  // ties happen
    std::vector<Ref<GameObject>> all;
    auto make = [&](GameObject* parent) {
        GameObject& o = scene().createObject("n", parent);
        o.setTag(rnd.range(0, 3) == 0 ? "Other" : "Near");
        o.transform().setLocalPosition({coord(), coord() / 4.0f, 0.0f});
        if (!parent) scene().bringToLife(o);
        all.emplace_back(&o);
        return &o;
    };
    for (int i = 0; i < 60; ++i) make(nullptr);
    for (int i = 0; i < 20; ++i) make(all[static_cast<size_t>(i)].get());  // children move with their parents
    auto brute = [&](const glm::vec3& from) {
        GameObject* best = nullptr;
        float bestD = std::numeric_limits<float>::infinity();
        for (GameObject* o : scene().findAllWithTag(near)) {
            const glm::vec3 p = o->transform().position();
            const glm::vec3 d = p - from;
            const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
            if (d2 < bestD) bestD = d2, best = o;
        }
        return best;
    };
    std::uint32_t hints[8] = {};
    for (int frame = 0; frame < 300; ++frame) {
        for (int k = 0; k < 8; ++k) {
            std::vector<GameObject*> live;
            for (const Ref<GameObject>& r : all)
                if (GameObject* o = r.get(); o && !o->pendingRemoval()) live.push_back(o);
            GameObject* o = live[static_cast<size_t>(rnd.range(0, static_cast<int>(live.size()) - 1))];
            switch (rnd.range(0, 9)) {
                case 0: o->setActive(!o->activeSelf()); break;
                case 1: o->setTag(o->tag() == "Near" ? "Other" : "Near"); break;
                case 2: scene().destroy(o); break;
                case 3: make(nullptr); break;
                default: o->transform().setLocalPosition({coord(), coord() / 4.0f, 0.0f}); break;
            }
            const glm::vec3 from{coord(), coord() / 4.0f, 0.0f};
            GameObject* expected = brute(from);
            ASSERT_EQ(scene().nearestWithTag(near, from), expected) << "frame " << frame;
            // Where the search starts never changes the answer: a hint kept from question to
            // question (as an asker keeps it), none, one past the end, and one in the middle.
            ASSERT_EQ(scene().nearestWithTag(near, from, hints[static_cast<size_t>(k)]), expected) << "frame " << frame;
            for (const std::uint32_t start : {0u, 17u, 1u << 30}) {
                std::uint32_t hint = start;
                ASSERT_EQ(scene().nearestWithTag(near, from, hint), expected) << "frame " << frame << " hint " << start;
            }
        }
        frames(1);
    }
    EXPECT_EQ(scene().nearestWithTag(*TagTable::instance().find("Untagged"), {0, 0, 0}), nullptr);
}

// A search starts at the first entry at or past its x whatever hint it is given (the hint written
// back is that place), and finds what measuring every object finds: an asker that moved little, one
// that crossed entries either way, one standing on equal x values, hints past the end.
TEST_F(SceneTest, NearestWithTagStartsAtItsPlaceFromAnyHint) {
    declareTags({"Near"});
    const int near = *TagTable::instance().find("Near");
    const float xs[] = {-3, -1, -1, 0, 2, 2, 2, 5, 9};
    std::vector<GameObject*> made;
    for (size_t i = 0; i < std::size(xs); ++i) {
        GameObject& o = scene().createObject("n");
        o.setTag("Near");
        o.transform().setLocalPosition({xs[i], static_cast<float>(i % 3), 0.0f});
        scene().bringToLife(o);
        made.push_back(&o);
    }
    for (const float x : {-4.0f, -3.0f, -2.0f, -1.0f, -0.5f, 0.0f, 1.0f, 2.0f, 3.0f, 5.0f, 9.0f, 10.0f}) {
        const glm::vec3 from{x, 1.0f, 0.0f};
        GameObject* best = nullptr;
        float bestD = std::numeric_limits<float>::infinity();
        std::uint32_t place = 0;
        for (size_t i = 0; i < made.size(); ++i) {
            const glm::vec3 d = made[i]->transform().position() - from;
            const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
            if (d2 < bestD) bestD = d2, best = made[i];
            place += xs[i] < x ? 1 : 0;
        }
        for (std::uint32_t start = 0; start <= std::size(xs) + 2; ++start) {
            std::uint32_t hint = start;
            ASSERT_EQ(scene().nearestWithTag(near, from, hint), best) << "x " << x << " hint " << start;
            EXPECT_EQ(hint, place) << "x " << x << " hint " << start;
        }
    }
}

TEST_F(SceneTest, TagIndexFollowsActivationTagChangesAndRemoval) {
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 4; ++i) {
        GameObject& o = scene().createObject("e" + std::to_string(i));
        o.setTag("Enemy");
        enemies.push_back(&o);
    }
    for (auto* o : enemies) scene().bringToLife(*o);
    EXPECT_EQ(scene().findWithTag("Enemy"), enemies[0]);
    EXPECT_EQ(scene().findAllWithTag("Enemy").size(), 4u);

    enemies[0]->setActive(false);
    EXPECT_EQ(scene().findWithTag("Enemy"), enemies[1]);
    enemies[0]->setActive(true);  // back in creation order, not at the end
    EXPECT_EQ(scene().findWithTag("Enemy"), enemies[0]);

    enemies[2]->setTag("Player");
    EXPECT_EQ(scene().findAllWithTag("Enemy"), (std::vector<GameObject*>{enemies[0], enemies[1], enemies[3]}));
    EXPECT_EQ(scene().findWithTag("Player"), enemies[2]);

    scene().destroy(enemies[1]);
    frames(1);
    EXPECT_EQ(scene().findAllWithTag("Enemy"), (std::vector<GameObject*>{enemies[0], enemies[3]}));
    EXPECT_EQ(scene().findWithTag("NoSuchTag"), nullptr);
    EXPECT_TRUE(scene().findAllWithTag("NoSuchTag").empty());

    // An inactive parent hides a tagged child from the index.
    GameObject& parent = scene().createObject("parent");
    GameObject& kid = scene().createObject("kid", &parent);
    kid.setTag("Enemy");
    parent.setActive(false);
    scene().bringToLife(parent);
    EXPECT_EQ(scene().findAllWithTag("Enemy").size(), 2u);
    parent.setActive(true);
    EXPECT_EQ(scene().findAllWithTag("Enemy").back(), &kid);

    // A removed object leaves the indexes even when a handler switches it on again as it goes.
    const int enemy = *TagTable::instance().find("Enemy");
    ASSERT_NE(scene().nearestWithTag(enemy, {0, 0, 0}), nullptr);  // the index by place exists
    for (GameObject* o : {enemies[0], enemies[3], &parent}) {
        o->addComponent<TestStubborn>();
        scene().destroy(o);
    }
    frames(1);
    EXPECT_TRUE(scene().findAllWithTag("Enemy").empty());
    EXPECT_EQ(scene().nearestWithTag(enemy, {0, 0, 0}), nullptr);
}

TEST_F(SceneTest, DelayedCallsRunAfterGameTimeStackAndFreezeUnderTimeScaleZero) {
    GameObject& a = probe("a");
    scene().bringToLife(a);
    auto* p = a.getComponent<TestProbe>();
    p->invoke("Ping", 0.1f);
    p->invoke("Ping", 0.1f);  // scheduling again adds another call
    frames(4);                // 0.08 s
    EXPECT_EQ(p->calls, 0);
    engine->timeScale = 0.0f;
    frames(100);  // two seconds of wall time, no game time
    EXPECT_EQ(p->calls, 0);
    EXPECT_EQ(count("a.fixed"), 3);  // fixed steps stood still too (the first frame only starts)
    engine->timeScale = 1.0f;
    frames(1);
    EXPECT_EQ(p->calls, 2);
    frames(10);
    EXPECT_EQ(p->calls, 2);
}

// Fires once per call, noting its id, and may schedule one more call on itself from inside.
class TestTimer : public Component {
public:
    int id = 0;
    float again = -1.0f;  // the delay of the follow-up, or none when negative
    bool removeSelf = false;  // removes its object when it fires
    std::vector<int>* fired = nullptr;
    void Fire() {
        fired->push_back(id);
        if (removeSelf) scene().destroy(&gameObject());
        if (again >= 0.0f) {
            const float d = again;
            again = -1.0f;
            invoke("Fire", d);
        }
    }
};

PUSTOSH_REGISTER { reflect::type<TestTimer>("TestTimer", "test").op("Fire", &TestTimer::Fire); }

// Delayed calls run in the order of (due time, order of scheduling), each at the first dispatch
// where it is due (within a microsecond) and not one scheduled during that dispatch: checked
// against a plain model over more distinct delays than the scene keeps queues for, repeated
// delays, zero and tiny delays, follow-ups scheduled from inside a call and frames of several
// lengths.
TEST_F(SceneTest, DelayedCallsRunInDueOrderWhateverTheirDelays) {
    const float delays[] = {0.0f, 0.1f, 0.1f, 0.05f, 1.0f, 0.02f, 0.0200001f, 0.3f, 0.07f, 0.11f, 0.13f, 0.17f,
                            0.19f, 0.23f, 0.29f, 0.31f, 0.37f, 0.41f, 0.43f, 0.47f, 0.5f, 1e-7f, 0.04f, 0.06f};
    const float frameLengths[] = {0.02f, 0.016f, 0.05f, 0.0f, 0.033f};
    struct Pending {
        double due;
        std::uint64_t seq;
        int id;
        float again;
    };
    std::vector<Pending> model;
    std::uint64_t seq = 0;
    std::vector<int> fired, expected;
    std::vector<TestTimer*> timers;
    std::mt19937 rng(77);
    for (int frame = 0; frame < 120; ++frame) {
        // A few new calls between frames, some with a follow-up.
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
            GameObject& o = scene().spawn("t" + std::to_string(timers.size()));
            auto* t = o.addComponent<TestTimer>();
            t->id = static_cast<int>(timers.size());
            t->fired = &fired;
            const float d = delays[rng() % std::size(delays)];
            const float again = rng() % 3 == 0 ? delays[rng() % std::size(delays)] : -1.0f;
            t->again = again;
            timers.push_back(t);
            t->invoke("Fire", d);
            model.push_back({scene().time() + static_cast<double>(d), seq++, t->id, again});
        }
        engine->frame(frameLengths[rng() % std::size(frameLengths)]);
        // The model's dispatch at the time the frame reached.
        const double until = scene().time() + 1e-6;
        const std::uint64_t limit = seq;
        for (;;) {
            auto best = model.end();
            for (auto it = model.begin(); it != model.end(); ++it)
                if (it->seq < limit && it->due <= until &&
                    (best == model.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)))
                    best = it;
            if (best == model.end()) break;
            const Pending call = *best;
            model.erase(best);
            expected.push_back(call.id);
            if (call.again >= 0.0f)
                model.push_back({scene().time() + static_cast<double>(call.again), seq++, call.id, -1.0f});
        }
        ASSERT_EQ(fired, expected) << "frame " << frame;
    }
    EXPECT_EQ(scene().pendingCalls(), model.size());
    EXPECT_GT(fired.size(), 150u);
}

TEST_F(SceneTest, DelayedCallOfARemovedComponentIsDropped) {
    GameObject& a = probe("a");
    scene().bringToLife(a);
    a.getComponent<TestProbe>()->invoke("Ping", 0.05f);
    scene().destroy(&a);
    frames(5);
    EXPECT_EQ(count("a.Ping"), 0);
}

// However a component goes (its object, itself, its parent, from inside one of its own calls),
// the calls it still has waiting find nothing, and components made after it get their own calls.
TEST_F(SceneTest, DelayedCallsOfRemovedComponentsAreDroppedWhateverRemovedThem) {
    std::vector<int> fired;
    auto timer = [&](int id, GameObject* parent = nullptr) {
        GameObject& o = scene().spawn("t" + std::to_string(id), parent);
        auto* t = o.addComponent<TestTimer>();
        t->id = id;
        t->fired = &fired;
        return t;
    };
    TestTimer* byObject = timer(1);
    byObject->invoke("Fire", 0.05f);
    byObject->invoke("Fire", 0.3f);
    TestTimer* itself = timer(2);
    itself->invoke("Fire", 0.05f);
    TestTimer* parent = timer(3);
    timer(4, &parent->gameObject())->invoke("Fire", 0.05f);
    TestTimer* fromInside = timer(5);
    fromInside->removeSelf = true;
    fromInside->invoke("Fire", 0.02f);
    fromInside->invoke("Fire", 0.2f);
    TestTimer* stays = timer(6);
    stays->invoke("Fire", 0.05f);
    stays->invoke("Fire", 0.3f);
    scene().destroy(&byObject->gameObject());
    scene().destroy(static_cast<Component*>(itself));
    scene().destroy(&parent->gameObject());
    frames(2);
    EXPECT_EQ(fired, std::vector<int>{5});
    for (int id = 7; id < 12; ++id) timer(id)->invoke("Fire", 0.01f * static_cast<float>(id - 6));
    frames(20);
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<int>{5, 6, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(scene().pendingCalls(), 0u);
}

TEST_F(SceneTest, ZeroDelayRunsAtTheNextDispatchAndUnknownOperationIsIgnored) {
    GameObject& a = probe("a");
    scene().bringToLife(a);
    auto* p = a.getComponent<TestProbe>();
    p->invoke("Ping", 0.0f);
    p->invoke("NoSuchOperation", 0.0f);
    EXPECT_EQ(scene().pendingCalls(), 1u);
    engine->frame(0.02f);
    EXPECT_EQ(p->calls, 1);
}

TEST_F(SceneTest, FixedStepsFollowGameTime) {
    GameObject& a = probe("a");
    scene().bringToLife(a);
    engine->frame(0.0f);  // start
    gLog.clear();
    // 1/60 s frames: 0.02 s steps come 5 times in 6 frames.
    for (int i = 0; i < 6; ++i) engine->frame(1.0f / 60.0f);
    EXPECT_EQ(count("a.fixed"), 5);
    gLog.clear();
    engine->timeScale = 0.5f;
    for (int i = 0; i < 4; ++i) engine->frame(0.02f);
    EXPECT_EQ(count("a.fixed"), 2);
}

TEST_F(SceneTest, ChildOfAParentTurnedAboutYIsMirrored) {
    GameObject& parent = scene().createObject("parent");
    GameObject& child = scene().createObject("child", &parent);
    child.transform().setLocalPosition({2, 1, 0});
    child.transform().setLocalEulerAngles({0, 0, 30});
    scene().bringToLife(parent);
    glm::vec3 up = child.transform().up();
    EXPECT_NEAR(up.x, -0.5f, 1e-5);
    EXPECT_NEAR(up.y, 0.8660254f, 1e-5);

    parent.transform().setLocalEulerAngles({0, 180, 0});
    up = child.transform().up();
    EXPECT_NEAR(up.x, 0.5f, 1e-5);  // mirrored in x
    EXPECT_NEAR(up.y, 0.8660254f, 1e-5);
    glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, -2.0f, 1e-5);
    EXPECT_NEAR(p.y, 1.0f, 1e-5);
    // Euler angles read back in [0, 360).
    glm::vec3 e = parent.transform().eulerAngles();
    EXPECT_NEAR(e.y, 180.0f, 1e-3);
    child.transform().setLocalEulerAngles({0, 0, -90});
    EXPECT_NEAR(child.transform().localEulerAngles().z, 270.0f, 1e-3);

    // A mirrored scale flips the child's world position too.
    parent.transform().setLocalEulerAngles({0, 0, 0});
    parent.transform().setLocalScale({-1, 1, 1});
    EXPECT_NEAR(child.transform().position().x, -2.0f, 1e-5);
    // Setting a world position under a moved parent lands there.
    parent.transform().setLocalPosition({10, 0, 0});
    child.transform().setPosition({3, 4, 0});
    EXPECT_NEAR(child.transform().position().x, 3.0f, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 4.0f, 1e-4);
}

TEST_F(SceneTest, EulerRoundTripsInTheUsualOrder) {
    const glm::vec3 cases[] = {{0, 0, 45}, {10, 20, 30}, {0, 180, 0}, {0, 180, 90}, {30, 0, 300}};
    for (auto d : cases) {
        glm::quat q = Transform::eulerToQuat(d);
        glm::quat back = Transform::eulerToQuat(Transform::quatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5) << d.x << "," << d.y << "," << d.z;
    }
}

TEST_F(SceneTest, RandomRangesIncludeBothEndsAndFollowTheSeed) {
    Random a(42), b(42);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.range(0, 6);
        EXPECT_EQ(x, b.range(0, 6));
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 6);
        sawMin |= x == 0;
        sawMax |= x == 6;
        float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
}

}  // namespace
}  // namespace pustosh::test
