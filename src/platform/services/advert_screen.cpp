/*
 * Runs one showing of a local advert, from placing to removal. begin() takes the service's state
 * and the caller, update() counts down, and a button or the removal ends the showing. Outcomes go
 * through report(), where reported_ lets just the first one reach the caller. begin() must run
 * first, since without its state handle no outcome can be delivered.
 */
#include "platform/services/advert_screen.hpp"

#include <cmath>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

namespace {
// An empty reference is passed over, so a screen may leave out parts such as the badge.
void shown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void AdvertScreen::begin(std::weak_ptr<LocalAdService::State> state, std::string placementName,
                         AdCaller caller, bool testMode) {
    state_ = std::move(state);
    placement = std::move(placementName);
    caller_ = std::move(caller);
    remaining = duration;
    finished = false;
    shown(testBadge, testMode);
    refresh();
}

void AdvertScreen::refresh() {
    shown(skip, !finished);
    shown(close, finished);
    shown(endCard, finished);
    // The count is rounded up: 4.2 seconds left shows 5, and 1 stays until the count reaches zero.
    if (Text* t = countdown.get())
        t->text = finished ? "Награда получена"
                           : "Награда через " + std::to_string(static_cast<int>(std::ceil(remaining))) + " с";
}

// Hands the outcome to the caller and frees the service for the next show.
void AdvertScreen::report(std::function<void(AdListener&)> what) {
    if (reported_) return;
    reported_ = true;
    if (auto s = state_.lock()) {
        // Cleared before the caller is told, so a listener that asks for another show at once does
        // not meet this one's flag.
        s->showing = false;
        s->tell(caller_, std::move(what));
    }
}

void AdvertScreen::update(float dt) {
    if (finished || reported_) return;
    remaining -= dt;
    if (remaining <= 0.0f) {
        remaining = 0.0f;
        finished = true;
        const std::string p = placement;
        report([p](AdListener& l) { l.onShowComplete(p, AdCompletion::Completed); });
    }
    refresh();
}

void AdvertScreen::Skip() {
    if (!finished) {
        const std::string p = placement;
        report([p](AdListener& l) { l.onShowComplete(p, AdCompletion::Skipped); });
    }
    // The report comes before destroy(), so the onDestroy() that follows finds the outcome already
    // given and adds no Interrupted.
    scene().destroy(&gameObject());
}

void AdvertScreen::Close() {
    Skip();  // before the end a close is a skip; after it, only the screen goes
}

void AdvertScreen::Click() {
    // A press counts only until an outcome is reported, and it ends nothing itself.
    if (reported_) return;
    if (auto s = state_.lock()) {
        const std::string p = placement;
        s->tell(caller_, [p](AdListener& l) { l.onShowClick(p); });
    }
}

void AdvertScreen::onDestroy() {
    const std::string p = placement;
    report([p](AdListener& l) {
        l.onShowFailed(p, AdShowError::Interrupted, "the advert screen was closed early");
    });
}

PUSTOSH_REGISTER {
    reflect::type<AdvertScreen>("AdvertScreen")
        .field("duration", &AdvertScreen::duration)
        .field("remaining", &AdvertScreen::remaining)
        .field("placement", &AdvertScreen::placement)
        .field("finished", &AdvertScreen::finished)
        .field("countdown", &AdvertScreen::countdown)
        .field("skip", &AdvertScreen::skip)
        .field("close", &AdvertScreen::close)
        .field("endCard", &AdvertScreen::endCard)
        .field("testBadge", &AdvertScreen::testBadge)
        .op("Skip", &AdvertScreen::Skip)
        .op("Close", &AdvertScreen::Close)
        .op("Click", &AdvertScreen::Click);
}

}  // namespace pustosh
