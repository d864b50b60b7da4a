#pragma once
// A loaded scene: a name, a build index and its root objects. The persistent scene holds the
// objects marked to survive scene loads; it has build index -1 and is never unloaded.

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return m_name; }
    int build_index() const { return m_build_index; }
    int handle() const { return m_handle; }
    bool is_loaded() const { return m_loaded; }
    bool is_persistent() const { return m_build_index < 0; }
    const std::vector<GameObject*>& root_game_objects() const { return m_roots; }
    int root_count() const { return int(m_roots.size()); }

private:
    friend class World;
    friend class SceneManager;
    std::string m_name;
    int m_build_index = -1;
    int m_handle = 0;
    bool m_loaded = false;
    std::vector<GameObject*> m_roots;
};

}  // namespace engine
