// The checked loader: references, templates, overrides, and clear errors for bad data.
#include <gtest/gtest.h>

#include "platform/reflect/type_builder.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// Runs the data loader against a component whose fields span numbers, a flag, text, a vector, an
// object reference, a template reference and a list. Each test gets its own engine on the fixtures
// directory with the manifest already read. Tests then either load the fixture scenes by name and
// inspect the resulting objects, or pass inline JSON through errorOf and compare the message.
// Names and numbers expected of the loaded scenes come from those fixture files, so the two must
// change together.
class TestFields : public Component {
public:
    int count = 0;
    float speed = 1.5f;
    bool armed = false;
    std::string label;
    glm::vec3 point{0.0f};
    // Data gives this as an object path; one that matches no object is an error.
    Ref<GameObject> target;
    TemplateRef bullet;
    std::vector<int> codes;
};

// Scene data, override keys and the expected messages use these strings, so renaming one here
// breaks the error table below.
PUSTOSH_REGISTER {
    reflect::type<TestFields>("TestFields", "test")
        .field("count", &TestFields::count)
        .field("speed", &TestFields::speed)
        .field("armed", &TestFields::armed)
        .field("label", &TestFields::label)
        .field("point", &TestFields::point)
        .field("target", &TestFields::target)
        .field("bullet", &TestFields::bullet)
        .field("codes", &TestFields::codes);
}

class LoaderTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        // The registry is a single instance shared by the tests in this process, so it is reset
        // before each new engine is built.
        reflect::Registry::instance().resetStatics();
        engine = std::make_unique<Engine>(EngineConfig{std::string(PUSTOSH_FIXTURES_DIR) + "/data", 1, true});
        engine->data().loadManifest();
    }
    // The error message of loading `objects` into a fresh scene, or "" when it loads.
    std::string errorOf(const std::string& objects) {
        Scene& s = engine->newScene("t");
        try {
            // Malformed JSON throws nlohmann's own exception, which the handler below does not
            // catch, so a typo in a case fails the test instead of passing as a loader error.
            auto doc = nlohmann::json::parse("{\"objects\": " + objects + "}");
            engine->data().buildSceneFromJson(s, doc, "bad.json");
        } catch (const reflect::DataError& e) {
            return e.what();
        }
        // No expected text is found in an empty string, so bad data that loads without complaint
        // fails its case.
        return "";
    }
};

TEST_F(LoaderTest, SceneWithForwardReferencesTemplatesAndOverrides) {
    engine->loadSceneNow("first");
    Scene& s = engine->scene();
    auto* holder = s.find("Holder")->getComponent<TestFields>();
    ASSERT_TRUE(holder->target);
    EXPECT_EQ(holder->target.get(), s.find("Other/Child"));
    // ASSERT stops the test here, before the next line would follow an empty reference.
    ASSERT_TRUE(holder->bullet);
    EXPECT_EQ(holder->bullet->name(), "bullet");
    EXPECT_EQ(holder->count, 3);

    GameObject* placed = s.find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->tag(), "Bullet");
    // The field's default is 0, so 9 can only have come from data.
    EXPECT_EQ(placed->getComponent<TestFields>()->count, 9);
    EXPECT_EQ(placed->findChild("Tip")->getComponent<TestFields>()->label, "остриё");
    // A reference inside a template points into its own instance.
    EXPECT_EQ(placed->getComponent<TestFields>()->target.get(), placed->findChild("Tip"));
    EXPECT_FLOAT_EQ(placed->transform().position().x, 5.0f);
}

TEST_F(LoaderTest, TemplatesInstantiateAtAPointWithARotationOrUnderAParent) {
    engine->loadSceneNow("first");
    Scene& s = engine->scene();
    auto t = engine->data().templ("bullet");
    // A 90 degree turn about z takes up (0, 1) to (-1, 0), so the tip lands at x = 3 - 0.5 = 2.5.
    GameObject* a = s.instantiate(*t, {3, 4, 0}, Transform::eulerToQuat({0, 0, 90}));
    EXPECT_NEAR(a->transform().position().x, 3.0f, 1e-5);
    EXPECT_NEAR(a->transform().eulerAngles().z, 90.0f, 1e-3);
    // The tip sits 0.5 along the instance's up, which now points to -x.
    EXPECT_NEAR(a->findChild("Tip")->transform().position().x, 2.5f, 1e-5);
    EXPECT_TRUE(a->activeInHierarchy());
    // The two are the scene's own "Placed" and a; the count has to come before b is created.
    EXPECT_EQ(s.findAllWithTag("Bullet").size(), 2u);

    GameObject* parent = s.find("Other");
    GameObject* b = s.instantiate(*t, parent);
    EXPECT_EQ(b->parent(), parent);
    EXPECT_EQ(b->getComponent<TestFields>()->target.get(), b->findChild("Tip"));
}

TEST_F(LoaderTest, ScenesLoadByNameAndByListPosition) {
    engine->loadSceneNow("first");
    EXPECT_EQ(engine->sceneIndex(), 0);
    engine->requestSceneOffset(1);
    // Scene requests are checked after a frame has run, unlike loadSceneNow, whose result is
    // checked straight away.
    engine->frame(0.02f);
    EXPECT_EQ(engine->scene().name(), "second");
    EXPECT_NE(engine->scene().find("Only"), nullptr);
    engine->requestSceneOffset(1);  // past the end: stays
    engine->frame(0.02f);
    EXPECT_EQ(engine->scene().name(), "second");
    engine->requestScene("first");
    engine->frame(0.02f);
    EXPECT_EQ(engine->scene().name(), "first");
}

TEST_F(LoaderTest, BadDataIsRejectedWithAMessageNamingWhatAndWhere) {
    struct Case {
        const char* objects;
        // Matched as a substring, so a row may leave out the leading file and object. List items
        // count from 0: in [1, "two"] the bad one is item 1.
        const char* expected;
    } cases[] = {
        {R"([{"name": "P", "components": [{"type": "TestFields", "sped": 3}]}])",
         "bad.json: object 'P': component 'TestFields': unknown field 'sped'"},
        {R"([{"name": "P", "children": [{"name": "Q", "components": [{"type": "TestFields", "count": "x"}]}]}])",
         "bad.json: object 'P/Q': component 'TestFields': field 'count': expected an integer"},
        {R"([{"name": "P", "components": [{"type": "NoSuchThing"}]}])",
         "bad.json: object 'P': unknown component 'NoSuchThing'"},
        {R"([{"name": "P", "tag": "Enemmy"}])", "bad.json: object 'P': unknown tag 'Enemmy'"},
        {R"([{"name": "P", "layer": "Water"}])", "bad.json: object 'P': unknown layer 'Water'"},
        {R"([{"name": "P", "components": [{"type": "TestFields", "target": "Nobody"}]}])",
         "field 'target': no object at path 'Nobody'"},
        {R"([{"name": "P", "components": [{"type": "TestFields", "bullet": "rocket"}]}])",
         "field 'bullet': no template named 'rocket'"},
        {R"([{"name": "P", "template": "rocket"}])", "object 'P': no template named 'rocket'"},
        {R"([{"name": "P", "colour": 1}])", "bad.json: object 'P': unknown key 'colour'"},
        {R"([{"name": "P", "components": [{"type": "TestFields", "count": 3000000000}]}])",
         "expected a 32-bit integer"},
        {R"([{"name": "P", "components": [{"type": "TestFields", "codes": [1, "two"]}]}])",
         "field 'codes': item 1: expected an integer"},
        {R"([{"name": "P", "template": "bullet", "override": {"TestFields.nope": 1}}])",
         "override 'TestFields.nope': unknown field 'nope'"},
        {R"([{"tag": "Enemy"}])", "object has no name"},
    };
    for (auto& c : cases) {
        std::string err = errorOf(c.objects);
        EXPECT_NE(err.find(c.expected), std::string::npos) << "data: " << c.objects << "\nerror: " << err;
    }
}

TEST_F(LoaderTest, AFailedSceneLoadKeepsTheOpenScene) {
    engine->loadSceneNow("first");
    EXPECT_THROW(engine->loadSceneNow("missing"), reflect::DataError);
    EXPECT_THROW(engine->loadSceneNow("../etc"), reflect::DataError);
    EXPECT_EQ(engine->scene().name(), "first");
    // The name alone could survive a load that had already emptied the scene, so an object is
    // looked up too.
    EXPECT_NE(engine->scene().find("Holder"), nullptr);
}

}  // namespace
}  // namespace pustosh::test
