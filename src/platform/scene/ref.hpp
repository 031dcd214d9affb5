#pragma once
// Lifetime tokens and weak handles. Every scene object and component owns a token that
// turns false when it is removed; a Ref<T> checks it before handing out the pointer, so a
// soldier holding its removed gun, or a button holding a removed pickup, sees null instead
// of a dangling pointer. Objects, components and their tokens live in pooled blocks
// (block_pool.hpp): the fight makes and removes them by the thousand.
#include <memory>

#include "platform/scene/block_pool.hpp"

namespace pustosh {

class Object : public pool::Pooled {
public:
    Object() : alive_(std::allocate_shared<bool>(pool::Allocator<bool>{}, true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    bool alive() const { return *alive_; }
    const std::shared_ptr<bool>& lifeToken() const { return alive_; }

protected:
    void markDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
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
