/*
 * Gives tags and layers small integer ids, with one shared table for each. A tag's id indexes both
 * names_ and declared_, and ids_ leads from the name back to that id, so the three grow together.
 */
#include "platform/scene/names.hpp"

#include <algorithm>

namespace pustosh {

TagTable& TagTable::instance() {
    static TagTable t;
    return t;
}

TagTable::TagTable() {
    names_.push_back("Untagged");
    declared_.push_back(true);
    ids_.emplace("Untagged", 0);
}

int TagTable::intern(std::string_view tag) {
    if (auto id = find(tag)) return *id;
    names_.emplace_back(tag);
    declared_.push_back(false);
    // The name is already in names_, so count() - 1 is its own index: the first tag after
    // "Untagged" gets 1.
    ids_.emplace(std::string(tag), count() - 1);
    return count() - 1;
}

std::optional<int> TagTable::find(std::string_view tag) const {
    auto it = ids_.find(tag);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

void TagTable::declare(std::string_view tag) { declared_[static_cast<size_t>(intern(tag))] = true; }

bool TagTable::declared(std::string_view tag) const {
    auto id = find(tag);
    return id && declared_[static_cast<size_t>(*id)];
}

LayerTable& LayerTable::instance() {
    static LayerTable t;
    return t;
}

LayerTable::LayerTable() { names_ = {"Default"}; }

void LayerTable::set(std::vector<std::string> names) {
    names_ = std::move(names);
    if (names_.empty() || names_[0] != "Default") names_.insert(names_.begin(), "Default");
    // Cut after "Default" is put in front, so 32 names without it lose their last; indexes stay
    // within 0 to 31, which the shift in mask() needs.
    if (names_.size() > 32) names_.resize(32);
}

std::optional<int> LayerTable::find(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return std::nullopt;
    return static_cast<int>(it - names_.begin());
}

unsigned LayerTable::mask(std::initializer_list<std::string_view> names) const {
    unsigned m = 0;
    for (auto n : names)
        if (auto i = find(n)) m |= 1u << *i;
    return m;
}

}  // namespace pustosh
