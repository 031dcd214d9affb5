/*
 * Drives the advert service for the reward components, which supply their own grant(). awake()
 * settles the identifiers and starts the service; the placement is loaded from onInitComplete(),
 * or at once if the service was already up. showAdvert() only starts an advert: its outcome
 * arrives later through the listener methods, and onShowComplete() is the one that leads to a
 * reward.
 */
#include "tools/ads_common.hpp"

#include "platform/scene/engine.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/services.hpp"
#include "platform/services/settings_store.hpp"
#include "progression/quest_marks.hpp"

namespace pustosh {

AdService& AdsCommon::service() {
    return engine().services().ads();
}

void AdsCommon::log(const std::string& line) {
    engine().services().log().info(line);
}

void AdsCommon::awake() {
    const SettingsStore& s = SettingsStore::instance();
    // A setting that is absent leaves the scene's value in place; the test mode falls back to its
    // current value in the same way.
    if (auto v = s.get(ad_settings::kAndroidGameId)) _androidGameId = *v;
    if (auto v = s.get(ad_settings::kIOSGameId)) _iOSGameId = *v;
    _testMode = s.getBool(ad_settings::kTestMode, _testMode);
    if (!service().isInitialized()) {
        // Any platform name other than "IPhonePlayer" takes the Android identifier.
        _gameId = engine().platformName() == "IPhonePlayer" ? _iOSGameId : _androidGameId;
        service().initialize(_gameId, _testMode, adCaller(*this));
    } else {
        log("Advertisement is Initialized");
        // No initialisation is started on this path, so this component cannot wait for
        // onInitComplete() to load the placement.
        loadAdvert();
    }
}

void AdsCommon::loadAdvert() {
    service().load(kPlacement, adCaller(*this));
}

void AdsCommon::showAdvert() {
    service().show(kPlacement, adCaller(*this));
}

void AdsCommon::AdButtonEnableOn() {
    setShown(adbutton, true);
}

void AdsCommon::onInitComplete() {
    log("Advertisement initialization complete");
    loadAdvert();
}

void AdsCommon::onInitFailed(AdInitError error, const std::string& message) {
    log(std::string("Advertisement initialization failed: ") + adErrorName(error) + " - " + message);
}

void AdsCommon::onAdLoaded(const std::string& placement) {
    log("Ad loaded: " + placement);
}

void AdsCommon::onAdLoadFailed(const std::string& placement, AdLoadError error, const std::string& message) {
    log("Error showing Ad Unit " + placement + ": " + adErrorName(error) + " - " + message);
}

void AdsCommon::onShowFailed(const std::string& placement, AdShowError error, const std::string& message) {
    log("Ad show failed: " + placement + ": " + adErrorName(error) + " - " + message);
}

void AdsCommon::onShowStart(const std::string& placement) {
    log("Ad show started: " + placement);
}

void AdsCommon::onShowClick(const std::string& placement) {
    log("Ad clicked: " + placement);
}

void AdsCommon::onShowComplete(const std::string& placement, AdCompletion completion) {
    log("Ad show complete: " + placement + ": " + adCompletionName(completion));
    // Both conditions are needed: another placement, or any completion other than Completed, ends
    // here with just the log line.
    if (placement != kPlacement || completion != AdCompletion::Completed) return;
    grant();
}

}  // namespace pustosh
