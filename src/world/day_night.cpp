/*
 * Switches the scene between its day and night sets and drops an artifact at nightfall. Night and
 * Day put the same scenery and lights into opposite states and record the result in night. Night
 * then goes on to SpawnArt, which draws a family and hands its templates and points to spawnFrom
 * for two more draws. The registration publishes the array elements as separately numbered fields
 * and the methods as named operations.
 */
#include "world/day_night.hpp"

#include <string>

#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "world/show.hpp"

namespace pustosh {

using world::show;

void DayNight::Night() {
    show(nightambient, true);
    show(nightokr, true);
    show(dayokr, false);
    show(dayambient, false);
    for (auto* l : {&lampaCS, &projector1, &projector2, &projector3}) show(*l, true);
    night = true;
    show(artsbegin, true);
    // The notice goes away through ArtsOff, asked for by the name it is registered under below, so
    // renaming one means renaming the other.
    invoke("ArtsOff", 3.0f);
    world::play(artquest);
    SpawnArt();
}

void DayNight::Day() {
    show(nightambient, false);
    show(nightokr, false);
    show(dayokr, true);
    show(dayambient, true);
    for (auto* l : {&lampaCS, &projector1, &projector2, &projector3}) show(*l, false);
    night = false;
}

void DayNight::ArtsOff() {
    show(artsbegin, false);
}

void DayNight::SpawnArt() {
    spawnint = engine().random().range(0, 2);
    if (spawnint == 0)
        BioArt();
    else if (spawnint == 1)
        ElectraArt();
    else
        OgonArt();
}

void DayNight::spawnFrom(const std::array<TemplateRef, 3>& templates,
                         const std::array<Ref<GameObject>, 4>& points) {
    // The draws index the arrays directly, so their bounds must follow the array sizes: 0 to 2 for
    // three templates, 0 to 3 for four points. All three families share these two fields, which
    // keep the last draw even if nothing is spawned.
    bioint = engine().random().range(0, 2);
    biotint = engine().random().range(0, 3);
    const TemplateRef& t = templates[static_cast<size_t>(bioint)];
    GameObject* at = points[static_cast<size_t>(biotint)].get();
    // An unset template or a missing point means no artifact from this call; there is no second
    // draw.
    if (!t || !at) return;
    // The point gives only the position; the rotation is that of this component's own object.
    scene().instantiate(*t, at->transform().position(), transform().rotation());
}

PUSTOSH_REGISTER {
    auto t = reflect::type<DayNight>("DayNight", "world");
    t.field("dayambient", &DayNight::dayambient)
        .field("dayokr", &DayNight::dayokr)
        .field("nightokr", &DayNight::nightokr)
        .field("nightambient", &DayNight::nightambient)
        .field("lampaCS", &DayNight::lampaCS)
        .field("projector1", &DayNight::projector1)
        .field("projector2", &DayNight::projector2)
        .field("projector3", &DayNight::projector3)
        .field("artsbegin", &DayNight::artsbegin)
        .field("artquest", &DayNight::artquest);
    struct Family {
        const char* name;
        std::array<TemplateRef, 3> DayNight::*templates;
        std::array<Ref<GameObject>, 4> DayNight::*points;
    };
    static const Family families[] = {{"bio", &DayNight::bio, &DayNight::biot},
                                      {"electra", &DayNight::electra, &DayNight::electrat},
                                      {"ogon", &DayNight::ogon, &DayNight::ogont}};
    for (const Family& f : families) {
        // Field names count from 1 and the arrays from 0: bio[0] is published as "bio1", bio[2] as
        // "bio3".
        for (size_t i = 0; i < 3; ++i)
            t.property<TemplateRef>(
                f.name + std::to_string(i + 1), [f, i](const DayNight& d) { return (d.*f.templates)[i]; },
                [f, i](DayNight& d, const TemplateRef& v) { (d.*f.templates)[i] = v; });
    }
    for (const Family& f : families) {
        // Points carry a closing "t" to keep them apart from the templates: biot[3] is "bio4t".
        for (size_t i = 0; i < 4; ++i)
            t.property<Ref<GameObject>>(
                f.name + std::to_string(i + 1) + "t", [f, i](const DayNight& d) { return (d.*f.points)[i]; },
                [f, i](DayNight& d, const Ref<GameObject>& v) { (d.*f.points)[i] = v; });
    }
    t.field("bioint", &DayNight::bioint)
        .field("biotint", &DayNight::biotint)
        .field("spawnint", &DayNight::spawnint)
        .field("canitrains", &DayNight::canitrains)
        .field("night", &DayNight::night)
        .op("Night", &DayNight::Night)
        .op("Day", &DayNight::Day)
        .op("Can", &DayNight::Can)
        .op("CanNot", &DayNight::CanNot)
        .op("SpawnArt", &DayNight::SpawnArt)
        .op("BioArt", &DayNight::BioArt)
        .op("ElectraArt", &DayNight::ElectraArt)
        .op("OgonArt", &DayNight::OgonArt)
        .op("ArtsOff", &DayNight::ArtsOff);
}

}  // namespace pustosh
