/*
 * Keeps an object's place in the scene tree together with its tag, layer, active flag and
 * components. Each change is stored here first and then reported to the scene or physics world, so
 * they find the new state when called. Walks up the parents rely on the tree having no cycles,
 * which setParent() ensures.
 */
#include "platform/scene/game_object.hpp"

#include <algorithm>

#include "platform/physics/physics_world.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

GameObject::GameObject(Scene& scene, std::string n, std::uint64_t id)
    : scene_(&scene), transform_(*this), id_(id), name(std::move(n)) {}

// The body runs before the members are destroyed, so the components go while the object is already
// marked dead.
GameObject::~GameObject() { markDead(); }

void GameObject::setTag(std::string_view tag) { setTagId(TagTable::instance().intern(tag)); }

// The old id is passed along because the object itself already carries the new one.
void GameObject::setTagId(int tagId) {
    int old = tagId_;
    tagId_ = tagId;
    tag_ = TagTable::instance().name(tagId_);
    if (old != tagId_) scene_->onTagChanged(*this, old);
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (physicsItems_) scene_->physics().layerChanged(*this);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    scene_->onActiveChanged(*this, on);
}

// An object is in exactly one list, its parent's children or the scene's roots, so it leaves one
// before joining the other. Making it its own parent or the child of a descendant is silently
// ignored.
void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    glm::vec3 wp{};
    glm::quat wr{};
    // The world pose must be read before relinking, since it depends on the old parent; it is
    // written back once the transform knows the new one.
    if (keepWorld) {
        wp = transform_.position();
        wr = transform_.rotation();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        scene_->removeRoot(*this);
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->addRoot(*this);
    transform_.parentChanged();
    if (keepWorld) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
    }
    // The object's own flag is unchanged, but the new parents may switch it on or off in the
    // hierarchy.
    if (born_) scene_->onActiveChanged(*this, activeSelf_);
}

// Takes one name per round: "a/b" finds child "a", then "b" beneath it. An empty path gives this
// object. Among children of the same name only the first not awaiting removal is followed, with no
// return to the others.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_)
            if (c->name == head && !c->pendingRemoval_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name;
    for (GameObject* a = parent_; a; a = a->parent_) p = a->name + "/" + p;
    return p;
}

// Compares the exact registered name, so asking for a base type does not find a derived one.
Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->removed_ && c->type_ && c->type_->name == typeName) return c.get();
    return nullptr;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const auto* info = reflect::Registry::instance().find(typeName);
    if (!info || !info->factory) return nullptr;
    return attach(info->factory(), info);
}

// The component list takes ownership, so the raw pointer is kept for use after the move. Owner and
// type are set before registerComponent(), because the component reaches its scene through the
// owner. Without a given type, the registry is searched by the object's real class.
Component* GameObject::attach(std::unique_ptr<Component> c, const reflect::TypeInfo* type) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->type_ = type ? type : reflect::Registry::instance().find(std::type_index(typeid(*raw)));
    components_.push_back(std::move(c));
    if (physicsItems_) scene_->physics().noteComponentAdded(*this);
    scene_->registerComponent(*raw);
    return raw;
}

}  // namespace pustosh
