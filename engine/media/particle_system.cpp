/*
 * Keeps a list of particle ages and a three-state player around it. play, pause and stop change
 * the state, while update ages particles, removes the expired ones and adds the steady emission.
 * Steady emission and emit both go through spawn, which enforces the cap.
 */
#include "engine/media/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

void ParticleSystem::play() {
    // Resuming from Paused keeps the clock and the carried fraction; only a start from Stopped
    // resets them.
    if (m_state == State::Stopped) {
        m_time = 0;
        m_emit_carry = 0;
    }
    m_state = State::Playing;
    m_emitting = true;
}

void ParticleSystem::pause() {
    if (m_state == State::Playing) m_state = State::Paused;
}

void ParticleSystem::stop(ParticleStopBehaviour behaviour) {
    m_emitting = false;
    if (behaviour == ParticleStopBehaviour::StopEmittingAndClear) m_ages.clear();
    // Particles already out live on; the system counts as playing until they are gone.
    m_state = m_ages.empty() ? State::Stopped : State::Playing;
}

int ParticleSystem::spawn(int count) {
    const int room = std::max(0, m_max_particles - particle_count());
    // The cap can be lowered below the live count, so room is floored at 0 to keep the clamp's
    // bounds in order.
    const int n = std::clamp(count, 0, room);
    m_ages.insert(m_ages.end(), std::size_t(n), 0.0);
    return n;
}

void ParticleSystem::emit(int count) { m_emitted += spawn(count); }

void ParticleSystem::on_enable() {
    if (m_play_on_awake) play();
}

void ParticleSystem::update() {
    // A stopped system passes this test, so particles from emit still age and expire.
    if (m_state == State::Paused) return;
    const double dt = world().time().delta_time();
    for (double& age : m_ages) age += dt;
    // The epsilon keeps summed frame steps (ten of 0.1 make 0.999...) from living a frame long.
    std::erase_if(m_ages, [&](double age) { return age >= m_lifetime - 1e-9; });
    if (m_state != State::Playing) return;

    if (m_emitting) {
        m_time += dt;
        // At rate 10 and dt 0.125, 1.25 is owed: one particle spawns and 0.25 carries over, so the
        // fourth frame owes 2.0 and spawns two.
        double owed = m_rate * dt + m_emit_carry;
        const double whole = std::floor(owed);
        m_emit_carry = owed - whole;
        spawn(int(whole));
        if (!m_loop && m_time >= m_duration - 1e-9) m_emitting = false;
    }
    if (!m_emitting && m_ages.empty()) m_state = State::Stopped;
}

}  // namespace engine
