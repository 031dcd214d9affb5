#pragma once
// A scene object: name, tag, layer, activation, parent and children, a Transform and components.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/block_pool.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

class Scene;
namespace physics_detail {
struct Record;
}

namespace detail {
// dynamic_cast<T*>(c), remembered per dynamic class: where a component of that class holds its T
// part, or that it has none. A dynamic_cast walks the class tree comparing type names, and game
// code asks objects for their components every frame.
template <class T>
T* componentCast(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static thread_local Entry cache[64];
    const std::type_info* type = &typeid(*c);
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 64];
    if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
        return t;
    }
    return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}
}  // namespace detail

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name, std::uint64_t id);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    Scene& scene() const { return *scene_; }
    std::uint64_t id() const { return id_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    int tagId() const { return tagId_; }
    void setTag(std::string_view tag);
    // The same by the tag's number in the tag table (a template copy's tag, resolved once).
    void setTagId(int tagId);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    int layer() const { return layer_; }
    // Colliders on the object take a new layer at the next physics step.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool pendingRemoval() const { return pendingRemoval_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves the object under a new parent (or to the root). keepWorld keeps its world placement.
    void setParent(GameObject* parent, bool keepWorld = false);
    // Child by "/"-separated name path, e.g. "Hands/Gun".
    GameObject* findChild(std::string_view path) const;
    // Path of names from the scene root, e.g. "Player/Hands/Gun".
    std::string path() const;

    // Its components in the order they were added (storage from the block pool).
    using ComponentList = pool::Vector<std::unique_ptr<Component>>;
    const ComponentList& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = detail::componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (GameObject* c : children_)
            if (auto* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Component by registered type name ("AK", "Player").
    Component* getComponent(std::string_view typeName) const;
    // Adds a component of a registered type by name; null if the name is unknown.
    Component* addComponent(std::string_view typeName);
    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c), nullptr);
        return raw;
    }
    // Attaches a ready component (type may be null for unregistered helper components).
    Component* attach(std::unique_ptr<Component> c, const reflect::TypeInfo* type);
    // Room for n components in all (a template copy knows how many it will have).
    void reserveComponents(size_t n) { components_.reserve(n); }

    // Internal: the transform of this object (or of a parent) changed.
    void notePlaceChanged();
    // Internal: the physics world's bookkeeping. How many of its colliders and bodies are on this
    // object, and the object's place in its list of objects moved since the last step (-1: none).
    std::uint32_t& physicsItems() { return physicsItems_; }
    std::int32_t& physicsMovedSlot() { return physicsMoved_; }
    // The first of the records it keeps for the object's colliders and bodies (linked).
    physics_detail::Record*& physicsRecords() { return physicsRecords_; }

private:
    friend class Scene;
    friend class Transform;  // finds its object from its own address
    // What a move reads and writes (the filing of a moved object, the walk over its children)
    // sits just before the transform, so moving an object touches few cache lines.
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::uint32_t physicsItems_ = 0;
    std::int32_t physicsMoved_ = -1;
    physics_detail::Record* physicsRecords_ = nullptr;
    int placeTag_ = -1;          // the tag whose nearest-object index holds this object, or -1
    bool placePending_ = false;  // moved since that index last read its position
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the object is brought to life
    bool born_ = false;               // false while a template or scene is still being assembled
    Scene* scene_;
    Transform transform_;
    bool pendingRemoval_ = false;
    int tagId_ = 0;
    int layer_ = 0;
    float placeX_ = 0.0f;  // the x it is filed under in the nearest-object index
    std::uint64_t id_;
    size_t rootSlot_ = static_cast<size_t>(-1);  // place in the scene's root list while a root
    size_t slot_ = 0;                             // index in the scene's object list
    size_t removalSlot_ = 0;                      // place in the scene's removal queue while pending
    ComponentList components_;
    std::string tag_ = "Untagged";

    void refreshActive(bool parentActive);

public:
    std::string name;
};

// A transform lives inside its object (GameObject::transform_), which is found from it without a
// pointer of its own (a shot's move then reads one cache line less).
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
inline GameObject& Transform::gameObject() const {
    constexpr std::size_t at = offsetof(GameObject, transform_);
    return *reinterpret_cast<GameObject*>(reinterpret_cast<char*>(const_cast<Transform*>(this)) - at);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace pustosh
