// wreckfield: plays the game headless from a session script and prints what the game did.
//
//   wreckfield play [SCRIPT]      run a script (the built-in first session when none is given)
//   wreckfield check SCRIPT...    run scripts and report each expectation
//   wreckfield dump [ads]         launch, run a frame and print the screen (or the ad layer's state)
//   wreckfield commands           list the commands and expectations of session scripts
//   wreckfield privacy ...        encipher or decipher a privacy-text file (app/privacy_command.h)

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "game/build/launch.h"
#include "runner/cli/privacy_command.h"
#include "runner/cli/shard.h"
#include "runner/report/junit.h"
#include "runner/report/summary.h"
#include "runner/script/builtin_session.h"
#include "runner/script/command_registry.h"
#include "runner/script/launch_settings.h"
#include "runner/script/script.h"
#include "runner/session/check_runner.h"
#include "runner/session/phone_folder.h"
#include "runner/session/session.h"

namespace fs = std::filesystem;

namespace {

// The script language, from the registry: each command and expectation with its synopsis.
void print_language(std::ostream& out) {
    const auto entry = [&out](const std::string& synopsis, const std::string& summary) {
        out << "  " << synopsis << '\n' << "      " << summary << '\n';
    };
    out << "commands (one a line; docs/session-scripts.md tells more)\n";
    for (const runner::CommandSpec* c : runner::all_commands()) entry(c->synopsis, c->summary);
    out << "expectations (after expect or wait-for)\n";
    for (const runner::ExpectationSpec* e : runner::all_expectations()) entry(e->synopsis, e->summary);
}

// An option naming one value of an enum (--flavor store): read into the enum here, once; a name
// the enum does not have is a usage error that lists the names it has.
template <typename Enum>
void add_named(CLI::App* sub, const std::string& option, const std::string& type, const std::string& what, Enum& target,
               std::optional<Enum> (*named)(std::string_view), const std::string& choices) {
    sub->add_option_function<std::string>(
           option,
           [&target, named, option, choices](const std::string& text) {
               const std::optional<Enum> value = named(text);
               if (!value) throw CLI::ValidationError(option + " is " + choices + ", found '" + text + "'");
               target = *value;
           },
           what + ": " + choices)
        ->type_name(type);
}

// A screen size "WxH", each from 16 to 8192 pixels.
bool parse_screen(const std::string& text, int* width, int* height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A tool for preparing a build's files, with its own command line and exit statuses.
    if (argc > 1 && std::string_view(argv[1]) == "privacy")
        return runner::run_privacy_command({argv + 2, argv + argc}, game::default_assets_folder(), std::cout,
                                           std::cerr);

    CLI::App cli{"wreckfield: plays the game headless from a session script and prints what the game did"};
    cli.footer(runner::kPrivacyCommandSummary);
    cli.require_subcommand(1);

    runner::SessionOptions options;
    std::string data_folder, trace_format = "text", junit_file;
    bool fresh = false;
    std::string script_file, screen_size;
    std::vector<std::string> check_files;

    auto add_common = [&](CLI::App* sub) {
        sub->add_option("--data", data_folder,
                        "data folder of the simulated phone (default under the user's data home)");
        sub->add_flag("--fresh", fresh, "empty the data folder first: a first launch on a new phone");
        add_named(sub, "--flavor", "FLAVOR", "build flavour", options.flavor, runner::flavor_named,
                  runner::flavor_choices());
        add_named(sub, "--platform", "PLATFORM", "platform", options.platform, runner::platform_named,
                  runner::platform_choices());
        sub->add_option("--seed", options.seed, "seed of the launch's random generator");
        sub->add_option("--frame-rate", options.frame_rate, "simulated frames per second")->check(CLI::PositiveNumber);
        sub->add_option("--screen", screen_size, "the simulated phone's screen in pixels, WxH (default 1920x1080)")
            ->check([](const std::string& text) {
                return parse_screen(text, nullptr, nullptr) ? "" : "expected WxH, from 16 to 8192 each";
            });
        sub->add_option("--film", options.film_file,
                        "write a film of the levels played: an animated GIF of the top-down view (under check, one "
                        "per script, named after it)");
        sub->add_option("--film-interval", options.film_interval, "seconds of game time between the film's pictures")
            ->check(CLI::Range(0.01, 10.0));
        sub->add_option("--privacy-passphrase-file", options.privacy_passphrase_file,
                        "file holding the privacy text's passphrase, in place of the build's setting")
            ->check(CLI::ExistingFile);
    };

    CLI::App* play = cli.add_subcommand("play", "run a session script and print its trace");
    play->add_option("script", script_file, "session script (default: the built-in first session)");
    play->add_option("--trace", trace_format, "trace format: text or json")->check(CLI::IsMember({"text", "json"}));
    std::string shots_folder;
    play->add_option("--shots", shots_folder, "folder for the script's shots (shot NAME) and those of failed steps");
    add_common(play);

    CLI::App* check = cli.add_subcommand("check", "run session scripts and report their expectations");
    check->add_option("scripts", check_files, "session scripts")->required();
    check->add_option("--junit", junit_file, "write a JUnit XML report to this file");
    unsigned jobs = runner::processor_count();
    CLI::Option* jobs_option =
        check
            ->add_option("-j,--jobs", jobs,
                         "scripts run at once, each in a process of its own (default: the number "
                         "of processors); the output is the same as one at a time")
            ->check(CLI::Range(1u, 4096u));
    std::string shard_text;
    check->add_option("--shard", shard_text,
                      "run only shard K of N (K/N, K from 1), a stable share of the scripts; without it the CI "
                      "variables TEST_SHARD_INDEX/TEST_TOTAL_SHARDS, GTEST_SHARD_INDEX/GTEST_TOTAL_SHARDS, "
                      "CI_NODE_INDEX/CI_NODE_TOTAL, CIRCLE_NODE_INDEX/CIRCLE_NODE_TOTAL or "
                      "BUILDKITE_PARALLEL_JOB/BUILDKITE_PARALLEL_JOB_COUNT are read");
    check->add_option("--shots", shots_folder,
                      "folder for the scripts' shots (each script's in a folder named after it) and those of failed "
                      "steps (default for these: the JUnit report's folder)");
    add_common(check);

    CLI::App* commands = cli.add_subcommand("commands", "list the commands and expectations of session scripts");

    CLI::App* dump =
        cli.add_subcommand("dump", "launch, run one frame and print the screen (`dump ads`: the ad layer)");
    std::string dump_what;
    dump->add_option("what", dump_what, "ads: the ad layer's state, after two frames (the first loads answered)")
        ->check(CLI::IsMember({"ads"}));
    add_common(dump);

    // A command line the program cannot take is a usage error like the others (status 2); asking
    // for help is not an error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = cli.exit(e);
        return status == 0 ? 0 : 2;
    }

    if (commands->parsed()) {
        print_language(std::cout);
        return 0;
    }

    if (!screen_size.empty()) parse_screen(screen_size, &options.screen_width, &options.screen_height);
    if (!shots_folder.empty()) {
        std::error_code ec;
        fs::create_directories(shots_folder, ec);
        if (ec || !fs::is_directory(shots_folder)) {
            std::cerr << "cannot make the shots folder " << shots_folder << ": "
                      << (ec ? ec.message() : std::string("it is not a folder")) << '\n';
            return 2;
        }
        options.shots_folder = shots_folder;
        options.failure_shots_folder = shots_folder;
    }

    if (check->parsed()) {
        // A report that cannot be written, and a run that cannot be shared out, are found before
        // anything runs.
        if (!junit_file.empty() && !std::ofstream(junit_file, std::ios::binary | std::ios::app)) {
            std::cerr << "cannot write the JUnit report " << junit_file << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        if (!data_folder.empty() && jobs_option->count() > 0 && jobs > 1) {
            std::cerr << "-j runs each script on a new phone of its own, and --data gives them all one phone, one "
                         "after the other; give one of the two\n";
            return 2;
        }
        std::optional<runner::Shard> shard;
        std::string shard_error;
        if (!shard_text.empty())
            shard = runner::parse_shard(shard_text, shard_error);
        else
            shard = runner::shard_from_environment([](const char* name) { return std::getenv(name); }, shard_error);
        if (!shard_error.empty()) {
            std::cerr << shard_error << '\n';
            return 2;
        }
        // Every script is parsed before anything runs, those of other shards too.
        std::vector<runner::Script> scripts;
        for (const auto& f : check_files) {
            try {
                scripts.push_back(runner::load_script(f));
                runner::check_script(scripts.back(), {options.platform, options.flavor});
            } catch (const runner::ScriptError& e) {
                std::cerr << "script error: " << e.what() << '\n';
                if (!junit_file.empty()) {
                    runner::SessionReport r;
                    r.name = f;
                    r.script_error = e.what();
                    runner::write_junit(junit_file, {r}, std::cerr);
                }
                return 2;
            }
        }
        if (shard) {
            if (const char* status_file = std::getenv("TEST_SHARD_STATUS_FILE"); status_file && *status_file)
                std::ofstream(status_file, std::ios::app);  // tells the test runner that sharding is understood
            std::vector<runner::Script> mine;
            for (std::size_t i : runner::shard_scripts(check_files, *shard)) mine.push_back(std::move(scripts[i]));
            std::cout << "shard " << shard->index << " of " << shard->count << " (" << shard->source
                      << "): " << mine.size() << " of " << scripts.size() << " scripts\n";
            scripts = std::move(mine);
        }
        if (options.failure_shots_folder.empty() && !junit_file.empty())
            options.failure_shots_folder = fs::absolute(junit_file).parent_path();
        runner::CheckOptions check_options;
        check_options.session = options;
        check_options.data_folder = data_folder;
        check_options.fresh = fresh;
        check_options.jobs = data_folder.empty() ? std::max(1u, jobs) : 1;
        const runner::CheckRun run = runner::run_checks(scripts, check_options, std::cout, std::cerr);
        if (run.stopped) return run.status;
        if (!junit_file.empty() && !runner::write_junit(junit_file, run.reports, std::cerr)) return 2;
        return run.status;
    }

    // The script is read before the phone is touched: a script error leaves the data folder as it was.
    runner::Script script;
    try {
        if (dump->parsed())
            script = runner::parse_script(
                dump_what == "ads" ? "launch\nframes 2\ndump ads\n" : "launch\nframes 1\ndump\n", "dump");
        else if (script_file.empty())
            script = runner::parse_script(runner::builtin_session(options.flavor),
                                          runner::builtin_session_name(options.flavor));
        else
            script = runner::load_script(script_file);
        runner::check_script(script, {options.platform, options.flavor});
    } catch (const runner::ScriptError& e) {
        std::cerr << "script error: " << e.what() << '\n';
        return 2;
    }
    options.data_folder = data_folder.empty() ? runner::default_data_folder() : fs::path(data_folder);
    {
        std::string error;
        if (const int status = runner::prepare_data_folder(options.data_folder, fresh, error)) {
            std::cerr << error << '\n';
            return status;
        }
    }

    // A dump prints the launch's trace and the screen as text.
    options.format = trace_format == "json" && !dump->parsed() ? runner::TraceFormat::Json : runner::TraceFormat::Text;
    const runner::SessionResult result = runner::run_session(script, options, std::cout);
    if (play->parsed() && options.format == runner::TraceFormat::Text && !result.crashed)
        runner::print_summary(result, options.data_folder, std::cout);
    if (result.crashed) return 3;
    return result.passed() ? 0 : 1;
}
