// A soldier's nearest-object holder: it keeps the object the scene's index finds, and tells the
// very object it holds from a newer one made in the memory of a removed one.
#include <gtest/gtest.h>

#include "npc/nearest.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class NearestTest : public EngineTest {
protected:
    int near = -1;
    void SetUp() override {
        EngineTest::SetUp();
        declareTags({"Near"});
        near = *TagTable::instance().find("Near");
    }
    GameObject& make(float x) {
        GameObject& o = scene().createObject("n");
        o.setTag("Near");
        o.transform().setLocalPosition({x, 0.0f, 0.0f});
        scene().bringToLife(o);
        return o;
    }
};

TEST_F(NearestTest, ANewObjectWhereTheHeldOneWasIsHeldAsNew) {
    const glm::vec3 from{0.0f, 0.0f, 0.0f};
    // The first object is held as a search finds it, or as a saved scene sets it.
    for (const bool bySearch : {true, false}) {
        SCOPED_TRACE(bySearch ? "held by a search" : "held as set");
        engine->newScene("test");
        Nearest n;
        GameObject& a = make(1.0f);
        if (bySearch) {
            ASSERT_EQ(n.refresh(scene(), near, from), &a);
        } else {
            n.hold(Ref<GameObject>(&a));
        }
        EXPECT_EQ(n.refresh(scene(), near, from), &a);  // the same object stays held
        EXPECT_EQ(n.get(), &a);
        // Others of the tag coming, moving and going change nothing while it is the nearest.
        GameObject& far = make(9.0f);
        EXPECT_EQ(n.refresh(scene(), near, from), &a);
        far.transform().setLocalPosition({7.0f, 0.0f, 0.0f});
        EXPECT_EQ(n.refresh(scene(), near, from), &a);
        scene().destroy(&far);
        frames(1);
        EXPECT_EQ(n.refresh(scene(), near, from), &a);
        EXPECT_EQ(n.refresh(scene(), near, from), &a);

        const void* where = &a;
        scene().destroy(&a);
        frames(1);
        EXPECT_EQ(n.get(), nullptr);
        // Objects made until one takes the removed one's memory; only that one carries the tag.
        GameObject* b = nullptr;
        for (int i = 0; i < 64 && !b; ++i) {
            GameObject& o = scene().createObject("filler");
            if (&o == where) b = &o;
        }
        if (!b) GTEST_SKIP() << "no new object took the removed one's memory (the block pool is off)";
        b->setTag("Near");
        b->transform().setLocalPosition({2.0f, 0.0f, 0.0f});
        scene().bringToLife(*b);

        EXPECT_EQ(n.refresh(scene(), near, from), b);
        EXPECT_EQ(n.get(), b);  // held alive, not through the removed object's token
        b->setTag("Untagged");  // an empty tag keeps what is held
        EXPECT_EQ(n.refresh(scene(), near, from), b);
        scene().destroy(b);
        frames(1);
        EXPECT_EQ(n.refresh(scene(), near, from), nullptr);
    }
}

}  // namespace
}  // namespace pustosh::test
