#pragma once
// The three objects of one entry of a quest book — the claim control, the not-completed mark and
// the claimed mark — and the states the books put them in. Shared by the kill-quest and the
// artifact-quest books.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

struct QuestMarks {
    Ref<GameObject> claim;
    Ref<GameObject> notcompleted;
    Ref<GameObject> claimed;

    // Counter below the threshold: only the not-completed mark.
    void showOpen() const;
    // Claimed: only the claimed mark.
    void showClaimed() const;
    // Reached and not claimed: the claim control; the claimed mark is left as it is.
    void showClaimable() const;
    // The book's creation-time evaluation of one entry.
    void evaluate(bool reached, bool flag) const;
};

// Registers the three objects of each entry as fields named `name(i)`, `name(i) + "notcompleted"`
// and `name(i) + "claimed"`.
template <class T, std::size_t N>
void markFields(reflect::TypeBuilder<T>& b, std::array<QuestMarks, N> T::*marks,
                const std::function<std::string(int)>& name) {
    using Slot = Ref<GameObject> QuestMarks::*;
    const std::pair<const char*, Slot> slots[3] = {{"", &QuestMarks::claim},
                                                   {"notcompleted", &QuestMarks::notcompleted},
                                                   {"claimed", &QuestMarks::claimed}};
    for (int i = 0; i < static_cast<int>(N); ++i)
        for (const auto& entry : slots) {
            // Plain copies: lambdas cannot capture structured bindings on every compiler.
            const auto suffix = entry.first;
            const auto slot = entry.second;
            b.template property<Ref<GameObject>>(
                name(i) + suffix, [=](const T& t) { return (t.*marks)[i].*slot; },
                [=](T& t, const Ref<GameObject>& v) { (t.*marks)[i].*slot = v; });
        }
}

// Shows or hides an object behind a reference; nothing when it is unset or gone.
void setShown(const Ref<GameObject>& o, bool on);

}  // namespace pustosh
