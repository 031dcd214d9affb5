/*
 * Records each advert call in a plain vector and queues the listener's answer on the completion
 * queue, so answers arrive when that queue is drained. A show has two halves: show() announces the
 * start and remembers the caller and placement, and finish() or failShow() later ends whichever
 * show was remembered last.
 */
#include "platform/services/scripted_ads.hpp"

namespace pustosh {

void ScriptedAdService::tell(const AdCaller& caller, std::function<void(AdListener&)> what) {
    completions_.push([caller, what = std::move(what)] {
        // The listener is looked up when the step runs, not when it is queued; if it is null by
        // then, the answer is dropped.
        if (AdListener* l = caller.get()) what(*l);
    });
}

void ScriptedAdService::initialize(const std::string& gameId, bool testMode, const AdCaller& caller) {
    inits.push_back({gameId, testMode});
    if (failInit) {
        // This flag clears itself, so a retry succeeds, while failLoad stays on until it is reset
        // from outside.
        failInit = false;
        tell(caller, [](AdListener& l) { l.onInitFailed(AdInitError::InvalidArgument, "scripted failure"); });
        return;
    }
    initialized = true;
    tell(caller, [](AdListener& l) { l.onInitComplete(); });
}

void ScriptedAdService::load(const std::string& placement, const AdCaller& caller) {
    loads.push_back(placement);
    if (failLoad)
        tell(caller,
             [placement](AdListener& l) { l.onAdLoadFailed(placement, AdLoadError::NoFill, "no fill"); });
    else
        tell(caller, [placement](AdListener& l) { l.onAdLoaded(placement); });
}

void ScriptedAdService::show(const std::string& placement, const AdCaller& caller) {
    shows.push_back(placement);
    lastCaller_ = caller;
    lastPlacement_ = placement;
    tell(caller, [placement](AdListener& l) { l.onShowStart(placement); });
}

void ScriptedAdService::finish(AdCompletion completion) {
    // Copied now, so a show() made before the queue drains cannot change the placement reported
    // here.
    const std::string p = lastPlacement_;
    tell(lastCaller_, [p, completion](AdListener& l) { l.onShowComplete(p, completion); });
}

void ScriptedAdService::failShow() {
    const std::string p = lastPlacement_;
    tell(lastCaller_, [p](AdListener& l) { l.onShowFailed(p, AdShowError::Unknown, "scripted failure"); });
}

}  // namespace pustosh
