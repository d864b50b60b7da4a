#pragma once
// A launch of the game: a world on the phone's data folder with the host stand-in installed, the
// build's scene list for the chosen flavour, and the scene at build index 0 loaded, ready for its
// first frame. A launch is one process; the session runner starts each in its own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/consent/privacy_passphrase.h"
#include "standins/host/host_stand_in.h"

namespace game {

enum class Flavor { Channel, Store };

const char* flavor_name(Flavor flavor);
bool parse_flavor(const std::string& text, Flavor& out);

struct LaunchOptions {
    Flavor flavor = Flavor::Channel;
    engine::PlatformKind platform = engine::PlatformKind::Android;
    std::uint64_t seed = 0;
    std::filesystem::path data_folder;
    std::filesystem::path assets_folder;  // empty: the build's assets folder
    double frame_step = 1.0 / 60.0;
    // The privacy text's passphrase in place of the build's setting: given, or read from a file
    // (the passphrase wins when both are set); neither: the setting.
    std::shared_ptr<const consent::PrivacyPassphrase> privacy_passphrase;
    std::filesystem::path privacy_passphrase_file;
};

// The assets folder of this build (WRECKFIELD_ASSETS overrides it).
std::filesystem::path default_assets_folder();

struct Launch {
    std::unique_ptr<engine::World> world;
    standins::host::HostStandIn* host = nullptr;
};

// Creates the world and everything a launch has before its first frame, the privacy text's
// passphrase among them (read once here, and never logged). Sinks added to the
// trace by `before_first_scene` see the first scene's load. Throws what the world throws when the
// data folder cannot be used (an unreadable settings store, for one).
Launch launch(const LaunchOptions& options,
              const std::function<void(engine::World&, standins::host::HostStandIn&)>& before_first_scene = {});

}  // namespace game
