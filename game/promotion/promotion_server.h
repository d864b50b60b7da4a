#pragma once
// A launch may name the server of its promotion images in place of the build's setting (the
// "server" of game.json's promotion section): a staging server, or the session runner's loopback
// server. Whoever starts the launch puts this service into the world before the first scene is
// built; the promotion's feeds read it there as the scene is built.

#include <string>

#include "engine/core/world.h"
#include "game/promotion/promotion_config.h"

namespace promotion {

struct PromotionServerOverride {
    std::string url;  // "http://127.0.0.1:PORT"; paths of the settings go under it
};

// The build's promotion settings `settings` (the launch's one reading of them), with the server the
// launch names in place of the build's, if it names one.
inline PromotionConfig launch_promotion_config(engine::World& world, const PromotionConfig& settings) {
    PromotionConfig config = settings;
    if (const auto* server = world.services().find<PromotionServerOverride>()) config.server = server->url;
    return config;
}

}  // namespace promotion
