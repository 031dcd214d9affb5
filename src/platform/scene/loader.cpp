#include "platform/scene/loader.hpp"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <new>
#include <set>
#include <sstream>
#include <typeinfo>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "platform/reflect/codec.hpp"
#include "platform/reflect/json_read.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

using nlohmann::json;
using reflect::DataError;

// The steps a template's checked build took, replayed for each new copy: the same objects,
// components and field values in the same order, with nothing read from JSON and nothing
// looked up by name. Objects are numbered in the order the build creates them (nested template
// instances included); a component is named by its object and its place on it.
class TemplatePlan {
  public:
    enum class Op : std::uint8_t {
        Create,        // object `object` named names[arg] under object `slot` (-1: the parent given)
        Rename,        // a nested instance takes names[arg]
        Tag,           // tag id `arg`
        Layer,         // layer `arg`
        Active,        // setActive(flag)
        Position,      // local position vectors[arg]
        Rotation,      // local rotation rotations[arg]
        Scale,         // local scale vectors[arg]
        AddComponent,  // a new component of types[arg]
        Enable,        // setEnabled(flag) on component `slot`
        Field,         // values[arg] set on component `slot`
        DataField,     // dataFields[arg] read from data onto component `slot`
        Copy,          // a component copied from a prototype (in the replay only; see finish)
    };
    struct Step {
        Op op;
        bool flag;
        int object;
        int slot;
        int arg;
    };
    // A field whose value could not be kept (its codec hides references): read from data for
    // each copy, its paths starting at object `root`.
    struct DataField {
        const reflect::FieldInfo* field;
        const json* value;
        int root;
        std::string where;  // the message prefix of the checked build
    };

    std::vector<Step> steps;
    std::vector<std::string> names;
    std::vector<glm::vec3> vectors;
    std::vector<glm::quat> rotations;
    std::vector<const reflect::TypeInfo*> types;
    std::vector<std::unique_ptr<reflect::PreparedValue>> values;  // while the build is written down
    std::vector<DataField> dataFields;
    // Nested templates whose JSON the data fields point into.
    std::vector<std::shared_ptr<const Template>> nested;
    int objectCount = 0;

    struct Prototype;
    // The steps as each copy replays them: one record of 16 bytes per step with what it needs
    // in place (the name, type, value or vector it points at), so a copy reads one block.
    struct Run {
        Op op;
        bool flag;
        std::uint16_t object;
        std::int16_t slot;   // Create: the parent's number (-1: the parent given); else the component
        std::uint16_t count; // Create: how many components the object gets
        union {
            int arg;  // Tag, Layer, DataField
            const std::string* name;
            const glm::vec3* vector;
            const glm::quat* rotation;
            const reflect::TypeInfo* type;
            const reflect::PreparedValue* value;
            const Prototype* prototype;
        };
    };
    std::vector<Run> run;

    // A component of a class copied from prototypes, made once with the fields the template
    // gives it: each copy of the template copy-constructs it and is not given those fields again.
    struct Prototype {
        const reflect::TypeInfo* type;
        std::unique_ptr<Component> component;
    };
    std::vector<Prototype> prototypes;

    // The kept values moved side by side into one block by finish(), in the order a copy sets
    // them (a copy reads them in a few neighbouring lines instead of one scattered block each).
    class PackedValues {
      public:
        PackedValues() = default;
        PackedValues(const PackedValues&) = delete;
        PackedValues& operator=(const PackedValues&) = delete;
        ~PackedValues() { clear(); }
        void pack(std::vector<std::unique_ptr<reflect::PreparedValue>>& from) {
            clear();
            auto rounded = [](std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; };
            std::size_t total = 0;
            for (auto& v : from) total += rounded(v->bytes());
            if (total == 0) return;
            block_ = static_cast<std::byte*>(::operator new(total, std::align_val_t{kAlign}));
            std::size_t at = 0;
            for (auto& v : from) {
                values_.push_back(v->moveTo(block_ + at));
                at += rounded(v->bytes());
            }
            from.clear();
        }
        const reflect::PreparedValue* operator[](std::size_t i) const { return values_[i]; }

      private:
        static constexpr std::size_t kAlign = 16;
        std::byte* block_ = nullptr;
        std::vector<reflect::PreparedValue*> values_;
        void clear() {
            for (reflect::PreparedValue* v : values_) v->~PreparedValue();
            values_.clear();
            if (block_) ::operator delete(block_, std::align_val_t{kAlign});
            block_ = nullptr;
        }
    };
    PackedValues packed;

    // Packs the steps for replay once the build is written down; false for a build too large
    // for the packed numbers (it is then built from its JSON each time).
    bool finish() {
        constexpr int kMost = 32767;
        if (objectCount > kMost) return false;
        std::vector<std::uint32_t> counts(static_cast<size_t>(objectCount), 0);
        for (const Step& s : steps)
            if (s.op == Op::AddComponent && ++counts[static_cast<size_t>(s.object)] > kMost) return false;
        run.clear();
        run.reserve(steps.size());
        const std::vector<int> copied = makePrototypes(counts);
        packed.pack(values);
        std::vector<std::uint32_t> added(static_cast<size_t>(objectCount), 0);
        auto component = [&](const Step& s) {
            return copied[componentBase_[static_cast<size_t>(s.object)] + static_cast<size_t>(s.slot)];
        };
        for (const Step& s : steps) {
            if (s.object < 0 || s.object > kMost || s.slot > kMost) return false;
            Run r{};
            r.op = s.op;
            r.flag = s.flag;
            r.object = static_cast<std::uint16_t>(s.object);
            r.slot = static_cast<std::int16_t>(s.slot);
            const auto a = static_cast<size_t>(s.arg);
            switch (s.op) {
                case Op::Create:
                    r.count = static_cast<std::uint16_t>(counts[static_cast<size_t>(s.object)]);
                    r.name = &names[a];
                    break;
                case Op::Rename: r.name = &names[a]; break;
                case Op::Position:
                case Op::Scale: r.vector = &vectors[a]; break;
                case Op::Rotation: r.rotation = &rotations[a]; break;
                case Op::AddComponent: {
                    const size_t k = componentBase_[static_cast<size_t>(s.object)] +
                                     added[static_cast<size_t>(s.object)]++;
                    if (copied[k] >= 0) {
                        r.op = Op::Copy;
                        r.prototype = &prototypes[static_cast<size_t>(copied[k])];
                    } else {
                        r.type = types[a];
                    }
                    break;
                }
                case Op::Field:
                    if (component(s) >= 0) continue;  // the prototype has it
                    r.value = packed[a];
                    break;
                case Op::Copy: break;
                case Op::Tag:
                case Op::Layer:
                case Op::Active:
                case Op::Enable:
                case Op::DataField: r.arg = s.arg; break;
            }
            run.push_back(r);
        }
        return true;
    }
    GameObject* instantiate(DataStore& store, Scene& scene, GameObject* parent) const;

  private:
    // Where each object's components start in a list of all the plan's components, by object.
    std::vector<size_t> componentBase_;

    // Makes the prototypes and gives, for each component of the plan (numbered through
    // componentBase_), its prototype's place in `prototypes`, or -1 for one whose copies are
    // made field by field: a class not copied from prototypes, a field read from data for each
    // copy, or a kept value holding references to the copy's objects.
    std::vector<int> makePrototypes(const std::vector<std::uint32_t>& counts) {
        componentBase_.assign(static_cast<size_t>(objectCount) + 1, 0);
        for (size_t i = 0; i < counts.size(); ++i) componentBase_[i + 1] = componentBase_[i] + counts[i];
        const size_t total = componentBase_.back();
        std::vector<const reflect::TypeInfo*> typeOf(total, nullptr);
        std::vector<bool> eligible(total, false);
        std::vector<std::uint32_t> added(static_cast<size_t>(objectCount), 0);
        auto place = [&](const Step& s) {
            return componentBase_[static_cast<size_t>(s.object)] + static_cast<size_t>(s.slot);
        };
        for (const Step& s : steps) {
            switch (s.op) {
                case Op::AddComponent: {
                    const size_t k = componentBase_[static_cast<size_t>(s.object)] +
                                     added[static_cast<size_t>(s.object)]++;
                    typeOf[k] = types[static_cast<size_t>(s.arg)];
                    eligible[k] = typeOf[k]->copy && typeOf[k]->factory;
                    break;
                }
                case Op::Field:
                    if (values[static_cast<size_t>(s.arg)]->linksObjects()) eligible[place(s)] = false;
                    break;
                case Op::DataField: eligible[place(s)] = false; break;
                default: break;
            }
        }
        std::vector<int> copied(total, -1);
        std::vector<std::unique_ptr<Component>> made(total);
        for (size_t k = 0; k < total; ++k) {
            if (!eligible[k]) continue;
            made[k] = typeOf[k]->factory();
            if (!made[k] || typeid(*made[k]) != *typeOf[k]->cppClass) {
                eligible[k] = false;
                made[k].reset();
            }
        }
        // The fields in the order the build set them, as the field-by-field copy sets them.
        for (const Step& s : steps) {
            if (s.op != Op::Field || !eligible[place(s)]) continue;
            try {
                values[static_cast<size_t>(s.arg)]->apply(*made[place(s)], nullptr);
            } catch (...) {
                eligible[place(s)] = false;
            }
        }
        prototypes.clear();
        prototypes.reserve(total);
        for (size_t k = 0; k < total; ++k) {
            if (!eligible[k]) continue;
            copied[k] = static_cast<int>(prototypes.size());
            prototypes.push_back({typeOf[k], std::move(made[k])});
        }
        return copied;
    }
};

namespace {

const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                        "position", "rotation", "scale",    "components",
                                                        "children", "template", "override", "comment",
                                                        "requires"};

std::string where(const std::string& file, const std::string& objectPath) {
    return file + ": object '" + objectPath + "'";
}

// Limits on what a file may describe, checked before anything reaches physics or rendering.
constexpr float kMaxCoordinate = 1.0e6f;  // |x|, |y|, |z| of a local position
constexpr float kMaxScale = 1.0e4f;       // |scale| on each axis
constexpr float kMaxAngle = 1.0e6f;       // |rotation| in degrees on each axis
constexpr int kMaxTemplateNesting = 16;   // templates instancing templates

float readNumber(const json& e, const std::string& what, float limit) {
    if (!e.is_number()) throw DataError(what + ": expected numbers, got " + reflect::excerpt(e));
    const double d = e.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(limit))
        throw DataError(what + ": " + reflect::excerpt(e) + " is out of range (at most " +
                        reflect::numberText(limit) + " either way)");
    return static_cast<float>(d);
}

glm::vec3 readVec3(const json& j, const std::string& what, float limit, glm::vec3 fallback2d = {0, 0, 0}) {
    if (j.is_number()) return {fallback2d.x, fallback2d.y, readNumber(j, what, limit)};
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw DataError(what + ": expected [x, y] or [x, y, z], got " + reflect::excerpt(j));
    return {readNumber(j[0], what, limit), readNumber(j[1], what, limit),
            j.size() == 3 ? readNumber(j[2], what, limit) : fallback2d.z};
}

// Resolves paths against the roots of the file being built; for a template that is its root.
struct FileRefs : reflect::RefContext {
    DataStore& store;
    std::vector<GameObject*> roots;
    explicit FileRefs(DataStore& s) : store(s) {}
    GameObject* object(std::string_view path) override {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string_view::npos) return r;
            if (GameObject* c = r->findChild(path.substr(slash + 1))) return c;
        }
        return nullptr;
    }
    std::shared_ptr<const Template> templ(std::string_view name) override {
        return store.templ(std::string(name));
    }
};

struct PendingFields {
    Component* component;
    const json* data;
    std::string where;
};

struct PendingOverride {
    GameObject* object;
    std::string key;
    const json* value;
    std::string where;
};

// Writes down the steps of a template's checked build as it runs.
class PlanRecorder final : public reflect::ObjectIndex {
  public:
    using Op = TemplatePlan::Op;
    explicit PlanRecorder(TemplatePlan& plan) : plan_(plan) {}

    // False once a step named something the plan cannot number (an object made by a field's
    // setter, say); the template is then built from its JSON for every copy.
    bool complete() const { return complete_; }

    int indexOf(const GameObject* o) const override {
        auto it = index_.find(o);
        return it == index_.end() ? -1 : it->second;
    }

    void create(GameObject& o, GameObject* parent) {
        const int i = plan_.objectCount++;
        index_.emplace(&o, i);
        int p = -1;
        if (parent && (p = indexOf(parent)) < 0) complete_ = false;
        step(Op::Create, i, p, name(o.name));
    }
    void rename(GameObject& o) { step(Op::Rename, object(o), -1, name(o.name)); }
    void tag(GameObject& o) { step(Op::Tag, object(o), -1, o.tagId()); }
    void layer(GameObject& o) { step(Op::Layer, object(o), -1, o.layer()); }
    void active(GameObject& o, bool on) { step(Op::Active, object(o), -1, 0, on); }
    void position(GameObject& o, const glm::vec3& v) { step(Op::Position, object(o), -1, vector(v)); }
    void scale(GameObject& o, const glm::vec3& v) { step(Op::Scale, object(o), -1, vector(v)); }
    void rotation(GameObject& o, const glm::quat& q) {
        plan_.rotations.push_back(q);
        step(Op::Rotation, object(o), -1, static_cast<int>(plan_.rotations.size()) - 1);
    }
    void addComponent(GameObject& o, const reflect::TypeInfo* type) {
        plan_.types.push_back(type);
        step(Op::AddComponent, object(o), -1, static_cast<int>(plan_.types.size()) - 1);
    }
    void enable(Component& c, bool on) {
        auto [o, k] = place(c);
        step(Op::Enable, o, k, 0, on);
    }
    // Sets a field as the checked build does and keeps its value; false when the value could
    // not be kept (the field is set all the same) and dataField() must note it.
    bool field(Component& c, const reflect::FieldInfo& f, const json& value, reflect::RefContext& refs) {
        if (!f.prepare) {
            f.set(c, value, refs);
            return false;
        }
        auto kept = f.prepare(c, value, refs, *this);
        if (!kept) return false;
        auto [o, k] = place(c);
        plan_.values.push_back(std::move(kept));
        step(Op::Field, o, k, static_cast<int>(plan_.values.size()) - 1);
        return true;
    }
    void dataField(Component& c, const reflect::FieldInfo& f, const json& value, GameObject* root,
                   std::string where) {
        auto [o, k] = place(c);
        const int r = indexOf(root);
        if (r < 0) complete_ = false;
        plan_.dataFields.push_back({&f, &value, r, std::move(where)});
        step(Op::DataField, o, k, static_cast<int>(plan_.dataFields.size()) - 1);
    }
    void nested(std::shared_ptr<const Template> t) { plan_.nested.push_back(std::move(t)); }

  private:
    TemplatePlan& plan_;
    std::unordered_map<const GameObject*, int> index_;
    bool complete_ = true;

    void step(Op op, int object, int slot, int arg, bool flag = false) {
        plan_.steps.push_back({op, flag, object, slot, arg});
    }
    int object(const GameObject& o) {
        const int i = indexOf(&o);
        if (i < 0) complete_ = false;
        return i;
    }
    int name(const std::string& n) {
        plan_.names.push_back(n);
        return static_cast<int>(plan_.names.size()) - 1;
    }
    int vector(const glm::vec3& v) {
        plan_.vectors.push_back(v);
        return static_cast<int>(plan_.vectors.size()) - 1;
    }
    std::pair<int, int> place(const Component& c) {
        const GameObject& o = c.gameObject();
        for (size_t k = 0; k < o.components().size(); ++k)
            if (o.components()[k].get() == &c) return {object(o), static_cast<int>(k)};
        complete_ = false;
        return {-1, -1};
    }
};

class Builder {
  public:
    // `templ` is the template being built (null for a scene); `outer` the builder of the file
    // that instances it. With a recorder the build is also written down as a plan.
    Builder(DataStore& store, Scene& scene, std::string file, const Template* templ = nullptr,
            const Builder* outer = nullptr, PlanRecorder* recorder = nullptr)
        : store_(store),
          scene_(scene),
          file_(std::move(file)),
          refs_(store),
          templ_(templ),
          outer_(outer),
          rec_(recorder) {}

    GameObject* build(const json& j, GameObject* parent, const std::string& parentPath) {
        if (!j.is_object())
            throw DataError(file_ + ": under '" + parentPath + "': an object must be a JSON object");
        if (!j.contains("name") && !j.contains("template"))
            throw DataError(file_ + ": under '" + (parentPath.empty() ? "<root>" : parentPath) +
                            "': object has no name");
        std::string name;
        if (j.contains("name")) {
            if (!j["name"].is_string())
                throw DataError(file_ + ": under '" + parentPath + "': name must be a string");
            name = j["name"].get<std::string>();
        }
        GameObject* o = nullptr;
        if (j.contains("template")) {
            if (!j["template"].is_string())
                throw DataError(file_ + ": object '" + name + "': template must be a template name");
            std::shared_ptr<const Template> t;
            try {
                t = store_.templ(j["template"].get<std::string>());
            } catch (const DataError& e) {
                // The nested template's own faults already name its file; a bad name is ours.
                const std::string m = e.what();
                if (m.rfind("template name ", 0) == 0)
                    throw DataError(file_ + ": object '" + name + "': " + m);
                throw;
            }
            if (!t)
                throw DataError(file_ + ": object '" + name + "': no template named " +
                                reflect::quote(j["template"].get<std::string>()));
            int depth = 0;
            for (const Builder* b = this; b; b = b->outer_) {
                if (b->templ_ == t.get())
                    throw DataError(file_ + ": object '" + name + "': template '" + t->name() +
                                    "' contains itself");
                ++depth;
            }
            if (depth > kMaxTemplateNesting)
                throw DataError(file_ + ": object '" + name + "': template '" + t->name() +
                                "' is nested more than " + std::to_string(kMaxTemplateNesting) +
                                " templates deep");
            if (!rec_ && t->plan()) {
                o = t->plan()->instantiate(store_, scene_, parent);
            } else {
                // The instance is assembled by its own builder so its references stay inside it.
                Builder inner(store_, scene_, t->file(), t.get(), this, rec_);
                o = inner.buildRoot(t->root(), parent);
                if (rec_) rec_->nested(t);
            }
            if (!name.empty()) {
                o->name = name;
                if (rec_) rec_->rename(*o);
            }
        } else {
            o = &scene_.createObject(name, parent);
            if (rec_) rec_->create(*o, parent);
        }
        const std::string path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
        const std::string at = where(file_, path);
        for (auto& [key, value] : j.items()) {
            if (!kObjectKeys.count(key)) throw DataError(at + ": unknown key '" + key + "'");
            (void)value;
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) throw DataError(at + ": tag must be a string");
            auto tag = j["tag"].get<std::string>();
            if (!TagTable::instance().declared(tag))
                throw DataError(at + ": unknown tag '" + tag + "' (declare it in tags.json)");
            o->setTag(tag);
            if (rec_) rec_->tag(*o);
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_string()) throw DataError(at + ": layer must be a layer name");
            auto layer = LayerTable::instance().find(j["layer"].get<std::string>());
            if (!layer)
                throw DataError(at + ": unknown layer '" + j["layer"].get<std::string>() +
                                "' (declare it in layers.json)");
            o->setLayer(*layer);
            if (rec_) rec_->layer(*o);
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) throw DataError(at + ": active must be true or false");
            o->setActive(j["active"].get<bool>());
            if (rec_) rec_->active(*o, j["active"].get<bool>());
        }
        auto& tr = o->transform();
        if (j.contains("position")) {
            const glm::vec3 p =
                readVec3(j["position"], at + ": position", kMaxCoordinate, tr.localPosition());
            tr.setLocalPosition(p);
            if (rec_) rec_->position(*o, p);
        }
        if (j.contains("rotation")) {
            const glm::quat q = Transform::eulerToQuat(readVec3(j["rotation"], at + ": rotation", kMaxAngle));
            tr.setLocalRotation(q);
            if (rec_) rec_->rotation(*o, q);
        }
        if (j.contains("scale")) {
            const glm::vec3 v = j["scale"].is_number()
                                    ? glm::vec3(readNumber(j["scale"], at + ": scale", kMaxScale))
                                    : readVec3(j["scale"], at + ": scale", kMaxScale, {1, 1, 1});
            tr.setLocalScale(v);
            if (rec_) rec_->scale(*o, v);
        }
        if (j.contains("components")) {
            if (!j["components"].is_array()) throw DataError(at + ": components must be a list");
            for (auto& cj : j["components"]) addComponent(*o, cj, at);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) throw DataError(at + ": children must be a list");
            for (auto& cj : j["children"])
                if (wanted(cj, path)) build(cj, o, path);
        }
        if (j.contains("override")) {
            if (!j["override"].is_object())
                throw DataError(at + ": override must be an object of \"Type.field\": value");
            for (auto& [key, value] : j["override"].items()) overrides_.push_back({o, key, &value, at});
        }
        return o;
    }

    GameObject* buildRoot(const json& j, GameObject* parent) {
        if (j.is_object() && j.contains("requires"))
            throw DataError(file_ + ": a template's root cannot require a component type (put \"requires\" on the instance)");
        GameObject* root = build(j, parent, "");
        refs_.roots = {root};
        finish();
        return root;
    }

    std::vector<GameObject*> buildMany(const json& list) {
        std::vector<GameObject*> roots;
        for (auto& j : list)
            if (wanted(j, "")) roots.push_back(build(j, nullptr, ""));
        refs_.roots = roots;
        finish();
        return roots;
    }

  private:
    // An object with "requires": "Type" is built only when that component type is registered
    // (development tools that a release build leaves out).
    bool wanted(const json& j, const std::string& parentPath) const {
        if (!j.is_object() || !j.contains("requires")) return true;
        const json& r = j["requires"];
        if (!r.is_string())
            throw DataError(file_ + ": under '" + (parentPath.empty() ? "<root>" : parentPath) +
                            "': requires must be a component type name");
        return reflect::Registry::instance().find(r.get<std::string>()) != nullptr;
    }

    DataStore& store_;
    Scene& scene_;
    std::string file_;
    FileRefs refs_;
    const Template* templ_;
    const Builder* outer_;
    PlanRecorder* rec_;
    std::vector<PendingFields> fields_;
    std::vector<PendingOverride> overrides_;

    void addComponent(GameObject& o, const json& cj, const std::string& at) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            throw DataError(at + ": each component needs a \"type\"");
        const std::string typeName = cj["type"].get<std::string>();
        const auto* info = reflect::Registry::instance().find(typeName);
        if (!info || !info->factory) throw DataError(at + ": unknown component '" + typeName + "'");
        std::string cat = at + ": component '" + typeName + "'";
        for (auto& [key, value] : cj.items()) {
            (void)value;
            if (key == "type" || key == "enabled" || key == "comment") continue;
            if (!info->field(key)) throw DataError(cat + ": unknown field '" + key + "'");
        }
        if (cj.contains("enabled") && !cj["enabled"].is_boolean())
            throw DataError(cat + ": enabled must be true or false");
        Component* c = o.addComponent(typeName);
        if (rec_) rec_->addComponent(o, c->type());
        if (cj.contains("enabled")) {
            c->setEnabled(cj["enabled"].get<bool>());
            if (rec_) rec_->enable(*c, cj["enabled"].get<bool>());
        }
        fields_.push_back({c, &cj, cat});
    }

    // Fields are set once every object of the file exists, so references may point forward.
    void finish() {
        for (auto& p : fields_) {
            for (auto& item : p.data->items()) {
                const std::string& key = item.key();
                const json& value = item.value();
                if (key == "type" || key == "enabled" || key == "comment") continue;
                const auto* f = p.component->type()->field(key);
                try {
                    setField(*p.component, *f, value, [&] { return p.where + ": field '" + key + "'"; });
                } catch (const DataError& e) {
                    throw DataError(p.where + ": field '" + key + "': " + e.what());
                }
            }
        }
        for (auto& ov : overrides_) applyOverride(ov);
    }

    // "Type.field" or "Child/Path:Type.field".
    void applyOverride(const PendingOverride& ov) {
        std::string key = ov.key;
        GameObject* target = ov.object;
        auto colon = key.find(':');
        if (colon != std::string::npos) {
            target = ov.object->findChild(key.substr(0, colon));
            if (!target)
                throw DataError(ov.where + ": override '" + ov.key + "': no child '" + key.substr(0, colon) +
                                "'");
            key = key.substr(colon + 1);
        }
        auto dot = key.find('.');
        if (dot == std::string::npos)
            throw DataError(ov.where + ": override '" + ov.key + "': expected \"Type.field\"");
        Component* c = target->getComponent(key.substr(0, dot));
        if (!c)
            throw DataError(ov.where + ": override '" + ov.key + "': no component '" + key.substr(0, dot) +
                            "'");
        const auto* f = c->type()->field(key.substr(dot + 1));
        if (!f)
            throw DataError(ov.where + ": override '" + ov.key + "': unknown field '" + key.substr(dot + 1) +
                            "'");
        try {
            setField(*c, *f, *ov.value, [&] { return ov.where + ": override '" + ov.key + "'"; });
        } catch (const DataError& e) {
            throw DataError(ov.where + ": override '" + ov.key + "': " + e.what());
        }
    }

    // `where` makes the message prefix, needed only for a field the plan reads from data.
    template <class Where>
    void setField(Component& c, const reflect::FieldInfo& f, const json& value, Where where) {
        if (!rec_) {
            f.set(c, value, refs_);
            return;
        }
        if (!rec_->field(c, f, value, refs_)) rec_->dataField(c, f, value, refs_.roots.front(), where());
    }
};

}  // namespace

DataStore::DataStore(Engine& engine, std::filesystem::path dataDir)
    : engine_(engine), dir_(std::move(dataDir)) {}
DataStore::~DataStore() {
    // Kept field values may name other templates; dropping the plans first frees templates
    // that name each other.
    for (auto& [name, t] : templates_) t->plan_.reset();
}

json DataStore::readJson(const std::filesystem::path& relative) const {
    const auto full = dir_ / relative;
    std::error_code ec;
    if (std::filesystem::is_directory(full, ec))
        throw DataError(relative.string() + ": is a folder, not a file (looked in " + full.string() + ")");
    std::ifstream in(full);
    if (!in) throw DataError(relative.string() + ": cannot open file (looked in " + full.string() + ")");
    return reflect::parseJson(in, relative.string());
}

void DataStore::loadManifest() {
    json tags = readJson("tags.json");
    if (!tags.is_array()) throw DataError("tags.json: expected a list of tag names");
    for (auto& t : tags) {
        if (!t.is_string()) throw DataError("tags.json: every tag must be a string");
        TagTable::instance().declare(t.get<std::string>());
    }
    json layers = readJson("layers.json");
    if (!layers.is_array()) throw DataError("layers.json: expected a list of layer names");
    std::vector<std::string> names;
    for (auto& l : layers) {
        if (!l.is_string()) throw DataError("layers.json: every layer must be a string");
        names.push_back(l.get<std::string>());
    }
    if (names.size() > 32) throw DataError("layers.json: at most 32 layers");
    LayerTable::instance().set(names);
    json list = readJson("scenes/list.json");
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
        throw DataError("scenes/list.json: expected {\"scenes\": [names...]}");
    sceneList_.clear();
    for (auto& s : list["scenes"]) {
        if (!s.is_string()) throw DataError("scenes/list.json: every scene must be a name");
        sceneList_.push_back(s.get<std::string>());
    }
}

namespace {
constexpr std::size_t kMaxNameLength = 200;

// A template or scene name: letters, digits, '_', '-', '.', and '/' between folder names.
bool plainName(const std::string& name, bool folders) {
    if (name.empty() || name.size() > kMaxNameLength || name.find("..") != std::string::npos) return false;
    if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) return false;
    for (unsigned char c : name) {
        const bool ok = std::isalnum(c) || c == '_' || c == '-' || c == '.' || (folders && c == '/');
        if (!ok) return false;
    }
    return true;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}
}  // namespace

bool DataStore::hasTemplate(const std::string& name) const {
    return templates_.count(name) || (plainName(name, true) && isFile(dir_ / "templates" / (name + ".json")));
}

std::shared_ptr<const Template> DataStore::templ(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (!plainName(name, true))
        throw DataError("template name " + reflect::quote(name) +
                        " is not a plain name (letters, digits, _ - . and / between folders, at most " +
                        std::to_string(kMaxNameLength) + " characters)");
    const std::string rel = "templates/" + name + ".json";
    if (!isFile(dir_ / rel)) return nullptr;
    json root = readJson(rel);
    auto t = std::make_shared<Template>(name, rel, std::move(root));
    // Entered before the check so templates may refer to each other.
    templates_[name] = t;
    try {
        // A scene of its own per check: a template naming another (a gun's projectile) checks
        // that one while its own tree is still being built. The check's build is written down
        // as the plan every copy is made from.
        Scene scratch(engine_, "<template check>");
        auto plan = std::make_shared<TemplatePlan>();
        PlanRecorder recorder(*plan);
        Builder b(*this, scratch, t->file(), t.get(), nullptr, &recorder);
        b.buildRoot(t->root(), nullptr);
        if (recorder.complete() && plan->finish()) t->plan_ = std::move(plan);
    } catch (...) {
        templates_.erase(name);
        throw;
    }
    return t;
}

std::vector<std::string> DataStore::templateNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir_ / "templates", ec)) {
        if (e.path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(e.path(), dir_ / "templates");
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> DataStore::sceneNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir_ / "scenes", ec)) {
        if (e.path().extension() != ".json" || e.path().stem() == "list") continue;
        out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* DataStore::buildTemplate(Scene& scene, const Template& t, GameObject* parent) {
    if (const TemplatePlan* plan = t.plan()) return plan->instantiate(*this, scene, parent);
    Builder b(*this, scene, t.file(), &t);
    return b.buildRoot(t.root(), parent);
}

std::size_t prototypeComponents(const Template& t) { return t.plan() ? t.plan()->prototypes.size() : 0; }

GameObject* TemplatePlan::instantiate(DataStore& store, Scene& scene, GameObject* parent) const {
    // The new objects by creation number: on the stack for a small template; otherwise one
    // buffer serves every instantiation, and a setter that instantiates another template while
    // this one is built takes the part past this one's.
    constexpr int kOnStack = 16;
    GameObject* small[kOnStack];
    thread_local std::vector<GameObject*> buffer;
    const size_t base = buffer.size();
    const bool onStack = objectCount <= kOnStack;
    if (!onStack) buffer.resize(base + static_cast<size_t>(objectCount));
    struct Release {
        std::vector<GameObject*>& buffer;
        size_t size;
        bool used;
        ~Release() {
            if (used) buffer.resize(size);
        }
    } release{buffer, base, !onStack};
    auto objects = [&] { return onStack ? small : buffer.data() + base; };
    auto component = [&](GameObject* const* made, const Run& s) {
        return made[s.object]->components()[static_cast<size_t>(s.slot)].get();
    };
    for (const Run& s : run) {
        // The buffer may move while a step runs (a nested instantiation): looked up per step.
        GameObject* const* made = objects();
        switch (s.op) {
            case Op::Create: {
                GameObject& o = scene.createObject(*s.name, s.slot < 0 ? parent : made[s.slot]);
                o.reserveComponents(s.count);
                objects()[s.object] = &o;
                break;
            }
            case Op::Rename:
                made[s.object]->name = *s.name;
                break;
            case Op::Tag:
                made[s.object]->setTagId(s.arg);
                break;
            case Op::Layer:
                made[s.object]->setLayer(s.arg);
                break;
            case Op::Active:
                made[s.object]->setActive(s.flag);
                break;
            case Op::Position:
                made[s.object]->transform().setLocalPosition(*s.vector);
                break;
            case Op::Rotation:
                made[s.object]->transform().setLocalRotation(*s.rotation);
                break;
            case Op::Scale:
                made[s.object]->transform().setLocalScale(*s.vector);
                break;
            case Op::AddComponent:
                made[s.object]->attach(s.type->factory(), s.type);
                break;
            case Op::Copy:
                made[s.object]->attach(s.prototype->type->copy(*s.prototype->component), s.prototype->type);
                break;
            case Op::Enable:
                component(made, s)->setEnabled(s.flag);
                break;
            case Op::Field:
                s.value->apply(*component(made, s), made);
                break;
            case Op::DataField: {
                const DataField& d = dataFields[static_cast<size_t>(s.arg)];
                FileRefs refs(store);
                refs.roots = {made[d.root]};
                try {
                    d.field->set(*component(made, s), *d.value, refs);
                } catch (const DataError& e) {
                    throw DataError(d.where + ": " + e.what());
                }
                break;
            }
        }
    }
    return objects()[0];
}

std::vector<GameObject*> DataStore::buildScene(Scene& scene, const std::string& name) {
    if (!plainName(name, false))
        throw DataError("scene name " + reflect::quote(name) + " is not a plain name");
    const std::string rel = "scenes/" + name + ".json";
    return buildSceneFromJson(scene, readJson(rel), rel);
}

std::vector<GameObject*> DataStore::buildSceneFromJson(Scene& scene, const json& doc,
                                                       const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw DataError(file + ": expected {\"objects\": [...]}");
    for (auto& [key, value] : doc.items()) {
        (void)value;
        if (key != "objects" && key != "name" && key != "comment" && key != "settings")
            throw DataError(file + ": unknown key '" + key + "'");
    }
    Builder b(*this, scene, file);
    return b.buildMany(doc["objects"]);
}

}  // namespace pustosh
