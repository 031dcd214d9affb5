#pragma once
// A headless engine with scripted profile services and one Account, for the profile tests.
#include "account/account.hpp"
#include "account/cloud_connection.hpp"
#include "platform/services/scripted_services.hpp"
#include "platform/services/services.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {

class AccountTest : public EngineTest {
  protected:
    Services::Scripted* cloud = nullptr;
    std::unique_ptr<Services::Scripted> scripted;
    Account* account = nullptr;
    GameObject* accountObject = nullptr;

    // Program-wide state back to its start and an empty scripted cloud.
    void freshCloud() {
        reflect::Registry::instance().resetStatics();
        scripted = std::make_unique<Services::Scripted>(engine->services().useScripted());
        cloud = scripted.get();
        CloudConnection::bind(*engine);
    }
    void SetUp() override {
        EngineTest::SetUp();
        freshCloud();
        GameObject& o = scene().createObject("Account");
        account = static_cast<Account*>(o.addComponent("Account"));
        scene().bringToLife(o);
        accountObject = &o;
        frames(1);  // its reload when enabled, with nobody signed in yet
    }
    nlohmann::json& tree() { return cloud->database.tree; }
    void signInAs(const std::string& uid) { CloudConnection::User = AuthUser{uid, uid + "@zona.ru", "Имя"}; }
    // Stored value at a "/" path, or null.
    nlohmann::json stored(const std::string& path) {
        Snapshot s(tree());
        return s.child(path).value();
    }
};

}  // namespace pustosh::test
