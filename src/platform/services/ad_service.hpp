#pragma once
// Rewarded adverts. A caller initialises the service once per run with its advertising game
// identifier and the test-mode flag, loads a placement and shows it; everything the service has
// to say comes back through the caller's AdListener on the game-loop thread, between frames
// (Services::pump) or from the advert screen's own steps. The service holds only a weak handle
// on the caller: a caller removed in the meantime hears nothing.
#include <memory>
#include <string>

namespace pustosh {

class Scene;

// How a shown advert ended.
enum class AdCompletion { Completed, Skipped, Unknown };
// Why initialisation, a load or a show failed.
enum class AdInitError { InternalError, InvalidArgument, Unknown };
enum class AdLoadError { NotInitialized, NoFill, InvalidArgument, InternalError, Unknown };
enum class AdShowError { NotInitialized, NotReady, AlreadyShowing, Interrupted, InternalError, Unknown };

// Lower-case words for the log ("completed", "no fill"...), and back for completions.
const char* adCompletionName(AdCompletion c);
bool parseAdCompletion(const std::string& s, AdCompletion& out);
const char* adErrorName(AdInitError e);
const char* adErrorName(AdLoadError e);
const char* adErrorName(AdShowError e);

class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void onInitComplete() = 0;
    virtual void onInitFailed(AdInitError error, const std::string& message) = 0;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdLoadFailed(const std::string& placement, AdLoadError error,
                                const std::string& message) = 0;
    virtual void onShowFailed(const std::string& placement, AdShowError error,
                              const std::string& message) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    virtual void onShowComplete(const std::string& placement, AdCompletion completion) = 0;
};

// The caller as the service keeps it: its listener, the scene it lives in (where a local advert
// screen is shown) and its life token.
struct AdCaller {
    AdListener* listener = nullptr;
    Scene* scene = nullptr;
    std::shared_ptr<bool> alive;

    // The listener while the caller exists, else null.
    AdListener* get() const { return alive && *alive ? listener : nullptr; }
    Scene* liveScene() const { return alive && *alive ? scene : nullptr; }
};

// A component that is its own listener.
template <class C>
AdCaller adCaller(C& component) {
    return AdCaller{&component, &component.scene(), component.lifeToken()};
}

class AdService {
  public:
    virtual ~AdService() = default;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode, const AdCaller& caller) = 0;
    virtual void load(const std::string& placement, const AdCaller& caller) = 0;
    virtual void show(const std::string& placement, const AdCaller& caller) = 0;
};

}  // namespace pustosh
