#pragma once
// An object template: a JSON object tree from data/templates/, checked when it is loaded and
// instantiated by Scene::instantiate.
#include <string>

#include <nlohmann/json.hpp>

namespace pustosh {

class Template {
public:
    Template(std::string name, std::string file, nlohmann::json root)
        : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }

private:
    std::string name_;
    std::string file_;
    nlohmann::json root_;
};

}  // namespace pustosh
