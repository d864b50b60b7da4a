/*
 * Keeps volume and pause in two file-level variables that all worlds in the process share; a
 * volume of 1.5 is stored as 1.
 */
#include "engine/media/audio_listener.h"

#include "engine/core/math.h"

namespace engine {

namespace {
float g_volume = 1;
bool g_paused = false;
}  // namespace

float AudioListener::volume() { return g_volume; }
void AudioListener::set_volume(float volume) { g_volume = clamp01(volume); }
bool AudioListener::pause() { return g_paused; }
void AudioListener::set_pause(bool paused) { g_paused = paused; }

void AudioListener::reset_state() {
    g_volume = 1;
    g_paused = false;
}

}  // namespace engine
