#include "platform/scene/loader.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include <spdlog/spdlog.h>

#include "platform/reflect/codec.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

using nlohmann::json;
using reflect::DataError;

namespace {

const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",        "layer",    "active",
                                                        "position", "rotation",   "scale",    "components",
                                                        "children", "template",   "override", "comment"};

std::string where(const std::string& file, const std::string& objectPath) {
    return file + ": object '" + objectPath + "'";
}

glm::vec3 readVec3(const json& j, const std::string& what, glm::vec3 fallback2d = {0, 0, 0}) {
    if (j.is_number()) return {fallback2d.x, fallback2d.y, j.get<float>()};
    if (!j.is_array() || j.size() < 2 || j.size() > 3) throw DataError(what + ": expected [x, y] or [x, y, z]");
    for (auto& e : j)
        if (!e.is_number()) throw DataError(what + ": expected numbers");
    return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : fallback2d.z};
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

class Builder {
public:
    Builder(DataStore& store, Scene& scene, std::string file) : store_(store), scene_(scene), file_(std::move(file)), refs_(store) {}

    GameObject* build(const json& j, GameObject* parent, const std::string& parentPath) {
        if (!j.is_object()) throw DataError(file_ + ": under '" + parentPath + "': an object must be a JSON object");
        if (!j.contains("name") && !j.contains("template"))
            throw DataError(file_ + ": under '" + (parentPath.empty() ? "<root>" : parentPath) + "': object has no name");
        std::string name;
        if (j.contains("name")) {
            if (!j["name"].is_string()) throw DataError(file_ + ": under '" + parentPath + "': name must be a string");
            name = j["name"].get<std::string>();
        }
        GameObject* o = nullptr;
        if (j.contains("template")) {
            if (!j["template"].is_string())
                throw DataError(file_ + ": object '" + name + "': template must be a template name");
            auto t = store_.templ(j["template"].get<std::string>());
            if (!t) throw DataError(file_ + ": object '" + name + "': no template named '" + j["template"].get<std::string>() + "'");
            // The instance is assembled by its own builder so its references stay inside it.
            Builder inner(store_, scene_, t->file());
            o = inner.buildRoot(t->root(), parent);
            if (!name.empty()) o->name = name;
        } else {
            o = &scene_.createObject(name, parent);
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
            if (!TagTable::instance().declared(tag)) throw DataError(at + ": unknown tag '" + tag + "' (declare it in tags.json)");
            o->setTag(tag);
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_string()) throw DataError(at + ": layer must be a layer name");
            auto layer = LayerTable::instance().find(j["layer"].get<std::string>());
            if (!layer) throw DataError(at + ": unknown layer '" + j["layer"].get<std::string>() + "' (declare it in layers.json)");
            o->setLayer(*layer);
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) throw DataError(at + ": active must be true or false");
            o->setActive(j["active"].get<bool>());
        }
        auto& tr = o->transform();
        if (j.contains("position")) tr.setLocalPosition(readVec3(j["position"], at + ": position", tr.localPosition()));
        if (j.contains("rotation")) tr.setLocalEulerAngles(readVec3(j["rotation"], at + ": rotation"));
        if (j.contains("scale")) {
            if (j["scale"].is_number())
                tr.setLocalScale(glm::vec3(j["scale"].get<float>()));
            else
                tr.setLocalScale(readVec3(j["scale"], at + ": scale", {1, 1, 1}));
        }
        if (j.contains("components")) {
            if (!j["components"].is_array()) throw DataError(at + ": components must be a list");
            for (auto& cj : j["components"]) addComponent(*o, cj, at);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) throw DataError(at + ": children must be a list");
            for (auto& cj : j["children"]) build(cj, o, path);
        }
        if (j.contains("override")) {
            if (!j["override"].is_object()) throw DataError(at + ": override must be an object of \"Type.field\": value");
            for (auto& [key, value] : j["override"].items()) overrides_.push_back({o, key, &value, at});
        }
        return o;
    }

    GameObject* buildRoot(const json& j, GameObject* parent) {
        GameObject* root = build(j, parent, "");
        refs_.roots = {root};
        finish();
        return root;
    }

    std::vector<GameObject*> buildMany(const json& list) {
        std::vector<GameObject*> roots;
        for (auto& j : list) roots.push_back(build(j, nullptr, ""));
        refs_.roots = roots;
        finish();
        return roots;
    }

private:
    DataStore& store_;
    Scene& scene_;
    std::string file_;
    FileRefs refs_;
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
        if (cj.contains("enabled") && !cj["enabled"].is_boolean()) throw DataError(cat + ": enabled must be true or false");
        Component* c = o.addComponent(typeName);
        if (cj.contains("enabled")) c->setEnabled(cj["enabled"].get<bool>());
        fields_.push_back({c, &cj, cat});
    }

    // Fields are set once every object of the file exists, so references may point forward.
    void finish() {
        for (auto& p : fields_) {
            for (auto& [key, value] : p.data->items()) {
                if (key == "type" || key == "enabled" || key == "comment") continue;
                const auto* f = p.component->type()->field(key);
                try {
                    f->set(*p.component, value, refs_);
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
            if (!target) throw DataError(ov.where + ": override '" + ov.key + "': no child '" + key.substr(0, colon) + "'");
            key = key.substr(colon + 1);
        }
        auto dot = key.find('.');
        if (dot == std::string::npos) throw DataError(ov.where + ": override '" + ov.key + "': expected \"Type.field\"");
        Component* c = target->getComponent(key.substr(0, dot));
        if (!c) throw DataError(ov.where + ": override '" + ov.key + "': no component '" + key.substr(0, dot) + "'");
        const auto* f = c->type()->field(key.substr(dot + 1));
        if (!f) throw DataError(ov.where + ": override '" + ov.key + "': unknown field '" + key.substr(dot + 1) + "'");
        try {
            f->set(*c, *ov.value, refs_);
        } catch (const DataError& e) {
            throw DataError(ov.where + ": override '" + ov.key + "': " + e.what());
        }
    }
};

}  // namespace

DataStore::DataStore(Engine& engine, std::filesystem::path dataDir) : engine_(engine), dir_(std::move(dataDir)) {}
DataStore::~DataStore() = default;

json DataStore::readJson(const std::filesystem::path& relative) const {
    const auto full = dir_ / relative;
    std::ifstream in(full);
    if (!in) throw DataError(relative.string() + ": cannot open file (looked in " + full.string() + ")");
    try {
        return json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw DataError(relative.string() + ": not valid JSON: " + e.what());
    }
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

bool DataStore::hasTemplate(const std::string& name) const {
    return templates_.count(name) || std::filesystem::exists(dir_ / "templates" / (name + ".json"));
}

std::shared_ptr<const Template> DataStore::templ(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw DataError("template name '" + name + "' is not a plain name");
    const std::string rel = "templates/" + name + ".json";
    if (!std::filesystem::exists(dir_ / rel)) return nullptr;
    json root = readJson(rel);
    auto t = std::make_shared<const Template>(name, rel, std::move(root));
    // Entered before the check so templates may refer to each other.
    templates_[name] = t;
    try {
        // A scene of its own per check: a template naming another (a gun's projectile) checks
        // that one while its own tree is still being built.
        Scene scratch(engine_, "<template check>");
        buildTemplate(scratch, *t, nullptr);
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
    Builder b(*this, scene, t.file());
    return b.buildRoot(t.root(), parent);
}

std::vector<GameObject*> DataStore::buildScene(Scene& scene, const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw DataError("scene name '" + name + "' is not a plain name");
    const std::string rel = "scenes/" + name + ".json";
    return buildSceneFromJson(scene, readJson(rel), rel);
}

std::vector<GameObject*> DataStore::buildSceneFromJson(Scene& scene, const json& doc, const std::string& file) {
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
