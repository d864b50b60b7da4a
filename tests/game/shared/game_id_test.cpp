// GameId stores the game's identifier at creation, so a behaviour of the same scene that reads it
// in its first frame finds it, whatever the order of the objects in the scene.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/behaviour.h"
#include "game/shared/game_id.h"
#include "game/shared/settings_keys.h"
#include "test_world.h"

namespace {

class ReadsGameIdAtStart : public engine::Behaviour {
public:
    std::string* seen = nullptr;
    void start() override { *seen = shared::prefs().get_string(shared::keys::GameId); }
};

TEST(GameIdTest, StoredAtCreationBeforeAnyFirstFrame) {
    wf_test::TestWorld tw;
    std::string seen = "unset";
    tw.launch({{"Entry", [&](engine::World& w, engine::Scene&) {
                    // The reader comes first in the scene: creation of every object still comes
                    // before any first frame.
                    w.create_object("Reader").add_component<ReadsGameIdAtStart>().seen = &seen;
                    w.create_object("GameId").add_component<shared::GameId>().gameid = "wf-demo";
                }}});
    EXPECT_EQ(tw->settings().get_string(shared::keys::GameId), "wf-demo");
    tw.frames(1);
    EXPECT_EQ(seen, "wf-demo");
    EXPECT_TRUE(tw.logged("wf-demo"));
    const auto writes = tw.events(engine::TraceKind::SettingsWrite);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].name, "GameId");
}

TEST(GameIdTest, VehicleKeysAreOneBasedAndEightOfThem) {
    EXPECT_EQ(shared::keys::vehicle_key(0), "Vehicle1");
    EXPECT_EQ(shared::keys::vehicle_key(7), "Vehicle8");
    for (int index : {-1, 8, 100}) EXPECT_FALSE(shared::keys::has_vehicle_key(index)) << index;
    for (int index : {0, 7}) EXPECT_TRUE(shared::keys::has_vehicle_key(index)) << index;
}

}  // namespace
