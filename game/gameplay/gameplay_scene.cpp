// The gameplay scene: all ten levels at once, one shown at a time, with the level manager, the
// player car spawner, the checkpoint and its timer, the in-level interface and the two result
// dialogs. Objects come to life in the order they are made, and that order matters:
//   0. the ad layer's placements (the scene's registration builds them before this), whose first
//      frames unpause the game, so that the mission panel's freeze comes after them;
//   1. the interface (UIManager), before any car, since cars without a health bar of their own
//      bind to the player's bar;
//   2. the levels and the car holder, which the level manager finds;
//   3. the level manager, which spawns the rivals and sets the level's time limit at its creation;
//   4. the checkpoint and the timer canvas, whose timer starts from that time limit when enabled;
//   5. the camera and the audio.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/collider.h"
#include "engine/core/transform.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"
#include "game/gameplay/car_templates.h"
#include "game/gameplay/check_quality_settings_on_gameplay.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gameplay_objects.h"
#include "game/gameplay/gameplay_scenes.h"
#include "game/gameplay/player_car_spawner.h"
#include "game/gameplay/result_dialogs.h"
#include "game/gameplay/ui_manager.h"
#include "kit/vehicle/arena_walls.h"
#include "kit/vehicle/car_camera.h"
#include "kit/vehicle/ground_plane.h"
#include "kit/vehicle/rigidbody.h"
#include "kit/vehicle/waypoint_container.h"

namespace gameplay {

namespace {

namespace names = objects;
using engine::GameObject;
using engine::Transform;
using engine::World;

// ---- interface helpers -----------------------------------------------------------------------

GameObject& canvas(World& world, const char* name) {
    GameObject& root = world.create_ui_object(name);
    root.add_component<engine::Canvas>();
    engine::CanvasScaler& scaler = root.add_component<engine::CanvasScaler>();
    // Sizes and positions of the widgets below are in units of a 1280 by 720 screen, which the
    // scaler fits to the real one. The full-screen panels are 1280 by 720 for that reason: change
    // this resolution and they, like the places of the other widgets, have to change with it.
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.set_reference_resolution({1280, 720});
    return root;
}

// Returns the object and not its Image, because callers hang children on its transform and switch
// it on and off as a whole; the fade, whose Image is needed as well, fetches it from the object.
// The default colour is 85% opaque, so the level still shows faintly through.
GameObject& panel(World& world, const std::string& name, Transform& parent, engine::Vector2 size,
                  engine::Vector2 at = {}, engine::Color color = {0.1f, 0.1f, 0.15f, 0.85f}) {
    GameObject& go = world.create_ui_object(name, &parent);
    go.rect_transform()->set_size(size.x, size.y);
    go.rect_transform()->set_anchored_position(at);
    go.add_component<engine::Image>().set_color(color);
    return go;
}

// The box is 520 by 48 whatever the caption, so a label made with an empty caption has room for
// the text written later. Callers store the returned Text in a component's field when it will
// change, and drop it when the caption is fixed.
engine::Text& label(World& world, const std::string& name, Transform& parent, const char* caption, engine::Vector2 at,
                    int font_size = 28) {
    engine::Text& text = engine::make_text(world, name.c_str(), parent, caption);
    text.game_object().rect_transform()->set_size(520, 48);
    text.game_object().rect_transform()->set_anchored_position(at);
    text.set_font_size(font_size);
    text.set_color({1, 1, 1, 1});
    return text;
}

engine::Button& button(World& world, const std::string& name, Transform& parent, const char* caption,
                       engine::Vector2 at) {
    engine::Button& b = engine::make_button(world, name.c_str(), parent, caption);
    b.game_object().rect_transform()->set_size(220, 64);
    b.game_object().rect_transform()->set_anchored_position(at);
    // The caption is a Text with a rectangle of its own, so it is resized along with the button to
    // keep the two equal. The search covers inactive children too, and a button without a text
    // just keeps its 220 by 64 shape.
    if (auto* text = b.game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes)) {
        text->game_object().rect_transform()->set_size(220, 64);
        text->set_font_size(26);
        text->set_color({0.1f, 0.1f, 0.1f, 1});
    }
    return b;
}

// Calls `method` of `target` on every click of `b`, for as long as the target lives.
template <typename T, typename Base>
void on_click(engine::Button& b, T& target, void (Base::*method)()) {
    // T and Base are deduced separately because the address of an inherited method has the type of
    // the class that declares it: if a dialog inherits ReStart, &Dialog::ReStart is a pointer to a
    // member of the base class, and one shared parameter would get two conflicting deductions. The
    // cast gives the target that same class, so both arguments agree.
    b.onClick.add_listener(static_cast<Base*>(&target), method);
}

// ---- the in-level interface -------------------------------------------------------------------

template <typename Dialog>
Dialog& result_dialog(World& world, Transform& parent, const char* name, const std::string& prefix, const char* title,
                      engine::Image& loading_screen) {
    // Works for either dialog class as long as it has the fields and methods used here under the
    // same names. The prefix keeps the widgets of the two apart in one world: the reward line is
    // "CompleteRewardText" in one and "FailedRewardText" in the other.
    GameObject& root = panel(world, name, parent, {760, 520});
    label(world, prefix + "Title", root.transform(), title, {0, 210}, 40);
    Dialog& dialog = root.add_component<Dialog>();
    dialog.checkPointsText = label(world, prefix + names::CheckPointsText, root.transform(), "", {0, 130});
    dialog.destroyedCarsText = label(world, prefix + names::DestroyedCarsText, root.transform(), "", {0, 80});
    dialog.rewardText = label(world, prefix + names::RewardText, root.transform(), "", {0, 30});
    dialog.TotalEarning = label(world, prefix + names::TotalEarningText, root.transform(), "", {0, -20});
    GameObject& another = panel(world, prefix + names::AnotherRewardPanel, root.transform(), {520, 60}, {0, -75},
                                {0.9f, 0.7f, 0.1f, 0.9f});
    dialog.AnotherRewardPanel = another;
    dialog.AnotherRewardText = label(world, prefix + names::AnotherRewardText, another.transform(), "", {0, 0});
    // Switched off separately from the dialog, so showing the dialog does not bring up the extra
    // reward with it; the panel appears only once it is activated itself.
    another.set_active(false);
    // One fade image serves both dialogs and the UIManager, so it has to exist before this
    // function is called.
    dialog.LoadingScreen = loading_screen;
    on_click(button(world, prefix + names::VideoButton, root.transform(), "视频奖励", {-250, -180}), dialog,
             &Dialog::AdditionalRewards);
    on_click(button(world, prefix + names::RestartButton, root.transform(), "重玩", {0, -180}), dialog,
             &Dialog::ReStart);
    on_click(button(world, prefix + names::HomeButton, root.transform(), "主页", {250, -180}), dialog, &Dialog::GoHome);
    root.set_active(false);
    return dialog;
}

// Carries the dialogs' root objects from step 1 to step 3, where the level manager receives them.
// These are plain pointers to objects the world created, so nothing is freed when the struct goes
// away.
struct Interface {
    UIManager* ui = nullptr;
    GameObject* complete = nullptr;
    GameObject* failed = nullptr;
};

Interface build_interface(World& world) {
    GameObject& root = canvas(world, names::Canvas);
    UIManager& ui = root.add_component<UIManager>();

    engine::Slider& hp =
        world.create_ui_object(names::PlayerHealthBar, &root.transform()).add_component<engine::Slider>();
    hp.game_object().rect_transform()->set_size(360, 24);
    hp.game_object().rect_transform()->set_anchored_position({-440, 320});
    // The bar only displays, so it takes no input. HealthPlayer adds damage to its value and takes
    // healing off it: a fuller bar means a weaker car, not a healthier one.
    hp.set_interactable(false);
    ui.PlayerHP = hp;

    on_click(button(world, names::PauseButton, root.transform(), "暂停", {560, 310}), ui, &UIManager::pauseFunction);

    GameObject& pause = panel(world, names::PauseMenu, root.transform(), {520, 420});
    label(world, "PauseTitle", pause.transform(), "暂停", {0, 150}, 40);
    on_click(button(world, names::ResumeButton, pause.transform(), "继续", {0, 60}), ui, &UIManager::ResumeFun);
    on_click(button(world, names::PauseRestartButton, pause.transform(), "重玩", {0, -20}), ui, &UIManager::ReStart);
    on_click(button(world, names::PauseHomeButton, pause.transform(), "主页", {0, -100}), ui, &UIManager::MenuFun);
    on_click(button(world, names::PauseBackButton, pause.transform(), "返回", {0, -170}), ui, &UIManager::BackButton);
    // The pause menu, and the mission and loading panels after it, start inactive and are reached
    // through the UIManager field assigned right after each. Code that shows them can use those
    // fields and needs no search that includes inactive objects.
    pause.set_active(false);
    ui.pauseMenu = pause;

    GameObject& mission = panel(world, names::MissionPanel, root.transform(), {760, 460});
    label(world, "MissionTitle", mission.transform(), "任务", {0, 170}, 40);
    label(world, "MissionLevelCaption", mission.transform(), "关卡", {-120, 80});
    ui.lEVEL = label(world, names::MissionLevelText, mission.transform(), "", {120, 80});
    label(world, "MissionCheckpointsCaption", mission.transform(), "检查点", {-120, 20});
    ui.TotalCheckPoint = label(world, names::MissionCheckpointsText, mission.transform(), "", {120, 20});
    label(world, "MissionGoal", mission.transform(), "摧毁所有对手或到达所有检查点", {0, -50}, 24);
    on_click(button(world, names::MissionStartButton, mission.transform(), "开始", {0, -150}), ui,
             &UIManager::GamePlay);
    mission.set_active(false);
    ui.missionstatementpannel = mission;

    // Opaque black from the start, so it hides the level as soon as it is activated, whereas the
    // fade below begins with an alpha of 0 and shows nothing until that is raised.
    GameObject& loading = panel(world, names::Loading, root.transform(), {1280, 720}, {}, {0, 0, 0, 1});
    label(world, "LoadingText", loading.transform(), "加载中…", {0, 0}, 36);
    loading.set_active(false);
    ui.loading = loading;

    // The fade before a scene change, over everything else, from transparent to black.
    GameObject& fade = panel(world, names::LoadingScreen, root.transform(), {1280, 720}, {}, {0, 0, 0, 0});
    fade.set_active(false);
    ui.LoadingScreen = *fade.get_component<engine::Image>();

    Interface out;
    out.ui = &ui;
    // The dialogs need this image while they are being built, so the fade is made before them even
    // though it must be drawn after them. Moving it to the end of its siblings below settles the
    // two demands; a widget added to this canvas after that move would lie above the fade.
    engine::Image& screen = *fade.get_component<engine::Image>();
    auto& complete = result_dialog<LevelCompleteDialog>(world, root.transform(), names::LevelCompleteDialog, "Complete",
                                                        "任务完成", screen);
    // Added here and not in result_dialog because that template is also instantiated for the
    // failure dialog, and naming a Next method there would demand one of both classes. The button
    // still follows the naming rule and is called "CompleteNextButton".
    on_click(button(world, std::string("Complete") + names::NextButton, complete.transform(), "下一关", {0, -250}),
             complete, &LevelCompleteDialog::Next);
    auto& failed = result_dialog<LevelFailedDialog>(world, root.transform(), names::LevelFailedDialog, "Failed",
                                                    "任务失败", screen);
    out.complete = &complete.game_object();
    out.failed = &failed.game_object();
    // The fade goes last so that it covers the dialogs.
    fade.transform().set_as_last_sibling();
    return out;
}

// ---- the levels -------------------------------------------------------------------------------

engine::GameObject& marker(World& world, const std::string& name, Transform& parent, const GroundPose& pose) {
    // Content gives places as points on the ground plan, so the plan's y becomes the world's z and
    // the height is 0: a pose at {12, -30} puts the marker at {12, 0, -30}. The marker has no
    // components; its transform is all that the level manager and the checkpoint are given.
    GameObject& go = world.create_object(name, &parent);
    go.transform().set_position({pose.at.x, 0, pose.at.y});
    go.transform().set_rotation(kit::vehicle::yaw_rotation(pose.yaw));
    return go;
}

// What one level hands to the components made after it: the mission and the player's spawn point
// go to the level manager, the checkpoint positions to CHECKPOINT. Neither exists yet while the
// levels are built, so the parts wait here.
struct LevelObjects {
    Mission mission;
    engine::Ref<Transform> player_spawn;
    CHECKPOINT::Checkpoints checkpoints;
};

LevelObjects build_level(World& world, Transform& levels, int index, const LevelSpec& data) {
    LevelObjects out;
    GameObject& root = world.create_object(names::level_root(index), &levels);
    Mission& mission = out.mission;
    mission.Enemy = data.Enemy;
    mission.chasepoint = data.chasepoint;
    mission.matchtime = data.matchtime;
    // The walls, the route and all the markers of the level hang below this root, so switching
    // this one object on or off shows or hides the whole level.
    mission.LevelNo = root;

    // The corners are passed on as they stand, with no check here. Loops that cross themselves and
    // corners within 1 cm of each other are what check_gameplay_rules reports, so content should
    // have been through it before it gets this far.
    kit::vehicle::build_arena_walls(world, data.arena, names::ArenaWalls, &root.transform());

    GameObject& route_object = world.create_object(names::WayPointContainer, &root.transform());
    kit::vehicle::WaypointContainer& route = route_object.add_component<kit::vehicle::WaypointContainer>();
    // The route keeps the order of the content, and plan points become ground points as in marker.
    // A level without waypoints still gets its container, only an empty one, so the mission's
    // reference is set either way.
    for (engine::Vector2 p : data.waypoints) route.add({p.x, 0, p.y});
    mission.WayPointContainer = route;

    GameObject& spawns = world.create_object(names::AISpawnPoints, &root.transform());
    // The number in a marker's name is its index in the mission's list, so "AISpawnPoint 2" is
    // AISpawnPoints[2]. With no rivals the list stays empty, but the parent object is there to be
    // found by name.
    for (std::size_t i = 0; i < data.rival_spawns.size(); ++i)
        mission.AISpawnPoints.emplace_back(
            &marker(world, "AISpawnPoint " + std::to_string(i), spawns.transform(), data.rival_spawns[i]).transform());
    out.player_spawn = &marker(world, names::PlayerSpawnPoint, root.transform(), data.player_spawn).transform();

    GameObject& checkpoints = world.create_object(names::CheckpointRoute, &root.transform());
    for (std::size_t i = 0; i < data.checkpoints.size(); ++i)
        out.checkpoints.spawnpoint.emplace_back(
            &marker(world, "CheckpointPosition " + std::to_string(i), checkpoints.transform(), data.checkpoints[i])
                 .transform());
    return out;
}

}  // namespace

void build_gameplay_scene(World& world, const GameplayContent& gameplay_content) {
    // Has to come before anything that spawns a car: the spawner and the level manager below are
    // given only the names of cars, which mean something once the templates are registered.
    register_car_templates(world, gameplay_content);

    // 1. The interface.
    const Interface ui = build_interface(world);

    // 2. The levels and the car holder.
    GameObject& levels = world.create_object(names::Levels);
    std::vector<LevelObjects> level_objects;
    // The order of the content is kept from here on, and the position in this vector is the
    // level's number counted from 0.
    for (std::size_t i = 0; i < gameplay_content.levels.size(); ++i)
        level_objects.push_back(build_level(world, levels.transform(), int(i), gameplay_content.levels[i]));
    GameObject& car_holder = world.create_object(names::CarHolder);

    // 3. The level manager and the player's car spawner.
    GameObject& manager_object = world.create_object(names::GameManager);
    GameObject& car_selection = world.create_object(names::CarSelection, &manager_object.transform());
    PlayerCarSpawner& spawner = car_selection.add_component<PlayerCarSpawner>();
    // Only the name is stored, so two cars with the same name could not be told apart here; the
    // content rules ask for a different name for every template.
    for (const CarSpec& car : gameplay_content.player_cars) spawner.spawnableVehicles.push_back(car.name);
    GameManager& manager = manager_object.add_component<GameManager>();
    manager.CarSelection = car_selection;
    for (const CarSpec& car : gameplay_content.rival_cars) manager.EnemyCars.push_back(car.name);
    manager.levelCompletedDialog = ui.complete;
    manager.levelFailedDialog = ui.failed;
    manager.carHolder = &car_holder.transform();
    for (LevelObjects& level : level_objects) {
        // These two lists and the checkpoint's CheckPointLevelWise are filled from the same vector
        // in the same order, so one level index fits all three. Skipping a level in one of them
        // would pair a mission with another level's spawn point or checkpoints.
        manager.missiondata.push_back(level.mission);
        manager.PlayerSpawnPoint.push_back(level.player_spawn);
    }

    // 4. The checkpoint, and the timer with the other counters on screen.
    GameObject& checkpoint_object = world.create_object(names::Checkpoint);
    engine::Collider& gate = checkpoint_object.add_component<engine::Collider>();
    // A trigger reports the cars that enter it without stopping them, so they can drive through
    // the checkpoint. The static body keeps gravity and collisions from moving it.
    gate.is_trigger = true;
    gate.size = gameplay_content.checkpoint_size;
    checkpoint_object.add_component<kit::vehicle::Rigidbody>(kit::vehicle::BodyType::Static);
    CHECKPOINT& checkpoint = checkpoint_object.add_component<CHECKPOINT>();
    checkpoint.audioSource = checkpoint_object.add_component<engine::AudioSource>();
    checkpoint.audioSource->set_clip(std::make_shared<engine::AudioClip>("checkpoint", 0.6));
    for (LevelObjects& level : level_objects) checkpoint.CheckPointLevelWise.push_back(level.checkpoints);

    GameObject& hud = canvas(world, names::Hud);
    engine::Text& timer = label(world, names::TimerText, hud.transform(), "", {0, 320}, 40);
    // The countdown sits on the object of the text it writes, so hiding that text's object stops
    // the component along with it. The checkpoint gets a reference to it below.
    Countdown& countdown = timer.game_object().add_component<Countdown>();
    countdown.text = timer;
    checkpoint.countDown = countdown;
    label(world, "RemainingCarsCaption", hud.transform(), "对手", {380, 250}, 24);
    // HealthPlayer lowers the manager's count when a rival is wrecked and then calls
    // show_remaining_cars; this label is the manager's place on screen for that number.
    manager.RemainingCarsText = label(world, names::RemainingCarsText, hud.transform(), "", {480, 250});
    label(world, "CheckpointCountCaption", hud.transform(), "检查点", {380, 200}, 24);
    checkpoint.checkpoint = label(world, names::CheckpointCountText, hud.transform(), "0", {480, 200});

    // 5. The camera, and the audio the settings switch.
    GameObject& camera = world.create_object(names::MainCamera);
    camera.add_component<kit::vehicle::CarCamera>();
    // Both components sit on the one camera, so the orbit starts disabled and leaves the camera to
    // CarCamera.
    camera.add_component<kit::vehicle::CarSelectionOrbit>().set_enabled(false);

    GameObject& sound = world.create_object(names::SoundSource);
    engine::AudioSource& engine_sound = sound.add_component<engine::AudioSource>();
    engine_sound.set_clip(std::make_shared<engine::AudioClip>("engines", 8.0));
    engine_sound.set_loop(true);
    engine_sound.set_play_on_awake(true);
    GameObject& music = world.create_object(names::MusicSource);
    engine::AudioSource& music_source = music.add_component<engine::AudioSource>();
    music_source.set_clip(std::make_shared<engine::AudioClip>("gameplay_music", 120.0));
    music_source.set_loop(true);
    music_source.set_play_on_awake(true);
    CheckQualitySettingsOnGamePlay& quality =
        world.create_object("QualitySettings").add_component<CheckQualitySettingsOnGamePlay>();
    // The settings component gets the two objects, not their AudioSources, and is made last, when
    // both of them exist.
    quality.soundSource = sound;
    quality.musicSource = music;
}

}  // namespace gameplay
