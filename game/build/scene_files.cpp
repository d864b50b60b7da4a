/*
 * Turns a launch's content into JSON that scene files can refer to, and reads those files into one
 * library shared by the launches of a process. read_scene_files registers the scene classes, then
 * builds that JSON and a text stamp from the class registry's generation, the files and the JSON.
 * An equal stamp hands back the kept library; otherwise the folders are read again and checked for
 * the build's scenes. One mutex guards the kept library and its stamp, which change together.
 */
#include "game/build/scene_files.h"

#include <algorithm>
#include <mutex>

#include "game/ad_networks/scene_classes.h"
#include "game/behaviours/scene_classes.h"
#include "game/build/content.h"
#include "game/channel_ads/scene_classes.h"
#include "game/consent/scene_classes.h"
#include "game/frontend/scene_classes.h"
#include "game/gameplay/scene_classes.h"
#include "game/promotion/scene_classes.h"
#include "game/shared/scene_data/scene_classes.h"
#include "game/shared/scene_names.h"

namespace game {
namespace {

// The subsystems fill one shared registry. This runs once through call_once, so a subsystem with
// new scene classes needs its call here.
void register_all_classes() {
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

}  // namespace
}  // namespace game

#ifndef WF_ASSETS_DIR
// Used when the build defines no folder; being relative, it is resolved against the process's
// working directory.
#define WF_ASSETS_DIR "assets"
#endif

namespace game {

namespace fs = std::filesystem;

void register_scene_classes() {
    // Once a process: a library read keeps pointers to the classes' fields, and registering a
    // class again fills its fields anew, which would leave a kept library pointing at freed ones.
    static std::once_flag once;
    // Threads that arrive during the first call wait until it is done, and if it throws, the next
    // caller runs it again.
    std::call_once(once, register_all_classes);
}

namespace {

// Takes a value that tests as a bool and dereferences, as std::optional does. An empty one becomes
// null, so its key is still written.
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
    // Ratings go out twice: a speed of 7 gives a "speed" of 7 and a "speed_fill" of 0.7. Nothing
    // is clamped here, so 12 would give a fill of 1.2.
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
    // Only the cars' names go out, in the content's order. Their other values are therefore not in
    // the stamp, and a launch that changes just those still gets the kept library.
    nlohmann::json player_cars = nlohmann::json::array(), rival_cars = nlohmann::json::array();
    for (const gameplay::CarSpec& car : content.gameplay.player_cars) player_cars.push_back(car.name);
    for (const gameplay::CarSpec& car : content.gameplay.rival_cars) rival_cars.push_back(car.name);
    const engine::Vector3 gate = content.gameplay.checkpoint_size;
    out["gameplay"] = {{"player_cars", player_cars},
                       {"rival_cars", rival_cars},
                       {"checkpoint_size", nlohmann::json::array({gate.x, gate.y, gate.z})}};
    return out;
}

namespace {

// What the files of the folders are now: each file's path, size and time of change. Unchanged
// files read the same, so a process that launches again and again (the balance simulator, a
// check of many scripts) parses them once.
std::string files_stamp(const std::vector<fs::path>& folders) {
    std::string stamp;
    for (const fs::path& folder : folders) {
        // The path goes in even when the folder is missing or empty; a missing one sets the error
        // code, and the loop below does not run.
        stamp += folder.string() + "\n";
        std::error_code ec;
        std::vector<std::string> files;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const auto size = it->file_size(ec);
            const auto time = it->last_write_time(ec).time_since_epoch().count();
            files.push_back(it->path().string() + " " + std::to_string(size) + " " + std::to_string(time));
        }
        // Directory iteration has no fixed order; without the sort, unchanged files could give a
        // different stamp and be parsed again.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) stamp += f + "\n";
    }
    return stamp;
}

}  // namespace

std::shared_ptr<const shared::scene_data::SceneLibrary> read_scene_files(const fs::path& assets_folder,
                                                                         const Content& content) {
    register_scene_classes();
    std::vector<fs::path> folders{assets_folder / "scenes"};
    const fs::path build_scenes = fs::path(WF_ASSETS_DIR) / "scenes";
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so one folder written two ways is
    // listed once. On an error, such as a missing launch folder, the result is false and the
    // build's folder is added.
    if (!fs::equivalent(folders.front(), build_scenes, ec)) folders.push_back(build_scenes);
    const nlohmann::json named = scene_content(content);
    // The last library read, kept while its files, the content it named and the classes it was
    // checked against stay the same.
    static std::mutex mutex;
    static std::string last_stamp;
    static std::shared_ptr<const shared::scene_data::SceneLibrary> last;
    // Held through the read, so of two launches asking at once the second waits and can take the
    // first one's library.
    const std::lock_guard lock(mutex);
    // The JSON keeps its object keys sorted, so equal content dumps to equal text.
    const std::string stamp =
        std::to_string(shared::scene_data::scene_classes().generation()) + "\n" + files_stamp(folders) + named.dump();
    if (last && stamp == last_stamp) return last;
    std::shared_ptr<const shared::scene_data::SceneLibrary> library =
        shared::scene_data::SceneLibrary::read(folders, named);
    // Both first scenes, Entry and Consent, are required whichever flavour is launched.
    for (const char* scene :
         {shared::scenes::Entry, shared::scenes::Consent, shared::scenes::MainMenu, shared::scenes::PromotionGif,
          shared::scenes::HouseFullScreen, shared::scenes::vehicleSelection, shared::scenes::LevelSelection,
          shared::scenes::GamePlay, shared::scenes::GameOver})
        if (!library->scene(scene))
            throw engine::DataFileError((folders.front() / (std::string(scene) + ".json")).string() +
                                        ": the build's scene \"" + scene + "\" has no file here or in " +
                                        build_scenes.string());
    // Set only after the checks: when the read or a check throws, the earlier library and stamp
    // stay a matching pair, and the next call tries again.
    last = library;
    last_stamp = stamp;
    return library;
}

}  // namespace game
