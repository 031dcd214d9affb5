#pragma once
// An object template: a JSON object tree from data/templates/, checked when it is loaded and
// instantiated by Scene::instantiate.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace pustosh {

class DataStore;
// A template compiled for instantiation: the steps its checked build took, with tags, layers,
// component types and field values already resolved. Built by DataStore (loader.cpp).
class TemplatePlan;

class Template {
public:
    Template(std::string name, std::string file, nlohmann::json root)
        : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }
    // The compiled form, once the template has been loaded and checked by a DataStore; null
    // for a template made by hand, which is then built from its JSON each time.
    const TemplatePlan* plan() const { return plan_.get(); }

private:
    friend class DataStore;
    std::string name_;
    std::string file_;
    nlohmann::json root_;
    std::shared_ptr<const TemplatePlan> plan_;
};

}  // namespace pustosh
