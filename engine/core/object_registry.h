#pragma once
// The object registry owns every game object of a world, keyed by its id, so iteration follows
// creation order, and answers the lookups game code makes: by name or path, by tag, and the
// enumeration of every object. It also keeps the object templates (prefabs built in code) by
// name. It decides nothing about lifecycles: the world adds objects, brings them to life and
// removes them at the end of the frame in which they were destroyed, so every lookup sees a
// destroyed object until then.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

class World;

class ObjectRegistry {
public:
    using TemplateBuild = std::function<void(World&, GameObject&)>;

    GameObject& add(std::unique_ptr<GameObject> object);
    // Frees the object; its components go with it.
    void remove(const GameObject& object);
    void clear();
    std::size_t count() const { return m_objects.size(); }

    // The first active object with this name (or path "Parent/Child"), in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    std::vector<GameObject*> all_objects(IncludeInactive inactive) const;

    void register_template(std::string name, TemplateBuild build);
    const TemplateBuild* find_template(std::string_view name) const;
    // The names of the templates, in order.
    std::vector<std::string> template_names() const;

private:
    std::map<ObjectId, std::unique_ptr<GameObject>> m_objects;
    std::map<std::string, TemplateBuild, std::less<>> m_templates;
};

}  // namespace engine
