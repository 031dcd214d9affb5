/*
 * Turns the player's experience into a level, the next level's start and the state of the weapon
 * overlays. The bands are sorted by starting experience, which lets levelBand use a binary search.
 * Each frame first shows what the previous frame worked out, then reads the shared experience and
 * computes the new values, so the labels run one frame behind.
 */
#include "progression/player_level.hpp"

#include <algorithm>
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "progression/quest_marks.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
// The values index both kWeaponLocks and PlayerLevel::locks, so the order here must match the rows
// below.
enum Lock { kGlock, kMpf, kAksu, kAk, kAn, kLka, kGroza, kMka, kVal, kVss, kPkm, kSvd, kMsr, kGauss };
}

// Each threshold equals the start of the band that names the same lock, as with "mpf" at 640.
// Change the two together, or overlay and level will disagree.
const WeaponLock kWeaponLocks[kLockCount] = {
    {"glock", 80},  {"mpf", 640},     {"aksu", 1240}, {"ak", 2080},     {"an", 3860},
    {"lka", 6580},  {"groza", 10600}, {"mka", 16000}, {"val", 19300},   {"vss", 23000},
    {"pkm", 29600}, {"svd", 38000},   {"msr", 58900}, {"gauss", 85000},
};

// Level 12 is followed by 14 and 47 by 49.
const LevelBand kLevelBands[kBandCount] = {
    {0, 1, -1},        {30, 2, -1},     {80, 3, kGlock},     {170, 4, -1},      {340, 5, -1},
    {480, 6, -1},      {640, 7, kMpf},  {820, 8, -1},        {1020, 9, -1},     {1240, 10, kAksu},
    {1490, 11, -1},    {1770, 12, -1},  {2080, 14, kAk},     {2440, 15, -1},    {2860, 16, -1},
    {3340, 17, -1},    {3860, 18, kAn}, {4440, 19, -1},      {5080, 20, -1},    {5780, 21, -1},
    {6580, 22, kLka},  {7400, 23, -1},  {8350, 24, -1},      {9450, 25, -1},    {10600, 26, kGroza},
    {11800, 27, -1},   {13100, 28, -1}, {14500, 29, -1},     {16000, 30, kMka}, {17600, 31, -1},
    {19300, 32, kVal}, {21100, 33, -1}, {23000, 34, kVss},   {25000, 35, -1},   {27200, 36, -1},
    {29600, 37, kPkm}, {32200, 38, -1}, {35000, 39, -1},     {38000, 40, kSvd}, {41400, 41, -1},
    {45200, 42, -1},   {49400, 43, -1}, {53900, 44, -1},     {58900, 45, kMsr}, {64400, 46, -1},
    {70400, 47, -1},   {77000, 49, -1}, {85000, 50, kGauss},
};

const LevelBand* levelBand(int exp) {
    if (exp < 0 || exp >= kLevelCap) return nullptr;
    const LevelBand* end = kLevelBands + kBandCount;
    // Finds the first band that starts above exp, and the one before it contains exp. For 100 that
    // is the band from 170, so the result is the one from 80, level 3. Since the first band starts
    // at 0 and negative values are gone, there is always a band before.
    const LevelBand* after =
        std::upper_bound(kLevelBands, end, exp, [](int e, const LevelBand& b) { return e < b.from; });
    return after - 1;
}

int nextBandStart(const LevelBand* band) {
    // The last band has no successor, so its end is kLevelCap: from 85000 on, the need shown is
    // 95000.
    return band + 1 < kLevelBands + kBandCount ? (band + 1)->from : kLevelCap;
}

void PlayerLevel::InventoryUpdate() {
    for (int i = 0; i < kLockCount; ++i) {
        // Reaching the threshold exactly unlocks: at 80 the first overlay is hidden, at 79 it is
        // shown.
        const bool locked = exp < kWeaponLocks[i].threshold;
        if (i == kPkm) {
            if (!locked) setShown(locks[i], false);  // never shown again by this rule
        } else {
            setShown(locks[i], locked);
        }
    }
}

void PlayerLevel::update(float) {
    InventoryUpdate();
    Text* labels[3] = {leveltext.get(), exptext.get(), needtext.get()};
    const int values[3] = {level, exp, need};
    for (int i = 0; i < 3; ++i) showNumber(labels[i], values[i], shown_[i]);
    exp = PlayerDispatch::exp;
    const LevelBand* band = levelBand(exp);
    if (!band) return;  // negative, or past the last band: level and need stay
    level = band->level;
    need = nextBandStart(band);
    // InventoryUpdate ran with the old experience and may just have shown this overlay. Hiding it
    // here opens the weapon in the same frame its band is reached.
    if (band->lock >= 0) setShown(locks[band->lock], false);
}

// The accessors capture i by value, as they are called after the loop has ended.
PUSTOSH_REGISTER {
    auto b = reflect::type<PlayerLevel>("PlayerLevel", "progression")
                 .field("level", &PlayerLevel::level)
                 .field("exp", &PlayerLevel::exp)
                 .field("need", &PlayerLevel::need)
                 .field("leveltext", &PlayerLevel::leveltext)
                 .field("exptext", &PlayerLevel::exptext)
                 .field("needtext", &PlayerLevel::needtext);
    for (int i = 0; i < kLockCount; ++i)
        b.property<Ref<GameObject>>(
            kWeaponLocks[i].field, [i](const PlayerLevel& p) { return p.locks[i]; },
            [i](PlayerLevel& p, const Ref<GameObject>& v) { p.locks[i] = v; });
    b.op("InventoryUpdate", &PlayerLevel::InventoryUpdate);
}

}  // namespace pustosh
