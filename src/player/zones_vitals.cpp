/*
 * Runs the older vitals: HP, HungerThirst and HazardRecord draw their own bars and all lower the
 * same HP::Healthfill. HP::update applies its radiation and contamination drains first, then sets
 * the indicators from the result. HungerThirst and HazardRecord reach HP through the "Player" tag
 * and skip their drains when it is absent. Drains add up, because the fills in HP and in the
 * HazardRecord objects are separate numbers.
 */
#include "player/zones_vitals.hpp"

#include <tuple>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_rules.hpp"

namespace pustosh {

namespace {
constexpr float kInjured = player_rules::kInjured;
constexpr float kIndicator = 0.0001f;
constexpr float kRadDrain = 0.0001f;
constexpr float kBioDrain = 0.001f;
// These amounts are taken on each update without regard to dt: from 1, hunger reaches 0 after
// about 50,000 frames and thirst after about 33,333.
constexpr float kHungerPerFrame = 0.00002f;
constexpr float kThirstPerFrame = 0.00003f;
constexpr float kStarving = player_rules::kHungerWarning;
constexpr float kStarvePerFrame = player_rules::kStarvePerFrame;

void showFill(const Ref<Image>& bar, float amount) {
    if (Image* i = bar.get()) i->fillAmount = amount;
}
void param(const Ref<Animator>& a, std::string_view name, bool on) {
    if (Animator* an = a.get()) an->setBool(name, on);
}
}  // namespace

void HP::start() {
    Healthfill = 1.0f;
    Biofill = 0.0f;
    Radfill = 0.0f;
}

void HP::update(float) {
    showFill(HealthBar, Healthfill);
    showFill(BioBar, Biofill);
    showFill(RadBar, Radfill);
    // With both fills above 0 the loss is 0.0001 + 0.001 = 0.0011 per frame. The bars were filled
    // before this drain, so they show it one frame later.
    if (Radfill > 0.0f) Healthfill -= kRadDrain;
    if (Biofill > 0.0f) Healthfill -= kBioDrain;
    const bool injured = Healthfill < kInjured;
    param(ranenAA, "injured", injured);
    param(injuredekran, "injuredekran", injured);
    param(radiatonA, "irradiated", Radfill > kIndicator);
    param(infectedA, "infected", Biofill > kIndicator);
    // The wound sound is heard once as health falls below the injured mark, not every frame.
    if (injured && !wasInjured_)
        if (AudioSource* s = ranenA.get()) s->play();
    // Must follow the sound test, which needs the previous frame's state; recovering to the mark
    // or above arms the sound again.
    wasInjured_ = injured;
}

void HP::Umiraet() {
    if (AudioSource* s = umerdixanie.get()) s->play();
}

void HungerThirst::start() {
    hungerfill = 1.0f;
    thirstfill = 1.0f;
}

void HungerThirst::update(float) {
    showFill(hungerbar, hungerfill);
    showFill(thirstbar, thirstfill);
    hungerfill -= kHungerPerFrame;
    thirstfill -= kThirstPerFrame;
    HP* hp = hp_.get(scene());
    if (!hp) return;
    // Hunger and thirst count separately, so both below kStarving cost twice kStarvePerFrame.
    if (hungerfill < kStarving) hp->Healthfill -= kStarvePerFrame;
    if (thirstfill < kStarving) hp->Healthfill -= kStarvePerFrame;
}

void HazardRecord::update(float) {
    showFill(bar, fill);
    if (fill > 0.0f)
        if (HP* hp = hp_.get(scene())) hp->Healthfill -= drain_;
}

// Radiation and BioHazard are one class registered under two names, each with its drain fixed by
// the factory. The init-capture d copies the drain, so the factory does not depend on the loop's
// tuple.
PUSTOSH_REGISTER {
    reflect::type<HP>("HP", "player")
        .field("HealthBar", &HP::HealthBar)
        .field("Healthfill", &HP::Healthfill)
        .field("BioBar", &HP::BioBar)
        .field("Biofill", &HP::Biofill)
        .field("RadBar", &HP::RadBar)
        .field("Radfill", &HP::Radfill)
        .field("ranenA", &HP::ranenA)
        .field("ranenAA", &HP::ranenAA)
        .field("radiatonA", &HP::radiatonA)
        .field("infectedA", &HP::infectedA)
        .field("injuredekran", &HP::injuredekran)
        .field("umerdixanie", &HP::umerdixanie)
        .op("Umiraet", &HP::Umiraet);
    reflect::type<HungerThirst>("HungerThirst", "player")
        .field("hungerbar", &HungerThirst::hungerbar)
        .field("hungerfill", &HungerThirst::hungerfill)
        .field("thirstbar", &HungerThirst::thirstbar)
        .field("thirstfill", &HungerThirst::thirstfill);
    for (const auto& [name, barField, fillField, drain] :
         {std::tuple{"Radiation", "RadBar", "Radfill", kRadDrain}, std::tuple{"BioHazard", "BioBar", "Biofill", kBioDrain}})
        reflect::type<HazardRecord>(name, "player", [d = drain] { return std::make_unique<HazardRecord>(d); })
            .field(barField, &HazardRecord::bar)
            .field(fillField, &HazardRecord::fill);
}

}  // namespace pustosh
