#pragma once
// Creation sequence of drawn components: the last tie-breaker of draw order.
#include <cstdint>

namespace pustosh {
inline std::uint64_t nextRenderSeq() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace pustosh
