/*
 * Simulates and draws short-lived particles. Play arms a cycle, and update then emits the burst
 * and the rate's share, advances the live particles and detects the end of the effect. emit
 * creates particles from the object's transform and the engine's random generator, and draw only
 * reads them. advanceParticles and drawParticles take the list as an argument, so they work on any
 * particle list, not just an effect's own.
 */
#include "platform/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

void ParticleEffect::Play() {
    emitting_ = true;
    // The burst waits for the next update, so a Stop before then cancels it. Particles already
    // alive are kept.
    burstDue_ = true;
    finished_ = false;
    elapsed_ = 0.0f;
    pending_ = 0.0f;
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::onEnable() {
    Renderable::onEnable();
    if (playOnEnable) Play();
}

namespace {

// A root placed by a finite position, rotation and scale: its world rotation is its local one and its
// matrix takes the origin to its local position plus zero (the matrix's first three columns are
// finite, so they add only zeros; see Transform::localMatrix). A muzzle flash bursts in the frame it
// is made, when nothing has worked its matrices out yet (and headless nothing else ever does).
bool plainRoot(const Transform& t) {
    if (t.gameObject().parent()) return false;
    const glm::vec3 &p = t.localPosition(), &s = t.localScale();
    const glm::quat& q = t.localRotation();
    // One infinity or NaN among the values makes the whole sum non-finite, so a single test covers
    // them all. A sum that overflows merely sends the caller down the general path.
    return std::isfinite(p.x + p.y + p.z + s.x + s.y + s.z + q.x + q.y + q.z + q.w);
}

}  // namespace

void ParticleEffect::emit(int n) {
    if (n <= 0 || static_cast<int>(particles_.size()) >= count) return;  // most frames: nobody is born
    Random& rng = engine().random();
    const Transform& t = transform();
    // Without an emission box every particle is born at the object's own place.
    const bool atPlace = !(area.x > 0) && !(area.y > 0);
    const bool plain = plainRoot(t);
    glm::vec3 up3, place{0.0f};
    if (plain) {
        const glm::vec3& p = t.localPosition();
        up3 = t.localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);  // as Transform::up() makes it
        // Adding 0 turns -0 into +0, the same bits the matrix path yields.
        if (atPlace) place = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    } else {
        up3 = t.up();
        if (atPlace) place = t.transformPoint(glm::vec3{0.0f});
    }
    glm::vec2 up{up3.x, up3.y};
    // An object whose up points along z has almost no x-y direction, and normalizing a zero vector
    // would give NaN; straight up is used instead.
    if (glm::length(up) < 1e-6f) up = {0, 1};
    up = glm::normalize(up);
    const float upAngle = std::atan2(up.y, up.x);
    // Reserves only what fits under the cap: with count 50, 45 alive and n = 10, room for 5 more.
    particles_.reserve(particles_.size() + static_cast<size_t>(std::min(n, count - static_cast<int>(particles_.size()))));
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < count; ++i) {
        glm::vec3 local{0.0f};
        // Draws come in a fixed order: x, y, angle, speed, with the box and spread draws skipped
        // when those are zero. Changing the order or number of draws shifts every later result of
        // the engine's shared generator, and with it the deterministic run.
        if (area.x > 0) local.x = rng.range(-area.x * 0.5f, area.x * 0.5f);
        if (area.y > 0) local.y = rng.range(-area.y * 0.5f, area.y * 0.5f);
        const glm::vec3 p = atPlace ? place : t.transformPoint(local);
        // The spread is centred on up: 30 degrees means up to 15 to either side.
        float a = upAngle + glm::radians(spread > 0 ? rng.range(-spread * 0.5f, spread * 0.5f) : 0.0f);
        float v = rng.range(speed.x, speed.y);
        particles_.push_back({{p.x, p.y}, glm::vec2{std::cos(a), std::sin(a)} * v, 0.0f, lifetime});
    }
}

void ParticleEffect::update(float dt) {
    if (dt <= 0.0f) return;  // time stopped
    if (emitting_) {
        if (burstDue_) {
            burstDue_ = false;
            emit(burst);
        }
        // The rate earns only the time left in the cycle. With duration 1, elapsed 0.9 and a frame
        // of 0.5, the step is 0.1, so a rate of 10 owes one particle, not five.
        const float step = std::min(dt, std::max(0.0f, duration - elapsed_));
        pending_ += rate * step;
        // Whole particles are born now and the fraction is carried over. At rate 10 and frames of
        // 0.016 s each frame adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
        int n = static_cast<int>(pending_);
        pending_ -= static_cast<float>(n);
        emit(n);
        elapsed_ += dt;
        // Frame lengths are single-precision: five 0.02 s frames end a 0.1 s cycle.
        if (elapsed_ + 1e-5f >= duration) {
            if (loop) {  // the next cycle starts now, with its burst
                // Time past the end is dropped, so one update ends at most one cycle however long
                // the frame. The first cycle's burst comes from burstDue_, later ones from here.
                elapsed_ = 0.0f;
                emit(burst);
            } else {
                emitting_ = false;
            }
        }
    }
    // Runs after emission, so newborn particles age and move by this frame's dt before they are
    // drawn. One whose lifetime is no longer than dt is gone before it shows.
    advanceParticles(particles_, gravity, drag, dt);
    // After emission stops the effect lasts until its last particle dies. finished_ makes the
    // ending happen once; Play clears it.
    if (!emitting_ && particles_.empty() && !finished_) {
        finished_ = true;
        if (destroyOnEnd) scene().destroy(&gameObject());
    }
}

void advanceParticles(ParticleEffect::ParticleList& particles, float gravity, float drag, float dt) {
    // Clamped at 0 so that strong drag or a long frame stops a particle instead of reversing it:
    // drag 2 over 0.1 s keeps 0.8 of the speed, drag 20 keeps none.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // Without gravity and drag (a muzzle flash's sparks) the velocity is left as it is: less +0 and
    // times 1 give every speed back bit for bit.
    const float fall = gravity * dt;
    // A fall of -0 is not steady, because subtracting it would turn a velocity of -0 into +0.
    const bool steady = keep == 1.0f && fall == 0.0f && !std::signbit(fall);
    for (size_t i = 0; i < particles.size();) {
        ParticleEffect::Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so the moved one still gets its
            // step in this pass.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        if (!steady) {
            p.velocity.y -= fall;
            p.velocity *= keep;
        }
        // Uses the velocity just updated, so gravity and drag already affect this frame's
        // movement.
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleEffect::draw(DrawBatch& out, const View& view) { drawParticles(*this, particles_, out, view, scratch_); }

void drawParticles(const ParticleEffect& look, const ParticleEffect::ParticleList& particles, DrawBatch& out,
                   const View& view, std::vector<glm::vec2>& scratch) {
    const Color& startColor = look.startColor;
    const Color& endColor = look.endColor;
    const float size = look.size, endSize = look.endSize, stretch = look.stretch;
    const bool round = look.shape == "circle";
    for (const ParticleEffect::Particle& p : particles) {
        // k runs from 0 at birth towards 1 at death and blends both colour and size; a life of 0
        // counts as fully aged and avoids the division.
        const float k = p.life > 0 ? p.age / p.life : 1.0f;
        Color c{startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
                startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
        if (c.a <= 0.0f) continue;
        const float half = (size + (endSize - size) * k) * 0.5f * view.pixelsPerUnit;
        if (half <= 0.0f) continue;
        glm::vec2 s = view.worldToScreen.apply(p.position);
        if (round) {
            // Circles under 4 pixels in radius get 6 points instead of 12. This branch comes
            // first, so stretch has no effect on circles.
            ellipsePoints(s, half, half, half < 4.0f ? 6 : 12, scratch);
            out.addConvex(scratch, toRgba8(c));
        } else if (stretch > 0.0f && p.velocity != glm::vec2{0.0f}) {
            // A streak from where the particle was `stretch` seconds ago to where it is.
            glm::vec2 tail = view.worldToScreen.apply(p.position - p.velocity * stretch);
            glm::vec2 d = s - tail;
            float len = glm::length(d);
            // n is perpendicular to the streak and half a particle long, so the streak is one
            // particle wide. If both ends fall on the same pixel position, a fixed direction
            // avoids dividing by zero.
            glm::vec2 n = len > 0.0f ? glm::vec2{-d.y, d.x} / len * half : glm::vec2{half, 0.0f};
            out.addConvex({tail + n, s + n, s - n, tail - n}, toRgba8(c));
        } else {
            out.addRect(s.x - half, s.y - half, half * 2, half * 2, toRgba8(c));
        }
    }
}

namespace {
using reflect::DataError;

// A field whose value is checked when data sets it.
template <class M>
void checked(reflect::TypeBuilder<ParticleEffect>& b, const char* name, M ParticleEffect::*m,
             bool (*ok)(const M&), const char* need) {
    // The setter tests before it assigns, so a refused value leaves the old one in place. Code
    // that writes the public fields directly skips these checks.
    b.property<M>(
        name, [m](const ParticleEffect& e) { return e.*m; },
        [m, ok, need](ParticleEffect& e, const M& v) {
            if (!ok(v)) throw DataError(std::string("must be ") + need + ", got " + reflect::Codec<M>::get(v).dump());
            e.*m = v;
        });
}
}  // namespace

// The float and vector checks are written as comparisons that must hold, so a NaN fails them and
// is refused. Gravity goes unchecked since either sign is meaningful.
PUSTOSH_REGISTER {
    auto b = reflect::type<ParticleEffect>("ParticleEffect", "engine").copiedFromPrototype();
    checked<int>(b, "count", &ParticleEffect::count, [](const int& v) { return v > 0 && v <= 10000; }, "from 1 to 10000");
    checked<float>(b, "lifetime", &ParticleEffect::lifetime, [](const float& v) { return v > 0; }, "greater than 0");
    checked<glm::vec2>(b, "speed", &ParticleEffect::speed,
                       [](const glm::vec2& v) { return v.x >= 0 && v.y >= v.x; }, "[min, max] with 0 <= min <= max");
    checked<float>(b, "spread", &ParticleEffect::spread, [](const float& v) { return v >= 0 && v <= 360; },
                   "an angle from 0 to 360");
    b.field("gravity", &ParticleEffect::gravity);
    checked<float>(b, "drag", &ParticleEffect::drag, [](const float& v) { return v >= 0; }, "0 or more");
    b.field("startColor", &ParticleEffect::startColor).field("endColor", &ParticleEffect::endColor);
    checked<float>(b, "size", &ParticleEffect::size, [](const float& v) { return v >= 0; }, "0 or more");
    checked<float>(b, "endSize", &ParticleEffect::endSize, [](const float& v) { return v >= 0; }, "0 or more");
    checked<std::string>(b, "shape", &ParticleEffect::shape,
                         [](const std::string& v) { return v == "circle" || v == "rect"; }, "\"circle\" or \"rect\"");
    checked<float>(b, "stretch", &ParticleEffect::stretch, [](const float& v) { return v >= 0; }, "0 or more");
    checked<int>(b, "burst", &ParticleEffect::burst, [](const int& v) { return v >= 0; }, "0 or more");
    checked<float>(b, "rate", &ParticleEffect::rate, [](const float& v) { return v >= 0; }, "0 or more");
    checked<float>(b, "duration", &ParticleEffect::duration, [](const float& v) { return v > 0; }, "greater than 0");
    b.field("loop", &ParticleEffect::loop);
    checked<glm::vec2>(b, "area", &ParticleEffect::area, [](const glm::vec2& v) { return v.x >= 0 && v.y >= 0; },
                       "[w, h] with no negative side");
    b.field("playOnEnable", &ParticleEffect::playOnEnable)
        .field("destroyOnEnd", &ParticleEffect::destroyOnEnd)
        .field("sortingLayer", static_cast<int ParticleEffect::*>(&ParticleEffect::sortingLayer))
        .field("order", static_cast<int ParticleEffect::*>(&ParticleEffect::order))
        .op("Play", &ParticleEffect::Play)
        .op("Stop", &ParticleEffect::Stop);
}

}  // namespace pustosh
