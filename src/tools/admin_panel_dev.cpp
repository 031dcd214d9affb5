/*
 * Creates objects on request from a table of templates. The row number in kAdminTable links
 * everything: it selects the slot in `templates`, names the property that fills the slot and is
 * the argument its operation passes to spawn. A new entry therefore needs a row and a matching
 * kAdminEntries, and no further registration code.
 */
#include "tools/admin_panel_dev.hpp"

#include <functional>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

// Field and operation names may differ: row 2 is filled through "gavos" and run by "Gauss", which
// calls spawn(2) and creates templates[2]. Fewer rows than kAdminEntries would still compile but
// leave null names for the registration to read.
const AdminEntry kAdminTable[kAdminEntries] = {
    {"aksuc", "Aksuc"},    {"abakan", "Abakan"}, {"gavos", "Gauss"},  {"lka", "Lka"},
    {"mpf", "Mpf"},        {"glock", "Glock"},   {"mosin", "Mosin"},  {"mka", "Mka"},
    {"aksu", "Aksu"},      {"ak", "Ak"},         {"pkm", "Pkm"},      {"toz", "Toz"},
    {"groza", "Groza"},    {"remen", "Remen"},   {"svd", "SVD"},      {"svdb", "SVDb"},
    {"val", "VAL"},        {"vss", "Vss"},       {"kn", "KN"},        {"knb", "KNb"},
    {"knd", "KNd"},        {"kncs", "KNcs"},     {"knf", "KNf"},      {"knm", "KNm"},
    {"mask", "Mask"},      {"bd", "Bd"},         {"kb", "Kb"},        {"berill", "Berill"},
    {"bm", "Bm"},          {"cso", "Cso"},       {"cst", "Cst"},      {"csth", "Csth"},
    {"csox", "Csox"},      {"csseva", "Csseva"}, {"ekzd", "Ekzd"},    {"ekzf", "Ekzf"},
    {"freeseva", "Fseva"}, {"straj", "Straj"},   {"veter", "Veter"},  {"sevadolg", "Sevad"},
    {"zaryad", "Zaryad"},  {"zaryaf", "Zaryaf"}, {"art1", "ArtOne"},  {"art2", "ArtTwo"},
    {"art3", "ArtThree"},  {"art4", "ArtFour"},  {"art5", "ArtFive"}, {"art6", "ArtSix"},
    {"art7", "ArtSeven"},  {"art8", "ArtEight"}, {"art9", "ArtNine"},
};

void adminpanel::start() {
    // When no object has the tag, a spawn point already set through the registered field is kept.
    if (GameObject* p = scene().findWithTag("adminspawnpoint")) spawnpoint = Ref<GameObject>(p);
}

// Entries run from 0 to 50; -1 or 51 is ignored. An unset template or a spawn point that is
// missing also makes the press do nothing.
void adminpanel::spawn(int entry) {
    if (entry < 0 || entry >= kAdminEntries) return;
    const TemplateRef& t = templates[static_cast<size_t>(entry)];
    GameObject* at = spawnpoint.get();
    if (!t || !at) return;
    scene().instantiate(*t, at->transform().position(), at->transform().rotation());
}

void AdminPanelToggle::Toggle() {
    // Works from the window's own state and keeps none here, so it stays right when something else
    // has opened or closed it.
    if (GameObject* w = window.get()) w->setActive(!w->activeSelf());
}

PUSTOSH_REGISTER {
    auto b = reflect::type<adminpanel>("adminpanel", "tools");
    for (int i = 0; i < kAdminEntries; ++i) {
        const auto n = static_cast<size_t>(i);
        // An array element has no member pointer of its own, so access goes through lambdas, which
        // hold `n` by value to outlast the loop.
        b.property<TemplateRef>(
            kAdminTable[i].field, [n](const adminpanel& c) { return c.templates[n]; },
            [n](adminpanel& c, const TemplateRef& v) { c.templates[n] = v; });
    }
    b.field("spawnpoint", &adminpanel::spawnpoint);
    for (int i = 0; i < kAdminEntries; ++i)
        b.op(kAdminTable[i].op, std::function<void(adminpanel&)>([i](adminpanel& c) { c.spawn(i); }));
    reflect::type<AdminPanelToggle>("AdminPanelToggle", "tools")
        .field("window", &AdminPanelToggle::window)
        .op("Toggle", &AdminPanelToggle::Toggle);
}

}  // namespace pustosh
