#pragma once
// 2D lights. A "global" light sets the ambient light of the whole view (the day-and-night cycle
// animates its colour); "point" and "cone" lights add light around them up to `radius` world
// units, fading to nothing at the edge. In window mode the renderer draws the ambient colour and
// every light's shape additively into a light texture and multiplies it over the world, so at
// night the scene darkens and lamps and flashlights light what they reach. Nothing of it runs
// headless: a light is only data here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/geometry.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

struct View;

class Light2D : public Component {
  public:
    enum class Kind { Global, Point, Cone };

    Light2D();
    // A copy of a template's prototype: the same light, its own creation number, not listed.
    Light2D(const Light2D& prototype);
    ~Light2D() override;

    // Scene values.
    Kind kind = Kind::Point;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;  // multiplies the colour
    float radius = 5.0f;     // world units
    float angle = 60.0f;     // full cone angle, degrees (cone lights)
    float direction = 0.0f;  // cone axis in the object's local x-y, degrees from +x

    std::uint64_t creationSeq() const { return seq_; }

    // Each time it becomes active: joins its scene's light list.
    void onEnable() override;
    // Each time it stops being active: leaves it.
    void onDisable() override;

  private:
    friend class LightList;
    std::uint64_t seq_;
    class LightList* list_ = nullptr;
    size_t index_ = 0;
};

// The live lights of one scene (joined on enable, left on disable; never a scan of the scene).
class LightList : public SceneExtension {
  public:
    static LightList& of(Scene& scene) { return scene.extension<LightList>(); }

    void add(Light2D& l);
    void remove(Light2D& l);
    const std::vector<Light2D*>& lights() const { return lights_; }
    // The earliest created live global light, or null.
    Light2D* global() const;

  private:
    std::vector<Light2D*> lights_;
};

// The ambient colour of a view: the global light's colour times its intensity, or white when the
// scene has no global light (no lighting pass is needed then).
Color ambientLight(const LightList& lights);
bool needsLightPass(const LightList& lights);
// The additive shapes of the point and cone lights that reach the view, in screen pixels.
void buildLightShapes(const LightList& lights, const View& view, DrawBatch& out);

}  // namespace pustosh
