#pragma once
// Resources by name: text assets and data assets shipped under the build's assets/Resources
// folder, found by their name without extension, as game code loads them by name. Text assets
// are read as stored; data assets are JSON files parsed once and kept. Object templates (prefabs
// built in code) are registered with the world instead, see World::register_template.
// A missing resource is "absent" (an empty optional), never an error of its own.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    const std::filesystem::path& folder() const { return m_folder; }

    // The text asset of that name: <folder>/<name>.txt, .json, .bytes or with no extension.
    std::optional<std::string> load_text(std::string_view name);
    // The data asset of that name (<folder>/<name>.json), parsed. A file that is not valid JSON
    // is logged and treated as absent.
    const nlohmann::json* load_data(std::string_view name);

    // Resources added in code take precedence over files (tests, generated content).
    void add_text(std::string name, std::string text) { m_texts[std::move(name)] = std::move(text); }
    void add_data(std::string name, nlohmann::json data) { m_data[std::move(name)] = std::move(data); }

private:
    std::optional<std::filesystem::path> locate(std::string_view name,
                                                std::initializer_list<const char*> extensions) const;
    std::filesystem::path m_folder;
    std::map<std::string, std::string, std::less<>> m_texts;
    std::map<std::string, nlohmann::json, std::less<>> m_data;
};

}  // namespace engine
