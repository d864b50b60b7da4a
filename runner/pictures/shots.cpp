/*
 * Takes pictures of a launch and writes them as files: single shots, the report's step and failure
 * shots, and the film. Screen shots share one renderer, kept in the launch's local storage beside
 * the film and the failure counts, and the files go through write_file. The report's shots turn an
 * exception into a note and an empty name, while write_shot and failure_shot let it reach the
 * caller. start_film sets up the recorder that finish_film later closes; without one, finish_film
 * does nothing.
 */
#include "runner/pictures/shots.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/ui/layout_check.h"
#include "engine/ui/screenshot.h"
#include "runner/pictures/film.h"
#include "runner/pictures/top_down_view.h"
#include "runner/session/launch_context.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The ranges are spelled out, so the answer does not depend on the locale and non-ASCII bytes are
// refused.
bool safe_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// The launch's renderer, made at its first shot: the font is opened once a launch.
struct ShotRenderer {
    std::unique_ptr<engine::ScreenRenderer> renderer;
};

// The sink made in start_film holds a reference to this object, so it must stay at one address
// while the recorder can take pictures.
struct Film {
    std::unique_ptr<runner::FilmRecorder> recorder;
    fs::path file;  // the GIF; empty when only the report keeps the film
    bool finished = false;
    int pictures_kept = 0;  // the report's pictures of it
    bool refused = false;   // a picture of the report's could not be written: no more are tried
};

// The failures shot of each command of the launch so far, for their file names.
struct FailureShots {
    std::map<std::size_t, int> taken;
};

// Writes a .part file beside the target and renames it into place, so a failed write leaves an
// earlier picture whole and a reader does not meet a half-written one. Throws std::runtime_error
// when the file cannot be written.
void write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // The picture replaces a file of that name, never a folder or a device.
    const fs::file_status there = fs::status(file, ec);
    if (fs::exists(there) && !fs::is_regular_file(there))
        throw std::runtime_error("cannot write " + file.string() + ": it is there and is not a file");
    // An error here is not checked: without the folder the open below fails and reports it.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path part = file;
    part += ".part";
    {
        // Cleared so that a nonzero value afterwards comes from this write and not from an earlier
        // call.
        errno = 0;
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the stream's state before the
        // rename.
        out.close();
        if (!out) {
            const std::string why = errno ? std::strerror(errno) : "the write failed";
            fs::remove(part, ec);
            throw std::runtime_error("cannot write " + file.string() + ": " + why);
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
    }
}

engine::ScreenRenderer& renderer_of(LaunchContext& launch) {
    ShotRenderer& shots = launch.local<ShotRenderer>();
    if (!shots.renderer) shots.renderer = std::make_unique<engine::ScreenRenderer>();
    return *shots.renderer;
}

// Pads but does not cut: with 4 digits 7 becomes 0007 and 12345 stays, so names sort by number up
// to 9999.
std::string padded(std::size_t n, int digits) {
    std::string text = std::to_string(n);
    if (int(text.size()) < digits) text.insert(0, std::size_t(digits) - text.size(), '0');
    return text;
}

// A small shot is the whole screen drawn at a quarter of each side.
engine::ShotOptions report_shot_options(ReportShots shots) {
    return shots == ReportShots::Small ? engine::ShotOptions::reduced() : engine::ShotOptions{};
}

// Writes `picture` as NAME into the report's folder of this script's pictures; its name there.
std::string write_report_picture(LaunchContext& launch, const std::string& name, const engine::Raster& picture) {
    const SessionOptions& options = launch.options();
    // The subfolder is part of the returned name: with report_pictures "a", step-0003.png comes
    // back as a/step-0003.png, relative to report_folder.
    const std::string relative = options.report_pictures.empty() ? name : options.report_pictures + "/" + name;
    write_file(options.report_folder / relative, picture.encode_png());
    return relative;
}

}  // namespace

// Gives the reason a name is refused, or "" for a usable one. The length test comes first, so
// name[0] exists below; with '/' refused, an accepted name stays a single file name.
std::string shot_name_problem(const std::string& name) {
    if (name.empty() || name.size() > 100) return "a shot's name is 1 to 100 characters long";
    for (char c : name)
        if (!safe_char(c)) return "a shot's name is letters, digits, '_', '-' and '.' (it names the file NAME.png)";
    if (name[0] == '.' || name[0] == '-') return "a shot's name does not start with '.' or '-'";
    return "";
}

// Makes one file-name word of a script's path: levels/a b.session gives levels_a_b.
std::string script_word(const std::string& script_file) {
    fs::path path(script_file);
    std::error_code ec;
    if (path.is_absolute()) {
        const fs::path here = fs::current_path(ec);
        const fs::path relative = ec ? fs::path() : path.lexically_relative(here);
        // A script under the current folder is named by its path from there, so its absolute and
        // relative spellings give one word; one outside keeps its full path.
        if (!relative.empty() && *relative.begin() != "..") path = relative;
    } else {
        path = path.lexically_normal();  // ./a.session and a.session are one script
    }
    std::string text = path.generic_string();
    // The size test keeps a file called just .session from losing its whole name; it ends up as
    // _session.
    if (const std::string ending = ".session"; text.size() > ending.size() && text.ends_with(ending))
        text.resize(text.size() - ending.size());
    std::string word;
    for (char c : text) word += safe_char(c) ? c : '_';
    if (word.empty()) word = "script";
    if (word[0] == '.' || word[0] == '-') word[0] = '_';
    if (word.size() > 120) word.erase(0, word.size() - 120);  // the end tells scripts apart best
    // The cut can bring a '.' or '-' to the front, so the first character is checked again.
    if (word[0] == '.' || word[0] == '-') word[0] = '_';
    return word;
}

fs::path failure_shot_file(const fs::path& folder, const std::string& script_file, int line) {
    return folder / (script_word(script_file) + "-line" + std::to_string(line) + ".png");
}

void per_script_pictures(SessionOptions& options, const std::string& script_file) {
    const std::string word = script_word(script_file);
    if (!options.shots_folder.empty()) options.shots_folder /= word;
    if (!options.film_file.empty())
        options.film_file = options.film_file.parent_path() /
                            (options.film_file.stem().string() + "-" + word + options.film_file.extension().string());
}

void write_shot(LaunchContext& launch, const fs::path& file, ShotKind kind) {
    engine::ScreenRenderer& renderer = renderer_of(launch);
    if (kind == ShotKind::View) {
        if (!runner::level_running(launch.world()))
            throw std::runtime_error("no level is running: the view shows a level");
        // Only the default size is used, 480 by 480, so a view shot has the size of a default
        // film's picture.
        const runner::FilmOptions film;
        runner::TopDownView view(renderer.font());
        return write_file(file, view.render(launch.world(), film.width, film.height).encode_png());
    }
    write_file(file, runner::screen_with_level(launch.world(), renderer).encode_png());
    // With WF_LAYOUT_REPORT set, each screen's layout findings go beside its picture, one a line
    // (an empty file for a clean screen), for the gallery's check (docs/screens.md).
    if (const char* report = std::getenv("WF_LAYOUT_REPORT"); report && *report && std::string(report) != "0") {
        std::string text;
        for (const engine::LayoutFinding& f : engine::check_layout(launch.world(), renderer.font()))
            text += f.describe() + "\n";
        // The findings for start.png go to start.layout.txt.
        fs::path layout = file;
        layout.replace_extension(".layout.txt");
        write_file(layout, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

std::string report_step_shot(LaunchContext& launch, std::size_t command) {
    const ReportShots shots = launch.options().report_shots;
    if (!launch.reporting() || shots == ReportShots::Off) return "";
    // A picture that cannot be drawn or written costs a note and not the step.
    try {
        const engine::Raster picture =
            screen_with_level(launch.world(), renderer_of(launch), report_shot_options(shots));
        return write_report_picture(launch, "step-" + padded(command, 4) + ".png", picture);
    } catch (const std::exception& e) {
        launch.note(std::string("screenshot not written: ") + e.what());
        return "";
    }
}

std::string report_failure_shot(LaunchContext& launch, std::size_t command) {
    if (!launch.reporting()) return "";
    // The map starts a command at 0, so its first failure gives failure-0007.png and its second
    // failure-0007-2.png. Counting comes before the write, so a failed attempt uses up its number.
    const int n = ++launch.local<FailureShots>().taken[command];
    const std::string name = "failure-" + padded(command, 4) + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
    try {
        return write_report_picture(launch, name, screen_with_level(launch.world(), renderer_of(launch)));
    } catch (const std::exception& e) {
        launch.note(std::string("failure screenshot not written: ") + e.what());
        return "";
    }
}

// Returns "" when no folder is set. The name holds only the script and the line, so a later
// failure on the same line replaces the earlier picture.
std::string failure_shot(LaunchContext& launch, const Command& c) {
    const fs::path& folder = launch.options().failure_shots_folder;
    if (folder.empty()) return "";
    const fs::path file = failure_shot_file(folder, c.file, c.line);
    write_shot(launch, file);
    return file.string();
}

// One recorder serves both the GIF and the report; with neither wanted, no Film is made.
void start_film(LaunchContext& launch) {
    const SessionOptions& options = launch.options();
    if (options.film_file.empty() && !launch.reporting()) return;
    Film& film = launch.local<Film>();
    const int n = launch.launch_number();
    if (!options.film_file.empty()) {
        film.file = options.film_file;
        // The first launch keeps the plain name; the second of film.gif writes film-launch2.gif.
        if (n > 1)
            film.file = options.film_file.parent_path() / (options.film_file.stem().string() + "-launch" +
                                                           std::to_string(n) + options.film_file.extension().string());
    }
    runner::FilmOptions fo;
    // When both the GIF and the report want the film, the GIF's interval applies to both.
    fo.interval = options.film_file.empty() ? options.report_film_interval : options.film_interval;
    fo.gif = !options.film_file.empty();
    film.recorder = std::make_unique<runner::FilmRecorder>(fo);
    if (launch.reporting())
        film.recorder->on_picture([&launch, &film, n](const engine::Raster& picture, std::uint64_t frame, double time) {
            // After one failed write the rest are passed over, so the launch gets one note and not
            // one per picture; the GIF goes on.
            if (film.refused) return;
            const std::string name =
                "film-" + std::to_string(n) + "-" + padded(std::size_t(film.pictures_kept), 5) + ".png";
            // This runs inside the world's end-of-frame call, so the exception is caught here and
            // does not break off the frame.
            try {
                launch.keep_film_picture(write_report_picture(launch, name, picture), frame, time);
                ++film.pictures_kept;
            } catch (const std::exception& e) {
                film.refused = true;
                launch.note(std::string("the report's film stops here: ") + e.what());
            }
        });
    // Attached last, when the sink is in place, so the report gets the first picture too.
    film.recorder->attach(launch.world());
}

void finish_film(LaunchContext& launch) {
    if (launch.options().film_file.empty() && !launch.reporting()) return;
    Film& film = launch.local<Film>();
    if (!film.recorder || film.finished) return;
    // Set before anything below can fail, so a second call neither writes nor reports again.
    film.finished = true;
    if (film.file.empty()) {
        // Returns no bytes here, but stops the recorder from taking more pictures.
        film.recorder->finish();
        return;
    }
    if (film.recorder->pictures() == 0) {
        launch.note("film: no level was played in this launch; " + film.file.string() + " not written");
        return;
    }
    const std::size_t pictures = film.recorder->pictures();
    try {
        write_file(film.file, film.recorder->finish());
    } catch (const std::exception& e) {
        // A film asked for and not written fails the session, reported at the launch's last line.
        const LaunchPlan& plan = launch.plan();
        // `last` is held to the number of commands and then stepped back by one: a plan ending at
        // 3 reports at commands[2], one ending at 0 at commands[0].
        const std::size_t last = std::min(plan.last, plan.script->commands.size());
        const Command& at = plan.script->commands[last > 0 ? last - 1 : 0];
        launch.report(at, false, std::string("film not written: ") + e.what());
        return;
    }
    launch.note("film: " + film.file.string() + " (" + std::to_string(pictures) + " pictures)");
}

}  // namespace runner
