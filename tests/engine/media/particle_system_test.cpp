#include "engine/media/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
public:
    // A system with no steady emission, so only bursts count, and a 1 s particle life.
    ParticleSystem& burst_only() {
        GameObject& go = world.create_object("changeParticle");
        auto& p = go.add_component<ParticleSystem>();
        p.stop(ParticleStopBehaviour::StopEmittingAndClear);
        p.set_start_lifetime(1);
        return p;
    }
    static WorldConfig ten_frames_a_second() {
        WorldConfig config;
        config.frame_step = 0.1;
        return config;
    }
    World world{ten_frames_a_second()};
};

TEST_F(ParticleTest, EmitCountsEveryBurstWhetherPlayingOrNot) {
    ParticleSystem& p = burst_only();
    EXPECT_FALSE(p.is_playing());
    p.emit(30);
    p.emit(2);
    EXPECT_EQ(p.emitted_count(), 32);
    EXPECT_EQ(p.particle_count(), 32);
    p.emit(0);
    p.emit(-4);
    EXPECT_EQ(p.emitted_count(), 32);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndAreCappedAtTheMaximum) {
    ParticleSystem& p = burst_only();
    p.set_max_particles(40);
    p.emit(30);
    world.run_frames(5);
    p.emit(30);  // only 10 fit
    EXPECT_EQ(p.particle_count(), 40);
    EXPECT_EQ(p.emitted_count(), 40);
    world.run_frames(5);  // the first burst is 1 s old now
    EXPECT_EQ(p.particle_count(), 10);
    world.run_frames(5);
    EXPECT_EQ(p.particle_count(), 0);
}

TEST_F(ParticleTest, PlayingEmitsAtItsRateAndANonLoopingSystemEndsAfterItsParticles) {
    GameObject& go = world.create_object("flashParticle");
    go.set_active(false);
    auto& p = go.add_component<ParticleSystem>();
    p.set_rate_over_time(20);
    p.set_loop(false);
    p.set_duration(1);
    p.set_start_lifetime(0.5);
    go.set_active(true);  // plays on awake
    EXPECT_TRUE(p.is_playing());
    world.run_frames(10);
    EXPECT_FALSE(p.is_emitting());
    EXPECT_TRUE(p.is_playing());        // its last particles are still out
    EXPECT_EQ(p.particle_count(), 10);  // the last 0.5 s at 20 a second
    EXPECT_EQ(p.emitted_count(), 0);    // steady emission is not a burst
    world.run_frames(5);
    EXPECT_EQ(p.particle_count(), 0);
    EXPECT_FALSE(p.is_playing());
}

TEST_F(ParticleTest, PauseFreezesTheParticlesAndStopWithClearRemovesThem) {
    ParticleSystem& p = burst_only();
    p.emit(5);
    p.pause();  // a stopped system does not pause
    p.play();
    p.set_rate_over_time(0);
    p.pause();
    world.run_frames(20);
    EXPECT_EQ(p.particle_count(), 5);
    p.stop(ParticleStopBehaviour::StopEmittingAndClear);
    EXPECT_EQ(p.particle_count(), 0);
    EXPECT_TRUE(p.is_stopped());
}

}  // namespace
}  // namespace engine
