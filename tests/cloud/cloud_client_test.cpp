// The game's network client against a running service: the same answers as the embedded store,
// one player kept out of another's node, and writes kept while the service is away.
#include <gtest/gtest.h>

#include <fstream>

#include "cloud_support.hpp"
#include "platform/services/cloud_client.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

struct CloudClientTest : ::testing::Test {
    TempDir dir{"pustosh_cloud_client"};
    cloud::CloudSettings settings = testSettings(dir.path / "cloud.sqlite");
    std::unique_ptr<RunningCloud> cloud;
    CompletionQueue q;
    void SetUp() override { cloud = std::make_unique<RunningCloud>(settings); }

    struct Game {
        std::shared_ptr<CloudClient> client;
        CloudAuth auth;
        CloudDatabase db;
        Game(const std::string& url, CompletionQueue& q, const std::filesystem::path& journal = {})
            : client(std::make_shared<CloudClient>(url, q, journal)), auth(client), db(client) {}
    };
    template <class R>
    R wait(R r) {
        awaitCloud(q, r);
        return r;
    }
};

TEST_F(CloudClientTest, PlayersSignInAndEachKeepsOnlyItsOwnNode) {
    Game a(cloud->url(), q), b(cloud->url(), q);
    auto made = wait(a.auth.createUser("a@b.cd", "secret1"));
    ASSERT_TRUE(made.succeeded()) << made.error().message;
    const std::string uid = made.value().user.userId;
    ASSERT_TRUE(a.auth.currentUser());
    EXPECT_EQ(a.auth.currentUser()->userId, uid);
    EXPECT_TRUE(wait(a.auth.setDisplayName("Волк")).succeeded());
    EXPECT_EQ(a.auth.currentUser()->displayName, "Волк");

    DatabaseRef mine = a.db.root().childKey(uid);
    EXPECT_TRUE(wait(mine.child("Kills/Boars").setInt(3)).succeeded());
    EXPECT_TRUE(wait(mine.child("aksufire").setBool(true)).succeeded());
    EXPECT_TRUE(wait(a.db.root().child("UserNames").childKey("Волк").setBool(true)).succeeded());
    auto node = wait(mine.get());
    ASSERT_TRUE(node.succeeded());
    EXPECT_EQ(node.value().child("Kills/Boars").asInt(), 3);
    EXPECT_EQ(node.value().child("aksufire").asBool(), true);
    EXPECT_FALSE(wait(a.db.root().child("a.b").setInt(1)).succeeded());

    // The other player: its own node is empty and the first one's is closed to it.
    auto other = wait(b.auth.createUser("b@b.cd", "secret1"));
    ASSERT_TRUE(other.succeeded());
    EXPECT_FALSE(wait(b.db.root().childKey(other.value().user.userId).get()).value().exists());
    EXPECT_TRUE(wait(b.db.root().childKey(uid).get()).failed());
    EXPECT_TRUE(wait(b.db.root().childKey(uid).child("exp").setInt(999)).failed());
    EXPECT_TRUE(wait(b.db.root().child("UserNames").childKey("Волк").get()).value().exists());
    EXPECT_EQ(wait(mine.child("exp").get()).value().exists(), false);

    // Errors carry the codes the sign-in screen shows.
    EXPECT_EQ(wait(b.auth.createUser("a@b.cd", "secret1")).error().code, AuthError::EmailAlreadyInUse);
    EXPECT_EQ(wait(b.auth.signIn("a@b.cd", "wrong!!")).error().code, AuthError::InvalidCredential);
    EXPECT_EQ(wait(b.auth.signIn("nobody@b.cd", "wrong!!")).error().code, AuthError::InvalidCredential);
    EXPECT_EQ(wait(b.auth.createUser("bad", "secret1")).error().code, AuthError::InvalidEmail);

    // The kept token signs in again once; the rotated one replaces it.
    const std::string token = made.value().token;
    Game again(cloud->url(), q);
    EXPECT_EQ(wait(again.auth.signInWithToken("b@b.cd", token)).error().code, AuthError::InvalidUserToken);
    Game third(cloud->url(), q);
    auto back = wait(third.auth.signInWithToken("a@b.cd", made.value().token));
    // The try with the wrong e-mail spent the token: a replay ends the family.
    EXPECT_TRUE(back.failed());
    auto in = wait(third.auth.signIn("a@b.cd", "secret1"));
    ASSERT_TRUE(in.succeeded());
    auto re = wait(third.auth.signInWithToken("a@b.cd", in.value().token));
    ASSERT_TRUE(re.succeeded()) << re.error().message;
    EXPECT_NE(re.value().token, in.value().token);
    EXPECT_EQ(wait(third.db.root().childKey(uid).child("Kills/Boars").get()).value().asInt(), 3);
    third.auth.signOut();
    EXPECT_FALSE(third.auth.currentUser());
    EXPECT_TRUE(wait(third.db.root().childKey(uid).get()).failed());
}

TEST_F(CloudClientTest, WritesWaitForTheServiceAndArriveInOrder) {
    Game g(cloud->url(), q);
    auto made = wait(g.auth.createUser("a@b.cd", "secret1"));
    ASSERT_TRUE(made.succeeded());
    DatabaseRef mine = g.db.root().childKey(made.value().user.userId);
    const int port = cloud->port;
    cloud->stop();

    // Sign-ins fail at once with the network code; writes wait.
    Game other(cloud->url(), q);
    EXPECT_EQ(wait(other.auth.signIn("a@b.cd", "secret1")).error().code, AuthError::NetworkRequestFailed);
    std::vector<WriteRequest> writes;
    for (int i = 1; i <= 5; ++i) writes.push_back(mine.child("exp").setInt(i));
    writes.push_back(mine.child("Kills/Zombies").setInt(7));
    auto read = mine.get();
    for (int i = 0; i < 300 && g.client->reachable(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    q.drain();
    EXPECT_FALSE(g.client->reachable());
    EXPECT_EQ(g.db.unsavedWrites(), 6u);
    EXPECT_FALSE(writes.front().done());

    settings.port = port;
    cloud->start(settings);
    awaitCloud(q, read);
    for (auto& w : writes) EXPECT_TRUE(w.succeeded()) << w.error().message;
    ASSERT_TRUE(read.succeeded());
    EXPECT_EQ(read.value().child("exp").asInt(), 5);
    EXPECT_EQ(read.value().child("Kills/Zombies").asInt(), 7);
    EXPECT_EQ(g.db.unsavedWrites(), 0u);
    EXPECT_TRUE(g.client->reachable());
}

TEST_F(CloudClientTest, WritesMadeWhileTheServiceIsAwaySurviveTheGameQuitting) {
    const auto journal = dir.path / "profile" / "cloud_queue.jsonl";
    std::string uid;
    {
        Game g(cloud->url(), q, journal);
        auto made = wait(g.auth.createUser("a@b.cd", "secret1"));
        ASSERT_TRUE(made.succeeded());
        uid = made.value().user.userId;
        ASSERT_TRUE(wait(g.db.root().childKey(uid).child("exp").setInt(1)).succeeded());
        cloud->stop();
        DatabaseRef mine = g.db.root().childKey(uid);
        for (int i = 2; i <= 4; ++i) mine.child("exp").setInt(i);
        mine.child("Kills/Zombies").setInt(7);
        for (int i = 0; i < 3000 && g.client->reachable(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(g.db.unsavedWrites(), 4u);
    }  // the game quits with the service away
    settings.port = 0;
    cloud->start(settings);

    // Another player on this machine does not send them, and does not lose them.
    {
        Game other(cloud->url(), q, journal);
        EXPECT_EQ(other.db.unsavedWrites(), 4u);
        ASSERT_TRUE(wait(other.auth.createUser("b@b.cd", "secret1")).succeeded());
        other.client->flush();
        EXPECT_EQ(other.db.unsavedWrites(), 4u);
    }
    // Their player signs in again: they go out first, in order, before the fetch of the profile.
    Game g(cloud->url(), q, journal);
    EXPECT_EQ(g.db.unsavedWrites(), 4u);
    ASSERT_TRUE(wait(g.auth.signIn("a@b.cd", "secret1")).succeeded());
    auto node = wait(g.db.root().childKey(uid).get());
    ASSERT_TRUE(node.succeeded());
    EXPECT_EQ(node.value().child("exp").asInt(), 4);
    EXPECT_EQ(node.value().child("Kills/Zombies").asInt(), 7);
    EXPECT_EQ(g.db.unsavedWrites(), 0u);
    EXPECT_EQ(std::filesystem::file_size(journal), 0u);

    // A journal cut off in the middle of a line loses nothing before the cut.
    {
        std::ofstream cut(journal, std::ios::trunc);
        cut << R"({"w":1,"owner":")" << uid << R"(","path":"/db/)" << uid << R"(/exp","value":9})" << "\n"
            << R"({"w":2,"owner":")" << uid << R"(","path":"/db/)" << uid << R"(/ex)";
    }
    Game later(cloud->url(), q, journal);
    EXPECT_EQ(later.db.unsavedWrites(), 1u);
    ASSERT_TRUE(wait(later.auth.signIn("a@b.cd", "secret1")).succeeded());
    EXPECT_EQ(wait(later.db.root().childKey(uid).child("exp").get()).value().asInt(), 9);
}

}  // namespace
}  // namespace pustosh::test
