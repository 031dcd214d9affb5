/*
 * Keeps a scene's passing visual effects: particle bursts, sprite flashes, damage markers and
 * one-frame labels. A burst turns an effect's number into a slot, which loads and remembers the
 * look, and then fills a group of particles. Calls to advance move those groups by scene time and
 * retire the empty ones to a spare list, from which later bursts take their storage. Effect
 * numbers come from one table shared by all scenes, while slots, groups and counters belong to
 * each Fx.
 */
#include "platform/render/fx.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <spdlog/spdlog.h>

#include "platform/reflect/registry.hpp"
#include "platform/render/shape_sprite.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/loader.hpp"

namespace pustosh {

namespace {

// Effect looks name no objects and no templates.
class NoRefs : public reflect::RefContext {
public:
    GameObject* object(std::string_view) override { return nullptr; }
    std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
};

// A seed of its own: the game's generator is never drawn from here.
constexpr std::uint64_t kFxSeed = 0x6b1d5eedULL;

// Walks the whole subtree depth first, going on through objects that have no sprite. The count
// grows by one for each sprite flashed, so a single Fx::flash call can add several or none.
void flashTree(GameObject& o, double until, float seconds, const Color& c, int& count) {
    if (auto* s = o.getComponent<ShapeSprite>()) {
        s->flash(until, seconds, c);
        ++count;
    }
    for (GameObject* child : o.children()) flashTree(*child, until, seconds, c, count);
}

// Effect names by number, shared by every scene's Fx.
struct EffectNames {
    std::vector<std::string> names;
    std::map<std::string, int, std::less<>> ids;
    static EffectNames& instance() {
        static EffectNames table;
        return table;
    }
    // Numbers are indexes into names and entries are never removed, so a number stays valid for
    // names and for every scene's slots.
    int intern(std::string_view name) {
        if (auto it = ids.find(name); it != ids.end()) return it->second;
        names.emplace_back(name);
        const int id = static_cast<int>(names.size()) - 1;
        ids.emplace(std::string(name), id);
        return id;
    }
    // Unlike intern, asking about an unknown name adds nothing to the table; it gives -1.
    int find(std::string_view name) const {
        auto it = ids.find(name);
        return it == ids.end() ? -1 : it->second;
    }
};

}  // namespace

Fx::Effect::Effect(std::string_view name) : id(EffectNames::instance().intern(name)) {}

Fx::Fx() : random_(kFxSeed) {}
Fx::~Fx() = default;

// The returned reference points into the slot, so it must not be kept across a resize of effects_.
const std::shared_ptr<const ParticleEffect>& Fx::look(Scene& scene, Slot& slot, int id) {
    if (slot.looked) return slot.look;
    // Marked before loading, so a failure is remembered too: the warning comes once per scene and
    // later bursts find a null look without trying again.
    slot.looked = true;
    std::shared_ptr<const ParticleEffect> made;
    const std::string name = "fx/" + EffectNames::instance().names[static_cast<size_t>(id)];
    try {
        auto t = scene.engine().data().templ(name);
        if (!t) throw reflect::DataError("no template data/templates/" + name + ".json");
        for (const auto& c : t->root().value("components", nlohmann::json::array())) {
            if (c.value("type", "") != "ParticleEffect") continue;
            // Not on an object, so its fields are set through its type's table directly.
            const reflect::TypeInfo* type = reflect::Registry::instance().find("ParticleEffect");
            auto e = std::make_shared<ParticleEffect>();
            NoRefs refs;
            for (const auto& [key, value] : c.items()) {
                if (key == "type") continue;
                const reflect::FieldInfo* f = type ? type->field(key) : nullptr;
                // One unknown field rejects the whole effect, since the throw leaves before `made`
                // is set; a half-filled look is never stored.
                if (!f) throw reflect::DataError("ParticleEffect has no field '" + key + "'");
                f->set(*e, value, refs);
            }
            made = e;
            break;
        }
        if (!made) spdlog::warn("effect '{}': its template has no ParticleEffect", name);
    } catch (const std::exception& e) {
        spdlog::warn("effect '{}': {}", name, e.what());
    }
    slot.look = std::move(made);
    return slot.look;
}

void Fx::burst(Scene& scene, std::string_view effect, glm::vec2 at, glm::vec2 dir, float floorY) {
    burst(scene, Effect(effect), at, dir, floorY);
}

void Fx::burst(Scene& scene, Effect effect, glm::vec2 at, glm::vec2 dir, float floorY) {
    // Both counters move before any early return, so a burst counts even if its look is missing or
    // the group list is full.
    ++total_;
    const auto id = static_cast<size_t>(effect.id);
    // Numbers are shared by all scenes, so this one may have gaps: a first burst of effect 7 makes
    // eight slots, and the unused ones keep a count of 0.
    if (effects_.size() <= id) effects_.resize(id + 1);
    Slot& slot = effects_[id];
    ++slot.count;
    const std::shared_ptr<const ParticleEffect>& l = look(scene, slot, effect.id);
    if (!l || groups_.size() >= kMaxGroups) return;  // a storm of bursts: the newest only count
    Group g;
    if (!spare_.empty()) {
        // Takes over an emptied group for its particle storage; its old look and floor are
        // overwritten below.
        g = std::move(spare_.back());
        spare_.pop_back();
        g.particles.clear();
    }
    g.look = l;
    g.floorY = floorY;
    if (glm::length(dir) < 1e-6f) dir = {0.0f, 1.0f};
    const float base = std::atan2(dir.y, dir.x);
    const int n = std::min(l->burst, l->count);
    for (int i = 0; i < n; ++i) {
        glm::vec2 p = at;
        if (l->area.x > 0) p.x += random_.range(-l->area.x * 0.5f, l->area.x * 0.5f);
        if (l->area.y > 0) p.y += random_.range(-l->area.y * 0.5f, l->area.y * 0.5f);
        // The spread is the full angle in degrees, centred on the direction: 60 gives up to 30
        // degrees to either side.
        const float a = base + glm::radians(l->spread > 0 ? random_.range(-l->spread * 0.5f, l->spread * 0.5f) : 0.0f);
        const float v = random_.range(l->speed.x, l->speed.y);
        // Lives differ a little, so a burst thins out instead of vanishing at once.
        const float life = l->lifetime * random_.range(0.7f, 1.0f);
        g.particles.push_back({p, glm::vec2{std::cos(a), std::sin(a)} * v, 0.0f, life});
    }
    groups_.push_back(std::move(g));
}

// Gives 0 both for a name never numbered and for one that only other scenes have burst.
int Fx::bursts(std::string_view effect) const {
    const int id = EffectNames::instance().find(effect);
    return id < 0 || static_cast<size_t>(id) >= effects_.size() ? 0 : effects_[static_cast<size_t>(id)].count;
}

void Fx::flash(GameObject& root, Color color, float seconds) {
    flashTree(root, root.scene().time() + seconds, seconds, color, flashes_);
}

void Fx::damageFrom(const Scene& scene, glm::vec2 dir) {
    if (glm::length(dir) < 1e-6f) dir = {0.0f, 1.0f};
    markers_[static_cast<size_t>(nextMarker_)] = {glm::normalize(dir), scene.time()};
    // The markers form a ring: with four places, the fifth hit overwrites the oldest.
    nextMarker_ = (nextMarker_ + 1) % static_cast<int>(markers_.size());
}

void Fx::label(const Scene& scene, std::string text, glm::vec2 at, Color color) {
    const std::uint64_t frame = scene.engine().frameCount();
    // The old list is dropped only by the first label of a new frame, so after a frame without
    // labels it is still here; labels() therefore checks the frame number.
    if (frame != labelsFrame_) {
        labels_.clear();
        labelsFrame_ = frame;
    }
    labels_.push_back({std::move(text), at, color});
}

const std::vector<Fx::Label>& Fx::labels(const Scene& scene) const {
    static const std::vector<Label> none;
    // Labels of the frame that just ran (the frame count has moved on past it).
    return labelsFrame_ + 1 == scene.engine().frameCount() ? labels_ : none;
}

void Fx::advance(const Scene& scene) {
    const double now = scene.time();
    // The first call only records the time. Later steps are held to 0..0.1 s, so a jump of 2 s in
    // scene time moves particles by 0.1 s and time running backwards moves nothing.
    const float dt = last_ < 0.0 ? 0.0f : static_cast<float>(std::clamp(now - last_, 0.0, 0.1));
    last_ = now;
    if (dt <= 0.0f) return;
    for (size_t i = 0; i < groups_.size();) {
        Group& g = groups_[i];
        advanceParticles(g.particles, g.look->gravity, g.look->drag, dt);
        for (ParticleEffect::Particle& p : g.particles)
            if (p.position.y < g.floorY) {  // lands: a small bounce, then it slides to rest
                p.position.y = g.floorY;
                // A fall at 2 units per second bounces up at 0.6; at 0.6 or slower the vertical
                // speed becomes 0.
                p.velocity.y = std::abs(p.velocity.y) > 0.6f ? -p.velocity.y * 0.3f : 0.0f;
                p.velocity.x *= 0.5f;
            }
        if (g.particles.empty()) {
            spare_.push_back(std::move(g));
            // The last group fills the gap and `i` stays put, so the moved group still gets its
            // step in this call. The order of groups is not kept. The test avoids moving a group
            // onto itself when it is the last.
            if (i + 1 != groups_.size()) groups_[i] = std::move(groups_.back());
            groups_.pop_back();
            continue;
        }
        ++i;
    }
}

int Fx::particleCount() const {
    int n = 0;
    for (const Group& g : groups_) n += static_cast<int>(g.particles.size());
    return n;
}

}  // namespace pustosh
