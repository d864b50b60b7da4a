#pragma once
// The build's content: the tunables in assets/game.json, read and parsed once per launch, each
// subsystem's section into the type of the subsystem that reads it (the channel framework's
// settings, the ad network layer's, the front end's vehicles, prices and level texts, the gameplay
// section's cars and levels, the promotion settings), and shared by every scene builder of that
// launch. A missing or unparsable file is logged (a syntax error with its line and column) and the
// build's defaults apply; a value of the wrong type throws engine::DataFileError naming the file
// and the key, and the launch stops. The runner checks the content strictly before it launches
// anything (content_check.h), so its launches meet neither. The scene files under assets/scenes/
// are read with it (game/build/scene_files.h).

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ad_networks/ad_layer_settings.h"
#include "game/channel_ads/framework_settings.h"
#include "game/frontend/frontend_content.h"
#include "game/gameplay/gameplay_content.h"
#include "game/promotion/promotion_config.h"
#include "game/shared/scene_data/scene_document.h"

namespace game {

struct Content {
    // The whole file, for what a launch reads from it once and keeps elsewhere (the privacy
    // text's passphrase, consent/privacy_passphrase.h).
    nlohmann::json json = nlohmann::json::object();
    std::string file = "game.json";  // the file, as messages name it
    std::string game_id = "wreckfield";
    channel_ads::FrameworkSettings framework;  // "framework"
    frontend::FrontendContent frontend;        // "frontend"
    gameplay::GameplayContent gameplay;        // "gameplay"
    ad_networks::AdLayerSettings ad_layer;     // "ad_networks"
    promotion::PromotionConfig promotion;      // "promotion"
    // Every scene of the build, as assets/scenes/ (and the launch's assets folder) write them.
    std::shared_ptr<const shared::scene_data::SceneLibrary> scenes;
};

std::shared_ptr<const Content> load_content(const std::filesystem::path& assets_folder);

}  // namespace game
