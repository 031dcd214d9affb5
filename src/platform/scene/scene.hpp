#pragma once
// A loaded scene: its objects, the tag index, the lifecycle queues, delayed calls and the
// per-scene subsystems (physics, animation). The Engine drives one frame through the phase
// functions below in the order given in docs/frame.md.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.hpp"

namespace pustosh {

class Engine;
class PhysicsWorld;
class AnimationSystem;
class Template;
namespace reflect {
struct OpInfo;
struct TypeInfo;
}

// Per-scene state of an engine subsystem that lives outside scene/ (the interface's widget
// registry): made on first use, destroyed with the scene after its objects, told nothing.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    PhysicsWorld& physics() const { return *physics_; }
    AnimationSystem& animation() const { return *animation_; }

    // --- objects -------------------------------------------------------------
    // Creates an object that is not yet alive: add components and children, then call
    // bringToLife() on the root (loaders do this for whole trees).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Creates an object and brings it to life at once.
    GameObject& spawn(std::string name, GameObject* parent = nullptr);
    // Runs the early creation step and onEnable for a freshly assembled tree and queues start.
    void bringToLife(GameObject& root);
    void bringToLife(const std::vector<GameObject*>& roots);

    // Instantiate a template at a world point with a rotation, or under a parent.
    GameObject* instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation);
    GameObject* instantiate(const Template& t, GameObject* parent);

    // Removal is deferred to the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);

    const std::vector<GameObject*>& roots() const;
    // Object by "/"-separated name path from the roots ("Player/Hands/Gun").
    GameObject* find(std::string_view path) const;
    size_t objectCount() const { return objects_.size(); }
    // Objects created in this scene so far, removed ones included.
    std::uint64_t objectsCreated() const { return nextObjectId_ - 1; }

    // The scene's instance of a subsystem's state T (derived from SceneExtension).
    template <class T>
    T& extension() {
        for (auto& [type, ext] : extensions_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*ext);
        extensions_.emplace_back(std::type_index(typeid(T)), std::make_unique<T>());
        return static_cast<T&>(*extensions_.back().second);
    }

    // --- tag index -------------------------------------------------------------
    // First active object of a tag (in creation order), or null.
    GameObject* findWithTag(std::string_view tag) const;
    GameObject* findWithTag(int tagId) const;
    // All active objects of a tag in creation order. The reference is valid until the next change.
    const std::vector<GameObject*>& findAllWithTag(std::string_view tag) const;
    const std::vector<GameObject*>& findAllWithTag(int tagId) const;
    // The active object of a tag nearest to `from` (squared 3D distance of world positions; of
    // equally near ones the first created), or null. The same answer as measuring every object of
    // findAllWithTag, from an index by x kept up to date as objects move.
    GameObject* nearestWithTag(int tagId, const glm::vec3& from) const;
    // The same, starting the search in the index at `hint` (where the last question of this
    // asker began; written back for the next one). Any hint gives the same answer; a good one
    // (an asker that moved little) finds the place in a few steps.
    // With `departures`, also gives how many entries have left the tag's index so far (never 0;
    // it only grows, wrapping round past 0): while it stands still, every object found before is
    // still there, so an asker that finds one at the same address again finds that very object.
    GameObject* nearestWithTag(int tagId, const glm::vec3& from, std::uint32_t& hint,
                               std::uint32_t* departures = nullptr) const;

    // --- time and delayed calls ------------------------------------------------------
    double time() const { return time_; }
    void schedule(Component& target, std::string_view operation, float seconds);
    size_t pendingCalls() const;

    // --- frame phases (called by Engine) ---------------------------------------------
    void advanceTime(double gameDt) { time_ += gameDt; }
    void fixedStep(float h);
    void runStarts();
    void runUpdates(float dt);
    void runDelayedCalls();
    void runAnimation(float dt);
    void flushRemovals();

    // Internal bookkeeping used by GameObject.
    void onActiveChanged(GameObject& o, bool active);
    void onTagChanged(GameObject& o, int oldTag);
    void registerComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addRoot(GameObject& o);
    void removeRoot(GameObject& o);

private:
    struct DelayedCall {
        double due;
        std::uint64_t seq;
        const reflect::OpInfo* op;
        std::uint32_t target;  // its entry in callTargets_
    };
    // The components delayed calls are waiting for: an entry per component with calls pending,
    // given back when the last of them has run. Removing a component empties its entry, so its
    // calls find nothing (no life token is made per scheduled component).
    struct CallTarget {
        Component* component;
        std::uint32_t pending;
    };
    std::vector<CallTarget> callTargets_;
    std::vector<std::uint32_t> freeCallTargets_;
    Engine& engine_;
    std::string name_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::vector<GameObject*> roots_;  // creation order; null where a root left
    mutable size_t rootHoles_ = 0;
    void compactRoots() const;
    std::vector<Component*> startQueue_;  // null where a queued component was removed
    // Objects queued for removal, each once (null where one went with an earlier one's tree).
    std::vector<GameObject*> removals_;
    // Components in creation order that may have update() / fixedUpdate(): a component leaves
    // once its class is seen to have none, or when it is removed (a hole, closed up later).
    // One of a class already seen to have none is not entered at all.
    std::vector<Component*> updaters_, fixers_;
    size_t updaterHoles_ = 0, fixerHoles_ = 0;
    // The hooks each registered class (by its registration number) was seen to lack.
    std::vector<unsigned char> classMissing_;
    void noteMissing(const Component& c);
    unsigned char knownMissing(const Component& c) const;
    std::vector<Component*> componentRemovals_;
    struct TagList {
        std::vector<GameObject*> objects;  // null where an object left (until the next read)
        std::vector<std::uint64_t> ids;    // their creation numbers, ascending
        size_t holes = 0;
        void compact();  // closes the holes
    };
    void compactTagLists();
    mutable std::vector<TagList> tagIndex_;
    // The entries are the places objects had when they were written, split in two lists: the x
    // alone (what the search for a place reads, 16 a cache line) and the rest with the object. The
    // creation number that orders equal places is read through the object, which only a tie needs.
    struct PlaceRest {
        float y, z;
        GameObject* object;
    };
    struct PlaceIndex {
        std::vector<float> xs;              // ordered by (x, creation number)
        std::vector<PlaceRest> rest;        // alongside
        std::vector<GameObject*> pending;  // moved since their entry was written
        std::uint32_t departures = 1;       // entries taken out so far (0 skipped)
        bool before(size_t i, size_t j) const {
            return xs[i] < xs[j] || (xs[i] == xs[j] && rest[i].object->id() < rest[j].object->id());
        }
        void swap(size_t i, size_t j) {
            std::swap(xs[i], xs[j]);
            std::swap(rest[i], rest[j]);
        }
        // The first entry not before (x, id).
        size_t lowerBound(float x, std::uint64_t id) const;
    };
    mutable std::vector<std::unique_ptr<PlaceIndex>> placeIndex_;  // by tag id, made on first use
    PlaceRest placeEntry(GameObject& o) const;  // files o under its tag and x (o.placeX_)
    size_t placeFind(const PlaceIndex& index, const GameObject& o) const;  // o's entry, or the end
    void placeInsert(PlaceIndex& index, GameObject& o) const;
    void placeErase(PlaceIndex& index, GameObject& o) const;
    void placeMove(PlaceIndex& index, GameObject& o) const;
    // The index of a tag, made on first use, with its pending entries rewritten.
    PlaceIndex& placesOf(size_t tagId) const;
    GameObject* nearestFrom(const PlaceIndex& index, const glm::vec3& from, size_t start) const;
    friend class GameObject;
    const std::vector<GameObject*>& tagList(size_t id) const;
    // Delayed calls run in (due, seq) order. Calls of one delay come due in the order they were
    // scheduled while game time runs forward, so each delay (the first kCallLanes seen) keeps a
    // plain queue of them; a call that would come due before the last one of its lane waits in a
    // heap instead. A dispatch takes the earliest of the lanes' first calls and the heap's top.
    struct CallLane {
        std::uint32_t delayBits;  // the delay's float bits
        std::vector<DelayedCall> calls;
        size_t head = 0;  // calls before it have run
    };
    static constexpr size_t kCallLanes = 16;
    std::vector<CallLane> lanes_;
    std::vector<DelayedCall> delayed_;  // min-heap by (due, seq): the calls no lane took
    // By class registration number: the class and the operation it last scheduled.
    std::vector<std::pair<const reflect::TypeInfo*, const reflect::OpInfo*>> lastOps_;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextComponentOrder_ = 1;
    std::uint64_t nextCallSeq_ = 1;
    double time_ = 0.0;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> extensions_;

    void indexInsert(GameObject& o);
    void indexInsertTag(GameObject& o);
    void indexInsertPlace(GameObject& o);
    void indexErase(GameObject& o, int tagId);
    void collectTree(GameObject& root, std::vector<GameObject*>& out);
    // Lists of objects for the passes over a tree, used as stacks (see ScratchMark).
    std::vector<GameObject*> scratch_, scratchOff_;
    struct ScratchMark;
    void bringTreeToLife(size_t base);
    void switchOn(size_t from, size_t to);
    void destroyNow(GameObject& o);
    void forgetHooks(Component& c);
    static void compactHooks(std::vector<Component*>& list, size_t& holes, size_t Component::*slot);
};

}  // namespace pustosh
