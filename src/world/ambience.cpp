/*
 * Crossfades between a calm and a combat sound loop according to where the player is and whether
 * danger is close. At intervals update looks for threats and feeds the answer to the combat sense,
 * which holds the fight state for a while after the last threat. Every frame it then picks the
 * wanted loop, switches if it differs from the current one, and moves the volumes of the incoming
 * and outgoing tracks.
 */
#include "world/ambience.hpp"

#include <algorithm>
#include <array>

#include "factions/fractions.hpp"
#include "npc/sides.hpp"
#include "npc/soldier.hpp"
#include "platform/audio/synth.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {
constexpr float kLookEvery = 0.25f;  // s between looks around for a fight

// Tags of what flies out of a barrel.
const std::array<int, 9>& bulletTags() {
    // Interned on the first call and kept, so repeated looks compare ids. The loop runs over the
    // array's size, so the name list needs as many entries.
    static const std::array<int, 9> ids = [] {
        const char* names[] = {"9bullet",     "12bullet",  "545bullet",   "556bullet",   "762bullet",
                               "762bbbullet", "939bullet", "gaussbullet", "sniperbullet"};
        std::array<int, 9> out{};
        for (size_t i = 0; i < out.size(); ++i) out[i] = TagTable::instance().intern(names[i]);
        return out;
    }();
    return ids;
}

// A loop name field: empty or a clip of the sound bank.
template <class C>
void loopField(reflect::TypeBuilder<C>& b, const char* name, std::string C::*m) {
    b.template property<std::string>(
        name, [m](const C& c) { return c.*m; },
        [m](C& c, const std::string& v) {
            // Thrown before the assignment, so a rejected name leaves the field unchanged.
            if (!v.empty() && !synth::hasClip(v)) throw reflect::DataError("no sound clip named '" + v + "'");
            c.*m = v;
        });
}

bool within(const GameObject* o, const glm::vec3& at, float radius) {
    if (!o) return false;
    const glm::vec3 p = o->transform().position();
    // Distance is measured in x and y only, and an object exactly on the radius counts as near.
    return glm::length(glm::vec2(p.x - at.x, p.y - at.y)) <= radius;
}
}  // namespace

bool CombatSense::update(float dt, bool threat) {
    if (threat) {
        combat = true;
        quiet = 0.0f;
    } else {
        quiet += dt;
        // With hold 1 and calls 0.25 apart, the fourth call in a row without a threat ends the
        // fight; one threat resets the count.
        if (quiet >= hold) combat = false;
    }
    return combat;
}

// The first child zone that contains x decides, both ends included, and later overlapping zones
// are not consulted. A loop name the zone leaves empty comes from this component, and a fight
// without a combat loop keeps the calm one. The result refers to a stored field, not a copy.
const std::string& Ambience::loopFor(float x, bool fight) const {
    const std::string* c = &calm;
    const std::string* f = &combat;
    for (const GameObject* child : gameObject().children()) {
        const AmbientZone* z = child->getComponent<AmbientZone>();
        if (!z || x < z->from || x > z->to) continue;
        if (!z->calm.empty()) c = &z->calm;
        if (!z->combat.empty()) f = &z->combat;
        break;
    }
    return fight && !f->empty() ? *f : *c;
}

bool Ambience::threatNear() const {
    const GameObject* p = player.get();
    if (!p || !p->activeInHierarchy()) return false;
    const glm::vec3 at = p->transform().position();
    const Scene& s = scene();
    for (int tag : bulletTags())
        if (within(s.nearestWithTag(tag, at), at, radius)) return true;
    if (within(s.nearestWithTag(sideTagId(Side::Mutant), at), at, radius)) return true;
    // Bullets and mutants count whatever the player's standing; soldiers count only when the
    // relation to their side is below zero, so a player without this component has no soldier
    // threats.
    const Fractions* standing = p->getComponent<Fractions>();
    if (!standing) return false;
    for (const SoldierKind& k : kSoldierKinds)
        if (standing->*k.relation < 0 && within(s.nearestWithTag(sideTagId(k.side), at), at, radius))
            return true;
    return false;
}

Ambience::~Ambience() {
    // A scene load replaces every object without a word: the loops must still stop.
    if (!audio_) return;
    // Uses the pointer kept by start; if start never ran it is null and there is nothing to stop.
    audio_->stop(current_.voice);
    audio_->stop(leaving_.voice);
}

void Ambience::start() {
    audio_ = &engine().audio();
    if (!player.get()) player = Ref<GameObject>(scene().findWithTag("Player"));
    sense_.hold = hold;
}

void Ambience::switchTo(const std::string& clip) {
    Audio& audio = engine().audio();
    // Only two tracks are kept, so a loop still fading out is cut when another switch comes. The
    // current one moves over with its level and fades from there: left at 0.5, with steps of 0.25,
    // it is silent after two frames.
    audio.stop(leaving_.voice);
    leaving_ = current_;
    current_ = Track{clip, {}, 0.0f};
    if (!clip.empty()) current_.voice = audio.play(clip, 0.0f, true);
}

void Ambience::update(float dt) {
    sinceLook_ += dt;
    if (sinceLook_ >= kLookEvery) {
        // A wait above 1e8 triggers a look but passes zero time, so it cannot use up the hold.
        sense_.update(sinceLook_ > 1e8f ? 0.0f : sinceLook_, threatNear());
        sinceLook_ = 0.0f;
    }
    const GameObject* p = player.get();
    const float x = p ? p->transform().position().x : 0.0f;
    const std::string& want = loopFor(x, sense_.combat);
    if (want != current_.clip) switchTo(want);
    Audio& audio = engine().audio();
    // A fade time of zero or less gives a step of 1, which completes the change within this
    // update.
    const float step = fadeTime > 0.0f ? dt / fadeTime : 1.0f;
    current_.level = std::min(1.0f, current_.level + step);
    audio.setVolume(current_.voice, current_.level * volume);
    if (!leaving_.clip.empty()) {
        leaving_.level = std::max(0.0f, leaving_.level - step);
        audio.setVolume(leaving_.voice, leaving_.level * volume);
        if (leaving_.level <= 0.0f) {
            audio.stop(leaving_.voice);
            leaving_ = Track{};
        }
    }
}

void Ambience::onDisable() {
    Audio& audio = engine().audio();
    audio.stop(current_.voice);
    audio.stop(leaving_.voice);
    // With the tracks reset, the next update finds the wanted loop different from the current one
    // and starts it again from silence.
    current_ = Track{};
    leaving_ = Track{};
}

PUSTOSH_REGISTER {
    auto zone = reflect::type<AmbientZone>("AmbientZone", "world");
    zone.field("from", &AmbientZone::from).field("to", &AmbientZone::to);
    loopField(zone, "calm", &AmbientZone::calm);
    loopField(zone, "combat", &AmbientZone::combat);
    auto amb = reflect::type<Ambience>("Ambience", "world");
    loopField(amb, "calm", &Ambience::calm);
    loopField(amb, "combat", &Ambience::combat);
    amb.field("volume", &Ambience::volume)
        .field("fadeTime", &Ambience::fadeTime)
        .field("radius", &Ambience::radius)
        .field("hold", &Ambience::hold)
        .field("player", &Ambience::player);
}

}  // namespace pustosh
