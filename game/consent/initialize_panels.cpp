#include "game/consent/initialize_panels.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/consent/streaming_picture.h"

namespace consent {

namespace {

// The picture's location, logged in both forms where they differ.
std::string logged_location(engine::World& world, const char* name) {
    const std::string path = streaming_asset_path(world, name);
    engine::log(path);
    const std::string location = web_location(world, path);
    if (location != path) engine::log(location);
    return location;
}

}  // namespace

void InitializePanels::awake() {
    imagePath1 = logged_location(world(), streaming_files::PrivacyPanel);
    start_routine(load_streaming_picture(imagePath1, PrivacyPanel, [this](const auto&) {
        if (engine::GameObject* panel = PrivacyPanel.get()) panel->set_active(true);
    }));
    imagePath2 = logged_location(world(), streaming_files::WithdrawPanel);
    start_routine(load_streaming_picture(imagePath2, WithdrawPanel));
}

}  // namespace consent
