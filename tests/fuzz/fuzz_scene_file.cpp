// A scene file of a designer's content: any text as the main menu's file of an assets folder, the
// build's own scenes for the others. Reading the folder either takes it or refuses it with
// located errors (every line "FILE:LINE:COLUMN: ..."); a menu it takes is built, and its first
// frames run, without a crash.

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/io/json_fields.h"
#include "game/build/content.h"
#include "game/build/launch.h"
#include "game/shared/scene_names.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::ScratchFolder folder;
    const std::filesystem::path assets = folder.path() / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::copy_file(std::filesystem::path(WF_SOURCE_DIR) / "assets" / "game.json", assets / "game.json");
    wf_fuzz::write_file(assets / "scenes" / "MainMenu.json", {reinterpret_cast<const char*>(data), size});
    try {
        game::load_content(assets);
    } catch (const engine::DataFileError& e) {
        std::istringstream lines(e.what());
        for (std::string line; std::getline(lines, line);)
            wf_fuzz::check(line.find(".json:") != std::string::npos, "every error names its file and place");
        return 0;
    }
    game::LaunchOptions options;
    options.data_folder = folder.path() / "phone";
    options.assets_folder = assets;
    game::Launch launch = game::launch(options);
    launch.world->load_scene(shared::scenes::MainMenu);
    launch.world->run_frames(3);
    return 0;
}
