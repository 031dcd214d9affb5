#pragma once
// The local advert screen: a full-screen window drawn with the interface widgets, placed by the
// embedded advert service. It counts `duration` seconds of game time down on `countdown`; when
// the count runs out it reports the advert completed and shows its end card and close button.
// Skip (or Close before the end) reports skipped; removal before either reports a show failure.
// Every outcome is reported once.
#include <memory>
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/services/local_ads.hpp"

namespace pustosh {

class GameObject;
class Text;

class AdvertScreen : public Component {
  public:
    float duration = 5.0f;  // seconds the advert runs (scene value)
    float remaining = 0.0f;
    std::string placement;
    bool finished = false;      // the count has run out
    Ref<Text> countdown;        // "Награда через N с" / "Награда получена"
    Ref<GameObject> skip;       // shown while the advert runs
    Ref<GameObject> close;      // shown once it has run out
    Ref<GameObject> endCard;    // shown once it has run out
    Ref<GameObject> testBadge;  // shown in test mode

    // Called by the service right after placing the screen.
    void begin(std::weak_ptr<LocalAdService::State> state, std::string placementName, AdCaller caller,
               bool testMode);

    void Skip();
    void Close();
    void Click();  // the advert itself pressed

    // Each frame: the count down; at zero, completed.
    void update(float dt) override;
    // Removal before an outcome: the show failed.
    void onDestroy() override;

  private:
    void report(std::function<void(AdListener&)> what);
    void refresh();
    std::weak_ptr<LocalAdService::State> state_;
    AdCaller caller_;
    bool reported_ = false;
};

}  // namespace pustosh
