// The level's milestones and panels in the trace: a level played to each of its four ends shows
// its milestones in order with the level's own numbers, and the level's panels (the mission panel,
// the pause menu, the result dialogs) each show and hide once.

#include <functional>
#include <ostream>

#include "game/gameplay/countdown.h"
#include "game/gameplay/result_dialogs.h"
#include "gameplay_fixture.h"
#include "runner/autopilot/autopilot.h"

namespace {

using gameplay_test::GameplayFixture;
using gameplay_test::GameplayLaunch;
namespace names = gameplay::objects;

// An event as the tests compare it: its name, and its detail and args.
struct Seen {
    std::string name;
    std::vector<std::string> args;
    std::string detail;
    // Compares name, args and detail together. The tests compare whole lists of events, which
    // needs this operator.
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print events readably: a shown panel comes out as "mission shown()",
// and a lost level as "result(lost, 0)".
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    out << s.name << (s.detail.empty() ? "" : " " + s.detail) << "(";
    for (std::size_t i = 0; i < s.args.size(); ++i) out << (i ? ", " : "") << s.args[i];
    return out << ")";
}

std::vector<Seen> seen(const GameplayLaunch& launch, engine::TraceKind kind) {
    std::vector<Seen> out;
    // Seen is filled in its own order, name, args, detail. The trace's order is kept, which the
    // comparisons rely on.
    for (const engine::TraceEvent& e : launch.events(kind)) out.push_back({e.name, e.args, e.detail});
    return out;
}

// The ui events of these panels, in order.
std::vector<Seen> panels(const GameplayLaunch& launch, std::initializer_list<const char*> names) {
    std::vector<Seen> out;
    // The outer loop walks the trace, so the result follows the order of the events and not the
    // order in which the names were passed.
    for (const Seen& s : seen(launch, engine::TraceKind::Ui))
        for (const char* name : names)
            if (s.name == name) out.push_back(s);
    return out;
}

std::string num(int n) { return std::to_string(n); }

// The level's mission as the milestones give its numbers.
struct Numbers {
    // The level counts from 0 here; the conversion to the number a player sees is made in
    // started().
    int level = 0, rivals = 0, checkpoints = 0;
    // Kept as text, because the milestone carries the time already formatted and it is compared as
    // a string.
    std::string seconds;
};

Seen started(const Numbers& n) {
    // The milestone counts levels from 1, so level index 0 is given as "1" and index 2 as "3".
    return {"started", {num(n.level + 1), num(n.rivals), num(n.checkpoints), n.seconds}, ""};
}

struct EndCase {
    const char* what;
    int level;
    // Plays the level from its start to the end the case is about; returns the milestones it
    // expects after `started`.
    std::function<std::vector<Seen>(GameplayLaunch&, const Numbers&)> play;
    // The dialog object this end should open. The test derives from it which of the two panel
    // events to expect.
    const char* dialog;
};

// Wrecks `car` by a hit of the kit's: `hitter` runs into it at 15 m/s with its health at 5.
void wreck(GameplayLaunch& l, engine::GameObject& hitter, engine::GameObject& car) {
    // With 5 left, one hit is enough. A full health bar would make the result depend on how much
    // damage a single ram does.
    l.health(car).CurrentHealth = 5;
    // A failed assertion leaves only this helper and not the test that called it; the milestones
    // compared later then fail as well.
    ASSERT_TRUE(l.ram(hitter, car, 15.0f));
}

const EndCase end_cases[] = {
    {"won by its checkpoints, driven there by the autopilot", 0,
     [](GameplayLaunch& l, const Numbers& n) {
         // This goal makes the pilot go for checkpoints alone. A rival wrecked on the way would
         // add a milestone and a reward that the expected list does not have.
         runner::engage_autopilot(l.world(), runner::AutopilotGoal::Checkpoints);
         EXPECT_TRUE(l.run_until([&] { return l.active(names::LevelCompleteDialog); }, 90));
         std::vector<Seen> want;
         // One event per checkpoint, counting up from 1 to the goal, with the goal repeated in
         // each.
         for (int i = 1; i <= n.checkpoints; ++i) want.push_back({"checkpoint", {num(i), num(n.checkpoints)}, ""});
         want.push_back({"result",
                         {"won", num(n.checkpoints * gameplay::kRewardPerCheckpoint +
                                     gameplay::CustomGameManager::kMissionReward)},
                         ""});
         return want;
     },
     names::LevelCompleteDialog},
    {"won by wrecking its rivals, one hit each, the last one hit twice in its frame", 0,
     [](GameplayLaunch& l, const Numbers& n) {
         engine::GameObject& player = l.player_car()->game_object();
         // The list is taken before the cars are switched off below, and it is what the loop uses
         // to bring them back one by one.
         const std::vector<engine::GameObject*> rivals = l.rivals();
         EXPECT_EQ(int(rivals.size()), n.rivals);
         l.only_cars({&player});
         std::vector<Seen> want;
         for (std::size_t i = 0; i < rivals.size(); ++i) {
             engine::GameObject& rival = *rivals[i];
             // Copied before the hit, since the wreck may take the car and its name away.
             const std::string name = rival.name();
             rival.set_active(true);  // one rival at a time beside the player's car
             // All but the last are rammed. The last gets two direct hits with no frame between
             // them: the first takes its health from 5 to below 0, and the second must not count
             // the wreck again.
             if (i + 1 < rivals.size()) {
                 wreck(l, player, rival);
             } else {
                 l.health(rival).CurrentHealth = 5;
                 l.health(rival).ApplyDamagPlayer(20);
                 l.health(rival).ApplyDamagPlayer(20);
             }
             want.push_back({"rival_wrecked", {name, num(int(i) + 1), num(n.rivals)}, ""});
         }
         // Two seconds cover the delay of about one second between the last wreck and the dialog.
         EXPECT_TRUE(l.run_until([&] { return l.active(names::LevelCompleteDialog); }, 2));
         want.push_back(
             {"result",
              {"won", num(n.rivals * gameplay::kRewardPerRival + gameplay::CustomGameManager::kMissionReward)},
              ""});
         return want;
     },
     names::LevelCompleteDialog},
    {"lost on time, the timer running out with nobody near", 1,
     [](GameplayLaunch& l, const Numbers&) {
         // With no rival active, nothing can wreck the player's car before the timer runs out.
         l.only_cars({&l.player_car()->game_object()});
         // Shortens the wait: the timer has half a second left, whatever time the level gives.
         gameplay::Countdown::instance->timeLeft = 0.5f;
         EXPECT_TRUE(l.run_until([&] { return l.active(names::LevelFailedDialog); }, 2));
         // No checkpoint and no wreck were counted, and a loss has no mission bonus, so the reward
         // is 0.
         return std::vector<Seen>{{"time_up", {}, ""}, {"result", {"lost", "0"}, ""}};
     },
     names::LevelFailedDialog},
    {"lost by the player's car wrecked by a rival's hit", 7,
     [](GameplayLaunch& l, const Numbers&) {
         engine::GameObject& player = l.player_car()->game_object();
         engine::GameObject& rival = *l.rivals().at(0);
         // The attacker must stay active beside the player's car, or there would be nothing to hit
         // it with.
         l.only_cars({&player, &rival});
         const std::string name = player.name();
         wreck(l, rival, player);
         EXPECT_TRUE(l.run_until([&] { return l.active(names::LevelFailedDialog); }, 2));
         return std::vector<Seen>{{"player_wrecked", {name}, ""}, {"result", {"lost", "0"}, ""}};
     },
     names::LevelFailedDialog},
};

class LevelEnds : public testing::TestWithParam<EndCase> {};

TEST_P(LevelEnds, ShowTheirMilestonesInOrderWithTheLevelsNumbers) {
    const EndCase& c = GetParam();
    GameplayLaunch launch;
    launch.play_level(c.level);
    const gameplay::Mission& mission = launch.manager().missiondata.at(std::size_t(c.level));
    // The expected numbers come from the mission that was loaded, so the cases hold for whatever
    // the level's configuration says.
    const Numbers n{c.level, mission.Enemy, mission.chasepoint, gameplay::float_text(mission.matchtime)};
    launch.start_driving();
    std::vector<Seen> want = {started(n)};
    // Calling play here is what drives the level to its end; the milestones it returns are
    // appended after the start.
    for (Seen& s : c.play(launch, n)) want.push_back(std::move(s));
    launch.seconds(1);  // nothing comes after the result
    // The whole list is compared, so a missing, extra or misplaced milestone fails as much as a
    // wrong number does.
    EXPECT_EQ(seen(launch, engine::TraceKind::Level), want);

    // The dialog of that end showed once, after the result's milestone; the other one never.
    const std::string dialog = c.dialog == std::string(names::LevelCompleteDialog) ? "level_complete" : "level_failed";
    // Both panels are asked for but one event is expected, which shows in a single check that the
    // right dialog opened once and the other one did not.
    EXPECT_EQ(panels(launch, {"level_complete", "level_failed"}), (std::vector<Seen>{{dialog, {}, "shown"}}));
    // Positions in the full trace, because the two events are of different kinds and the filtered
    // lists cannot tell which came first.
    std::size_t result_at = 0, dialog_at = 0;
    for (std::size_t i = 0; i < launch.trace().size(); ++i) {
        const engine::TraceEvent& e = launch.trace()[i];
        if (e.kind == engine::TraceKind::Level && e.name == "result") result_at = i;
        if (e.kind == engine::TraceKind::Ui && e.name == dialog) dialog_at = i;
    }
    EXPECT_LT(dialog_at, result_at) << "the dialog shows, and its showing is the result";
}

std::string end_name(const testing::TestParamInfo<EndCase>& info) {
    // Indexed by the position of the case, so these names must stay in the order of end_cases,
    // with one for each. The test framework takes letters and digits in them, which is why the
    // longer descriptions cannot serve.
    static const char* const ends[] = {"WonByCheckpoints", "WonByWrecks", "LostOnTime", "LostByWreck"};
    return ends[info.index];
}

INSTANTIATE_TEST_SUITE_P(FourEnds, LevelEnds, testing::ValuesIn(end_cases), end_name);

TEST_F(GameplayFixture, TheStartComesBeforeTheMissionPanelWhichHidesWhenDrivingStarts) {
    play_level(2);
    const gameplay::Mission& mission = manager().missiondata[2];
    std::vector<std::string> order;
    // Keeps level and panel events in one list, since their order relative to each other is what
    // is tested.
    for (const engine::TraceEvent& e : trace())
        if (e.kind == engine::TraceKind::Level || e.kind == engine::TraceKind::Ui)
            order.push_back(e.name + " " + e.detail);
    // The trailing space is the separator before a detail, and this event has none.
    EXPECT_EQ(order.front(), "started ") << "the level is set up before its panel shows";
    EXPECT_EQ(events(engine::TraceKind::Level).front().args,
              (std::vector<std::string>{"3", num(mission.Enemy), num(mission.chasepoint),
                                        gameplay::float_text(mission.matchtime)}));
    // A function and not a stored list, so each use reads the trace as it stands at that moment.
    auto mission_panel = [&] { return panels(*this, {"mission"}); };
    EXPECT_EQ(mission_panel(), (std::vector<Seen>{{"mission", {}, "shown"}}));
    seconds(2);
    EXPECT_EQ(mission_panel().size(), 1u) << "once, not every frame";
    start_driving();
    EXPECT_EQ(mission_panel(), (std::vector<Seen>{{"mission", {}, "shown"}, {"mission", {}, "hidden"}}));
}

TEST_F(GameplayFixture, ThePauseMenuShowsAndHidesOnceEachTime) {
    play_level(0);
    start_driving();
    // Drops the events of the level's start, leaving the pause menu's own.
    clear_trace();
    press(names::PauseButton);
    seconds(1);
    press(names::ResumeButton);
    press(names::PauseButton);
    EXPECT_EQ(
        panels(*this, {"level_pause"}),
        (std::vector<Seen>{{"level_pause", {}, "shown"}, {"level_pause", {}, "hidden"}, {"level_pause", {}, "shown"}}));
    // A result dialog closes it, and hides with the level when its restart reloads the scene.
    clear_trace();
    // Opened directly, without the usual delay, while the pause menu is still up from the last
    // press above.
    manager().CompleteDialog();
    press(std::string("Complete") + names::RestartButton);
    // Covers the fade and the reload, so the panel of the new start is in the trace too.
    seconds(1.2);
    ASSERT_TRUE(active(names::MissionPanel)) << "the level began again";
    // The dialog is shown before the pause menu hides, and it hides itself only at the reload,
    // just before the new mission panel.
    EXPECT_EQ(panels(*this, {"level_complete", "level_pause", "mission"}),
              (std::vector<Seen>{{"level_complete", {}, "shown"},
                                 {"level_pause", {}, "hidden"},
                                 {"level_complete", {}, "hidden"},
                                 {"mission", {}, "shown"}}));
}

TEST_F(GameplayFixture, APlayersCarHitAgainInTheFrameOfItsWreckIsWreckedOnce) {
    play_level(0);
    start_driving();
    engine::GameObject& player = player_car()->game_object();
    const std::string name = player.name();
    clear_trace();
    health(player).CurrentHealth = 5;
    // Both hits land before a frame runs, so the car is still there for the second one, which must
    // add no second milestone.
    health(player).ApplyDamagPlayer(20);
    health(player).ApplyDamagPlayer(20);
    seconds(1.2);
    EXPECT_EQ(seen(*this, engine::TraceKind::Level),
              (std::vector<Seen>{{"player_wrecked", {name}, ""}, {"result", {"lost", "0"}, ""}}));
}

TEST_F(GameplayFixture, ALevelOutsideTheTenStartsWithNoRivalsNoCheckpointsAndTheTimeItWasLeft) {
    counters().missionTime = 75;
    play_level(12);
    // Index 12 is reported as level 13, with zeros for both goals and the 75 seconds that were set
    // beforehand.
    EXPECT_EQ(seen(*this, engine::TraceKind::Level), (std::vector<Seen>{{"started", {"13", "0", "0", "75"}, ""}}));
}

}  // namespace
