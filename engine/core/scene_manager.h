#pragma once
// The scene manager keeps the build list (scene names by build index), the loaded scenes in load
// order, the persistent scene and the active scene, and the loads and unloads asked for: the
// synchronous ones, done at the end of the frame, and the asynchronous ones with their progress.
// What loading and unloading mean for objects (building a scene and bringing it to life,
// destroying its objects) is the world's part; it takes the requests out of here at the fixed
// points of the frame and reports back. Unknown scenes are logged and nothing is queued.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/scene.h"

namespace engine {

class World;

// Builds the content of one scene; runs with the world in authoring mode, so components attached
// run their editor set-up and no behaviour is created until the whole scene is built.
using SceneBuildFunction = std::function<void(World&, Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuildFunction build;
};

class SceneManager {
public:
    struct PendingLoad {
        int build_index;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;  // null for a synchronous load
        int frames_left = 0;
    };
    struct PendingUnload {
        int handle;
        std::shared_ptr<AsyncOperation> operation;
    };

    explicit SceneManager(int async_load_frames);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ---- the build list ---------------------------------------------------------------------
    void set_build_list(std::vector<SceneEntry> scenes) { m_build_list = std::move(scenes); }
    int scene_count_in_build_settings() const { return int(m_build_list.size()); }
    int build_index_of(std::string_view name) const;
    const std::string& scene_name_at(int build_index) const;
    const SceneEntry& entry_at(int build_index) const { return m_build_list[std::size_t(build_index)]; }

    // ---- requests ---------------------------------------------------------------------------
    // A synchronous load takes effect at the end of the frame.
    void load(std::string_view name, LoadSceneMode mode);
    void load(int build_index, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> load_async(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> load_async(int build_index, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> unload_async(std::string_view name);
    std::shared_ptr<AsyncOperation> unload_async(int build_index);

    // ---- the loaded scenes ------------------------------------------------------------------
    Scene* active_scene() const { return m_active; }
    bool set_active_scene(Scene* scene);
    Scene* get_scene_by_name(std::string_view name) const;
    Scene* get_scene_by_build_index(int index) const;
    Scene* scene_by_handle(int handle) const;
    // Loaded scenes in load order, without the persistent scene.
    std::vector<Scene*> loaded_scenes() const;
    Scene& persistent_scene() { return *m_persistent; }

    // ---- for the world's flushes ------------------------------------------------------------
    std::vector<PendingLoad> take_sync_loads();
    std::vector<PendingUnload> take_async_unloads();
    // Advances the asynchronous loads by one frame and takes out those that take effect now;
    // loads asked for while the world carries them out queue up behind the others.
    std::vector<PendingLoad> take_finished_async_loads();
    // A new scene at the end of the loaded list, not loaded yet; the first one becomes active.
    Scene& open_scene(int build_index);
    void mark_loaded(Scene& scene);
    // Takes the scene out of the loaded list; the first remaining one becomes active if it was.
    std::unique_ptr<Scene> close_scene(Scene& scene);
    // Sets progress 1 and done, and raises the operation's completion.
    static void complete(AsyncOperation& operation);

private:
    std::shared_ptr<AsyncOperation> queue_async_load(int build_index, LoadSceneMode mode);

    int m_async_load_frames;
    std::vector<SceneEntry> m_build_list;
    std::vector<std::unique_ptr<Scene>> m_scenes;  // loaded scenes in load order
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    int m_next_handle = 1;
    std::vector<PendingLoad> m_sync_loads;
    std::vector<PendingLoad> m_async_loads;
    std::vector<PendingUnload> m_async_unloads;
};

}  // namespace engine
