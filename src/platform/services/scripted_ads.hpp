#pragma once
// A scripted stand-in for the advert service, for tests: every call is recorded, answers arrive
// at the next hand-over to the loop, and a test decides how each show ends (finish / failShow).
#include <string>
#include <vector>

#include "platform/services/ad_service.hpp"
#include "platform/services/request.hpp"

namespace pustosh {

class ScriptedAdService : public AdService {
  public:
    explicit ScriptedAdService(CompletionQueue& completions) : completions_(completions) {}

    bool isInitialized() const override { return initialized; }
    void initialize(const std::string& gameId, bool testMode, const AdCaller& caller) override;
    void load(const std::string& placement, const AdCaller& caller) override;
    void show(const std::string& placement, const AdCaller& caller) override;

    // Ends the last show: with a completion state, or as a failure.
    void finish(AdCompletion completion);
    void failShow();

    bool initialized = false;
    bool failInit = false;  // the next initialisation fails
    bool failLoad = false;  // loads fail with "no fill"
    struct Init {
        std::string gameId;
        bool testMode;
    };
    std::vector<Init> inits;
    std::vector<std::string> loads, shows;  // placements, in order

  private:
    void tell(const AdCaller& caller, std::function<void(AdListener&)> what);
    CompletionQueue& completions_;
    AdCaller lastCaller_;
    std::string lastPlacement_;
};

}  // namespace pustosh
