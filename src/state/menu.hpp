#pragma once
// The menu's profile panel: shows the signed-in player's name and, each time it is enabled
// after play has been started in this run, hands experience, currencies, ownership, kill
// counters and artifact counts to `Account`, which writes them to the cloud profile.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "account/account.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

class Menu : public Component {
  public:
    Ref<Text> _nick;        // the player-name label
    Ref<Account> _account;  // the profile writer

    // Each time the panel is enabled: the name, then (after the first start of play) the save.
    void onEnable() override;

    void LoadProfile();
    void UpdateData();
    void UpdateKills();
    void UpdateArts();
    void UpdateDataNew();
    void UpdateDataShop();  // UpdateData one second later
    void UpdateBolt();

    // Each write handed to Account (entry point and arguments in order), for the profile
    // service's log and the tests; unset, nothing is told.
    struct ProfileWrite {
        std::string entry;
        nlohmann::json args;
    };
    inline static std::function<void(const ProfileWrite&)> watcher;

  private:
    std::string name() const;
    void told(std::string_view entry, nlohmann::json args) const;
};

}  // namespace pustosh
