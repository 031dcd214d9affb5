/*
 * Runs registration as a chain: the button checks the typed name, a coroutine looks it up in the
 * cloud, and Registration then either shows the taken-name notice or starts the account and
 * name-entry tasks. The answer of the lookup travels in isthenamealreadyexists, which stays set
 * until the delayed ErrorFalse clears it. RegisterPlayer goes through its service calls one after
 * another, stops at the first failure, and ends by requesting the scene again after a short delay.
 * The name entries written here and by takenName share the same helpers.
 */
#include "account/cloud_registration.hpp"

#include "account/account.hpp"
#include "account/cloud_authorization.hpp"
#include "account/cloud_connection.hpp"
#include "account/error_manager.hpp"
#include "account/window_switches.hpp"
#include "state/player_dispatch.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

namespace {

std::string textOf(const Ref<TextInput>& t) {
    return t ? t->text : std::string();
}

// Binds on first need, so it also works when no CloudConnection has run its awake. The name
// becomes a single key under "UserNames".
DatabaseRef nameEntry(Engine& engine, const std::string& name) {
    if (!CloudConnection::reference.valid()) CloudConnection::bind(engine);
    return CloudConnection::reference.child("UserNames").childKey(name);
}

// The stored true is only a marker: GetNameFromCloud asks whether the entry exists and does not
// read its value.
Task writeName(DatabaseRef ref) {
    WriteRequest w = ref.setBool(true);
    co_await w;  // the outcome is not examined
}

}  // namespace

void CloudRegistration::RegisterButton() {
    const std::string name = textOf(inputFieldName);
    // A name that cannot be a key, such as a.b or an empty one, is refused here before any request
    // is made, since the lookup uses it as a database key.
    if (!validKey(name)) {
        if (ErrorManager* m = errorManager.get()) m->UpdateTextError(kBadName);
        return;
    }
    startTask(*this, GetNameFromCloud(name));
}

// The name is taken by value because the coroutine outlives RegisterButton, whose local string it
// comes from.
Task CloudRegistration::GetNameFromCloud(std::string name) {
    // Only this one name's entry is fetched, not the list of every player's name.
    Request<Snapshot> r = nameEntry(engine(), name).get();
    co_await r;
    if (r.failed())
        engine().services().log().info("Ошибка!");
    else if (r.value().exists())
        isthenamealreadyexists = true;
    // Has to follow the wait, because Registration decides by the flag that the lookup may just
    // have set.
    Registration();
}

void CloudRegistration::Registration() {
    // The lookup only ever sets the flag to true, so without ErrorFalse every later name would be
    // reported as taken too. The flag clears after 0.5 and the notice closes after 2.0, so another
    // name can be tried while the notice is still visible.
    if (isthenamealreadyexists) {
        showWindow(thenameoccuped, true);
        invoke("ErrorClose", 2.0f);
        invoke("ErrorFalse", 0.5f);
        return;
    }
    const std::string name = textOf(inputFieldName);
    startTask(*this, RegisterPlayer(name, textOf(inputFieldEmail), textOf(inputFieldPassword)));
    startTask(*this, UpdateUserNames(name));
}

// Not a coroutine itself: it builds the entry reference at once and hands on the task of
// writeName, so the name need not survive the wait.
Task CloudRegistration::UpdateUserNames(std::string name) {
    return writeName(nameEntry(engine(), name));
}

// The steps depend on each other: the account must exist before it can be named, and the
// credentials are stored only after naming has succeeded. A failure up to that point leaves the
// credential store as it was and requests no restart.
Task CloudRegistration::RegisterPlayer(std::string name, std::string email, std::string password) {
    if (!CloudConnection::AuthorizationPlayer) CloudConnection::bind(engine());
    AuthService& auth = *CloudConnection::AuthorizationPlayer;
    Request<AuthSession> created = auth.createUser(email, password);
    co_await created;
    if (created.failed()) {
        if (ErrorManager* m = errorManager.get()) m->WhatErrorOut(created.error());
        co_return;
    }
    // Set before the naming step, so the account counts as the signed-in user even if naming then
    // fails.
    CloudConnection::User = created.value().user;
    // The user id is handed to CreateProfileDB below; without one, registration ends here with no
    // message.
    if (CloudConnection::User->userId.empty()) co_return;
    WriteRequest named = auth.setDisplayName(name);
    co_await named;
    if (named.failed()) {
        if (ErrorManager* m = errorManager.get()) m->UpdateTextError("Ошибка создания профиля!");
        co_return;
    }
    // User was copied from the session before the name was set, so the new name has to be entered
    // in the copy by hand.
    CloudConnection::User->displayName = name;
    CredentialStore& store = engine().services().credentials();
    // Stored under the same two names that CloudAuthorization's start reads, with the e-mail as
    // the service returned it and not as typed.
    store.set(CloudAuthorization::kEmail, created.value().user.email);
    store.set(CloudAuthorization::kToken, created.value().token);
    showWindow(registerwindow, false);
    showWindow(loginwindow, false);
    showWindow(menuwindow, true);
    if (ErrorManager* m = errorManager.get()) m->UpdateTextError("");
    // The new account's profile gets its name and currencies now. Without them every profile read
    // stops at the missing "exp", so a bolt won in the menu before the first game would read back
    // as 0 after a restart and the next menu save would write that 0 over it.
    if (Account* a = _account.get())
        a->CreateProfileDB(name, PlayerDispatch::exp, PlayerDispatch::money, PlayerDispatch::bolt,
                           PlayerDispatch::coins, CloudConnection::User->userId);
    invoke("Restart", 0.3f);
}

void CloudRegistration::ErrorClose() {
    showWindow(thenameoccuped, false);
}

void CloudRegistration::Restart() {
    engine().requestScene(scene().name());
}

void CloudRegistration::UpdateData() {
    // Calls only the first component that offers UpdateData and then stops. With no menu, or none
    // that offers it, nothing happens.
    GameObject* m = menu.get();
    if (!m) return;
    for (const auto& c : m->components())
        if (c->type() && c->type()->op("UpdateData")) {
            reflect::callOperation(*c, "UpdateData");
            return;
        }
}

// Does nothing while the last lookup found the name taken or while nobody has signed in. Enabling
// the object repeatedly just writes the same true again.
void takenName::onEnable() {
    CloudRegistration* r = _registration.get();
    if (!r || r->isthenamealreadyexists || !CloudConnection::User) return;
    startTask(*this, writeName(nameEntry(engine(), CloudConnection::User->displayName)));
}

// ErrorClose, ErrorFalse and Restart have to stay registered under these names, as they are
// invoked by string after a delay.
PUSTOSH_REGISTER {
    reflect::type<CloudRegistration>("CloudRegistration", "account")
        .field("inputFieldName", &CloudRegistration::inputFieldName)
        .field("inputFieldEmail", &CloudRegistration::inputFieldEmail)
        .field("inputFieldPassword", &CloudRegistration::inputFieldPassword)
        .field("errorManager", &CloudRegistration::errorManager)
        .field("registerwindow", &CloudRegistration::registerwindow)
        .field("loginwindow", &CloudRegistration::loginwindow)
        .field("menuwindow", &CloudRegistration::menuwindow)
        .field("menu", &CloudRegistration::menu)
        .field("_account", &CloudRegistration::_account)
        .field("isthenamealreadyexists", &CloudRegistration::isthenamealreadyexists)
        .field("thenameoccuped", &CloudRegistration::thenameoccuped)
        .op("RegisterButton", &CloudRegistration::RegisterButton)
        .op("Registration", &CloudRegistration::Registration)
        .op("ErrorFalse", &CloudRegistration::ErrorFalse)
        .op("ErrorClose", &CloudRegistration::ErrorClose)
        .op("Restart", &CloudRegistration::Restart)
        .op("UpdateData", &CloudRegistration::UpdateData);
    reflect::type<takenName>("takenName", "account").field("_registration", &takenName::_registration);
}

}  // namespace pustosh
