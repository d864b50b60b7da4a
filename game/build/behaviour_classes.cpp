/*
 * Gives the engine each class's method table under a string name, so static operations can be
 * found by that name without an instance of the class.
 */
#include "game/build/behaviour_classes.h"

#include "engine/core/behaviour_classes.h"
#include "game/channel_ads/bad_word_test.h"
#include "game/channel_ads/zelk_ad_manager.h"

namespace game {

void register_behaviour_classes() {
    engine::register_behaviour_class("ZelkADManager", channel_ads::ZelkADManager::method_table());
    engine::register_behaviour_class("ZelkRewardManager", channel_ads::ZelkRewardManager::method_table());
    engine::register_behaviour_class("BadWordTest", channel_ads::BadWordTest::method_table());
}

}  // namespace game
