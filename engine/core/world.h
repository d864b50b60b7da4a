#pragma once
// The world is one launch of the game: it owns every object, the scenes, the clocks, the routines
// and timed invocations, the queued messages, the trace and the services the game reaches (settings
// store, resources, files, application, screen, input, Android bridge). step_frame() runs one
// frame, and it is the only place that decides when game code runs.
//
// One world is current per process at a time (a launch is a process); game code reaches it
// through current_world(). Statics of the game live for one launch.
//
// Deferred work and its flushes: input events and object messages queued while they are being
// delivered wait for the next frame; routines started while routines are resumed ran up to their
// first wait already and resume from the next frame; invocations made during the invocation
// flush run in a later flush; destroy() asked for during the end-of-frame destruction (from a
// destroy call) is done in that same flush. A scene (or a template copy) comes to life in two
// passes: every object of it turns active, then each behaviour is created and enabled.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/io/files.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace engine {

class SettingsStore;
class Resources;
class WebClient;
class Collider;
struct Collision;
class World;

struct WorldConfig {
    std::filesystem::path data_folder;       // settings store and <data>/persistent
    std::filesystem::path assets_folder;     // Resources/, StreamingAssets/
    PlatformKind platform = PlatformKind::Android;
    std::uint64_t seed = 0;
    double frame_step = 1.0 / 60.0;          // unscaled seconds per frame
    int async_load_frames = 3;               // frames an asynchronous scene load takes
};

// Builds the content of one scene; runs with the world in authoring mode, so components attached
// run their editor set-up and no behaviour is created until the whole scene is built.
using SceneBuildFunction = std::function<void(World&, Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuildFunction build;
};

World& current_world();
bool has_current_world();

class World {
public:
    explicit World(WorldConfig config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldConfig& config() const { return m_config; }

    // ---- the frame loop -------------------------------------------------------------------
    void step_frame();
    void run_frames(int count);
    // Runs frames until `seconds` of real time have passed.
    void run_seconds(double seconds);

    // ---- objects --------------------------------------------------------------------------
    // A new active game object in the scene being built, or else in the active scene.
    GameObject& create_object(std::string name, Transform* parent = nullptr);
    // The same with a rect transform, for user-interface objects.
    GameObject& create_ui_object(std::string name, Transform* parent = nullptr);
    // Destroys at the end of this frame (after `delay` seconds of scaled time when given).
    void destroy(Object& object, double delay = 0);
    void destroy(GameObject& object, double delay = 0);
    // Moves a root object into the persistent scene, so single scene loads leave it alive.
    void dont_destroy_on_load(GameObject& object);
    // The first active object with this name (or path "Parent/Child"), in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // Every object of every loaded scene, the persistent scene included.
    std::vector<GameObject*> all_objects(bool include_inactive) const;
    template <typename T>
    T* find_object_of_type(bool include_inactive = false) const {
        for (GameObject* go : all_objects(include_inactive))
            if (auto* t = go->get_component<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        for (GameObject* go : all_objects(include_inactive))
            for (T* t : go->get_components<T>()) out.push_back(t);
        return out;
    }

    // Object templates (prefabs built in code) registered by name, and copies of them. A copy
    // made while a scene is built comes to life with the rest of that scene.
    using TemplateBuild = std::function<void(World&, GameObject&)>;
    void register_template(std::string name, TemplateBuild build);
    bool has_template(std::string_view name) const;
    GameObject* instantiate(std::string_view template_name, Vector3 position = {},
                            Quaternion rotation = {}, Transform* parent = nullptr);

    // ---- messages and events --------------------------------------------------------------
    // Queues an object message for the message step of the next frame: delivered to the first
    // active object of that name, to every behaviour of it whose table lists the method.
    void send_message(std::string object_name, std::string method, std::string value = {});
    // Queues work for the input step of the next frame (presses and other interface events).
    void queue_input(std::function<void()> event);

    // Trigger and collision reports of a physics world step.
    void dispatch_trigger_enter(GameObject& self, Collider& other);
    void dispatch_trigger_exit(GameObject& self, Collider& other);
    void dispatch_collision_enter(GameObject& self, const Collision& collision);
    // The physics world's step, run after the behaviours' physics steps.
    Event<double> physics_step{"physics_step"};
    // The kits' late step (the tweens), run once a frame at the start of the late phase: after
    // the per-frame calls, routines and invocations, before the late per-frame calls.
    Event<> late_update{"late_update"};

    void application_pause(bool paused);

    // ---- scenes ---------------------------------------------------------------------------
    void set_build_list(std::vector<SceneEntry> scenes);
    int scene_count_in_build_settings() const { return int(m_build_list.size()); }
    int build_index_of(std::string_view name) const;
    const std::string& scene_name_at(int build_index) const;
    // Loads the scene at build index 0 at once (launch).
    void load_first_scene();
    // A synchronous load takes effect at the end of the frame.
    void load_scene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void load_scene(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
    // Unknown scenes are logged and give nullptr.
    std::shared_ptr<AsyncOperation> load_scene_async(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> load_scene_async(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> unload_scene_async(std::string_view name);
    std::shared_ptr<AsyncOperation> unload_scene_async(int build_index);
    Scene* active_scene() const { return m_active_scene; }
    bool set_active_scene(Scene* scene);
    Scene* get_scene_by_name(std::string_view name) const;
    Scene* get_scene_by_build_index(int index) const;
    // Loaded scenes in load order, without the persistent scene.
    std::vector<Scene*> loaded_scenes() const;
    Scene& persistent_scene() { return *m_persistent; }
    Event<Scene&, LoadSceneMode> scene_loaded{"scene_loaded"};
    Event<Scene&> scene_unloaded{"scene_unloaded"};

    // ---- time -----------------------------------------------------------------------------
    const Time& time() const { return m_time; }
    void set_time_scale(double scale);
    void set_frame_step(double seconds);

    // ---- services -------------------------------------------------------------------------
    Trace& trace() { return m_trace; }
    Random& random() { return m_random; }
    Application& application() { return m_application; }
    Screen& screen() { return m_screen; }
    Input& input() { return m_input; }
    AndroidBridge& android() { return m_android; }
    SettingsStore& settings();
    Resources& resources();
    WebClient& web();
    // The launch's two data folders (absolute), and their paths.
    const DataFolders& data_folders() const { return m_folders; }
    const std::filesystem::path& persistent_data_path() const { return m_folders.persistent; }
    const std::filesystem::path& streaming_assets_path() const { return m_folders.streaming_assets; }

    // ---- routines and invocations (used through Behaviour) ---------------------------------
    // `name` is the table name when the routine was started by name, so it can be stopped by it.
    RoutineHandle start_routine(Behaviour& owner, Routine routine, std::string_view name = {});
    void stop_routine(Behaviour& owner, RoutineHandle handle);
    void stop_routines_named(const Behaviour& owner, std::string_view name);
    void stop_routines_of(const Behaviour& owner);
    std::size_t running_routine_count() const;
    void invoke(Behaviour& owner, std::string method, double delay, double rate);
    void cancel_invoke(const Behaviour& owner, std::string_view method);  // "" cancels all
    bool is_invoking(const Behaviour& owner, std::string_view method) const;

    // Called by GameObject and Behaviour when their state changes.
    void on_component_attached(GameObject& go, Component& component);
    void on_active_changed(GameObject& go);
    void on_parent_changed(GameObject& go);
    void on_behaviour_enabled_changed(Behaviour& behaviour);

    // True while a scene builder authors a scene.
    bool authoring() const { return m_authoring > 0; }

private:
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
    struct RoutineEntry {
        std::uint64_t id = 0;
        Behaviour* owner = nullptr;
        std::shared_ptr<bool> owner_alive;
        Routine::Handle handle;
        std::string name;  // set when started by name
        bool running = false;
        bool stopped = false;
        // The wait of the innermost unfinished routine, copied after each resume.
        WaitKind wait_kind = WaitKind::None;
        std::uint64_t since_frame = 0;
        double until = 0;
        Routine::Handle leaf;
    };
    struct Invocation {
        Behaviour* owner;
        std::shared_ptr<bool> owner_alive;
        std::string method;
        double due;
        double rate;  // <= 0: once
        std::uint64_t sequence;
        bool cancelled = false;
    };

    GameObject& make_object(std::string name, Transform* parent, bool ui);
    // Ends the authoring of the objects made since `mark` (an index into m_authored) and brings
    // them to life together, unless an outer authoring (a scene build) is still going on.
    void finish_authoring(std::size_t mark);
    void refresh_active(GameObject& go, bool parent_active);
    // Activation in two passes: the active-in-hierarchy flags of a whole subtree change first,
    // then its behaviours get their calls, so each call sees the hierarchy in its final state.
    void collect_active_changes(GameObject& go, bool parent_active, std::vector<GameObject*>& changed);
    void deliver_active_changes(const std::vector<GameObject*>& changed);
    void destroy_stopped_routines();
    void create_behaviour(Behaviour& b);
    void enable_behaviour(Behaviour& b);
    void disable_behaviour(Behaviour& b);
    void do_load(int build_index, LoadSceneMode mode);
    void unload_scene(Scene& scene);
    void destroy_now(GameObject& go);
    void destroy_component_now(Component& c);
    void release_behaviour(Behaviour& b);
    void flush_destroyed();
    void advance_async_loads();
    void run_physics_steps();
    void resume_routines();
    void run_invocations();
    void move_to_scene(GameObject& go, Scene& scene);
    bool resume_ready(const RoutineEntry& entry) const;
    void after_resume(RoutineEntry& entry);
    void mark_stopped(RoutineEntry& entry);
    std::shared_ptr<AsyncOperation> queue_async_load(int build_index, LoadSceneMode mode);
    Scene* scene_by_handle(int handle) const;

    WorldConfig m_config;
    DataFolders m_folders;
    Time m_time;
    Trace m_trace;
    Random m_random;
    Application m_application;
    Screen m_screen;
    Input m_input;
    AndroidBridge m_android;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<WebClient> m_web;

    // Objects by id, so iteration follows creation order.
    std::map<ObjectId, std::unique_ptr<GameObject>> m_objects;
    // Behaviours that have been created, in creation order; destroyed ones leave null slots that
    // the end of the frame compacts.
    std::vector<Behaviour*> m_behaviours;
    bool m_behaviours_dirty = false;
    std::vector<Behaviour*> m_start_queue;
    std::vector<Object*> m_destroy_queue;
    struct DelayedDestroy {
        Object* object;
        std::shared_ptr<bool> alive;
        double due;
    };
    std::vector<DelayedDestroy> m_delayed_destroys;

    std::vector<SceneEntry> m_build_list;
    std::vector<std::unique_ptr<Scene>> m_scenes;  // loaded scenes in load order
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active_scene = nullptr;
    Scene* m_building_scene = nullptr;
    std::vector<GameObject*> m_authored;  // objects made while authoring, not yet brought to life
    int m_next_scene_handle = 1;
    std::vector<PendingLoad> m_sync_loads;
    std::vector<PendingLoad> m_async_loads;
    std::vector<PendingUnload> m_async_unloads;

    std::vector<std::function<void()>> m_input_queue;
    struct QueuedMessage {
        std::string object, method, value;
    };
    std::vector<QueuedMessage> m_message_queue;

    std::vector<RoutineEntry> m_routines;
    std::uint64_t m_next_routine_id = 1;
    bool m_routines_stopped = false;  // some entry is stopped and waits for its frame to go
    std::vector<Invocation> m_invocations;
    std::uint64_t m_next_invocation_sequence = 1;

    std::map<std::string, TemplateBuild, std::less<>> m_templates;
    int m_authoring = 0;
};

}  // namespace engine
