/*
 * Turns load and unload requests into queue items and keeps the list of open scenes; it builds and
 * destroys no objects itself. A request is checked, queued and later handed over by one of the
 * take_ methods. The caller then uses open_scene and mark_loaded for a load, or close_scene for an
 * unload, and complete to finish an operation. Requests refer to scenes by build index or handle,
 * not by pointer, so they can wait while the list changes.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
void log_unknown_scene(std::string_view name) {
    log_error("Scene '" + std::string(name) +
              "' couldn't be loaded because it has not been added to the build settings or the scene list.");
}
void log_unknown_index(int build_index) {
    log_error("Scene with build index " + std::to_string(build_index) +
              " couldn't be loaded because it is not in the build list.");
}
}  // namespace

// The persistent scene stays out of m_scenes, so the lookups and loaded_scenes do not return it.
// Its handle 0 is never given to another scene, as m_next_handle starts at 1 and only goes up.
SceneManager::SceneManager(int async_load_frames) : m_async_load_frames(async_load_frames) {
    m_persistent = std::make_unique<Scene>();
    m_persistent->m_name = "DontDestroyOnLoad";
    m_persistent->m_build_index = -1;
    m_persistent->m_handle = 0;
    m_persistent->m_loaded = true;
}

SceneManager::~SceneManager() = default;

// With duplicate names the lowest index wins; -1 means the name is not in the list.
int SceneManager::build_index_of(std::string_view name) const {
    for (std::size_t i = 0; i < m_build_list.size(); ++i)
        if (m_build_list[i].name == name) return int(i);
    return -1;
}

const std::string& SceneManager::scene_name_at(int build_index) const {
    // Static, so that the reference returned for an index out of range stays valid after the call.
    static const std::string none;
    if (build_index < 0 || build_index >= int(m_build_list.size())) return none;
    return m_build_list[std::size_t(build_index)].name;
}

void SceneManager::load(std::string_view name, LoadSceneMode mode) {
    const int index = build_index_of(name);
    // Stops here rather than passing -1 on, so the log shows the name that was asked for.
    if (index < 0) return log_unknown_scene(name);
    load(index, mode);
}

void SceneManager::load(int build_index, LoadSceneMode mode) {
    if (build_index < 0 || build_index >= int(m_build_list.size())) return log_unknown_index(build_index);
    m_sync_loads.push_back({build_index, mode, nullptr, 0});
}

std::shared_ptr<AsyncOperation> SceneManager::queue_async_load(int build_index, LoadSceneMode mode) {
    // The queue and the caller share this object, which is how the caller sees the progress
    // advance.
    auto op = std::make_shared<AsyncOperation>();
    m_async_loads.push_back({build_index, mode, op, m_async_load_frames});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::load_async(std::string_view name, LoadSceneMode mode) {
    const int index = build_index_of(name);
    if (index < 0) {
        log_unknown_scene(name);
        return nullptr;
    }
    return queue_async_load(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::load_async(int build_index, LoadSceneMode mode) {
    if (build_index < 0 || build_index >= int(m_build_list.size())) {
        log_unknown_index(build_index);
        return nullptr;
    }
    return queue_async_load(build_index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::unload_async(std::string_view name) {
    Scene* scene = get_scene_by_name(name);
    if (!scene) {
        log_error("Scene to unload is invalid: " + std::string(name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Keeps the handle, not the pointer: if the scene is closed before this request is taken,
    // scene_by_handle gives null instead of a dangling pointer.
    m_async_unloads.push_back({scene->m_handle, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unload_async(int build_index) {
    Scene* scene = get_scene_by_build_index(build_index);
    if (!scene) {
        log_error("Scene to unload is invalid: build index " + std::to_string(build_index));
        return nullptr;
    }
    return unload_async(scene->name());
}

// A scene that was opened but not yet marked loaded is refused like null and the persistent one,
// and the active scene stays as it was.
bool SceneManager::set_active_scene(Scene* scene) {
    if (!scene || !scene->m_loaded || scene->is_persistent()) return false;
    m_active = scene;
    return true;
}

Scene* SceneManager::get_scene_by_name(std::string_view name) const {
    for (const auto& s : m_scenes)
        if (s->m_name == name) return s.get();
    return nullptr;
}

Scene* SceneManager::get_scene_by_build_index(int index) const {
    for (const auto& s : m_scenes)
        if (s->m_build_index == index) return s.get();
    return nullptr;
}

Scene* SceneManager::scene_by_handle(int handle) const {
    for (const auto& s : m_scenes)
        if (s->m_handle == handle) return s.get();
    return nullptr;
}

// Returns a separate list, so the caller can close scenes while going through it.
std::vector<Scene*> SceneManager::loaded_scenes() const {
    std::vector<Scene*> out;
    out.reserve(m_scenes.size());
    for (const auto& s : m_scenes) out.push_back(s.get());
    return out;
}

std::vector<SceneManager::PendingLoad> SceneManager::take_sync_loads() {
    std::vector<PendingLoad> loads;
    // The swap leaves the member empty, so requests made while the caller works through these wait
    // for the next take.
    loads.swap(m_sync_loads);
    return loads;
}

std::vector<SceneManager::PendingUnload> SceneManager::take_async_unloads() {
    std::vector<PendingUnload> unloads;
    unloads.swap(m_async_unloads);
    return unloads;
}

std::vector<SceneManager::PendingLoad> SceneManager::take_finished_async_loads() {
    std::vector<PendingLoad> finished;
    if (m_async_loads.empty()) return finished;
    std::vector<PendingLoad> loads;
    loads.swap(m_async_loads);
    // At least 1, so the progress formula has a sensible range even when no waiting frames are
    // configured.
    const int total = std::max(1, m_async_load_frames);
    for (auto& l : loads) {
        if (l.frames_left > 0) {
            --l.frames_left;
            // With 3 frames the calls give 0.225, 0.45 and 0.675; the fourth call hands the load
            // out, or holds it at 0.9 until activation is allowed.
            l.operation->m_progress = float(0.9 * double(total - l.frames_left) / double(total + 1));
            m_async_loads.push_back(l);
        } else if (!l.operation->allow_scene_activation) {
            l.operation->m_progress = 0.9f;
            m_async_loads.push_back(l);
        } else {
            finished.push_back(l);
        }
    }
    return finished;
}

// Expects an index within the build list, which the request methods have checked. The reference
// stays good as the list grows, because each scene is allocated on its own.
Scene& SceneManager::open_scene(int build_index) {
    auto owned = std::make_unique<Scene>();
    Scene& scene = *owned;
    scene.m_name = m_build_list[std::size_t(build_index)].name;
    scene.m_build_index = build_index;
    scene.m_handle = m_next_handle++;
    m_scenes.push_back(std::move(owned));
    return scene;
}

void SceneManager::mark_loaded(Scene& scene) {
    scene.m_loaded = true;
    // Activation happens here and not in open_scene, so a scene still being built does not become
    // active by itself.
    if (!m_active) m_active = &scene;
}

// Ownership passes to the caller, so the scene outlives its removal from the list until the
// returned pointer goes. A scene not in the list, such as the persistent one, gives null and
// changes nothing.
std::unique_ptr<Scene> SceneManager::close_scene(Scene& scene) {
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == m_scenes.end()) return nullptr;
    std::unique_ptr<Scene> owned = std::move(*it);
    m_scenes.erase(it);
    owned->m_loaded = false;
    if (m_active == owned.get()) m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
    return owned;
}

void SceneManager::complete(AsyncOperation& operation) {
    // Progress and done are set before the event, so its handlers already see a finished
    // operation.
    operation.m_progress = 1;
    operation.m_done = true;
    operation.m_completed.raise_guarded("completed", operation);
}

}  // namespace engine
