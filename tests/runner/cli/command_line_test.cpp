// The command line read in the program's own process: what each subcommand takes, the usage errors
// (status 2, naming what is taken) and the script errors found before anything runs.

#include "runner/cli/command_line.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_command.h"
#include "test_world.h"

namespace {

using Outcome = wf_test::CommandOutcome;

// The arguments start at the subcommand, without a program name. Unless a test passes its own
// lookup, the run gets the one the test helpers provide, so the variables of the machine it runs
// on are kept out of these tests.
Outcome run(std::vector<std::string> args, const runner::Environment& getenv = wf_test::no_environment) {
    return wf_test::run_wreckfield(std::move(args), getenv);
}

TEST(CommandLine, FlavourAndPlatformAreNamesTheGameHas) {
    wf_test::TemporaryFolder folder;
    // Only the path is made here, not the folder, so its existence at the end shows whether a run
    // wrote there.
    const std::string phone = (folder.path() / "phone").string();
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Each error is a part of the message, found anywhere in it. Names are matched with their
    // case, so Android is refused where android is taken, and an empty name is refused like a
    // wrong one. Shards count from 1, which rules out 0/2; 10x10 is well formed but below the
    // least size of 16; 70000 is above 65535, the highest port there is.
    const std::vector<Case> cases = {
        {{"play", "--data", phone, "--platform", "windows"},
         "--platform is android, desktop or iphone, found 'windows'"},
        {{"play", "--data", phone, "--platform", "Android"},
         "--platform is android, desktop or iphone, found 'Android'"},
        {{"check", "--data", phone, "--flavor", "premium", "x.session"},
         "--flavor is channel or store, found 'premium'"},
        {{"dump", "--data", phone, "--flavor", ""}, "--flavor is channel or store, found ''"},
        {{"play", "--trace", "xml"}, "--trace"},
        {{"play", "--screen", "10x10"}, "--screen: expected WxH, from 16 to 8192 each"},
        {{"check", "--shard", "0/2", "x.session"}, "--shard is K/N"},
        {{"check", "-j", "0", "x.session"}, "--jobs"},
        {{"dump", "screen"}, "what"},
        {{"inspect", "--data", phone, "--port", "70000"}, "--port"},
        {{"inspect", "--data", phone, "--port", "http"}, "--port"},
        {{"inspect", "--data", phone, "--platform", "windows"}, "--platform is android, desktop or iphone"},
        {{"bogus"}, "A subcommand is required"},
        {{"check"}, "scripts is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
    // One check after the loop serves all the cases, as those that give --data share this one
    // path.
    EXPECT_FALSE(std::filesystem::exists(phone)) << "a usage error touched the phone";
}

TEST(CommandLine, HelpListsWhatEachSubcommandTakes) {
    const Outcome top = run({"--help"});
    EXPECT_EQ(top.status, 0);
    for (const char* sub : {"play", "check", "dump", "inspect", "commands", "privacy"})
        EXPECT_NE(top.out.find(sub), std::string::npos) << sub;
    // These four take both options, so each help text has to list the names allowed, the same
    // names the usage errors give.
    for (const char* sub : {"play", "check", "dump", "inspect"}) {
        SCOPED_TRACE(sub);
        const Outcome help = run({sub, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("platform: android, desktop or iphone"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("build flavour: channel or store"), std::string::npos) << help.out;
    }
    const Outcome commands = run({"commands"});
    EXPECT_EQ(commands.status, 0);
    // The line break and two spaces in front tie the match to the start of an indented line. The
    // line break behind shows that press takes nothing after NAME, while the prefs line below is
    // left open because more follows.
    EXPECT_NE(commands.out.find("\n  press NAME\n"), std::string::npos);
    EXPECT_NE(commands.out.find("\n  prefs KEY =="), std::string::npos);
}

// A script is checked against the launch the command line gives before the phone is touched.
TEST(CommandLine, ScriptErrorsComeBeforeAnythingRuns) {
    wf_test::TemporaryFolder folder;
    const std::string phone = (folder.path() / "phone").string();
    const std::string keys = (folder.path() / "keys.session").string();
    // The key stands on the second line, which is the line number the errors below must give; in
    // the flavour script the fault is on the first.
    std::ofstream(keys) << "launch\nkey A tap\n";
    const std::string flavour = (folder.path() / "flavour.session").string();
    std::ofstream(flavour) << "launch flavor=free\n";

    // No --platform is given, and the error speaks of an Android phone: that is the platform a
    // launch gets by default.
    Outcome r = run({"play", "--data", phone, keys});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("keys.session:2: an Android phone has no keyboard"), std::string::npos) << r.err;
    r = run({"check", "--data", phone, "--platform", "iphone", keys});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("keys.session:2: an iPhone has no keyboard"), std::string::npos) << r.err;
    r = run({"check", "--data", phone, flavour});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("flavour.session:1: flavor is channel or store, found 'free'"), std::string::npos) << r.err;
    // Has to stand before the desktop run below, which is given the same folder and does run its
    // script.
    EXPECT_FALSE(std::filesystem::exists(phone));

    // On the platform that has the key, the same script runs.
    r = run({"check", "--data", phone, "--platform", "desktop", keys});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("PASS "), std::string::npos) << r.out;
}

// The environment's shard is read by check; a malformed one is a usage error, an option wins.
TEST(CommandLine, CheckTakesItsShardFromTheOptionOrTheEnvironment) {
    wf_test::TemporaryFolder folder;
    std::vector<std::string> scripts;
    for (const char* name : {"a", "b", "c"}) {
        scripts.push_back((folder.path() / (std::string(name) + ".session")).string());
        std::ofstream(scripts.back()) << "launch\nframes 1\n";
    }
    // A null pointer stands for a variable that is not set. Index 2 of 3 is read as shard 2, so
    // the index counts from 1, and the three scripts leave one for this shard.
    const auto env = [](const char* name) -> const char* {
        if (std::string(name) == "CI_NODE_INDEX") return "2";
        if (std::string(name) == "CI_NODE_TOTAL") return "3";
        return nullptr;
    };
    std::vector<std::string> args = {"check", "-j", "1"};
    args.insert(args.end(), scripts.begin(), scripts.end());
    Outcome r = run(args, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("shard 2 of 3 (CI_NODE_INDEX/CI_NODE_TOTAL): 1 of 3 scripts"), std::string::npos) << r.out;
    // Put right after the subcommand's name, ahead of the scripts. The environment still says 2 of
    // 3, so 3 of 3 scripts shows that the option replaced it rather than being combined with it;
    // the brackets in the output name the source used.
    args.insert(args.begin() + 1, {"--shard", "1/1"});
    r = run(args, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("shard 1 of 1 (--shard): 3 of 3 scripts"), std::string::npos) << r.out;
    // Sets the index alone. Half a shard is an error and not a run of all the scripts, which would
    // hide a badly set up job.
    const auto half = [](const char* name) -> const char* {
        return std::string(name) == "CI_NODE_INDEX" ? "1" : nullptr;
    };
    r = run({"check", scripts[0]}, half);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the environment sets CI_NODE_INDEX without CI_NODE_TOTAL"), std::string::npos) << r.err;
}

// An output that fails, with the stream set to throw as it does: what no subcommand foresees.
class FailingBuffer : public std::streambuf {
protected:
    // The buffer has no room of its own, as it never calls setp, so the first character written
    // comes here. Returning eof makes the stream set its badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// Whatever a subcommand meets that nothing below the command line catches is said, and is
// status 3 rather than an abort of the program.
TEST(CommandLine, AFailureNoSubcommandForesawIsSaidAndIsStatus3) {
    wf_test::TemporaryFolder folder;
    const std::string script = (folder.path() / "a.session").string();
    std::ofstream(script) << "launch\nframes 1\n";
    // Each case fails in one of two ways: failing_output true breaks the stream the command writes
    // to, false makes the lookup of an environment variable throw.
    struct Case {
        std::vector<std::string> args;
        bool failing_output;
        const char* error;
    };
    // The text basic_ios::clear is how libstdc++ words the exception a stream throws when a bit in
    // its exception mask is set.
    const std::vector<Case> cases = {
        {{"check", "-j", "1", "--data", (folder.path() / "phone").string(), script}, false, "no environment"},
        {{"commands"}, true, "basic_ios::clear"},
        {{"lint"}, true, "basic_ios::clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        // Declared before the stream that points to it, so it outlives that stream.
        FailingBuffer failing;
        std::ostringstream fine;
        std::ostream broken(&failing);
        // Without this the stream would note the failure in its state and drop the text quietly,
        // and no exception would reach the command line.
        broken.exceptions(std::ios::badbit);
        const Outcome r = wf_test::run_wreckfield(
            c.args,
            [&](const char*) -> const char* {
                // Throws only where the output is sound, so a case has a single cause and the text
                // found in the error belongs to it.
                if (!c.failing_output) throw std::runtime_error("no environment");
                return nullptr;
            },
            c.failing_output ? broken : fine);
        // Status 2 is kept for usage and script errors, so a caller can tell a wrong command from
        // a run that broke off.
        EXPECT_EQ(r.status, 3);
        // The message goes to the error text, apart from the output stream, so it is still said
        // when that stream is the thing that failed.
        EXPECT_NE(r.err.find("wreckfield stopped: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

}  // namespace
