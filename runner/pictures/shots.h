#pragma once
// Pictures a session writes: a script's `shot NAME`, the shot of every failed step, and the film
// of the levels a launch plays. The folders come from the command line (`--shots DIR`, and for
// `check` the JUnit report's folder), the film's file from `--film FILE.gif`; docs/session-
// scripts.md says where each picture goes. Every file name is made here from names that cannot
// leave their folder: a shot's NAME is checked when the script is read, and a script's path is
// turned into one safe word.

#include <cstddef>
#include <filesystem>
#include <string>

namespace runner {

class LaunchContext;
struct Command;
struct SessionOptions;

// Why NAME cannot name a shot file, or "" when it can: 1 to 100 letters, digits, '_', '-' and
// '.', not starting with '.' or '-' (so no folder, no hidden file, no option-like name).
std::string shot_name_problem(const std::string& name);

// A script's path as one safe word for file names: the path as given (relative to the current
// folder when it lies inside it), without its ".session" ending, every character other than a
// letter, digit, '_', '-' or '.' (the folder separators too) as '_', at most 120 characters.
std::string script_word(const std::string& script_file);

// The file of a failed step's shot: DIR/<script word>-line<N>.png.
std::filesystem::path failure_shot_file(const std::filesystem::path& folder, const std::string& script_file, int line);

// Under `check`, where one script's pictures go: its shots into a folder named after the script
// inside the shots folder, its film beside FILE as FILE's stem + "-" + the script's word + ending.
// Failed steps' shots carry the script in their names already.
void per_script_pictures(SessionOptions& options, const std::string& script_file);

// What a shot shows: the screen (with the top-down view beside it in a level), or the top-down
// view alone as a picture of the film shows it.
enum class ShotKind { Screen, View };

// Writes the shot of `launch` as a PNG to `file`, creating its folder; the whole new file or none.
// Throws std::runtime_error naming the file (or, for the view, saying no level is running).
void write_shot(LaunchContext& launch, const std::filesystem::path& file, ShotKind kind = ShotKind::Screen);

// For the report of a failed step: writes its shot when the session has a folder for them. The
// file written, or "" when there is no folder; throws std::runtime_error saying why none was
// written.
std::string failure_shot(LaunchContext& launch, const Command& c);

// The HTML report's pictures, written into the session's folder of them inside the report
// (SessionOptions::report_pictures); each returns the picture's name relative to the report's
// folder, or "" when none is kept (no report, or shots off) or it could not be written (a note
// says why). The screen right after a step, reduced to a quarter of each side by default
// (--report-shots), named after the command's place in the script: step-0012.png.
std::string report_step_shot(LaunchContext& launch, std::size_t command);
// The screen at a failure at its full size: failure-0012.png (failure-0012-2.png for a second).
std::string report_failure_shot(LaunchContext& launch, std::size_t command);
// The divisor of each side of the screen's picture in a small report shot.
inline constexpr int kReportShotDivisor = 4;

// The film of this launch, when the session asks for one or keeps a report: started once the game
// is launched, finished (the file written, a note saying where) when the launch ends, also before
// the script's `crash`. The first launch writes FILE; the n-th writes FILE's stem + "-launch<n>" +
// its ending. With a report each picture is also a PNG of the report's (film-<launch>-00012.png),
// sent to the parent as it is taken.
void start_film(LaunchContext& launch);
void finish_film(LaunchContext& launch);

}  // namespace runner
