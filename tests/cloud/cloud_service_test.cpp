// The profile service over HTTP: accounts, tokens, lockout, the tree's rules and bad input.
#include <gtest/gtest.h>

#include "cloud/accounts.hpp"
#include "cloud_support.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// Members are initialised from top to bottom, and that order matters: backend takes settings by
// reference and, for PostgreSQL, fills in databaseUrl before SetUp starts the service from them.
// Destruction runs in reverse, so the service stops before its database and then its directory go
// away.
struct CloudServiceTest : ::testing::TestWithParam<Backend> {
    TempDir dir{"pustosh_cloud_service"};
    cloud::CloudSettings settings = testSettings(dir.path / "cloud.sqlite");
    TestBackend backend{GetParam(), settings};
    std::unique_ptr<RunningCloud> cloud;
    void SetUp() override { cloud = std::make_unique<RunningCloud>(settings); }
    // Read from the running service on each call, since settings ask for port 0 and a restart may
    // get a different port.
    int port() const { return cloud->port; }
};

TEST_P(CloudServiceTest, AccountsAnswerWithTheGamesErrorCodes) {
    EXPECT_EQ(send(port(), "GET", "/health").body, json({{"status", "ok"}}));
    Player p = signUp(port(), "a@b.cd");
    EXPECT_EQ(p.uid.size(), 28u);
    struct Case {
        const char* path;
        json body;
        // status is the HTTP status, code the number under error.code in the JSON body.
        int status, code;
    } cases[] = {
        {"/auth/signup", {{"email", "a@b.cd"}, {"password", "secret1"}}, 400, 8},
        {"/auth/signup", {{"email", "A@B.CD"}, {"password", "secret1"}}, 400, 8},
        {"/auth/signup", {{"email", "nobody"}, {"password", "secret1"}}, 400, 11},
        {"/auth/signup", {{"email", "c@d.ef"}, {"password", "12345"}}, 400, 23},
        {"/auth/signup", {{"password", "secret1"}}, 400, 37},
        {"/auth/signin", {{"email", "a@b.cd"}}, 400, 38},
        {"/auth/signin", {{"email", "a@b.cd"}, {"password", "wrong!!"}}, 400, 4},
        {"/auth/signin", {{"email", "x@b.cd"}, {"password", "secret1"}}, 400, 4},
    };
    // The first case repeats the address signed up above, the second the same address in capitals.
    // Both get code 8, so letter case does not make a new account.
    for (const auto& c : cases) {
        Answer a = send(port(), "POST", c.path, c.body.dump());
        EXPECT_EQ(a.status, c.status) << c.path << " " << c.body.dump();
        EXPECT_EQ(errorCode(a), c.code) << c.path << " " << c.body.dump();
    }
    // An unknown e-mail and a wrong password are told apart by nothing in the answer.
    Answer unknown = send(port(), "POST", "/auth/signin", json{{"email", "x@b.cd"}, {"password", "secret1"}}.dump());
    Answer wrong = send(port(), "POST", "/auth/signin", json{{"email", "a@b.cd"}, {"password", "secret2"}}.dump());
    EXPECT_EQ(unknown.body, wrong.body);
    // At least two wrong passwords for this account came before, so the default failure limit has
    // to leave room for them or this sign-in would be locked out.
    Answer in = send(port(), "POST", "/auth/signin", json{{"email", "a@b.cd"}, {"password", "secret1"}}.dump());
    ASSERT_EQ(in.status, 200);
    EXPECT_EQ(in.body["uid"], p.uid);
    // The name is set with the access token alone, and the next sign-in must return its Cyrillic
    // letters unchanged.
    EXPECT_EQ(send(port(), "POST", "/auth/name", R"({"name":"Волк"})", p.access).status, 200);
    in = send(port(), "POST", "/auth/signin", json{{"email", "a@b.cd"}, {"password", "secret1"}}.dump());
    EXPECT_EQ(in.body["name"], "Волк");
}

// Follows one sign-in through its tokens: a refresh spends the old refresh token and hands out a
// new pair, and spending the old one twice ends the pair as well.
TEST_P(CloudServiceTest, RefreshTokensRotateAndAReplayEndsTheSignIn) {
    Player p = signUp(port(), "a@b.cd");
    Answer next = send(port(), "POST", "/auth/refresh", json{{"refresh", p.refresh}}.dump());
    ASSERT_EQ(next.status, 200);
    const std::string access2 = next.body["access"], refresh2 = next.body["refresh"];
    EXPECT_NE(refresh2, p.refresh);
    // Shows that access2 works before the replay, so the 401 for it further down can only come
    // from the revocation.
    EXPECT_EQ(send(port(), "GET", "/db/" + p.uid, "", access2).status, 200);
    // The spent token used again: the whole family is revoked, the new tokens too.
    Answer replay = send(port(), "POST", "/auth/refresh", json{{"refresh", p.refresh}}.dump());
    EXPECT_EQ(replay.status, 401);
    EXPECT_EQ(errorCode(replay), 17);
    EXPECT_EQ(send(port(), "POST", "/auth/refresh", json{{"refresh", refresh2}}.dump()).status, 401);
    EXPECT_EQ(send(port(), "GET", "/db/" + p.uid, "", access2).status, 401);

    // Signing out revokes the sign-in's tokens; another sign-in of the account stays.
    Answer a = send(port(), "POST", "/auth/signin", json{{"email", "a@b.cd"}, {"password", "secret1"}}.dump());
    // a and b are two sign-ins of one account, each with tokens of its own. They also show that
    // the replay above ended a sign-in and not the account.
    Answer b = send(port(), "POST", "/auth/signin", json{{"email", "a@b.cd"}, {"password", "secret1"}}.dump());
    EXPECT_EQ(send(port(), "POST", "/auth/signout", "", a.body["access"]).status, 200);
    EXPECT_EQ(send(port(), "GET", "/db/" + p.uid, "", a.body["access"]).status, 401);
    EXPECT_EQ(send(port(), "POST", "/auth/refresh", json{{"refresh", a.body["refresh"]}}.dump()).status, 401);
    EXPECT_EQ(send(port(), "GET", "/db/" + p.uid, "", b.body["access"]).status, 200);
}

TEST_P(CloudServiceTest, RepeatedFailuresLockTheAccountAndTheAddress) {
    // The service takes its settings at start, so new limits need a restart. The lock of 600
    // seconds is long enough not to run out during the test.
    cloud->stop();
    settings.accountFailures = 3;
    settings.addressFailures = 6;
    settings.lockSeconds = 600;
    cloud->start(settings);
    signUp(port(), "a@b.cd");
    signUp(port(), "z@b.cd");
    auto signIn = [&](const char* email, const char* password) {
        return send(port(), "POST", "/auth/signin", json{{"email", email}, {"password", password}}.dump());
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(signIn("a@b.cd", "wrong!!").status, 400);
    // Locked: even the right password is refused, with the time to wait.
    Answer locked = signIn("a@b.cd", "secret1");
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(errorCode(locked), 13);
    // stoi throws on an empty string, so a missing Retry-After header fails the test too.
    EXPECT_GT(std::stoi(locked.retryAfter), 0);
    // Three more failures on made-up e-mails lock the address for every account.
    EXPECT_EQ(signIn("z@b.cd", "secret1").status, 200);
    for (const char* e : {"m1@b.cd", "m2@b.cd", "m3@b.cd"}) EXPECT_EQ(signIn(e, "secret1").status, 400);
    EXPECT_EQ(signIn("z@b.cd", "secret1").status, 429);
}

// Without a token the usual answer is 401, but reading all of UserNames and writing under Versions
// give 403 even then. With a token, a forbidden path gives 403.
TEST_P(CloudServiceTest, EveryRuleHoldsForAnotherAccountAndForNoAccount) {
    Player me = signUp(port(), "me@b.cd"), other = signUp(port(), "other@b.cd");
    ASSERT_EQ(send(port(), "PUT", "/db/" + me.uid + "/exp", "10", me.access).status, 200);
    // Written straight into storage, because the rules checked below refuse this write over HTTP.
    cloud->server->storage().write({"Versions", "0330"}, true);
    const std::string mine = "/db/" + me.uid;
    struct Case {
        const char* who;  // "me", "other", "none"
        const char* method;
        std::string path, body;
        int status;
    } cases[] = {
        {"me", "GET", mine + "/exp", "", 200},
        {"me", "PATCH", mine, R"({"money":5,"Kills":{"Boars":2}})", 200},
        {"other", "GET", mine, "", 403},
        {"other", "PUT", mine + "/exp", "99", 403},
        {"other", "PATCH", mine, R"({"exp":99})", 403},
        {"none", "GET", mine, "", 401},
        {"none", "PUT", mine + "/exp", "99", 401},
        {"me", "GET", "/db", "", 403},
        {"me", "PUT", "/db", R"({"x":1})", 403},
        {"none", "GET", "/db/Versions/0330", "", 200},
        {"other", "GET", "/db/Versions", "", 200},
        {"me", "PUT", "/db/Versions/0330", "false", 403},
        {"none", "PUT", "/db/Versions/0330", "false", 403},
        {"none", "GET", "/db/UserNames/Волк", "", 200},
        {"none", "GET", "/db/UserNames", "", 403},
        {"none", "PUT", "/db/UserNames/Волк", "true", 401},
        {"me", "PUT", "/db/UserNames/Волк", "true", 200},
        {"other", "PUT", "/db/UserNames/Волк", "false", 403},
        {"other", "PUT", "/db/UserNames/Волк", "null", 403},
        {"other", "PUT", "/db/UserNames", R"({"Волк":null})", 403},
        {"me", "PUT", "/db/users/rec", R"({"name":"a","lvl":1,"money":2})", 200},
        {"none", "PUT", "/db/users/rec2", R"({"name":"a"})", 401},
        {"other", "GET", "/db/users/rec", "", 200},
        {"none", "GET", "/db/users/rec", "", 401},
        {"other", "PUT", "/db/users", R"({})", 403},
    };
    // The order of the cases matters. "me" claims the name Волк first; only then can "other" be
    // refused when overwriting it, deleting it with null, or deleting it through a write to the
    // parent. users/rec likewise has to be written before it is read.
    for (const auto& c : cases) {
        const std::string who = c.who;
        // For "none" the token is empty, and send then leaves out the Authorization header
        // altogether.
        const std::string token = who == "me" ? me.access : who == "other" ? other.access : "";
        EXPECT_EQ(send(port(), c.method, c.path, c.body, token).status, c.status)
            << c.who << " " << c.method << " " << c.path << " " << c.body;
    }
    Answer node = send(port(), "GET", mine, "", me.access);
    // The exact body shows two things: the patch added money and Kills while keeping exp, and none
    // of the refused writes of 99 got through.
    EXPECT_EQ(node.body, json({{"exp", 10}, {"money", 5}, {"Kills", {{"Boars", 2}}}}));
    EXPECT_EQ(send(port(), "GET", "/db/Versions/0330").body, json(true));
    EXPECT_EQ(send(port(), "GET", "/db/UserNames/Волк").body, json(true));
}

// Each case must fail with the right status and a message that contains the text in says; the
// stored value is checked once at the end.
TEST_P(CloudServiceTest, BadInputGetsAClearRefusalAndChangesNothing) {
    Player me = signUp(port(), "me@b.cd");
    const std::string mine = "/db/" + me.uid;
    ASSERT_EQ(send(port(), "PUT", mine + "/exp", "10", me.access).status, 200);
    // Keys are checked after URL decoding, so %24 is refused as a dollar sign. The oversized body
    // is bodyLimit + 10 letters plus two quotes, 12 bytes over the limit. A refresh token is
    // refused where an access token is needed.
    struct Case {
        const char* method;
        std::string path, body, token;
        int status;
        const char* says;
    } cases[] = {
        {"PUT", mine + "/exp", "{oops", me.access, 400, "malformed JSON"},
        {"PATCH", mine, "[1,2]", me.access, 400, "a list"},
        {"PATCH", mine, "5", me.access, 400, "object of children"},
        {"PUT", mine + "/a.b", "1", me.access, 400, "bad key \"a.b\""},
        {"PUT", mine + "/a%24b", "1", me.access, 400, "bad key \"a$b\""},
        {"PUT", mine, R"({"exp":1,"x":{"k#":2}})", me.access, 400, "bad key \"k#\""},
        {"PUT", mine + "/big", "\"" + std::string(settings.bodyLimit + 10, 'a') + "\"", me.access, 413, "too large"},
        {"PUT", mine + "/exp", "1", "not-a-token", 401, "not valid"},
        {"PUT", mine + "/exp", "1", me.refresh, 401, "not valid"},
        {"POST", "/auth/signin", "{oops", "", 400, "malformed JSON"},
        {"POST", "/auth/refresh", R"({"refresh":"nope"})", "", 401, "not valid"},
        {"GET", "/nothing", "", "", 404, "no such endpoint"},
    };
    for (const auto& c : cases) {
        Answer a = send(port(), c.method, c.path, c.body, c.token);
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.path.substr(0, 60);
        // errorText is empty when the answer carries no error object, so such an answer fails here
        // as well.
        EXPECT_NE(errorText(a).find(c.says), std::string::npos) << errorText(a);
    }
    // One refused write held a valid exp of 1 next to a bad nested key. Finding 10 shows that a
    // write is refused as a whole, not applied up to the bad key.
    EXPECT_EQ(send(port(), "GET", mine, "", me.access).body, json({{"exp", 10}}));
}

TEST_P(CloudServiceTest, NoPasswordOrTokenIsLogged) {
    Player p = signUp(port(), "log@b.cd", "hunter22");
    send(port(), "POST", "/auth/signin", json{{"email", "log@b.cd"}, {"password", "wrong-one"}}.dump());
    Answer in = send(port(), "POST", "/auth/signin", json{{"email", "log@b.cd"}, {"password", "hunter22"}}.dump());
    send(port(), "PUT", "/db/" + p.uid + "/exp", "1", p.access);
    send(port(), "POST", "/auth/refresh", json{{"refresh", p.refresh}}.dump());
    const std::string log = cloud->log.all();
    // Without this check an empty log would pass the search for secrets below.
    EXPECT_NE(log.find("\"event\":\"request\""), std::string::npos);
    for (const std::string& secret : {std::string("hunter22"), std::string("wrong-one"), p.access, p.refresh,
                                     in.body["access"].get<std::string>()})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // Every line is one JSON object.
    for (const auto& l : cloud->log.lines) EXPECT_TRUE(json::parse(l, nullptr, false).is_object()) << l;
}

// A hash can only be renewed while the plain password is at hand, so the stored hash changes at
// the first sign-in after the restart, not at the restart itself.
TEST_P(CloudServiceTest, PasswordsAreRehashedWhenTheCostRises) {
    signUp(port(), "a@b.cd");
    const std::string before = cloud->server->storage().accountByEmail("a@b.cd")->hash;
    EXPECT_NE(before.find("$argon2id$"), std::string::npos);
    cloud->stop();
    // The setting is in bytes while the m field of an Argon2 hash is in KiB: 16384 / 1024 gives
    // the m=16 expected below, up from 8192 and m=8.
    settings.hashMemory = 16384;
    settings.hashPasses = 2;
    cloud->start(settings);
    ASSERT_EQ(send(port(), "POST", "/auth/signin", json{{"email", "a@b.cd"}, {"password", "secret1"}}.dump()).status,
              200);
    const std::string after = cloud->server->storage().accountByEmail("a@b.cd")->hash;
    EXPECT_NE(after, before);
    // A new salt alone could make the two strings differ, so the cost fields are checked too.
    EXPECT_NE(after.find("m=16,t=2"), std::string::npos) << after;
    // Signing in again proves that the renewed hash still matches the same password.
    EXPECT_EQ(send(port(), "POST", "/auth/signin", json{{"email", "a@b.cd"}, {"password", "secret1"}}.dump()).status,
              200);
}

TEST_P(CloudServiceTest, BrowserPagesOfTheNamedOriginMayCallIt) {
    httplib::Client c("127.0.0.1", port());
    EXPECT_FALSE(c.Get("/health")->has_header("Access-Control-Allow-Origin"));  // none unless asked for
    cloud->stop();
    settings.corsOrigin = "https://play.example.org";
    cloud->start(settings);
    // A new client is needed, as the restarted service may listen on another port.
    httplib::Client b("127.0.0.1", port());
    // Browsers send this preflight request without the token, so it has to be answered without
    // one, even for a path under /db.
    auto pre = b.Options("/db/abc/exp", {{"Origin", "https://play.example.org"}, {"Access-Control-Request-Method", "PUT"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    // This request names no Origin, and the header is still expected in the answer.
    auto get = b.Get("/health");
    EXPECT_EQ(get->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");
}

// Runs every test above once per backend, with backendName giving the suffix, as in
// AccountsAnswerWithTheGamesErrorCodes/sqlite.
INSTANTIATE_TEST_SUITE_P(Backends, CloudServiceTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

}  // namespace
}  // namespace pustosh::test
