/*
 * Draws a string as a screen label centred on a world point. draw() converts position and letter
 * height to pixels, skips labels surely out of view and leaves the glyphs to the batch.
 */
#include "platform/render/world_text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

void WorldText::draw(DrawBatch& out, const View& view) {
    if (text.empty() || color.a <= 0.0f) return;
    const glm::vec3 p = transform().position();
    // The offset is added in world units after the position is taken, so the object's rotation and
    // scale do not affect it.
    const glm::vec2 c = view.worldToScreen.apply({p.x + offset.x, p.y + offset.y});
    const float px = size * view.pixelsPerUnit;
    // A generous box around the centre: the width of the text is only known when it is drawn.
    const float reach = px * static_cast<float>(text.size());
    // Each byte counts as one letter height to either side: 5 bytes at 20 pixels reach 100 pixels
    // left and right. Multi-byte letters only widen the box.
    if (c.x + reach < 0.0f || c.x - reach > view.screenSize.x || c.y + px < 0.0f ||
        c.y - px > view.screenSize.y)
        return;
    out.addLabel(text, c, std::clamp(static_cast<int>(std::lround(px)), 4, 512), toRgba8(color));
}

PUSTOSH_REGISTER {
    reflect::type<WorldText>("WorldText", "engine")
        .field("text", &WorldText::text)
        .property<float>(
            "size", [](const WorldText& t) { return t.size; },
            [](WorldText& t, const float& v) {
                if (!(v > 0.0f)) throw reflect::DataError("must be greater than 0, got " + std::to_string(v));
                t.size = v;
            })
        .field("offset", &WorldText::offset)
        .field("color", &WorldText::color)
        .field("sortingLayer", static_cast<int WorldText::*>(&WorldText::sortingLayer))
        .field("order", static_cast<int WorldText::*>(&WorldText::order));
}

}  // namespace pustosh
