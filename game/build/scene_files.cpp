#include "game/build/scene_files.h"

#include "game/ad_networks/scene_classes.h"
#include "game/behaviours/scene_classes.h"
#include "game/build/content.h"
#include "game/channel_ads/scene_classes.h"
#include "game/consent/scene_classes.h"
#include "game/frontend/scene_classes.h"
#include "game/gameplay/scene_classes.h"
#include "game/promotion/scene_classes.h"
#include "game/shared/scene_data/scene_classes.h"

#ifndef WF_ASSETS_DIR
#define WF_ASSETS_DIR "assets"
#endif

namespace game {

namespace fs = std::filesystem;

void register_scene_classes() {
    shared::scene_data::SceneClasses& classes = shared::scene_data::scene_classes();
    shared::scene_data::register_engine_classes(classes);
    shared::scene_data::register_shared_classes(classes);
    channel_ads::register_scene_classes(classes);
    ad_networks::register_scene_classes(classes);
    promotion::register_scene_classes(classes);
    frontend::register_scene_classes(classes);
    gameplay::register_scene_classes(classes);
    consent::register_scene_classes(classes);
    behaviours::register_scene_classes(classes);
}

namespace {

nlohmann::json optional_value(const auto& value) {
    if (!value) return nullptr;
    return *value;
}

nlohmann::json color(engine::Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

nlohmann::json scene_content(const Content& content) {
    nlohmann::json out = nlohmann::json::object();
    out["game_id"] = content.game_id;
    out["framework"] = {
        {"min_loading_time", content.framework.min_loading_time},
        {"timed_reminder", content.framework.timed_reminder},
        {"reminder_interval", optional_value(content.framework.reminder_interval)},
        {"reminder_survives_loads", optional_value(content.framework.reminder_survives_loads)},
    };
    out["ad_networks"] = {
        {"banner_position",
         content.ad_layer.banner_position == ad_networks::AdsUtils::BannerPosition::TOP ? "TOP" : "BOTTOM"},
        {"audience_interstitial_placement_id", content.ad_layer.audience_interstitial_placement_id},
        {"audience_rewarded_placement_id", content.ad_layer.audience_rewarded_placement_id},
    };
    nlohmann::json vehicles = nlohmann::json::array();
    for (const frontend::VehicleContent& v : content.frontend.vehicles)
        vehicles.push_back({{"name", v.name},
                            {"price", v.price},
                            {"paint", color(v.paint)},
                            {"speed", v.speed},
                            {"acceleration", v.acceleration},
                            {"handling", v.handling},
                            {"armour", v.armour},
                            // The ratings as the fill of a bar out of 10.
                            {"speed_fill", float(v.speed) / 10.0f},
                            {"acceleration_fill", float(v.acceleration) / 10.0f},
                            {"handling_fill", float(v.handling) / 10.0f},
                            {"armour_fill", float(v.armour) / 10.0f}});
    nlohmann::json levels = nlohmann::json::array();
    for (const frontend::LevelContent& l : content.frontend.levels)
        levels.push_back({{"name", l.name}, {"description", l.description}});
    out["frontend"] = {{"vehicles", vehicles}, {"levels", levels}};
    const promotion::PromotionConfig& p = content.promotion;
    const auto image = [](const promotion::PromotedImage& i) {
        return nlohmann::json{{"url", i.url}, {"product", i.product}};
    };
    nlohmann::json icons = nlohmann::json::array();
    for (const promotion::PromotedImage& i : p.icons) icons.push_back(image(i));
    out["promotion"] = {{"server", p.server},
                        {"rotate_icons", p.rotate_icons},
                        {"rotation_period", p.rotation_period},
                        {"icons", icons},
                        {"gifs", p.gifs},
                        {"full_screen", image(p.full_screen)}};
    nlohmann::json player_cars = nlohmann::json::array(), rival_cars = nlohmann::json::array();
    for (const gameplay::CarSpec& car : content.gameplay.player_cars) player_cars.push_back(car.name);
    for (const gameplay::CarSpec& car : content.gameplay.rival_cars) rival_cars.push_back(car.name);
    const engine::Vector3 gate = content.gameplay.checkpoint_size;
    out["gameplay"] = {{"player_cars", player_cars},
                       {"rival_cars", rival_cars},
                       {"checkpoint_size", nlohmann::json::array({gate.x, gate.y, gate.z})}};
    return out;
}

std::shared_ptr<const shared::scene_data::SceneLibrary> read_scene_files(const fs::path& assets_folder,
                                                                         const Content& content) {
    register_scene_classes();
    std::vector<fs::path> folders{assets_folder / "scenes"};
    const fs::path build_scenes = fs::path(WF_ASSETS_DIR) / "scenes";
    std::error_code ec;
    if (!fs::equivalent(folders.front(), build_scenes, ec)) folders.push_back(build_scenes);
    return shared::scene_data::SceneLibrary::read(folders, scene_content(content));
}

}  // namespace game
