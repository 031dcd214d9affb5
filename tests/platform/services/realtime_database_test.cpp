// The realtime tree: key checks, value conversions, and the embedded store's writes and reads
// (order, replaced subtrees, hand-over between frames).
#include <gtest/gtest.h>

#include "platform/services/embedded_store.hpp"
#include "platform/services/scripted_services.hpp"
#include "platform/services/service_support.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

TEST(DatabaseKeys, TypedTextThatCannotBeAKeyIsRefusedAndWritesNothing) {
    struct Case {
        std::string key;
        bool ok;
    };
    const Case cases[] = {
        {"Вася", true},
        {"player_1", true},
        {"a b", true},
        {"", false},
        {"a.b", false},
        {"a$b", false},
        {"a#b", false},
        {"a[b", false},
        {"a]b", false},
        {"../x", false},
        {"x/y", false},
        {"tab\there", false},
        {std::string(768, 'k'), true},
        {std::string(769, 'k'), false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
    };
    CompletionQueue q;
    ScriptedDatabase db(q);
    for (const Case& c : cases) {
        EXPECT_EQ(validKey(c.key), c.ok) << c.key.substr(0, 20);
        DatabaseRef ref = db.root().child("UserNames").child(c.key);
        // "/" inside one child key is a path: "x/y" names two keys, both fine, so it is valid as a path.
        if (c.key == "x/y") continue;
        EXPECT_EQ(ref.valid(), c.ok) << c.key.substr(0, 20);
        WriteRequest w = ref.setBool(true);
        q.drain();
        EXPECT_TRUE(w.done());
        EXPECT_EQ(w.succeeded(), c.ok) << c.key.substr(0, 20);
    }
    // Only the valid names were stored, each under "UserNames".
    for (const auto& [k, v] : db.tree.items()) EXPECT_EQ(k, "UserNames");
    EXPECT_EQ(db.tree["UserNames"].size(), 4u);
    // A raw JSON object with a bad key is refused whole.
    WriteRequest w = db.root().child("users").child("u").setRawJson(R"({"name":"a","a.b":1})");
    q.drain();
    EXPECT_TRUE(w.failed());
    EXPECT_FALSE(db.tree.contains("users"));
}

TEST(DatabaseSnapshot, ValuesConvertThroughTheirTextForm) {
    struct Case {
        json value;
        std::optional<int> asInt;
        std::optional<bool> asBool;
    };
    const Case cases[] = {
        {json(42), 42, std::nullopt},
        {json(-7), -7, std::nullopt},
        {json(2147483647), 2147483647, std::nullopt},
        {json(2147483648LL), std::nullopt, std::nullopt},
        {json(1.5), std::nullopt, std::nullopt},
        {json(true), std::nullopt, true},
        {json(false), std::nullopt, false},
        {json("12"), 12, std::nullopt},
        {json("True"), std::nullopt, true},
        {json("nope"), std::nullopt, std::nullopt},
        {json::object({{"a", 1}}), std::nullopt, std::nullopt},
        {json(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Snapshot s(c.value);
        EXPECT_EQ(s.asInt(), c.asInt) << c.value;
        EXPECT_EQ(s.asBool(), c.asBool) << c.value;
    }
    Snapshot tree(json::parse(R"({"Kills":{"Bools":{"Boars1":true}}})"));
    EXPECT_EQ(tree.child("Kills/Bools/Boars1").asBool(), true);
    EXPECT_FALSE(tree.child("Kills/Bools/Boars2").exists());
    EXPECT_FALSE(tree.child("Kills/Bools/Boars1/deeper").exists());
}

TEST(EmbeddedDatabase, WritesApplyInOrderAndCompleteOnlyAtTheHandOver) {
    TempDir dir("pustosh_db_order");
    CompletionQueue q;
    auto store = std::make_shared<EmbeddedStore>(cheapStore(dir.path / "p.sqlite"), q);
    EmbeddedDatabase db(store);
    DatabaseRef me = db.root().child("uid1");

    WriteRequest a = me.child("exp").setInt(5);
    WriteRequest b = me.child("Kills/Enemies").setInt(3);
    WriteRequest c = me.child("exp").setInt(9);  // the later write of one key wins
    WriteRequest d = me.child("name").setString("Вася");
    WriteRequest e = db.root().child("users").child("u@x").setRawJson(R"({"name":"Вася","lvl":9,"money":4})");
    Request<Snapshot> seen = me.get();  // issued after the writes: sees them all
    store->flush();
    EXPECT_FALSE(a.done()) << "completions wait for the game loop";
    q.drain();
    for (auto* w : {&a, &b, &c, &d, &e}) EXPECT_TRUE(w->succeeded()) << w->error().message;
    ASSERT_TRUE(seen.succeeded());
    EXPECT_EQ(seen.value().value(), json::parse(R"({"exp":9,"name":"Вася","Kills":{"Enemies":3}})"));

    // A leaf replaced by a node and a node by a leaf; the root holds every top-level node.
    await(*store, q, me.child("Kills").setInt(1));
    await(*store, q, me.child("name/first").setString("В"));
    Request<Snapshot> root = db.root().get();
    await(*store, q, root);
    EXPECT_EQ(root.value().child("uid1").value(), json::parse(R"({"exp":9,"name":{"first":"В"},"Kills":1})"));
    EXPECT_EQ(root.value().child("users/u@x/lvl").asInt(), 9);
    // A node whose key starts like another's is not part of it.
    await(*store, q, db.root().child("uid10").child("exp").setInt(1));
    Request<Snapshot> only = me.get();
    await(*store, q, only);
    EXPECT_FALSE(only.value().child("exp").value() == json(1));
    Request<Snapshot> none = db.root().child("nobody").get();
    await(*store, q, none);
    EXPECT_TRUE(none.succeeded());
    EXPECT_FALSE(none.value().exists());
}

TEST(EmbeddedDatabase, AStoreThatCannotOpenFailsEveryRequest) {
    TempDir dir("pustosh_db_bad");
    std::filesystem::create_directories(dir.path / "p.sqlite");  // a directory where the file should be
    CompletionQueue q;
    auto store = std::make_shared<EmbeddedStore>(cheapStore(dir.path / "p.sqlite"), q);
    EmbeddedDatabase db(store);
    WriteRequest w = db.root().child("a").setInt(1);
    Request<Snapshot> r = db.root().get();
    await(*store, q, r);
    EXPECT_TRUE(w.failed());
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error().message.find("profile store"), std::string::npos) << r.error().message;
}

}  // namespace
}  // namespace pustosh::test
