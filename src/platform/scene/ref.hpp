#pragma once
// Lifetime tokens and weak handles. Every scene object and component has a token (made on first
// need) that turns false when it is removed; a Ref<T> checks it before handing out the pointer, so a
// soldier holding its removed gun, or a button holding a removed pickup, sees null instead
// of a dangling pointer. Objects, components and their tokens live in pooled blocks
// (block_pool.hpp): the fight makes and removes them by the thousand.
#include <memory>

#include "platform/scene/block_pool.hpp"

namespace pustosh {

class Object : public pool::Pooled {
public:
    Object() = default;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { markDead(); }

    bool alive() const { return !dead_; }
    // Made when a handle first asks for it: most shots and their parts are never held by one,
    // and then their making and removal allocate and release no token.
    const std::shared_ptr<bool>& lifeToken() const {
        if (!alive_) alive_ = std::allocate_shared<bool>(pool::Allocator<bool>{}, !dead_);
        return alive_;
    }

protected:
    // A copy (a template's component made from its prepared prototype) is a new object with a
    // life of its own: no handle to the original reaches it.
    Object(const Object&) : pool::Pooled() {}
    void markDead() {
        dead_ = true;
        if (alive_) *alive_ = false;
    }

private:
    mutable std::shared_ptr<bool> alive_;
    bool dead_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->lifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (life_ && *life_) ? ptr_ : nullptr; }
    // The token's identity, without reading it: two handles with the same one hold the same
    // object, and a token is not reused while its object lives.
    const void* token() const { return life_.get(); }
    // The address held, alive or not, without reading the token.
    T* address() const { return ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace pustosh
