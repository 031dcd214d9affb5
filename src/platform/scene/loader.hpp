#pragma once
// The checked loader of scenes and templates. Object trees are described in JSON (see
// docs/data.md); an unknown key, component, field, tag, layer, reference or template is a
// DataError whose message names the file, the object, the component and the field.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/registry.hpp"
#include "platform/scene/template.hpp"

namespace pustosh {

class Engine;
class Scene;
class GameObject;

class DataStore {
public:
    DataStore(Engine& engine, std::filesystem::path dataDir);
    ~DataStore();

    const std::filesystem::path& dir() const { return dir_; }
    // Reads tags.json, layers.json and the scene list. Throws DataError.
    void loadManifest();

    // Template by name (data/templates/NAME.json), loaded and checked once. Throws DataError.
    std::shared_ptr<const Template> templ(const std::string& name);
    bool hasTemplate(const std::string& name) const;
    // Names of every shipped template and scene (for the data check test).
    std::vector<std::string> templateNames() const;
    std::vector<std::string> sceneNames() const;

    // The scene list from data/scenes/list.json: the order in which scenes follow each other.
    const std::vector<std::string>& sceneList() const { return sceneList_; }

    // Reads a JSON file below the data directory. Throws DataError naming the file.
    nlohmann::json readJson(const std::filesystem::path& relative) const;

    // Builds a scene's objects (not yet alive). Throws DataError.
    std::vector<GameObject*> buildScene(Scene& scene, const std::string& name);
    std::vector<GameObject*> buildSceneFromJson(Scene& scene, const nlohmann::json& doc, const std::string& file);
    // Builds a template's tree under `parent` (or at the root), not yet alive. A template this
    // store loaded is built from its compiled form, without reading its JSON again.
    GameObject* buildTemplate(Scene& scene, const Template& t, GameObject* parent);

private:
    Engine& engine_;
    std::filesystem::path dir_;
    std::vector<std::string> sceneList_;
    std::map<std::string, std::shared_ptr<Template>, std::less<>> templates_;
};

// How many components each copy of `t` copy-constructs from a prototype the template prepared
// (classes registered as copied from prototypes); 0 for a template built from its JSON each time.
std::size_t prototypeComponents(const Template& t);

}  // namespace pustosh
