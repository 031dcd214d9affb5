/*
 * Signs the player in, either silently with the stored e-mail and token or with the typed fields;
 * both coroutines end in signedIn, which stores the new session, switches the windows and starts
 * the profile load. The screen then opens in steps: the menu and loading windows at once, the shop
 * and level objects after a delay, and last the loading window closes. Signing out removes the
 * stored session and requests the current scene again, so that start finds no credentials and
 * offers the choice window. The service pointer and the signed-in user are shared through
 * CloudConnection.
 */
#include "account/cloud_authorization.hpp"

#include "account/account.hpp"
#include "account/cloud_connection.hpp"
#include "account/error_manager.hpp"
#include "account/window_switches.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/services.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

void CloudAuthorization::start() {
    // Both sign-in coroutines dereference AuthorizationPlayer without a check, so it has to be
    // bound before either can run.
    if (!CloudConnection::AuthorizationPlayer) CloudConnection::bind(engine());
    CredentialStore& store = engine().services().credentials();
    auto email = store.get(kEmail);
    auto token = store.get(kToken);
    // Both halves are needed. With only the e-mail left, as after a refused token, the choice
    // window is shown and no request is made.
    if (email && token) {
        if (TextInput* e = inputFieldEmail.get()) e->text = *email;
        startTask(*this, SignInWithToken(*email, *token));
    } else {
        showWindow(loginregisterwindow, true);
    }
    auth = CloudConnection::AuthorizationPlayer;
}

void CloudAuthorization::LoginButton() {
    const std::string email = inputFieldEmail ? inputFieldEmail->text : std::string();
    const std::string password = inputFieldPassword ? inputFieldPassword->text : std::string();
    startTask(*this, SignIn(email, password));
}

// The strings are taken by value because the coroutine goes on after LoginButton has returned and
// its locals are gone.
Task CloudAuthorization::SignIn(std::string email, std::string password) {
    Request<AuthSession> r = CloudConnection::AuthorizationPlayer->signIn(email, password);
    co_await r;
    if (r.failed()) {
        if (ErrorManager* m = errorManager.get()) m->WhatErrorOut(r.error());
        co_return;
    }
    signedIn(r.value());
}

Task CloudAuthorization::SignInWithToken(std::string email, std::string token) {
    Request<AuthSession> r = CloudConnection::AuthorizationPlayer->signInWithToken(email, token);
    co_await r;
    if (r.failed()) {
        // The kept session is no longer good (signed out elsewhere, or the store was reset):
        // forget it and let the player sign in again.
        if (ErrorManager* m = errorManager.get()) m->WhatErrorOut(r.error());
        // Only the token is dropped. The e-mail stays stored, but without its token the next start
        // makes no automatic attempt.
        engine().services().credentials().remove(kToken);
        showWindow(loginregisterwindow, true);
        co_return;
    }
    signedIn(r.value());
}

namespace {
// The level display shows the signed-in player's name: tell it the name has arrived.
void showSignedInName(GameObject* display) {
    if (!display) return;
    // The operation is looked up by name, so this code needs no knowledge of the component's
    // class. Components with no reflected type or without the operation are skipped, and every one
    // that has it is called.
    for (const auto& c : display->components())
        if (c->type() && c->type()->op("LoadProfile")) reflect::callOperation(*c, "LoadProfile");
}
}  // namespace

// Common end of both sign-in paths. The session's own e-mail and token overwrite the stored pair,
// so the next start uses the latest token, and User is filled before the level display is told
// that the name has arrived.
void CloudAuthorization::signedIn(const AuthSession& s) {
    CredentialStore& store = engine().services().credentials();
    store.set(kEmail, s.user.email);
    store.set(kToken, s.token);
    CloudConnection::User = s.user;
    showWindow(registerwindow, false);
    showWindow(loginwindow, false);
    showWindow(loginregisterwindow, false);
    showWindow(menuwindow, true);
    // The delayed call names its method by string, which has to match the operation registered at
    // the end of this file; renaming only one of them still compiles.
    invoke("ShopNLevelEnable", 1.0f);
    if (ErrorManager* m = errorManager.get()) m->UpdateTextError("");
    if (Account* a = _account.get()) a->LoadScore();
    showSignedInName(leveldispatcher.get());
    showWindow(loadingwindow, true);
    // Runs 3.0 later than ShopNLevelEnable (4.0 against 1.0), so the shop and level objects are
    // switched on while the loading window is still up.
    invoke("LoadingClose", 4.0f);
}

void CloudAuthorization::LoadingClose() {
    showWindow(loadingwindow, false);
}

void CloudAuthorization::ShopNLevelEnable() {
    showWindow(shopdispatcher, true);
    showWindow(leveldispatcher, true);
}

// The credentials must be gone before the scene is requested again: start reads them and would
// otherwise sign the same player back in.
void CloudAuthorization::LogoutButton() {
    Services& services = engine().services();
    SettingsStore::instance().clear();
    services.credentials().remove(kEmail);
    services.credentials().remove(kToken);
    if (!CloudConnection::AuthorizationPlayer) CloudConnection::bind(engine());
    CloudConnection::AuthorizationPlayer->signOut();  // revokes the session token
    // The PlayerDispatch step is optional: without the object or the component, sign-out still
    // goes on to the scene request.
    if (GameObject* o = pd.get())
        if (auto* d = o->getComponent<PlayerDispatch>()) d->LogOut();
    engine().requestScene(scene().name());
}

// The operations include the two that signedIn invokes by name. The auth pointer is not registered
// as a field, since start fills it.
PUSTOSH_REGISTER {
    reflect::type<CloudAuthorization>("CloudAuthorization", "account")
        .field("inputFieldEmail", &CloudAuthorization::inputFieldEmail)
        .field("inputFieldPassword", &CloudAuthorization::inputFieldPassword)
        .field("errorManager", &CloudAuthorization::errorManager)
        .field("registerwindow", &CloudAuthorization::registerwindow)
        .field("loginwindow", &CloudAuthorization::loginwindow)
        .field("menuwindow", &CloudAuthorization::menuwindow)
        .field("loginregisterwindow", &CloudAuthorization::loginregisterwindow)
        .field("loadingwindow", &CloudAuthorization::loadingwindow)
        .field("shopdispatcher", &CloudAuthorization::shopdispatcher)
        .field("leveldispatcher", &CloudAuthorization::leveldispatcher)
        .field("pd", &CloudAuthorization::pd)
        .field("_account", &CloudAuthorization::_account)
        .op("LoginButton", &CloudAuthorization::LoginButton)
        .op("LogoutButton", &CloudAuthorization::LogoutButton)
        .op("LoadingClose", &CloudAuthorization::LoadingClose)
        .op("ShopNLevelEnable", &CloudAuthorization::ShopNLevelEnable);
}

}  // namespace pustosh
