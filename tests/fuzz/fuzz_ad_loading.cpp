// The ad-loading overlay's look, the asset "AdLoading" that designers edit: any text as the file.
// A placement either shows the overlay made from it or, for a missing or wrongly typed value,
// logs which one and goes on without an overlay; either way the placement reaches the ad layer.

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ad_networks/ad_calling.h"
#include "game/build/launch.h"
#include "game/channel_ads/ad_load_warning.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::ScratchFolder folder;
    const std::filesystem::path assets =
        wf_fuzz::assets_with_resource(folder, "AdLoading.json", {reinterpret_cast<const char*>(data), size});
    game::LaunchOptions options;
    options.flavor = game::Flavor::Store;
    options.data_folder = folder.path() / "phone";
    options.assets_folder = assets;
    game::Launch launch = game::launch(options);
    engine::World& world = *launch.world;
    world.run_frames(2);
    if (channel_ads::AdLoadWarning* warning = channel_ads::AdLoadWarning::Instance()) {
        warning->CallAdWarning(ad_networks::AdType::EXIT);
        wf_fuzz::check(warning->game_object().active_self(), "the overlay shows");
    }
    // The overlay hides itself (or there is none); the placement's routine runs either way.
    world.run_seconds(120);
    if (channel_ads::AdLoadWarning::_instance)
        wf_fuzz::check(!channel_ads::AdLoadWarning::_instance->game_object().active_self(), "the overlay hid itself");
    return 0;
}
