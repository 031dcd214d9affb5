#pragma once
// The item sounds (`SoundsInvent`, on the object tagged "InventSounds") and the drop spawner
// (`SpawnItems`, on the object tagged "ItemSpawnPoint"), each with one field and one operation
// per entry, registered from the item tables.
#include <array>

#include "items/item_table.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class SoundsInvent : public Component {
  public:
    std::array<Ref<AudioSource>, kInventSoundCount> sounds;  // in the order of kInventSounds

    // Plays the sound of that field ("bread"); nothing for an unknown or unset one.
    void play(int index);
    void play(const char* field);
};

class SpawnItems : public Component {
  public:
    static constexpr int kTemplates = 31;
    Ref<GameObject> spawnpoint;                 // the drop point (scene value)
    std::array<TemplateRef, kTemplates> items;  // world templates, in the order of the item rows

    // Creates the world form of that item row at the drop point, with this object's rotation.
    void spawn(int row);
    // The same by item tag; false when the item has no template here.
    bool spawnTag(const char* tag);
};

}  // namespace pustosh
