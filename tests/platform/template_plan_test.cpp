// Templates are built once, when they are loaded and checked, and every further copy is made
// from that build: each copy's references point at its own objects, nested instances and their
// overrides come out as written, a copy equals a build from the template's JSON, and bad
// templates are still rejected with the file, object and field.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/app/state_hash.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/binding.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/render/shape_sprite.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// A value whose codec resolves a path that the loader cannot see inside it.
struct PlanHidden {
    int n = 0;
    Ref<GameObject> who;
};

}  // namespace
}  // namespace pustosh::test

namespace pustosh::reflect {
template <>
struct Codec<test::PlanHidden> {
    static std::string name() { return "planHidden"; }
    static json get(const test::PlanHidden& h) {
        return {{"n", h.n}, {"who", Codec<Ref<GameObject>>::get(h.who)}};
    }
    static void set(test::PlanHidden& h, const json& j, RefContext& ctx) {
        if (!j.is_object() || !j.contains("n") || !j.contains("who"))
            typeMismatch("{\"n\": n, \"who\": path}", j);
        Codec<int>::set(h.n, j.at("n"), ctx);
        Codec<Ref<GameObject>>::set(h.who, j.at("who"), ctx);
    }
};
}  // namespace pustosh::reflect

namespace pustosh::test {
namespace {

class PlanMark : public Component {
  public:
    int n = 0;
    void Ping() { ++n; }
};

class PlanProbe : public Component {
  public:
    int count = 0;
    Ref<GameObject> target;
    Ref<PlanMark> mark;
    std::vector<Ref<GameObject>> list;
    OpBinding onHit;
    PlanHidden hidden;
    TemplateRef spawn;
    Ref<GameObject> aimed;  // behind the "aim" property
    int aimSets = 0;
};

PUSTOSH_REGISTER {
    reflect::type<PlanMark>("PlanMark", "test").field("n", &PlanMark::n).op("Ping", &PlanMark::Ping);
    reflect::type<PlanProbe>("PlanProbe", "test")
        .field("count", &PlanProbe::count)
        .field("target", &PlanProbe::target)
        .field("mark", &PlanProbe::mark)
        .field("list", &PlanProbe::list)
        .field("onHit", &PlanProbe::onHit)
        .field("hidden", &PlanProbe::hidden)
        .field("spawn", &PlanProbe::spawn)
        .property<Ref<GameObject>>(
            "aim", [](const PlanProbe& p) { return p.aimed; },
            [](PlanProbe& p, const Ref<GameObject>& r) {
                p.aimed = r;
                ++p.aimSets;
            });
}

void collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.children()) collect(*c, out);
}

// Everything a build leaves in a tree, a line per object: the objects in tree order with tag,
// layer, activity, local placement and every component's fields as data writes them, then the
// objects' paths in creation order.
std::string dump(GameObject& root) {
    std::vector<GameObject*> tree;
    collect(root, tree);
    std::string out;
    for (GameObject* o : tree) {
        const Transform& t = o->transform();
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : o->components()) {
            nlohmann::json cj = {{"type", c->typeName()}, {"enabled", c->enabled()}};
            if (c->type())
                for (auto& f : c->type()->fields) cj[f.name] = f.get(*c);
            comps.push_back(cj);
        }
        out +=
            nlohmann::json{
                {"path", o->path()},
                {"tag", o->tag()},
                {"layer", o->layer()},
                {"active", o->activeSelf()},
                {"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                {"rotation",
                 {t.localRotation().w, t.localRotation().x, t.localRotation().y, t.localRotation().z}},
                {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}},
                {"components", comps}}
                .dump() +
            "\n";
    }
    std::sort(tree.begin(), tree.end(), [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
    for (GameObject* o : tree) out += "created " + o->path() + "\n";
    return out;
}

class TemplatePlanTest : public EngineTest {
  protected:
    void useFixtureData() {
        engine = std::make_unique<Engine>(
            EngineConfig{std::string(PUSTOSH_FIXTURES_DIR) + "/template_plan", 1, true});
        engine->data().loadManifest();
        engine->newScene("test");
    }
    // A copy made from the compiled template against one built from its JSON.
    void expectCopyMatchesJsonBuild(const std::string& name) {
        SCOPED_TRACE(name);
        auto t = engine->data().templ(name);
        ASSERT_TRUE(t);
        ASSERT_NE(t->plan(), nullptr) << "a loaded template is compiled";
        const Template fromJson(t->name(), t->file(), t->root());
        ASSERT_EQ(fromJson.plan(), nullptr);
        Scene& s = engine->newScene("compare");
        const std::string planned = dump(*engine->data().buildTemplate(s, *t, nullptr));
        const std::string built = dump(*engine->data().buildTemplate(s, fromJson, nullptr));
        EXPECT_EQ(planned, built);
    }
    std::string loadError(const std::string& name) {
        try {
            engine->data().templ(name);
        } catch (const reflect::DataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TemplatePlanTest, EachCopyPointsAtItsOwnObjects) {
    useFixtureData();
    auto t = engine->data().templ("probe");
    ASSERT_TRUE(t);
    GameObject* a = scene().instantiate(*t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b = scene().instantiate(*t, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    // The first copy goes before the second is looked at: nothing in the second may lean on it.
    const Ref<GameObject> first(a);
    scene().destroy(a);
    engine->frame(0.02f);
    ASSERT_FALSE(first);

    GameObject* arm = b->findChild("Arm");
    GameObject* hand = b->findChild("Arm/Hand");
    GameObject* part = b->findChild("Part");
    ASSERT_TRUE(arm && hand && part);
    auto* p = b->getComponent<PlanProbe>();
    EXPECT_EQ(p->count, 2);
    EXPECT_EQ(p->target.get(), hand);
    // A component reference takes the named object's component of that type, here its second.
    EXPECT_EQ(p->mark.get(), arm->getComponent<PlanMark>());
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].get(), b);
    EXPECT_EQ(p->list[1].get(), part->findChild("Tip"));
    EXPECT_FALSE(p->list[2]);
    EXPECT_EQ(p->hidden.n, 4);
    EXPECT_EQ(p->hidden.who.get(), arm);
    EXPECT_EQ(p->aimed.get(), hand);
    EXPECT_EQ(p->aimSets, 1);
    EXPECT_EQ(p->spawn, engine->data().templ("part"));
    ASSERT_TRUE(p->onHit.fire());
    EXPECT_EQ(arm->getComponent<PlanMark>()->n, 2);

    // The nested instance: its own reference inside it, and the outer file's override, which
    // names an object of the outer file.
    auto* inner = part->getComponent<PlanProbe>();
    EXPECT_EQ(inner->target.get(), arm);
    ASSERT_EQ(inner->list.size(), 1u);
    EXPECT_EQ(inner->list[0].get(), part->findChild("Tip"));
    EXPECT_EQ(part->findChild("Tip")->getComponent<PlanMark>()->n, 7);
    EXPECT_EQ(part->tag(), "Part");
    EXPECT_FLOAT_EQ(part->transform().position().y, 3.0f);
}

TEST_F(TemplatePlanTest, ACopyMatchesABuildFromTheTemplatesJson) {
    useFixtureData();
    expectCopyMatchesJsonBuild("probe");
    expectCopyMatchesJsonBuild("part");
}

TEST_F(TemplatePlanTest, ACopyOfEveryShippedTemplateMatchesABuildFromItsJson) {
    for (const auto& name : engine->data().templateNames()) expectCopyMatchesJsonBuild(name);
}

// The component type names a template's JSON uses, nested templates left out.
void typesIn(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.contains("components"))
        for (auto& c : j["components"]) out.push_back(c["type"].get<std::string>());
    if (j.contains("children"))
        for (auto& c : j["children"]) typesIn(c, out);
}

bool copiedFromPrototype(const std::string& typeName) {
    const auto* t = reflect::Registry::instance().find(typeName);
    return t && t->copy;
}

// Classes registered as copied from prototypes: a copy made so equals one whose fields were set one
// by one (every field, an override from an outer template, a disabled component, an inactive
// object), and a scene of copies plays as a scene of field-by-field ones.
TEST_F(TemplatePlanTest, ACopyFromAPrototypeEqualsAFieldByFieldCopy) {
    useFixtureData();
    auto t = engine->data().templ("copied");
    ASSERT_TRUE(t);
    std::vector<std::string> used;
    typesIn(t->root(), used);
    // Every class that takes the prototype path is in the fixture, with its fields set.
    for (const reflect::TypeInfo* type : reflect::Registry::instance().types()) {
        if (!type->copy) continue;
        EXPECT_NE(std::find(used.begin(), used.end(), type->name), used.end())
            << type->name << " is copied from prototypes: give it a component in templates/copied.json";
    }
    const auto copied = static_cast<size_t>(std::count_if(used.begin(), used.end(), copiedFromPrototype));
    // All but the component holding a reference (PlanProbe, not such a class) come from prototypes.
    EXPECT_EQ(copied + 1, used.size());
    EXPECT_EQ(prototypeComponents(*t), copied);
    EXPECT_EQ(prototypeComponents(*engine->data().templ("copied_outer")), copied);
    expectCopyMatchesJsonBuild("copied");
    expectCopyMatchesJsonBuild("copied_outer");

    // A copy has its own creation numbers, and joins the world and the draw list only when alive.
    Scene& s = engine->newScene("identity");
    GameObject* a = engine->data().buildTemplate(s, *t, nullptr);
    GameObject* b = engine->data().buildTemplate(s, *t, nullptr);
    auto* boxA = a->getComponent<BoxCollider2D>();
    auto* boxB = b->getComponent<BoxCollider2D>();
    auto* spriteA = a->getComponent<ShapeSprite>();
    auto* spriteB = b->getComponent<ShapeSprite>();
    ASSERT_TRUE(boxA && boxB && spriteA && spriteB);
    EXPECT_LT(boxA->serial(), boxB->serial());
    EXPECT_LT(spriteA->creationSeq(), spriteB->creationSeq());
    EXPECT_FALSE(boxB->inWorld());
    EXPECT_FALSE(spriteB->registered());
    s.bringToLife(*b);
    EXPECT_TRUE(spriteB->registered());
    EXPECT_FALSE(spriteA->registered());

    // The same frames of two engines of one seed, one making its copies from the prepared template
    // and one from the template's JSON, each frame's state hash alike.
    auto run = [](bool planned) {
        Engine e(EngineConfig{std::string(PUSTOSH_FIXTURES_DIR) + "/template_plan", 7, true});
        e.data().loadManifest();
        Scene& scene = e.newScene("play");
        for (const char* name : {"copied", "copied_outer"}) {
            auto loaded = e.data().templ(name);
            const Template fromJson(loaded->name(), loaded->file(), loaded->root());
            for (int i = 0; i < 3; ++i) {
                GameObject* root = e.data().buildTemplate(scene, planned ? *loaded : fromJson, nullptr);
                root->transform().setPosition({static_cast<float>(i) * 0.5f, 1.0f, 0.0f});
                scene.bringToLife(*root);
            }
        }
        std::vector<std::uint64_t> hashes;
        for (int f = 0; f < 40; ++f) {
            e.frame(0.02f);
            hashes.push_back(stateHash(e.scene()));
        }
        return hashes;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST_F(TemplatePlanTest, BadTemplatesAreRejectedWithTheirFileObjectAndField) {
    useFixtureData();
    struct Case {
        const char* templ;
        const char* expected;
    } cases[] = {
        {"bad_count",
         "templates/bad_count.json: object 'Bad/Inner': component 'PlanProbe': field 'count': expected an "
         "integer"},
        {"bad_target",
         "templates/bad_target.json: object 'Bad': component 'PlanProbe': field 'target': no object at path "
         "'Bad/Nowhere'"},
        {"bad_override",
         "templates/bad_override.json: object 'Bad/P': override 'Tip:PlanMark.n': expected an integer"},
        {"loop", "templates/loop.json: object 'Again': template 'loop' contains itself"},
    };
    for (auto& c : cases) {
        const std::string err = loadError(c.templ);
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.templ << ": " << err;
    }
    // A rejected template is not kept half-made: asking again reports the same error.
    EXPECT_EQ(loadError("bad_count"), loadError("bad_count"));
}

}  // namespace
}  // namespace pustosh::test
