#pragma once
// The clocks of a launch, all simulated: the frame loop advances them by a fixed unscaled step per
// frame (1/60 s unless set), never by the wall clock, so a session replays exactly.
// Scaled (game) time advances by the unscaled step times the global time scale, the game's pause
// switch; unscaled and real time go on while the game is frozen.

#include <cstdint>

namespace engine {

class Time {
public:
    double delta_time() const { return m_delta; }
    double unscaled_delta_time() const { return m_unscaled_delta; }
    double time() const { return m_time; }
    double unscaled_time() const { return m_unscaled_time; }
    double realtime_since_startup() const { return m_real_time; }
    double time_scale() const { return m_time_scale; }
    double fixed_delta_time() const { return m_fixed_delta; }
    std::uint64_t frame_count() const { return m_frame; }
    // The unscaled step of one frame.
    double frame_step() const { return m_frame_step; }

private:
    friend class World;
    double m_delta = 0;
    double m_unscaled_delta = 0;
    double m_time = 0;
    double m_unscaled_time = 0;
    double m_real_time = 0;
    double m_time_scale = 1;
    double m_fixed_delta = 0.02;
    double m_fixed_accumulator = 0;
    double m_frame_step = 1.0 / 60.0;
    std::uint64_t m_frame = 0;
};

}  // namespace engine
