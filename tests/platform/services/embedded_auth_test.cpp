// Accounts of the embedded store: the failures a player can meet (with their codes), session
// tokens that sign in again until signed out, and no password or token kept in clear.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/services/embedded_store.hpp"
#include "platform/services/service_support.hpp"

namespace pustosh::test {
namespace {

// Reads the file whole and unconverted, so a text search covers binary pages too. A file that
// cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(EmbeddedAuth, SignInCreateAndTheirFailures) {
    TempDir dir("pustosh_auth");
    // Declared before the store that uses it, so it is destroyed after it.
    CompletionQueue q;
    auto store = std::make_shared<EmbeddedStore>(cheapStore(dir.path / "p.sqlite"), q);
    EmbeddedAuth auth(store);
    int changes = 0;
    auth.subscribe([&] { ++changes; });

    auto created = auth.createUser("stalker@zona.ru", "secret-pass");
    await(*store, q, created);
    ASSERT_TRUE(created.succeeded()) << created.error().message;
    const std::string uid = created.value().user.userId;
    EXPECT_EQ(uid.size(), 28u);
    ASSERT_TRUE(auth.currentUser());
    EXPECT_EQ(auth.currentUser()->userId, uid);
    auto named = auth.setDisplayName("Меченый");
    await(*store, q, named);
    EXPECT_TRUE(named.succeeded());
    EXPECT_EQ(auth.currentUser()->displayName, "Меченый");
    // Copied before signing out, so that the revoked token can be tried later.
    const std::string token = created.value().token;
    auth.signOut();
    EXPECT_FALSE(auth.currentUser());
    // Creating, renaming and signing out add up to two notifications, not three. Sign-out is not
    // awaited, so its effects must show at once.
    EXPECT_EQ(changes, 2);

    struct Case {
        const char* what;
        std::string email, password;
        bool create;
        int code;
    };
    // Each row is wrong in one way only, so no other check can mask the expected code: the weak
    // password, for example, comes with an unused e-mail.
    const Case cases[] = {
        {"wrong password", "stalker@zona.ru", "wrong-pass", false, AuthError::WrongPassword},
        {"unknown e-mail", "nobody@zona.ru", "secret-pass", false, AuthError::UserNotFound},
        {"taken e-mail (any case)", "Stalker@Zona.ru", "another-pass", true, AuthError::EmailAlreadyInUse},
        {"badly formed e-mail", "stalker-at-zona", "secret-pass", true, AuthError::InvalidEmail},
        {"weak password", "new@zona.ru", "123", true, AuthError::WeakPassword},
        {"no e-mail", "", "secret-pass", false, AuthError::MissingEmail},
        {"no password", "stalker@zona.ru", "", false, AuthError::MissingPassword},
    };
    for (const Case& c : cases) {
        auto r = c.create ? auth.createUser(c.email, c.password) : auth.signIn(c.email, c.password);
        await(*store, q, r);
        EXPECT_TRUE(r.failed()) << c.what;
        EXPECT_EQ(r.error().code, c.code) << c.what;
        // The user was signed out before the loop, so a failed attempt must not leave anybody
        // signed in.
        EXPECT_FALSE(auth.currentUser()) << c.what;
    }

    // The password signs in; the token of the earlier sign-in was revoked at sign-out.
    auto in = auth.signIn("stalker@zona.ru", "secret-pass");
    await(*store, q, in);
    ASSERT_TRUE(in.succeeded());
    EXPECT_EQ(in.value().user.displayName, "Меченый");
    auto revoked = auth.signInWithToken("stalker@zona.ru", token);
    await(*store, q, revoked);
    EXPECT_EQ(revoked.error().code, AuthError::InvalidUserToken);
    // The fresh token works, but only for its own e-mail.
    auto other = auth.signInWithToken("else@zona.ru", in.value().token);
    await(*store, q, other);
    EXPECT_TRUE(other.failed());
    // The failed try with another e-mail must not have used up or revoked the token.
    auto again = auth.signInWithToken("stalker@zona.ru", in.value().token);
    await(*store, q, again);
    ASSERT_TRUE(again.succeeded());
    EXPECT_EQ(again.value().user.userId, uid);

    // Pending writes have to reach the disk before the files are searched.
    store->flush();
    // In write-ahead mode SQLite keeps recent commits in the -wal file until a checkpoint, so both
    // files are searched.
    for (auto f : {"p.sqlite", "p.sqlite-wal"}) {
        const std::string bytes = fileBytes(dir.path / f);
        EXPECT_EQ(bytes.find("secret-pass"), std::string::npos) << f;
        EXPECT_EQ(bytes.find(in.value().token), std::string::npos) << f;
    }
    // Shows that the searches above looked at real account data: a missing or empty log would also
    // contain no password.
    EXPECT_NE(fileBytes(dir.path / "p.sqlite-wal").find("$argon2id$"), std::string::npos);
}

TEST(EmbeddedAuth, TheShippedPasswordCostIsAtLeastNineteenMebibytesAndTwoPasses) {
    // Takes the default configuration, since the other tests go through cheapStore. The memory
    // floor is 19 * 1048576 = 19922944 bytes.
    EmbeddedStoreConfig shipped;
    EXPECT_GE(shipped.hashMemory, size_t{19} << 20);
    EXPECT_GE(shipped.hashPasses, 2u);
}

// Every write the store acknowledged is still there after the process is killed mid-write.
TEST(EmbeddedStore, AcknowledgedWritesSurviveAKill) {
    TempDir dir("pustosh_kill");
    const auto file = dir.path / "p.sqlite";
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    // The fork comes before any store exists, because SQLite connections must not be carried
    // across a fork and threads do not survive one. The parent opens the file only once the child
    // is dead.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipefd[0]);
        CompletionQueue q;
        auto store = std::make_shared<EmbeddedStore>(cheapStore(file), q);
        EmbeddedDatabase db(store);
        // Writes keep being issued in bursts; each acknowledged one is reported at once.
        for (int i = 0;; i += 4) {
            // Four writes are in flight together, so the kill can land while some are still
            // unacknowledged.
            std::vector<WriteRequest> burst;
            for (int k = 0; k < 4; ++k)
                burst.push_back(db.root().child("kill").child(std::to_string(i + k)).setInt(i + k));
            for (auto& w : burst) {
                while (!w.done()) q.drain();
                if (w.succeeded()) {
                    // The number is the request's position in the burst plus the burst's start:
                    // the third request of the burst at 8 reports 10, which is both its key and
                    // its value.
                    const int n = static_cast<int>(&w - burst.data()) + i;
                    // A write this small to a pipe is never split. The child leaves through _exit,
                    // as returning would run the rest of the test program a second time.
                    if (::write(pipefd[1], &n, sizeof n) != sizeof n) ::_exit(1);
                }
            }
        }
    }
    ::close(pipefd[1]);
    // With the parent's write end closed, a child that dies early makes read return 0, which ends
    // the loop instead of blocking it forever.
    std::vector<int> acked;
    int n = 0;
    while (acked.size() < 60 && ::read(pipefd[0], &n, sizeof n) == sizeof n) acked.push_back(n);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipefd[0]);
    // Checked only after the child is killed and reaped, so a failure here leaves no process
    // behind.
    ASSERT_EQ(acked.size(), 60u);
    // Tells death by signal from the child's own _exit(1).
    EXPECT_TRUE(WIFSIGNALED(status));

    CompletionQueue q;
    auto store = std::make_shared<EmbeddedStore>(cheapStore(file), q);
    EmbeddedDatabase db(store);
    auto r = db.root().child("kill").get();
    await(*store, q, r);
    ASSERT_TRUE(r.succeeded()) << r.error().message;
    // Only reported writes are checked; later ones may or may not have been stored when the kill
    // came.
    for (int k : acked)
        EXPECT_EQ(r.value().child(std::to_string(k)).asInt(), k) << "acknowledged write " << k;
}

}  // namespace
}  // namespace pustosh::test
