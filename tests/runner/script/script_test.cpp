// The session-script parser: what each command line turns into, and the errors it reports with
// file and line before anything runs.

#include "runner/script/script.h"

#include <cstdint>
#include <variant>

#include "runner/script/command_registry.h"
#include "runner/script/commands/driving.h"
#include "runner/script/commands/expect_state.h"
#include "runner/script/commands/expect_trace.h"
#include "runner/script/commands/expect_widgets.h"
#include "runner/script/commands/host.h"
#include "runner/script/commands/input.h"
#include "runner/script/commands/launches.h"
#include "runner/script/commands/objects.h"
#include "runner/script/commands/reach.h"
#include "runner/script/commands/shots.h"
#include "runner/script/commands/state.h"
#include "runner/script/commands/time.h"

#include <gtest/gtest.h>

namespace {

namespace commands = runner::commands;
namespace expectations = runner::expectations;

// The one command of a script made of `launch` and the line (the launch is the first command).
runner::Command parse_one(const std::string& line) {
    const runner::Script s = runner::parse_script("launch\n" + line + "\n", "t.session");
    // This is an EXPECT because the fatal ASSERT macros return from the function without a value,
    // which does not compile in a helper that returns a `Command`. The code therefore goes on
    // after a failure and the next line has to cope with a short list.
    EXPECT_EQ(s.commands.size(), 2u) << line;
    // Indexing past the end of the vector would be undefined behaviour, so a script that gave
    // fewer than two commands yields a default `Command`. The test then goes on with the failure
    // above already recorded.
    return s.commands.size() >= 2 ? s.commands[1] : runner::Command{};
}

// What a line parsed into, as the type its entry parses into; a failure when it is another.
template <typename T>
T parsed(const std::string& line) {
    // `get` hands out a pointer, null when the command holds another type, so the command is kept
    // in a named local for as long as that pointer is used.
    const runner::Command c = parse_one(line);
    const T* data = c.get<T>();
    EXPECT_TRUE(data) << line << " parsed into data of another type";
    // On a mismatch the caller gets a value-initialized T and needs no null check of its own. Its
    // field checks then run against defaults and may fail too, so the first failure for a line is
    // the one to read. T must be copyable and default-constructible.
    return data ? *data : T{};
}

// The data of an expectation after `expect`.
template <typename T>
T expected(const std::string& text) {
    // Two layers are unpacked here: the line parses into an `Expect` command, and that command's
    // expectation carries its own typed data. For "scene MainMenu" the parsed line is `expect
    // scene MainMenu` and T is `expectations::Scene`. A failure can come from either layer, and
    // each adds its own message.
    const auto expect = parsed<commands::Expect>("expect " + text);
    // The pointer is read while the local `expect` is alive, and the return below copies the data
    // out before that local goes away.
    const T* data = expect.expectation.get<T>();
    EXPECT_TRUE(data) << text << " parsed into data of another type";
    return data ? *data : T{};
}

// The lines are parsed independently, one script per check, so no check depends on the one before
// it and a new command can be added anywhere in the list.
TEST(ScriptParser, EveryCommandParsesIntoItsData) {
    EXPECT_TRUE(parse_one("relaunch").is<commands::Relaunch>());
    EXPECT_TRUE(parse_one("crash").is<commands::Crash>());
    // Both commands are bare words without arguments, so their type is what separates them. The
    // negative check would catch an `is` that answers yes for whatever it is asked.
    EXPECT_FALSE(parse_one("crash").is<commands::Relaunch>());
    EXPECT_FALSE(parsed<commands::Dump>("dump").ads);
    EXPECT_EQ(parsed<commands::Frames>("frames 12").count, 12);
    // Zero and 5184000 are the two ends of the accepted range, both included. The upper end is a
    // day at 60 frames a second: 86400 * 60 = 5184000. The error table further down checks that -1
    // and a value above the limit are refused.
    EXPECT_EQ(parsed<commands::Frames>("frames 0").count, 0);
    EXPECT_EQ(parsed<commands::Frames>("frames 5184000").count, 5184000);
    EXPECT_DOUBLE_EQ(parsed<commands::Wait>("wait 2.5").seconds, 2.5);
    EXPECT_DOUBLE_EQ(parsed<commands::Wait>("wait 86400").seconds, 86400);  // the longest wait: a day
    // `wait-game` has the same syntax as `wait` but parses into its own type, so whoever runs the
    // script can tell the two apart without looking at the text. Seconds may be written without a
    // decimal point.
    EXPECT_DOUBLE_EQ(parsed<commands::WaitGame>("wait-game 46").seconds, 46);
    EXPECT_EQ(parsed<commands::Press>("press StartButton").object, "StartButton");
    // Quotes let a name contain a blank and are removed from the stored name. Without them
    // `Manager` would be a second word on the line.
    EXPECT_EQ(parsed<commands::Press>("press \"Zelk_BGM Manager\"").object, "Zelk_BGM Manager");
    // The slash needs no quotes and stays in the name: the parser keeps the path as one string and
    // does not split it.
    EXPECT_EQ(parsed<commands::Press>("press TipPanel/Zelk_TipConfirmButton").object, "TipPanel/Zelk_TipConfirmButton");
    const auto on = parsed<commands::Toggle>("toggle Zelk_MusicToggle on");
    EXPECT_EQ(on.object, "Zelk_MusicToggle");
    EXPECT_TRUE(on.on);
    EXPECT_FALSE(parsed<commands::Toggle>("toggle Zelk_MusicToggle off").on);
    const auto slide = parsed<commands::Slide>("slide Zelk_MusicVolumeSlider 8");
    EXPECT_EQ(slide.object, "Zelk_MusicVolumeSlider");
    EXPECT_DOUBLE_EQ(slide.value, 8);
    // A slider value may be negative, unlike a frame count or a number of seconds. The parser does
    // not know a slider's range, so it passes the number on as written.
    EXPECT_DOUBLE_EQ(parsed<commands::Slide>("slide S -0.25").value, -0.25);
    // Each element spells out `std::pair` because the loop deduces its type from the list, and
    // bare inner braces would give the compiler nothing to deduce from. The bindings are
    // references into that list, which lives until the loop ends.
    for (const auto& [line, action] : {std::pair{"key Escape tap", commands::KeyAction::Tap},
                                       std::pair{"key Escape down", commands::KeyAction::Down},
                                       std::pair{"key Escape up", commands::KeyAction::Up}}) {
        const auto key = parsed<commands::Key>(line);
        EXPECT_EQ(key.key, "Escape") << line;
        EXPECT_EQ(key.action, action) << line;
    }
    const auto complete = parsed<commands::HostVideo>("host video complete");
    EXPECT_EQ(complete.outcome, standins::host::VideoOutcome::Complete);
    // With no `after` on the line the delay tests as false. The next line shape, `skip after 3`,
    // gives a delay that compares equal to 3.0.
    EXPECT_FALSE(complete.after);
    const auto skip = parsed<commands::HostVideo>("host video skip after 3");
    EXPECT_EQ(skip.outcome, standins::host::VideoOutcome::Skip);
    EXPECT_EQ(skip.after, 3.0);
    const auto email = parsed<commands::HostAnswer>("host answer SetEmail \"a@b.c\"");
    EXPECT_EQ(email.method, "SetEmail");
    EXPECT_EQ(email.value, "a@b.c");
    // The answer's value stays text even when it looks like a number, so `1` is kept as the string
    // "1" and is not converted here.
    EXPECT_EQ(parsed<commands::HostAnswer>("host answer SetPolicy 1").value, "1");
    EXPECT_EQ(parsed<commands::HostLacks>("host lacks ShowOPPO").methods, std::vector<std::string>{"ShowOPPO"});
    // The extra parentheses keep the commas of the braced list inside one macro argument, since
    // the preprocessor respects parentheses but not braces. The same form is needed wherever a
    // list of two or more items is compared below.
    EXPECT_EQ(parsed<commands::HostLacks>("host lacks ShowOPPO ShowVIVO").methods,
              (std::vector<std::string>{"ShowOPPO", "ShowVIVO"}));
    // The methods may be separated by commas as well as by blanks, and the comma does not end up
    // in the name: the result is the same two strings as for the blank-separated list above.
    EXPECT_EQ(parsed<commands::HostHas>("host has ShowOPPO, ShowVIVO").methods,
              (std::vector<std::string>{"ShowOPPO", "ShowVIVO"}));
    const auto tip = parsed<commands::Message>("message Zelk_PausePanelManager ShowTip \"提示\"");
    EXPECT_EQ(tip.object, "Zelk_PausePanelManager");
    EXPECT_EQ(tip.method, "ShowTip");
    EXPECT_EQ(tip.value, "提示");
    // The value of a message is optional. Leaving it out gives an empty string and is no error,
    // whereas a missing object or method name would be one.
    EXPECT_EQ(parsed<commands::Message>("message Obj Method").value, "");
    EXPECT_EQ(parsed<commands::Mark>("mark start").label, "start");
}

// Each write of `set` holds its value as the type the store keeps, already in range.
TEST(ScriptParser, SetWritesHoldTypedValues) {
    using Value = std::variant<std::int32_t, float, std::string>;
    // A variant compares equal only when both sides hold the same alternative, so the string "5"
    // and the int 5 differ even though they print alike. That is how these rows check the type of
    // each write along with its value.
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, Value>> writes;
    };
    // The rows include edges of the ranges. -2147483648 is the lowest 32-bit int. 1e-45 rounds to
    // the smallest positive subnormal float, about 1.4e-45, which some conversion routines flag as
    // a range error; it has to be kept, while 1e39 and 1e999, which are too large for a float, are
    // refused in the error table.
    const std::vector<Case> cases = {
        {"set int TotalEarning 250", {{"TotalEarning", 250}}},
        {"set int K -2147483648", {{"K", INT32_MIN}}},
        {"set float Volume 0.5", {{"Volume", 0.5f}}},
        {"set string Mode \"MUD road\"", {{"Mode", "MUD road"}}},
        {"set string Mode MUD", {{"Mode", "MUD"}}},
        {"set string N 5", {{"N", "5"}}},  // a string, however it looks
        {"set int TotalEarning 100, int Vehicle2 1", {{"TotalEarning", 100}, {"Vehicle2", 1}}},
        {"set float Tiny 1e-45, string Mode \"MUD\"", {{"Tiny", 1e-45f}, {"Mode", "MUD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::pair<std::string, Value>> got;
        // The range is a member of the temporary that `parsed` returns, and binding to a member
        // keeps the whole temporary alive for the loop. Going through an accessor function that
        // returns a reference would not do so before C++23, and the loop would read destroyed
        // data.
        for (const commands::SettingsWrite& w : parsed<commands::Set>(c.line).writes) got.emplace_back(w.key, w.value);
        // Comparing whole vectors also checks the number of writes and their order, so a group
        // such as `int TotalEarning 100, int Vehicle2 1` must give exactly two writes in the order
        // written.
        EXPECT_EQ(got, c.writes);
    }
}

// These fields are what later messages need in order to point back at the script: the registry
// entry, the file name passed to the parser, the line counted from 1 and the text of the line.
TEST(ScriptParser, ACommandKnowsItsEntryFileLineAndText) {
    // The two blanks are deliberate. Splitting into words ignores the extra one, but `text` must
    // still show the line as it was written, so a text rebuilt from the words would fail the check
    // below.
    const runner::Command c = parse_one("press  StartButton");
    // The fatal form ends the test here when no entry is attached to the command, before anything
    // asks for the entry's name.
    ASSERT_TRUE(c.desc);
    EXPECT_EQ(c.name(), "press");
    EXPECT_EQ(c.file, "t.session");
    EXPECT_EQ(c.line, 2);
    EXPECT_EQ(c.text, "press  StartButton");
    // For the host commands the entry's name takes in the second word, so the name is `host video`
    // and not `host`. Code that looks an entry up by name has to use both words.
    EXPECT_EQ(parse_one("host video skip").name(), "host video");
    // Data is given back only as its own type.
    EXPECT_EQ(c.get<commands::Toggle>(), nullptr);
    // The command under test is the second one, so it must not carry the type of the launch in
    // front of it.
    EXPECT_FALSE(c.is<commands::Launch>());
}

// The options land in a `Launch` as typed values: the words for flavor and platform become
// enumerators and the seed a number. The rows of refused spellings are in the error table further
// down.
TEST(ScriptParser, LaunchOptions) {
    const runner::Script s = runner::parse_script("launch flavor=store platform=desktop seed=42\n", "t.session");
    // Both checks are fatal because the code below indexes the first command and dereferences the
    // pointer from `get`, which is null for another type.
    ASSERT_EQ(s.commands.size(), 1u);
    ASSERT_TRUE(s.commands[0].is<commands::Launch>());
    const commands::Launch& o = *s.commands[0].get<commands::Launch>();
    EXPECT_EQ(o.flavor, game::Flavor::Store);
    EXPECT_EQ(o.platform, engine::PlatformKind::Desktop);
    EXPECT_EQ(o.seed, 42u);

    const runner::Script bare = runner::parse_script("launch\n", "t.session");
    const commands::Launch& none = *bare.commands[0].get<commands::Launch>();
    // An option that is not written stays unset and is not filled with a default. This matters for
    // the platform: `check_script` can let the command line's platform apply only if it can see
    // that the script named none.
    EXPECT_FALSE(none.flavor);
    EXPECT_FALSE(none.platform);
    EXPECT_FALSE(none.seed);

    for (const char* platform : {"android", "desktop", "iphone"}) {
        // The script has no newline at its end, so this also checks that a last line without one
        // is still read as a command.
        const runner::Script each = runner::parse_script(std::string("launch platform=") + platform, "t.session");
        // The name goes from text to enumerator and back through `platform_kind_name`, so the
        // spelling a script accepts must stay equal to the name the engine gives. Renaming one of
        // them alone fails here.
        EXPECT_STREQ(engine::platform_kind_name(*each.commands[0].get<commands::Launch>()->platform), platform);
    }
    const runner::Script channel = runner::parse_script("launch flavor=channel", "t.session");
    EXPECT_EQ(channel.commands[0].get<commands::Launch>()->flavor, game::Flavor::Channel);

    // 18446744073709551615 is 2^64 - 1, the largest seed. Reading it through a signed type or a
    // double would change it. The error table has a larger number, which is refused and not
    // wrapped round.
    const runner::Script big = runner::parse_script("launch seed=18446744073709551615\n", "t.session");
    EXPECT_EQ(big.commands[0].get<commands::Launch>()->seed, 18446744073709551615ull);
}

TEST(ScriptParser, ALaunchIsImpliedWhenTheScriptDoesNotStartWithOne) {
    const runner::Script s = runner::parse_script("# nothing yet\n\nframes 1\n", "t.session");
    ASSERT_EQ(s.commands.size(), 2u);
    ASSERT_TRUE(s.commands[0].is<commands::Launch>());
    // The implied launch has no options set, the same as a bare `launch` line, so what the script
    // leaves open can still be decided elsewhere.
    EXPECT_FALSE(s.commands[0].get<commands::Launch>()->seed);
    EXPECT_EQ(s.commands[0].name(), "launch");
    EXPECT_TRUE(s.commands[1].is<commands::Frames>());
    EXPECT_EQ(s.commands[1].line, 3);

    // Even an empty text gives one command. Code that runs a script can therefore count on the
    // first command of a parsed script being a launch and needs no case for an empty list.
    const runner::Script empty = runner::parse_script("", "t.session");
    ASSERT_EQ(empty.commands.size(), 1u);
    EXPECT_TRUE(empty.commands[0].is<commands::Launch>());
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
    EXPECT_EQ(s.commands[0].get<commands::Launch>()->seed, 3u);
    EXPECT_EQ(s.commands[0].line, 2);
    ASSERT_TRUE(s.commands[1].is<commands::Expect>());
    // This is a reference into the data of the script `s`, so it is valid only while `s` lives and
    // is not changed.
    const runner::Expectation& text = s.commands[1].get<commands::Expect>()->expectation;
    ASSERT_TRUE(text.get<expectations::Text>());
    EXPECT_EQ(text.get<expectations::Text>()->text, "#1 \"best\"");
    EXPECT_EQ(s.commands[1].line, 5);
    ASSERT_TRUE(s.commands[2].is<commands::Press>());
    EXPECT_EQ(s.commands[2].get<commands::Press>()->object, "A#B");
    ASSERT_TRUE(s.commands[3].is<commands::Frames>());
    EXPECT_EQ(s.commands[3].get<commands::Frames>()->count, 2);
    EXPECT_EQ(s.commands[3].text, "frames 2");  // no \r left on the last word

    // An editor's byte-order mark before the first line is not part of its first word.
    for (const char* text : {"\xEF\xBB\xBFlaunch seed=4\nframes 1\n", "\xEF\xBB\xBF# a comment\r\nlaunch seed=4\r\n"}) {
        // The two texts put the mark before a command and before a comment. Left in place, it
        // would make the first word an unknown command in one and hide the hash that starts the
        // comment in the other.
        const runner::Script marked = runner::parse_script(text, "t.session");
        ASSERT_FALSE(marked.commands.empty()) << text;
        // A seed of 4 shows that the first command is the launch written in the script. An implied
        // launch at this index would have no seed, so counting commands alone would prove less.
        EXPECT_EQ(marked.commands[0].get<commands::Launch>()->seed, 4u) << text;
    }
}

TEST(ScriptParser, EveryExpectationParsesIntoItsData) {
    // This line goes through `parsed` and not `expected` because the name and the source belong to
    // the `Expectation` around the data, which `expected` unwraps and drops.
    const runner::Expectation game_id = parsed<commands::Expect>("expect prefs GameId == \"wreckfield\"").expectation;
    EXPECT_EQ(game_id.name(), "prefs");
    // The source is the text after `expect`, quotes included, while the value stored below it has
    // lost its quotes. Use the source to show the expectation and the value to compare.
    EXPECT_EQ(game_id.source, "prefs GameId == \"wreckfield\"");
    const auto prefs = expected<expectations::Prefs>("prefs GameId == \"wreckfield\"");
    EXPECT_EQ(prefs.key, "GameId");
    EXPECT_EQ(prefs.value, "wreckfield");
    EXPECT_FALSE(prefs.absent);
    // `want` records how the value was written, since `value` alone is text in each case: quotes
    // ask for a string and a bare whole number asks for a number, which is also kept in `whole`.
    EXPECT_EQ(prefs.want, expectations::Prefs::Want::String);
    const auto number = expected<expectations::Prefs>("prefs BGM_TYPE == 0");
    EXPECT_EQ(number.want, expectations::Prefs::Want::Number);
    EXPECT_EQ(number.whole, 0);
    // `absent` takes the place of `== VALUE`. The flag has to be looked at before the value,
    // because in this form no value was written.
    const auto absent = expected<expectations::Prefs>("prefs Earning absent");
    EXPECT_EQ(absent.key, "Earning");
    EXPECT_TRUE(absent.absent);
    const auto label = expected<expectations::Text>("text Zelk_MusicVolumeLabel == \"音量：8\"");
    EXPECT_EQ(label.object, "Zelk_MusicVolumeLabel");
    EXPECT_EQ(label.text, "音量：8");
    // An empty quoted text is a real expectation, that the label shows nothing. It differs from
    // leaving the text out, which is the error "missing a quoted text after ==".
    EXPECT_EQ(expected<expectations::Text>("text TipPanel/Text == \"\"").text, "");
    EXPECT_EQ(expected<expectations::Active>("active \"Zelk_BGM Manager\"").object, "Zelk_BGM Manager");
    EXPECT_EQ(expected<expectations::Inactive>("inactive PausePanel").object, "PausePanel");
    EXPECT_EQ(expected<expectations::Scene>("scene MainMenu").name, "MainMenu");
    const auto count = expected<expectations::Calls>("calls count ShowOPPO == 1");
    EXPECT_EQ(count.counted, "ShowOPPO");
    EXPECT_EQ(count.count, 1);
    // Without `since` the label is an empty string. With it, as in the next case, the label comes
    // before `count` and is stored apart from the method's name.
    EXPECT_EQ(count.since, "");
    const auto since = expected<expectations::Calls>("calls since start count ShowVIVO == 2");
    EXPECT_EQ(since.counted, "ShowVIVO");
    EXPECT_EQ(since.count, 2);
    EXPECT_EQ(since.since, "start");
    const auto has = expected<expectations::Log>("log has \"BGM 关闭\"");
    EXPECT_TRUE(has.has);
    EXPECT_EQ(has.text, "BGM 关闭");
    // `has` and `lacks` parse into the same type and differ in the one flag, so code that handles
    // a `Log` must read the flag before it judges the text.
    const auto lacks = expected<expectations::Log>("log since start lacks \"没有实现\"");
    EXPECT_FALSE(lacks.has);
    EXPECT_EQ(lacks.text, "没有实现");
    EXPECT_EQ(lacks.since, "start");
    EXPECT_DOUBLE_EQ(expected<expectations::TimeScale>("timescale 0.5").value, 0.5);
    // Zero is an accepted time scale, so the value must not be used as a sign that none was given.
    EXPECT_DOUBLE_EQ(expected<expectations::TimeScale>("timescale 0").value, 0);
}

TEST(ScriptParser, CallListsWithAndWithoutArguments) {
    // This is the list form, which states the whole sequence of calls. One line mixes the three
    // ways to write an entry: with arguments, by name alone, and with empty parentheses. The comma
    // between entries is separate from the commas inside an argument list.
    const auto e = expected<expectations::Calls>(
        "calls since start == SetEmail(\"Zelk_EmailManager\",\"setEmail\",\"\"), SetPolicy, Quit()");
    // `counted` being unset is what marks the list form. In the count form it holds the method's
    // name and the number is in `count`.
    EXPECT_FALSE(e.counted);
    EXPECT_EQ(e.since, "start");
    ASSERT_EQ(e.calls.size(), 3u);
    EXPECT_EQ(e.calls[0].method, "SetEmail");
    // The arguments are optional, and reading an empty optional is undefined behaviour, so the
    // fatal check comes before the dereference. The same order is kept for the third call below.
    ASSERT_TRUE(e.calls[0].args);
    // The third argument is an empty string and must stay in the list. Dropping it would turn a
    // call with three arguments into one with two.
    EXPECT_EQ(*e.calls[0].args, (std::vector<std::string>{"Zelk_EmailManager", "setEmail", ""}));
    EXPECT_EQ(e.calls[1].method, "SetPolicy");
    EXPECT_FALSE(e.calls[1].args);  // any arguments
    EXPECT_EQ(e.calls[2].method, "Quit");
    ASSERT_TRUE(e.calls[2].args);
    EXPECT_TRUE(e.calls[2].args->empty());  // exactly none

    // Nothing after `==` is valid for a list and means an empty one: no calls are expected. This
    // differs from `expect text` and `expect prefs`, where a missing value is an error. `analytics
    // ==` below follows the same rule.
    EXPECT_TRUE(expected<expectations::Calls>("calls ==").calls.empty());
    const auto analytics = expected<expectations::Analytics>("analytics since a == level_start, level_end");
    // The form tells which fields hold the expectation: `Exactly` and `Order` use the list of
    // names, `Count` uses the counted name and the number. Code that reads the names without
    // looking at the form would misread a count.
    EXPECT_EQ(analytics.form, expectations::Analytics::Form::Exactly);
    EXPECT_EQ(analytics.names, (std::vector<std::string>{"level_start", "level_end"}));
    EXPECT_TRUE(expected<expectations::Analytics>("analytics ==").names.empty());
    // Quotes let an event name contain a blank, and the colon is an ordinary character of the
    // name. Quoted and bare names can be mixed in one list.
    const auto order = expected<expectations::Analytics>("analytics order \"flurry:Video Reward\", level_end");
    EXPECT_EQ(order.form, expectations::Analytics::Form::Order);
    EXPECT_EQ(order.names, (std::vector<std::string>{"flurry:Video Reward", "level_end"}));
    const auto counted = expected<expectations::Analytics>("analytics count level_end == 2");
    EXPECT_EQ(counted.form, expectations::Analytics::Form::Count);
    EXPECT_EQ(counted.counted, "level_end");
    EXPECT_EQ(counted.count, 2);
}

TEST(ScriptParser, WaitForTakesAnExpectationAndOptionalSeconds) {
    const auto plain = parsed<commands::WaitFor>("wait-for scene MainMenu");
    ASSERT_TRUE(plain.expectation.get<expectations::Scene>());
    EXPECT_EQ(plain.expectation.get<expectations::Scene>()->name, "MainMenu");
    // 30 seconds is the limit when the line gives none. It is filled in by the parser, so a reader
    // of `WaitFor` finds a number in both cases.
    EXPECT_DOUBLE_EQ(plain.within, 30);

    const auto within = parsed<commands::WaitFor>("wait-for text InfoText == \"进入游戏\" within 10");
    ASSERT_TRUE(within.expectation.get<expectations::Text>());
    EXPECT_EQ(within.expectation.get<expectations::Text>()->text, "进入游戏");
    // `within 10` is cut off before the rest is parsed as an expectation, so the source ends at
    // the closing quote. If it were left on, the expectation would see extra words at the end of
    // its line.
    EXPECT_EQ(within.expectation.source, "text InfoText == \"进入游戏\"");
    EXPECT_DOUBLE_EQ(within.within, 10);

    // The word inside a quoted text is part of the text, not the time limit.
    const auto quoted = parsed<commands::WaitFor>("wait-for log has \"done within reach\"");
    ASSERT_TRUE(quoted.expectation.get<expectations::Log>());
    EXPECT_EQ(quoted.expectation.get<expectations::Log>()->text, "done within reach");
    EXPECT_DOUBLE_EQ(quoted.within, 30);
    // The word appears twice and only the unquoted one sets the limit: the text is `a within 5`
    // and the limit is 2. A plain search for the first match would cut the quoted text in half.
    const auto both = parsed<commands::WaitFor>("wait-for log has \"a within 5\" within 2");
    ASSERT_TRUE(both.expectation.get<expectations::Log>());
    EXPECT_EQ(both.expectation.get<expectations::Log>()->text, "a within 5");
    EXPECT_DOUBLE_EQ(both.within, 2);

    // Tabs separate words as blanks do. A search for the word with a blank on each side would miss
    // this line and leave `within 3` inside the expectation.
    const auto tabs = parsed<commands::WaitFor>("wait-for\ttimescale 1\twithin\t3");
    EXPECT_TRUE(tabs.expectation.get<expectations::TimeScale>());
    EXPECT_DOUBLE_EQ(tabs.within, 3);
}

// Both fields point at string literals, which live as long as the program. The message is the
// complete text of the exception, with the file and line in front.
struct ErrorCase {
    const char* script;
    const char* message;
};

// The messages are compared in full, so changing the wording of one, or adding an expectation, a
// network or a row of the ad layer, means updating the lists quoted here. A guess is given only
// for a near name: `pres` suggests `press`, while `xyzzy` and `colour` get none.
TEST(ScriptParser, ErrorsNameFileAndLine) {
    // Columns count from 1: in `expect text A == "open` the opening quote is the 18th character,
    // and in `press "A` the 7th. Numbers fail in two ways. 2147483647 fits an int but exceeds
    // 5184000, so it gets the message about the limit; 99999999999 does not fit and is reported as
    // not being a whole number. Likewise 1e300 is a finite double over the limit, while 1e999
    // overflows a double.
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
         "analytics, opened, result, slider, toggle, button, "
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
         "timescale, calls, log, analytics, opened, result, slider, toggle, button, image, canvas, object, audio, "
         "listener, "
         "rect, ads, checkpoint, checkpoints, file, health, position, rivals, sdk, served, time-left)"},
        {"launch\nhost vidoe skip\n",
         "t.session:2: unknown host command 'vidoe' (video, answer, lacks, has); did you mean 'video'?"},
        {"launch\nhost answer SetEmail\n", "t.session:2: missing the answer's value"},
        {"launch\nset int K\n", "t.session:2: missing the int value of K"},
        {"launch\nwaitfor scene MainMenu\n",
         "t.session:2: unknown command 'waitfor'; did you mean 'wait-for'? (`wreckfield commands` lists them)"},
        {"launch\nxyzzy\n", "t.session:2: unknown command 'xyzzy' (`wreckfield commands` lists them)"},
        // A name that differs only in case is the best guess.
        {"launch\nFrames 1\n",
         "t.session:2: unknown command 'Frames'; did you mean 'frames'? (`wreckfield commands` lists them)"},
        // The ad layer's fields and the SDKs' networks are known when the line is read.
        {"launch\nexpect ads audience.interstital.loaded == true\n",
         "t.session:2: the ad layer has no field 'audience.interstital.loaded'; did you mean "
         "'audience.interstitial.loaded'? (its rows: dispatcher, events, placements, audience.interstitial, "
         "audience.rewarded, audience.banner, applovin, chartboost, vanta, ironsource, main_menu, sdk, consent, "
         "daily_reward; `wreckfield dump ads` shows their fields)"},
        {"launch\nexpect sdk count audiense.interstitial.load == 1\n",
         "t.session:2: unknown network 'audiense' in audiense.interstitial.load; did you mean 'audience'? (audience, "
         "applovin, chartboost, ironsource, vanta)"},
        {"launch\nexpect sdk order applovin.LoadRewardedInterstitial, admob.load\n",
         "t.session:2: unknown network 'admob' in admob.load (audience, applovin, chartboost, ironsource, vanta)"},
        {"launch\nexpect sdk count audience == 1\n",
         "t.session:2: expected NETWORK.NAME (audience.interstitial.load), found 'audience'"},
        {"launch\nmessage X M(\"a\")\n",
         "t.session:2: a method name takes no parentheses: write message OBJECT METHOD VALUE, the value after a blank"},
    };
    // A row that fails does not stop the loop, since the checks inside are not fatal. One run
    // therefore shows each row that differs, with its script in the trace.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            runner::parse_script(c.script, "t.session");
            // Control gets here only when the script was accepted, which would otherwise pass
            // without a check because the comparison sits in the catch block.
            ADD_FAILURE() << "no error";
        } catch (const runner::ScriptError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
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
            // Rows are built with `std::string`, which allows joined parts such as a shared
            // ending, so the message is turned into a string and the two are compared by content.
            EXPECT_EQ(std::string(e.what()), "t.session:2: " + message);
        }
    }
}

TEST(ScriptParser, SendAndCallParseTheirFields) {
    // The expected result is written as a `Send`, whose braces fill object, method and value in
    // that order. Changing the order of its fields would silently swap the strings in the rows, as
    // the three have the same type.
    struct SendCase {
        const char* line;
        commands::Send send;
    };
    // The value is optional and stays text: the first row gives an empty string, the second loses
    // its quotes, and `-1` in the third remains the string "-1".
    for (const SendCase& c : std::vector<SendCase>{
             {"send Zelk_RewardManager RewardCallBack", {"Zelk_RewardManager", "RewardCallBack", ""}},
             {"send Zelk_EmailManager setEmail \"a@b.c\"", {"Zelk_EmailManager", "setEmail", "a@b.c"}},
             {"send Zelk_PolicyManager setPolicy -1", {"Zelk_PolicyManager", "setPolicy", "-1"}},
         }) {
        SCOPED_TRACE(c.line);
        const auto send = parsed<commands::Send>(c.line);
        EXPECT_EQ(send.object, c.send.object);
        EXPECT_EQ(send.method, c.send.method);
        EXPECT_EQ(send.value, c.send.value);
    }
    using Type = commands::Value::Type;
    // An empty class name means the method was written without one. The strings here are compared
    // with the parsed strings by content.
    struct CallCase {
        const char* line;
        const char* target;
        const char* class_name;
        const char* method;
        std::vector<std::pair<Type, std::string>> arguments;  // each with its written form
    };
    // A decimal point or an exponent makes a number a float, so `5.0` and `1e-3` are floats while
    // `-3` is an int. `ZelkADManager.ShowOPPO` is split at the dot into class and method. The
    // written form keeps the quotes of a text but not those inside `object(...)`: `object("A B")`
    // becomes `object(A B)`.
    for (const CallCase& c : std::vector<CallCase>{
             {"call BadWordTest HaveBadWord \"坏词\"", "BadWordTest", "", "HaveBadWord", {{Type::String, "\"坏词\""}}},
             {"call Zelk_ADManager ShowOV \"OVCount\" 2",
              "Zelk_ADManager",
              "",
              "ShowOV",
              {{Type::String, "\"OVCount\""}, {Type::Int, "2"}}},
             {"call X M 0.5 5.0 -3 true false 1e-3",
              "X",
              "",
              "M",
              {{Type::Float, "0.5"},
               {Type::Float, "5.0"},
               {Type::Int, "-3"},
               {Type::Bool, "true"},
               {Type::Bool, "false"},
               {Type::Float, "1e-3"}}},
             {"call Zelk_PausePanelManager ShowTip object(Zelk_EmailManager) \"setEmail\" \"x\" \"tip\"",
              "Zelk_PausePanelManager",
              "",
              "ShowTip",
              {{Type::Object, "object(Zelk_EmailManager)"},
               {Type::String, "\"setEmail\""},
               {Type::String, "\"x\""},
               {Type::String, "\"tip\""}}},
             {"call X M object(\"A B\") object(Panel/Text)",
              "X",
              "",
              "M",
              {{Type::Object, "object(A B)"}, {Type::Object, "object(Panel/Text)"}}},
             {"call Zelk_ADManager ShowVideo action(Paid)",
              "Zelk_ADManager",
              "",
              "ShowVideo",
              {{Type::Action, "action(Paid)"}}},
             {"call Zelk_ADManager ZelkADManager.ShowOPPO", "Zelk_ADManager", "ZelkADManager", "ShowOPPO", {}},
             {"call \"Zelk_BGM Manager\" M", "Zelk_BGM Manager", "", "M", {}},
         }) {
        SCOPED_TRACE(c.line);
        const auto call = parsed<commands::Call>(c.line);
        EXPECT_EQ(call.target, c.target);
        EXPECT_EQ(call.class_name, c.class_name);
        EXPECT_EQ(call.method, c.method);
        std::vector<std::pair<Type, std::string>> arguments;
        // Only the type and the written form are compared in this table. The converted values are
        // checked separately after the loop, so a wrong conversion with a right spelling is caught
        // there.
        for (const commands::Value& v : call.arguments) arguments.emplace_back(v.type, v.written);
        EXPECT_EQ(arguments, c.arguments);
    }
    // One argument of each type, to show which field holds its value: `i`, `f`, `b`, or `text` for
    // the last three. For `object(O)` and `action(K)` the text is the bare name inside the
    // parentheses, while the written form has the whole expression.
    const auto values = parsed<commands::Call>("call X M 5 0.5 true \"t\" object(O) action(K)").arguments;
    // The check is fatal because the lines below index up to 5 without looking at the size again.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0].i, 5);
    EXPECT_FLOAT_EQ(values[1].f, 0.5f);
    EXPECT_TRUE(values[2].b);
    EXPECT_EQ(values[3].text, "t");
    EXPECT_EQ(values[4].text, "O");
    EXPECT_EQ(values[5].text, "K");
}

TEST(ScriptParser, SendAndCallErrorsSayWhatWasFoundAndWhatIsExpected) {
    // Common slips get their own wording: parentheses after a method name, commas between
    // arguments, a text without quotes. A number that is too large is refused and not turned into
    // another type, so 99999999999 does not become a float. `expect result` takes a narrower set
    // than `call`: `nothing` is allowed, `object(...)` is not.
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
    using Type = commands::Value::Type;
    // The bare 5 and the quoted "5" differ only in their quotes and must give an int and a string.
    // `nothing` is a word of its own and needs no quotes.
    for (const auto& [value, type] :
         {std::pair{"true", Type::Bool}, std::pair{"5", Type::Int}, std::pair{"0.5", Type::Float},
          std::pair{"\"5\"", Type::String}, std::pair{"nothing", Type::Nothing}}) {
        SCOPED_TRACE(value);
        // The value is a C string, so the left side is made a `std::string` first; adding two
        // character pointers would not compile.
        EXPECT_EQ(expected<expectations::Result>(std::string("result == ") + value).want.type, type);
        const auto result = expected<expectations::Result>(std::string("result == ") + value);
        // The written form keeps the quotes of a string, so it equals the text of the script
        // exactly and can be shown as it was typed.
        EXPECT_EQ(result.want.written, value);
    }
}

TEST(ScriptParser, StrictInputObjectAndSceneCommandsParseTheirFields) {
    // The strict forms parse as the plain ones do; their entries differ.
    EXPECT_EQ(parse_one("press! StartButton").name(), "press!");
    // The data type is shared with the plain form, so `is<commands::Press>()` holds for both. Code
    // that has to treat the strict one differently must go by the entry or its name.
    EXPECT_EQ(parsed<commands::Press>("press! StartButton").object, "StartButton");
    const auto toggle = parsed<commands::Toggle>("toggle! Zelk_MusicToggle on");
    EXPECT_EQ(toggle.object, "Zelk_MusicToggle");
    EXPECT_TRUE(toggle.on);
    const auto slide = parsed<commands::Slide>("slide! Zelk_MusicVolumeSlider 8");
    EXPECT_EQ(slide.object, "Zelk_MusicVolumeSlider");
    EXPECT_DOUBLE_EQ(slide.value, 8);
    EXPECT_EQ(parse_one("slide! S 8").name(), "slide!");
    EXPECT_EQ(parsed<commands::Activate>("activate TipPanel").object, "TipPanel");
    EXPECT_EQ(parsed<commands::Deactivate>("deactivate \"Zelk_BGM Manager\"").object, "Zelk_BGM Manager");
    const auto single = parsed<commands::Load>("load MainMenu");
    EXPECT_EQ(single.scene, "MainMenu");
    // Without the extra word the load is not additive. The flag is part of the same type, so both
    // ways of loading go through one command.
    EXPECT_FALSE(single.additive);
    const auto additive = parsed<commands::Load>("load HouseFullScreen additive");
    EXPECT_EQ(additive.scene, "HouseFullScreen");
    EXPECT_TRUE(additive.additive);
    // The strict toggle reports its error with the plain command's wording, without the
    // exclamation mark, which follows from the two sharing one parser. The last row shows that a
    // third word is refused even when it describes the default.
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
    // The text without `expect`. It serves twice: as the input, and as the expected source, so it
    // must be written exactly as the parser should keep it.
    const char* text;
    const char* name;
    // Empty for `listener`, which takes no object name: its property follows directly.
    std::string object;
    // The word that says what is looked at, either a quantity with a value after `==` or a flag
    // such as `interactable` that stands alone.
    std::string property;
    // Set by `not` before a flag. Opposites that have a word of their own, such as `off` or
    // `absent`, are properties and leave this false.
    bool negated;
    // Empty for a flag, one number for a plain quantity, and two or three for the vectors of
    // `rect`.
    std::vector<double> values;
};

TEST(ScriptParser, ObservationExpectationsParseTheirFields) {
    // The parentheses around the values of `rect` may be left out, and `scale` takes two or three
    // numbers, so `(1, 1, 1)` and `2, 2` are both accepted. The number of values must be kept as
    // written, since the parser does not fill in a third.
    const std::vector<StateCase> cases = {
        {"slider Zelk_MusicVolumeSlider value == 8", "slider", "Zelk_MusicVolumeSlider", "value", false, {8}},
        {"slider LoadingSlider not interactable", "slider", "LoadingSlider", "interactable", true, {}},
        {"toggle Zelk_MusicToggle off", "toggle", "Zelk_MusicToggle", "off", false, {}},
        {"button TipPanel/Zelk_TipConfirmButton not interactable",
         "button",
         "TipPanel/Zelk_TipConfirmButton",
         "interactable",
         true,
         {}},
        {"image StartButton fill == 0.5", "image", "StartButton", "fill", false, {0.5}},
        {"image StartButton not enabled", "image", "StartButton", "enabled", true, {}},
        {"canvas Zelk_PausePanelManager order == 32767", "canvas", "Zelk_PausePanelManager", "order", false, {32767}},
        {"object BadWordTestManager exists", "object", "BadWordTestManager", "exists", false, {}},
        {"object Zelk_EmailManager_QRTB absent", "object", "Zelk_EmailManager_QRTB", "absent", false, {}},
        {"audio \"Zelk_BGM Manager\" not playing", "audio", "Zelk_BGM Manager", "playing", true, {}},
        {"audio \"Zelk_BGM Manager\" volume == 0.8", "audio", "Zelk_BGM Manager", "volume", false, {0.8}},
        {"listener volume == 0.5", "listener", "", "volume", false, {0.5}},
        {"listener not paused", "listener", "", "paused", true, {}},
        {"rect TipPanel/Text position == 0, 50", "rect", "TipPanel/Text", "position", false, {0, 50}},
        {"rect TipPanel/Text scale == (1, 1, 1)", "rect", "TipPanel/Text", "scale", false, {1, 1, 1}},
        {"rect TipPanel/Text scale == 2, 2", "rect", "TipPanel/Text", "scale", false, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The line is parsed twice: here for the name and source of the expectation, and below
        // through `expected` for its typed data.
        const runner::Expectation e = parsed<commands::Expect>(std::string("expect ") + c.text).expectation;
        EXPECT_EQ(e.name(), c.name);
        EXPECT_EQ(e.source, c.text);
        const auto o = expected<expectations::Observation>(c.text);
        EXPECT_EQ(o.object, c.object);
        EXPECT_EQ(o.property, c.property);
        EXPECT_EQ(o.negated, c.negated);
        // The doubles are compared exactly, which is fair because both sides come from the same
        // decimal digits. Reading 0.8 as a float and widening it would give a slightly different
        // double and fail here.
        EXPECT_EQ(o.values, c.values);
    }
    // Each kind of object has its own list of properties, named in its message. `not` is refused
    // together with `==`, a canvas order must be whole, and the count of numbers is checked
    // against the property: `position` takes exactly 2, so 1 is too few. An opened parenthesis
    // must be closed.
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
    // One name from several groups of keys: a control key, a letter, a digit, a function key and a
    // modifier. The three actions each occur too, so this checks that the names are accepted
    // whichever action follows.
    for (const char* line : {"key Escape tap", "key A down", "key Alpha0 up", "key F12 tap", "key LeftShift down"})
        EXPECT_TRUE(parse_one(line).is<commands::Key>()) << line;
    // The list that ends each message about an unknown key, kept once for the rows below. It is
    // compared word for word, so adding a key to the parser's list means adding it here in the
    // same place.
    const std::string keys =
        " (the keys: A to Z, Alpha0 to Alpha9, Keypad0 to Keypad9, F1 to F12, Space, Return, Escape, Backspace, Tab, "
        "Delete, Insert, Home, End, PageUp, PageDown, UpArrow, DownArrow, LeftArrow, RightArrow, LeftShift, "
        "RightShift, "
        "LeftControl, RightControl, LeftAlt, RightAlt, Menu)";
    // A guess is offered only when the name differs in case: `escape` leads to `Escape`, but `Esc`
    // gets no suggestion although it is the start of the same name. An empty quoted name counts as
    // an unknown key and not as a missing one.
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
        // Parsing stands outside the try block because it must succeed for each row, even those
        // that fail later. The parser is not told the command line's platform, so this rule needs
        // a second pass over the finished script.
        const runner::Script script = runner::parse_script(c.script, "t.session");
        try {
            // The braces give the platform and flavor of the command line, which apply where the
            // launch names none. The flavor is the same in each row as it plays no part in these
            // messages.
            runner::check_script(script, {c.platform, game::Flavor::Channel});
            // This line is reached only when nothing was thrown, so it fails for a row that names
            // an error. The catch block covers the other direction: a message for a row with an
            // empty error does not match either.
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
        // `expected` puts `expect ` in front again, so those 7 characters, six letters and a
        // blank, are cut off first.
        const auto e = expected<expectations::Prefs>(std::string(line).substr(7));
        EXPECT_FALSE(e.absent);
        // The value is the same text for the five spellings: quotes and a leading type word are
        // removed. What was asked for is therefore visible in `want` alone.
        EXPECT_EQ(e.value, "5");
    }
    using Want = expectations::Prefs::Want;
    // A bare whole number is its own case, `Number`, apart from an explicit `int` or `float`. A
    // bare number with a decimal point, such as 0.5 below, is read as a `Float` straight away.
    EXPECT_EQ(expected<expectations::Prefs>("prefs K == 5").want, Want::Number);
    EXPECT_EQ(expected<expectations::Prefs>("prefs K == \"5\"").want, Want::String);
    EXPECT_EQ(expected<expectations::Prefs>("prefs K == int 5").want, Want::Int);
    EXPECT_EQ(expected<expectations::Prefs>("prefs K == float 5").want, Want::Float);
    EXPECT_EQ(expected<expectations::Prefs>("prefs K == 0.5").want, Want::Float);
    EXPECT_EQ(expected<expectations::Prefs>("prefs K == string 5").want, Want::String);
    // A type word counts as a type only when a value follows it. Here nothing does, so the line is
    // complete and not an error about a missing value.
    const auto bare = expected<expectations::Prefs>("prefs K == int");  // a bare word: the string "int"
    EXPECT_EQ(bare.value, "int");
    EXPECT_EQ(bare.want, Want::String);
}

// A NUL byte inside a token ends the C string a number is read from; the whole token must be the
// number. (A value of "\0..." once passed as an int and then stopped the launch.)
TEST(ScriptParser, ANumberIsTheWholeTokenNulBytesIncluded) {
    using namespace std::string_literals;
    // The `s` suffix builds each string from its known length, so the NUL byte and what follows it
    // reach the parser. A plain literal converted to a string would end at the NUL, and the rows
    // would test ordinary input. The array's element type is written out so that the pairs own
    // their strings.
    const std::pair<std::string, std::string> cases[] = {
        {"launch\nset int K \0\n"s, "t.session:2: expected an int value, found '"},
        {"launch\nset int K 5\0x\n"s, "t.session:2: expected an int value, found '5"},
        {"launch\nset float K 0.5\0\n"s, "t.session:2: expected a float value, found '0.5"},
        {"launch\nwait 1\0\n"s, "t.session:2: expected a number for seconds, found '1"},
        {"launch\nframes 2\0\n"s, "t.session:2: expected a whole number for frame count, found '2"},
        {"launch seed=7\0\n"s, "t.session:1: seed is a whole number from 0 to 18446744073709551615, found '7"},
    };
    // The expected messages have no closing quote. `what()` returns a C string, which ends at the
    // NUL inside the quoted token: for `5\0x` the comparison sees `found '5` and nothing after it.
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
        // A file that cannot be read has no line to point at, so the message has only the path in
        // front, exactly as it was passed in.
        runner::load_script("/nonexistent/folder/x.session");
        ADD_FAILURE() << "no error";
    } catch (const runner::ScriptError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/folder/x.session: cannot read the script file");
    }
    // A folder opens and reads as nothing, which would be an empty session that passes.
    const std::string folder = ::testing::TempDir();
    try {
        runner::load_script(folder);
        ADD_FAILURE() << "no error";
    } catch (const runner::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), folder + ": is a folder, not a script file");
    }
}

}  // namespace

namespace {

TEST(ScriptParser, ShotTakesSafeNamesAndTheViewForm) {
    EXPECT_EQ(parsed<commands::Shot>("shot menu").name, "menu");
    // Without the second word `view` stays false, so the plain form needs no marker of its own.
    EXPECT_FALSE(parsed<commands::Shot>("shot menu").view);
    // The name uses each kind of character that is allowed, including '-', '_' and '.' after the
    // first position, where they are permitted. `view` is a separate word after the name and does
    // not become part of it.
    const auto view = parsed<commands::Shot>("shot level-1_drive.v2 view");
    EXPECT_EQ(view.name, "level-1_drive.v2");
    EXPECT_TRUE(view.view);
    // Quotes are allowed around a name but add nothing to what it may contain: the rules are
    // applied to the text inside them, as the row with two words below shows.
    EXPECT_EQ(parsed<commands::Shot>("shot \"Menu2\"").name, "Menu2");
    // A shot's name becomes DIR/NAME.png: nothing that could name another folder or file passes.
    const std::string letters = "a shot's name is letters, digits, '_', '-' and '.' (it names the file NAME.png)";
    const std::string first = "a shot's name does not start with '.' or '-'";
    const std::string length = "a shot's name is 1 to 100 characters long";
    // The rows also fix the order of the rules. `../evil` breaks two of them and is reported for
    // its slash, so the characters are checked before the first position; `..` has only allowed
    // characters and is reported for its start. The length limit is tested one past its end, with
    // 101 letters, and at zero. Letters outside ASCII are refused as well.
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
