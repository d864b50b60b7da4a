/*
 * Turns the arguments into option structures and runs the one subcommand they name, returning its
 * exit status. The small helpers parse single values or declare options that several subcommands
 * share; run_commands declares everything, parses once and then dispatches. CLI11 writes parsed
 * values through references into local structures, so these must outlive the parse, and their
 * values from before it are the defaults. The subcommands that launch the game share one
 * PhoneOptions, which is completed after parsing and then copied into the chosen subcommand's own
 * options. Usage errors end with status 2, and a standard exception that escapes a subcommand ends
 * with 3.
 */
#include "runner/cli/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/build/launch.h"
#include "runner/cli/phone.h"
#include "runner/cli/privacy_command.h"
#include "runner/cli/subcommands.h"
#include "runner/report/run_report.h"
#include "runner/script/launch_settings.h"
#include "runner/session/check_runner.h"

namespace runner {

namespace {

// An option naming one value of an enum (--flavor store): read into the enum here, once; a name
// the enum does not have is a usage error that lists the names it has.
template <typename Enum>
void add_named(CLI::App* sub, const std::string& option, const std::string& type, const std::string& what, Enum& target,
               std::optional<Enum> (*named)(std::string_view), const std::string& choices) {
    // The lambda runs during parsing, long after this function has returned. It therefore holds
    // copies of `option` and `choices`, whose arguments may be temporaries, and a reference only
    // to `target`, which must live until then. If the option is not given, `target` keeps its
    // value.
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
bool parse_screen(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to fail: it matches only if something follows the height.
    // "1920x1080" gives 3 matches, "1920x1080p" gives 4 and "1920x" gives 2, so only the first
    // passes. The separator is read as any character and then compared, which refuses "1920*1080".
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    // Written only after both numbers have passed, so a refused text leaves the caller's size
    // untouched.
    width = w;
    height = h;
    return true;
}

// Frames per second: a plain number from 1 to 1000. More would make a second of game time cost
// minutes; "nan" or "inf" is no rate at all.
bool parse_frame_rate(const std::string& text, double& rate) {
    // strtod skips leading white space, so " 60" would otherwise pass. The test for empty text
    // must come first because front() needs a character, and the cast is needed because isspace is
    // undefined for negative char values.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The end must be the end of the text: "60fps" stops at the f and is refused. A NaN is neither
    // below 1 nor above 1000, so the two limits alone would let it through; isfinite catches it.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value < 1 || value > 1000)
        return false;
    rate = value;
    return true;
}

// --assets DIR: the content to launch, checked strictly before anything runs.
void add_assets_option(CLI::App* sub, std::filesystem::path& folder) {
    // Shared by the subcommands that launch the game, through add_phone_options, and by lint and
    // balance, which each pass a folder of their own. The folder is left as it was when the option
    // is absent.
    sub->add_option("--assets", folder,
                    "the content folder (its game.json and Resources/, StreamingAssets/) in place of the build's; "
                    "without it the variable WRECKFIELD_ASSETS may name one")
        ->type_name("DIR");
}

// The options every subcommand that launches the game takes, read into `phone`; `data_help` says
// which phone the subcommand uses without --data.
void add_phone_options(CLI::App* sub, PhoneOptions& phone, const std::string& data_help) {
    // An alias into `phone`. The lambdas below capture it by reference and so refer to the
    // caller's object, which stays valid after this function returns for as long as `phone` lives.
    SessionOptions& session = phone.session;
    // Called once for each subcommand that takes these options, always with the same `phone`. That
    // causes no clash, since only the subcommand given on the command line is parsed.
    sub->add_option("--data", phone.data_folder, data_help)->type_name("DIR");
    sub->add_flag("--fresh", phone.fresh, "empty the data folder first: a first launch on a new phone");
    add_named(sub, "--flavor", "FLAVOR", "build flavour", session.flavor, flavor_named, flavor_choices());
    add_named(sub, "--platform", "PLATFORM", "platform", session.platform, platform_named, platform_choices());
    sub->add_option("--seed", session.seed, "seed of the launch's random generator");
    sub->add_option_function<std::string>(
           "--frame-rate",
           [&session](const std::string& text) {
               // Writes into the session directly, which is sound because parse_frame_rate changes
               // its output only on success. The ValidationError is a CLI::ParseError, so
               // run_commands reports it as a usage error.
               if (!parse_frame_rate(text, session.frame_rate))
                   throw CLI::ValidationError("--frame-rate",
                                              "expected a number of frames per second from 1 to 1000, "
                                              "found '" +
                                                  text + "'");
           },
           "simulated frames per second, from 1 to 1000 (default 60)")
        ->type_name("NUMBER");
    sub->add_option_function<std::string>(
           "--screen",
           [&session](const std::string& text) {
               // As with the frame rate, a refused size leaves the width and height as they were.
               if (!parse_screen(text, session.screen_width, session.screen_height))
                   throw CLI::ValidationError("--screen", "expected WxH, from 16 to 8192 each");
           },
           "the simulated phone's screen in pixels, WxH (default 1920x1080)")
        ->type_name("TEXT");
    sub->add_option("--film", session.film_file,
                    "write a film of the levels played: an animated GIF of the top-down view (under check, one "
                    "per script, named after it)");
    // Both ends are allowed. The lower one keeps out zero and negative intervals.
    sub->add_option("--film-interval", session.film_interval, "seconds of game time between the film's pictures")
        ->check(CLI::Range(0.01, 10.0));
    sub->add_option("--privacy-passphrase-file", phone.privacy_passphrase_file,
                    "file holding the privacy text's passphrase (16 ASCII letters and digits), in place of the "
                    "build's setting; read once, before anything runs");
    add_assets_option(sub, session.assets_folder);
}

// -q and -v, read into `verbosity`.
void add_output_options(CLI::App* sub, Verbosity& verbosity) {
    // With neither flag given, `verbosity` keeps the value its options structure started with.
    CLI::Option* quiet = sub->add_flag_callback(
        "-q,--quiet", [&verbosity] { verbosity = Verbosity::Quiet; }, "print only the verdict lines");
    CLI::Option* verbose = sub->add_flag_callback(
        "-v,--verbose", [&verbosity] { verbosity = Verbosity::Verbose; },
        "print failures in full: the whole screen and the last trace events of any kind");
    // Giving both is a usage error; without this, both callbacks would run and one would overwrite
    // the other.
    quiet->excludes(verbose);
}

// --report DIR and --report-shots, for the subcommands that run scripts.
void add_report_options(CLI::App* sub, ReportOptions& report, SessionOptions& session) {
    // The handle is kept for needs() below, which makes --report-shots without --report a usage
    // error.
    CLI::Option* folder =
        sub->add_option("--report", report.folder,
                        "write an HTML report of the run into this folder: DIR/index.html opens in a browser from the "
                        "file system (docs/reports.md)");
    sub->add_option_function<std::string>(
           "--report-shots",
           [&session](const std::string& text) {
               const std::optional<ReportShots> shots = report_shots_named(text);
               if (!shots) throw CLI::ValidationError("--report-shots is full, small or off, found '" + text + "'");
               // Stored in the session and not in `report`, so it travels with the phone's options
               // into the run.
               session.report_shots = *shots;
           },
           "the report's screenshot after every step: full, small (a quarter of each side, the default) or off")
        ->type_name("full|small|off")
        ->needs(folder);
}

// The command line's work, which may throw what nothing below it foresaw.
int run_commands(int argc, const char* const* argv, const Environment& getenv, std::ostream& out, std::ostream& err) {
    // A tool for preparing a build's files, with its own command line and exit statuses.
    if (argc > 1 && std::string_view(argv[1]) == "privacy")
        return run_privacy_command({argv + 2, argv + argc}, game::default_assets_folder(), out, err);

    CLI::App cli{"wreckfield: plays the game headless from a session script and prints what the game did"};
    cli.footer(kPrivacyCommandSummary);
    // Exactly one subcommand must be given. The dispatch at the end relies on this, since it
    // reaches play by elimination.
    cli.require_subcommand(1);

    // One subcommand is given, so they all read into the same phone.
    PhoneOptions phone;

    // Declared before the parse, like the other option structures here, because the options below
    // write into it by reference.
    PlayOptions play_options;
    CLI::App* play_command =
        cli.add_subcommand("play", "run a session script, print its trace and, as check does, its verdict");
    play_command->add_option("script", play_options.script, "session script (default: the built-in first session)");
    play_command
        ->add_option_function<std::string>(
            "--trace",
            [&play_options](const std::string& text) {
                // The IsMember check runs before this function, so anything other than "json" can
                // only be "text".
                play_options.trace = text == "json" ? TraceFormat::Json : TraceFormat::Text;
            },
            "trace format: text or json")
        ->check(CLI::IsMember({"text", "json"}));
    play_command->add_option("--shots", phone.shots_folder,
                             "folder for the script's shots (shot NAME) and those of failed steps");
    // Verbosity belongs to each subcommand's own options, unlike the phone's settings, which are
    // shared.
    add_output_options(play_command, play_options.verbosity);
    add_phone_options(play_command, phone,
                      "data folder of the simulated phone (default: the phone under the user's data home, kept "
                      "between plays)");
    add_report_options(play_command, play_options.report, phone.session);

    CheckCommandOptions check_options;
    // Set before the option is declared, so the number of processors stands unless -j overwrites
    // it.
    check_options.jobs = processor_count();
    CLI::App* check_command = cli.add_subcommand("check", "run session scripts and report their expectations");
    check_command->add_option("scripts", check_options.scripts, "session scripts")->required();
    check_command->add_option("--junit", check_options.junit_file, "write a JUnit XML report to this file");
    // The handle is kept so that, after the parse, it can be asked whether -j was typed.
    CLI::Option* jobs = check_command
                            ->add_option("-j,--jobs", check_options.jobs,
                                         "scripts run at once, each in a process of its own (default: the number "
                                         "of processors); the output is the same as one at a time")
                            ->check(CLI::Range(1u, 4096u));
    check_command
        ->add_option_function<std::string>(
            "--shard",
            [&check_options](const std::string& text) {
                std::string error;
                // "2/5" asks for the second of five shares. A text parse_shard refuses leaves the
                // shard empty and becomes a usage error here, so an empty shard after the parse
                // means that the option was not given.
                check_options.shard = parse_shard(text, error);
                if (!check_options.shard) throw CLI::ValidationError(error);
            },
            "run only shard K of N (K/N, K from 1), a stable share of the scripts; without it the CI "
            "variables TEST_SHARD_INDEX/TEST_TOTAL_SHARDS, GTEST_SHARD_INDEX/GTEST_TOTAL_SHARDS, "
            "CI_NODE_INDEX/CI_NODE_TOTAL, CIRCLE_NODE_INDEX/CIRCLE_NODE_TOTAL or "
            "BUILDKITE_PARALLEL_JOB/BUILDKITE_PARALLEL_JOB_COUNT are read")
        ->type_name("TEXT");
    check_command->add_option("--shots", phone.shots_folder,
                              "folder for the scripts' shots (each script's in a folder named after it) and those of "
                              "failed steps (default for these: the JUnit report's folder)");
    add_output_options(check_command, check_options.verbosity);
    check_command
        ->add_option("-k", check_options.keyword,
                     "run only the scripts whose paths match EXPR: substrings (without case) joined by and, or, "
                     "not and parentheses, as 'menu and not store'")
        ->type_name("EXPR");
    check_command->add_flag("-x,--exitfirst", check_options.exit_first,
                            "stop at the first script that does not pass; the rest are reported as not run");
    check_command->add_flag("--last-failed,--lf", check_options.last_failed,
                            "run only the scripts that failed in the last check in this folder (all of them when "
                            "none did); the list is kept in .wreckfield/lastfailed");
    add_phone_options(check_command, phone,
                      "data folder of one phone for every script, one after the other (default: a new phone for "
                      "each script)");
    add_report_options(check_command, check_options.report, phone.session);

    CLI::App* commands_command =
        cli.add_subcommand("commands", "list the commands and expectations of session scripts");

    DumpOptions dump_options;
    CLI::App* dump_command = cli.add_subcommand(
        "dump", "launch on a new phone (or --data), run one frame and print the screen (`dump ads`: the ad layer)");
    // The function ignores its text because the check lets only "ads" through; being called at all
    // is what sets the flag.
    dump_command
        ->add_option_function<std::string>(
            "what", [&dump_options](const std::string&) { dump_options.ads = true; },
            "ads: the ad layer's state, after two frames (the first loads answered)")
        ->check(CLI::IsMember({"ads"}));
    add_phone_options(dump_command, phone, "data folder of the simulated phone (default: a new phone, removed after)");

    LintOptions lint_options;
    CLI::App* lint_command = cli.add_subcommand(
        "lint", "check the content strictly and list every problem (exit 0 when there is none, 2 otherwise)");
    add_assets_option(lint_command, lint_options.assets_folder);

    BalanceOptions balance_options;
    // The default, which -j below may replace, as for check.
    balance_options.jobs = processor_count();
    CLI::App* balance_command = cli.add_subcommand(
        "balance",
        "play each level with each vehicle by the autopilot and report win rates, endings, times, coins "
        "and what each vehicle takes to afford (docs/designing.md)");
    // Must come before `sweep` is built, because get_option throws for an option that has not been
    // declared.
    add_assets_option(balance_command, balance_options.assets_folder);
    // The options that say what to play, which a merge (that plays nothing) refuses.
    std::vector<CLI::Option*> sweep{balance_command->get_option("--assets")};
    // Each pointer is kept so that its count can be read after the parse. A new option that
    // changes what is played has to be pushed here too, or its name will not reach sweep_options.
    sweep.push_back(
        balance_command->add_option("--levels", balance_options.levels, "the levels to play, as 1-3,5 (default: all)"));
    sweep.push_back(balance_command->add_option("--vehicles", balance_options.vehicles,
                                                "the vehicles to play them with, as 1,4-8 (default: all)"));
    sweep.push_back(balance_command
                        ->add_option("--runs", balance_options.runs,
                                     "plays of each level with each vehicle, seeds 1 to N (default 20)")
                        ->check(CLI::Range(1, 10000)));
    sweep.push_back(balance_command
                        ->add_option("-j,--jobs", balance_options.jobs,
                                     "plays at once, each job a process of its own (default: the number of "
                                     "processors); the numbers are the same at any number")
                        ->check(CLI::Range(1u, 4096u)));
    sweep.push_back(balance_command
                        ->add_option_function<std::string>(
                            "--shard",
                            [&balance_options](const std::string& text) {
                                std::string error;
                                // Read as check's --shard is, but into balance's own options.
                                balance_options.shard = parse_shard(text, error);
                                if (!balance_options.shard) throw CLI::ValidationError(error);
                            },
                            "play only shard K of N (K/N, K from 1): every N-th play of the sweep; without it the "
                            "CI variables check reads are read. balance --merge of the shards' CSV files gives the "
                            "one run's tables")
                        ->type_name("TEXT"));
    sweep.push_back(balance_command
                        ->add_option("--goal", balance_options.goal,
                                     "the autopilot's goal: checkpoints, ram, or both (the checkpoint, or a rival "
                                     "clearly nearer; default)")
                        ->check(CLI::IsMember({"checkpoints", "ram", "both"})));
    // This option and --report stay out of `sweep`: they say where the results go, which applies
    // to merged plays as well.
    balance_command->add_option("--csv", balance_options.csv_file,
                                "write the plays to this CSV file, one row each (the input of --merge)");
    balance_command->add_option("--report", balance_options.report_folder,
                                "write an HTML report with the tables and charts into this folder");
    // Takes one or more files; a negative upper bound means no limit.
    balance_command
        ->add_option("--merge", balance_options.merge,
                     "read the plays from these CSV files (the shards of one run) in place of playing, and report "
                     "them as one run")
        ->expected(1, -1);

    InspectCommandOptions inspect_options;
    CLI::App* inspect_command =
        cli.add_subcommand("inspect", "drive the game by hand from a browser page and record it as a session script");
    // 65535 is the highest port number there is.
    inspect_command
        ->add_option("--port", inspect_options.port, "port on 127.0.0.1 to serve the page on (0: any free one)")
        ->check(CLI::Range(0, 65535));
    inspect_command->add_option("--shots", phone.shots_folder,
                                "folder for shots (shot NAME) and those of failed steps");
    add_phone_options(inspect_command, phone,
                      "data folder of the simulated phone (default: the phone under the user's data home, kept "
                      "between plays)");

    try {
        // Runs the callbacks declared above, so the option structures hold their final values only
        // after this line.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, with code 0: exit prints the help to
        // `out` and the status stays 0. Errors are printed to `err`, and CLI11's own codes, such
        // as 105 for a failed validation, all become 2.
        const int status = cli.exit(e, out, err);
        return status == 0 ? 0 : 2;
    }

    // This and the next two subcommands use nothing from `phone`, so they are served before it is
    // completed.
    if (commands_command->parsed()) return list_language(out);
    if (lint_command->parsed()) return lint(lint_options, out, err);
    if (balance_command->parsed()) {
        // Passes on the names of the sweep options that were typed, whatever their values: --runs
        // 20 counts as given although 20 is the default.
        for (const CLI::Option* o : sweep)
            if (o->count() > 0) balance_options.sweep_options.push_back(o->get_name());
        // Leaves out the program's name; play and check below get the whole argv.
        balance_options.arguments.assign(argv + 1, argv + argc);
        return run_balance(balance_options, getenv, out, err);
    }
    // Resolved once for the four subcommands that remain. Changes to `phone` belong between here
    // and the dispatch, because each branch copies it and later changes would be lost.
    phone.session.assets_folder = assets_folder_or_default(phone.session.assets_folder);
    const std::vector<std::string> arguments(argv, argv + argc);
    // An interval given for the film is the report's film's too.
    for (CLI::App* sub : {play_command, check_command})
        if (sub->parsed() && sub->count("--film-interval") > 0)
            phone.session.report_film_interval = phone.session.film_interval;
    if (check_command->parsed()) {
        check_options.phone = phone;
        check_options.report.arguments = arguments;
        // Counts how often -j was typed, so the default number of processors is not taken for a
        // request.
        check_options.jobs_given = jobs->count() > 0;
        return check(check_options, getenv, out, err);
    }
    if (inspect_command->parsed()) {
        inspect_options.phone = phone;
        return inspect(inspect_options, out, err);
    }
    // Needs no argument list, since dump has no report option.
    if (dump_command->parsed()) {
        dump_options.phone = phone;
        return dump(dump_options, out, err);
    }
    // Reached by elimination: the other subcommands have returned and exactly one was required, so
    // this is play. A new subcommand needs a branch of its own above, or it would run play
    // instead.
    play_options.phone = phone;
    play_options.report.arguments = arguments;
    return play(play_options, out, err);
}

}  // namespace

// The outermost guard, which keeps a standard exception from ending the program without a message.
// Parse errors do not get this far, as run_commands turns them into status 2; the 3 given here
// sets an unforeseen stop apart from those.
int run_command_line(int argc, const char* const* argv, const Environment& getenv, std::ostream& out,
                     std::ostream& err) {
    try {
        return run_commands(argc, argv, getenv, out, err);
    } catch (const std::exception& e) {
        err << "wreckfield stopped: " << e.what() << '\n';
        return 3;
    }
}

}  // namespace runner
