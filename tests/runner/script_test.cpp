// The session-script parser: what each command line turns into, and the errors it reports with
// file and line before anything runs.

#include "runner/script/script.h"

#include "runner/script/command_registry.h"

#include <gtest/gtest.h>

namespace {

using runner::CommandKind;
using runner::ExpectKind;

// The one command of a script made of `launch` and the line (the launch is the first command).
runner::Command parse_one(const std::string& line) {
    const runner::Script s = runner::parse_script("launch\n" + line + "\n", "t.session");
    // This has to be an EXPECT: the ASSERT macros return without a value, so they do not compile
    // in a function that returns a Command. The streamed line names the culprit, since the failure
    // is reported at this place and not in the calling test.
    EXPECT_EQ(s.commands.size(), 2u) << line;
    // When the count is wrong, the caller gets a default Command instead of an access past the end
    // of the vector. The test has already failed by then, and the caller's own comparisons simply
    // run on.
    return s.commands.size() >= 2 ? s.commands[1] : runner::Command{};
}

// One row gives a command line and the fields that the parser has to fill from it. Unrelated
// commands share the same few fields, so what `args`, `number` and `flag` mean depends on `kind`.
struct CommandCase {
    const char* line;
    CommandKind kind;
    // Texts stand here without their quotes. Optional parts that are left out still take a place:
    // `message Obj Method` gives a third, empty argument. A grouped `set` is flattened to three
    // entries for each write, so `set int TotalEarning 100, int Vehicle2 1` gives six.
    std::vector<std::string> args;
    // Holds a frame count, seconds, a slider value or the delay of `host video`, and 0 for
    // commands without a number. `host video complete` with no `after` gives -1, while `host video
    // skip after 3` gives 3.
    double number;
    // Holds the one yes-or-no choice of a command: `on` for toggle and `complete` for host video
    // are true, `off` and `skip` are false.
    bool flag;
};

TEST(ScriptParser, EveryCommandParsesItsFields) {
    // Several rows sit on a limit. 86400 seconds and 5184000 frames (86400 * 60) are the largest
    // values accepted, and -2147483648 is the smallest 32-bit int. 1e-45 is below the normal range
    // of a float but still rounds to its smallest subnormal, so a check that takes every range
    // warning of the C library for an error would wrongly refuse it.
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
        {"message Zelk_PausePanelManager ShowTip \"提示\"",
         CommandKind::Message,
         {"Zelk_PausePanelManager", "ShowTip", "提示"},
         0,
         false},
        {"message Obj Method", CommandKind::Message, {"Obj", "Method", ""}, 0, false},
        {"set int TotalEarning 250", CommandKind::Set, {"int", "TotalEarning", "250"}, 0, false},
        {"set int K -2147483648", CommandKind::Set, {"int", "K", "-2147483648"}, 0, false},
        {"set float Volume 0.5", CommandKind::Set, {"float", "Volume", "0.5"}, 0, false},
        {"set string Mode \"MUD road\"", CommandKind::Set, {"string", "Mode", "MUD road"}, 0, false},
        {"set string Mode MUD", CommandKind::Set, {"string", "Mode", "MUD"}, 0, false},
        {"set int TotalEarning 100, int Vehicle2 1",
         CommandKind::Set,
         {"int", "TotalEarning", "100", "int", "Vehicle2", "1"},
         0,
         false},
        {"set float Tiny 1e-45", CommandKind::Set, {"float", "Tiny", "1e-45"}, 0, false},
        {"mark start", CommandKind::Mark, {"start"}, 0, false},
    };
    for (const auto& c : cases) {
        // Adds the script line to each failure message inside the loop body; without it a failed
        // row could not be told from its neighbours.
        SCOPED_TRACE(c.line);
        const runner::Command cmd = parse_one(c.line);
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_EQ(cmd.args, c.args);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so the row does not depend on how
        // the literal and the parsed text were each rounded.
        EXPECT_DOUBLE_EQ(cmd.number, c.number);
        EXPECT_EQ(cmd.flag, c.flag);
        EXPECT_EQ(cmd.file, "t.session");
        EXPECT_EQ(cmd.line, 2);
        // `text` keeps the line as it was written, quotes included, while `args` holds the values
        // taken out of it.
        EXPECT_EQ(cmd.text, c.line);
    }
}

TEST(ScriptParser, LaunchOptions) {
    const runner::Script s = runner::parse_script("launch flavor=store platform=desktop seed=42\n", "t.session");
    ASSERT_EQ(s.commands.size(), 1u);
    // This reference points into `s`, so the script has to stay a named local for as long as `o`
    // is used.
    const runner::LaunchOptions& o = s.commands[0].launch;
    EXPECT_EQ(o.flavor, game::Flavor::Store);
    EXPECT_EQ(o.platform, engine::PlatformKind::Desktop);
    EXPECT_EQ(o.seed, 42u);

    // An option that is not written stays unset instead of getting a default. The difference
    // matters later: check_script takes the platform of the command line only when the launch
    // names none.
    const runner::Script bare = runner::parse_script("launch\n", "t.session");
    EXPECT_FALSE(bare.commands[0].launch.flavor);
    EXPECT_FALSE(bare.commands[0].launch.platform);
    EXPECT_FALSE(bare.commands[0].launch.seed);

    // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value. Reading the seed
    // through a signed integer or a double would lose it: a double would round it to 2^64.
    const runner::Script big = runner::parse_script("launch seed=18446744073709551615\n", "t.session");
    EXPECT_EQ(big.commands[0].launch.seed, 18446744073709551615ull);
}

TEST(ScriptParser, ALaunchIsImpliedWhenTheScriptDoesNotStartWithOne) {
    // The comment and the blank line give no command, so the first real one is `frames`. The
    // parser then puts a launch without options in front of it, and the list has two commands for
    // one written line.
    const runner::Script s = runner::parse_script("# nothing yet\n\nframes 1\n", "t.session");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Launch);
    EXPECT_FALSE(s.commands[0].launch.seed);
    EXPECT_EQ(s.commands[1].kind, CommandKind::Frames);
    EXPECT_EQ(s.commands[1].line, 3);

    // An empty script still gives one command, the implied launch, so code that reads
    // `commands[0]` finds something there.
    const runner::Script empty = runner::parse_script("", "t.session");
    ASSERT_EQ(empty.commands.size(), 1u);
    EXPECT_EQ(empty.commands[0].kind, CommandKind::Launch);
}

TEST(ScriptParser, CommentsQuotedHashesAndCrlfLineEnds) {
    const runner::Script s = runner::parse_script(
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
    // Escapes are resolved twice here, once by the C++ compiler and once by the script parser. The
    // script itself contains "#1 \"best\"", and the parser turns each \" into a plain quote
    // without ending the text there.
    EXPECT_EQ(s.commands[1].expect.value, "#1 \"best\"");
    EXPECT_EQ(s.commands[1].line, 5);
    EXPECT_EQ(s.commands[2].args, std::vector<std::string>{"A#B"});
    EXPECT_EQ(s.commands[3].kind, CommandKind::Frames);
    EXPECT_DOUBLE_EQ(s.commands[3].number, 2);
    EXPECT_EQ(s.commands[3].text, "frames 2");  // no \r left on the last word

    // An editor's byte-order mark before the first line is not part of its first word.
    for (const char* text : {"\xEF\xBB\xBFlaunch seed=4\nframes 1\n", "\xEF\xBB\xBF# a comment\r\nlaunch seed=4\r\n"}) {
        // The mark is tried directly before a command and directly before a comment. Left in
        // place, it would make the first word something other than `launch`, or keep the line from
        // starting with a hash.
        const runner::Script marked = runner::parse_script(text, "t.session");
        // Stops before `commands[0]` is read, which would be undefined on an empty vector.
        ASSERT_FALSE(marked.commands.empty()) << text;
        EXPECT_EQ(marked.commands[0].launch.seed, 4u) << text;
    }
}

// One row gives the words after `expect` and the fields they have to fill. The subject is what is
// looked at or, for `log`, the text that is searched for; the value is what stands after `==`.
struct ExpectCase {
    const char* text;
    ExpectKind kind;
    std::string subject;
    std::string value;
    // The label after `since`, as a `mark` command sets it, or empty when the line has no `since`.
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
        // The table leaves out the word `expect`, so the same text can be compared with
        // `expect.source`, which does not contain that word either.
        const runner::Command cmd = parse_one(std::string("expect ") + c.text);
        EXPECT_EQ(cmd.kind, CommandKind::Expect);
        EXPECT_EQ(cmd.expect.kind, c.kind);
        EXPECT_EQ(cmd.expect.subject, c.subject);
        // A `calls count` row expects an empty value, because its number goes into `count`
        // instead; that field is checked on its own after the loop.
        EXPECT_EQ(cmd.expect.value, c.value);
        EXPECT_EQ(cmd.expect.since, c.since);
        EXPECT_EQ(cmd.expect.source, c.text);
    }
    EXPECT_EQ(parse_one("expect calls count ShowOPPO == 3").expect.count, 3);
    // The time scale is kept as text, so the test converts it before comparing and does not depend
    // on how the number is spelled in `value`.
    EXPECT_DOUBLE_EQ(std::stod(parse_one("expect timescale 0.5").expect.value), 0.5);
    // Zero is a valid time scale to expect and must not be refused as a missing or bad number.
    EXPECT_EQ(parse_one("expect timescale 0").expect.kind, ExpectKind::TimeScale);
}

TEST(ScriptParser, CallListsWithAndWithoutArguments) {
    // The three items are the three ways to write a call: with arguments, as a bare name, and with
    // empty parentheses. parse_one returns a temporary, so its expectation is copied into a local
    // here.
    const runner::Expectation e =
        parse_one("expect calls since start == SetEmail(\"Zelk_EmailManager\",\"setEmail\",\"\"), SetPolicy, Quit()")
            .expect;
    EXPECT_EQ(e.kind, ExpectKind::CallsEqual);
    EXPECT_EQ(e.since, "start");
    ASSERT_EQ(e.calls.size(), 3u);
    EXPECT_EQ(e.calls[0].method, "SetEmail");
    // ASSERT is needed here because the next line dereferences `args`, which is unset for a call
    // written without parentheses.
    ASSERT_TRUE(e.calls[0].args);
    // The extra parentheses around the vector keep the preprocessor from splitting the braced list
    // at its commas into more macro arguments. The empty third string has to survive as an
    // argument of its own.
    EXPECT_EQ(*e.calls[0].args, (std::vector<std::string>{"Zelk_EmailManager", "setEmail", ""}));
    EXPECT_EQ(e.calls[1].method, "SetPolicy");
    EXPECT_FALSE(e.calls[1].args);  // any arguments
    EXPECT_EQ(e.calls[2].method, "Quit");
    ASSERT_TRUE(e.calls[2].args);
    EXPECT_TRUE(e.calls[2].args->empty());  // exactly none

    // Nothing after `==` is a valid list here and means that no call is expected. The other
    // expectations differ: `expect prefs K ==` and `expect text A ==` are errors, so the empty
    // case cannot be handled in one place for all of them.
    EXPECT_TRUE(parse_one("expect calls ==").expect.calls.empty());
    // Analytics lists fill `names` with plain words and not `calls`, since events are listed
    // without arguments.
    EXPECT_EQ(parse_one("expect analytics since a == level_start, level_end").expect.names,
              (std::vector<std::string>{"level_start", "level_end"}));
    EXPECT_TRUE(parse_one("expect analytics ==").expect.names.empty());
}

TEST(ScriptParser, WaitForTakesAnExpectationAndOptionalSeconds) {
    const runner::Command plain = parse_one("wait-for scene MainMenu");
    EXPECT_EQ(plain.kind, CommandKind::WaitFor);
    EXPECT_EQ(plain.expect.kind, ExpectKind::Scene);
    EXPECT_EQ(plain.expect.subject, "MainMenu");
    // 30 seconds is the limit when the line has no `within`.
    EXPECT_DOUBLE_EQ(plain.number, 30);

    // The parser has to take `within 10` off the end before it reads the expectation. Otherwise
    // the two words would count as extra text after the quoted value. The source must lose them
    // too, as the check below shows.
    const runner::Command within = parse_one("wait-for text InfoText == \"进入游戏\" within 10");
    EXPECT_EQ(within.expect.kind, ExpectKind::TextEquals);
    EXPECT_EQ(within.expect.value, "进入游戏");
    EXPECT_EQ(within.expect.source, "text InfoText == \"进入游戏\"");
    EXPECT_DOUBLE_EQ(within.number, 10);

    // The word inside a quoted text is part of the text, not the time limit.
    const runner::Command quoted = parse_one("wait-for log has \"done within reach\"");
    // Had the search for `within` looked inside the quotes, this text would be cut to "done" and
    // `reach` would be refused as a number of seconds.
    EXPECT_EQ(quoted.expect.subject, "done within reach");
    EXPECT_DOUBLE_EQ(quoted.number, 30);
    // Only the second `within` stands outside the quotes. The limit is therefore 2 and not 5, and
    // the quoted part stays whole.
    const runner::Command both = parse_one("wait-for log has \"a within 5\" within 2");
    EXPECT_EQ(both.expect.subject, "a within 5");
    EXPECT_DOUBLE_EQ(both.number, 2);

    // Tabs separate words just as blanks do, also around `within`; a search for the word with a
    // blank on each side would miss this one.
    const runner::Command tabs = parse_one("wait-for\ttimescale 1\twithin\t3");
    EXPECT_EQ(tabs.expect.kind, ExpectKind::TimeScale);
    EXPECT_DOUBLE_EQ(tabs.number, 3);
}

// A whole script and the complete text of the error it raises, with file name, line number and any
// suggestion.
struct ErrorCase {
    const char* script;
    const char* message;
};

TEST(ScriptParser, ErrorsNameFileAndLine) {
    // Order of checks shows in the wording. 99999999999 does not fit an int, so it is "not a whole
    // number", while 2147483647 fits and fails on the limit of 5184000 instead. 1e39 fits a double
    // but not a float, whose maximum is about 3.4e38, and is refused for `set float`. Columns
    // count from 1: in `expect text A == "open` the opening quote is the 18th character.
    const std::vector<ErrorCase> cases = {
        {"launch\npres StartButton\n",
         "t.session:2: unknown command 'pres'; did you mean 'press'? (`wreckfield commands` lists them)"},
        {"launch\nframes two\n", "t.session:2: expected a whole number for frame count, found 'two'"},
        {"launch\nframes 1.5\n", "t.session:2: expected a whole number for frame count, found '1.5'"},
        {"launch\nframes 99999999999\n", "t.session:2: expected a whole number for frame count, found '99999999999'"},
        {"launch\nframes -1\n", "t.session:2: frame count is not negative, found '-1'"},
        {"launch\nframes\n", "t.session:2: missing frame count"},
        {"launch\nframes 1 2\n", "t.session:2: unexpected '2' at the end of the line"},
        {"launch\nwait soon\n", "t.session:2: expected a number for seconds, found 'soon'"},
        {"launch\nwait -1\n", "t.session:2: seconds are not negative, found '-1'"},
        // A wait without end would hang the session.
        {"launch\nwait inf\n", "t.session:2: expected a number for seconds, found 'inf'"},
        {"launch\nwait-game nan\n", "t.session:2: expected a number for seconds, found 'nan'"},
        {"launch\nwait 1e999\n", "t.session:2: expected a number for seconds, found '1e999'"},
        // Nor may a finite one outlast any session: times are bounded by a day.
        {"launch\nwait 1e300\n", "t.session:2: seconds are at most 86400 (a day), found '1e300'"},
        {"launch\nwait-game 86400.5\n", "t.session:2: seconds are at most 86400 (a day), found '86400.5'"},
        {"launch\nframes 2147483647\n",
         "t.session:2: frame count is at most 5184000 (a day at 60 frames a second), found '2147483647'"},
        {"launch\nwait-for scene MainMenu within 1e300\n",
         "t.session:2: seconds after 'within' are at most 86400 (a day), found '1e300'"},
        {"launch\nhost video complete after 1e300\n", "t.session:2: seconds are at most 86400 (a day), found '1e300'"},
        {"launch\nslide S\n", "t.session:2: missing slider value"},
        {"launch\npress\n", "t.session:2: missing object name"},
        {"launch\nexpect text A == \"open\n",
         "t.session:2: unterminated string: the text that starts at column 18 has no closing \""},
        {"launch\npress \"A\n", "t.session:2: unterminated string: the text that starts at column 7 has no closing \""},
        {"frames 1\nlaunch\n", "t.session:2: launch may only start a session; use relaunch"},
        {"launch\nframes 1\n\nlaunch seed=2\n", "t.session:4: launch may only start a session; use relaunch"},
        {"launch flavor=free\n", "t.session:1: flavor is channel or store, found 'free'"},
        {"launch platform=web\n", "t.session:1: platform is android, desktop or iphone, found 'web'"},
        {"launch seed=x\n", "t.session:1: seed is a whole number from 0 to 18446744073709551615, found 'x'"},
        {"launch seed=-1\n", "t.session:1: seed is a whole number from 0 to 18446744073709551615, found '-1'"},
        {"launch seed=99999999999999999999\n",
         "t.session:1: seed is a whole number from 0 to 18446744073709551615, found '99999999999999999999'"},
        {"launch speed=2\n", "t.session:1: unknown launch option 'speed' (flavor, platform, seed)"},
        {"launch fast\n", "t.session:1: launch options are key=value (flavor=, platform=, seed=), found 'fast'"},
        {"launch\ntoggle T yes\n", "t.session:2: toggle takes on or off, found 'yes'"},
        {"launch\ntoggle T\n", "t.session:2: missing on or off"},
        {"launch\nkey Escape hold\n", "t.session:2: key takes down, up or tap, found 'hold'"},
        {"launch\nhost video maybe\n", "t.session:2: host video takes complete or skip, found 'maybe'"},
        {"launch\nhost video skip later 3\n",
         "t.session:2: host video skip takes 'after S' for its delay, found 'later'"},
        {"launch\nhost lacks\n", "t.session:2: host lacks needs at least one method"},
        {"launch\nhost call X\n", "t.session:2: unknown host command 'call' (video, answer, lacks, has)"},
        {"launch\nset bool K 1\n", "t.session:2: set takes int, float or string before each key, found 'bool'"},
        {"launch\nset int K 1.5\n", "t.session:2: expected an int value, found '1.5'"},
        // The store's ints are 32 bits: a bigger value would be written wrapped.
        {"launch\nset int K 3000000000\n", "t.session:2: expected an int value, found '3000000000'"},
        {"launch\nset float K x\n", "t.session:2: expected a float value, found 'x'"},
        {"launch\nset float K 1e999\n", "t.session:2: expected a float value, found '1e999'"},
        {"launch\nset int A 1 int B 2\n", "t.session:2: expected ',' before the next write of the group, found 'int'"},
        {"launch\nset int A 1,\n", "t.session:2: missing int, float or string"},
        {"launch\nset int A 1, int B x\n", "t.session:2: expected an int value, found 'x'"},
        {"launch\nset float K 1e39\n", "t.session:2: expected a float value, found '1e39'"},
        {"launch\nwait-for scene MainMenu within\n",
         "t.session:2: expected seconds after 'within', found the end of the line"},
        {"launch\nwait-for scene MainMenu within soon\n", "t.session:2: expected seconds after 'within', found 'soon'"},
        {"launch\nwait-for\n", "t.session:2: missing the expectation to wait for"},
        {"launch\nwait-for scene\n", "t.session:2: missing scene name"},
        {"launch\nexpect colour Red\n",
         "t.session:2: unknown expectation 'colour' (prefs, text, active, inactive, scene, timescale, calls, log, "
         "analytics, result, slider, toggle, button, "
         "image, canvas, object, audio, listener, rect, ads, checkpoint, checkpoints, file, health, position, rivals, "
         "sdk, served, time-left)"},
        {"launch\nexpect prefs K = 1\n", "t.session:2: expected '==', found '='"},
        {"launch\nexpect text A == B\n", "t.session:2: expected a quoted text after ==, found 'B'"},
        {"launch\nexpect timescale fast\n", "t.session:2: expected a number for time scale, found 'fast'"},
        {"launch\nexpect calls count M == many\n", "t.session:2: expected a whole number for count, found 'many'"},
        {"launch\nexpect calls since == A\n", "t.session:2: missing the label after 'since' (since LABEL), found '=='"},
        {"launch\nexpect calls == A B\n", "t.session:2: expected ',' between items, found 'B'"},
        {"launch\nexpect calls == A(b)\n",
         "t.session:2: arguments in Method(...) are quoted strings (Method(\"a\",\"\")), found 'b'"},
        {"launch\nexpect calls == A(\"b\" \"c\")\n",
         "t.session:2: expected ',' or ')' in the argument list, found '\"c\"'"},
        {"launch\nexpect log shows \"x\"\n",
         "t.session:2: expected 'has' or 'lacks' after 'expect log', found 'shows'"},
        {"launch\nexpect log has x\n", "t.session:2: expected a quoted text after has, found 'x'"},
        {"launch\nexpect scene A B\n", "t.session:2: unexpected 'B' at the end of the line"},
        // A method name in `count` takes no parentheses; `count SetEmail()` once said only "expected '=='".
        {"launch\nexpect calls count SetEmail() == 1\n",
         "t.session:2: a method name takes no parentheses after count: write calls count SetEmail == N"},
        {"launch\nexpect calls count SetEmail = 1\n", "t.session:2: expected '==', found '='"},
        {"launch\nexpect calls count SetEmail\n", "t.session:2: expected '==', found the end of the line"},
        {"launch\nexpect calls == A(\n",
         "t.session:2: arguments in Method(...) are quoted strings (Method(\"a\",\"\")), found the end of the line"},
        {"launch\nexpect calls since start count\n", "t.session:2: missing method name"},
        {"launch\nexpect log has\n", "t.session:2: missing a quoted text after has"},
        {"launch\nexpect text A ==\n", "t.session:2: missing a quoted text after =="},
        {"launch\nexpect prefs K ==\n", "t.session:2: missing the value after =="},
        {"launch\nexpect scen MainMenu\n",
         "t.session:2: unknown expectation 'scen'; did you mean 'scene'? (prefs, text, active, inactive, scene, "
         "timescale, calls, log, analytics, result, slider, toggle, button, image, canvas, object, audio, listener, "
         "rect, ads, checkpoint, checkpoints, file, health, position, rivals, sdk, served, time-left)"},
        {"launch\nhost vidoe skip\n",
         "t.session:2: unknown host command 'vidoe' (video, answer, lacks, has); did you mean 'video'?"},
        {"launch\nhost answer SetEmail\n", "t.session:2: missing the answer's value"},
        {"launch\nset int K\n", "t.session:2: missing the int value of K"},
        {"launch\nwaitfor scene MainMenu\n",
         "t.session:2: unknown command 'waitfor'; did you mean 'wait-for'? (`wreckfield commands` lists them)"},
        {"launch\nxyzzy\n", "t.session:2: unknown command 'xyzzy' (`wreckfield commands` lists them)"},
        {"launch\nmessage X M(\"a\")\n",
         "t.session:2: a method name takes no parentheses: write message OBJECT METHOD VALUE, the value after a blank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            // The result is dropped, as the call has to throw. ScriptError is the only type
            // caught, so a parser that let another exception out would end the test with a failure
            // instead of passing the row.
            runner::parse_script(c.script, "t.session");
            ADD_FAILURE() << "no error";
        } catch (const runner::ScriptError& e) {
            // The whole message is compared, so a change of wording has to be made here as well.
            // The list of expectation names is spelled out in two rows, `colour` and `scen`, and a
            // new expectation has to be added to both, in the order in which the parser prints it.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Commands added since the first language are known by their name.
struct NamedCase {
    const char* line;
    const char* name;
    std::vector<std::string> args;
};

// Runs a table of commands that share the kind Other, so only the name tells them apart. Number
// and flag are not compared here; tests whose commands set them check those fields separately.
void expect_named(const std::vector<NamedCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const runner::Command cmd = parse_one(c.line);
        EXPECT_EQ(cmd.kind, CommandKind::Other);
        EXPECT_EQ(cmd.name(), c.name);
        EXPECT_EQ(cmd.args, c.args);
        EXPECT_EQ(cmd.text, c.line);
    }
}

// The errors of a table of one-line scripts after `launch`.
void expect_errors(const std::vector<std::pair<std::string, std::string>>& cases) {
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        try {
            runner::parse_script("launch\n" + line + "\n", "t.session");
            ADD_FAILURE() << "no error";
        } catch (const runner::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), "t.session:2: " + message);
        }
    }
}

TEST(ScriptParser, SendAndCallParseTheirFields) {
    // `send` passes one text, so its quotes are dropped and a missing value becomes an empty
    // string. `call` has typed arguments and keeps the quotes: "\"2\"" would be a text and "2" a
    // number. Numbers keep their spelling, as in 5.0 and 1e-3. `object("A B")` is stored as
    // object(A B), and the class in front of a dotted method name is dropped, leaving ShowOPPO.
    expect_named({
        {"send Zelk_RewardManager RewardCallBack", "send", {"Zelk_RewardManager", "RewardCallBack", ""}},
        {"send Zelk_EmailManager setEmail \"a@b.c\"", "send", {"Zelk_EmailManager", "setEmail", "a@b.c"}},
        {"send Zelk_PolicyManager setPolicy -1", "send", {"Zelk_PolicyManager", "setPolicy", "-1"}},
        {"call BadWordTest HaveBadWord \"坏词\"", "call", {"BadWordTest", "HaveBadWord", "\"坏词\""}},
        {"call Zelk_ADManager ShowOV \"OVCount\" 2", "call", {"Zelk_ADManager", "ShowOV", "\"OVCount\"", "2"}},
        {"call X M 0.5 5.0 -3 true false 1e-3", "call", {"X", "M", "0.5", "5.0", "-3", "true", "false", "1e-3"}},
        {"call Zelk_PausePanelManager ShowTip object(Zelk_EmailManager) \"setEmail\" \"x\" \"tip\"",
         "call",
         {"Zelk_PausePanelManager", "ShowTip", "object(Zelk_EmailManager)", "\"setEmail\"", "\"x\"", "\"tip\""}},
        {"call X M object(\"A B\") object(Panel/Text)", "call", {"X", "M", "object(A B)", "object(Panel/Text)"}},
        {"call Zelk_ADManager ShowVideo action(Paid)", "call", {"Zelk_ADManager", "ShowVideo", "action(Paid)"}},
        {"call Zelk_ADManager ZelkADManager.ShowOPPO", "call", {"Zelk_ADManager", "ShowOPPO"}},
        {"call \"Zelk_BGM Manager\" M", "call", {"Zelk_BGM Manager", "M"}},
    });
}

TEST(ScriptParser, SendAndCallErrorsSayWhatWasFoundAndWhatIsExpected) {
    // A number without a point has to fit an int: 99999999999 is refused although a float could
    // hold it roughly, so it is not silently turned into one. `inf` is treated as a plain word. An
    // object name with a blank needs quotes, which is why `object(A B)` stops at B. `expect
    // result` takes values only, without the object form that `call` accepts.
    expect_errors({
        {"send", "missing object name"},
        {"send X", "missing method name"},
        {"send X M(\"a\")",
         "a method name takes no parentheses: write send OBJECT METHOD VALUE, the value after a blank"},
        {"send X M ,", "expected the message's value (a word or a quoted text), found ','"},
        {"send X M a b", "unexpected 'b' at the end of the line"},
        {"call", "missing object or class name"},
        {"call X", "missing method name"},
        {"call X M(\"a\")",
         "a method name takes no parentheses: write call X M and its arguments after it, separated by blanks "
         "(5, 0.5, true, \"text\", object(NAME) or action(KEY))"},
        {"call X .M", "expected METHOD or Class.Method, found '.M'"},
        {"call X M abc",
         "expected an argument (5, 0.5, true, \"text\", object(NAME) or action(KEY)), found 'abc'; a text is written "
         "in quotes"},
        {"call X M 1, 2", "arguments are separated by blanks, not commas"},
        {"call X M )", "expected an argument (5, 0.5, true, \"text\", object(NAME) or action(KEY)), found ')'"},
        {"call X M 99999999999", "expected an argument within the range of an int or a float, found '99999999999'"},
        {"call X M 1e39", "expected an argument within the range of an int or a float, found '1e39'"},
        {"call X M inf",
         "expected an argument (5, 0.5, true, \"text\", object(NAME) or action(KEY)), found 'inf'; a "
         "text is written in quotes"},
        {"call X M object(A", "expected ')' after object(A, found the end of the line"},
        {"call X M object(A B)", "expected ')' after object(A, found 'B'"},
        {"call X M object()", "expected object name, found ')'"},
        {"call X M action",
         "expected an argument (5, 0.5, true, \"text\", object(NAME) or action(KEY)), found "
         "'action'; a text is written in quotes"},
        {"expect result == maybe",
         "expected a value (5, 0.5, true, \"text\" or nothing), found 'maybe'; a text is written in quotes"},
        {"expect result ==", "missing a value (5, 0.5, true, \"text\" or nothing)"},
        {"expect result == object(A)",
         "expected a value (5, 0.5, true, \"text\" or nothing), found 'object'; a text is written in quotes"},
        {"expect result == true false", "unexpected 'false' at the end of the line"},
    });
}

TEST(ScriptParser, ResultExpectationsKeepTheTypeOfTheirValue) {
    for (const char* value : {"true", "5", "0.5", "\"5\"", "nothing"}) {
        SCOPED_TRACE(value);
        // The quoted "5" and the bare 5 have to stay apart, so the value keeps its quotes. This
        // differs from `expect prefs`, where both forms give the value 5.
        const runner::Expectation e = parse_one(std::string("expect result == ") + value).expect;
        EXPECT_EQ(e.kind, ExpectKind::Other);
        // ExpectKind::Other says nothing about which expectation it is; the definition does. It
        // has to be present before its name is read on the next line.
        ASSERT_TRUE(e.def);
        EXPECT_EQ(e.def->name, "result");
        EXPECT_EQ(e.value, value);
    }
}

TEST(ScriptParser, StrictInputObjectAndSceneCommandsParseTheirFields) {
    // The exclamation mark belongs to the command's name. Only the object or scene is an argument:
    // `on`, 8 and `additive` go into flag and number, which the lines after this table check.
    expect_named({
        {"press! StartButton", "press!", {"StartButton"}},
        {"toggle! Zelk_MusicToggle on", "toggle!", {"Zelk_MusicToggle"}},
        {"slide! Zelk_MusicVolumeSlider 8", "slide!", {"Zelk_MusicVolumeSlider"}},
        {"activate TipPanel", "activate", {"TipPanel"}},
        {"deactivate \"Zelk_BGM Manager\"", "deactivate", {"Zelk_BGM Manager"}},
        {"load MainMenu", "load", {"MainMenu"}},
        {"load HouseFullScreen additive", "load", {"HouseFullScreen"}},
    });
    EXPECT_TRUE(parse_one("toggle! T on").flag);
    EXPECT_DOUBLE_EQ(parse_one("slide! S 8").number, 8);
    EXPECT_TRUE(parse_one("load S additive").flag);
    EXPECT_FALSE(parse_one("load S").flag);
    // The error for `toggle!` says "toggle takes on or off", without the exclamation mark. `load`
    // takes no second word but `additive`, so `single` is refused even though it names what a
    // plain load might be thought to do.
    expect_errors({
        {"press!", "missing object name"},
        {"toggle! T maybe", "toggle takes on or off, found 'maybe'"},
        {"activate", "missing object name"},
        {"deactivate A B", "unexpected 'B' at the end of the line"},
        {"load", "missing scene name"},
        {"load S single", "load takes a scene name and, after it, only 'additive'; found 'single'"},
    });
}

// What each observation reads: its object, its property, `not`, and its values.
struct StateCase {
    const char* text;
    const char* name;
    // Empty for `listener`, the one observation in the table that names no object; its property
    // follows the keyword directly.
    std::string subject;
};

TEST(ScriptParser, ObservationExpectationsParseTheirFields) {
    // Coordinates may stand in parentheses or without them, and `scale` takes two or three
    // numbers. The last row has only two and must parse too.
    const std::vector<StateCase> cases = {
        {"slider Zelk_MusicVolumeSlider value == 8", "slider", "Zelk_MusicVolumeSlider"},
        {"slider LoadingSlider not interactable", "slider", "LoadingSlider"},
        {"toggle Zelk_MusicToggle off", "toggle", "Zelk_MusicToggle"},
        {"button TipPanel/Zelk_TipConfirmButton not interactable", "button", "TipPanel/Zelk_TipConfirmButton"},
        {"image StartButton fill == 0.5", "image", "StartButton"},
        {"image StartButton not enabled", "image", "StartButton"},
        {"canvas Zelk_PausePanelManager order == 32767", "canvas", "Zelk_PausePanelManager"},
        {"object BadWordTestManager exists", "object", "BadWordTestManager"},
        {"object Zelk_EmailManager_QRTB absent", "object", "Zelk_EmailManager_QRTB"},
        {"audio \"Zelk_BGM Manager\" not playing", "audio", "Zelk_BGM Manager"},
        {"audio \"Zelk_BGM Manager\" volume == 0.8", "audio", "Zelk_BGM Manager"},
        {"listener volume == 0.5", "listener", ""},
        {"listener not paused", "listener", ""},
        {"rect TipPanel/Text position == 0, 50", "rect", "TipPanel/Text"},
        {"rect TipPanel/Text scale == (1, 1, 1)", "rect", "TipPanel/Text"},
        {"rect TipPanel/Text scale == 2, 2", "rect", "TipPanel/Text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Copied out of the temporary Command, so the checks below read a local that is still
        // alive.
        const runner::Expectation e = parse_one(std::string("expect ") + c.text).expect;
        ASSERT_TRUE(e.def);
        EXPECT_EQ(e.def->name, c.name);
        EXPECT_EQ(e.subject, c.subject);
        EXPECT_EQ(e.source, c.text);
    }
    // `not` may only stand before a flag such as interactable; a comparison with a value refuses
    // it. The number of values depends on the property: position takes exactly 2, scale 2 or 3, so
    // both 1 and 4 are reported with their count. A typed prefs value is checked against its type
    // while parsing, so `int 1.5` fails before anything runs.
    expect_errors({
        {"expect slider S valu == 1", "expect slider takes value or interactable, found 'valu'"},
        {"expect slider S", "missing what to expect of the slider (value or interactable)"},
        {"expect slider S value = 1", "expected '==', found '='"},
        {"expect slider S value == high", "expected a number for value, found 'high'"},
        {"expect slider S not value == 1", "'not' goes with a flag, not with value == VALUE"},
        {"expect toggle T yes", "expect toggle takes on, off or interactable, found 'yes'"},
        {"expect canvas C order == 1.5", "expected a whole number for order, found '1.5'"},
        {"expect rect R position == 1", "position takes 2 numbers, found 1"},
        {"expect rect R scale == 1, 2, 3, 4", "scale takes 2 or 3 numbers, found 4"},
        {"expect rect R position == (1, 2", "expected ')' after the values of position, found the end of the line"},
        {"expect object O here", "expect object takes exists, absent, active or inactive, found 'here'"},
        {"expect audio A loud", "expect audio takes playing, paused, stopped, loop, muted or volume, found 'loud'"},
        {"expect listener volume == 1 2", "unexpected '2' at the end of the line"},
        {"expect image", "missing image name"},
        {"expect prefs K == int 1.5", "expected an int value, found '1.5'"},
        {"expect prefs K == float x", "expected a float value, found 'x'"},
    });
}

TEST(ScriptParser, KeysAreTheRuntimesKeyNames) {
    // One name from several groups of keys, each with one of the three actions.
    for (const char* line : {"key Escape tap", "key A down", "key Alpha0 up", "key F12 tap", "key LeftShift down"})
        EXPECT_EQ(parse_one(line).kind, CommandKind::Key) << line;
    // Starts with a blank because it is appended to the messages below. A new key name has to be
    // added here in the place where the parser lists it.
    const std::string keys =
        " (the keys: A to Z, Alpha0 to Alpha9, Keypad0 to Keypad9, F1 to F12, Space, Return, Escape, Backspace, Tab, "
        "Delete, Insert, Home, End, PageUp, PageDown, UpArrow, DownArrow, LeftArrow, RightArrow, LeftShift, "
        "RightShift, "
        "LeftControl, RightControl, LeftAlt, RightAlt, Menu)";
    // A suggestion is expected where only the case differs, as with `escape` and `a`. `Esc` is
    // short for a key but gets no suggestion, just the list. An empty quoted name is an unknown
    // key, not a missing one.
    expect_errors({
        {"key escape tap", "unknown key 'escape'; did you mean 'Escape'? key names are case-sensitive" + keys},
        {"key a tap", "unknown key 'a'; did you mean 'A'? key names are case-sensitive" + keys},
        {"key Esc tap", "unknown key 'Esc'" + keys},
        {"key \"\" tap", "unknown key ''" + keys},
    });
}

// A phone has no keyboard: a launch on Android takes only its back button (Escape), one on an
// iPhone no key; the platform comes from the script's launch, else from the command line.
TEST(ScriptParser, KeyCommandsAreCheckedAgainstTheLaunchPlatform) {
    struct Case {
        const char* script;
        engine::PlatformKind platform;  // the command line's
        const char* error;              // "" when the script may run
    };
    // The third and fifth rows show which platform wins. `launch platform=desktop` lets the key A
    // through although the command line says Android, and `launch platform=android` refuses Space
    // although it says Desktop. Escape passes on Android and fails on an iPhone, which has no back
    // button.
    const std::vector<Case> cases = {
        {"launch\nkey Escape tap\n", engine::PlatformKind::Android, ""},
        {"launch\nkey A tap\n", engine::PlatformKind::Desktop, ""},
        {"launch platform=desktop\nkey A tap\n", engine::PlatformKind::Android, ""},
        {"launch\nframes 1\nkey A tap\n", engine::PlatformKind::Android,
         "t.session:3: an Android phone has no keyboard, so 'A' never reaches the game there; only its back button "
         "does, as the key Escape (launch platform=desktop for a keyboard)"},
        {"launch platform=android\nkey Space down\n", engine::PlatformKind::Desktop,
         "t.session:2: an Android phone has no keyboard, so 'Space' never reaches the game there; only its back button "
         "does, as the key Escape (launch platform=desktop for a keyboard)"},
        {"launch\nkey Escape tap\n", engine::PlatformKind::IPhone,
         "t.session:2: an iPhone has no keyboard and no back button, so no key reaches the game there (launch "
         "platform=desktop for a keyboard)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Parsing stands outside the try block because each of these scripts is well formed; the
        // platform is not known to the parser. A ScriptError thrown here would fail the test and
        // not be taken for the error of check_script.
        const runner::Script script = runner::parse_script(c.script, "t.session");
        try {
            // The flavor is the same for all rows, as only the platform decides about keys.
            runner::check_script(script, {c.platform, game::Flavor::Channel});
            // Reached only when check_script did not throw. A row that expects an error then fails
            // here, because its message is not empty.
            EXPECT_STREQ(c.error, "");
        } catch (const runner::ScriptError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// `expect prefs` keeps the type a value asks for: the quoted "5" is a string, the bare 5 a number.
TEST(ScriptParser, PrefsExpectationsKeepTheWrittenValue) {
    for (const char* line : {"expect prefs K == 5", "expect prefs K == \"5\"", "expect prefs K == int 5",
                             "expect prefs K == float 5", "expect prefs K == string 5"}) {
        SCOPED_TRACE(line);
        const runner::Expectation e = parse_one(line).expect;
        EXPECT_EQ(e.kind, ExpectKind::PrefsEquals);
        // All five spellings give the same value, with neither quotes nor type word left in it, so
        // this check covers the text and not the type.
        EXPECT_EQ(e.value, "5");
    }
    // `int` is read as a type only when a value follows it. Alone it is the value, so a stored
    // string "int" can still be expected.
    EXPECT_EQ(parse_one("expect prefs K == int").expect.value, "int");  // a bare word: the string "int"
}

// A NUL byte inside a token ends the C string a number is read from; the whole token must be the
// number. (A value of "\0..." once passed as an int and then stopped the launch.)
TEST(ScriptParser, ANumberIsTheWholeTokenNulBytesIncluded) {
    using namespace std::string_literals;
    // The `s` suffix makes strings that keep their length, so the NUL bytes reach the parser; a
    // plain `const char*`, as in the table of ErrorCase, would end at the first one. In `5\0x` the
    // escape ends at x, but a digit from 0 to 7 written there would become part of it. The
    // expected messages have no closing quote because what() returns a C string, which ends at the
    // NUL inside the quoted token.
    const std::pair<std::string, std::string> cases[] = {
        {"launch\nset int K \0\n"s, "t.session:2: expected an int value, found '"},
        {"launch\nset int K 5\0x\n"s, "t.session:2: expected an int value, found '5"},
        {"launch\nset float K 0.5\0\n"s, "t.session:2: expected a float value, found '0.5"},
        {"launch\nwait 1\0\n"s, "t.session:2: expected a number for seconds, found '1"},
        {"launch\nframes 2\0\n"s, "t.session:2: expected a whole number for frame count, found '2"},
        {"launch seed=7\0\n"s, "t.session:1: seed is a whole number from 0 to 18446744073709551615, found '7"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        try {
            runner::parse_script(script, "t.session");
            ADD_FAILURE() << "no error";
        } catch (const runner::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), message);  // the text stops at the NUL byte
        }
    }
}

TEST(ScriptParser, TheFirstErrorIsReportedAndLoadScriptNamesAMissingFile) {
    try {
        runner::parse_script("launch\nframes x\npres A\n", "s.session");
        ADD_FAILURE() << "no error";
    } catch (const runner::ScriptError& e) {
        EXPECT_STREQ(e.what(), "s.session:2: expected a whole number for frame count, found 'x'");
    }
    try {
        // No line has been read yet, so the message has the path as it was given and no line
        // number.
        runner::load_script("/nonexistent/folder/x.session");
        ADD_FAILURE() << "no error";
    } catch (const runner::ScriptError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/folder/x.session: cannot read the script file");
    }
    // A folder opens and reads as nothing, which would be an empty session that passes.
    const std::string folder = ::testing::TempDir();
    // The temporary folder is used because it exists on each machine that runs the tests.
    try {
        runner::load_script(folder);
        ADD_FAILURE() << "no error";
    } catch (const runner::ScriptError& e) {
        // The path is repeated exactly as passed, including a slash at its end if TempDir gives
        // one, so the expected text is built from the same string.
        EXPECT_EQ(std::string(e.what()), folder + ": is a folder, not a script file");
    }
}

}  // namespace

namespace {

TEST(ScriptParser, ShotTakesSafeNamesAndTheViewForm) {
    // Dots and hyphens are allowed inside a name, just not as its first character. Quotes around a
    // name are dropped before it is checked and stored.
    expect_named({
        {"shot menu", "shot", {"menu"}},
        {"shot level-1_drive.v2 view", "shot", {"level-1_drive.v2"}},
        {"shot \"Menu2\"", "shot", {"Menu2"}},
    });
    // `view` goes into the flag and not into the arguments, so expect_named above cannot see the
    // difference between the two forms.
    EXPECT_TRUE(parse_one("shot v view").flag);
    EXPECT_FALSE(parse_one("shot v").flag);
    // A shot's name becomes DIR/NAME.png: nothing that could name another folder or file passes.
    const std::string letters = "a shot's name is letters, digits, '_', '-' and '.' (it names the file NAME.png)";
    // This rule catches names that are made of allowed characters only: `..` passes the check of
    // the characters and is stopped here. `../evil` breaks both rules and is reported for its
    // slash, so the characters are checked first.
    const std::string first = "a shot's name does not start with '.' or '-'";
    // Both ends are tested below: the empty quoted name, and 101 letters, one more than allowed.
    const std::string length = "a shot's name is 1 to 100 characters long";
    // A quoted name may hold characters that a bare word could not, so the rules apply to the
    // value after its escapes are resolved: the script text "a\\b" becomes a\b and is refused for
    // its backslash. Letters are the ASCII ones only, as the Chinese name shows.
    expect_errors({
        {"shot", "missing shot name"},
        {"shot ../evil", letters + ", found '../evil'"},
        {"shot a/b", letters + ", found 'a/b'"},
        {"shot /etc/passwd", letters + ", found '/etc/passwd'"},
        {"shot \"two words\"", letters + ", found 'two words'"},
        {"shot \"a\\\\b\"", letters + ", found 'a\\b'"},
        {"shot 菜单", letters + ", found '菜单'"},
        {"shot .hidden", first + ", found '.hidden'"},
        {"shot ..", first + ", found '..'"},
        {"shot -rf", first + ", found '-rf'"},
        {"shot \"\"", length + ", found ''"},
        {"shot " + std::string(101, 'x'), length + ", found '" + std::string(101, 'x') + "'"},
        {"shot menu large", "unexpected 'large' at the end of the line"},
    });
}

}  // namespace
