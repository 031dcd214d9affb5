/*
 * Answers advert requests without a network and reports their outcome through the completion
 * queue, so listener calls made here wait until the queue is drained. The methods depend on each
 * other through one shared state: initialisation must have completed before a load is accepted,
 * and a load must have recorded the placement before a show is. A show then places the screen in
 * the caller's scene and hands it that same state.
 */
#include "platform/services/local_ads.hpp"

#include <exception>

#include "platform/scene/engine.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/advert_screen.hpp"
#include "platform/services/settings_store.hpp"

namespace pustosh {

// `what` runs after the calling method has returned, so it must own what it uses; the callers
// capture the placement by value. The listener is looked up when the completion runs, not here.
void LocalAdService::State::tell(const AdCaller& caller, std::function<void(AdListener&)> what) {
    completions.push([caller, what = std::move(what)] {
        if (AdListener* l = caller.get()) what(*l);
    });
}

LocalAdService::LocalAdService(CompletionQueue& completions) : s_(std::make_shared<State>(completions)) {}

bool LocalAdService::isInitialized() const {
    return s_->initialized;
}
const std::string& LocalAdService::gameId() const {
    return s_->gameId;
}
bool LocalAdService::testMode() const {
    return s_->testMode;
}
bool LocalAdService::showing() const {
    return s_->showing;
}

// The first call starts initialisation; callers until it completes are told with the first.
void LocalAdService::initialize(const std::string& gameId, bool testMode, const AdCaller& caller) {
    if (s_->initialized) {
        s_->tell(caller, [](AdListener& l) { l.onInitComplete(); });
        return;
    }
    // Queued before the `initializing` test so that a later caller still joins the list: two calls
    // before a drain leave two waiting callers and one completion that tells both.
    s_->waiting.push_back(caller);
    if (s_->initializing) return;
    s_->initializing = true;
    s_->gameId = gameId;
    s_->testMode = testMode;
    // Held weakly, so a pending completion does not keep the state alive and does nothing once the
    // state is gone.
    std::weak_ptr<State> weak = s_;
    s_->completions.push([weak] {
        auto s = weak.lock();
        if (!s) return;
        // Both flags change before anyone is told, so a listener may call load from onInitComplete
        // and pass its check.
        s->initializing = false;
        s->initialized = true;
        std::vector<AdCaller> told;
        told.swap(s->waiting);
        for (const AdCaller& c : told)
            if (AdListener* l = c.get()) l->onInitComplete();
    });
}

void LocalAdService::load(const std::string& placement, const AdCaller& caller) {
    if (!s_->initialized) {
        s_->tell(caller, [placement](AdListener& l) {
            l.onAdLoadFailed(placement, AdLoadError::NotInitialized, "the advert service is not initialised");
        });
        return;
    }
    if (placement.empty()) {
        s_->tell(caller, [](AdListener& l) {
            l.onAdLoadFailed("", AdLoadError::InvalidArgument, "no placement named");
        });
        return;
    }
    // Read at each load, so a changed setting counts from the next one. A refusal here leaves
    // placements recorded earlier in place.
    if (SettingsStore::instance().getBool(kNoFillSetting, false)) {
        s_->tell(caller, [placement](AdListener& l) {
            l.onAdLoadFailed(placement, AdLoadError::NoFill, "no advert to show (setting ads_no_fill)");
        });
        return;
    }
    // Recorded at once, before the listener hears of it, so a show issued right after the load
    // already finds the placement.
    s_->loaded.insert(placement);
    s_->tell(caller, [placement](AdListener& l) { l.onAdLoaded(placement); });
}

void LocalAdService::show(const std::string& placement, const AdCaller& caller) {
    auto fail = [&](AdShowError e, std::string message) {
        s_->tell(caller, [placement, e, message = std::move(message)](AdListener& l) {
            l.onShowFailed(placement, e, message);
        });
    };
    if (!s_->initialized) return fail(AdShowError::NotInitialized, "the advert service is not initialised");
    if (!s_->loaded.count(placement))
        return fail(AdShowError::NotReady, "placement '" + placement + "' is not loaded");
    if (s_->showing) return fail(AdShowError::AlreadyShowing, "an advert is already showing");
    Scene* scene = caller.liveScene();
    if (!scene) return;
    GameObject* root = nullptr;
    // An exception while the screen is made becomes a show failure; `showing` is still false, so a
    // later show can be tried.
    try {
        root = scene->instantiate(*scene->engine().data().templ(kScreenTemplate), nullptr);
    } catch (const std::exception& e) {
        return fail(AdShowError::InternalError, std::string("advert screen: ") + e.what());
    }
    AdvertScreen* screen = root ? root->getComponent<AdvertScreen>() : nullptr;
    if (!screen) {
        // The object is already in the scene at this point and has to be removed again.
        if (root) scene->destroy(root);
        return fail(AdShowError::InternalError,
                    std::string("template ") + kScreenTemplate + " has no AdvertScreen");
    }
    // Set only after every failure exit, so a failed show does not block the next one.
    s_->showing = true;
    screen->begin(s_, placement, caller, s_->testMode);
    s_->tell(caller, [placement](AdListener& l) { l.onShowStart(placement); });
}

}  // namespace pustosh
