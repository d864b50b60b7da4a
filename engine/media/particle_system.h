#pragma once
// A particle system: bursts from emit(n) and, while playing, a steady emission of
// rate_over_time particles per second of scaled time. Each particle lives start_lifetime seconds;
// live particles are capped at max_particles. emitted_count() counts the particles that emit()
// calls produced, so game code and tests can check bursts apart from the steady flow. It plays on
// enable when play_on_awake is set; a system that does not loop stops emitting after `duration`
// and stops playing once its last particle is gone. Limit: particles have an age, nothing else.

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

enum class ParticleStopBehaviour { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour {
public:
    void play();
    void pause();
    void stop(ParticleStopBehaviour behaviour = ParticleStopBehaviour::StopEmitting);
    void clear() { m_ages.clear(); }
    // Emits `count` particles at once, playing or not (beyond max_particles they are dropped).
    void emit(int count);

    bool is_playing() const { return m_state == State::Playing; }
    bool is_paused() const { return m_state == State::Paused; }
    bool is_stopped() const { return m_state == State::Stopped; }
    bool is_emitting() const { return m_state == State::Playing && m_emitting; }
    int particle_count() const { return int(m_ages.size()); }
    std::int64_t emitted_count() const { return m_emitted; }
    // Seconds since play.
    double time() const { return m_time; }

    bool play_on_awake() const { return m_play_on_awake; }
    void set_play_on_awake(bool on) { m_play_on_awake = on; }
    bool loop() const { return m_loop; }
    void set_loop(bool on) { m_loop = on; }
    double duration() const { return m_duration; }
    void set_duration(double seconds) { m_duration = seconds; }
    double start_lifetime() const { return m_lifetime; }
    void set_start_lifetime(double seconds) { m_lifetime = seconds; }
    double rate_over_time() const { return m_rate; }
    void set_rate_over_time(double per_second) { m_rate = per_second < 0 ? 0 : per_second; }
    int max_particles() const { return m_max_particles; }
    void set_max_particles(int count) { m_max_particles = count < 0 ? 0 : count; }

    void on_enable() override;
    void update() override;

private:
    int spawn(int count);

    enum class State { Stopped, Playing, Paused };
    State m_state = State::Stopped;
    bool m_emitting = false;
    std::vector<double> m_ages;
    std::int64_t m_emitted = 0;
    double m_time = 0;
    double m_emit_carry = 0;  // fraction of a particle owed by the steady emission
    bool m_play_on_awake = true;
    bool m_loop = true;
    double m_duration = 5;
    double m_lifetime = 5;
    double m_rate = 10;
    int m_max_particles = 1000;
};

}  // namespace engine
