/*
 * Turns launch options into a running world with its first scene loaded. The order matters:
 * classes are registered first, services and the host are installed on the new world, and the
 * caller's hook runs before content is read. The passphrase and the scene list must both be in
 * place before the first scene loads.
 */
#include "game/build/launch.h"

#include <cstdlib>

#include "engine/launch/launch_services.h"
#include "game/build/behaviour_classes.h"
#include "game/build/scene_list.h"
#include "game/consent/privacy_passphrase.h"
#include "game/consent/privacy_text.h"

#ifndef WF_ASSETS_DIR
#define WF_ASSETS_DIR "assets"
#endif

namespace game {

const char* flavor_name(Flavor flavor) { return flavor == Flavor::Store ? "store" : "channel"; }

// Matches exactly and in lower case; on any other text it returns false and leaves out untouched.
bool parse_flavor(const std::string& text, Flavor& out) {
    if (text == "channel")
        out = Flavor::Channel;
    else if (text == "store")
        out = Flavor::Store;
    else
        return false;
    return true;
}

std::filesystem::path default_assets_folder() {
    // A variable that is set but empty counts as unset, so the built-in folder is used.
    if (const char* env = std::getenv("WRECKFIELD_ASSETS"); env && *env) return env;
    return WF_ASSETS_DIR;
}

Launch launch(const LaunchOptions& options,
              const std::function<void(engine::World&, standins::host::HostStandIn&)>& before_first_scene) {
    register_behaviour_classes();
    engine::WorldConfig config;
    config.data_folder = options.data_folder;
    config.assets_folder = options.assets_folder.empty() ? default_assets_folder() : options.assets_folder;
    config.platform = options.platform;
    config.seed = options.seed;
    config.frame_step = options.frame_step;

    Launch out;
    // Held on the heap, so the world's address stays the same when the Launch is moved to the
    // caller.
    out.world = std::make_unique<engine::World>(config);
    engine::World& world = *out.world;
    engine::install_launch_services(world);
    out.host = &standins::host::install_host(world);
    if (before_first_scene) before_first_scene(world, *out.host);
    world.trace().record(engine::TraceKind::Launch, flavor_name(options.flavor),
                         {engine::platform_kind_name(options.platform), std::to_string(options.seed)});
    std::shared_ptr<const Content> content = load_content(config.assets_folder);
    consent::PassphraseResult passphrase;
    // A passphrase given in the options wins; the file option and game.json are then not
    // consulted.
    if (options.privacy_passphrase)
        passphrase.passphrase = options.privacy_passphrase->copy();
    else
        passphrase = consent::resolve_privacy_passphrase(content->json, options.privacy_passphrase_file);
    consent::set_launch_privacy_passphrase(world, std::move(passphrase));
    // Moving content empties this pointer, so anything that reads it, like the passphrase step,
    // must come earlier.
    world.set_build_list(build_scene_list(options.flavor, std::move(content)));
    world.load_first_scene();
    return out;
}

}  // namespace game
