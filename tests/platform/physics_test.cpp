// 2D physics: trigger enter / stay / exit on both sides, the pair rule, exits when a collider is
// switched off, handlers that change the scene mid-dispatch, layers, queries, bodies following
// gravity, mirrored placement, physics.json and determinism.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_impl.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/template.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

std::vector<std::string> gEvents;

// Logs every trigger event as "<object>.<event>(<other object>:<other tag>)" and may run an
// action on the other side when something enters.
class TriggerProbe : public Component {
public:
    std::function<void(TriggerProbe&, Collider&)> onEnter, onStay;
    void onTriggerEnter(Collider& o) override {
        note("enter", o);
        if (onEnter) onEnter(*this, o);
    }
    void onTriggerStay(Collider& o) override {
        note("stay", o);
        if (onStay) onStay(*this, o);
    }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void note(const char* what, Collider& o) {
        gEvents.push_back(gameObject().name + "." + what + "(" + o.gameObject().name + ":" + o.tag() + ")");
    }
};

PUSTOSH_REGISTER { reflect::type<TriggerProbe>("TriggerProbe", "test"); }

struct NoRefs : reflect::RefContext {
    GameObject* object(std::string_view) override { return nullptr; }
    std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
};

int count(const std::string& entry) {
    int n = 0;
    for (auto& e : gEvents) n += e == entry;
    return n;
}

enum class Shape { Box, Circle, Capsule };

struct Part {
    std::string name;
    std::string tag = "Untagged";
    glm::vec2 pos{0.0f};
    glm::vec2 size{1.0f, 1.0f};  // box / capsule size, circle: size.x is the radius
    bool trigger = false;
    std::optional<BodyType> body;  // none: a static collider without a Rigidbody2D
    Shape shape = Shape::Box;
    int layer = 0;
    bool probe = true;  // a TriggerProbe on the object
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gEvents.clear();
        declareTags({"Zone", "Mover", "Wall"});
    }

    GameObject& make(const Part& p, GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(p.name, parent);
        o.setTag(p.tag);
        o.setLayer(p.layer);
        o.transform().setLocalPosition({p.pos.x, p.pos.y, 0.0f});
        if (p.body) {
            auto* rb = o.addComponent<Rigidbody2D>();
            rb->setBodyType(*p.body);
            rb->setGravityScale(0.0f);
        }
        Collider* c = nullptr;
        switch (p.shape) {
            case Shape::Box: {
                auto* b = o.addComponent<BoxCollider2D>();
                b->setSize(p.size);
                c = b;
                break;
            }
            case Shape::Circle: {
                auto* b = o.addComponent<CircleCollider2D>();
                b->setRadius(p.size.x);
                c = b;
                break;
            }
            case Shape::Capsule: {
                auto* b = o.addComponent<CapsuleCollider2D>();
                b->setSize(p.size);
                c = b;
                break;
            }
        }
        c->setTrigger(p.trigger);
        if (p.probe) o.addComponent<TriggerProbe>();
        if (!parent) scene().bringToLife(o);
        return o;
    }
    PhysicsWorld& physics() { return scene().physics(); }
    static int layer(const char* name) { return *LayerTable::instance().find(name); }
    static glm::vec2 pos2(GameObject& o) { return {o.transform().position().x, o.transform().position().y}; }
};

// --- trigger events ---------------------------------------------------------------------

TEST_F(PhysicsTest, BodyMovingThroughATriggerGetsEnterStayExitOnBothSides) {
    make({.name = "zone", .tag = "Zone", .pos = {0, 0}, .size = {2, 2}, .trigger = true});
    GameObject& m = make({.name = "mover", .tag = "Player", .pos = {-3, 0}, .size = {0.5f, 0},
                          .body = BodyType::Dynamic, .shape = Shape::Circle});
    m.getComponent<Rigidbody2D>()->setVelocity({5.0f, 0.0f});  // 0.1 per step
    frames(120);
    // The circle (r 0.5) overlaps the 2 x 2 zone for x in (-1.5, 1.5): about 30 steps.
    ASSERT_EQ(count("zone.enter(mover:Player)"), 1);
    ASSERT_EQ(count("mover.enter(zone:Zone)"), 1);
    EXPECT_EQ(count("zone.exit(mover:Player)"), 1);
    EXPECT_EQ(count("mover.exit(zone:Zone)"), 1);
    const int stays = count("zone.stay(mover:Player)");
    EXPECT_EQ(stays, count("mover.stay(zone:Zone)"));
    EXPECT_GE(stays, 27);
    EXPECT_LE(stays, 31);
    // Enter first, then one stay per step, exit last; the zone (created first) hears first.
    EXPECT_EQ(gEvents.front(), "zone.enter(mover:Player)");
    EXPECT_EQ(gEvents[1], "mover.enter(zone:Zone)");
    EXPECT_EQ(gEvents[2], "zone.stay(mover:Player)");
    EXPECT_EQ(gEvents.back(), "mover.exit(zone:Zone)");
    EXPECT_EQ(physics().triggerPairCount(), 0u);
}

// Which pairs report: at least one trigger, at least one Rigidbody2D of any type, layers that interact.
TEST_F(PhysicsTest, PairRule) {
    struct Case {
        const char* what;
        std::optional<BodyType> aBody;
        bool aTrigger;
        std::optional<BodyType> bBody;
        bool bTrigger;
        bool ignoreLayers;
        bool reports;
    };
    const Case cases[] = {
        {"dynamic solid in static trigger", BodyType::Dynamic, false, std::nullopt, true, false, true},
        {"kinematic trigger over static solid", BodyType::Kinematic, true, std::nullopt, false, false, true},
        {"kinematic solid in static trigger", BodyType::Kinematic, false, std::nullopt, true, false, true},
        {"kinematic trigger over static-body solid", BodyType::Kinematic, true, BodyType::Static, false, false, true},
        {"kinematic trigger over kinematic trigger", BodyType::Kinematic, true, BodyType::Kinematic, true, false, true},
        {"static trigger and static solid, no body", std::nullopt, true, std::nullopt, false, false, false},
        {"two dynamic solids", BodyType::Dynamic, false, BodyType::Dynamic, false, false, false},
        {"kinematic trigger on ignored layers", BodyType::Kinematic, true, std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gEvents.clear();
        engine->newScene("pairs");
        physics().setLayersCollide(layer("Player"), layer("Projectile"), !c.ignoreLayers);
        make({.name = "a", .tag = "Mover", .pos = {0, 0}, .trigger = c.aTrigger, .body = c.aBody,
              .layer = layer("Player")});
        make({.name = "b", .tag = "Wall", .pos = {0.5f, 0}, .trigger = c.bTrigger, .body = c.bBody,
              .layer = layer("Projectile")});
        frames(2);
        EXPECT_EQ(count("a.enter(b:Wall)"), c.reports ? 1 : 0);
        EXPECT_EQ(count("b.enter(a:Mover)"), c.reports ? 1 : 0);
        EXPECT_EQ(count("a.stay(b:Wall)"), c.reports ? 1 : 0);
    }
}

// Pairs are kept between steps and tested again only when a side moves; a change to what decides
// whether two colliders may pair at all (a layer, the layer table, the trigger flag, the rigidbody)
// must still end or start the pair while both stand still, and a pair of still colliders keeps
// reporting stay every step.
TEST_F(PhysicsTest, StillPairsFollowLayerTriggerAndBodyChanges) {
    GameObject& zone = make({.name = "zone", .tag = "Zone", .size = {2, 2}, .trigger = true, .layer = layer("Player")});
    GameObject& m = make({.name = "mover", .tag = "Mover", .pos = {0.5f, 0}, .size = {0.5f, 0},
                          .body = BodyType::Kinematic, .shape = Shape::Circle, .layer = layer("Player")});
    auto stepAndCount = [&](const char* entry) {
        gEvents.clear();
        frames(1);
        return count(entry);
    };
    frames(1);
    EXPECT_EQ(stepAndCount("zone.stay(mover:Mover)"), 1);
    EXPECT_EQ(stepAndCount("zone.stay(mover:Mover)"), 1);

    const struct {
        const char* what;
        std::function<void()> off, on;
    } changes[] = {
        {"the mover's layer", [&] { m.setLayer(layer("Projectile")); }, [&] { m.setLayer(layer("Player")); }},
        {"the layer table", [&] { physics().setLayersCollide(layer("Player"), layer("Player"), false); },
         [&] { physics().setLayersCollide(layer("Player"), layer("Player"), true); }},
        {"the zone's trigger flag (two solids)", [&] { zone.getComponent<BoxCollider2D>()->setTrigger(false); },
         [&] { zone.getComponent<BoxCollider2D>()->setTrigger(true); }},
        {"the mover's rigidbody", [&] { m.getComponent<Rigidbody2D>()->setEnabled(false); },
         [&] { m.getComponent<Rigidbody2D>()->setEnabled(true); }},
    };
    physics().setLayersCollide(layer("Player"), layer("Projectile"), false);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.off();
        EXPECT_EQ(stepAndCount("zone.exit(mover:Mover)"), 1);
        EXPECT_EQ(stepAndCount("zone.stay(mover:Mover)"), 0);
        EXPECT_TRUE(gEvents.empty());
        c.on();
        EXPECT_EQ(stepAndCount("zone.enter(mover:Mover)"), 1);
        EXPECT_EQ(stepAndCount("zone.stay(mover:Mover)"), 1);
    }
    // Moved away and back while the other side stands still.
    m.transform().setPosition({5, 0, 0});
    EXPECT_EQ(stepAndCount("zone.exit(mover:Mover)"), 1);
    m.transform().setPosition({-0.5f, 0.5f, 0});
    EXPECT_EQ(stepAndCount("zone.enter(mover:Mover)"), 1);
}

// Switching a collider off in any way delivers the exit at once to the other side (and to its
// own object while that is still active); switched on again it enters at the next step.
TEST_F(PhysicsTest, ExitWhenAColliderLeavesTheWorld) {
    struct Case {
        const char* what;
        std::function<void(Scene&, GameObject& mover, GameObject& holder)> off;
        std::function<void(GameObject& mover, GameObject& holder)> on;  // null: removed for good
        bool ownSideHears;
    };
    const Case cases[] = {
        {"collider disabled",
         [](Scene&, GameObject& m, GameObject&) { m.getComponent<Collider>()->setEnabled(false); },
         [](GameObject& m, GameObject&) { m.getComponent<Collider>()->setEnabled(true); }, true},
        {"object deactivated", [](Scene&, GameObject& m, GameObject&) { m.setActive(false); },
         [](GameObject& m, GameObject&) { m.setActive(true); }, false},
        {"parent deactivated", [](Scene&, GameObject&, GameObject& h) { h.setActive(false); },
         [](GameObject&, GameObject& h) { h.setActive(true); }, false},
        {"object removed",
         [](Scene& s, GameObject& m, GameObject&) {
             s.destroy(&m);
             s.flushRemovals();
         },
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gEvents.clear();
        engine->newScene("exit");
        make({.name = "zone", .tag = "Zone", .size = {4, 4}, .trigger = true});
        GameObject& holder = scene().spawn("holder");
        GameObject& m = make({.name = "mover", .tag = "Player", .body = BodyType::Kinematic}, &holder);
        scene().bringToLife(m);
        frames(3);
        ASSERT_EQ(count("zone.enter(mover:Player)"), 1);
        gEvents.clear();
        c.off(scene(), m, holder);
        std::vector<std::string> expected{"zone.exit(mover:Player)"};
        if (c.ownSideHears) expected.push_back("mover.exit(zone:Zone)");
        EXPECT_EQ(gEvents, expected);
        EXPECT_EQ(physics().triggerPairCount(), 0u);
        gEvents.clear();
        frames(2);
        EXPECT_TRUE(gEvents.empty());
        if (!c.on) continue;
        c.on(m, holder);
        frames(1);
        EXPECT_EQ(count("zone.enter(mover:Player)"), 1);
        EXPECT_EQ(count("mover.enter(zone:Zone)"), 1);
    }
}

// A collider that leaves the world ends every pair it is in at once, the partners hearing in the
// order of its pairs (the one whose partner went before takes the last one's place), also when
// what may pair changed since the last step and the pairs have not been looked at again.
TEST_F(PhysicsTest, ACollidersPairsAllEndWhenItLeaves) {
    struct Case {
        const char* what;
        std::function<void(Scene&, std::vector<GameObject*>& movers)> before;
        std::vector<int> order;  // the movers that hear the zone's exit, in order
    };
    const Case cases[] = {
        {"nothing changed", [](Scene&, std::vector<GameObject*>&) {}, {0, 1, 2, 3}},
        {"a partner removed first",
         [](Scene& s, std::vector<GameObject*>& m) {
             s.destroy(m[0]);
             s.flushRemovals();
         },
         {3, 1, 2}},
        {"a partner re-paired by a query",
         [](Scene& s, std::vector<GameObject*>& m) {
             m[1]->getComponent<Collider>()->setTrigger(true);
             m[1]->getComponent<Collider>()->refreshShape();
             (void)s.physics().overlapPoint({0.0f, 0.0f});
         },
         {0, 1, 2, 3}},
        {"the layer table changed",
         [](Scene& s, std::vector<GameObject*>&) {
             s.physics().setLayersCollide(layer("Player"), layer("Player"), false);
         },
         {0, 1, 2, 3}},
        {"two partners removed first",
         [](Scene& s, std::vector<GameObject*>& m) {
             s.destroy(m[1]);
             s.destroy(m[0]);
             s.flushRemovals();
         },
         {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->newScene("leave");
        GameObject& zone =
            make({.name = "zone", .tag = "Zone", .size = {6, 6}, .trigger = true, .layer = layer("Player")});
        std::vector<GameObject*> movers;
        for (int i = 0; i < 4; ++i)
            movers.push_back(&make({.name = "m" + std::to_string(i), .tag = "Mover",
                                    .pos = {0.5f * static_cast<float>(i) - 1.0f, 0.0f},
                                    .body = BodyType::Kinematic, .layer = layer("Player")}));
        frames(2);
        ASSERT_EQ(count("zone.stay(m3:Mover)"), 1);
        c.before(scene(), movers);
        gEvents.clear();
        zone.getComponent<Collider>()->setEnabled(false);
        std::vector<std::string> expected;
        for (int i : c.order) {
            const std::string m = "m" + std::to_string(i);
            expected.push_back(m + ".exit(zone:Zone)");
            expected.push_back("zone.exit(" + m + ":Mover)");
        }
        EXPECT_EQ(gEvents, expected);
        gEvents.clear();
        frames(1);  // nothing more from the zone
        for (const std::string& e : gEvents) EXPECT_EQ(e.find("zone"), std::string::npos) << e;
    }
}

TEST_F(PhysicsTest, SceneShutdownDeliversNothing) {
    make({.name = "zone", .tag = "Zone", .size = {4, 4}, .trigger = true});
    make({.name = "mover", .tag = "Player", .body = BodyType::Kinematic});
    frames(2);
    gEvents.clear();
    engine->newScene("next");
    EXPECT_TRUE(gEvents.empty());
}

// Handlers switch off, remove and create objects while the events of one step go out.
TEST_F(PhysicsTest, HandlersMayChangeTheSceneMidDispatch) {
    GameObject& zone = make({.name = "zone", .tag = "Zone", .size = {6, 2}, .trigger = true});
    GameObject& a = make({.name = "a", .tag = "Player", .pos = {-2, 0}, .body = BodyType::Kinematic});
    GameObject& b = make({.name = "b", .tag = "Mover", .pos = {0, 0}, .body = BodyType::Kinematic});
    GameObject& c = make({.name = "c", .tag = "Mover", .pos = {2, 0}, .body = BodyType::Kinematic});
    // The zone hears first (oldest collider): it switches off the entering "a" at once, removes "b"
    // (at the end of the frame) and spawns a new trigger that overlaps "c".
    zone.getComponent<TriggerProbe>()->onEnter = [&](TriggerProbe& self, Collider& other) {
        if (&other.gameObject() == &a) a.setActive(false);
        if (&other.gameObject() == &b) self.scene().destroy(&b);
        if (&other.gameObject() == &c) make({.name = "late", .tag = "Zone", .pos = {2, 0}, .trigger = true});
    };
    (void)c;
    frames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{
                           "zone.enter(a:Player)", "zone.exit(a:Player)",  // a never hears its enter
                           "zone.enter(b:Mover)", "b.enter(zone:Zone)",    // b is removed after the frame
                           "zone.enter(c:Mover)", "c.enter(zone:Zone)",
                           "zone.exit(b:Mover)",  // b's removal at the end of the frame
                       }));
    gEvents.clear();
    frames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{
                           "c.enter(late:Zone)", "late.enter(c:Mover)",
                           "zone.stay(c:Mover)", "c.stay(zone:Zone)",
                       }));
}

TEST_F(PhysicsTest, RemovedObjectsExitIsDeliveredAtRemoval) {
    make({.name = "zone", .tag = "Zone", .size = {4, 4}, .trigger = true});
    GameObject& m = make({.name = "bullet", .tag = "9bullet", .body = BodyType::Kinematic});
    m.getComponent<TriggerProbe>()->onEnter = [](TriggerProbe& self, Collider&) {
        self.scene().destroy(&self.gameObject());
    };
    frames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"zone.enter(bullet:9bullet)", "bullet.enter(zone:Zone)",
                                                 "zone.exit(bullet:9bullet)"}));
}

// An object whose components have no handler of a kind is passed over for it; a component with
// handlers that joins it later, or is switched on later, hears the very next events (also one that
// joins while a step's events go out).
TEST_F(PhysicsTest, AHandlerThatJoinsLaterHearsTheNextEvents) {
    struct Case {
        const char* what;
        bool zoneProbeOff;  // the zone starts with a switched-off probe
        // When the zone gets a hearing probe: 0 between steps, 1 from the mover's stay handler.
        int when;
        std::vector<std::string> heard;  // the events of the step after that
    };
    const std::vector<std::string> both{"mover.stay(zone:Zone)", "zone.stay(mover:Mover)"};
    const Case cases[] = {
        {"probe added between steps", false, 0, both},
        {"probe switched on between steps", true, 0, both},
        {"probe added during the mover's stay", false, 1, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gEvents.clear();
        engine->newScene("late");
        // The mover is the older collider: it hears each pair's events first.
        GameObject& m = make({.name = "mover", .tag = "Mover", .body = BodyType::Kinematic});
        GameObject& zone = make({.name = "zone", .tag = "Zone", .size = {3, 3}, .trigger = true, .probe = false});
        if (c.zoneProbeOff) zone.addComponent<TriggerProbe>()->setEnabled(false);
        frames(4);  // the zone's components are found to have no handler
        EXPECT_EQ(gEvents.front(), "mover.enter(zone:Zone)");
        EXPECT_EQ(count("mover.stay(zone:Zone)"), 3);
        EXPECT_EQ(gEvents.size(), 4u);
        gEvents.clear();
        if (c.when == 0) {
            if (c.zoneProbeOff)
                zone.getComponent<TriggerProbe>()->setEnabled(true);
            else
                zone.addComponent<TriggerProbe>();
        } else {
            m.getComponent<TriggerProbe>()->onStay = [&zone](TriggerProbe& self, Collider&) {
                zone.addComponent<TriggerProbe>();
                self.onStay = nullptr;
            };
        }
        frames(1);
        EXPECT_EQ(gEvents, c.heard);
        // And it goes on hearing; leaving delivers the exit to it.
        gEvents.clear();
        m.transform().setPosition({9, 0, 0});
        frames(1);
        EXPECT_EQ(gEvents, (std::vector<std::string>{"mover.exit(zone:Zone)", "zone.exit(mover:Mover)"}));
    }
}

// A stay whose two sides had no handler when the step listed it still reaches a handler that joins
// one of them earlier in the same delivery, and is told to nobody once its pair has ended.
TEST_F(PhysicsTest, AStayNobodyHeardReachesAHandlerThatJoinsDuringTheStep) {
    struct Case {
        const char* what;
        bool toZone;   // the watcher's stay gives the zone a probe (else the quiet mover)
        bool switchOff;  // and then switches the quiet mover's collider off
        std::vector<std::string> heard, next;  // that step's events, the next step's
    };
    const Case cases[] = {
        {"the quiet mover gets a probe", false, false,
         {"watcher.stay(zone:Zone)", "quiet.stay(zone:Zone)"},
         {"watcher.stay(zone:Zone)", "quiet.stay(zone:Zone)"}},
        {"the zone gets a probe", true, false,
         {"watcher.stay(zone:Zone)", "zone.stay(watcher:Mover)", "zone.stay(quiet:Mover)"},
         {"watcher.stay(zone:Zone)", "zone.stay(watcher:Mover)", "zone.stay(quiet:Mover)"}},
        {"the quiet mover gets a probe and leaves", false, true,
         {"watcher.stay(zone:Zone)", "quiet.exit(zone:Zone)"},
         {"watcher.stay(zone:Zone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gEvents.clear();
        engine->newScene("quiet");
        // In creation order: the watcher's pair with the zone is told first.
        GameObject& w = make({.name = "watcher", .tag = "Mover", .body = BodyType::Kinematic});
        GameObject& zone = make({.name = "zone", .tag = "Zone", .size = {3, 3}, .trigger = true, .probe = false});
        GameObject& q = make({.name = "quiet", .tag = "Mover", .body = BodyType::Kinematic, .probe = false});
        frames(5);  // the zone and the quiet mover are found to have no handlers
        EXPECT_EQ(count("watcher.stay(zone:Zone)"), 4);
        EXPECT_EQ(gEvents.size(), 5u);
        gEvents.clear();
        w.getComponent<TriggerProbe>()->onStay = [&](TriggerProbe& self, Collider&) {
            (c.toZone ? zone : q).addComponent<TriggerProbe>();
            if (c.switchOff) q.getComponent<BoxCollider2D>()->setEnabled(false);
            self.onStay = nullptr;
        };
        frames(1);
        EXPECT_EQ(gEvents, c.heard);
        gEvents.clear();
        frames(1);
        EXPECT_EQ(gEvents, c.next);
    }
}

// --- layers, queries ----------------------------------------------------------------------

TEST_F(PhysicsTest, IgnoredLayersPassThroughAndReportNothing) {
    physics().setLayersCollide(layer("Player"), layer("Ground"), false);
    make({.name = "ground", .tag = "Ground", .pos = {0, 0}, .size = {10, 1}, .layer = layer("Ground")});
    make({.name = "sign", .tag = "Zone", .pos = {0, -3}, .size = {4, 1}, .trigger = true, .layer = layer("Ground")});
    GameObject& p = make({.name = "p", .tag = "Player", .pos = {0, 3}, .body = BodyType::Dynamic,
                          .layer = layer("Player")});
    p.getComponent<Rigidbody2D>()->setGravityScale(1.0f);
    frames(100);
    EXPECT_LT(pos2(p).y, -5.0f);
    EXPECT_TRUE(gEvents.empty());
    // Switched back on, the same drop lands on the ground.
    physics().setLayersCollide(layer("Player"), layer("Ground"), true);
    p.transform().setPosition({0, 3, 0});
    p.getComponent<Rigidbody2D>()->setVelocity({0, 0});
    frames(100);
    EXPECT_NEAR(pos2(p).y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, GroundCheckCircleHitsOnlyTheMaskedLayers) {
    const unsigned ground = 1u << layer("Ground");
    make({.name = "floor", .tag = "Zemlya", .pos = {0, -0.5f}, .size = {4, 1}, .layer = layer("Ground")});
    make({.name = "crate", .tag = "Wall", .pos = {10, -0.5f}, .size = {4, 1}});
    make({.name = "mist", .tag = "Zone", .pos = {20, -0.5f}, .size = {4, 1}, .trigger = true,
          .layer = layer("Ground")});
    GameObject& self = make({.name = "player", .tag = "Player", .pos = {0, 0.5f}, .body = BodyType::Dynamic,
                             .layer = layer("Player")});
    struct Case {
        glm::vec2 feet;
        bool triggers;
        const char* hit;  // null: nothing
    };
    const Case cases[] = {
        {{0, 0.0f}, true, "floor"},   {{0, 0.2f}, true, nullptr},  // a little above the floor
        {{10, 0.0f}, true, nullptr},  // Default layer
        {{20, 0.0f}, true, "mist"},   {{20, 0.0f}, false, nullptr},
    };
    for (const Case& c : cases) {
        Collider* hit = physics().overlapCircle(c.feet, 0.1f, ground, c.triggers);
        EXPECT_EQ(hit ? hit->gameObject().name : std::string("none"), c.hit ? c.hit : "none")
            << "at " << c.feet.x << "," << c.feet.y;
    }
    // Everything around the player's middle, in creation order.
    std::vector<std::string> names;
    for (Collider* c : physics().overlapCircleAll({0, 0}, 0.6f)) names.push_back(c->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"floor", "player"}));
    EXPECT_EQ(physics().overlapPoint({0, 0.5f}), self.getComponent<Collider>());
    EXPECT_EQ(physics().overlapPoint({0, 0.5f}, ground), nullptr);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOfTheMask) {
    make({.name = "near", .tag = "Wall", .pos = {3, 0}, .size = {1, 1}});
    make({.name = "far", .tag = "Wall", .pos = {6, 0}, .size = {1, 1}, .layer = layer("Ground")});
    make({.name = "fog", .tag = "Zone", .pos = {1.5f, 0}, .size = {1, 1}, .trigger = true});
    RaycastHit h = physics().raycast({0, 0}, {2, 0}, 20.0f);
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->gameObject().name, "near");
    EXPECT_NEAR(h.distance, 2.5f, 0.02f);
    EXPECT_NEAR(h.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(physics().raycast({0, 0}, {1, 0}, 20.0f, 1u << layer("Ground")).collider->gameObject().name, "far");
    EXPECT_EQ(physics().raycast({0, 0}, {1, 0}, 20.0f, kAllLayers, true).collider->gameObject().name, "fog");
    EXPECT_FALSE(physics().raycast({0, 0}, {1, 0}, 2.0f));  // too short
    EXPECT_FALSE(physics().raycast({0, 0}, {0, 1}, 20.0f));
    EXPECT_FALSE(physics().raycast({0, 0}, {0, 0}, 20.0f));
}

// --- bodies ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, FallingBodyLandsOnAStaticBoxAndItsTransformFollows) {
    make({.name = "ground", .tag = "Ground", .pos = {0, -1}, .size = {20, 2}});
    GameObject& crate = make({.name = "crate", .tag = "Wall", .pos = {0.5f, 4}, .body = BodyType::Dynamic});
    crate.transform().setLocalPosition({0.5f, 4.0f, 3.0f});
    // A child collider is part of the crate's body and moves with it.
    GameObject& lid = make({.name = "lid", .tag = "Wall", .pos = {0, 0.75f}, .size = {1, 0.5f}}, &crate);
    scene().bringToLife(lid);
    auto* rb = crate.getComponent<Rigidbody2D>();
    rb->setGravityScale(1.0f);
    frames(10);
    EXPECT_LT(pos2(crate).y, 4.0f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    frames(140);
    EXPECT_NEAR(pos2(crate).y, 0.5f, 0.03f);  // the crate's half height above the ground's top
    EXPECT_NEAR(pos2(crate).x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(crate.transform().position().z, 3.0f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(physics().overlapPoint({0.5f, 1.15f}), lid.getComponent<Collider>());
    // Code moving the transform moves the body.
    crate.transform().setPosition({5.0f, 10.0f, 3.0f});
    frames(1);
    EXPECT_NEAR(pos2(crate).x, 5.0f, 1e-4f);
    EXPECT_GT(pos2(crate).y, 9.9f);
}

// A force acts in the one step after it is given, whether or not the world holds solid shapes
// (a world of trigger areas only steps its bodies with less of Box2D's work).
TEST_F(PhysicsTest, AForceActsForOneStep) {
    struct Case {
        const char* name;
        bool trigger;     // the body's own collider
        bool solidWorld;  // a solid wall elsewhere
    };
    const std::vector<Case> cases = {
        {"trigger areas only", true, false},
        {"a solid body", false, false},
        {"a trigger body among solid shapes", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newScene("test");
        if (c.solidWorld) make({.name = "wall", .pos = {50, 0}});
        GameObject& o = make({.name = "o", .trigger = c.trigger, .body = BodyType::Dynamic});
        auto* rb = o.getComponent<Rigidbody2D>();
        frames(1);
        rb->addForce({rb->mass() * 100.0f, 0.0f});
        frames(1);
        EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);  // 100 units/s² for 0.02 s
        frames(2);
        EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);  // the force is spent
        rb->addForce({-rb->mass() * 100.0f, 0.0f});
        frames(1);
        EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
    }
}

// A body at rest among trigger areas only, placed by code, stands where it was put after the
// next step however else it was handled before that step: the body, the queries and the trigger
// areas all see the new place.
TEST_F(PhysicsTest, ABodyAtRestPlacedByCodeIsWhereItWasPutAfterTheStep) {
    struct Case {
        const char* name;
        float x;  // where the body is after the step
        std::function<void(GameObject&)> more;  // done after the placing, before the step
    };
    const std::vector<Case> cases = {
        {"placed", 5.0f, [](GameObject&) {}},
        {"placed and given a velocity", 5.02f,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setVelocity({1.0f, 0.0f}); }},
        {"placed and told to move", 5.2f,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->movePosition({5.2f, 0.0f}); }},
        {"placed and made solid", 5.0f, [](GameObject& o) { o.getComponent<Collider>()->setTrigger(false); }},
        {"placed and given a new mass", 5.0f, [](GameObject& o) { o.getComponent<Rigidbody2D>()->setMass(4.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newScene("test");
        gEvents.clear();
        make({.name = "zone", .pos = {5, 0.55f}, .size = {1, 1}, .trigger = true});  // reaches down to y 0.05
        GameObject& o = make({.name = "o", .size = {0.2f, 0.2f}, .trigger = true, .body = BodyType::Dynamic});
        auto* rb = o.getComponent<Rigidbody2D>();
        frames(3);  // long enough to be put to sleep
        o.transform().setPosition({5.0f, 0.0f, 0.0f});
        c.more(o);
        frames(1);
        EXPECT_NEAR(rb->position().x, c.x, 1e-4f);
        EXPECT_NEAR(pos2(o).x, c.x, 1e-4f);
        EXPECT_EQ(physics().overlapPoint({c.x, -0.05f}, kAllLayers, true), o.getComponent<Collider>());
        EXPECT_EQ(count("zone.enter(o:Untagged)"), 1);
    }
}

// A fast solid body stops at a thin wall in its way rather than passing through between steps.
TEST_F(PhysicsTest, AFastBodyDoesNotPassThroughAThinWall) {
    make({.name = "wall", .pos = {5, 0}, .size = {0.1f, 4}});
    GameObject& o = make({.name = "o", .size = {0.2f, 0.2f}, .body = BodyType::Dynamic});
    auto* rb = o.getComponent<Rigidbody2D>();
    frames(1);
    rb->setVelocity({400.0f, 0.0f});  // 8 units a step
    frames(3);
    EXPECT_LT(pos2(o).x, 5.0f);
}

TEST_F(PhysicsTest, KinematicBodiesMoveByVelocityAndMovePosition) {
    GameObject& k = make({.name = "k", .tag = "Mover", .pos = {0, 0}, .body = BodyType::Kinematic});
    auto* rb = k.getComponent<Rigidbody2D>();
    rb->setVelocity({1.0f, 2.0f});
    frames(50);  // one second
    EXPECT_NEAR(pos2(k).x, 1.0f, 1e-3f);
    EXPECT_NEAR(pos2(k).y, 2.0f, 1e-3f);
    rb->movePosition({0.5f, 1.5f});  // a sweep within one step
    frames(1);
    EXPECT_NEAR(pos2(k).x, 0.5f, 1e-3f);
    EXPECT_NEAR(pos2(k).y, 1.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    rb->movePosition({-4.0f, 0.0f});  // too far for one step: a jump
    frames(1);
    EXPECT_NEAR(pos2(k).x, -4.0f, 1e-3f);
    EXPECT_NEAR(pos2(k).y, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);  // its own velocity again
    // Scene data reaches the body through the registry.
    NoRefs refs;
    reflect::setField(*rb, "bodyType", "static", refs);
    EXPECT_THROW(reflect::setField(*rb, "bodyType", "floating", refs), reflect::DataError);
    EXPECT_EQ(reflect::getField(*rb, "bodyType"), "static");
    frames(5);
    EXPECT_NEAR(pos2(k).x, -4.0f, 1e-3f);
}

// A parent turned 180 degrees about y (facing left) mirrors the offset of its children's colliders;
// world scale sizes the shape.
TEST_F(PhysicsTest, MirroredAndScaledPlacement) {
    struct Case {
        const char* what;
        float parentYaw;
        glm::vec3 parentScale;
        std::optional<BodyType> body;
        glm::vec2 inside, outside;
    };
    const Case cases[] = {
        {"facing right", 0.0f, {1, 1, 1}, std::nullopt, {11.0f, 0.0f}, {9.0f, 0.0f}},
        {"facing left", 180.0f, {1, 1, 1}, std::nullopt, {9.0f, 0.0f}, {11.0f, 0.0f}},
        {"facing left on a body", 180.0f, {1, 1, 1}, BodyType::Kinematic, {9.0f, 0.0f}, {11.0f, 0.0f}},
        {"scaled by 2", 0.0f, {2, 2, 1}, std::nullopt, {12.45f, 0.45f}, {11.4f, 0.0f}},
        {"scaled by -1 in x", 0.0f, {-1, 1, 1}, std::nullopt, {9.0f, 0.0f}, {11.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->newScene("mirror");
        GameObject& parent = scene().createObject("parent");
        parent.transform().setLocalPosition({10, 0, 0});
        parent.transform().setLocalEulerAngles({0, c.parentYaw, 0});
        parent.transform().setLocalScale(c.parentScale);
        if (c.body) parent.addComponent<Rigidbody2D>()->setBodyType(*c.body);
        GameObject& child = scene().createObject("child", &parent);
        auto* box = child.addComponent<BoxCollider2D>();
        box->setOffset({1.0f, 0.0f});
        box->setSize({0.5f, 0.5f});
        scene().bringToLife(parent);
        EXPECT_TRUE(box->overlapPoint(c.inside));
        EXPECT_FALSE(box->overlapPoint(c.outside));
        EXPECT_EQ(physics().overlapPoint(c.inside), box);
        // Turning at run time re-places the shape at the next step.
        parent.transform().setLocalEulerAngles({0, c.parentYaw + 180.0f, 0});
        frames(1);
        EXPECT_FALSE(box->overlapPoint(c.inside));
    }
}

TEST_F(PhysicsTest, FieldChangesReshapeTheCollider) {
    GameObject& o = make({.name = "o", .tag = "Wall", .size = {1, 1}});
    auto* box = o.getComponent<BoxCollider2D>();
    EXPECT_FALSE(box->overlapPoint({1.0f, 0.0f}));
    box->setSize({3, 1});
    frames(1);
    EXPECT_TRUE(box->overlapPoint({1.0f, 0.0f}));
    GameObject& cap = make({.name = "cap", .tag = "Wall", .pos = {5, 0}, .size = {1, 3}, .shape = Shape::Capsule});
    auto* capsule = cap.getComponent<CapsuleCollider2D>();
    EXPECT_TRUE(capsule->overlapPoint({5.0f, 1.4f}));
    EXPECT_FALSE(capsule->overlapPoint({5.45f, 1.45f}));  // outside the round end
    capsule->setSize({3, 1});
    capsule->setHorizontal(true);
    capsule->refreshShape();  // at once, without waiting for a step
    EXPECT_FALSE(capsule->overlapPoint({5.0f, 1.4f}));
    EXPECT_TRUE(capsule->overlapPoint({6.4f, 0.0f}));
    EXPECT_EQ(reflect::getField(*capsule, "horizontal"), true);
}

// A capsule's outline is one circle or two round ends and a box: reshaping it back and forth
// between one part and three builds each part afresh, solid (fixtures) or trigger (parts alone).
TEST_F(PhysicsTest, CapsuleReshapedBetweenOneAndThreePartsKeepsItsOutline) {
    struct Step {
        glm::vec2 size;
        bool horizontal;
        glm::vec2 inside, outside;  // about the capsule's centre
    };
    const Step steps[] = {
        {{1, 3}, false, {0.0f, 1.4f}, {0.45f, 1.45f}},    // ends at y = +-1
        {{1, 1}, false, {0.45f, 0.0f}, {0.45f, 0.45f}},   // a circle of radius 0.5
        {{1, 4}, false, {0.0f, 1.9f}, {0.45f, 1.95f}},    // ends at y = +-1.5
        {{4, 1}, true, {-1.9f, 0.0f}, {-1.95f, 0.45f}},   // ends at x = +-1.5
        {{1, 1}, true, {0.0f, -0.45f}, {0.45f, -0.45f}},  // a circle again
    };
    for (const bool trigger : {false, true}) {
        const float x = trigger ? 10.0f : 0.0f;
        GameObject& o = make({.name = "cap", .tag = "Wall", .pos = {x, 0}, .size = {1, 3}, .trigger = trigger,
                              .shape = Shape::Capsule});
        auto* capsule = o.getComponent<CapsuleCollider2D>();
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "trigger " << trigger << " size " << s.size.x << "x"
                                            << s.size.y);
            capsule->setSize(s.size);
            capsule->setHorizontal(s.horizontal);
            capsule->refreshShape();
            EXPECT_TRUE(capsule->overlapPoint({x + s.inside.x, s.inside.y}));
            EXPECT_FALSE(capsule->overlapPoint({x + s.outside.x, s.outside.y}));
            frames(1);
            EXPECT_TRUE(capsule->overlapPoint({x + s.inside.x, s.inside.y}));
        }
    }
}

// Only moved objects have their placements worked out again at a step; every way code can move a
// collider between two steps must still reach it: the object itself, a parent without physics
// (with the collider's transform already refreshed or not), two moves with no read between, a
// move, a read and a move back out, and a body's child whose body is moved.
TEST_F(PhysicsTest, EveryWayOfMovingAColliderIsSeenAtTheNextStep) {
    struct Case {
        const char* name;
        bool inside;  // where the mover ends: in the zone at x = 5 or back at the start
        std::function<void(GameObject& holder, GameObject& mover)> move;
    };
    const std::vector<Case> cases = {
        {"the object", true, [](GameObject&, GameObject& m) { m.transform().setPosition({5, 0, 0}); }},
        {"a parent without physics", true,
         [](GameObject& h, GameObject&) { h.transform().setLocalPosition({5, 0, 0}); }},
        {"a parent, after the collider was read", true,
         [](GameObject& h, GameObject& m) {
             (void)m.transform().position();
             h.transform().setLocalPosition({5, 0, 0});
         }},
        {"two moves without a read", true,
         [](GameObject& h, GameObject& m) {
             m.transform().setLocalPosition({2, 0, 0});
             h.transform().setLocalPosition({3, 0, 0});
         }},
        {"there, read, and back", false,
         [](GameObject&, GameObject& m) {
             m.transform().setLocalPosition({5, 0, 0});
             (void)m.transform().position();
             m.transform().setLocalPosition({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        for (bool onBody : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onBody ? " (the body's child)" : ""));
            engine->newScene("test");
            gEvents.clear();
            make({.name = "zone", .tag = "Zone", .pos = {5, 0}, .size = {1, 1}, .trigger = true});
            GameObject& holder = scene().createObject("holder");
            if (onBody) holder.addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
            GameObject& mover = make({.name = "mover", .tag = "Mover", .size = {0.5f, 0.5f},
                                      .body = onBody ? std::nullopt : std::optional(BodyType::Kinematic)},
                                     &holder);
            scene().bringToLife(holder);
            frames(2);
            ASSERT_EQ(count("zone.enter(mover:Mover)"), 0);
            c.move(holder, mover);
            frames(1);
            EXPECT_EQ(count("zone.enter(mover:Mover)"), c.inside ? 1 : 0);
        }
    }
}

// A body the step alone moved is not looked at again at the next step (its records are in step
// with the transform it was read back to); whatever moves it after that must still be seen: code
// moving it, turning it over (mirroring its collider's offset) or moving its parent.
TEST_F(PhysicsTest, WhatMovesABodyAfterItsStepIsSeenAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& holder, GameObject& mover)> move;
        glm::vec2 body;   // where the body is after the next step
        float offsetX;    // the collider's offset from it then
    };
    const std::vector<Case> cases = {
        {"nothing", [](GameObject&, GameObject&) {}, {0.3f, 0.0f}, 1.0f},
        {"code moving it", [](GameObject&, GameObject& m) { m.transform().setPosition({20, 0, 0}); },
         {20.1f, 0.0f}, 1.0f},
        {"code turning it over",
         [](GameObject&, GameObject& m) { m.transform().setLocalEulerAngles({0, 180, 0}); }, {0.3f, 0.0f},
         -1.0f},
        {"its parent moved", [](GameObject& h, GameObject&) { h.transform().setLocalPosition({0, 5, 0}); },
         {0.3f, 5.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newScene("test");
        GameObject& holder = scene().createObject("holder");
        GameObject& mover = make({.name = "mover", .tag = "Mover", .size = {0.5f, 0.5f}, .body = BodyType::Kinematic},
                                 &holder);
        mover.getComponent<Collider>()->setOffset({1, 0});
        scene().bringToLife(holder);
        mover.getComponent<Rigidbody2D>()->setVelocity({5, 0});
        frames(2);  // moved by its velocity, read back
        ASSERT_NEAR(pos2(mover).x, 0.2f, 1e-4f);
        c.move(holder, mover);
        frames(1);
        EXPECT_NEAR(pos2(mover).x, c.body.x, 1e-4f);
        EXPECT_NEAR(pos2(mover).y, c.body.y, 1e-4f);
        const glm::vec2 at = c.body + glm::vec2(c.offsetX, 0.0f), away = c.body - glm::vec2(c.offsetX, 0.0f);
        EXPECT_TRUE(mover.getComponent<Collider>()->overlapPoint(at));
        EXPECT_FALSE(mover.getComponent<Collider>()->overlapPoint(away));
    }
}

// Velocities and moves given between steps wait in a list of their own; every way of giving one
// is applied at the next step.
// A long thin trigger on a moving body, turned, moved, resized or offset between steps: the pairs
// and the queries follow its new shape (its bounds are worked out again for each kind of change).
TEST_F(PhysicsTest, ATurnedOrReshapedColliderIsFoundWhereItNowIs) {
    struct Case {
        const char* what;
        std::function<void(GameObject& bar)> change;
        glm::vec2 inside;                  // a point in its new shape only
        std::optional<glm::vec2> outside;  // one in its old shape only
        bool touchesPost;           // the post after the change
        glm::vec2 post{0, 3};
    };
    const glm::quat upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const Case cases[] = {
        {"turned a quarter", [&](GameObject& b) { b.transform().setRotation(upright); }, {0, 2.5f},
         glm::vec2{2.5f, 0}, true},
        {"turned and moved", [&](GameObject& b) {
             b.transform().setRotation(upright);
             b.transform().setPosition({10, 0, 0});
         }, {10, 2.5f}, glm::vec2{2.5f, 0}, false},
        {"moved only", [](GameObject& b) { b.transform().setPosition({0, 3, 0}); }, {2.5f, 3},
         glm::vec2{2.5f, 0}, true},
        {"made longer", [](GameObject& b) { b.getComponent<BoxCollider2D>()->setSize({10, 0.2f}); }, {4.5f, 0},
         std::nullopt, false},
        {"offset", [](GameObject& b) { b.getComponent<BoxCollider2D>()->setOffset({0, 3}); }, {2.5f, 3},
         glm::vec2{2.5f, 0}, true},
        // Its bounds still within its leaf's, beside a post it did not touch.
        {"made a little longer", [](GameObject& b) { b.getComponent<BoxCollider2D>()->setSize({6.16f, 0.2f}); },
         {-3.06f, 0}, std::nullopt, true, {3.15f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->newScene("bar");
        gEvents.clear();
        GameObject& bar = make({.name = "bar", .tag = "Zone", .size = {6, 0.2f}, .trigger = true,
                                .body = BodyType::Kinematic});
        make({.name = "post", .tag = "Wall", .pos = c.post, .size = {0.2f, 0.2f}});
        frames(2);
        ASSERT_EQ(physics().triggerPairCount(), 0u);
        ASSERT_EQ(physics().overlapPoint(c.inside), nullptr);
        if (c.outside) {
            ASSERT_EQ(physics().overlapPoint(*c.outside), bar.getComponent<Collider>());
        }
        c.change(bar);
        frames(1);
        EXPECT_EQ(physics().overlapPoint(c.inside), bar.getComponent<Collider>());
        if (c.outside) {
            EXPECT_EQ(physics().overlapPoint(*c.outside), nullptr);
        }
        EXPECT_EQ(count("bar.enter(post:Wall)"), c.touchesPost ? 1 : 0);
    }
}

// A shot moved by its transform past posts: whatever its mover says about its travel (right,
// backwards, across, absurd, not a number), the same events come at the same steps and the
// queries find it where it is.
TEST_F(PhysicsTest, AShotsTravelHintChangesNothingItMeets) {
    const std::optional<glm::vec2> hints[] = {std::nullopt,          glm::vec2{25, 0},   glm::vec2{-25, 0},
                                              glm::vec2{0, 400},     glm::vec2{1e30f, -1e30f},
                                              glm::vec2{NAN, 1.0f}};
    std::vector<std::string> expected;
    for (const auto& hint : hints) {
        SCOPED_TRACE(hint ? std::to_string(hint->x) + "," + std::to_string(hint->y) : "no hint");
        engine->newScene("shot");
        gEvents.clear();
        GameObject& shot = make({.name = "shot", .tag = "Mover", .size = {0.2f, 0.2f}, .trigger = true,
                                 .body = BodyType::Kinematic});
        if (hint) shot.getComponent<Rigidbody2D>()->expectTravel(*hint);
        for (int i = 1; i <= 3; ++i)
            make({.name = "post" + std::to_string(i), .tag = "Wall", .pos = {1.5f * i, 0}, .size = {0.2f, 0.2f}});
        std::vector<std::string> seen;
        for (int f = 0; f < 14; ++f) {
            shot.transform().setPosition({0.5f * f, 0, 0});
            frames(1);
            for (const auto& e : gEvents) seen.push_back(std::to_string(f) + " " + e);
            gEvents.clear();
            const bool found = physics().overlapPoint(pos2(shot) + glm::vec2{0, 0.05f}) == shot.getComponent<Collider>();
            seen.push_back(std::to_string(f) + (found ? " found" : " lost"));
        }
        if (!hint) {
            expected = seen;
            for (const char* e : {"3 shot.enter(post1:Wall)", "4 shot.exit(post1:Wall)", "9 shot.enter(post3:Wall)"})
                EXPECT_NE(std::find(seen.begin(), seen.end(), e), seen.end()) << e;
        } else {
            EXPECT_EQ(seen, expected);
        }
    }
}

// Shots in a crowd, as a fight makes them: the pair search finds exactly the pairs it always
// found, at the same steps and in the same order, wherever the shots fly and whatever their
// size. Each case's stream ("frame:object.event(other:tag)", joined) is written out in full.
TEST_F(PhysicsTest, ShotsMeetWhatTheyAlwaysMet) {
    struct Shot {
        glm::vec2 from;
        glm::vec2 step;  // per frame
        int born = 0;
        int gone = 1000;  // the frame it is removed in (before that frame's step)
        glm::vec2 size{1.1f, 0.12f};
        std::optional<glm::vec2> jumpTo = std::nullopt;  // where code puts it on frame born + 2
    };
    struct Case {
        const char* name;
        std::vector<Part> targets;
        std::vector<Shot> shots;
        int frames;
        const char* expected;
    };
    const int proj = layer("Projectile"), npc = layer("NPC"), sight = layer("Sight"), ground = layer("Ground");
    auto target = [&](const char* name, glm::vec2 pos, glm::vec2 size, int lay, bool body = true) {
        Part t{.name = name, .tag = "Wall", .pos = pos, .size = size, .layer = lay};
        if (body) t.body = BodyType::Kinematic;
        return t;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"fast shots cross a row both ways",
         {target("a", {2, 0}, {0.6f, 2}, npc), target("b", {5, 0}, {0.6f, 2}, npc), target("c", {-3, 0}, {0.6f, 2}, npc)},
         {{{-1, 0.5f}, {1.1f, 0}}, {{7, -0.5f}, {-1.1f, 0}, 1}, {{-6, 0.9f}, {1.1f, 0.01f}, 2}},
         12,
         "2:a.enter(s0:Mover) 2:s0.enter(a:Wall) "
         "3:b.enter(s1:Mover) 3:s1.enter(b:Wall) 3:a.stay(s0:Mover) 3:s0.stay(a:Wall) "
         "4:c.enter(s2:Mover) 4:s2.enter(c:Wall) 4:a.exit(s0:Mover) 4:s0.exit(a:Wall) 4:b.exit(s1:Mover) "
         "4:s1.exit(b:Wall) "
         "5:a.enter(s1:Mover) 5:s1.enter(a:Wall) 5:b.enter(s0:Mover) 5:s0.enter(b:Wall) "
         "5:c.stay(s2:Mover) 5:s2.stay(c:Wall) "
         "6:a.stay(s1:Mover) 6:s1.stay(a:Wall) 6:b.stay(s0:Mover) 6:s0.stay(b:Wall) 6:c.exit(s2:Mover) "
         "6:s2.exit(c:Wall) "
         "7:a.exit(s1:Mover) 7:s1.exit(a:Wall) 7:b.exit(s0:Mover) 7:s0.exit(b:Wall) "
         "9:a.enter(s2:Mover) 9:s2.enter(a:Wall) "
         "10:c.enter(s1:Mover) 10:s1.enter(c:Wall) 10:a.stay(s2:Mover) 10:s2.stay(a:Wall) "
         "11:a.exit(s2:Mover) 11:s2.exit(a:Wall) 11:c.exit(s1:Mover) 11:s1.exit(c:Wall) "},
        {"born inside a target, removed while inside",
         {target("a", {0, 0}, {2, 2}, npc), target("g", {0, -1.5f}, {40, 1}, ground, false)},
         {{{0, 0}, {0.1f, 0}}, {{0.3f, 0.2f}, {0, 0}, 1, 3}, {{0.5f, -1.0f}, {0.2f, 0}, 0, 4}},
         7,
         "0:a.enter(s0:Mover) 0:s0.enter(a:Wall) 0:a.enter(s2:Mover) 0:s2.enter(a:Wall) "
         "0:g.enter(s2:Mover) 0:s2.enter(g:Wall) "
         "1:a.enter(s1:Mover) 1:s1.enter(a:Wall) 1:a.stay(s0:Mover) 1:s0.stay(a:Wall) 1:a.stay(s2:Mover) "
         "1:s2.stay(a:Wall) 1:g.stay(s2:Mover) 1:s2.stay(g:Wall) "
         "2:a.stay(s0:Mover) 2:s0.stay(a:Wall) 2:a.stay(s2:Mover) 2:s2.stay(a:Wall) 2:a.stay(s1:Mover) "
         "2:s1.stay(a:Wall) 2:g.stay(s2:Mover) 2:s2.stay(g:Wall) "
         "3:a.stay(s0:Mover) 3:s0.stay(a:Wall) 3:a.stay(s2:Mover) 3:s2.stay(a:Wall) 3:a.stay(s1:Mover) "
         "3:s1.stay(a:Wall) 3:g.stay(s2:Mover) 3:s2.stay(g:Wall) 3:a.exit(s1:Mover) "
         "4:a.stay(s0:Mover) 4:s0.stay(a:Wall) 4:a.stay(s2:Mover) 4:s2.stay(a:Wall) 4:g.stay(s2:Mover) "
         "4:s2.stay(g:Wall) 4:a.exit(s2:Mover) 4:g.exit(s2:Mover) "
         "5:a.stay(s0:Mover) 5:s0.stay(a:Wall) "
         "6:a.stay(s0:Mover) 6:s0.stay(a:Wall) "},
        {"layers that do not meet report nothing",
         {target("eye", {0, 0}, {6, 6}, sight), target("me", {0, 0}, {1, 1}, proj)},
         {{{-3, 0}, {1.1f, 0}}},
         6, ""},
        {"huge and degenerate targets",
         {target("huge", {0, 0}, {20000, 20000}, npc), target("dot", {3, 0}, {0, 0}, npc, false),
          target("line", {6, 0}, {0, 3}, npc)},
         {{{0, 0}, {1.1f, 0}}, {{0, 1e6f}, {0, -1.1f}}, {{4, 0}, {0.5f, 0}, 1, 1000, {0, 0}}},
         12,
         "0:huge.enter(s0:Mover) 0:s0.enter(huge:Wall) "
         "1:huge.enter(s2:Mover) 1:s2.enter(huge:Wall) 1:huge.stay(s0:Mover) 1:s0.stay(huge:Wall) "
         "2:huge.stay(s0:Mover) 2:s0.stay(huge:Wall) 2:huge.stay(s2:Mover) 2:s2.stay(huge:Wall) "
         "3:dot.enter(s0:Mover) 3:s0.enter(dot:Wall) 3:huge.stay(s0:Mover) 3:s0.stay(huge:Wall) "
         "3:huge.stay(s2:Mover) 3:s2.stay(huge:Wall) "
         "4:huge.stay(s0:Mover) 4:s0.stay(huge:Wall) 4:huge.stay(s2:Mover) 4:s2.stay(huge:Wall) "
         "4:dot.exit(s0:Mover) 4:s0.exit(dot:Wall) "
         "5:line.enter(s0:Mover) 5:s0.enter(line:Wall) 5:line.enter(s2:Mover) 5:s2.enter(line:Wall) "
         "5:huge.stay(s0:Mover) 5:s0.stay(huge:Wall) 5:huge.stay(s2:Mover) 5:s2.stay(huge:Wall) "
         "6:huge.stay(s0:Mover) 6:s0.stay(huge:Wall) 6:huge.stay(s2:Mover) 6:s2.stay(huge:Wall) "
         "6:line.exit(s0:Mover) 6:s0.exit(line:Wall) 6:line.exit(s2:Mover) 6:s2.exit(line:Wall) "
         "7:huge.stay(s0:Mover) 7:s0.stay(huge:Wall) 7:huge.stay(s2:Mover) 7:s2.stay(huge:Wall) "
         "8:huge.stay(s0:Mover) 8:s0.stay(huge:Wall) 8:huge.stay(s2:Mover) 8:s2.stay(huge:Wall) "
         "9:huge.stay(s0:Mover) 9:s0.stay(huge:Wall) 9:huge.stay(s2:Mover) 9:s2.stay(huge:Wall) "
         "10:huge.stay(s0:Mover) 10:s0.stay(huge:Wall) 10:huge.stay(s2:Mover) 10:s2.stay(huge:Wall) "
         "11:huge.stay(s0:Mover) 11:s0.stay(huge:Wall) 11:huge.stay(s2:Mover) 11:s2.stay(huge:Wall) "},
        {"far out and on bin edges",
         {target("far", {999990, 0}, {2, 2}, npc), target("west", {-64, 0}, {0.25f, 1}, npc),
          target("edge", {32, 0}, {0.2f, 1}, npc)},
         {{{999985, 0}, {1.1f, 0}}, {{-70, 0}, {1.1f, 0}}, {{27, 0.2f}, {1.1f, 0}}, {{40, 0}, {-1.1f, 0}}},
         12,
         "4:far.enter(s0:Mover) 4:s0.enter(far:Wall) 4:edge.enter(s2:Mover) 4:s2.enter(edge:Wall) "
         "5:west.enter(s1:Mover) 5:s1.enter(west:Wall) 5:far.stay(s0:Mover) 5:s0.stay(far:Wall) "
         "5:edge.stay(s2:Mover) 5:s2.stay(edge:Wall) "
         "6:west.stay(s1:Mover) 6:s1.stay(west:Wall) 6:far.exit(s0:Mover) 6:s0.exit(far:Wall) "
         "6:edge.exit(s2:Mover) 6:s2.exit(edge:Wall) "
         "7:edge.enter(s3:Mover) 7:s3.enter(edge:Wall) 7:west.exit(s1:Mover) 7:s1.exit(west:Wall) "
         "8:edge.exit(s3:Mover) 8:s3.exit(edge:Wall) "},
        {"positions of no number are clamped",
         {target("a", {0, 0}, {2, 2}, npc)},
         {{{-2, 0}, {1.1f, 0}, 0, 1000, {1.1f, 0.12f}, glm::vec2{nan, 0}},
          {{2, 0}, {-1.1f, 0}, 0, 1000, {1.1f, 0.12f}, glm::vec2{inf, -inf}},
          {{0, 0}, {0, 0}, 1, 1000, {1.1f, 0.12f}, glm::vec2{1e30f, 0}}},
         7,
         "1:a.enter(s0:Mover) 1:s0.enter(a:Wall) 1:a.enter(s1:Mover) 1:s1.enter(a:Wall) "
         "1:a.enter(s2:Mover) 1:s2.enter(a:Wall) "
         "2:a.stay(s0:Mover) 2:s0.stay(a:Wall) 2:a.stay(s1:Mover) 2:s1.stay(a:Wall) 2:a.stay(s2:Mover) "
         "2:s2.stay(a:Wall) "
         "3:a.stay(s0:Mover) 3:s0.stay(a:Wall) 3:a.stay(s1:Mover) 3:s1.stay(a:Wall) 3:a.exit(s2:Mover) "
         "3:s2.exit(a:Wall) "
         "4:a.enter(s2:Mover) 4:s2.enter(a:Wall) 4:a.exit(s0:Mover) 4:s0.exit(a:Wall) 4:a.exit(s1:Mover) "
         "4:s1.exit(a:Wall) "
         "5:a.stay(s2:Mover) 5:s2.stay(a:Wall) "
         "6:a.stay(s2:Mover) 6:s2.stay(a:Wall) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newScene("shots");
        physics().setLayersCollide(proj, proj, false);
        physics().setLayersCollide(proj, sight, false);
        for (const Part& t : c.targets) make(t);
        std::vector<GameObject*> live(c.shots.size(), nullptr);
        std::string stream;
        for (int f = 0; f < c.frames; ++f) {
            for (size_t i = 0; i < c.shots.size(); ++i) {
                const Shot& s = c.shots[i];
                if (f == s.gone && live[i]) {
                    scene().destroy(live[i]);
                    live[i] = nullptr;
                }
                if (f == s.born) {
                    live[i] = &make({.name = "s" + std::to_string(i), .tag = "Mover", .pos = s.from, .size = s.size,
                                     .trigger = true, .body = BodyType::Kinematic, .layer = proj});
                    live[i]->getComponent<Rigidbody2D>()->expectTravel(s.step / 0.02f);
                }
                if (!live[i] || f <= s.born) continue;
                glm::vec2 at = s.from + s.step * static_cast<float>(f - s.born);
                if (s.jumpTo && f == s.born + 2) at = *s.jumpTo;
                live[i]->transform().setPosition({at.x, at.y, 0});
            }
            gEvents.clear();
            frames(1);
            for (const auto& e : gEvents) stream += std::to_string(f) + ":" + e + " ";
        }
        EXPECT_EQ(stream, c.expected);
    }
}

TEST_F(PhysicsTest, EveryWayOfGivingABodyAVelocityOrAMoveIsAppliedAtTheNextStep) {
    struct Case {
        const char* name;
        BodyType type;
        glm::vec2 expected;  // where the body is after one step
        std::function<void(Rigidbody2D&)> give;
    };
    const std::vector<Case> cases = {
        {"a velocity given before the body exists", BodyType::Kinematic, {0.1f, 0.0f},
         [](Rigidbody2D& rb) {
             rb.setEnabled(false);
             rb.setVelocity({5.0f, 0.0f});
             rb.setEnabled(true);
         }},
        {"a move", BodyType::Kinematic, {0.5f, 0.0f}, [](Rigidbody2D& rb) { rb.movePosition({0.5f, 0.0f}); }},
        {"a move, the body switched off and on", BodyType::Kinematic, {0.5f, 0.0f},
         [](Rigidbody2D& rb) {
             rb.movePosition({0.5f, 0.0f});
             rb.setEnabled(false);
             rb.setEnabled(true);
         }},
        {"a move and a new mass", BodyType::Dynamic, {0.5f, 0.0f},
         [](Rigidbody2D& rb) {
             rb.setMass(3.0f);
             rb.movePosition({0.5f, 0.0f});
         }},
        {"a jump", BodyType::Kinematic, {-4.0f, 0.0f}, [](Rigidbody2D& rb) { rb.movePosition({-4.0f, 0.0f}); }},
        {"a static body's jump", BodyType::Static, {0.5f, 0.0f}, [](Rigidbody2D& rb) { rb.movePosition({0.5f, 0.0f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newScene("test");
        GameObject& o = make({.name = "o", .body = c.type});
        frames(1);
        auto* rb = o.getComponent<Rigidbody2D>();
        c.give(*rb);
        frames(1);
        EXPECT_NEAR(pos2(o).x, c.expected.x, 1e-4f);
        EXPECT_NEAR(pos2(o).y, c.expected.y, 1e-4f);
    }
}

// A body's mass is worked out again at the next step whatever changed it: the mass itself (in
// code or through the registry), its type, or its shapes.
TEST_F(PhysicsTest, EveryWayOfChangingABodysMassIsSeenAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, Rigidbody2D&)> change;
    };
    const std::vector<Case> cases = {
        {"the mass", [](GameObject&, Rigidbody2D& rb) { rb.setMass(2.0f); }},
        {"the mass through the registry",
         [](GameObject&, Rigidbody2D& rb) {
             NoRefs refs;
             reflect::setField(rb, "mass", 2.0, refs);
         }},
        {"kinematic and back, with the mass",
         [](GameObject&, Rigidbody2D& rb) {
             rb.setBodyType(BodyType::Kinematic);
             rb.setMass(2.0f);
         }},
        {"a second collider",
         [](GameObject& o, Rigidbody2D& rb) {
             rb.setMass(2.0f);
             o.addComponent<CircleCollider2D>()->setRadius(3.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newScene("test");
        GameObject& o = make({.name = "o", .body = BodyType::Dynamic});
        frames(1);
        auto* rb = o.getComponent<Rigidbody2D>();
        c.change(o, *rb);
        frames(1);
        rb->setBodyType(BodyType::Dynamic);
        frames(1);
        rb->setVelocity({0.0f, 0.0f});
        rb->addImpulse({1.0f, 0.0f});
        EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-5f);  // an impulse of 1 on a mass of 2
    }
}

// The step looks only at colliders and bodies told that a field was written (and at those whose
// object moved), so every way of writing each field must tell it: the setter in code, the
// registry (what scenario `set`, effects and animations write through) and a template's copy
// (what the admin panel and the game's spawns make). Each row writes one value to an object
// that stood a step, and looks at what the world holds after the next one.
TEST_F(PhysicsTest, EveryWayOfWritingAColliderFieldOrBodySettingIsSeenAtTheNextStep) {
    auto fixture = [](GameObject& o) { return static_cast<b2Fixture*>(o.getComponent<Collider>()->fixture()); };
    auto body = [](GameObject& o) {
        return static_cast<physics_detail::Body*>(o.getComponent<Rigidbody2D>()->body())->body;  // it has a solid shape
    };
    auto solidAt = [this](glm::vec2 p, unsigned mask = kAllLayers) {
        return physics().overlapPoint(p, mask, false) != nullptr;
    };
    struct Case {
        const char* field;  // as data names it; "layer" is the object's
        Shape shape;
        glm::vec2 size;
        bool onBody;  // the field is the Rigidbody2D's
        nlohmann::json value;
        std::function<void(GameObject&)> write;  // the same value, in code
        std::function<bool(GameObject&)> seen;
    };
    const std::vector<Case> cases = {
        {"isTrigger", Shape::Box, {1, 1}, false, true,
         [](GameObject& o) { o.getComponent<Collider>()->setTrigger(true); },
         [&](GameObject&) { return !solidAt({0.0f, 0.0f}) && physics().overlapPoint({0.0f, 0.0f}) != nullptr; }},
        {"offset", Shape::Box, {1, 1}, false, {3, 0},
         [](GameObject& o) { o.getComponent<Collider>()->setOffset({3, 0}); },
         [&](GameObject&) { return solidAt({3.0f, 0.0f}) && !solidAt({0.0f, 0.0f}); }},
        {"friction", Shape::Box, {1, 1}, false, 0.9,
         [](GameObject& o) { o.getComponent<Collider>()->setFriction(0.9f); },
         [&](GameObject& o) { return fixture(o)->GetFriction() == 0.9f; }},
        {"bounciness", Shape::Box, {1, 1}, false, 0.7,
         [](GameObject& o) { o.getComponent<Collider>()->setBounciness(0.7f); },
         [&](GameObject& o) { return fixture(o)->GetRestitution() == 0.7f; }},
        {"size", Shape::Box, {1, 1}, false, {4, 1},
         [](GameObject& o) { o.getComponent<BoxCollider2D>()->setSize({4, 1}); },
         [&](GameObject&) { return solidAt({1.5f, 0.0f}); }},
        {"radius", Shape::Circle, {0.5f, 0}, false, 2,
         [](GameObject& o) { o.getComponent<CircleCollider2D>()->setRadius(2.0f); },
         [&](GameObject&) { return solidAt({1.5f, 0.0f}); }},
        {"size", Shape::Capsule, {1, 1}, false, {1, 4},
         [](GameObject& o) { o.getComponent<CapsuleCollider2D>()->setSize({1, 4}); },
         [&](GameObject&) { return solidAt({0.0f, 1.8f}); }},
        {"horizontal", Shape::Capsule, {3, 1}, false, true,
         [](GameObject& o) { o.getComponent<CapsuleCollider2D>()->setHorizontal(true); },
         [&](GameObject&) { return solidAt({1.4f, 0.0f}) && !solidAt({0.0f, 1.4f}); }},
        {"layer", Shape::Box, {1, 1}, false, "Ground", [](GameObject& o) { o.setLayer(layer("Ground")); },
         [&](GameObject&) { return solidAt({0.0f, 0.0f}, 1u << layer("Ground")); }},
        {"bodyType", Shape::Box, {1, 1}, true, "kinematic",
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic); },
         [&](GameObject& o) { return body(o)->GetType() == b2_kinematicBody; }},
        {"gravityScale", Shape::Box, {1, 1}, true, 2,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setGravityScale(2.0f); },
         [&](GameObject& o) { return body(o)->GetGravityScale() == 2.0f; }},
        {"mass", Shape::Box, {1, 1}, true, 3,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setMass(3.0f); },
         [&](GameObject& o) { return std::fabs(body(o)->GetMass() - 3.0f) < 1e-5f; }},
        {"linearDrag", Shape::Box, {1, 1}, true, 0.5,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setLinearDrag(0.5f); },
         [&](GameObject& o) { return body(o)->GetLinearDamping() == 0.5f; }},
        {"freezeRotation", Shape::Box, {1, 1}, true, false,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setFreezeRotation(false); },
         [&](GameObject& o) { return !body(o)->IsFixedRotation(); }},
        {"bullet", Shape::Box, {1, 1}, true, true,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setBullet(true); },
         [&](GameObject& o) { return body(o)->IsBullet(); }},
    };
    const char* shapeType[] = {"BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D"};
    enum class Way { Code, Registry, Template };
    for (const Case& c : cases) {
        for (Way way : {Way::Code, Way::Registry, Way::Template}) {
            const bool isLayer = std::string(c.field) == "layer";
            if (way == Way::Registry && isLayer) continue;  // not a component's field
            SCOPED_TRACE(std::string(c.field) + " on a " + shapeType[static_cast<int>(c.shape)] +
                         (way == Way::Code ? ", in code" : way == Way::Registry ? ", through the registry"
                                                                                 : ", by a template"));
            engine->newScene("test");
            GameObject* o = nullptr;
            if (way == Way::Template) {
                // An object that stood a step, and a copy of a template that has the value.
                make({.name = "other", .pos = {50, 0}});
                nlohmann::json collider = {{"type", shapeType[static_cast<int>(c.shape)]}};
                if (c.shape == Shape::Circle)
                    collider["radius"] = c.size.x;
                else
                    collider["size"] = {c.size.x, c.size.y};
                nlohmann::json rb = {{"type", "Rigidbody2D"}, {"gravityScale", 0}};
                nlohmann::json root = {{"name", "o"}};
                if (isLayer)
                    root["layer"] = c.value;
                else
                    (c.onBody ? rb : collider)[c.field] = c.value;
                root["components"] = nlohmann::json::array({collider});
                if (c.onBody) root["components"].insert(root["components"].begin(), rb);
                frames(1);
                const Template t("probe", "probe.json", root);
                o = scene().instantiate(t, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            } else {
                o = &make({.name = "o", .size = c.size,
                           .body = c.onBody ? std::optional(BodyType::Dynamic) : std::nullopt,
                           .shape = c.shape});
                frames(1);
                ASSERT_FALSE(c.seen(*o)) << "the value the row writes is not the one the object starts with";
                if (way == Way::Code) {
                    c.write(*o);
                } else {
                    NoRefs refs;
                    Component& target = c.onBody ? static_cast<Component&>(*o->getComponent<Rigidbody2D>())
                                                 : *o->getComponent<Collider>();
                    reflect::setField(target, c.field, c.value, refs);
                }
            }
            frames(1);
            EXPECT_TRUE(c.seen(*o));
        }
    }
}

// --- data and determinism --------------------------------------------------------------------

TEST_F(PhysicsTest, PhysicsJsonIsCheckedAndApplied) {
    // Engines on this bare directory fail to read its manifest and reset the layer table.
    const int player = layer("Player"), projectile = layer("Projectile");
    const auto dir = std::filesystem::temp_directory_path() / "pustosh_physics_test";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(defaultDataDir() / "layers.json", dir / "layers.json",
                               std::filesystem::copy_options::overwrite_existing);
    auto engineWith = [&](const std::string& text) {
        std::ofstream(dir / "physics.json") << text;
        return std::make_unique<Engine>(EngineConfig{dir, 1, true});
    };
    struct Bad {
        const char* text;
        const char* mentions;
    };
    const Bad bad[] = {
        {R"({"gravity": [0]})", "\"gravity\" must be [x, y]"},
        {R"({"ignore": [["Player"]]})", "ignore entry 0"},
        {R"({"ignore": [["Player", "Projectile"], ["Player", "Nope"]]})", "ignore entry 1 [\"Player\",\"Nope\"]: unknown layer 'Nope'"},
        {R"({"gravity": [0, -9.81], "gravty": 1})", "unknown key 'gravty'"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Bad& b : bad) {
        try {
            engineWith(b.text);
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const reflect::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("physics.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
    auto e = engineWith(R"({"gravity": [1, -5], "ignore": [["Player", "Projectile"]]})");
    PhysicsWorld& w = e->scene().physics();
    EXPECT_EQ(w.gravity(), glm::vec2(1, -5));
    EXPECT_FALSE(w.layersCollide(player, projectile));
    EXPECT_FALSE(w.layersCollide(projectile, player));
    EXPECT_TRUE(w.layersCollide(player, player));
    EXPECT_EQ(w.collisionMask(player) & (1u << projectile), 0u);
    e.reset();
    std::filesystem::remove_all(dir);
}

// The same scene stepped the same number of times ends in the same place, bit for bit.
// A body that has no solid shape goes without a Box2D body (the physics world keeps its state
// and steps it itself) until it gets one. Each row runs the same things done to such a body twice,
// once that way and once with a Box2D body from the start, among solid bodies made before and
// after it, and compares where every body is, how fast it goes and whether it sleeps, bit for bit,
// after every step.
TEST_F(PhysicsTest, ABodyWithoutABox2DBodyMovesBitForBitAsOneWithIt) {
    struct Case {
        const char* name;
        std::function<void(int frame, GameObject& o, Rigidbody2D& rb)> act;  // before each frame
    };
    auto solidLater = [](GameObject& o) {
        auto* c = o.addComponent<BoxCollider2D>();
        c->setSize({0.6f, 0.4f});
    };
    const std::vector<Case> cases = {
        {"at rest", [](int, GameObject&, Rigidbody2D&) {}},
        {"pushed by code",
         [](int f, GameObject& o, Rigidbody2D&) {
             o.transform().setPosition({1.0f + 0.37f * static_cast<float>(f), 2.0f - 0.11f * static_cast<float>(f), 0.0f});
             if (f % 7 == 3) o.transform().setRotation(glm::angleAxis(0.3f * static_cast<float>(f), glm::vec3(0, 0, 1)));
         }},
        {"pushed by code while it moves",
         [](int f, GameObject& o, Rigidbody2D& rb) {
             if (f == 0) rb.setVelocity({1.0f, 0.5f});
             if (f % 3 == 1) o.transform().setPosition({0.2f * static_cast<float>(f), 1.0f, 0.0f});
             if (f == 30) rb.setGravityScale(1.0f);
         }},
        {"a velocity, then none",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) rb.setVelocity({3.0f, -1.3f});
             if (f == 20) rb.setVelocity({0.0f, 0.0f});
         }},
        {"too slow to stay awake, then woken",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) rb.setVelocity({0.005f, -0.002f});
             if (f == 45) rb.setVelocity({1.0f, 0.5f});
         }},
        {"a force for some steps",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f < 10) rb.addForce({5.0f, 2.0f + static_cast<float>(f)});
         }},
        {"a mass and an impulse",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) rb.setMass(2.5f);
             if (f == 3 || f == 30) rb.addImpulse({1.0f, 0.7f});
         }},
        {"gravity and drag",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) {
                 rb.setGravityScale(1.0f);
                 rb.setLinearDrag(0.7f);
             }
             if (f == 25) rb.setGravityScale(-0.5f);
         }},
        {"faster than a step may carry it, turning",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) {
                 rb.setFreezeRotation(false);
                 rb.setVelocity({400.0f, -300.0f});
                 rb.setAngularVelocity(20000.0f);
             }
             if (f == 5) rb.setAngularVelocity(90.0f);
         }},
        {"body type changes",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) rb.setVelocity({2.0f, 0.5f});
             if (f == 10) rb.setBodyType(BodyType::Kinematic);
             if (f == 15) rb.setVelocity({-1.0f, 0.25f});
             if (f == 20) rb.setBodyType(BodyType::Static);
             if (f == 30) {
                 rb.setBodyType(BodyType::Dynamic);
                 rb.setGravityScale(1.0f);
             }
         }},
        {"a kinematic mover",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) rb.setBodyType(BodyType::Kinematic);
             rb.movePosition({0.1f * static_cast<float>(f), 0.05f * static_cast<float>(f)});
             if (f == 30) rb.movePosition({40.0f, 3.0f});  // too far for a step: it jumps
         }},
        {"given a solid shape while falling",
         [&](int f, GameObject& o, Rigidbody2D& rb) {
             if (f == 0) {
                 rb.setGravityScale(1.0f);
                 rb.setFreezeRotation(false);
                 rb.setAngularVelocity(45.0f);
             }
             if (f == 12) solidLater(o);
         }},
        {"its trigger area made solid",
         [](int f, GameObject& o, Rigidbody2D& rb) {
             if (f == 0) rb.setGravityScale(1.0f);
             if (f == 8) o.getComponent<Collider>()->setTrigger(false);
         }},
        {"switched off and on",
         [](int f, GameObject&, Rigidbody2D& rb) {
             if (f == 0) rb.setVelocity({1.5f, 0.0f});
             if (f == 10) rb.setEnabled(false);
             if (f == 20) {
                 rb.setEnabled(true);
                 rb.setGravityScale(1.0f);
             }
         }},
    };
    auto bits = [](float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    // Per frame: every body's place and turn, and the tested body's velocities and sleep.
    auto run = [&](const Case& c, bool everyBodyInBox2D, bool& wentWithout) {
        engine->newScene("test");
        physics().impl().everyBodyInBox2D = everyBodyInBox2D;
        make({.name = "ground", .pos = {0, -3}, .size = {60, 2}});
        std::vector<GameObject*> all;
        auto solid = [&](const char* name, glm::vec2 at) {
            GameObject& s = make({.name = name, .pos = at, .size = {0.5f, 0.5f}, .body = BodyType::Dynamic});
            s.getComponent<Rigidbody2D>()->setGravityScale(1.0f);
            all.push_back(&s);
        };
        solid("before", {0.2f, 0.0f});
        GameObject& o = make({.name = "o", .pos = {0.0f, 1.0f}, .trigger = true, .body = BodyType::Dynamic});
        all.push_back(&o);
        solid("after", {0.1f, 2.0f});
        auto* rb = o.getComponent<Rigidbody2D>();
        frames(1);
        wentWithout = static_cast<physics_detail::Body*>(rb->body())->body == nullptr;
        std::vector<std::uint32_t> trace;
        for (int f = 0; f < 60; ++f) {
            c.act(f, o, *rb);
            frames(1);
            for (GameObject* g : all) {
                const glm::vec3 p = g->transform().position();
                for (float v : {p.x, p.y, g->transform().eulerAngles().z}) trace.push_back(bits(v));
            }
            const glm::vec2 v = rb->velocity(), p = rb->position();
            for (float x : {v.x, v.y, rb->angularVelocity(), p.x, p.y}) trace.push_back(bits(x));
            auto* r = static_cast<physics_detail::Body*>(rb->body());
            trace.push_back(r ? (r->with([](const auto& b) { return b.IsAwake(); }) ? 1u : 0u) : 2u);
        }
        return trace;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool without = false, withBody = false;
        const auto fast = run(c, false, without);
        const auto box2d = run(c, true, withBody);
        EXPECT_TRUE(without);
        EXPECT_FALSE(withBody);
        ASSERT_EQ(fast.size(), box2d.size());
        const auto diff = std::mismatch(fast.begin(), fast.end(), box2d.begin());
        EXPECT_TRUE(diff.first == fast.end())
            << "first difference in frame " << (diff.first - fast.begin()) / 15 << ", value "
            << (diff.first - fast.begin()) % 15;
    }
}

TEST_F(PhysicsTest, SteppingIsDeterministic) {
    auto run = [&] {
        engine = std::make_unique<Engine>(EngineConfig{defaultDataDir(), 7, true});
        engine->data().loadManifest();
        engine->newScene("det");
        make({.name = "ground", .tag = "Ground", .pos = {0, -1}, .size = {40, 2}});
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 30; ++i) {
            const float x = static_cast<float>(engine->random().range(-50, 50)) / 10.0f;
            const float y = 1.0f + static_cast<float>(i) * 0.7f;
            GameObject& o = make({.name = "b" + std::to_string(i), .tag = "Wall", .pos = {x, y},
                                  .size = {0.4f + 0.02f * static_cast<float>(i % 5), 0.5f},
                                  .body = BodyType::Dynamic, .shape = i % 3 == 0 ? Shape::Circle : Shape::Box});
            auto* rb = o.getComponent<Rigidbody2D>();
            rb->setGravityScale(1.0f);
            rb->setFreezeRotation(i % 2 == 0);
            bodies.push_back(&o);
        }
        frames(300);
        std::uint64_t h = 1469598103934665603ull;
        for (GameObject* o : bodies) {
            const glm::vec3 p = o->transform().position();
            const glm::vec3 r = o->transform().eulerAngles();
            for (float f : {p.x, p.y, r.z}) {
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
        return h;
    };
    const std::uint64_t first = run();
    EXPECT_EQ(run(), first);
}

// A body's collider list keeps attach order through every way of taking one out: the first
// (kept in the list itself), one of the rest, the last, one not listed, and lists that grow.
TEST(BodyColliderListTest, KeepsAttachOrderThroughAddsAndRemovals) {
    using physics_detail::Body;
    using physics_detail::Proxy;
    std::array<Proxy*, 7> p{};
    for (size_t i = 0; i < p.size(); ++i) p[i] = reinterpret_cast<Proxy*>(std::uintptr_t{0x100} * (i + 1));
    struct Op {
        bool add;
        int which;
    };
    struct Case {
        const char* name;
        std::vector<Op> ops;
    };
    const std::vector<Case> cases = {
        {"one added and taken out", {{true, 0}, {false, 0}}},
        {"first of three out", {{true, 0}, {true, 1}, {true, 2}, {false, 0}}},
        {"middle of three out", {{true, 0}, {true, 1}, {true, 2}, {false, 1}}},
        {"last of three out", {{true, 0}, {true, 1}, {true, 2}, {false, 2}}},
        {"one not listed", {{true, 0}, {true, 1}, {false, 5}, {false, 5}}},
        {"out of an empty list", {{false, 0}}},
        {"grown then emptied from the front",
         {{true, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5}, {false, 0}, {false, 1}, {false, 2},
          {false, 3}, {false, 4}, {false, 5}}},
        {"grown then emptied from the back",
         {{true, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 4}, {false, 4}, {false, 3}, {false, 2}, {false, 1},
          {false, 0}}},
        {"emptied and filled again",
         {{true, 0}, {true, 1}, {false, 0}, {false, 1}, {true, 2}, {true, 3}, {true, 6}, {false, 3}, {true, 0}}},
    };
    for (const Case& c : cases) {
        Body body;
        std::vector<Proxy*> want;
        for (size_t step = 0; step < c.ops.size(); ++step) {
            Proxy* x = p[static_cast<size_t>(c.ops[step].which)];
            if (c.ops[step].add) {
                body.addProxy(x);
                want.push_back(x);
            } else {
                body.eraseProxy(x);
                want.erase(std::remove(want.begin(), want.end(), x), want.end());
            }
            std::vector<Proxy*> got;
            body.forEachProxy([&](Proxy* y) { got.push_back(y); });
            EXPECT_EQ(got, want) << c.name << ", step " << step;
        }
    }
}

}  // namespace
}  // namespace pustosh::test
