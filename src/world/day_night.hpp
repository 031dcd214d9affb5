#pragma once
// The day-and-night cycle, on the scene's global light (the object tagged "GlobalLight2D"). The
// light's own day-and-night animation calls Night, Day, Can and CanNot at its key moments;
// nightfall switches the scenery to its night set, lights the lamps and projectors, announces
// the night and leaves one artifact at a random point of a random family.
#include <array>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class AudioSource;

class DayNight : public Component {
  public:
    // Scenery sets.
    Ref<GameObject> dayambient, dayokr, nightokr, nightambient;
    // Lights that burn at night.
    Ref<GameObject> lampaCS, projector1, projector2, projector3;
    Ref<GameObject> artsbegin;  // the nightfall notice, shown for 3 seconds
    Ref<AudioSource> artquest;  // the nightfall sound
    // Artifact templates and spawn points, three families: bio, electra, ogon.
    std::array<TemplateRef, 3> bio, electra, ogon;
    std::array<Ref<GameObject>, 4> biot, electrat, ogont;

    int bioint = 0;    // last drawn template index
    int biotint = 0;   // last drawn point index
    int spawnint = 0;  // last drawn family
    bool canitrains = false;
    bool night = false;

    void Night();
    void Day();
    void Can() { canitrains = true; }
    void CanNot() { canitrains = false; }

    void SpawnArt();
    void BioArt() { spawnFrom(bio, biot); }
    void ElectraArt() { spawnFrom(electra, electrat); }
    void OgonArt() { spawnFrom(ogon, ogont); }
    void ArtsOff();

  private:
    void spawnFrom(const std::array<TemplateRef, 3>& templates, const std::array<Ref<GameObject>, 4>& points);
};

}  // namespace pustosh
