#include "runner/pictures/shots.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/ui/layout_check.h"
#include "engine/ui/screenshot.h"
#include "runner/pictures/film.h"
#include "runner/pictures/top_down_view.h"
#include "runner/script/commands/launches.h"
#include "runner/session/launch_context.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

bool safe_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// The launch's renderer, made at its first shot: the font is opened once a launch.
struct ShotRenderer {
    std::unique_ptr<engine::ScreenRenderer> renderer;
};

struct Film {
    std::unique_ptr<runner::FilmRecorder> recorder;
    fs::path file;
    bool finished = false;
};

void write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // The picture replaces a file of that name, never a folder or a device.
    const fs::file_status there = fs::status(file, ec);
    if (fs::exists(there) && !fs::is_regular_file(there))
        throw std::runtime_error("cannot write " + file.string() + ": it is there and is not a file");
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path part = file;
    part += ".part";
    {
        errno = 0;
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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

// The launch's place in its session: 1 for the first, one more after each relaunch or crash.
int launch_number(LaunchContext& launch) {
    int n = 1;
    const LaunchPlan& plan = launch.plan();
    for (std::size_t i = 0; i < plan.first && i < plan.script->commands.size(); ++i) {
        const Command& c = plan.script->commands[i];
        if (c.is<commands::Relaunch>() || c.is<commands::Crash>()) ++n;
    }
    return n;
}

}  // namespace

std::string shot_name_problem(const std::string& name) {
    if (name.empty() || name.size() > 100) return "a shot's name is 1 to 100 characters long";
    for (char c : name)
        if (!safe_char(c)) return "a shot's name is letters, digits, '_', '-' and '.' (it names the file NAME.png)";
    if (name[0] == '.' || name[0] == '-') return "a shot's name does not start with '.' or '-'";
    return "";
}

std::string script_word(const std::string& script_file) {
    fs::path path(script_file);
    std::error_code ec;
    if (path.is_absolute()) {
        const fs::path here = fs::current_path(ec);
        const fs::path relative = ec ? fs::path() : path.lexically_relative(here);
        if (!relative.empty() && *relative.begin() != "..") path = relative;
    } else {
        path = path.lexically_normal();  // ./a.session and a.session are one script
    }
    std::string text = path.generic_string();
    if (const std::string ending = ".session"; text.size() > ending.size() && text.ends_with(ending))
        text.resize(text.size() - ending.size());
    std::string word;
    for (char c : text) word += safe_char(c) ? c : '_';
    if (word.empty()) word = "script";
    if (word[0] == '.' || word[0] == '-') word[0] = '_';
    if (word.size() > 120) word.erase(0, word.size() - 120);  // the end tells scripts apart best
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
    ShotRenderer& shots = launch.local<ShotRenderer>();
    if (!shots.renderer) shots.renderer = std::make_unique<engine::ScreenRenderer>();
    if (kind == ShotKind::View) {
        if (!runner::level_running(launch.world()))
            throw std::runtime_error("no level is running: the view shows a level");
        const runner::FilmOptions film;
        runner::TopDownView view(shots.renderer->font());
        return write_file(file, view.render(launch.world(), film.width, film.height).encode_png());
    }
    write_file(file, runner::screen_with_level(launch.world(), *shots.renderer).encode_png());
    // With WF_LAYOUT_REPORT set, each screen's layout findings go beside its picture, one a line
    // (an empty file for a clean screen), for the gallery's check (docs/screens.md).
    if (const char* report = std::getenv("WF_LAYOUT_REPORT"); report && *report && std::string(report) != "0") {
        std::string text;
        for (const engine::LayoutFinding& f : engine::check_layout(launch.world(), shots.renderer->font()))
            text += f.describe() + "\n";
        fs::path layout = file;
        layout.replace_extension(".layout.txt");
        write_file(layout, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

std::string failure_shot(LaunchContext& launch, const Command& c) {
    const fs::path& folder = launch.options().failure_shots_folder;
    if (folder.empty()) return "";
    const fs::path file = failure_shot_file(folder, c.file, c.line);
    try {
        write_shot(launch, file);
    } catch (const std::exception& e) {
        return std::string("\n  screenshot not written: ") + e.what();
    }
    return "\n  screenshot: " + file.string();
}

void start_film(LaunchContext& launch) {
    const SessionOptions& options = launch.options();
    if (options.film_file.empty()) return;
    Film& film = launch.local<Film>();
    const int n = launch_number(launch);
    film.file = options.film_file;
    if (n > 1)
        film.file = options.film_file.parent_path() / (options.film_file.stem().string() + "-launch" +
                                                       std::to_string(n) + options.film_file.extension().string());
    runner::FilmOptions fo;
    fo.interval = options.film_interval;
    film.recorder = std::make_unique<runner::FilmRecorder>(fo);
    film.recorder->attach(launch.world());
}

void finish_film(LaunchContext& launch) {
    if (launch.options().film_file.empty()) return;
    Film& film = launch.local<Film>();
    if (!film.recorder || film.finished) return;
    film.finished = true;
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
        const std::size_t last = std::min(plan.last, plan.script->commands.size());
        const Command& at = plan.script->commands[last > 0 ? last - 1 : 0];
        launch.report(at, false, std::string("film not written: ") + e.what());
        return;
    }
    launch.note("film: " + film.file.string() + " (" + std::to_string(pictures) + " pictures)");
}

}  // namespace runner
