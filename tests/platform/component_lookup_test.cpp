// Finding a component by class: the first one that is of the class or derives from it, the same
// answer on the first question and on every later one (the cast is remembered per class), also
// for classes whose component part does not start at their address.
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
// A component whose Component part sits after another base.
struct Mark {
    virtual ~Mark() = default;
    int mark = 7;
};
class Marked : public Mark, public Base {};

class ComponentLookupTest : public EngineTest {};

TEST_F(ComponentLookupTest, FirstComponentOfTheClassOrDerivedOnEveryAsking) {
    GameObject& a = scene().createObject("a");
    Other* other = a.addComponent<Other>();
    Marked* marked = a.addComponent<Marked>();
    Derived* derived = a.addComponent<Derived>();
    GameObject& b = scene().createObject("b");
    Derived* onlyDerived = b.addComponent<Derived>();
    scene().bringToLife(a);
    scene().bringToLife(b);
    for (int asking = 0; asking < 3; ++asking) {
        SCOPED_TRACE(asking);
        EXPECT_EQ(a.getComponent<Other>(), other);
        EXPECT_EQ(a.getComponent<Base>(), static_cast<Base*>(marked));  // the first that derives
        EXPECT_EQ(a.getComponent<Marked>(), marked);
        EXPECT_EQ(a.getComponent<Mark>(), static_cast<Mark*>(marked));  // a base beside Component
        EXPECT_EQ(a.getComponent<Mark>()->mark, 7);
        EXPECT_EQ(a.getComponent<Derived>(), derived);
        EXPECT_EQ(b.getComponent<Base>(), static_cast<Base*>(onlyDerived));
        EXPECT_EQ(b.getComponent<Marked>(), nullptr);
        EXPECT_EQ(b.getComponent<Other>(), nullptr);
    }
    // A removed component is passed over.
    scene().destroy(marked);
    scene().flushRemovals();
    EXPECT_EQ(a.getComponent<Base>(), static_cast<Base*>(derived));
    EXPECT_EQ(a.getComponent<Mark>(), nullptr);
}

}  // namespace
}  // namespace pustosh::test
