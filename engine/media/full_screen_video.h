#pragma once
// Full-screen video: a video file of the build played over everything, on a background colour,
// with a control mode that says what the player may do (CancelOnInput: any touch ends it).
// Headless, so playing records one trace event (file, background colour, control mode) and
// returns at once; there is no playback and no time passes.

#include <string_view>

#include "engine/core/math.h"
#include "engine/core/trace.h"

namespace engine {

enum class VideoControlMode { Full, Minimal, CancelOnInput, Hidden };

const char* video_control_mode_name(VideoControlMode mode);

// Records TraceKind::VideoPlay with name `file` and args {"RGBA(r, g, b, a)" with three decimals,
// the control mode's name}.
void play_full_screen_video(Trace& trace, std::string_view file, Color background, VideoControlMode mode);

}  // namespace engine
