/*
 * Takes each name from the constant of the class that declares it, so the lists follow when a
 * constant changes.
 */
#include "game/build/names_in_play.h"

#include "game/channel_ads/bad_word_test.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/channel_ads/zelk_pause_panel_manager.h"

namespace game {

NamesMadeInPlay names_made_in_play() {
    return {{channel_ads::ZelkRewardManager::ObjectName, channel_ads::BadWordTest::ObjectName},
            {channel_ads::Zelk_PausePanelManager::Zelk_TYPE}};
}

}  // namespace game
