#pragma once
// What a player sees and hears of the fight, apart from the rules: the flash and the blood of a
// body that is hit, a burst when it dies, the spent case a shot throws out, the sounds of hits
// and deaths heard by distance, and the marker showing where damage to the player came from.
// Everything goes to the scene's effects (platform/render/fx.hpp): no object is made and the
// game's random generator is never drawn from, so a run plays exactly as it would without.
#include <string_view>

#include <glm/glm.hpp>

namespace pustosh {

class GameObject;
class Scene;

namespace feedback {

// What a hit body bleeds.
enum class Blood { Red, Mutant };

// A round or a blow took health from `body` (the object of the component that lost it) at
// `at`, travelling along `travel`. One call per loss of health.
void hit(GameObject& body, glm::vec2 at, glm::vec2 travel, Blood blood = Blood::Red);
// The round `round` took health from `body`; `killed` when that was the last of it.
void roundHit(GameObject& body, const GameObject& round, Blood blood, bool killed);
// A blow of `striker` (a bite, a claw) took health from `body`.
void blowHit(GameObject& body, const GameObject& striker, Blood blood, bool killed);
// `body` has just lost the last of its health (its own death sounds are its own affair).
void death(GameObject& body, glm::vec2 at, Blood blood = Blood::Red);
// The player was hurt from `source` (a world point): the screen's edge on that side glows red.
void playerHurtFrom(GameObject& player, glm::vec2 source);
// A shot of the gun `gun` at the muzzle point `muzzle` along `barrel`: its spent case flies out
// backwards and up, and lands on the ground under it.
void shellCase(GameObject& gun, glm::vec2 muzzle, glm::vec2 barrel);
// A one-shot sound of the bank made at `at`, heard by distance from the camera.
void sound(Scene& scene, std::string_view clip, glm::vec2 at, float volume);

// Effect names (templates data/templates/fx/NAME.json).
inline constexpr std::string_view kBloodEffect = "blood";
inline constexpr std::string_view kMutantBloodEffect = "blood_mutant";
inline constexpr std::string_view kSparksEffect = "hit_sparks";
inline constexpr std::string_view kDeathEffect = "death_burst";
inline constexpr std::string_view kMutantDeathEffect = "death_burst_mutant";
inline constexpr std::string_view kCaseEffect = "shell_case";

}  // namespace feedback
}  // namespace pustosh
