#pragma once
// What the two rewarded-advert components share: the advertising game identifiers and test
// mode, the advert button, initialising the advert service once per run (or only loading the
// placement when it already is), the log lines of the service's events, and the rule that only
// an advert of our placement watched to the end grants the reward the player asked for.
//
// The identifiers and the test mode are scene values that the settings override:
// "ads_android_game_id", "ads_ios_game_id" and "ads_test_mode" (the settings store); no
// identifier is built into the game.
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/services/ad_service.hpp"

namespace pustosh {

class GameObject;

namespace ad_settings {
inline constexpr const char* kAndroidGameId = "ads_android_game_id";
inline constexpr const char* kIOSGameId = "ads_ios_game_id";
inline constexpr const char* kTestMode = "ads_test_mode";
}  // namespace ad_settings

class AdsCommon : public Component, public AdListener {
  public:
    static constexpr const char* kPlacement = "Rewarded_Android";
    static constexpr float kButtonDelay = 5.0f;  // the advert button comes back after this

    std::string _androidGameId, _iOSGameId, _gameId;
    bool _testMode = true;
    Ref<GameObject> adbutton;

    // Early creation step: the identifiers from the settings, then initialise the service
    // (first component of the run) or load the placement.
    void awake() override;
    // Delayed call: the advert button back.
    void AdButtonEnableOn();

    void onInitComplete() override;
    void onInitFailed(AdInitError error, const std::string& message) override;
    void onAdLoaded(const std::string& placement) override;
    void onAdLoadFailed(const std::string& placement, AdLoadError error, const std::string& message) override;
    void onShowFailed(const std::string& placement, AdShowError error, const std::string& message) override;
    void onShowStart(const std::string& placement) override;
    void onShowClick(const std::string& placement) override;
    // Completed adverts of our placement grant(); anything else changes nothing.
    void onShowComplete(const std::string& placement, AdCompletion completion) override;

  protected:
    // The reward recorded by the last request, its buttons hidden and their return scheduled.
    virtual void grant() = 0;
    void showAdvert();
    void loadAdvert();
    void log(const std::string& line);
    AdService& service();
};

// The shared fields and operations, first in each component's registration.
template <class T>
reflect::TypeBuilder<T> adsType(const char* name) {
    // Explicit member types: the members belong to the base class.
    auto b = reflect::type<T>(name, "tools");
    b.template field<std::string>("_androidGameId", &T::_androidGameId)
        .template field<std::string>("_iOSGameId", &T::_iOSGameId)
        .template field<std::string>("_gameId", &T::_gameId)
        .template field<bool>("_testMode", &T::_testMode)
        .template field<Ref<GameObject>>("adbutton", &T::adbutton)
        .op("AdButtonEnableOn", std::function<void(T&)>([](T& c) { c.AdButtonEnableOn(); }));
    return b;
}

}  // namespace pustosh
