// The session-script parser: what each command line turns into, and the errors it reports with
// file and line before anything runs.

#include "app/script.h"

#include <gtest/gtest.h>

namespace {

using app::CommandKind;
using app::ExpectKind;

// The one command of a script made of `launch` and the line (the launch is the first command).
app::Command parse_one(const std::string& line) {
    const app::Script s = app::parse_script("launch\n" + line + "\n", "t.session");
    // An EXPECT and not an ASSERT, because the fatal macros return without a value and cannot be
    // used in a function that returns a Command.
    EXPECT_EQ(s.commands.size(), 2u) << line;
    // With fewer than two commands the caller gets a default Command instead of a read past the
    // end of the vector. The count check above has already failed the test by then, and the
    // caller's loop can go on to its next row.
    return s.commands.size() >= 2 ? s.commands[1] : app::Command{};
}

// One row of the table below. Each field is compared for each row, so a field the command does not
// use must be given as it is left after parsing: usually 0, false or an empty list.
struct CommandCase {
    // Written without a line end, since the parsed command's text must equal it exactly.
    const char* line;
    CommandKind kind;
    // The words that remain once keywords are dropped and quotes removed. Grouped writes are
    // flattened into triples of type, name and value: `set int TotalEarning 100, int Vehicle2 1`
    // gives six entries. A message sent without an argument still has a third entry, the empty
    // string.
    std::vector<std::string> args;
    // Its meaning depends on the kind: frames, seconds or a slider value, which may be negative.
    // For `host video` it holds the seconds given with `after`, and -1 when there is no `after`,
    // so a delay of 0 can be told from none.
    double number;
    // True for `toggle ... on` and for `host video complete`; false for their opposites, off and
    // skip, and for commands that have no such choice.
    bool flag;
};

// Several rows sit on a limit, paired with rows of the error table that lie just past it or well
// beyond. 86400 seconds passes and 86400.5 does not; 5184000 frames is 86400 * 60, the same day at
// 60 frames a second. Change a limit in the parser and both tables have to follow.
TEST(ScriptParser, EveryCommandParsesItsFields) {
    // Values for `set` stay text, as typed. -2147483648 is the smallest 32-bit int and must pass.
    // 1e-45 is below the normal float range but still rounds to the smallest nonzero float, so a
    // range check that treats underflow like overflow would wrongly refuse it. The names after
    // `host has` and `host lacks` may be parted by spaces or by commas.
    const std::vector<CommandCase> cases = {
        {"relaunch", CommandKind::Relaunch, {}, 0, false},
        {"crash", CommandKind::Crash, {}, 0, false},
        {"dump", CommandKind::Dump, {}, 0, false},
        {"frames 12", CommandKind::Frames, {}, 12, false},
        {"frames 0", CommandKind::Frames, {}, 0, false},
        {"wait 2.5", CommandKind::Wait, {}, 2.5, false},
        {"wait 86400", CommandKind::Wait, {}, 86400, false},  // the longest wait: a day
        {"frames 5184000", CommandKind::Frames, {}, 5184000, false},
        {"wait-game 46", CommandKind::WaitGame, {}, 46, false},
        {"press StartButton", CommandKind::Press, {"StartButton"}, 0, false},
        {"press \"Zelk_BGM Manager\"", CommandKind::Press, {"Zelk_BGM Manager"}, 0, false},
        {"press TipPanel/Zelk_TipConfirmButton", CommandKind::Press, {"TipPanel/Zelk_TipConfirmButton"}, 0, false},
        {"toggle Zelk_MusicToggle on", CommandKind::Toggle, {"Zelk_MusicToggle"}, 0, true},
        {"toggle Zelk_MusicToggle off", CommandKind::Toggle, {"Zelk_MusicToggle"}, 0, false},
        {"slide Zelk_MusicVolumeSlider 8", CommandKind::Slide, {"Zelk_MusicVolumeSlider"}, 8, false},
        {"slide S -0.25", CommandKind::Slide, {"S"}, -0.25, false},
        {"key Escape tap", CommandKind::Key, {"Escape", "tap"}, 0, false},
        {"key Escape down", CommandKind::Key, {"Escape", "down"}, 0, false},
        {"key Escape up", CommandKind::Key, {"Escape", "up"}, 0, false},
        {"host video complete", CommandKind::HostVideo, {}, -1, true},
        {"host video skip after 3", CommandKind::HostVideo, {}, 3, false},
        {"host answer SetEmail \"a@b.c\"", CommandKind::HostAnswer, {"SetEmail", "a@b.c"}, 0, false},
        {"host answer SetPolicy 1", CommandKind::HostAnswer, {"SetPolicy", "1"}, 0, false},
        {"host lacks ShowOPPO", CommandKind::HostLacks, {"ShowOPPO"}, 0, false},
        {"host lacks ShowOPPO ShowVIVO", CommandKind::HostLacks, {"ShowOPPO", "ShowVIVO"}, 0, false},
        {"host has ShowOPPO, ShowVIVO", CommandKind::HostHas, {"ShowOPPO", "ShowVIVO"}, 0, false},
        {"message Zelk_PausePanelManager ShowTip \"提示\"", CommandKind::Message,
         {"Zelk_PausePanelManager", "ShowTip", "提示"}, 0, false},
        {"message Obj Method", CommandKind::Message, {"Obj", "Method", ""}, 0, false},
        {"set int TotalEarning 250", CommandKind::Set, {"int", "TotalEarning", "250"}, 0, false},
        {"set int K -2147483648", CommandKind::Set, {"int", "K", "-2147483648"}, 0, false},
        {"set float Volume 0.5", CommandKind::Set, {"float", "Volume", "0.5"}, 0, false},
        {"set string Mode \"MUD road\"", CommandKind::Set, {"string", "Mode", "MUD road"}, 0, false},
        {"set string Mode MUD", CommandKind::Set, {"string", "Mode", "MUD"}, 0, false},
        {"set int TotalEarning 100, int Vehicle2 1", CommandKind::Set,
         {"int", "TotalEarning", "100", "int", "Vehicle2", "1"}, 0, false},
        {"set float Tiny 1e-45", CommandKind::Set, {"float", "Tiny", "1e-45"}, 0, false},
        {"mark start", CommandKind::Mark, {"start"}, 0, false},
    };
    for (const auto& c : cases) {
        // Adds the row's script line to any failure message in this round; the checks below would
        // otherwise not say which row they belong to.
        SCOPED_TRACE(c.line);
        const app::Command cmd = parse_one(c.line);
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_EQ(cmd.args, c.args);
        EXPECT_DOUBLE_EQ(cmd.number, c.number);
        EXPECT_EQ(cmd.flag, c.flag);
        EXPECT_EQ(cmd.file, "t.session");
        EXPECT_EQ(cmd.line, 2);
        // The text keeps the quotes and commas that args has lost, so `press "Zelk_BGM Manager"`
        // is still quoted here.
        EXPECT_EQ(cmd.text, c.line);
    }
}

TEST(ScriptParser, LaunchOptions) {
    const app::Script s = app::parse_script("launch flavor=store platform=desktop seed=42\n", "t.session");
    // Fatal, because the next line indexes the vector and would read outside an empty one.
    ASSERT_EQ(s.commands.size(), 1u);
    // A reference into s, so s has to outlive it.
    const app::LaunchOptions& o = s.commands[0].launch;
    EXPECT_EQ(o.flavor, "store");
    EXPECT_EQ(o.platform, "desktop");
    EXPECT_EQ(o.seed, 42u);

    const app::Script bare = app::parse_script("launch\n", "t.session");
    // Options left out stay unset. The parser fills in no default, which leaves that choice to
    // whoever reads the command.
    EXPECT_FALSE(bare.commands[0].launch.flavor);
    EXPECT_FALSE(bare.commands[0].launch.platform);
    EXPECT_FALSE(bare.commands[0].launch.seed);

    // This is 2^64 - 1, the largest unsigned 64-bit value. Reading the seed through a signed
    // 64-bit integer would overflow, and through a double would round it to 2^64. The error table
    // holds 99999999999999999999, which no longer fits and is refused.
    const app::Script big = app::parse_script("launch seed=18446744073709551615\n", "t.session");
    EXPECT_EQ(big.commands[0].launch.seed, 18446744073709551615ull);
}

TEST(ScriptParser, ALaunchIsImpliedWhenTheScriptDoesNotStartWithOne) {
    const app::Script s = app::parse_script("# nothing yet\n\nframes 1\n", "t.session");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Launch);
    EXPECT_FALSE(s.commands[0].launch.seed);
    EXPECT_EQ(s.commands[1].kind, CommandKind::Frames);
    EXPECT_EQ(s.commands[1].line, 3);

    // Text without any command still gives one launch, so the list is not empty even here.
    const app::Script empty = app::parse_script("", "t.session");
    ASSERT_EQ(empty.commands.size(), 1u);
    EXPECT_EQ(empty.commands[0].kind, CommandKind::Launch);
}

TEST(ScriptParser, CommentsQuotedHashesAndCrlfLineEnds) {
    const app::Script s = app::parse_script(
        "# a session\r\n"
        "launch seed=3   # with a seed\r\n"
        "\r\n"
        "   # an indented comment\r\n"
        "expect text InfoText == \"#1 \\\"best\\\"\"  # the quoted hash stays\r\n"
        "press \"A#B\"\r\n"
        "frames 2\r\n",
        "t.session");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].launch.seed, 3u);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].expect.kind, ExpectKind::TextEquals);
    // Inside quotes a backslash before a quote gives a plain quote and does not end the string,
    // and the hash is ordinary text. The comment after the closing quote is dropped.
    EXPECT_EQ(s.commands[1].expect.value, "#1 \"best\"");
    EXPECT_EQ(s.commands[1].line, 5);
    EXPECT_EQ(s.commands[2].args, std::vector<std::string>{"A#B"});
    EXPECT_EQ(s.commands[3].kind, CommandKind::Frames);
    EXPECT_DOUBLE_EQ(s.commands[3].number, 2);
    EXPECT_EQ(s.commands[3].text, "frames 2");  // no \r left on the last word
}

// One row of the expectation table. The text has no leading `expect`, because the same string is
// also compared with the parsed source, which leaves that word out.
struct ExpectCase {
    const char* text;
    ExpectKind kind;
    // What the expectation is about: a key, an object, a scene or a method. For the log forms it
    // is the text to look for.
    std::string subject;
    // The right side of `==` as text, even for a number such as `BGM_TYPE == 0`. It is empty both
    // for `== ""` and for forms without a value, so the kind must be read to tell these apart.
    // `calls count` leaves it empty too, as its number goes into a separate count field.
    std::string value;
    // The label after `since`, or empty when the line has no such clause.
    std::string since;
};

TEST(ScriptParser, EveryExpectationParsesItsFields) {
    const std::vector<ExpectCase> cases = {
        {"prefs GameId == \"wreckfield\"", ExpectKind::PrefsEquals, "GameId", "wreckfield", ""},
        {"prefs BGM_TYPE == 0", ExpectKind::PrefsEquals, "BGM_TYPE", "0", ""},
        {"prefs Earning absent", ExpectKind::PrefsAbsent, "Earning", "", ""},
        {"text Zelk_MusicVolumeLabel == \"音量：8\"", ExpectKind::TextEquals, "Zelk_MusicVolumeLabel", "音量：8", ""},
        {"text TipPanel/Text == \"\"", ExpectKind::TextEquals, "TipPanel/Text", "", ""},
        {"active \"Zelk_BGM Manager\"", ExpectKind::Active, "Zelk_BGM Manager", "", ""},
        {"inactive PausePanel", ExpectKind::Inactive, "PausePanel", "", ""},
        {"scene MainMenu", ExpectKind::Scene, "MainMenu", "", ""},
        {"calls count ShowOPPO == 1", ExpectKind::CallsCount, "ShowOPPO", "", ""},
        {"calls since start count ShowVIVO == 2", ExpectKind::CallsCount, "ShowVIVO", "", "start"},
        {"log has \"BGM 关闭\"", ExpectKind::LogHas, "BGM 关闭", "", ""},
        {"log since start lacks \"没有实现\"", ExpectKind::LogLacks, "没有实现", "", "start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The std::string is needed for the joining, since two C strings cannot be added with +.
        const app::Command cmd = parse_one(std::string("expect ") + c.text);
        EXPECT_EQ(cmd.kind, CommandKind::Expect);
        EXPECT_EQ(cmd.expect.kind, c.kind);
        EXPECT_EQ(cmd.expect.subject, c.subject);
        EXPECT_EQ(cmd.expect.value, c.value);
        EXPECT_EQ(cmd.expect.since, c.since);
        EXPECT_EQ(cmd.expect.source, c.text);
    }
    // The table has no column for the count, so it is checked here.
    EXPECT_EQ(parse_one("expect calls count ShowOPPO == 3").expect.count, 3);
    // The time scale is kept as text in value. Converting it first compares the number and not its
    // spelling, and std::stod throws if the text is not a number, which also fails the test.
    EXPECT_DOUBLE_EQ(std::stod(parse_one("expect timescale 0.5").expect.value), 0.5);
    EXPECT_EQ(parse_one("expect timescale 0").expect.kind, ExpectKind::TimeScale);
}

TEST(ScriptParser, CallListsWithAndWithoutArguments) {
    // Takes its own Expectation out of the temporary Command, so e stays valid after this
    // statement.
    const app::Expectation e =
        parse_one("expect calls since start == SetEmail(\"Zelk_EmailManager\",\"setEmail\",\"\"), SetPolicy, Quit()")
            .expect;
    EXPECT_EQ(e.kind, ExpectKind::CallsEqual);
    EXPECT_EQ(e.since, "start");
    ASSERT_EQ(e.calls.size(), 3u);
    EXPECT_EQ(e.calls[0].method, "SetEmail");
    // Fatal, because the next line dereferences args. A call has three forms: a list with entries
    // must match those, an empty list from `Quit()` means no arguments, and an unset list from a
    // bare `SetPolicy` puts no condition on them.
    ASSERT_TRUE(e.calls[0].args);
    EXPECT_EQ(*e.calls[0].args, (std::vector<std::string>{"Zelk_EmailManager", "setEmail", ""}));
    EXPECT_EQ(e.calls[1].method, "SetPolicy");
    EXPECT_FALSE(e.calls[1].args);  // any arguments
    EXPECT_EQ(e.calls[2].method, "Quit");
    ASSERT_TRUE(e.calls[2].args);
    EXPECT_TRUE(e.calls[2].args->empty());  // exactly none

    // Nothing after `==` is a valid, empty list and not a missing item, so a script can state that
    // no calls were made. The same holds for analytics below, whose items go into names instead of
    // calls.
    EXPECT_TRUE(parse_one("expect calls ==").expect.calls.empty());
    EXPECT_EQ(parse_one("expect analytics since a == level_start, level_end").expect.names,
              (std::vector<std::string>{"level_start", "level_end"}));
    EXPECT_TRUE(parse_one("expect analytics ==").expect.names.empty());
}

// The limit is a trailing `within` clause, split off before the rest is parsed as an ordinary
// expectation.
TEST(ScriptParser, WaitForTakesAnExpectationAndOptionalSeconds) {
    const app::Command plain = parse_one("wait-for scene MainMenu");
    EXPECT_EQ(plain.kind, CommandKind::WaitFor);
    EXPECT_EQ(plain.expect.kind, ExpectKind::Scene);
    EXPECT_EQ(plain.expect.subject, "MainMenu");
    // 30 seconds is the limit when the line gives none.
    EXPECT_DOUBLE_EQ(plain.number, 30);

    const app::Command within = parse_one("wait-for text InfoText == \"进入游戏\" within 10");
    EXPECT_EQ(within.expect.kind, ExpectKind::TextEquals);
    EXPECT_EQ(within.expect.value, "进入游戏");
    // The source keeps the quotes but not the `within 10`, which belongs to the command and not to
    // the expectation.
    EXPECT_EQ(within.expect.source, "text InfoText == \"进入游戏\"");
    EXPECT_DOUBLE_EQ(within.number, 10);

    // The word inside a quoted text is part of the text, not the time limit.
    const app::Command quoted = parse_one("wait-for log has \"done within reach\"");
    EXPECT_EQ(quoted.expect.subject, "done within reach");
    EXPECT_DOUBLE_EQ(quoted.number, 30);
    // Holds the word twice. The quoted one stays in the subject and the one outside the quotes
    // sets the limit, so number is 2 and not 5.
    const app::Command both = parse_one("wait-for log has \"a within 5\" within 2");
    EXPECT_EQ(both.expect.subject, "a within 5");
    EXPECT_DOUBLE_EQ(both.number, 2);

    // Tabs part words just as spaces do. A search for `within` with a space on each side would
    // miss this one and leave the limit at 30.
    const app::Command tabs = parse_one("wait-for\ttimescale 1\twithin\t3");
    EXPECT_EQ(tabs.expect.kind, ExpectKind::TimeScale);
    EXPECT_DOUBLE_EQ(tabs.number, 3);
}

// A script that must be refused and the whole message it must give, including the file and line in
// front. Rewording a message in the parser means changing its row here.
struct ErrorCase {
    const char* script;
    const char* message;
};

// Errors are thrown while parsing, so a faulty script yields no commands at all.
TEST(ScriptParser, ErrorsNameFileAndLine) {
    const std::vector<ErrorCase> cases = {
        {"launch\npres StartButton\n", "t.session:2: unknown command 'pres'"},
        {"launch\nframes two\n", "t.session:2: expected a whole number for frame count, found 'two'"},
        {"launch\nframes 1.5\n", "t.session:2: expected a whole number for frame count, found '1.5'"},
        {"launch\nframes 99999999999\n", "t.session:2: expected a whole number for frame count, found '99999999999'"},
        {"launch\nframes -1\n", "t.session:2: frame count is not negative"},
        {"launch\nframes\n", "t.session:2: missing frame count"},
        {"launch\nframes 1 2\n", "t.session:2: unexpected '2' at the end of the line"},
        {"launch\nwait soon\n", "t.session:2: expected a number for seconds, found 'soon'"},
        {"launch\nwait -1\n", "t.session:2: seconds are not negative"},
        // A wait without end would hang the session.
        {"launch\nwait inf\n", "t.session:2: expected a number for seconds, found 'inf'"},
        {"launch\nwait-game nan\n", "t.session:2: expected a number for seconds, found 'nan'"},
        {"launch\nwait 1e999\n", "t.session:2: expected a number for seconds, found '1e999'"},
        // Nor may a finite one outlast any session: times are bounded by a day.
        {"launch\nwait 1e300\n", "t.session:2: seconds are at most 86400 (a day)"},
        {"launch\nwait-game 86400.5\n", "t.session:2: seconds are at most 86400 (a day)"},
        {"launch\nframes 2147483647\n", "t.session:2: frame count is at most 5184000 (a day at 60 frames a second)"},
        {"launch\nwait-for scene MainMenu within 1e300\n", "t.session:2: seconds after 'within' are at most 86400 (a day)"},
        {"launch\nhost video complete after 1e300\n", "t.session:2: seconds are at most 86400 (a day)"},
        {"launch\nslide S\n", "t.session:2: missing slider value"},
        {"launch\npress\n", "t.session:2: missing object name"},
        {"launch\nexpect text A == \"open\n", "t.session:2: unterminated string"},
        {"launch\npress \"A\n", "t.session:2: unterminated string"},
        {"frames 1\nlaunch\n", "t.session:2: launch may only start a session; use relaunch"},
        {"launch\nframes 1\n\nlaunch seed=2\n", "t.session:4: launch may only start a session; use relaunch"},
        {"launch flavor=free\n", "t.session:1: flavor is channel or store"},
        {"launch platform=web\n", "t.session:1: platform is android, desktop or iphone"},
        {"launch seed=x\n", "t.session:1: seed is a whole number"},
        {"launch seed=-1\n", "t.session:1: seed is a whole number"},
        {"launch seed=99999999999999999999\n", "t.session:1: seed is a whole number"},
        {"launch speed=2\n", "t.session:1: unknown launch option 'speed'"},
        {"launch fast\n", "t.session:1: launch options are key=value: flavor=, platform=, seed="},
        {"launch\ntoggle T yes\n", "t.session:2: toggle takes on or off"},
        {"launch\ntoggle T\n", "t.session:2: missing on or off"},
        {"launch\nkey Escape hold\n", "t.session:2: key takes down, up or tap"},
        {"launch\nhost video maybe\n", "t.session:2: host video takes complete or skip"},
        {"launch\nhost video skip later 3\n", "t.session:2: expected 'after'"},
        {"launch\nhost lacks\n", "t.session:2: host lacks needs at least one method"},
        {"launch\nhost call X\n", "t.session:2: unknown host command 'call' (video, answer, lacks, has)"},
        {"launch\nset bool K 1\n", "t.session:2: set takes int, float or string"},
        {"launch\nset int K 1.5\n", "t.session:2: expected an int value, found '1.5'"},
        // The store's ints are 32 bits: a bigger value would be written wrapped.
        {"launch\nset int K 3000000000\n", "t.session:2: expected an int value, found '3000000000'"},
        {"launch\nset float K x\n", "t.session:2: expected a float value, found 'x'"},
        {"launch\nset float K 1e999\n", "t.session:2: expected a float value, found '1e999'"},
        {"launch\nset int A 1 int B 2\n", "t.session:2: expected ',' before the next write of the group"},
        {"launch\nset int A 1,\n", "t.session:2: missing int, float or string"},
        {"launch\nset int A 1, int B x\n", "t.session:2: expected an int value, found 'x'"},
        {"launch\nset float K 1e39\n", "t.session:2: expected a float value, found '1e39'"},
        {"launch\nwait-for scene MainMenu within\n", "t.session:2: expected seconds after 'within'"},
        {"launch\nwait-for scene MainMenu within soon\n", "t.session:2: expected seconds after 'within', found 'soon'"},
        {"launch\nwait-for\n", "t.session:2: missing the expectation to wait for"},
        {"launch\nwait-for scene\n", "t.session:2: missing scene name"},
        {"launch\nexpect colour Red\n",
         "t.session:2: unknown expectation 'colour' (prefs, text, active, inactive, scene, timescale, calls, log, analytics, ads, checkpoint, checkpoints, health, position, rivals, sdk, time-left)"},
        {"launch\nexpect prefs K = 1\n", "t.session:2: expected '=='"},
        {"launch\nexpect text A == B\n", "t.session:2: expected a quoted text after =="},
        {"launch\nexpect timescale fast\n", "t.session:2: expected a number for time scale, found 'fast'"},
        {"launch\nexpect calls count M == many\n", "t.session:2: expected a whole number for count, found 'many'"},
        {"launch\nexpect calls since == A\n", "t.session:2: expected '=='"},  // "==" is taken as the label
        {"launch\nexpect calls == A B\n", "t.session:2: expected ',' between items"},
        {"launch\nexpect calls == A(b)\n", "t.session:2: arguments in Method(...) are quoted strings"},
        {"launch\nexpect calls == A(\"b\" \"c\")\n", "t.session:2: expected ',' or ')' in the argument list"},
        {"launch\nexpect log shows \"x\"\n", "t.session:2: expected 'has' or 'lacks' after 'expect log'"},
        {"launch\nexpect log has x\n", "t.session:2: expected a quoted text"},
        {"launch\nexpect scene A B\n", "t.session:2: unexpected 'B' at the end of the line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            app::parse_script(c.script, "t.session");
            // Reached only when parsing threw nothing. It records a failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const app::ScriptError& e) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A NUL byte inside a token ends the C string a number is read from; the whole token must be the
// number. (A value of "\0..." once passed as an int and then stopped the launch.)
TEST(ScriptParser, ANumberIsTheWholeTokenNulBytesIncluded) {
    using namespace std::string_literals;
    // The scripts are std::string literals with the s suffix, which keep their full length; as C
    // strings they would be cut at the NUL. For `5\0x` a C number function reads 5 and stops at
    // what looks like the end, so the parser must also check that it used the whole token. The
    // expected messages lack their closing quote because what() is read back as a C string.
    const std::pair<std::string, std::string> cases[] = {
        {"launch\nset int K \0\n"s, "t.session:2: expected an int value, found '"},
        {"launch\nset int K 5\0x\n"s, "t.session:2: expected an int value, found '5"},
        {"launch\nset float K 0.5\0\n"s, "t.session:2: expected a float value, found '0.5"},
        {"launch\nwait 1\0\n"s, "t.session:2: expected a number for seconds, found '1"},
        {"launch\nframes 2\0\n"s, "t.session:2: expected a whole number for frame count, found '2"},
        {"launch seed=7\0\n"s, "t.session:1: seed is a whole number"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        try {
            app::parse_script(script, "t.session");
            ADD_FAILURE() << "no error";
        } catch (const app::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), message);  // the text stops at the NUL byte
        }
    }
}

TEST(ScriptParser, TheFirstErrorIsReportedAndLoadScriptNamesAMissingFile) {
    try {
        app::parse_script("launch\nframes x\npres A\n", "s.session");
        ADD_FAILURE() << "no error";
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "s.session:2: expected a whole number for frame count, found 'x'");
    }
    try {
        // Here the message has the path but no line number, as no line was read.
        app::load_script("/nonexistent/folder/x.session");
        ADD_FAILURE() << "no error";
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/folder/x.session: cannot read the script file");
    }
    // A folder opens and reads as nothing, which would be an empty session that passes.
    const std::string folder = ::testing::TempDir();
    try {
        app::load_script(folder);
        ADD_FAILURE() << "no error";
    } catch (const app::ScriptError& e) {
        // The path is repeated exactly as it was passed in, including a slash at its end if it has
        // one.
        EXPECT_EQ(std::string(e.what()), folder + ": is a folder, not a script file");
    }
}

}  // namespace
