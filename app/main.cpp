// wreckfield: plays the game headless from a session script and prints what the game did.
//
//   wreckfield play [SCRIPT]      run a script (the built-in first session when none is given)
//   wreckfield check SCRIPT...    run scripts and report each expectation
//   wreckfield dump [ads]         launch, run a frame and print the screen (or the ad layer's state)
//   wreckfield privacy ...        encipher or decipher a privacy-text file (app/privacy_command.h)

#include <cerrno>
#include <chrono>
#include <cstring>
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

// A data folder this program made holds this file, so --fresh knows it may empty the folder.
constexpr const char* kPhoneMarker = ".wreckfield-phone";

bool write_marker(const fs::path& folder, std::string& error) {
    std::ofstream(folder / kPhoneMarker) << "a simulated phone of wreckfield; `--fresh` empties this folder\n";
    if (!fs::is_regular_file(folder / kPhoneMarker)) {
        error = "cannot write to the data folder " + folder.string();
        return false;
    }
    return true;
}

// Makes the data folder ready: created if missing, and marked as a phone of this program when it
// is new or empty. With `fresh`, a folder that is marked (or empty) is emptied; any other folder
// is refused, since it may hold files of someone else. Returns the exit status on failure, 0 when
// the folder is ready.
int prepare_data_folder(const fs::path& folder, bool fresh, std::string& error) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the data folder " + folder.string() + ": " + ec.message();
            return 3;
        }
        return write_marker(folder, error) ? 0 : 3;
    }
    if (!fs::is_directory(folder, ec)) {
        error = "the data folder " + folder.string() + " is not a folder";
        return 2;
    }
    const bool empty = fs::is_empty(folder, ec);
    const bool marked = fs::exists(folder / kPhoneMarker, ec);
    if (fresh && !empty && !marked) {
        error = "--fresh empties only a folder that holds nothing or a phone of this program, and " + folder.string() +
                " holds other files (it has no " + kPhoneMarker + "); empty it yourself or choose another --data";
        return 2;
    }
    if (fresh && !empty) {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            fs::remove_all(entry.path(), ec);
            if (ec) {
                error = "cannot empty the data folder " + folder.string() + ": " + ec.message();
                return 3;
            }
        }
        if (ec) {
            error = "cannot empty the data folder " + folder.string() + ": " + ec.message();
            return 3;
        }
    }
    if (empty || fresh) return write_marker(folder, error) ? 0 : 3;
    return 0;
}

// Writes the JUnit report; false (with a message on stderr) when the file cannot be written.
bool write_junit(const std::string& file, const std::vector<app::SessionReport>& reports) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << app::junit_xml(reports);
    // Closing flushes the buffer, so a late error such as a full disk shows in the stream state
    // tested next. Left to the destructor, that failure would go unnoticed.
    out.close();
    if (!out) {
        std::cerr << "cannot write the JUnit report " << file << ": " << std::strerror(errno) << '\n';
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
        sub->add_option("--privacy-passphrase-file", options.privacy_passphrase_file,
                        "file holding the privacy text's passphrase, in place of the build's setting")
            ->check(CLI::ExistingFile);
    };

    CLI::App* play = cli.add_subcommand("play", "run a session script and print its trace");
    play->add_option("script", script_file, "session script (default: the built-in first session)");
    play->add_option("--trace", trace_format, "trace format: text or json")->check(CLI::IsMember({"text", "json"}));
    add_common(play);

    CLI::App* check = cli.add_subcommand("check", "run session scripts and report their expectations");
    check->add_option("scripts", check_files, "session scripts")->required();
    check->add_option("--junit", junit_file, "write a JUnit XML report to this file");
    add_common(check);

    CLI::App* dump = cli.add_subcommand("dump", "launch, run one frame and print the screen (`dump ads`: the ad layer)");
    std::string dump_what;
    dump->add_option("what", dump_what, "ads: the ad layer's state, after two frames (the first loads answered)")
        ->check(CLI::IsMember({"ads"}));
    add_common(dump);

    CLI11_PARSE(cli, argc, argv);

    if (check->parsed()) {
        // A report that cannot be written is found before anything runs.
        if (!junit_file.empty() && !std::ofstream(junit_file, std::ios::binary | std::ios::app)) {
            std::cerr << "cannot write the JUnit report " << junit_file << ": " << std::strerror(errno) << '\n';
            return 2;
        }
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
                    write_junit(junit_file, {r});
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
                if (const int status = prepare_data_folder(folder, fresh, error)) {
                    std::cerr << error << '\n';
                    return status;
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
        if (!junit_file.empty() && !write_junit(junit_file, reports)) return 2;
        if (crashed) return 3;
        return failed ? 1 : 0;
    }

    // The script is read before the phone is touched: a script error leaves the data folder as it was.
    app::Script script;
    try {
        if (dump->parsed())
            script = app::parse_script(dump_what == "ads" ? "launch\nframes 2\ndump ads\n" : "launch\nframes 1\ndump\n", "dump");
        else if (script_file.empty())
            script = app::parse_script(app::builtin_session(options.flavor), app::builtin_session_name(options.flavor));
        else
            script = app::load_script(script_file);
    } catch (const app::ScriptError& e) {
        std::cerr << "script error: " << e.what() << '\n';
        return 2;
    }
    options.data_folder = data_folder.empty() ? default_data_folder() : fs::path(data_folder);
    {
        std::string error;
        if (const int status = prepare_data_folder(options.data_folder, fresh, error)) {
            std::cerr << error << '\n';
            return status;
        }
    }

    // A dump prints the launch's trace and the screen as text.
    options.format = trace_format == "json" && !dump->parsed() ? app::TraceFormat::Json : app::TraceFormat::Text;
    const app::SessionResult result = app::run_session(script, options, std::cout);
    if (play->parsed() && options.format == app::TraceFormat::Text && !result.crashed) app::print_summary(result, options.data_folder, std::cout);
    if (result.crashed) return 3;
    return result.passed() ? 0 : 1;
}
