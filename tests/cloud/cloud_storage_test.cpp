// The service's storage on SQLite and on PostgreSQL: the same tree, the same token and lockout
// bookkeeping, and on a shared database several instances that race stay consistent.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>

#include "cloud_support.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

struct CloudStorageTest : ::testing::TestWithParam<Backend> {
    TempDir dir{"pustosh_cloud_storage"};
    cloud::CloudSettings settings = testSettings(dir.path / "cloud.sqlite");
    TestBackend backend{GetParam(), settings};
    std::unique_ptr<cloud::CloudStorage> open() { return cloud::openStorage(settings); }
};

TEST_P(CloudStorageTest, TheTreeKeepsNodesLeavesAndAwkwardKeys) {
    auto s = open();
    // Keys next to each other in byte order, and keys the storage must carry untouched.
    const json node = {{"a", 1},          {"a b", "x"},  {"a-b", true},   {"a0", 2.5},
                       {"q\"uo\\te", "\"v\\"}, {"Волк", {{"ур", 3}}}, {"deep", {{"x", {{"y", {{"z", "end"}}}}}}}};
    s->write({"u1"}, node);
    s->write({"u10"}, 7);  // "u1" is a prefix of it, not its parent
    EXPECT_EQ(s->read({"u1"}), node);
    EXPECT_EQ(s->read({"u1", "Волк", "ур"}), 3);
    EXPECT_EQ(s->read({"u1", "a"}), 1);
    EXPECT_EQ(s->read({"u10"}), 7);
    EXPECT_TRUE(s->read({"u1", "missing"}).is_null());

    // A value written below a leaf turns the leaf into a node; a node written as a leaf drops its children.
    s->write({"u1", "a", "b"}, "inner");
    EXPECT_EQ(s->read({"u1", "a"}), json({{"b", "inner"}}));
    s->write({"u1", "deep"}, 0);
    EXPECT_EQ(s->read({"u1", "deep"}), 0);
    // A patch sets each child and keeps the others; null removes one.
    s->patch({"u1"}, {{"a0", nullptr}, {"new", {{"k", 1}}}, {"a b", "y"}});
    json want = s->read({"u1"});
    EXPECT_FALSE(want.contains("a0"));
    EXPECT_EQ(want["new"], json({{"k", 1}}));
    EXPECT_EQ(want["a b"], "y");
    EXPECT_EQ(want["a-b"], true);
    s->write({"u1"}, nullptr);
    EXPECT_TRUE(s->read({"u1"}).is_null());
    EXPECT_EQ(s->read({"u10"}), 7);
}

TEST_P(CloudStorageTest, TokensOfARevokedFamilyStayDeadAndExpiredOnesArePurged) {
    auto s = open();
    const long long now = static_cast<long long>(std::time(nullptr));
    s->putToken({"h1", 'r', "u", "fam", now + 100, false});
    s->putToken({"old", 'a', "u", "other", now - 10, false});
    s->putToken({"live", 'a', "u", "other", now + 100, false});
    EXPECT_TRUE(s->useToken("h1"));
    EXPECT_FALSE(s->useToken("h1"));  // a replay
    s->revokeFamily("fam");
    // A successor a racing refresh stores after the revocation is never accepted.
    s->putToken({"h2", 'r', "u", "fam", now + 100, false});
    EXPECT_FALSE(s->token("h1"));
    EXPECT_FALSE(s->token("h2"));

    s->purgeExpired(now, 1000);
    EXPECT_FALSE(s->token("old"));
    EXPECT_TRUE(s->token("live"));
    EXPECT_FALSE(s->token("h2"));  // the revocation outlives the purge while it may matter
    s->purgeExpired(now + 5000, 1000);
    EXPECT_FALSE(s->token("live"));
}

TEST_P(CloudStorageTest, FailuresLockAKeyAtTheLimitAndCountAgainAfter) {
    auto s = open();
    const long long now = 1000;
    s->strike("k", 3, now, now + 60);
    s->strike("k", 3, now, now + 60);
    EXPECT_EQ(s->lockedUntil("k", now), 0);
    s->strike("k", 3, now, now + 60);
    EXPECT_EQ(s->lockedUntil("k", now), now + 60);
    EXPECT_EQ(s->lockedUntil("k", now + 61), 0);
    EXPECT_EQ(s->lockedUntil("other", now), 0);
    s->strike("k", 3, now + 61, now + 121);
    EXPECT_EQ(s->lockedUntil("k", now + 61), 0);
    s->clearStrikes("k");
    s->strike("k", 1, now, now + 5);
    EXPECT_EQ(s->lockedUntil("k", now), now + 5);
}

// Two service instances on one database, each with its own storage connection(s).
TEST_P(CloudStorageTest, InstancesSharingADatabaseRaceSafely) {
    RunningCloud one(settings), two(settings);
    const int ports[] = {one.port, two.port};
    Player p = signUp(one.port, "race@b.cd");

    // One e-mail signed up on both at once: exactly one account.
    std::atomic<int> made{0};
    std::vector<std::thread> ts;
    for (int i = 0; i < 6; ++i)
        ts.emplace_back([&, i] {
            if (send(ports[i % 2], "POST", "/auth/signup", json{{"email", "twin@b.cd"}, {"password", "secret1"}}.dump())
                    .status == 200)
                ++made;
        });
    for (auto& t : ts) t.join();
    ts.clear();
    EXPECT_EQ(made, 1);

    // A refresh token replayed on both at once: at most one new grant, and the family ends.
    std::atomic<int> granted{0};
    for (int i = 0; i < 6; ++i)
        ts.emplace_back([&, i] {
            if (send(ports[i % 2], "POST", "/auth/refresh", json{{"refresh", p.refresh}}.dump()).status == 200)
                ++granted;
        });
    for (auto& t : ts) t.join();
    ts.clear();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(send(one.port, "GET", "/db/" + p.uid, "", p.access).status, 401);
    EXPECT_EQ(send(two.port, "GET", "/db/" + p.uid, "", p.access).status, 401);

    // A node and a child of it written on both at once: the node ends as one whole write, never a mix.
    Player q = signUp(two.port, "tree@b.cd");
    std::atomic<int> refused{0};
    for (int i = 0; i < 4; ++i)
        ts.emplace_back([&, i] {
            for (int n = 0; n < 20; ++n) {
                const std::string base = "/db/" + q.uid + "/bag";
                // The two whole writers on different instances, each with keys of its own.
                const std::string mine = "w" + std::to_string(i);
                const Answer a = i % 2 == 0
                                     ? send(ports[i / 2], "PUT", base, json{{mine, n}, {mine + "x", n}}.dump(), q.access)
                                     : send(ports[i / 2], "PUT", base + "/" + mine, std::to_string(n), q.access);
                if (a.status != 200) ++refused;
            }
        });
    for (auto& t : ts) t.join();
    ts.clear();
    EXPECT_EQ(refused, 0);
    Answer bag = send(one.port, "GET", "/db/" + q.uid + "/bag", "", q.access);
    ASSERT_EQ(bag.status, 200);
    EXPECT_NE(bag.body.contains("w0"), bag.body.contains("w2")) << bag.body.dump();
    EXPECT_EQ(bag.body.contains("w0"), bag.body.contains("w0x")) << bag.body.dump();
    EXPECT_EQ(bag.body.contains("w2"), bag.body.contains("w2x")) << bag.body.dump();

    // Failed sign-ins spread over the instances lock the account on both.
    for (int i = 0; i < settings.accountFailures; ++i)
        send(ports[i % 2], "POST", "/auth/signin", json{{"email", "tree@b.cd"}, {"password", "wrong!!"}}.dump());
    for (int port : ports)
        EXPECT_EQ(send(port, "POST", "/auth/signin", json{{"email", "tree@b.cd"}, {"password", "secret1"}}.dump()).status,
                  429);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudStorageTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

}  // namespace
}  // namespace pustosh::test
