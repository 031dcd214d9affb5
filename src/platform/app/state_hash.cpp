/*
 * Reduces a scene to one 64-bit number for comparing states. A single Fnv accumulator is passed by
 * reference through a depth-first walk from the roots, and each object adds its own data, then its
 * components, then its children. Every byte is mixed into the result of those before it, so
 * changing the order or set of writes changes the hashes.
 */
#include "platform/app/state_hash.hpp"

#include <cstdio>
#include <cstring>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/reflect/registry.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {
namespace {

// FNV-1a, 64 bit: simple, stable across platforms and builds.
class Fnv {
  public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    // Strings are length-prefixed so ("ab","c") and ("a","bc") differ.
    void text(std::string_view s) {
        u64(s.size());
        bytes(s.data(), s.size());
    }
    void u64(std::uint64_t v) {
        unsigned char b[8];
        // Shifting takes the lowest byte first on any machine, whatever its own byte order.
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        bytes(b, 8);
    }
    // Floats by bit pattern (with -0 folded into 0), byte order fixed.
    void f32(float v) {
        // -0 compares equal to 0 but has a different sign bit, so it is overwritten before the
        // bits are copied.
        if (v == 0.0f) v = 0.0f;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void vec3(const glm::vec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void hashComponent(Fnv& h, const Component& c) {
    const reflect::TypeInfo* t = c.type();
    if (!t) {  // an unregistered helper component: only its presence counts
        h.text("?");
        return;
    }
    h.text(t->name);
    h.u64(c.enabled() ? 1 : 0);
    for (const auto& f : t->fields) {
        h.text(f.name);
        try {
            h.text(f.get(c).dump());
        } catch (const std::exception& e) {
            // A getter that throws, or a string dump() rejects as invalid UTF-8, adds its error
            // text and the walk goes on.
            h.text(std::string("<unreadable: ") + e.what() + ">");
        }
    }
}

void hashObject(Fnv& h, const GameObject& o) {
    // Returning here leaves out the object's whole subtree too.
    if (o.pendingRemoval()) return;
    h.text(o.name);
    h.text(o.tag());
    h.u64(o.activeSelf() ? 1 : 0);
    h.vec3(o.transform().position());
    h.vec3(o.transform().eulerAngles());
    h.u64(o.components().size());
    for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        hashComponent(h, *c);
    }
    h.u64(o.children().size());
    for (const GameObject* child : o.children()) hashObject(h, *child);
}

}  // namespace

std::uint64_t stateHash(const Scene& scene) {
    Fnv h;
    h.text(scene.name());
    for (const GameObject* root : scene.roots()) hashObject(h, *root);
    return h.value();
}

std::string hashHex(std::uint64_t hash) {
    // Sixteen hex digits, zero-padded, plus the terminating null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace pustosh
