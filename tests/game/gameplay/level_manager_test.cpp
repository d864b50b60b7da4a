// The level manager: the chosen level shown and its rivals spawned with their extra damage, the
// player's car built at the level's spawn point, the completion test (an equality), one result
// per level, the rivals' chase targets, and the counters a level starts with.

#include <cmath>
#include <set>

#include "game/frontend/vehicle_selection.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/countdown.h"
#include "game/gameplay/player_car_spawner.h"
#include "game/gameplay/update_target_tag.h"
#include "gameplay_fixture.h"
#include "kit/vehicle/ai_car_controller.h"
#include "kit/vehicle/car_camera.h"
#include "kit/vehicle/vehicle_kit.h"
#include "runner/autopilot/autopilot.h"

namespace {

using gameplay_test::GameplayFixture;
using gameplay_test::GameplayLaunch;
namespace names = gameplay::objects;

// Level 0 asks for three rivals and gets a third spawn point for them.
void three_rivals_on_level_0(nlohmann::json& json) {
    // Taken by reference, so both edits land in the configuration itself; a copy would be changed
    // and thrown away.
    nlohmann::json& level = json["gameplay"]["levels"][0];
    level["Enemy"] = 3;
    // The list has to grow together with Enemy: the test below reads one spawn point for each
    // rival, indices 0 to 2.
    level["rival_spawns"].push_back({{"at", {-40, 40}}, {"yaw", 90}});
}

class ThreeRivals : public GameplayFixture {
protected:
    // The edit goes to the base constructor, so the changed level numbers are in place before a
    // test body can start the level.
    ThreeRivals() : GameplayFixture(three_rivals_on_level_0) {}
};

TEST_F(ThreeRivals, Level0SpawnsItsRivalsUnderTheCarHolderWithTheirExtraDamage) {
    play_level(0);
    EXPECT_EQ(count_log("Level no  0"), 1);
    EXPECT_TRUE(object(names::level_root(0)).active_self());
    for (int other = 1; other < 10; ++other) EXPECT_FALSE(object(names::level_root(other)).active_self()) << other;

    const gameplay::Mission& mission = manager().missiondata[0];
    // An assertion that ends the test, because the loop below indexes rivals 0 to 2 and would read
    // past the end of a shorter list.
    ASSERT_EQ(rivals().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject& rival = *rivals()[i];
        EXPECT_EQ(rival.transform().parent(), manager().carHolder.get());
        EXPECT_EQ(health(rival).ExtraDamage, 10);
        auto* ai = rival.get_component<kit::vehicle::AiCarController>();
        EXPECT_EQ(ai->waypoint_container(), mission.WayPointContainer.get());
        // Compares rival i with spawn point i, so the order of spawning counts as well as the
        // places. The 0.05 leaves room for the little the car moves in the first steps.
        EXPECT_NEAR(rival.transform().position().x, mission.AISpawnPoints[i]->position().x, 0.05f)
            << "rival " << i << " starts at spawn point " << i;
    }
    EXPECT_EQ(manager().RemainingCars, 3);
    EXPECT_EQ(text(names::RemainingCarsText), "3");
    EXPECT_EQ(counters().missionTime, mission.matchtime);
    // The timer started from it, and stands still behind the mission panel after its first steps.
    EXPECT_NEAR(gameplay::Countdown::instance->timeLeft, mission.matchtime, 0.05f);
    // Read after the first steps have run, then compared exactly two seconds later: a single
    // further tick of the timer would fail the test.
    const float frozen = gameplay::Countdown::instance->timeLeft;
    seconds(2);
    EXPECT_EQ(gameplay::Countdown::instance->timeLeft, frozen);
}

TEST_F(GameplayFixture, ThePlayersCarStartsAtTheLevelsSpawnPointReadyToDrive) {
    play_level(3);
    EXPECT_EQ(count_log("car0"), 1) << "the first vehicle";
    kit::vehicle::CarController* car = player_car();
    // Everything below goes through this pointer, so the test stops here if no car was built.
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->game_object().name(), "Hatchback(Clone)");
    EXPECT_TRUE(car->game_object().compare_tag(shared::tags::Player));
    EXPECT_EQ(car->transform().parent(), manager().carHolder.get());
    const engine::Transform& spawn = *manager().PlayerSpawnPoint[3];
    // Only x and z are compared. The height is left out, so the car may settle on its wheels
    // without failing the test.
    EXPECT_NEAR(car->transform().position().x, spawn.position().x, 1e-3f);
    EXPECT_NEAR(car->transform().position().z, spawn.position().z, 1e-3f);
    EXPECT_NEAR(kit::vehicle::yaw_of(car->transform().rotation()), kit::vehicle::yaw_of(spawn.rotation()), 1e-2f);
    EXPECT_TRUE(car->controllable());
    EXPECT_TRUE(car->engine_running());
    EXPECT_EQ(health(car->game_object()).ExtraDamage, 0) << "no reduction from level 3 on";
    // The showroom orbit circles the car while it stands behind the mission panel.
    auto* orbit = object(names::MainCamera).get_component<kit::vehicle::CarSelectionOrbit>();
    EXPECT_TRUE(orbit->enabled());
    EXPECT_TRUE(orbit->orbiting());
}

TEST(LevelManager, RivalsTakeTheLevelsExtraDamageAndThePlayerTakes5LessOnTheFirstThree) {
    // Indexed by level. Level 2 is where the two rules part: its rivals already drop to 5 while
    // the player still has -5, and from level 3 on the player has 0.
    const int rival_extra[] = {10, 10, 5, 5, 2, 0, 0, 0, 0, 0};
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        // A new launch for each level, so no cars, counters or saved values of one level reach the
        // next.
        GameplayLaunch launch;
        launch.play_level(level);
        const auto rivals = launch.rivals();
        EXPECT_EQ(int(rivals.size()), launch.manager().missiondata[std::size_t(level)].Enemy);
        for (engine::GameObject* rival : rivals) EXPECT_EQ(launch.health(*rival).ExtraDamage, rival_extra[level]);
        // The levels count from 0, so the first three are 0, 1 and 2.
        EXPECT_EQ(launch.health(launch.player_car()->game_object()).ExtraDamage, level <= 2 ? -5 : 0);
    }
}

TEST_F(GameplayFixture, ALevelWhoseCheckpointsAreReachedFirstCompletesOnTheCheckpoints) {
    play_level(0);
    start_driving();
    runner::engage_autopilot(world(), runner::AutopilotGoal::Checkpoints);
    // The goal is read from the mission rather than written as a number, so the test still holds
    // when the level's configuration changes.
    const int chasepoint = manager().missiondata[0].chasepoint;
    ASSERT_TRUE(run_until([&] { return counters().checkPoints == chasepoint; }, 60));
    // With no rival wrecked, the completion that follows can come from the checkpoints alone.
    EXPECT_EQ(counters().destroyedCars, 0);
    // The two waits bracket the delay between the last checkpoint and the dialog: still hidden
    // after 0.95 s, shown by 1.05 s, so about one second.
    seconds(0.95);
    EXPECT_FALSE(active(names::LevelCompleteDialog));
    seconds(0.1);
    EXPECT_TRUE(active(names::LevelCompleteDialog));
    EXPECT_FALSE(active(names::LevelFailedDialog));
}

// Both goals, as a player takes a chance: the checkpoint, until a rival is clearly nearer than it,
// and back to the checkpoint only once it is clearly nearer again.
TEST_F(GameplayFixture, TheAutopilotOfBothGoalsRamsARivalOnlyWhenItIsClearlyNearer) {
    play_level(0);
    start_driving();
    runner::Autopilot* pilot = runner::engage_autopilot(world(), runner::AutopilotGoal::Both);
    ASSERT_NE(pilot, nullptr);
    const engine::Vector3 here = player_car()->transform().position();
    const auto* gate = world().find_object_of_type<gameplay::CHECKPOINT>();
    ASSERT_NE(gate, nullptr);
    const engine::Vector3 gate_at = gate->transform().position();
    // Distance on the ground plane. Height is ignored here and in the goal check below, so a gate
    // placed higher or lower than the car changes nothing.
    const float to_gate = std::hypot(gate_at.x - here.x, gate_at.z - here.z);
    engine::GameObject* rival = rivals().at(0);
    // Moved 500 units off along both axes, the other rivals are too far to be the nearest, which
    // leaves one rival to weigh against the gate.
    for (engine::GameObject* other : rivals())  // the others far away
        if (other != rival) other->transform().set_position({here.x + 500, here.y, here.z + 500});
    // Places the rival at a chosen distance along negative x, measured from where the player's car
    // stood at the start. Its velocity is cleared so that speed from earlier driving does not
    // carry it off that spot.
    const auto rival_at = [&](float distance) {
        rival->transform().set_position({here.x - distance, here.y, here.z});
        if (auto* body = rival->get_component<kit::vehicle::Rigidbody>()) body->set_velocity({});
    };
    // Asks the pilot for its target and names it by position: within 0.5 of the gate it is the
    // gate, and any other place is taken to be the rival. The results are C strings, hence the
    // string comparisons below.
    const auto goal = [&] {
        engine::Vector3 at;
        EXPECT_TRUE(pilot->target(at));
        return std::hypot(at.x - gate_at.x, at.z - gate_at.z) < 0.5f ? "gate" : "rival";
    };
    // The order of these four steps matters, because the pilot's answer depends on its last
    // choice. At 0.9 of the gate's distance it stays with the gate, and 0.5 turns it to the rival.
    // At 1.2 it stays with the rival although the gate is now nearer, and 2.0 turns it back.
    // Without that margin two near-equal distances would make it swing between the goals.
    rival_at(0.9f * to_gate);  // nearer, but not by much
    EXPECT_STREQ(goal(), "gate");
    rival_at(0.5f * to_gate);
    EXPECT_STREQ(goal(), "rival");
    rival_at(1.2f * to_gate);  // farther, but not by much
    EXPECT_STREQ(goal(), "rival");
    rival_at(2.0f * to_gate);
    EXPECT_STREQ(goal(), "gate");
}

TEST_F(GameplayFixture, TheCompletionTestIsAnEqualitySoACountThatJumpsPastItCompletesNothing) {
    play_level(0);
    start_driving();
    const gameplay::Mission& mission = manager().missiondata[0];
    struct Case {
        int destroyed, checkpoints;
        bool completes;
    };
    // Neither goal met, both overshot, one overshot with the other met exactly, and the rivals met
    // with no checkpoint at all. The last two show that one exact match is enough, whatever the
    // other count is.
    const Case cases[] = {
        {mission.Enemy - 1, mission.chasepoint - 1, false},
        {mission.Enemy + 1, mission.chasepoint + 1, false},
        {mission.Enemy + 1, mission.chasepoint, true},
        {mission.Enemy, 0, true},
    };
    for (const Case& c : cases) {
        counters().destroyedCars = c.destroyed;
        counters().checkPoints = c.checkpoints;
        manager().checkMission();
        // Looks at the pending call and not at the dialog, so no time has to pass between the
        // cases.
        EXPECT_EQ(manager().is_invoking("CompleteDialog"), c.completes) << c.destroyed << " rivals, " << c.checkpoints;
        // Drops the call a completing case has scheduled; left pending, it would make the next
        // case look complete.
        manager().cancel_invoke();
    }
}

TEST_F(GameplayFixture, ASecondCompletionWhileTheDialogIsPendingShowsTheSameDialogOnce) {
    play_level(0);
    start_driving();
    // The balance before the level is kept, so the check at the end measures only what this level
    // paid.
    const int before = prefs().get_int(shared::keys::TotalEarning);
    manager().EnableCompleteDialog();
    // The second request comes while the first is still waiting out its delay of about a second.
    seconds(0.5);
    manager().EnableCompleteDialog();
    // At 1.1 s in all, the first dialog is up and has frozen game time, with the second call still
    // about half a second short of its turn.
    seconds(0.6);
    ASSERT_TRUE(active(names::LevelCompleteDialog));
    // The dialog's restart unfreezes the game before the reload, which lets the second showing come.
    press(std::string("Complete") + names::RestartButton);
    // Long enough for that remaining half second to run out, so the next check finds the second
    // call used up, not merely still waiting.
    seconds(0.6);
    EXPECT_FALSE(manager().is_invoking("CompleteDialog"));
    int finishes = 0;
    // Each opening of the dialog would ask the host for its finish placement, so the number of
    // these calls is the number of openings.
    for (const std::string& call : host_calls()) finishes += call == "ShowADOnFinish";
    EXPECT_EQ(finishes, 1);
    // No checkpoint was reached and no rival wrecked, so the reward is the mission bonus alone.
    EXPECT_EQ(prefs().get_int(shared::keys::TotalEarning), before + gameplay::CustomGameManager::kMissionReward)
        << "paid once";
}

TEST_F(GameplayFixture, ALevelHasOneResultTheDialogThatComesSecondStaysHidden) {
    play_level(0);
    start_driving();
    manager().EnableCompleteDialog();
    seconds(0.5);
    manager().EnableFailedDialog();  // wrecked half a second later
    seconds(0.6);
    ASSERT_TRUE(active(names::LevelCompleteDialog));
    // The dialog's restart unfreezes the game before the reload, so the failure's showing comes.
    press(std::string("Complete") + names::RestartButton);
    // The failure was asked for half a second after the completion and still had that much to wait
    // when the game froze; 0.6 s brings it to its turn.
    seconds(0.6);
    EXPECT_FALSE(manager().is_invoking("FailedDialog"));
    EXPECT_FALSE(active(names::LevelFailedDialog));
    EXPECT_TRUE(active(names::LevelCompleteDialog));
}

TEST_F(GameplayFixture, ALevelOutsideTheTenGetsNoRivalsNoTimeOfItsOwnAndNeverCompletes) {
    // Has to be set before the level starts, since the countdown takes its starting time from it.
    counters().missionTime = 75;  // left by an earlier level of this launch
    // The levels run from 0 to 9, so 10 is the first index outside them.
    play_level(10);
    EXPECT_TRUE(rivals().empty());
    for (int level = 0; level < 10; ++level) EXPECT_FALSE(object(names::level_root(level)).active_self());
    EXPECT_EQ(counters().missionTime, 75);
    EXPECT_NEAR(gameplay::Countdown::instance->timeLeft, 75, 0.05f);
    EXPECT_FALSE(object(names::Checkpoint).active_self()) << "no positions, no checkpoint";
    ASSERT_NE(player_car(), nullptr) << "the car is still built, at the spawner's own place";
    EXPECT_EQ(text(names::RemainingCarsText), "0");
    start_driving();
    // Zero is the telling value: a level without a mission has goals of 0, which an equality test
    // alone would take as met.
    counters().checkPoints = 0;
    counters().destroyedCars = 0;
    manager().checkMission();
    EXPECT_FALSE(manager().is_invoking("CompleteDialog"));
}

TEST_F(GameplayFixture, ALevelStartsWithBothCountersAtZeroWhateverTheLastOneLeft) {
    // A level left through the pause menu's home button keeps its counts until the next starts.
    counters().destroyedCars = 2;
    counters().checkPoints = 3;
    play_level(1);
    EXPECT_EQ(counters().destroyedCars, 0);
    EXPECT_EQ(counters().checkPoints, 0);
}

TEST_F(ThreeRivals, EveryFiveSecondsARivalChasesAnotherCarOfTheLevelNeverItself) {
    play_level(0);
    start_driving();
    runner::engage_autopilot(world(), runner::AutopilotGoal::Checkpoints);
    // Held as engine references, not plain pointers, because a rival may be gone before the last
    // round; the loop below tests each one and skips those.
    std::vector<engine::Ref<kit::vehicle::AiCarController>> ais;
    for (engine::GameObject* rival : rivals()) ais.emplace_back(rival->get_component<kit::vehicle::AiCarController>());
    seconds(4.9);
    for (const auto& ai : ais) EXPECT_EQ(ai->chase_target(), nullptr) << "nothing to chase for the first 5 s";
    std::set<const engine::Transform*> picked;
    for (int round = 0; round < 8; ++round) {
        // One switching interval per round, so each round looks at a new pick. Eight rounds of
        // three rivals give up to 24 picks.
        seconds(gameplay::kTargetSwitchSeconds);
        for (const auto& ai : ais) {
            if (!ai) continue;
            const engine::Transform* target = ai->chase_target();
            ASSERT_NE(target, nullptr);
            EXPECT_NE(target, &ai->transform()) << "a rival never chases itself";
            // Being a child of the car holder is what makes the target a car of this level, the
            // player's included.
            EXPECT_EQ(target->parent(), manager().carHolder.get());
            picked.insert(target);
        }
    }
    // Four cars can be picked, three rivals and the player's. Asking for three different ones
    // leaves room for chance and still fails a rule that keeps to one or two.
    EXPECT_GE(picked.size(), 3u) << "the picks range over the level's cars";
}

TEST_F(GameplayFixture, ARivalLeftAloneKeepsTheTargetItHad) {
    play_level(0);
    start_driving();
    engine::GameObject& last = *rivals()[0];
    // Leaves this rival as the one active car, so there is nobody else to pick when the interval
    // has passed.
    only_cars({&last});
    seconds(gameplay::kTargetSwitchSeconds + 0.1);
    const engine::Transform* target = last.get_component<kit::vehicle::AiCarController>()->chase_target();
    // No target and an earlier target both pass; what is ruled out is the rival chasing itself.
    EXPECT_NE(target, &last.transform());
    // Every other car gone from the holder: no pick at all.
    for (engine::Transform* car : manager().carHolder->children())
        if (car != &last.transform()) world().destroy(car->game_object());
    seconds(gameplay::kTargetSwitchSeconds + 0.1);
    EXPECT_NE(last.get_component<kit::vehicle::AiCarController>()->chase_target(), &last.transform());
}

}  // namespace

namespace {

TEST(PlayerCarSpawner, EachOfTheEightVehiclesIsSpawnedAsItsOwnTemplate) {
    // The log texts as they are written, matched literally: vehicle 5 logs a bare "5" while the
    // others carry the "car" prefix.
    const char* logs[] = {"car0", "car1", "car2", "car3", "car4", "5", "car6", "car7"};
    for (int vehicle = 0; vehicle < 8; ++vehicle) {
        SCOPED_TRACE(vehicle);
        GameplayLaunch launch;
        *frontend::VehicleSelection::activeObjectIdx = vehicle;
        // The choice above is stored before the level starts, because the spawner takes it over
        // while the level is set up.
        launch.play_level(5);
        auto* spawner = launch.object(names::CarSelection).get_component<gameplay::PlayerCarSpawner>();
        EXPECT_EQ(spawner->selectedIndex, vehicle);
        ASSERT_NE(launch.player_car(), nullptr);
        // The suffix marks an instantiated copy, so the name shows both which template was used
        // and that the template itself is not what drives.
        EXPECT_EQ(launch.player_car()->game_object().name(),
                  spawner->spawnableVehicles[std::size_t(vehicle)] + "(Clone)");
        EXPECT_EQ(launch.count_log(logs[vehicle]), 1);
    }
}

TEST(PlayerCarSpawner, AVehicleOutsideTheEightKeepsTheScenesChoice) {
    GameplayLaunch launch;
    *frontend::VehicleSelection::activeObjectIdx = 11;
    launch.play_level(5);
    auto* spawner = launch.object(names::CarSelection).get_component<gameplay::PlayerCarSpawner>();
    // The stored 11 is passed over and the index the scene came with, 0, stays. Used as it is, 11
    // would read past the eight templates.
    EXPECT_EQ(spawner->selectedIndex, 0);
    ASSERT_NE(launch.player_car(), nullptr);
    EXPECT_EQ(launch.player_car()->game_object().name(), "Hatchback(Clone)");
}

}  // namespace
