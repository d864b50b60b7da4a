#pragma once
// The cross-promotion's classes as scene files name them, with their scene-configured fields. The
// feeds take the launch's "promotion" section ({"content": "promotion"}) and complete its
// addresses for the launch (its server, or the streaming assets).

#include "engine/core/world.h"
#include "game/promotion/promotion_config.h"
#include "game/shared/scene_data/scene_classes.h"

namespace promotion {

class PromotionIconFeed;
class PromotionGifFeed;
class PromotionFullScreenFeed;

void register_scene_classes(shared::scene_data::SceneClasses& classes);

// What the feeds take of the launch's promotion settings `config` (launch_promotion_config): a
// path goes under its server, or under the streaming-assets folder when it names none (GIF paths
// then stay relative, which the GIF service reads from that folder itself).
void configure_feed(PromotionIconFeed& feed, const PromotionConfig& config, engine::World& world);
void configure_feed(PromotionGifFeed& feed, const PromotionConfig& config, engine::World& world);
void configure_feed(PromotionFullScreenFeed& feed, const PromotionConfig& config, engine::World& world);

}  // namespace promotion
