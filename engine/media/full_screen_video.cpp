/*
 * Formats the background colour and control mode as text and records them with the file name as a
 * single trace event.
 */
#include "engine/media/full_screen_video.h"

#include <cstdio>
#include <string>

namespace engine {

const char* video_control_mode_name(VideoControlMode mode) {
    switch (mode) {
        case VideoControlMode::Full: return "Full";
        case VideoControlMode::Minimal: return "Minimal";
        case VideoControlMode::CancelOnInput: return "CancelOnInput";
        case VideoControlMode::Hidden: return "Hidden";
    }
    // Reached only by a value cast from outside the enum.
    return "unknown";
}

void play_full_screen_video(Trace& trace, std::string_view file, Color background, VideoControlMode mode) {
    char colour[96];
    // snprintf cuts extreme channel values short at the buffer's end.
    std::snprintf(colour, sizeof colour, "RGBA(%.3f, %.3f, %.3f, %.3f)", background.r, background.g, background.b,
                  background.a);
    trace.record(TraceKind::VideoPlay, std::string(file), {colour, video_control_mode_name(mode)});
}

}  // namespace engine
