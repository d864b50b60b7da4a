// The vehicle screen "vehicleSelection": the showroom with one vehicle at a time (its name, a
// drawing of it, and the showroom car that cycles through four themes), the vehicle's ratings
// panel and price, browse arrows, buy, unlock-by-video and play buttons, the balance, a
// not-enough-money panel and the loading overlay. The vehicles and prices come from the content's
// "frontend" section, in vehicle order.

#include <memory>
#include <string>

#include "engine/media/audio_source.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "game/frontend/car_addons.h"
#include "game/frontend/frontend_scenes.h"
#include "game/frontend/vehicle_selection.h"
#include "game/shared/screen_style.h"

namespace frontend {

namespace {

using namespace shared::style;

engine::Color shade(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A part of the showroom car: an object whose renderer the themes switch.
engine::GameObject& part(engine::World& world, const char* name, engine::Transform& parent,
                         const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& go = world.create_object(name, &parent);
    go.add_component<engine::MeshRenderer>().set_shared_material(material);
    return go;
}

// Makes a particle system that stays quiet by itself: it does not start on awake, does not loop,
// and has a rate of 0. Particles appear only when its user emits them, and each lasts 0.6 seconds.
engine::ParticleSystem& burst(engine::World& world, const char* name, engine::Transform& parent) {
    engine::ParticleSystem& particles = world.create_object(name, &parent).add_component<engine::ParticleSystem>();
    particles.set_play_on_awake(false);
    particles.set_loop(false);
    particles.set_rate_over_time(0);
    particles.set_start_lifetime(0.6);
    return particles;
}

// The showroom car under a vehicle's display: chassis, add-ons, wheels, the change particles and
// its four themes (stock; rust with bull bar and spare wheel; desert with plough and roof rack;
// night with everything).
void build_showroom_car(engine::World& world, engine::Transform& display, engine::Color paint) {
    // The component sits on the display object and the car's parts hang below it, so switching the
    // display off when another vehicle is shown takes the whole car with it.
    carAddons& addons = display.game_object().add_component<carAddons>();
    const auto material = [](const char* name, engine::Color colour) {
        auto m = std::make_shared<engine::Material>(name);
        m->set_color(colour);
        return m;
    };
    // The position in this list is the Mat number of the themes below: 0 is the vehicle's own
    // paint, 1 rust, 2 desert, 3 night. Only entry 0 differs between vehicles.
    addons.ChassisMaterials = {material("Paint", paint), material("Rust", {0.55f, 0.27f, 0.12f, 1}),
                               material("Desert", {0.86f, 0.72f, 0.45f, 1}),
                               material("Night", {0.10f, 0.10f, 0.14f, 1})};
    // Metal serves four parts and rubber five, so no material is made for a single part.
    const auto metal = material("Metal", {0.6f, 0.6f, 0.62f, 1});
    const auto rubber = material("Rubber", {0.08f, 0.08f, 0.08f, 1});

    engine::GameObject& chassis = part(world, "Chassis", display, addons.ChassisMaterials[0]);
    addons.car = chassis;
    engine::Transform& body = chassis.transform();
    // The order within each of these lists gives the numbers the themes use: front 0 is the bull
    // bar and 1 the plough, back 0 the spoiler and 1 the spare wheel, wheels 0 the plain set and 1
    // the off-road set. Putting a new part anywhere but at the end of its list changes what the
    // existing themes show.
    addons.AddonFront = {part(world, "BullBar", body, metal), part(world, "Plough", body, metal)};
    addons.AddonMiddle = {part(world, "RoofRack", body, metal)};
    addons.AddonBack = {part(world, "Spoiler", body, metal), part(world, "SpareWheel", body, rubber)};
    addons.WheelFront = {part(world, "FrontWheels", body, rubber), part(world, "FrontOffroadWheels", body, rubber)};
    addons.WheelBack = {part(world, "BackWheels", body, rubber), part(world, "BackOffroadWheels", body, rubber)};
    // Only the renderers are switched off; the objects stay active. Together with the wheel loop
    // below, this leaves the car looking as the first theme describes it: own paint, no add-ons,
    // plain wheels.
    for (auto* parts : {&addons.AddonFront, &addons.AddonMiddle, &addons.AddonBack})
        for (const auto& p : *parts) p->get_component<engine::Renderer>()->set_enabled(false);
    // Entry 0 keeps its renderer on, so one set of wheels shows at each end. Both lists need at
    // least two entries for the index 1 used here.
    for (auto* wheels : {&addons.WheelFront, &addons.WheelBack})
        (*wheels)[1]->get_component<engine::Renderer>()->set_enabled(false);
    addons.changeParticle = burst(world, "ChangeParticles", display);
    addons.flashParticle = burst(world, "FlashParticles", display);
    // Each row picks one entry per list, and -1 stands for no part in that place. The second row,
    // for example, reads as rust paint, bull bar, nothing in the middle, spare wheel and off-road
    // wheels at both ends.
    addons.Theme = {
        {.Mat = 0, .aFront = -1, .aMiddle = -1, .aBack = -1, .wheelF = 0, .wheelB = 0},
        {.Mat = 1, .aFront = 0, .aMiddle = -1, .aBack = 1, .wheelF = 1, .wheelB = 1},
        {.Mat = 2, .aFront = 1, .aMiddle = 0, .aBack = -1, .wheelF = 1, .wheelB = 1},
        {.Mat = 3, .aFront = 0, .aMiddle = 0, .aBack = 0, .wheelF = 0, .wheelB = 0},
    };
    addons.useThemes = true;
    addons.jumpThroughThemes = true;
}

// A vehicle's display in the showroom: its name over a drawing of it, and the showroom car.
engine::GameObject& build_display(engine::World& world, engine::Transform& showroom, int index,
                                  const VehicleContent& vehicle) {
    // Object names count from 1 while index counts from 0, so index 0 becomes VehicleModel1, in
    // step with the numbering of the unlock keys.
    engine::GameObject& display = world.create_ui_object("VehicleModel" + std::to_string(index + 1), &showroom);
    stretch(*display.rect_transform());
    // Anchor and pivot are both the top centre, so the name's upper edge hangs 20 units below the
    // top of the display whatever the display's height.
    label(world, "VehicleName", display.transform(), vehicle.name, 44,
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -20}, .size = {560, 64}},
          engine::TextAnchor::MiddleCenter, palette::Text);
    engine::Image& body =
        panel(world, "Body", display.transform(), vehicle.paint, {.position = {0, -40}, .size = {440, 110}});
    // The anchor is the body's top edge and the pivot the cabin's own bottom edge, so the cabin
    // stands on the body, shifted 30 units to the left.
    panel(world, "Cabin", body.transform(), shade(vehicle.paint, 0.8f),
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 0}, .position = {-30, 0}, .size = {230, 72}});
    // Placed from the same edge as the cabin but 10 units higher: it spans heights 10 to 58 of the
    // cabin's 72, and being 180 wide against 230 it leaves 25 units of cabin on either side.
    panel(world, "Window", body.transform(), {0.70f, 0.82f, 0.90f, 1},
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 0}, .position = {-30, 10}, .size = {180, 48}});
    // The wheels are centred on the body's lower edge, so half of each 96-unit square hangs below
    // it. The negative x is the front wheel, which makes the drawing face left.
    for (float x : {-140.0f, 140.0f})
        panel(world, x < 0 ? "FrontWheel" : "BackWheel", body.transform(), {0.07f, 0.07f, 0.08f, 1},
              {.anchor = {0.5f, 0}, .pivot = {0.5f, 0.5f}, .position = {x, 0}, .size = {96, 96}});
    build_showroom_car(world, display.transform(), vehicle.paint);
    return display;
}

// A vehicle's ratings: speed, acceleration, handling and armour, each a bar out of 10.
engine::GameObject& build_stats(engine::World& world, engine::Transform& parent, int index,
                                const VehicleContent& vehicle) {
    engine::Image& box = panel(world, "Stats" + std::to_string(index + 1), parent, palette::Panel,
                               {.position = {400, 40}, .size = {400, 400}});
    label(world, "StatsTitle", box.transform(), "性能", 36,
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -18}, .size = {360, 56}},
          engine::TextAnchor::MiddleCenter, palette::Gold);
    const std::pair<const char*, int> ratings[] = {
        {"速度", vehicle.speed}, {"加速", vehicle.acceleration}, {"操控", vehicle.handling}, {"装甲", vehicle.armour}};
    // Rows go downwards in steps of 72, at 80, 8, -64 and -136. A fifth rating would land at -208,
    // so adding one means looking at the start, the step and the box height together.
    float y = 80;
    for (const auto& [name, value] : ratings) {
        label(world, std::string(name) + "Label", box.transform(), name, 28, {.position = {-130, y}, .size = {100, 48}},
              engine::TextAnchor::MiddleLeft);
        // The conversion to float has to come before the division, as whole-number division would
        // give 0 for every rating below 10. A rating of 7 fills 0.7 of the bar, and the content
        // parser's range of 0 to 10 keeps the result between 0 and 1.
        bar(world, std::string(name) + "Bar", box.transform(), float(value) / 10.0f, palette::Primary,
            {.position = {50, y}, .size = {220, 24}});
        y -= 72;
    }
    return box.game_object();
}

}  // namespace

// Creates the widgets, stores their handles in the VehicleSelection component and connects the
// buttons at the end. The balance and price texts, the lock badge and the buy, video and play
// buttons are used in every update, so one of them left unassigned would log a warning each frame.
void build_vehicle_selection_scene(engine::World& world, const FrontendContent& content) {
    engine::GameObject& canvas = screen_canvas(world, "VehicleSelectionCanvas");
    engine::Transform& root = canvas.transform();
    cover(world, "Background", root, palette::Backdrop);

    // Created without a parent, outside the canvas, so hiding any panel does not affect the
    // behaviour that runs the screen.
    engine::GameObject& manager = world.create_object("VehicleSelectionManager");
    VehicleSelection& screen = manager.add_component<VehicleSelection>();
    engine::AudioSource& sound = manager.add_component<engine::AudioSource>();
    sound.set_play_on_awake(false);
    screen.SoundSource = sound;

    // The top bar: back, title, balance.
    engine::Image& top =
        panel(world, "TopBar", root, palette::Band, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {1280, 96}});
    engine::Button& back = button(world, "VehicleBackButton", top.transform(), "返回", palette::Secondary,
                                  {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {20, 0}, .size = {170, 66}});
    label(world, "VehicleTitle", top.transform(), "选择战车", 44, {.size = {400, 70}}, engine::TextAnchor::MiddleCenter,
          palette::Gold);
    // The "$ 0" is a placeholder until the first update writes the saved balance.
    screen.totalEarningTxt = label(world, "VehicleBalanceText", top.transform(), "$ 0", 36,
                                   {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-28, 0}, .size = {320, 66}},
                                   engine::TextAnchor::MiddleRight, palette::Gold);

    // The showroom, one display per vehicle; the first shows until the player browses.
    engine::Image& showroom =
        panel(world, "Showroom", root, palette::Panel, {.position = {-190, 40}, .size = {720, 400}});
    const std::vector<VehicleContent>& vehicles = content.vehicles;
    // One display and one price are added per vehicle, in content order, and the later loop adds
    // the stats panels in the same order. An index has to mean the same vehicle in all three
    // lists, and it also selects the unlock key, so leaving out an entry in one of them would
    // shift everything after it.
    for (int i = 0; i < int(vehicles.size()); ++i) {
        engine::GameObject& display = build_display(world, showroom.transform(), i, vehicles[std::size_t(i)]);
        display.set_active(i == 0);
        screen.vehicleList.push_back(display.transform());
        screen.vehiclesPrice.push_back(vehicles[std::size_t(i)].price);
    }
    // The badge belongs to the showroom and not to a display, so a single one serves all vehicles
    // and is switched by the lock state alone.
    engine::Image& lock = panel(world, "Lock", showroom.transform(), palette::Danger,
                                {.anchor = {1, 1}, .pivot = {1, 1}, .position = {-16, -16}, .size = {150, 52}});
    label(world, "LockText", lock.transform(), "未解锁", 28, {.size = {150, 52}});
    screen.Lock = lock.game_object();
    // The two arrows mirror each other, 14 units in from the left and right edges. They stay
    // visible at the first and last vehicle, where the limits in PreviousVehicle and NextVehicle
    // make a press harmless.
    engine::Button& previous =
        button(world, "PreviousVehicleButton", showroom.transform(), "<", palette::Secondary,
               {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {14, -40}, .size = {70, 130}}, 48);
    engine::Button& next =
        button(world, "NextVehicleButton", showroom.transform(), ">", palette::Secondary,
               {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-14, -40}, .size = {70, 130}}, 48);
    screen.leftButton = previous;
    screen.rightButton = next;
    screen.vehiclePrice = label(world, "VehiclePrice", root, "", 46, {.position = {-190, -205}, .size = {500, 64}},
                                engine::TextAnchor::MiddleCenter, palette::Gold);

    // The panels hang from the root beside the showroom, so hiding a display does not hide its
    // ratings; they need a list of their own, which show_current switches along with the displays.
    for (int i = 0; i < int(vehicles.size()); ++i) {
        engine::GameObject& stats = build_stats(world, root, i, vehicles[std::size_t(i)]);
        stats.set_active(i == 0);
        screen.Specifications.push_back(stats);
    }

    // Buy and unlock-by-video for a locked vehicle, play for an unlocked one, in the same place.
    engine::Button& buy =
        button(world, "BuyButton", root, "购买", palette::Primary, {.position = {295, -250}, .size = {190, 84}}, 34);
    engine::Button& video = button(world, "VideoButton", root, "看视频解锁", palette::Reward,
                                   {.position = {505, -250}, .size = {190, 84}}, 26);
    // Play covers the ground of the other two: buy spans x 200 to 390 and video 410 to 600, while
    // play spans 200 to 600. They can overlap because refresh_display shows either the pair or
    // play.
    engine::Button& play = button(world, "VehiclePlayButton", root, "开始", palette::Primary,
                                  {.position = {400, -250}, .size = {400, 84}}, 40);
    screen.BuyButton = buy.game_object();
    screen.VideoButton = video.game_object();
    screen.playButton = play.game_object();

    engine::GameObject& poor = cover(world, "InsufficientCashPanel", root, palette::Dim).game_object();
    // The box has to stay the panel's first child, because ShowDialogs punches child 0. The title
    // and hint hang below the box and so scale with it.
    engine::Image& poor_box =
        panel(world, "InsufficientCashBox", poor.transform(), palette::Panel, {.size = {600, 260}});
    label(world, "InsufficientCashTitle", poor_box.transform(), "金币不足！", 46,
          {.position = {0, 46}, .size = {540, 70}}, engine::TextAnchor::MiddleCenter, palette::Gold);
    label(world, "InsufficientCashHint", poor_box.transform(), "完成关卡赚取金币，或观看视频解锁", 26,
          {.position = {0, -40}, .size = {540, 50}});
    poor.set_active(false);
    screen.insuficientCash = poor;

    // Raised both by Play and by the way back to the main menu. The screen has no step that takes
    // it down, since both go on to load another scene.
    engine::GameObject& loading = cover(world, "VehicleLoadingPanel", root, palette::Backdrop).game_object();
    label(world, "VehicleLoadingText", loading.transform(), "加载中…", 40, {.size = {400, 80}});
    loading.set_active(false);
    screen.LoadingPanel = loading;

    back.onClick.add_listener(&screen, &VehicleSelection::Bact_To_MainMenu);
    previous.onClick.add_listener(&screen, &VehicleSelection::PreviousVehicle);
    next.onClick.add_listener(&screen, &VehicleSelection::NextVehicle);
    // Buying uses the same method that Play falls back on for a locked vehicle, so both presses
    // end in a purchase or in the not-enough-money panel.
    buy.onClick.add_listener(&screen, &VehicleSelection::ShowDialogs);
    video.onClick.add_listener(&screen, &VehicleSelection::UnlockByVideo);
    play.onClick.add_listener(&screen, &VehicleSelection::Play);
}

}  // namespace frontend
