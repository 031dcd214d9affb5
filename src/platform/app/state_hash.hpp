#pragma once
// A deterministic 64-bit fingerprint of a scene. Two runs with the same data, seed, frame length
// and inputs give the same hash; any difference in an object's name, tag, activation, world
// placement, component set, enabled flags or reflected field values changes it.
#include <cstdint>
#include <string>

namespace pustosh {

class Scene;

// Objects are visited depth first from the roots, in creation order; objects waiting for removal
// are left out. Fields are taken as their JSON text (references appear as object paths or
// template names, never as addresses).
std::uint64_t stateHash(const Scene& scene);

// The hash as 16 lower-case hex digits (how the command line and scenarios print it).
std::string hashHex(std::uint64_t hash);

}  // namespace pustosh
