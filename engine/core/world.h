#pragma once
// The world is one launch of the game. It keeps the lifecycle of every object (creation,
// activation, destruction) and runs the frame: step_frame() is the only place that decides when
// game code runs. The rest lives in rooms of one job each, which the world owns and flushes at
// fixed points of the frame:
//   ObjectRegistry   the objects by id, the lookups, the object templates;
//   SceneManager     the build list, the loaded scenes, the loads and unloads asked for;
//   RoutineScheduler the running routines and their waits;
//   InvocationQueue  timed invocations by method name;
//   MessageQueue     interface events and object messages (the host's answers among them);
//   ServiceRoom      what the launch gives the world: settings store, resources, web client,
//                    application, screen, input, Android bridge (see engine/launch).
// The world's own methods below are the front game code uses; the rooms are reachable for what
// the front does not offer.
//
// One world is current per process at a time (a launch is a process); game code reaches it
// through current_world(). Statics of the game live for one launch: LaunchLocal (launch_local.h)
// holds a value that goes with its world.
//
// Deferred work and its flushes: input events and object messages queued while they are being
// delivered wait for the next frame; routines started while routines are resumed ran up to their
// first wait already and resume from the next frame; invocations made during the invocation
// flush run in a later flush; destroy() asked for during the end-of-frame destruction (from a
// destroy call) is done in that same flush. A scene (or a template copy) comes to life in two
// passes: every object of it turns active, then each behaviour is created and enabled. Every call
// into game code is guarded (callback_guard.h): what it throws is logged and the frame goes on.
//
// destroy() takes effect at the end of the frame and accepts what lookups give: an object, a
// pointer or a handle, where nullptr and a dead handle are nothing to destroy:
//     world.destroy(world.find("Wreck"));      // fine when there is no "Wreck"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/invocation_queue.h"
#include "engine/core/message_queue.h"
#include "engine/core/object_registry.h"
#include "engine/core/platform_kind.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/service_room.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {

// The launch's services, which live outside the core (engine/io, engine/platform).
class SettingsStore;
class Resources;
class WebClient;
class Application;
class Screen;
class Input;
class AndroidBridge;
struct DataFolders;
class Collider;
struct Collision;

struct WorldConfig {
    std::filesystem::path data_folder;    // settings store and <data>/persistent
    std::filesystem::path assets_folder;  // Resources/, StreamingAssets/
    PlatformKind platform = PlatformKind::Android;
    std::uint64_t seed = 0;
    double frame_step = 1.0 / 60.0;  // unscaled seconds per frame
    int async_load_frames = 3;       // frames an asynchronous scene load takes
    // The most game time one frame may advance: a long frame is cut to it, so physics steps,
    // invocations and scaled waits catch up in bounded steps instead of all at once.
    double max_frame_delta = 1.0 / 3.0;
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
    // Identifies this launch among every world of the process; never 0, never reused.
    std::uint64_t launch_id() const { return m_launch_id; }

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
    // Destroys at the end of this frame (after `delay` seconds of scaled time when given). The
    // pointer and handle forms take what a lookup gives: nullptr or an empty or dead handle is
    // nothing to destroy, and nothing happens.
    void destroy(Object& object, double delay = 0);
    void destroy(GameObject& object, double delay = 0);
    void destroy(Object* object, double delay = 0) {
        if (object) destroy(*object, delay);
    }
    template <typename T>
    void destroy(const Ref<T>& object, double delay = 0) {
        if (T* t = object.get()) destroy(static_cast<Object&>(*t), delay);
    }
    // Moves a root object into the persistent scene, so single scene loads leave it alive.
    void dont_destroy_on_load(GameObject& object);
    // The first active object with this name (or path "Parent/Child"), in creation order.
    GameObject* find(std::string_view name) const { return m_objects.find(name); }
    GameObject* find_with_tag(std::string_view tag) const { return m_objects.find_with_tag(tag); }
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const { return m_objects.find_all_with_tag(tag); }
    // Every object of every loaded scene, the persistent scene included; inactive ones too when
    // asked for.
    std::vector<GameObject*> all_objects(IncludeInactive inactive = IncludeInactive::No) const {
        return m_objects.all_objects(inactive);
    }
    template <typename T>
    T* find_object_of_type(IncludeInactive inactive = IncludeInactive::No) const {
        for (GameObject* go : all_objects(inactive))
            if (auto* t = go->get_component<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> find_objects_of_type(IncludeInactive inactive = IncludeInactive::No) const {
        std::vector<T*> out;
        for (GameObject* go : all_objects(inactive))
            for (T* t : go->get_components<T>()) out.push_back(t);
        return out;
    }

    // Object templates (prefabs built in code) registered by name, and copies of them. A copy
    // made while a scene is built comes to life with the rest of that scene. create_object cannot
    // fail and gives the object; instantiate can (no template of that name: logged) and gives a
    // handle, empty then.
    using TemplateBuild = ObjectRegistry::TemplateBuild;
    void register_template(std::string name, TemplateBuild build) {
        m_objects.register_template(std::move(name), std::move(build));
    }
    bool has_template(std::string_view name) const { return m_objects.find_template(name) != nullptr; }
    std::vector<std::string> template_names() const { return m_objects.template_names(); }
    Ref<GameObject> instantiate(std::string_view template_name, Vector3 position = {}, Quaternion rotation = {},
                                Transform* parent = nullptr);

    // ---- messages and events --------------------------------------------------------------
    // Queues an object message for the next message step: delivered to the first active object
    // of that name, to every behaviour of it whose table lists the method.
    void send_message(std::string object_name, std::string method, std::string value = {});
    // The same, due at real time `due`: delivered at the message step of the first frame that
    // begins at or after it (the host's answers).
    void send_message_at(double due, std::string object_name, std::string method, std::string value = {});
    // Queues work for the input step of the next frame (presses and other interface events).
    void queue_input(std::function<void()> event) { m_messages.queue_input(std::move(event)); }

    // Trigger and collision reports of a physics world step.
    void dispatch_trigger_enter(GameObject& self, Collider& other);
    void dispatch_trigger_exit(GameObject& self, Collider& other);
    void dispatch_collision_enter(GameObject& self, const Collision& collision);
    // The physics world's step, run after the behaviours' physics steps, with the step's length.
    EventSink<double> physics_step() const { return m_physics_step.sink(); }
    // The kits' late step (the tweens), run once a frame at the start of the late phase: after
    // the per-frame calls, routines and invocations, before the late per-frame calls.
    EventSink<> late_update() const { return m_late_update.sink(); }

    // The application goes to the background or comes back: every created behaviour hears it.
    void pause_application();
    void resume_application();

    // ---- scenes ---------------------------------------------------------------------------
    SceneManager& scenes() { return m_scenes; }
    const SceneManager& scenes() const { return m_scenes; }
    void set_build_list(std::vector<SceneEntry> scenes) { m_scenes.set_build_list(std::move(scenes)); }
    int scene_count_in_build_settings() const { return m_scenes.scene_count_in_build_settings(); }
    int build_index_of(std::string_view name) const { return m_scenes.build_index_of(name); }
    const std::string& scene_name_at(int build_index) const { return m_scenes.scene_name_at(build_index); }
    // Loads the scene at build index 0 at once (launch).
    void load_first_scene();
    // A synchronous load takes effect at the end of the frame.
    void load_scene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single) { m_scenes.load(name, mode); }
    void load_scene(int build_index, LoadSceneMode mode = LoadSceneMode::Single) { m_scenes.load(build_index, mode); }
    // Unknown scenes are logged and give nullptr.
    std::shared_ptr<AsyncOperation> load_scene_async(std::string_view name,
                                                     LoadSceneMode mode = LoadSceneMode::Single) {
        return m_scenes.load_async(name, mode);
    }
    std::shared_ptr<AsyncOperation> load_scene_async(int build_index, LoadSceneMode mode = LoadSceneMode::Single) {
        return m_scenes.load_async(build_index, mode);
    }
    std::shared_ptr<AsyncOperation> unload_scene_async(std::string_view name) { return m_scenes.unload_async(name); }
    std::shared_ptr<AsyncOperation> unload_scene_async(int build_index) { return m_scenes.unload_async(build_index); }
    Scene* active_scene() const { return m_scenes.active_scene(); }
    bool set_active_scene(Scene* scene) { return m_scenes.set_active_scene(scene); }
    Scene* get_scene_by_name(std::string_view name) const { return m_scenes.get_scene_by_name(name); }
    Scene* get_scene_by_build_index(int index) const { return m_scenes.get_scene_by_build_index(index); }
    // Loaded scenes in load order, without the persistent scene.
    std::vector<Scene*> loaded_scenes() const { return m_scenes.loaded_scenes(); }
    Scene& persistent_scene() { return m_scenes.persistent_scene(); }
    // A scene was loaded (its behaviours created and enabled, none at its first frame yet), or
    // unloaded (its objects gone).
    EventSink<Scene&, LoadSceneMode> scene_loaded() const { return m_scene_loaded.sink(); }
    EventSink<Scene&> scene_unloaded() const { return m_scene_unloaded.sink(); }

    // ---- time -----------------------------------------------------------------------------
    const Time& time() const { return m_time; }
    // The global time scale, the game's pause switch. A negative scale is refused with an error
    // line and the scale stays as it was.
    void set_time_scale(double scale);
    void set_frame_step(double seconds);

    // ---- services -------------------------------------------------------------------------
    Trace& trace() { return m_trace; }
    Random& random() { return m_random; }
    ServiceRoom& services() { return m_services; }
    SettingsStore& settings() {
        return m_services.get<SettingsStore>("settings store (a launch without a data folder has none)");
    }
    Resources& resources() { return m_services.get<Resources>("resources"); }
    WebClient& web() { return m_services.get<WebClient>("web client"); }
    Application& application() { return m_services.get<Application>("application"); }
    Screen& screen() { return m_services.get<Screen>("screen"); }
    Input& input() { return m_services.get<Input>("input"); }
    AndroidBridge& android() { return m_services.get<AndroidBridge>("Android bridge"); }
    // The launch's two data folders (absolute): persistent data and streaming assets.
    const DataFolders& data_folders() { return m_services.get<DataFolders>("data folders"); }

    // ---- routines and invocations (used through Behaviour) ---------------------------------
    RoutineScheduler& routines() { return m_routines; }
    InvocationQueue& invocations() { return m_invocations; }
    MessageQueue& messages() { return m_messages; }
    std::size_t running_routine_count() const { return m_routines.running_count(); }

    // Called by GameObject and Behaviour when their state changes.
    void on_component_attached(GameObject& go, Component& component);
    void on_active_changed(GameObject& go);
    void on_parent_changed(GameObject& go);
    void on_behaviour_enabled_changed(Behaviour& behaviour);

    // True while a scene builder authors a scene.
    bool authoring() const { return m_authoring > 0; }
    // Runs `build` as a scene builder runs: what it makes is authored (editor set-ups run, no
    // behaviour is created) and comes to life as one piece when it returns, or with the scene
    // when a scene is being built.
    void author(const std::function<void()>& build);

private:
    // ---- the flushes of step_frame, one per step -------------------------------------------
    void advance_clocks();
    void flush_async_scene_operations();
    void flush_first_frames();
    void flush_physics_steps();
    void flush_input_and_messages();
    void flush_per_frame_calls();
    void flush_invocations();
    void flush_late_per_frame_calls();
    void flush_end_of_frame();

    // ---- lifecycle -------------------------------------------------------------------------
    GameObject& make_object(std::string name, Transform* parent, bool ui);
    // Ends the authoring of the objects made since `mark` (an index into m_authored) and brings
    // them to life together, unless an outer authoring (a scene build) is still going on.
    void finish_authoring(std::size_t mark);
    void refresh_active(GameObject& go, bool parent_active);
    // Activation in two passes: the active-in-hierarchy flags of a whole subtree change first,
    // then its behaviours get their calls, so each call sees the hierarchy in its final state.
    void collect_active_changes(GameObject& go, bool parent_active, std::vector<GameObject*>& changed);
    void deliver_active_changes(const std::vector<GameObject*>& changed);
    void create_behaviour(Behaviour& b);
    void enable_behaviour(Behaviour& b);
    void disable_behaviour(Behaviour& b);
    void destroy_now(GameObject& go);
    void destroy_component_now(Component& c);
    void release_behaviour(Behaviour& b);
    void flush_destroyed();
    void move_to_scene(GameObject& go, Scene& scene);
    void deliver_message(const ObjectMessage& message);

    // ---- scenes ----------------------------------------------------------------------------
    void load_now(int build_index, LoadSceneMode mode);
    void unload_now(Scene& scene);

    WorldConfig m_config;
    std::uint64_t m_launch_id;
    Time m_time;
    Trace m_trace;
    Random m_random;
    ServiceRoom m_services;

    ObjectRegistry m_objects;
    SceneManager m_scenes;
    RoutineScheduler m_routines;
    InvocationQueue m_invocations;
    MessageQueue m_messages;

    // Behaviours that have been created, in creation order; destroyed ones leave null slots that
    // the end of the frame compacts.
    std::vector<Behaviour*> m_behaviours;
    bool m_behaviours_dirty = false;
    // For each per-frame step (Behaviour::Step), the created behaviours that may have it, in
    // creation order: one leaves its list once its class turns out not to override the step, and
    // goes like a destroyed one (a null slot, compacted at the end of the frame). A level's frame
    // passes over the few behaviours that move things, not over every widget of its interface.
    std::vector<Behaviour*> m_step_lists[Behaviour::kStepCount];
    bool m_step_lists_dirty = false;
    // Calls `step` of every behaviour of its list that runs frames, as the list grows.
    template <typename Call>
    void run_step(Behaviour::Step step, const char* name, Call call);
    void compact_behaviour_lists();
    std::vector<Behaviour*> m_start_queue;
    // Objects asked to go at the end of the frame, each with its liveness flag, so one that
    // something freed earlier (an unload, the world's end) is skipped without being read.
    std::vector<std::pair<Object*, std::shared_ptr<bool>>> m_destroy_queue;
    struct DelayedDestroy {
        Object* object;
        std::shared_ptr<bool> alive;
        double due;
    };
    std::vector<DelayedDestroy> m_delayed_destroys;

    Scene* m_building_scene = nullptr;
    std::vector<GameObject*> m_authored;  // objects made while authoring, not yet brought to life
    int m_authoring = 0;
    double m_frame_start_real_time = 0;  // real time when the current frame began

    Event<double> m_physics_step{"physics_step"};
    Event<> m_late_update{"late_update"};
    Event<Scene&, LoadSceneMode> m_scene_loaded{"scene_loaded"};
    Event<Scene&> m_scene_unloaded{"scene_unloaded"};
};

}  // namespace engine
