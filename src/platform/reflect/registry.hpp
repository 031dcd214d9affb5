#pragma once
// The component registry: every component type is registered once, next to its class, with
// its fields and operations under the names scene data, buttons, delayed calls, animation
// events and scenarios use. Program-wide static fields are registered as "Class.field".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace pustosh {
class Component;
class GameObject;
class Template;
}  // namespace pustosh

namespace pustosh::reflect {

using json = nlohmann::json;

// Raised for bad data: the message names what was wrong; loaders prefix file and object.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Resolves references written in data (object paths, template names) while fields are set.
class RefContext {
public:
    virtual ~RefContext() = default;
    // Object by "/"-separated path from the roots of the file being loaded, or null.
    virtual GameObject* object(std::string_view path) = 0;
    // Template by name, or null when there is no such template.
    virtual std::shared_ptr<const Template> templ(std::string_view name) = 0;
};

// A field value read from data once and kept, so every further copy of a template gets it
// without reading the data again.
class PreparedValue {
public:
    virtual ~PreparedValue() = default;
    // Sets the field of `c`. `objects` are the new copy's objects in the order the template
    // creates them; references the value holds are pointed at these.
    virtual void apply(Component& c, GameObject* const* objects) const = 0;
    // Its size, and a move of it to `at` (that many bytes, aligned to 16): a template's values are
    // kept side by side in one block, in the order a copy sets them.
    virtual std::size_t bytes() const = 0;
    virtual PreparedValue* moveTo(void* at) = 0;
    // Whether it holds references to the copy's objects (apply then needs `objects`).
    virtual bool linksObjects() const { return true; }
};

// Positions of a template's objects in the order it creates them, while its checked copy exists.
class ObjectIndex {
public:
    virtual ~ObjectIndex() = default;
    // -1 when the object is not one the template created.
    virtual int indexOf(const GameObject* o) const = 0;
};

struct FieldInfo {
    std::string name;
    std::string type;  // "int", "float", "bool", "string", "vec3", "object", "component:Text", "list<int>"...
    // Works the type name out when asked: a component reference names a type that may register
    // after this field does (static start-up order), so `type` alone can hold "component:?".
    std::function<std::string()> typeName;
    std::string typeText() const { return typeName ? typeName() : type; }
    std::function<json(const Component&)> get;
    std::function<void(Component&, const json&, RefContext&)> set;  // throws DataError
    // Sets the field from data exactly as `set` does, then hands back the value it set, with its
    // object and component references noted against `index`. Null (the field still set) when
    // the value cannot be kept: a reference it holds is not one of the indexed objects, or
    // the value hides references from the noting. Not every field has one.
    std::function<std::unique_ptr<PreparedValue>(Component&, const json&, RefContext&, const ObjectIndex&)> prepare;
};

struct OpInfo {
    std::string name;
    std::vector<std::string> params;  // parameter types; empty for the usual no-argument operation
    std::function<void(Component&, const json& args)> call;  // args: array, throws DataError
};

struct TypeInfo {
    std::string name;
    std::string module;  // "engine" or the game folder that registered it
    std::type_index cppType = typeid(void);
    const std::type_info* cppClass = nullptr;  // the same class, for a quick identity compare
    std::uint32_t serial = 0;  // registration number, from 0 (set by Registry::add)
    std::function<std::unique_ptr<Component>()> factory;
    // A new component copied from `prototype` (a component of exactly this class, made by
    // `factory`, its fields set, never attached), for a class registered as copied from
    // prototypes; null for the others, whose template copies set their fields one by one.
    std::unique_ptr<Component> (*copy)(const Component& prototype) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

struct StaticField {
    std::string name;  // "PlayerDispatch.faction"
    std::string type;
    std::function<json()> get;
    std::function<void(const json&)> set;  // throws DataError
    std::function<void()> reset;           // back to the value it had at registration
};

class Registry {
public:
    static Registry& instance();

    TypeInfo& add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    std::vector<const TypeInfo*> types() const;  // sorted by name

    StaticField& addStatic(StaticField f);
    const StaticField* findStatic(std::string_view name) const;
    std::vector<const StaticField*> statics() const;  // sorted by name
    // Program-wide state back to its start values: at program start and in every test.
    void resetStatics();
    // Extra resets for program-wide state that is not a registered field (caches, services).
    void addResetHook(std::function<void()> hook);

    std::unique_ptr<Component> create(std::string_view name) const;

    // The registry as JSON: every component type with its fields and operations, and every
    // static field. This is the output of `pustosh describe`.
    json describe() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::map<std::type_index, TypeInfo*> byCpp_;
    std::map<std::string, StaticField, std::less<>> statics_;
    std::vector<std::function<void()>> resetHooks_;
};

// An empty argument list, made once: delayed calls and animation events call operations
// without arguments by the thousand, and a new JSON array each time would be an allocation.
const json& noArguments();

// Calls an operation by name with JSON arguments; throws DataError when the name or
// the arguments are wrong.
void callOperation(Component& c, std::string_view op, const json& args = noArguments());
// Reads / writes a field by name; throws DataError when unknown or mistyped.
json getField(const Component& c, std::string_view field);
void setField(Component& c, std::string_view field, const json& value, RefContext& refs);

}  // namespace pustosh::reflect
