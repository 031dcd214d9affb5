/*
 * Keeps a per-scene list of enabled lights and turns it into an ambient colour and additive
 * triangles. Enabling a light lists it; disabling or destroying it takes it out. Light and list
 * point at each other, so add and remove change both sides together. Drawing code reads the list:
 * ambientLight and needsLightPass look at the global light alone, while buildLightShapes handles
 * the point and cone lights. The registration at the end maps the data's names to the fields.
 */
#include "platform/render/light2d.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/reflect/type_builder.hpp"
#include "platform/render/render_seq.hpp"
#include "platform/render/renderable.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

Light2D::Light2D() : seq_(nextRenderSeq()) {}

// list_ and index_ stay at their defaults. With copied values, the copy's destructor would take
// the prototype's slot out of the list. A field added to the class must be added here too, or
// copies get its default.
Light2D::Light2D(const Light2D& p)
    : Component(p),
      kind(p.kind),
      color(p.color),
      intensity(p.intensity),
      radius(p.radius),
      angle(p.angle),
      direction(p.direction),
      seq_(nextRenderSeq()) {}

Light2D::~Light2D() {
    // Covers a light destroyed while still listed. After onDisable list_ is null, so nothing is
    // removed twice.
    if (list_) list_->remove(*this);
}

void Light2D::onEnable() {
    LightList::of(scene()).add(*this);
}

void Light2D::onDisable() {
    if (list_) list_->remove(*this);
}

void LightList::add(Light2D& l) {
    // A second add is ignored, so a light has at most one slot and index_ stays unambiguous.
    if (l.list_) return;
    l.list_ = this;
    l.index_ = lights_.size();
    lights_.push_back(&l);
}

void LightList::remove(Light2D& l) {
    if (l.list_ != this) return;
    // Removal takes constant time by moving the last light into the gap. Removing A from [A, B, C]
    // gives [C, B], and C's index_ becomes 0. List order is therefore not creation order, and a
    // loop over lights() must not remove lights as it goes.
    const size_t i = l.index_;
    if (i != lights_.size() - 1) {
        lights_[i] = lights_.back();
        lights_[i]->index_ = i;
    }
    lights_.pop_back();
    l.list_ = nullptr;
}

// Compares creation numbers because a swap in remove can put a newer light first. Turning a light
// off and on again keeps its number and so its rank.
Light2D* LightList::global() const {
    Light2D* best = nullptr;
    for (Light2D* l : lights_)
        if (l->kind == Light2D::Kind::Global && (!best || l->creationSeq() < best->creationSeq())) best = l;
    return best;
}

Color ambientLight(const LightList& lights) {
    const Light2D* g = lights.global();
    if (!g) return {1.0f, 1.0f, 1.0f, 1.0f};
    // A negative intensity counts as 0. The cap at 1 means ambient light can darken the world but
    // not brighten it: a channel of 0.5 at intensity 3 gives 1, not 1.5.
    const float k = std::max(0.0f, g->intensity);
    return {std::min(1.0f, g->color.r * k), std::min(1.0f, g->color.g * k), std::min(1.0f, g->color.b * k),
            1.0f};
}

bool needsLightPass(const LightList& lights) {
    // Channels are capped at 1, so full ambient light means multiplying by white. Lamps alone do
    // not ask for a pass.
    const Color a = ambientLight(lights);
    return a.r < 1.0f || a.g < 1.0f || a.b < 1.0f;
}

namespace {

Rgba8 scaled(const Color& c, float k) {
    auto ch = [k](float v) {
        // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(std::clamp(v * k, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// A fan from the centre over [from, to] radians with two rings, the inner one at 40% of the
// radius: bright in the middle, fading to black (nothing added) at the rim.
void addFan(DrawBatch& out, glm::vec2 c, float radiusPx, float from, float to, bool closed, Rgba8 core,
            Rgba8 mid) {
    const float span = to - from;
    // More segments for wider fans: a 60 degree cone spans 1.047 radians, giving 8 + 6 = 14, while
    // a full circle reaches 50 + 6 and is held at 48.
    const int segments = std::clamp(static_cast<int>(std::abs(span) * 8.0f) + 6, 6, 48);
    const Rgba8 rim{0, 0, 0, 255};
    // The batch may already hold vertices, so indices count from here.
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.push_back({c.x, c.y, core.r, core.g, core.b, 255});
    // An open fan needs one more spoke for its far edge; a closed one reuses spoke 0.
    const int rings = segments + (closed ? 0 : 1);
    for (int i = 0; i < rings; ++i) {
        const float a = from + span * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 d{std::cos(a), -std::sin(a)};  // screen y points down
        const glm::vec2 m = c + d * radiusPx * 0.4f, r = c + d * radiusPx;
        out.vertices.push_back({m.x, m.y, mid.r, mid.g, mid.b, 255});
        out.vertices.push_back({r.x, r.y, rim.r, rim.g, rim.b, 255});
    }
    for (int i = 0; i < segments; ++i) {
        const int j = closed ? (i + 1) % segments : i + 1;
        // Spoke i has its middle vertex at base + 1 + 2i and its rim vertex right after. Each
        // segment makes one triangle at the centre and two between the rings.
        const int mi = base + 1 + 2 * i, ri = mi + 1, mj = base + 1 + 2 * j, rj = mj + 1;
        out.indices.insert(out.indices.end(), {base, mi, mj, mi, ri, rj, mi, rj, mj});
    }
}

}  // namespace

void buildLightShapes(const LightList& lights, const View& view, DrawBatch& out) {
    for (const Light2D* l : lights.lights()) {
        if (l->kind == Light2D::Kind::Global || l->radius <= 0.0f || l->intensity <= 0.0f) continue;
        const Transform& t = l->transform();
        const glm::mat4& m = t.localToWorld();
        const glm::vec2 world{m[3][0], m[3][1]};
        const glm::vec2 c = view.worldToScreen.apply(world);
        // The object's scale does not change the radius, though it can turn a cone's axis below.
        const float r = l->radius * view.pixelsPerUnit;
        // Tests the square around the full circle, for cones too, so a cone facing away from the
        // view may still be added.
        if (c.x + r < 0 || c.y + r < 0 || c.x - r > view.screenSize.x || c.y - r > view.screenSize.y)
            continue;
        // At intensity 1 a white light goes from 255 at the centre to 140 at the inner ring. At
        // intensity 2 both clamp to 255, which widens the bright middle.
        const Rgba8 core = scaled(l->color, l->intensity), mid = scaled(l->color, l->intensity * 0.55f);
        if (l->kind == Light2D::Kind::Point) {
            addFan(out, c, r, 0.0f, glm::two_pi<float>(), true, core, mid);
            continue;
        }
        // The cone's axis through the whole placement (a mirrored parent turns it round).
        const float d = glm::radians(l->direction);
        // The fourth component is 0, so the object's position does not shift the axis.
        const glm::vec4 axis = m * glm::vec4(std::cos(d), std::sin(d), 0.0f, 0.0f);
        if (axis.x == 0.0f && axis.y == 0.0f) continue;
        const float mid_angle = std::atan2(axis.y, axis.x);
        const float half = glm::radians(std::clamp(l->angle, 1.0f, 360.0f)) * 0.5f;
        addFan(out, c, r, mid_angle - half, mid_angle + half, false, core, mid);
    }
}

namespace {
// Indexed by the numeric value of Light2D::Kind, so the order must match the enum.
const char* const kKindNames[] = {"global", "point", "cone"};
}

PUSTOSH_REGISTER {
    reflect::type<Light2D>("Light2D", "engine")
        .copiedFromPrototype()
        .property<std::string>(
            "kind", [](const Light2D& l) { return std::string(kKindNames[static_cast<int>(l.kind)]); },
            [](Light2D& l, const std::string& v) {
                for (int i = 0; i < 3; ++i)
                    if (v == kKindNames[i]) {
                        l.kind = static_cast<Light2D::Kind>(i);
                        return;
                    }
                throw reflect::DataError("unknown light kind '" + v + "' (global, point or cone)");
            })
        .field("color", &Light2D::color)
        .field("intensity", &Light2D::intensity)
        .field("radius", &Light2D::radius)
        .field("angle", &Light2D::angle)
        .field("direction", &Light2D::direction);
}

}  // namespace pustosh
