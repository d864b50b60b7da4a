// Health and damage: hits made by the vehicle kit itself (one car sent into another at a known
// speed), what they cost by the speed of the car that hits and the level's extra damage, fire at
// low health, wrecks, and a destroyed rival counted once towards the mission.

#include <algorithm>
#include <string>

#include "game/gameplay/car_templates.h"
#include "game/gameplay/enemy_health.h"
#include "gameplay_fixture.h"

namespace {

namespace names = gameplay::objects;

// A level being driven, with the player's car and one or two rivals left in it.
class DrivenLevel : public gameplay_test::GameplayLaunch {
public:
    // Starts the level and takes every car but the player's and the first `keep` rivals out.
    void drive_level(int level, int keep = 1) {
        play_level(level);
        start_driving();
        player = &player_car()->game_object();
        for (int i = 0; i < keep; ++i) rival[i] = rivals().at(std::size_t(i));
        only_cars({player, rival[0], keep > 1 ? rival[1] : nullptr});
        clear_trace();
    }

    engine::GameObject* player = nullptr;
    engine::GameObject* rival[2] = {nullptr, nullptr};
};

class HealthTest : public ::testing::Test, public DrivenLevel {};

struct HitCase {
    const char* what;
    int level;
    bool rival_hits;  // a rival rams the player, or the player rams the rival
    float speed;
    int target_loses;
    bool logs_player;  // the rival's hook logged "Player"
};

TEST(Health, AHitCostsTheSpeedOfTheCarThatHitsPlusTheLevelsExtraDamage) {
    const HitCase cases[] = {
        {"a rival at 12.7 on level 0, the player's hits cost 5 less", 0, true, 12.7f, 7, true},
        {"a rival at exactly 5 does nothing", 0, true, 5.0f, 0, false},
        {"a rival just above 5 reaches the player's health, for 5 - 5", 0, true, 5.1f, 0, true},
        {"the player at 20.2 on level 0, where rivals take 10 more", 0, false, 20.2f, 30, false},
        {"the player below its minimum collision force does nothing", 0, false, 4.9f, 0, false},
        {"a rival at 12.7 on level 7, no reduction for the player", 7, true, 12.7f, 12, true},
        {"the player at 20.2 on level 7, no extra damage for rivals", 7, false, 20.2f, 20, false},
        {"the player at 20.2 on level 4, 2 more", 4, false, 20.2f, 22, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        DrivenLevel t;  // each case on a new launch
        t.drive_level(c.level);
        engine::GameObject& hitter = c.rival_hits ? *t.rival[0] : *t.player;
        engine::GameObject& target = c.rival_hits ? *t.player : *t.rival[0];
        const int before = t.health(target).CurrentHealth;
        const int hitter_before = t.health(hitter).CurrentHealth;
        ASSERT_TRUE(t.ram(hitter, target, c.speed));
        EXPECT_EQ(t.health(target).CurrentHealth, before - c.target_loses);
        EXPECT_EQ(t.health(hitter).CurrentHealth, hitter_before) << "the car that hits takes nothing";
        EXPECT_EQ(t.count_log("Player"), c.logs_player ? 1 : 0);
        const bool damaged = c.logs_player || c.target_loses > 0;
        EXPECT_EQ(t.count_log("PlayerDamage :" + std::to_string(c.target_loses)), damaged ? 1 : 0);
        if (damaged) {
            // The hook hands over the speed the car went into the hit with, to the last digit.
            EXPECT_EQ(t.count_log(target.name() + "    Damage   " + gameplay::float_text(c.speed)), 1);
        }
    }
}

TEST_F(HealthTest, ThePlayersBarShowsTheDamageTakenAndARivalFillsItsOwn) {
    drive_level(7);
    engine::Slider& player_bar = *object(names::PlayerHealthBar).get_component<engine::Slider>();
    EXPECT_EQ(health(*player).PlayerHealthBar.get(), &player_bar) << "a car without a bar drives the player's";
    EXPECT_EQ(player_bar.max_value(), float(health(*player).StartingHealth));
    engine::Slider* rival_bar = health(*rival[0]).PlayerHealthBar.get();
    ASSERT_NE(rival_bar, nullptr);
    EXPECT_NE(rival_bar, &player_bar);
    EXPECT_EQ(&rival_bar->transform().parent()->game_object(), rival[0]) << "the rival's bar rides on the rival";

    ASSERT_TRUE(ram(*rival[0], *player, 12.7f));
    EXPECT_EQ(player_bar.value(), 12);
    ASSERT_TRUE(ram(*player, *rival[0], 20.2f));
    EXPECT_EQ(rival_bar->value(), 20);
    EXPECT_EQ(player_bar.value(), 12);
}

TEST_F(HealthTest, LowHealthShowsASmallFireAndThenALargeOne) {
    drive_level(7);
    gameplay::HealthPlayer& h = health(*rival[0]);
    h.CurrentHealth = 40;
    ASSERT_TRUE(ram(*player, *rival[0], 12.5f));
    EXPECT_EQ(h.CurrentHealth, 28);
    EXPECT_TRUE(h.smallFire->active_self());
    EXPECT_FALSE(h.largeFire->active_self());
    EXPECT_TRUE(h.smallFireFlag);
    ASSERT_TRUE(ram(*player, *rival[0], 20.5f));
    EXPECT_EQ(h.CurrentHealth, 8);
    EXPECT_FALSE(h.smallFire->active_self());
    EXPECT_TRUE(h.largeFire->active_self());
    EXPECT_FALSE(h.smallFireFlag);
}

TEST_F(HealthTest, ACarThatDropsStraightPastTheSmallFireGetsNoFireAtThatHit) {
    drive_level(7);
    gameplay::HealthPlayer& h = health(*rival[0]);
    h.CurrentHealth = 35;
    ASSERT_TRUE(ram(*player, *rival[0], 22.5f));
    EXPECT_EQ(h.CurrentHealth, 13);
    EXPECT_FALSE(h.smallFire->active_self());
    EXPECT_FALSE(h.largeFire->active_self());
}

TEST_F(HealthTest, ARivalWreckedByAnotherRivalCountsLikeOneWreckedByThePlayer) {
    drive_level(0, 2);
    ASSERT_EQ(manager().RemainingCars, 2);
    health(*rival[1]).CurrentHealth = 10;
    const engine::Vector3 at{-60, 0, -30};
    const std::string wreck = gameplay::wreck_template(rival[1]->name().substr(0, rival[1]->name().find('(')));
    ASSERT_TRUE(ram(*rival[0], *rival[1], 21.0f));  // 21 + 10 extra on level 0
    EXPECT_EQ(counters().destroyedCars, 1);
    EXPECT_EQ(manager().RemainingCars, 1);
    EXPECT_EQ(text(names::RemainingCarsText), "1");
    frames(1);
    EXPECT_TRUE(rivals().size() == 1 && rivals()[0] == rival[0]) << "the wrecked rival is gone";
    engine::GameObject* left = world().find(wreck + "(Clone)");
    ASSERT_NE(left, nullptr) << "a wreck takes its place";
    EXPECT_NEAR(left->transform().position().z, at.z, 1.0f);
    EXPECT_FALSE(active(names::LevelCompleteDialog));

    // The last rival, wrecked by the player, completes the mission a second later.
    health(*rival[0]).CurrentHealth = 10;
    ASSERT_TRUE(ram(*player, *rival[0], 15.0f, -20, -30));
    EXPECT_EQ(counters().destroyedCars, 2);
    EXPECT_EQ(text(names::RemainingCarsText), "0");
    seconds(0.9);
    EXPECT_FALSE(active(names::LevelCompleteDialog));
    seconds(0.2);
    EXPECT_TRUE(active(names::LevelCompleteDialog));
}

TEST_F(HealthTest, AWreckedPlayersCarFailsTheLevelASecondLaterAndLeavesAWreck) {
    drive_level(7);
    health(*player).CurrentHealth = 10;
    const engine::Ref<engine::GameObject> car = player;
    ASSERT_TRUE(ram(*rival[0], *player, 15.0f));
    // The car went at the end of the frame of the hit.
    EXPECT_FALSE(car);
    EXPECT_EQ(player_car(), nullptr);
    EXPECT_EQ(count_log("PlayerDamage :15"), 1);
    const engine::GameObject* wreck = world().find("HatchbackWreck(Clone)");
    ASSERT_NE(wreck, nullptr);
    EXPECT_NEAR(wreck->transform().position().x, -60, 1.0f);
    EXPECT_EQ(counters().destroyedCars, 0) << "the player's car is no rival";
    seconds(0.9);
    EXPECT_FALSE(active(names::LevelFailedDialog));
    seconds(0.2);
    EXPECT_TRUE(active(names::LevelFailedDialog));
    EXPECT_FALSE(active(names::LevelCompleteDialog));
}

TEST_F(HealthTest, ARivalHitTwiceInTheFrameItIsWreckedInCountsOnce) {
    drive_level(0, 2);
    gameplay::HealthPlayer& h = health(*rival[0]);
    h.CurrentHealth = 5;
    h.ApplyDamagPlayer(20);
    h.ApplyDamagPlayer(20);
    EXPECT_EQ(counters().destroyedCars, 1);
    EXPECT_EQ(manager().RemainingCars, 1);
    EXPECT_FALSE(h.IsDestroyed);
    frames(1);
    EXPECT_EQ(world().find_all_with_tag(shared::tags::Rival).size(), 1u);
}

TEST(Health, ACheckpointGivesHealthBackUpToFullAndPutsTheFireOut) {
    // A car that has climbed back from the large fire through earlier checkpoints still shows it
    // at 45; the bonus that takes it past 50 puts out whichever fire is burning.
    enum Fire { None, Small, Large };
    struct Case {
        int before;
        Fire fire;
        int after;
        Fire fire_after;
    };
    const Case cases[] = {{95, None, 100, None},  {45, Small, 52, None},  {45, Large, 52, None},
                          {20, Small, 27, Small}, {40, Large, 47, Large}, {100, None, 100, None}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " with fire " + std::to_string(int(c.fire)));
        DrivenLevel t;
        t.drive_level(0);
        gameplay::HealthPlayer& h = t.health(*t.player);
        engine::Slider& bar = *h.PlayerHealthBar;
        h.CurrentHealth = c.before;
        bar.set_value(float(h.StartingHealth - c.before));
        h.smallFire->set_active(c.fire == Small);
        h.largeFire->set_active(c.fire == Large);
        h.smallFireFlag = c.fire == Small;
        h.AddHealth();
        EXPECT_EQ(h.CurrentHealth, c.after);
        EXPECT_EQ(h.smallFire->active_self(), c.fire_after == Small);
        EXPECT_EQ(h.largeFire->active_self(), c.fire_after == Large);
        EXPECT_EQ(h.smallFireFlag, c.fire_after == Small);
        EXPECT_EQ(bar.max_value(), 100);
        EXPECT_EQ(bar.value(), float(std::max(0, h.StartingHealth - c.before - (c.before < 100 ? 7 : 0))));
    }
}

TEST(EnemyHealth, ADamageTextAndABarForEveryHitAndNeverBelowZero) {
    wf_test::TestWorld tw;
    gameplay::EnemyHealth* enemy = nullptr;
    engine::Slider* bar = nullptr;
    engine::Text* read_out = nullptr;
    tw.launch({{"Target", [&](engine::World& w, engine::Scene&) {
                    enemy = &w.create_object("Target").add_component<gameplay::EnemyHealth>();
                    bar = &w.create_ui_object("Bar").add_component<engine::Slider>();
                    read_out = &w.create_ui_object("Speed").add_component<engine::Text>();
                    enemy->StartingHealth = 30;
                    enemy->EnemyHealthBar = bar;
                    enemy->Speed = read_out;
                }}});
    tw.frames(1);
    EXPECT_EQ(enemy->CurrentHealth, 30);
    EXPECT_EQ(bar->max_value(), 30);
    EXPECT_EQ(gameplay::EnemyHealth::Instance.get(), enemy);
    enemy->ApplyDamageEnemy(12.9f);
    EXPECT_EQ(enemy->CurrentHealth, 18);
    EXPECT_EQ(read_out->text(), "Damage :12");
    EXPECT_EQ(bar->value(), 12);
    enemy->ApplyDamageEnemy(18.0f);
    EXPECT_EQ(enemy->CurrentHealth, 0) << "a hit as large as what is left leaves nothing";
    enemy->ApplyDamageEnemy(3.0f);
    EXPECT_EQ(enemy->CurrentHealth, 0);
    EXPECT_TRUE(tw.logged("EnemyDamage :18"));
}

}  // namespace
