#pragma once
// Interned tag and layer names. Tags and layers are declared in data/tags.json and
// data/layers.json; a scene or template naming an undeclared one is rejected at load.
#include <functional>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace pustosh {

class TagTable {
public:
    static TagTable& instance();
    // Id of a tag, interning it if new (id 0 is "Untagged").
    int intern(std::string_view tag);
    std::optional<int> find(std::string_view tag) const;
    const std::string& name(int id) const { return names_[static_cast<size_t>(id)]; }
    int count() const { return static_cast<int>(names_.size()); }
    // Tags declared by data; used to check scene files.
    void declare(std::string_view tag);
    bool declared(std::string_view tag) const;

private:
    TagTable();
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::string> names_;
    std::vector<bool> declared_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ids_;
};

// Physics layers by name: at most 32, index = bit in a mask.
class LayerTable {
public:
    static LayerTable& instance();
    void set(std::vector<std::string> names);
    std::optional<int> find(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }
    // Mask of the named layers; unknown names are ignored by this helper (data is checked at load).
    unsigned mask(std::initializer_list<std::string_view> names) const;

private:
    LayerTable();
    std::vector<std::string> names_;
};

}  // namespace pustosh
