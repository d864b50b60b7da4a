// The button list asset "btnManager", which designers edit: any text as the file. A launch loads
// it or, for a value of the wrong type, logs which one and goes on without the list; either way
// every button of the first screens can be pressed.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_input.h"
#include "game/build/launch.h"
#include "game/channel_ads/ad_list.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::ScratchFolder folder;
    const std::filesystem::path assets =
        wf_fuzz::assets_with_resource(folder, "btnManager.json", {reinterpret_cast<const char*>(data), size});
    game::LaunchOptions options;
    options.data_folder = folder.path() / "phone";
    options.assets_folder = assets;
    game::Launch launch = game::launch(options);
    engine::World& world = *launch.world;
    world.run_frames(1);
    if (const auto list = channel_ads::load_btn_manager())
        wf_fuzz::check(list->按钮列表.size() == std::size_t(channel_ads::kADTypeCount), "one list per ad type");
    // Every button and toggle of the entry screen, then of the menu it leads to.
    for (int screen = 0; screen < 2; ++screen) {
        // Handles, taken before the first press: a press may load the next screen, and the
        // objects of this one go with it (their presses then reach nothing).
        std::vector<engine::Ref<engine::GameObject>> targets;
        for (engine::GameObject* go : world.all_objects(engine::IncludeInactive::No)) targets.emplace_back(*go);
        for (const engine::Ref<engine::GameObject>& target : targets) {
            world.queue_input([target] { engine::press(target); });
            world.step_frame();
        }
        world.run_seconds(3);
    }
    return 0;
}
