#include "platform/scene/scene.hpp"

#include "platform/scene/frame_profile.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include <spdlog/spdlog.h>

#include "platform/anim/animation_system.hpp"
#include "platform/scene/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/template.hpp"

namespace pustosh {

namespace {
bool callBefore(double dueA, std::uint64_t seqA, double dueB, std::uint64_t seqB) {
    return dueA != dueB ? dueA < dueB : seqA < seqB;
}
}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      animation_(std::make_unique<AnimationSystem>(*this)) {}

Scene::~Scene() {
    // A scene load replaces every object: nothing is told, trigger exits are not delivered.
    physics_->beginShutdown();
    for (auto& o : objects_)
        for (auto& c : o->components_) c->removed_ = true;
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++);
    GameObject* raw = obj.get();
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        raw->rootSlot_ = roots_.size();
        roots_.push_back(raw);
    }
    return *raw;
}

GameObject& Scene::spawn(std::string name, GameObject* parent) {
    GameObject& o = createObject(std::move(name), parent);
    bringToLife(o);
    return o;
}

void Scene::collectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* c : root.children_) collectTree(*c, out);
}

void Scene::bringToLife(GameObject& root) {
    const size_t base = scratch_.size();
    collectTree(root, scratch_);
    bringTreeToLife(base);
}

void Scene::bringToLife(const std::vector<GameObject*>& roots) {
    const size_t base = scratch_.size();
    for (GameObject* r : roots) collectTree(*r, scratch_);
    bringTreeToLife(base);
}

// The lists of a pass over a tree stand at the end of the scene's scratch lists from `base` on
// and are given back when it ends. A hook that builds or switches another tree meanwhile puts its
// own lists after them, so the pass reads its lists by position (the storage may move).
struct Scene::ScratchMark {
    Scene& scene;
    size_t list, off;
    explicit ScratchMark(Scene& s, size_t base) : scene(s), list(base), off(s.scratchOff_.size()) {}
    ~ScratchMark() {
        scene.scratch_.resize(list);
        scene.scratchOff_.resize(off);
    }
};

void Scene::bringTreeToLife(size_t base) {
    ScratchMark mark(*this, base);
    const size_t treeEnd = scratch_.size();
    for (size_t i = base; i < treeEnd; ++i) scratch_[i]->born_ = true;
    // Activation runs for all the new roots together, so every early creation step of the
    // batch comes before any onEnable.
    for (size_t i = base; i < treeEnd; ++i) {
        GameObject* o = scratch_[i];
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        bool now = parentActive && o->activeSelf_;
        if (now && !o->activeInHierarchy_) {
            o->activeInHierarchy_ = true;
            scratch_.push_back(o);
        }
    }
    switchOn(treeEnd, scratch_.size());
}

// Indexes the objects switched on at scratch_[from, to), then runs the early creation step of
// each of their components, then enables them.
void Scene::switchOn(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) indexInsert(*scratch_[i]);
    for (size_t i = from; i < to; ++i) {
        GameObject* o = scratch_[i];
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!c->awoken_ && !c->removed_ && o->activeInHierarchy_) {
                c->awoken_ = true;
                c->awake();
            }
        }
    }
    for (size_t i = from; i < to; ++i) {
        GameObject* o = scratch_[i];
        for (size_t k = 0; k < o->components_.size(); ++k) enableComponent(*o->components_[k]);
    }
}

void Scene::onActiveChanged(GameObject& root, bool) {
    if (!root.born_) return;
    const size_t base = scratch_.size();
    ScratchMark mark(*this, base);
    collectTree(root, scratch_);
    const size_t treeEnd = scratch_.size();
    const size_t offBase = scratchOff_.size();
    for (size_t i = base; i < treeEnd; ++i) {
        GameObject* o = scratch_[i];
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        bool now = parentActive && o->activeSelf_;
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        (now ? scratch_ : scratchOff_).push_back(o);
    }
    const size_t onEnd = scratch_.size(), offEnd = scratchOff_.size();
    for (size_t i = offBase; i < offEnd; ++i) {
        GameObject* o = scratchOff_[i];
        indexErase(*o, o->tagId_);
        for (size_t k = 0; k < o->components_.size(); ++k) disableComponent(*o->components_[k]);
    }
    switchOn(treeEnd, onEnd);
}

// A hook missing on one component is missing on every component of its class (the hooks'
// default versions note it, and an override never calls them). The registered type stands for
// the class only when the component is exactly of the class registered under it.
void Scene::noteMissing(const Component& c) {
    const reflect::TypeInfo* t = c.type_;
    if (!t || !c.missingHooks_ || &typeid(c) != t->cppClass) return;
    if (classMissing_.size() <= t->serial) classMissing_.resize(t->serial + 1, 0);
    classMissing_[t->serial] |= c.missingHooks_;
}

unsigned char Scene::knownMissing(const Component& c) const {
    const reflect::TypeInfo* t = c.type_;
    if (!t || t->serial >= classMissing_.size() || !classMissing_[t->serial] || &typeid(c) != t->cppClass) return 0;
    return classMissing_[t->serial];
}

void Scene::registerComponent(Component& c) {
    c.missingHooks_ |= knownMissing(c);
    if (!(c.missingHooks_ & Component::kNoUpdate)) {
        c.updateSlot_ = updaters_.size();
        updaters_.push_back(&c);
    }
    if (!(c.missingHooks_ & Component::kNoFixedUpdate)) {
        c.fixedSlot_ = fixers_.size();
        fixers_.push_back(&c);
    }
    GameObject& o = c.gameObject();
    if (o.born_ && o.activeInHierarchy_) {
        c.awoken_ = true;
        c.awake();
        enableComponent(c);
    }
}

void Scene::enableComponent(Component& c) {
    if (c.live_ || c.removed_ || !c.enabled_ || !c.owner_->activeInHierarchy_ || !c.owner_->born_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (c.live_ || c.removed_ || !c.enabled_ || !c.owner_->activeInHierarchy_) return;
    }
    c.live_ = true;
    c.onEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        c.startSlot_ = static_cast<std::uint32_t>(startQueue_.size());
        startQueue_.push_back(&c);
    }
}

void Scene::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

void Scene::addRoot(GameObject& o) {
    if (o.rootSlot_ != static_cast<size_t>(-1)) return;
    o.rootSlot_ = roots_.size();
    roots_.push_back(&o);
}

// A root that leaves the list leaves a hole, closed up when the list is next read or once holes
// are many (a shower of removed projectiles must not shift the list once per object).
void Scene::removeRoot(GameObject& o) {
    if (o.rootSlot_ == static_cast<size_t>(-1)) return;
    roots_[o.rootSlot_] = nullptr;
    o.rootSlot_ = static_cast<size_t>(-1);
    ++rootHoles_;
    if (rootHoles_ > 64 && rootHoles_ * 2 > roots_.size()) compactRoots();
}

void Scene::compactRoots() const {
    if (rootHoles_ == 0) return;
    size_t w = 0;
    for (GameObject* r : roots_)
        if (r) {
            r->rootSlot_ = w;
            roots_[w++] = r;
        }
    roots_.resize(w);
    rootHoles_ = 0;
}

const std::vector<GameObject*>& Scene::roots() const {
    compactRoots();
    return roots_;
}

GameObject* Scene::instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation) {
    GameObject* root = engine_.data().buildTemplate(*this, t, nullptr);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    bringToLife(*root);
    return root;
}

GameObject* Scene::instantiate(const Template& t, GameObject* parent) {
    GameObject* root = engine_.data().buildTemplate(*this, t, parent);
    bringToLife(*root);
    return root;
}

void Scene::destroy(GameObject* o) {
    if (!o || !o->alive() || o->pendingRemoval_ || &o->scene() != this) return;
    o->pendingRemoval_ = true;
    o->removalSlot_ = removals_.size();
    removals_.push_back(o);
}

void Scene::destroy(Component* c) {
    if (!c || !c->alive() || c->removed_) return;
    componentRemovals_.push_back(c);
}

GameObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (!r || r->name != head || r->pendingRemoval_) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* c = r->findChild(path.substr(slash + 1))) return c;
    }
    return nullptr;
}

// --- tag index ---------------------------------------------------------------------

// Each tag keeps its active objects in creation order, with their creation numbers alongside.
// An object leaving the index leaves a hole (its number stays, so the order can still be
// searched), closed up when the list is next read: a frame that removes a hundred projectiles
// of one tag shifts that list once, not a hundred times.
void Scene::indexInsert(GameObject& o) {
    indexInsertTag(o);
    indexInsertPlace(o);
}

void Scene::indexInsertTag(GameObject& o) {
    auto id = static_cast<size_t>(o.tagId_);
    if (tagIndex_.size() <= id) tagIndex_.resize(id + 1);
    TagList& t = tagIndex_[id];
    if (t.ids.empty() || t.ids.back() < o.id_) {
        t.ids.push_back(o.id_);
        t.objects.push_back(&o);
        return;
    }
    auto it = std::lower_bound(t.ids.begin(), t.ids.end(), o.id_);
    const auto at = it - t.ids.begin();
    if (it != t.ids.end() && *it == o.id_) {
        GameObject*& slot = t.objects[static_cast<size_t>(at)];
        if (!slot) {
            slot = &o;
            --t.holes;
        }
        return;
    }
    t.ids.insert(it, o.id_);
    t.objects.insert(t.objects.begin() + at, &o);
}

void Scene::indexInsertPlace(GameObject& o) {
    const auto id = static_cast<size_t>(o.tagId_);
    if (id < placeIndex_.size() && placeIndex_[id] && o.placeTag_ < 0) placeInsert(*placeIndex_[id], o);
}

void Scene::indexErase(GameObject& o, int tagId) {
    if (o.placeTag_ >= 0 && o.placeTag_ == tagId) placeErase(*placeIndex_[static_cast<size_t>(tagId)], o);
    auto id = static_cast<size_t>(tagId);
    if (tagId < 0 || tagIndex_.size() <= id) return;
    TagList& t = tagIndex_[id];
    auto it = std::lower_bound(t.ids.begin(), t.ids.end(), o.id_);
    if (it == t.ids.end() || *it != o.id_) return;
    GameObject*& slot = t.objects[static_cast<size_t>(it - t.ids.begin())];
    if (slot != &o) return;
    slot = nullptr;
    ++t.holes;
}

void Scene::TagList::compact() {
    size_t w = 0;
    for (size_t r = 0; r < objects.size(); ++r)
        if (objects[r]) {
            objects[w] = objects[r];
            ids[w++] = ids[r];
        }
    objects.resize(w);
    ids.resize(w);
    holes = 0;
}

const std::vector<GameObject*>& Scene::tagList(size_t id) const {
    TagList& t = tagIndex_[id];
    if (t.holes > 0) t.compact();
    return t.objects;
}

// A tag nobody asks for (the shots' calibres) is never read, so its holes are closed up here, once
// they are many: its list then holds about as many entries as it has active objects, however
// long the fight.
void Scene::compactTagLists() {
    for (TagList& t : tagIndex_)
        if (t.holes > 64 && t.holes * 2 > t.objects.size()) t.compact();
}

// --- nearest object of a tag ------------------------------------------------------------
// Each tag asked for its nearest object keeps its active objects ordered by x, with the world
// position each had when its entry was written. A transform change (its own or a parent's) files
// the object as pending; the next question first rewrites the pending entries, then walks
// outward from the asker's x until the distance in x alone exceeds the best distance found.

namespace {

// Entries are filed by x; an x that is not a number files as +infinity (never the nearest either way).
float placeKey(float x) { return std::isnan(x) ? std::numeric_limits<float>::infinity() : x; }

}  // namespace

void GameObject::notePlaceChanged() {
    if (physicsItems_ && physicsMoved_ < 0) {
        auto& moved = scene_->physics().movedObjects();
        physicsMoved_ = static_cast<std::int32_t>(moved.size());
        moved.push_back(this);
    }
    if (placeTag_ < 0 || placePending_) return;
    placePending_ = true;
    scene_->placeIndex_[static_cast<size_t>(placeTag_)]->pending.push_back(this);
}

size_t Scene::PlaceIndex::lowerBound(float x, std::uint64_t id) const {
    size_t lo = 0, n = xs.size();
    while (n > 0) {
        const size_t half = n / 2, mid = lo + half;
        if (xs[mid] < x || (xs[mid] == x && rest[mid].object->id() < id)) {
            lo = mid + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return lo;
}

Scene::PlaceRest Scene::placeEntry(GameObject& o) const {
    const glm::vec4& p = o.transform().localToWorld()[3];
    o.placeTag_ = o.tagId_;
    o.placeX_ = placeKey(p.x);
    o.placePending_ = false;
    return {p.y, p.z, &o};
}

size_t Scene::placeFind(const PlaceIndex& index, const GameObject& o) const {
    const size_t i = index.lowerBound(o.placeX_, o.id_);
    return i < index.xs.size() && index.rest[i].object == &o ? i : index.xs.size();
}

void Scene::placeInsert(PlaceIndex& index, GameObject& o) const {
    const PlaceRest e = placeEntry(o);
    const auto at = static_cast<std::ptrdiff_t>(index.lowerBound(o.placeX_, o.id_));
    index.xs.insert(index.xs.begin() + at, o.placeX_);
    index.rest.insert(index.rest.begin() + at, e);
}

void Scene::placeErase(PlaceIndex& index, GameObject& o) const {
    if (o.placePending_) {
        auto& q = index.pending;
        auto it = std::find(q.begin(), q.end(), &o);
        if (it != q.end()) {
            *it = q.back();
            q.pop_back();
        }
        o.placePending_ = false;
    }
    const size_t i = placeFind(index, o);
    if (i < index.xs.size()) {
        index.xs.erase(index.xs.begin() + static_cast<std::ptrdiff_t>(i));
        index.rest.erase(index.rest.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (++index.departures == 0) index.departures = 1;
    o.placeTag_ = -1;
}

// A moved object's entry goes from its old place to its new one by swaps with its neighbours: the
// same order as taking it out and putting it back, without shifting the rest of the list.
void Scene::placeMove(PlaceIndex& index, GameObject& o) const {
    size_t i = placeFind(index, o);
    const size_t n = index.xs.size();
    if (i == n) {
        placeInsert(index, o);
        return;
    }
    index.rest[i] = placeEntry(o);
    index.xs[i] = o.placeX_;
    while (i + 1 < n && index.before(i + 1, i)) {
        index.swap(i, i + 1);
        ++i;
    }
    while (i > 0 && index.before(i, i - 1)) {
        index.swap(i, i - 1);
        --i;
    }
}

Scene::PlaceIndex& Scene::placesOf(size_t id) const {
    if (placeIndex_.size() <= id) placeIndex_.resize(id + 1);
    if (!placeIndex_[id]) {
        placeIndex_[id] = std::make_unique<PlaceIndex>();
        PlaceIndex& index = *placeIndex_[id];
        if (id < tagIndex_.size()) {
            std::vector<std::pair<float, PlaceRest>> made;
            for (GameObject* o : tagList(id)) {
                const PlaceRest e = placeEntry(*o);
                made.emplace_back(o->placeX_, e);
            }
            std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) {
                return a.first < b.first || (a.first == b.first && a.second.object->id() < b.second.object->id());
            });
            for (const auto& [x, e] : made) {
                index.xs.push_back(x);
                index.rest.push_back(e);
            }
        }
    }
    PlaceIndex& index = *placeIndex_[id];
    while (!index.pending.empty()) {
        GameObject* o = index.pending.back();
        index.pending.pop_back();
        o->placePending_ = false;
        placeMove(index, *o);
    }
    return index;
}

namespace {

// The first entry at or past x (lower_bound by x), looked for outward from `hint`: the steps
// double until the place is passed, then a binary search between the last two.
// Both steps of a search are made inline in it: a soldier and its gun ask thirteen a frame.
[[gnu::always_inline]] inline size_t firstAtOrPast(const std::vector<float>& v, float x, size_t hint) {
    const size_t n = v.size();
    if (hint > n) hint = n;
    auto before = [&](size_t i) { return v[i] < x; };
    size_t lo = 0, hi = n;
    if (hint < n && before(hint)) {
        lo = hint + 1;
        for (size_t step = 1;; step *= 2) {
            const size_t probe = lo + step - 1;
            if (probe >= n) break;
            if (!before(probe)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
    } else {
        hi = hint;
        if (hint == 0 || before(hint - 1)) return hint;  // the asker has not crossed an entry
        for (size_t step = 1; step <= hi; step *= 2) {
            const size_t probe = hi - step;
            if (before(probe)) {
                lo = probe + 1;
                break;
            }
            hi = probe;
        }
    }
    auto first = v.begin() + static_cast<std::ptrdiff_t>(lo), last = v.begin() + static_cast<std::ptrdiff_t>(hi);
    return static_cast<size_t>(
        std::lower_bound(first, last, x) - v.begin());
}

}  // namespace

[[gnu::always_inline]] inline GameObject* Scene::nearestFrom(const PlaceIndex& index, const glm::vec3& from,
                                                             size_t at) const {
    const float* xs = index.xs.data();
    const PlaceRest* rest = index.rest.data();
    const size_t n = index.xs.size();
    float best = std::numeric_limits<float>::infinity();
    const PlaceRest* found = nullptr;
    // Once the distance in x alone exceeds the best, nothing further out on that side is nearer.
    // The squared distance is (dx * dx + dy * dy) + dz * dz, its first term the one tested.
    auto consider = [&](size_t i) {
        const float dx = xs[i] - from.x, dx2 = dx * dx;
        if (dx2 > best) return false;
        const PlaceRest& e = rest[i];
        const float dy = e.y - from.y, dz = e.z - from.z;
        const float d2 = dx2 + dy * dy + dz * dz;
        if (d2 < best || (d2 == best && found && e.object->id() < found->object->id())) {
            best = d2;
            found = &e;
        }
        return true;
    };
    for (size_t i = at; i < n;)
        if (!consider(i++)) break;
    for (size_t i = at; i > 0;)
        if (!consider(--i)) break;
    return found ? found->object : nullptr;
}

GameObject* Scene::nearestWithTag(int tagId, const glm::vec3& from) const {
    std::uint32_t hint = 0;
    return nearestWithTag(tagId, from, hint);
}

GameObject* Scene::nearestWithTag(int tagId, const glm::vec3& from, std::uint32_t& hint,
                                  std::uint32_t* departures) const {
    if (tagId < 0) return nullptr;
    const auto id = static_cast<size_t>(tagId);
    const PlaceIndex* index = id < placeIndex_.size() ? placeIndex_[id].get() : nullptr;
    if (!index || !index->pending.empty()) index = &placesOf(id);
    if (departures) *departures = index->departures;
    const size_t at = firstAtOrPast(index->xs, from.x, hint);
    hint = static_cast<std::uint32_t>(at);
    return nearestFrom(*index, from, at);
}

void Scene::onTagChanged(GameObject& o, int oldTag) {
    if (!o.born_ || !o.activeInHierarchy_) return;
    indexErase(o, oldTag);
    indexInsert(o);
}

GameObject* Scene::findWithTag(int tagId) const {
    auto id = static_cast<size_t>(tagId);
    if (tagId < 0 || tagIndex_.size() <= id) return nullptr;
    const auto& list = tagList(id);
    return list.empty() ? nullptr : list.front();
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    auto id = TagTable::instance().find(tag);
    return id ? findWithTag(*id) : nullptr;
}

const std::vector<GameObject*>& Scene::findAllWithTag(int tagId) const {
    static const std::vector<GameObject*> none;
    auto id = static_cast<size_t>(tagId);
    if (tagId < 0 || tagIndex_.size() <= id) return none;
    return tagList(id);
}

const std::vector<GameObject*>& Scene::findAllWithTag(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto id = TagTable::instance().find(tag);
    return id ? findAllWithTag(*id) : none;
}

// --- delayed calls -------------------------------------------------------------------

void Scene::schedule(Component& target, std::string_view operation, float seconds) {
    // The operation a class was last asked for is tried first: a class schedules the same one
    // again and again (every shot its end).
    const reflect::TypeInfo* type = target.type();
    const reflect::OpInfo* op = nullptr;
    if (type) {
        if (lastOps_.size() <= type->serial) lastOps_.resize(type->serial + 1);
        auto& [of, last] = lastOps_[type->serial];
        op = of == type && last->name == operation ? last : type->op(operation);
        if (op) {
            of = type;
            last = op;
        }
    }
    if (!op) {
        spdlog::warn("delayed call of unknown operation '{}' on {} '{}' ignored", operation, target.typeName(),
                     target.gameObject().path());
        return;
    }
    if (target.callTarget_ == 0) {
        std::uint32_t at;
        if (freeCallTargets_.empty()) {
            at = static_cast<std::uint32_t>(callTargets_.size());
            callTargets_.push_back({&target, 0});
        } else {
            at = freeCallTargets_.back();
            freeCallTargets_.pop_back();
            callTargets_[at] = {&target, 0};
        }
        target.callTarget_ = at + 1;
    }
    ++callTargets_[target.callTarget_ - 1].pending;
    DelayedCall call{time_ + static_cast<double>(seconds), nextCallSeq_++, op, target.callTarget_ - 1};
    const auto bits = std::bit_cast<std::uint32_t>(seconds);
    CallLane* lane = nullptr;
    for (CallLane& l : lanes_)
        if (l.delayBits == bits) {
            lane = &l;
            break;
        }
    if (!lane && lanes_.size() < kCallLanes) lane = &lanes_.emplace_back(CallLane{bits, {}, 0});
    if (lane && (lane->head == lane->calls.size() || lane->calls.back().due <= call.due)) {
        lane->calls.push_back(std::move(call));
        return;
    }
    delayed_.push_back(std::move(call));
    std::push_heap(delayed_.begin(), delayed_.end(),
                   [](const DelayedCall& a, const DelayedCall& b) { return callBefore(b.due, b.seq, a.due, a.seq); });
}

size_t Scene::pendingCalls() const {
    size_t n = delayed_.size();
    for (const CallLane& l : lanes_) n += l.calls.size() - l.head;
    return n;
}

void Scene::runDelayedCalls() {
    auto later = [](const DelayedCall& a, const DelayedCall& b) { return callBefore(b.due, b.seq, a.due, a.seq); };
    // Calls scheduled while dispatching wait for the next frame, even with a zero delay: a lane
    // whose first call is one of them has nothing more this time (its later calls are newer).
    const std::uint64_t limit = nextCallSeq_;
    std::vector<DelayedCall> deferred;
    // Frame lengths are single-precision: a call due after 0.1 s comes with the fifth 0.02 s frame.
    constexpr double kSlack = 1e-6;
    const double until = time_ + kSlack;
    for (;;) {
        while (!delayed_.empty() && delayed_.front().seq >= limit) {
            std::pop_heap(delayed_.begin(), delayed_.end(), later);
            deferred.push_back(std::move(delayed_.back()));
            delayed_.pop_back();
        }
        const DelayedCall* best = delayed_.empty() ? nullptr : &delayed_.front();
        CallLane* from = nullptr;
        for (CallLane& l : lanes_) {
            if (l.head == l.calls.size()) continue;
            const DelayedCall& c = l.calls[l.head];
            if (c.seq >= limit) continue;
            if (!best || callBefore(c.due, c.seq, best->due, best->seq)) {
                best = &c;
                from = &l;
            }
        }
        if (!best || !(best->due <= until)) break;
        DelayedCall call{};
        if (from) {
            call = std::move(from->calls[from->head++]);
            if (from->head == from->calls.size()) {
                from->calls.clear();
                from->head = 0;
            } else if (from->head >= 64 && from->head * 2 >= from->calls.size()) {
                from->calls.erase(from->calls.begin(), from->calls.begin() + static_cast<std::ptrdiff_t>(from->head));
                from->head = 0;
            }
        } else {
            std::pop_heap(delayed_.begin(), delayed_.end(), later);
            call = std::move(delayed_.back());
            delayed_.pop_back();
        }
        CallTarget& target = callTargets_[call.target];
        Component* c = target.component;
        if (--target.pending == 0) {
            if (c) c->callTarget_ = 0;
            freeCallTargets_.push_back(call.target);
        }
        if (!c || c->removed_) continue;
        try {
            call.op->call(*c, reflect::noArguments());
        } catch (const std::exception& e) {
            spdlog::error("delayed call {}.{} failed: {}", c->typeName(), call.op->name, e.what());
        }
    }
    for (auto& d : deferred) {
        delayed_.push_back(std::move(d));
        std::push_heap(delayed_.begin(), delayed_.end(), later);
    }
}

// --- frame phases ----------------------------------------------------------------------

void Scene::fixedStep(float h) {
    {
        FrameProfile::Scope t(FrameProfile::FixedCode);
        for (size_t i = 0; i < fixers_.size(); ++i) {
            Component* c = fixers_[i];
            if (!c || !c->live_ || !c->started_) continue;
            c->fixedUpdate();
            if (c->missingHooks_ & Component::kNoFixedUpdate) {
                fixers_[i] = nullptr;
                ++fixerHoles_;
                noteMissing(*c);
            }
        }
    }
    physics_->step(h);
}

void Scene::runStarts() {
    // Components enabled while starts run (objects created in start) start in this pass too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        if (!c->live_) {
            c->startQueued_ = false;  // queued again when next enabled
            continue;
        }
        c->startQueued_ = false;
        if (c->started_) continue;
        c->started_ = true;
        c->start();
    }
    startQueue_.clear();
}

void Scene::runUpdates(float dt) {
    // Components created during the loop have not started and wait for the next frame.
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (!c || !c->live_ || !c->started_) continue;
        c->update(dt);
        if (c->missingHooks_ & Component::kNoUpdate) {
            updaters_[i] = nullptr;
            ++updaterHoles_;
            noteMissing(*c);
        }
    }
}

void Scene::runAnimation(float dt) { animation_->advance(dt); }

void Scene::destroyNow(GameObject& root) {
    if (!root.alive()) return;
    // Switching the tree off delivers onDisable and trigger exits while everything still exists.
    if (root.activeSelf_) {
        root.activeSelf_ = false;
        onActiveChanged(root, false);
    }
    const size_t base = scratch_.size();
    ScratchMark mark(*this, base);
    collectTree(root, scratch_);
    const size_t end = scratch_.size();
    for (size_t i = end; i-- > base;) {
        GameObject* o = scratch_[i];
        const size_t n = o->components_.size();
        for (size_t k = 0; k < n; ++k) {
            Component* c = o->components_[k].get();
            if (!c->removed_) {
                c->removed_ = true;
                if (c->awoken_) c->onDestroy();
            }
        }
    }
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
    } else {
        removeRoot(root);
    }
    for (size_t i = base; i < end; ++i) {
        GameObject* o = scratch_[i];
        for (auto& c : o->components_) {
            noteMissing(*c);
            forgetHooks(*c);
        }
        // Switching the tree off took it out of the indexes, unless a handler switched it on again.
        if (o->activeInHierarchy_ || o->placeTag_ >= 0) indexErase(*o, o->tagId_);
    }
    // Children first, so no object outlives its parent pointer. One still queued for removal
    // leaves the queue with its tree.
    for (size_t i = end; i-- > base;) {
        GameObject* o = scratch_[i];
        if (o->pendingRemoval_) removals_[o->removalSlot_] = nullptr;
        size_t slot = o->slot_;
        if (slot != objects_.size() - 1) {
            std::swap(objects_[slot], objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
    }
}

void Scene::forgetHooks(Component& c) {
    // Removed components are deleted at the end of the frame: their calls still waiting, and the
    // start queue, forget them now.
    if (c.callTarget_) {
        callTargets_[c.callTarget_ - 1].component = nullptr;
        c.callTarget_ = 0;
    }
    if (c.startQueued_ && c.startSlot_ < startQueue_.size() && startQueue_[c.startSlot_] == &c)
        startQueue_[c.startSlot_] = nullptr;
    if (c.updateSlot_ < updaters_.size() && updaters_[c.updateSlot_] == &c) {
        updaters_[c.updateSlot_] = nullptr;
        ++updaterHoles_;
    }
    if (c.fixedSlot_ < fixers_.size() && fixers_[c.fixedSlot_] == &c) {
        fixers_[c.fixedSlot_] = nullptr;
        ++fixerHoles_;
    }
}

void Scene::compactHooks(std::vector<Component*>& list, size_t& holes, size_t Component::*slot) {
    if (holes <= 64 || holes * 4 <= list.size()) return;
    size_t w = 0;
    for (Component* c : list)
        if (c) {
            c->*slot = w;
            list[w++] = c;
        }
    list.resize(w);
    holes = 0;
}

void Scene::flushRemovals() {
    for (size_t i = 0; i < componentRemovals_.size(); ++i) {
        Component* c = componentRemovals_[i];
        if (!c || !c->alive() || c->removed_) continue;
        disableComponent(*c);
        c->removed_ = true;
        if (c->awoken_) c->onDestroy();
        noteMissing(*c);
        forgetHooks(*c);
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    componentRemovals_.clear();
    // Removal handlers may remove more objects; those go in the same flush.
    for (size_t i = 0; i < removals_.size(); ++i) {
        if (GameObject* o = removals_[i]) destroyNow(*o);
    }
    removals_.clear();
    compactTagLists();
    compactHooks(updaters_, updaterHoles_, &Component::updateSlot_);
    compactHooks(fixers_, fixerHoles_, &Component::fixedSlot_);
}

}  // namespace pustosh
