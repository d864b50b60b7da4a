// game.json, the build's tunables: any text as the file. The strict content check lists its
// problems without failing itself; a launch either refuses the file with an error that names it
// (a value of the wrong type), or starts (a missing or unparsable file is logged and the defaults
// apply) and then plays its first screens with the values it was given. Content the check passes
// is never refused by the launch.

#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/io/json_fields.h"
#include "engine/ui/ui_input.h"
#include "game/build/content_check.h"
#include "game/build/launch.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::ScratchFolder folder;
    const std::filesystem::path assets = folder.path() / "assets";
    std::filesystem::create_directories(assets);
    const std::string file = (assets / "game.json").string();
    const std::string text(reinterpret_cast<const char*>(data), size);
    wf_fuzz::write_file(file, text);
    const bool passes = game::check_content_text(text, file).empty();
    game::LaunchOptions options;
    options.data_folder = folder.path() / "phone";
    options.assets_folder = assets;
    game::Launch launch;
    try {
        launch = game::launch(options);
    } catch (const engine::DataFileError& e) {
        wf_fuzz::check(std::string(e.what()).rfind(file + ": ", 0) == 0, "the error names the file", e.what());
        wf_fuzz::check(!passes, "content the check passed is not refused by the launch", e.what());
        return 0;
    }
    engine::World& world = *launch.world;
    world.run_frames(2);
    for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::No)) {
        if (go->name() != "StartButton") continue;
        engine::Ref<engine::GameObject> button(*go);
        world.queue_input([button] { engine::press(button); });
        break;
    }
    world.run_seconds(5);
    return 0;
}
