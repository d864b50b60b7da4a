// wreckfield: plays the game headless from a session script and prints what the game did.
//
//   wreckfield play [SCRIPT]      run a script (the built-in first session when none is given)
//   wreckfield check SCRIPT...    run scripts and report each expectation
//   wreckfield dump               launch, run a frame and print the screen
//   wreckfield privacy ...        encipher or decipher a privacy-text file (app/privacy_command.h)

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/builtin_session.h"
#include "app/junit.h"
#include "app/privacy_command.h"
#include "app/script.h"
#include "app/session.h"
#include "game/launch.h"

namespace fs = std::filesystem;

namespace {

fs::path default_data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "wreckfield" / "phone";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "wreckfield" / "phone";
    return fs::temp_directory_path() / "wreckfield-phone";
}

bool empty_folder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) {
        error = "cannot empty the data folder " + folder.string() + ": " + ec.message();
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the data folder " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

fs::path make_temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "wreckfield-check-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    // A tool for preparing a build's files, with its own command line and exit statuses.
    if (argc > 1 && std::string_view(argv[1]) == "privacy")
        return app::run_privacy_command({argv + 2, argv + argc}, game::default_assets_folder(), std::cout, std::cerr);

    CLI::App cli{"wreckfield: plays the game headless from a session script and prints what the game did"};
    cli.footer(app::kPrivacyCommandSummary);
    cli.require_subcommand(1);

    app::SessionOptions options;
    std::string data_folder, trace_format = "text", junit_file;
    bool fresh = false;
    std::string script_file;
    std::vector<std::string> check_files;

    auto add_common = [&](CLI::App* sub) {
        sub->add_option("--data", data_folder, "data folder of the simulated phone (default under the user's data home)");
        sub->add_flag("--fresh", fresh, "empty the data folder first: a first launch on a new phone");
        sub->add_option("--flavor", options.flavor, "build flavour: channel or store")->check(CLI::IsMember({"channel", "store"}));
        sub->add_option("--platform", options.platform, "platform: android or desktop")
            ->check(CLI::IsMember({"android", "desktop", "iphone"}));
        sub->add_option("--seed", options.seed, "seed of the launch's random generator");
        sub->add_option("--frame-rate", options.frame_rate, "simulated frames per second")->check(CLI::PositiveNumber);
    };

    CLI::App* play = cli.add_subcommand("play", "run a session script and print its trace");
    play->add_option("script", script_file, "session script (default: the built-in first session)");
    play->add_option("--trace", trace_format, "trace format: text or json")->check(CLI::IsMember({"text", "json"}));
    add_common(play);

    CLI::App* check = cli.add_subcommand("check", "run session scripts and report their expectations");
    check->add_option("scripts", check_files, "session scripts")->required();
    check->add_option("--junit", junit_file, "write a JUnit XML report to this file");
    add_common(check);

    CLI::App* dump = cli.add_subcommand("dump", "launch, run one frame and print the screen");
    add_common(dump);

    CLI11_PARSE(cli, argc, argv);

    if (check->parsed()) {
        // Every script is parsed before anything runs.
        std::vector<app::Script> scripts;
        for (const auto& f : check_files) {
            try {
                scripts.push_back(app::load_script(f));
            } catch (const app::ScriptError& e) {
                std::cerr << "script error: " << e.what() << '\n';
                if (!junit_file.empty()) {
                    app::SessionReport r;
                    r.name = f;
                    r.script_error = e.what();
                    std::ofstream(junit_file) << app::junit_xml({r});
                }
                return 2;
            }
        }
        options.format = app::TraceFormat::None;
        std::vector<app::SessionReport> reports;
        int passed = 0, failed = 0;
        bool crashed = false;
        for (const auto& script : scripts) {
            fs::path folder;
            if (!data_folder.empty()) {
                folder = data_folder;
                std::string error;
                if (fresh && !empty_folder(folder, error)) {
                    std::cerr << error << '\n';
                    return 3;
                }
            } else {
                folder = make_temp_folder();  // each script starts on a new phone
            }
            options.data_folder = folder;
            const auto started = std::chrono::steady_clock::now();
            app::SessionReport report;
            report.name = script.file;
            report.result = app::run_session(script, options, std::cout);
            report.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            int ok = 0, bad = 0;
            for (const auto& e : report.result.expectations) (e.passed ? ok : bad)++;
            const bool pass = report.result.passed();
            std::cout << (pass ? "PASS " : "FAIL ") << script.file << " (" << ok << " of " << ok + bad
                      << " expectations held)\n";
            for (const auto& e : report.result.expectations)
                if (!e.passed) std::cout << "  FAILED " << e.file << ":" << e.line << ": " << e.source << "\n  " << e.report << '\n';
            if (report.result.crashed) {
                std::cout << "  CRASH " << report.result.crash_report << '\n';
                crashed = true;
            }
            (pass ? passed : failed)++;
            if (data_folder.empty()) {
                std::error_code ec;
                fs::remove_all(folder, ec);
            }
            reports.push_back(std::move(report));
        }
        std::cout << passed << " passed, " << failed << " failed\n";
        if (!junit_file.empty()) std::ofstream(junit_file) << app::junit_xml(reports);
        if (crashed) return 3;
        return failed ? 1 : 0;
    }

    // The script is read before the phone is touched: a script error leaves the data folder as it was.
    app::Script script;
    try {
        if (dump->parsed())
            script = app::parse_script("launch\nframes 1\ndump\n", "dump");
        else if (script_file.empty())
            script = app::parse_script(app::kBuiltinSession, app::kBuiltinSessionName);
        else
            script = app::load_script(script_file);
    } catch (const app::ScriptError& e) {
        std::cerr << "script error: " << e.what() << '\n';
        return 2;
    }
    options.data_folder = data_folder.empty() ? default_data_folder() : fs::path(data_folder);
    {
        std::string error;
        std::error_code ec;
        if (fresh) {
            if (!empty_folder(options.data_folder, error)) {
                std::cerr << error << '\n';
                return 3;
            }
        } else {
            fs::create_directories(options.data_folder, ec);
        }
    }

    // A dump prints the launch's trace and the screen as text.
    options.format = trace_format == "json" && !dump->parsed() ? app::TraceFormat::Json : app::TraceFormat::Text;
    const app::SessionResult result = app::run_session(script, options, std::cout);
    if (play->parsed() && options.format == app::TraceFormat::Text && !result.crashed) app::print_summary(result, options.data_folder, std::cout);
    if (result.crashed) return 3;
    return result.passed() ? 0 : 1;
}
