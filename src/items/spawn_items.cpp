/*
 * Plays inventory sounds and creates dropped items by index, with the item tables giving the order
 * of both arrays. Names and tags are first turned into an index, and the index overloads do the
 * range and null checks. The registration walks the same tables, so a table's order and its array
 * must stay in step.
 */
#include "items/spawn_items.hpp"

#include <string_view>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void SoundsInvent::play(int index) {
    if (index < 0 || index >= kInventSoundCount) return;
    if (AudioSource* a = sounds[static_cast<size_t>(index)].get()) a->play();
}

void SoundsInvent::play(const char* field) {
    if (field) play(inventSoundIndex(field));
}

void SpawnItems::spawn(int row) {
    if (row < 0 || row >= kTemplates) return;
    const TemplateRef& t = items[static_cast<size_t>(row)];
    GameObject* at = spawnpoint.get();
    if (!t || !at) return;
    // Only the position comes from the drop point; the rotation is this object's own.
    scene().instantiate(*t, at->transform().position(), transform().rotation());
}

bool SpawnItems::spawnTag(const char* tag) {
    const auto& rows = itemRows();
    for (int r = 0; r < static_cast<int>(rows.size()) && r < kTemplates; ++r)
        if (rows[static_cast<size_t>(r)].spawnOp &&
            std::string_view(tag) == rows[static_cast<size_t>(r)].tag) {
            spawn(r);
            // True means a row with a spawn operation matched the tag; spawn may still create
            // nothing when the template or the drop point is unset.
            return true;
        }
    return false;
}

PUSTOSH_REGISTER {
    auto s = reflect::type<SoundsInvent>("SoundsInvent", "items");
    for (int i = 0; i < kInventSoundCount; ++i) {
        // The accessors outlive this loop, so they capture the index by value.
        const auto n = static_cast<size_t>(i);
        s.property<Ref<AudioSource>>(
            kInventSounds[i].field, [n](const SoundsInvent& c) { return c.sounds[n]; },
            [n](SoundsInvent& c, const Ref<AudioSource>& v) { c.sounds[n] = v; });
        s.op(kInventSounds[i].op, std::function<void(SoundsInvent&)>([i](SoundsInvent& c) { c.play(i); }));
    }

    auto b = reflect::type<SpawnItems>("SpawnItems", "items").field("spawnpoint", &SpawnItems::spawnpoint);
    const auto& rows = itemRows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ItemRow& row = rows[static_cast<size_t>(r)];
        // Skipped rows still use up their index: if row 4 has no operation, row 5 keeps slot 5, as
        // spawnTag expects.
        if (!row.spawnOp) continue;
        const auto n = static_cast<size_t>(r);
        b.property<TemplateRef>(
            row.worldField, [n](const SpawnItems& c) { return c.items[n]; },
            [n](SpawnItems& c, const TemplateRef& v) { c.items[n] = v; });
        b.op(row.spawnOp, std::function<void(SpawnItems&)>([r](SpawnItems& c) { c.spawn(r); }));
    }
}

}  // namespace pustosh
