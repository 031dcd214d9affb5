/*
 * Writes and reads user records under "users" and follows the authentication state through a
 * subscription that lasts from start to onDestroy. The login and sign-out buttons only send their
 * requests; the subscribed callback then updates the label, starts a load and hides the login
 * window when a user is present. Database work runs in coroutines whose outcome goes to the
 * diagnostic log and not back to the caller. CloudButtonController forwards its own buttons to a
 * CloudDB.
 */
#include "account/cloud_db.hpp"

#include <nlohmann/json.hpp>

#include "account/cloud_connection.hpp"
#include "account/window_switches.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
// An unset reference reads as an empty string, so callers need no check of their own.
std::string textOf(const Ref<TextInput>& t) {
    return t ? t->text : std::string();
}
// The reference and text are held by value for the time of the wait, but the log is held by
// reference and has to outlive the write; SaveData passes the engine's own log.
Task writeRecord(DatabaseRef ref, std::string text, DiagnosticLog& log) {
    WriteRequest w = ref.setRawJson(text);
    co_await w;
    if (w.failed()) log.error("User record not saved: " + w.error().message);
}
}  // namespace

// Only the name goes through dump(), which adds the quotes and escapes special characters; it
// throws if the name is not valid UTF-8. A name of A"b with lvl 5 and money 10 gives
// {"name":"A\"b","lvl":5,"money":10}.
std::string User::json() const {
    return "{\"name\":" + nlohmann::json(name).dump() + ",\"lvl\":" + std::to_string(lvl) +
           ",\"money\":" + std::to_string(money) + "}";
}

void CloudDB::start() {
    // bind sets the database root and the service pointer together, so it has to come before both
    // are copied below.
    if (!CloudConnection::AuthorizationPlayer) CloudConnection::bind(engine());
    dbRef = CloudConnection::reference;
    auth = CloudConnection::AuthorizationPlayer;
    // The callback captures this, so the subscription must not outlive the component; onDestroy
    // ends it.
    subscription_ = auth->subscribe([this] { Auth_StateChanged(); });
}

void CloudDB::onDestroy() {
    // Zero stands for no subscription, which covers a component destroyed before start ran.
    // Setting it back to zero keeps a second call from unsubscribing twice.
    if (auth && subscription_) auth->unsubscribe(subscription_);
    subscription_ = 0;
}

// Without a current user only the label changes; the load and the hiding of the window need a
// signed-in user. The label itself is optional in both cases.
void CloudDB::Auth_StateChanged() {
    auto user = auth ? auth->currentUser() : std::nullopt;
    Text* t = textInfo.get();
    if (!user) {
        if (t) t->text = "Error!";
        return;
    }
    if (t) t->text = "Succesfull!" + user->email;
    LoadData();
    showWindow(loginwindow, false);
}

void CloudDB::SignOut() {
    if (auth) auth->signOut();  // the state change runs Auth_StateChanged
    showWindow(loginwindow, true);
}

void CloudDB::SaveData(const std::string& str) {
    // The values come from PlayerDispatch at the moment of the call, with exp stored as lvl. The
    // JSON text is built before the write starts, so later changes to the player do not reach this
    // record.
    User user(str, PlayerDispatch::exp, PlayerDispatch::money);
    // The record's key is the typed e-mail: checked as every key is (an address with a "."
    // cannot be one, and is refused rather than written elsewhere).
    startTask(*this, writeRecord(dbRef.child("users").childKey(textOf(email)), user.json(),
                                 engine().services().log()));
}

void CloudDB::LoadData() {
    startTask(*this, LoadDataTask());
}

Task CloudDB::LoadDataTask() {
    Request<Snapshot> r = dbRef.child("users").childKey(name).get();
    co_await r;
    DiagnosticLog& log = engine().services().log();
    if (r.failed()) {
        log.error(r.error().message);
        co_return;
    }
    // Refers into r, which lives in the coroutine's frame until the end of the function.
    const Snapshot& s = r.value();
    // A read can succeed and still find no record; that is logged as information and not as an
    // error.
    if (!s.exists()) {
        log.info("Null");
        co_return;
    }
    // The loaded values go only to the log, and no field is changed. They are joined without
    // separators, a missing member counting as empty: 5, Ann and 10 appear as 5Ann10.
    log.info(s.child("lvl").text().value_or("") + s.child("name").text().value_or("") +
             s.child("money").text().value_or(""));
}

void CloudDB::ButtonLogin() {
    if (auth) auth->signIn(textOf(email), textOf(password));  // the state change reacts
}

void CloudDB::ButtonRegister() {
    exp = PlayerDispatch::exp;
    money = PlayerDispatch::money;
    SaveData(name);
    if (auth) auth->createUser(textOf(email), textOf(password));
}

void CloudButtonController::start() {
    // A db set beforehand wins; otherwise the CloudDB on the same object is used. It may still be
    // missing, which is why both buttons check it.
    if (!db) db = Ref<CloudDB>(gameObject().getComponent<CloudDB>());
}
void CloudButtonController::SaveButton() {
    if (CloudDB* d = db.get()) d->SaveData(textOf(input));
}
void CloudButtonController::LoadData() {
    if (CloudDB* d = db.get()) d->LoadData();
}

PUSTOSH_REGISTER {
    reflect::type<CloudDB>("CloudDB", "account")
        .field("email", &CloudDB::email)
        .field("password", &CloudDB::password)
        .field("nickname", &CloudDB::nickname)
        .field("textInfo", &CloudDB::textInfo)
        .field("loginwindow", &CloudDB::loginwindow)
        .field("exp", &CloudDB::exp)
        .field("money", &CloudDB::money)
        .field("name", &CloudDB::name)
        .op("Auth_StateChanged", &CloudDB::Auth_StateChanged)
        .op("SignOut", &CloudDB::SignOut)
        .op("SaveData", &CloudDB::SaveData)
        .op("LoadData", &CloudDB::LoadData)
        .op("ButtonLogin", &CloudDB::ButtonLogin)
        .op("ButtonRegister", &CloudDB::ButtonRegister);
    reflect::type<CloudButtonController>("CloudButtonController", "account")
        .field("input", &CloudButtonController::input)
        .field("db", &CloudButtonController::db)
        .op("SaveButton", &CloudButtonController::SaveButton)
        .op("LoadData", &CloudButtonController::LoadData);
}

}  // namespace pustosh
