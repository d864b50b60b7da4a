#pragma once
// The build's content: the tunables in assets/game.json (game id, the channel framework's
// settings, the selection screens' vehicles, prices and level texts, the gameplay section's cars
// and levels). It is read and parsed once per launch and shared by every scene builder of that
// launch, which reads it again at each load of its scene. A missing or unparsable file is logged
// and the build's defaults apply; a value of the wrong type, here or when a scene builder reads
// it, throws engine::DataFileError naming the file and the key.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/json_fields.h"
#include "game/build/frontend_content.h"
#include "game/build/gameplay_content.h"

namespace game {

struct Content {
    nlohmann::json json = nlohmann::json::object();  // the whole file
    std::string file = "game.json";                  // the file, as messages name it
    std::string game_id = "wreckfield";
    // The "frontend" section: the selection screens' vehicles and level texts.
    FrontendContent frontend;

    // The "framework" section: the channel framework's tunables; an empty object when absent.
    const nlohmann::json& framework() const;
    // Where a key of that section is, for the messages of a wrongly typed value.
    engine::JsonPlace framework_place() const { return {file, "framework"}; }

    // The "gameplay" section, read when the content is loaded: cars and levels.
    GameplayContent gameplay;
};

std::shared_ptr<const Content> load_content(const std::filesystem::path& assets_folder);

}  // namespace game
