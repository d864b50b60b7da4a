/*
 * Stores the class specs by name and answers lookups, with null for an unknown name.
 */
#include "game/shared/scene_data/scene_classes.h"

namespace shared::scene_data {

const FieldSpec* ClassSpec::field(std::string_view name) const {
    // The first match wins, so a field added before inherit hides an inherited one of the same
    // name.
    for (const FieldSpec& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<std::string> ClassSpec::field_names() const {
    std::vector<std::string> out;
    for (const FieldSpec& f : fields) out.push_back(f.name);
    return out;
}

ClassSpec& SceneClasses::slot(const std::string& name) {
    // Counts replacements too: the caller overwrites the spec in place, so a ClassSpec pointer
    // survives but pointers into its fields do not.
    ++m_generation;
    std::unique_ptr<ClassSpec>& desc = m_classes[name];
    if (!desc) desc = std::make_unique<ClassSpec>();
    return *desc;
}

const ClassSpec* SceneClasses::find(std::string_view name) const {
    const auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneClasses::names() const {
    std::vector<std::string> out;
    for (const auto& [name, desc] : m_classes)
        if (desc->add) out.push_back(name);
    return out;
}

SceneClasses& scene_classes() {
    static SceneClasses classes;
    return classes;
}

}  // namespace shared::scene_data
