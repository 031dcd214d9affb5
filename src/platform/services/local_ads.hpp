#pragma once
// The embedded advert service: no network, no real adverts. Initialising and loading succeed at
// the next hand-over to the loop (a load fails with "no fill" while the setting "ads_no_fill" is
// on, so the failure path can be seen); showing places the advert screen (the template
// "tools/advert_screen", an AdvertScreen on its root) over the caller's scene. The screen counts
// down in game time and reports completed when it runs out, skipped when the player skips or
// closes it first, and a show failure when it is removed before either (a scene load).
// A placement once loaded stays loaded: the next show needs no second load.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/ad_service.hpp"
#include "platform/services/request.hpp"

namespace pustosh {

class LocalAdService : public AdService {
  public:
    static constexpr const char* kScreenTemplate = "tools/advert_screen";
    static constexpr const char* kNoFillSetting = "ads_no_fill";

    explicit LocalAdService(CompletionQueue& completions);

    bool isInitialized() const override;
    void initialize(const std::string& gameId, bool testMode, const AdCaller& caller) override;
    void load(const std::string& placement, const AdCaller& caller) override;
    void show(const std::string& placement, const AdCaller& caller) override;

    const std::string& gameId() const;
    bool testMode() const;
    bool showing() const;

    // What the service and its screens share; a screen holds it weakly.
    struct State {
        explicit State(CompletionQueue& q) : completions(q) {}
        CompletionQueue& completions;
        bool initialized = false, initializing = false, testMode = true, showing = false;
        std::string gameId;
        std::vector<AdCaller> waiting;  // told when initialisation completes
        std::set<std::string> loaded;
        // Tells the caller at the next hand-over, if it still exists then.
        void tell(const AdCaller& caller, std::function<void(AdListener&)> what);
    };

  private:
    std::shared_ptr<State> s_;
};

}  // namespace pustosh
