// The messages a child process sends its parent: each comes back from its frame as it was sent,
// byte for byte, in whatever pieces the frames arrive; a frame that is malformed is refused with
// what was wrong, and nothing after it is read.

#include "runner/session/child_messages.h"

#include "runner/session/check_runner.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Builds a trace event whose frame and times are the same for each caller, so a test varies just
// the kind, name, arguments, detail and outcome. The game time and the real time differ, so a
// codec that swapped them would be caught.
engine::TraceEvent event(engine::TraceKind kind, std::string name, std::vector<std::string> args = {},
                         std::string detail = {}, bool ok = true) {
    engine::TraceEvent e;
    e.frame = 1234;
    e.game_time = 20.55;
    e.real_time = 22.1250001;  // not rounded on the way
    e.kind = kind;
    e.name = std::move(name);
    e.args = std::move(args);
    e.detail = std::move(detail);
    e.ok = ok;
    return e;
}

// Compares two messages field by field through whichever alternative they hold. Kinds without a
// branch here, such as FilmPicture and AdSnapshot, are compared by index alone; the round-trip
// test covers their fields by encoding the message again and comparing the bytes. A new field
// needs its line here to get a readable failure.
void expect_same(const runner::ChildMessage& a, const runner::ChildMessage& b) {
    // Stops this function when the kinds differ, because the std::get calls below would throw on
    // the wrong alternative. A fatal assertion returns from this function alone, so the calling
    // test goes on with its next statement.
    ASSERT_EQ(a.index(), b.index());
    if (const auto* x = std::get_if<engine::TraceEvent>(&a)) {
        const auto& y = std::get<engine::TraceEvent>(b);
        EXPECT_EQ(x->frame, y.frame);
        // Compares the bits of the double, not its value: == would take 0.0 and -0.0 for the same
        // number, and would call a NaN different from itself.
        EXPECT_EQ(std::memcmp(&x->game_time, &y.game_time, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&x->real_time, &y.real_time, sizeof(double)), 0);
        EXPECT_EQ(x->kind, y.kind);
        EXPECT_EQ(x->name, y.name);
        EXPECT_EQ(x->args, y.args);
        EXPECT_EQ(x->detail, y.detail);
        EXPECT_EQ(x->ok, y.ok);
    }
    if (const auto* x = std::get_if<runner::NoteMessage>(&a)) {
        EXPECT_EQ(x->text, std::get<runner::NoteMessage>(b).text);
    }
    if (const auto* x = std::get_if<runner::ExpectationResult>(&a)) {
        const auto& y = std::get<runner::ExpectationResult>(b);
        EXPECT_EQ(x->file, y.file);
        EXPECT_EQ(x->line, y.line);
        EXPECT_EQ(x->source, y.source);
        EXPECT_EQ(x->kind, y.kind);
        EXPECT_EQ(x->passed, y.passed);
        EXPECT_EQ(x->report, y.report);
        EXPECT_EQ(x->state, y.state);
        // The sizes are a fatal check, since the loop below indexes y.recent by the size of
        // x->recent and would run past its end if y held fewer events.
        ASSERT_EQ(x->recent.size(), y.recent.size());
        // Each event converts to a temporary ChildMessage for this call, so the recursion lands in
        // the TraceEvent branch above and goes no deeper.
        for (std::size_t i = 0; i < x->recent.size(); ++i) expect_same(x->recent[i], y.recent[i]);
        ASSERT_EQ(x->tail.size(), y.tail.size());
        for (std::size_t i = 0; i < x->tail.size(); ++i) expect_same(x->tail[i], y.tail[i]);
        EXPECT_EQ(x->screen, y.screen);
        EXPECT_EQ(x->shot, y.shot);
    }
    if (const auto* x = std::get_if<runner::LaunchFailedMessage>(&a)) {
        EXPECT_EQ(x->reason, std::get<runner::LaunchFailedMessage>(b).reason);
    }
    if (const auto* x = std::get_if<runner::StepRecord>(&a)) {
        const auto& y = std::get<runner::StepRecord>(b);
        EXPECT_EQ(x->command, y.command);
        EXPECT_EQ(x->line, y.line);
        EXPECT_EQ(x->text, y.text);
        EXPECT_EQ(x->launch, y.launch);
        EXPECT_EQ(x->frame, y.frame);
        EXPECT_EQ(x->outcome, y.outcome);
        EXPECT_EQ(x->remarks, y.remarks);
        EXPECT_EQ(x->shot, y.shot);
        EXPECT_EQ(x->dump, y.dump);
        EXPECT_EQ(x->events_begin, y.events_begin);
        EXPECT_EQ(x->events_end, y.events_end);
    }
    // Facts are optional, so this second look at a result is taken when the first message carries
    // them. Results without facts, such as the one from failed_step, are done after the branch
    // above.
    if (const auto* x = std::get_if<runner::ExpectationResult>(&a); x && x->facts) {
        const auto& y = *std::get<runner::ExpectationResult>(b).facts;
        EXPECT_EQ(x->facts->expectation, y.expectation);
        EXPECT_EQ(x->facts->command, y.command);
        EXPECT_EQ(x->facts->found, y.found);
        EXPECT_EQ(x->facts->level.has_value(), y.level.has_value());
        if (y.level) {
            EXPECT_EQ(x->facts->level->time_left, y.level->time_left);
            EXPECT_EQ(x->facts->level->health, y.level->health);
            EXPECT_EQ(x->facts->level->checkpoints_total, y.level->checkpoints_total);
        }
        EXPECT_EQ(x->facts->shot, y.shot);
    }
    if (const auto* x = std::get_if<runner::PlayOrderMessage>(&a)) {
        EXPECT_EQ(x->play, std::get<runner::PlayOrderMessage>(b).play);
    }
    if (const auto* x = std::get_if<runner::PlayDoneMessage>(&a)) {
        const auto& y = std::get<runner::PlayDoneMessage>(b);
        EXPECT_EQ(x->play, y.play);
        EXPECT_EQ(x->result.end, y.result.end);
        EXPECT_EQ(std::memcmp(&x->result.time, &y.result.time, sizeof(double)), 0);
        EXPECT_EQ(x->result.coins, y.result.coins);
        EXPECT_EQ(x->result.video_coins, y.result.video_coins);
        EXPECT_EQ(x->result.rivals_wrecked, y.result.rivals_wrecked);
        EXPECT_EQ(x->result.rivals, y.result.rivals);
        EXPECT_EQ(x->result.checkpoints, y.result.checkpoints);
        EXPECT_EQ(x->result.checkpoints_needed, y.result.checkpoints_needed);
        EXPECT_EQ(x->result.health_left, y.result.health_left);
        EXPECT_EQ(x->result.health_full, y.result.health_full);
    }
    if (const auto* x = std::get_if<runner::PlayFailedMessage>(&a)) {
        EXPECT_EQ(x->play, std::get<runner::PlayFailedMessage>(b).play);
        EXPECT_EQ(x->reason, std::get<runner::PlayFailedMessage>(b).reason);
    }
    if (const auto* x = std::get_if<runner::ScriptEndMessage>(&a)) {
        const auto& y = std::get<runner::ScriptEndMessage>(b);
        EXPECT_EQ(x->name, y.name);
        // Allows a difference of a few units in the last place, unlike the bitwise comparisons of
        // the event and play times above.
        EXPECT_DOUBLE_EQ(x->wall_seconds, y.wall_seconds);
        EXPECT_EQ(x->crashed, y.crashed);
        EXPECT_EQ(x->crash_report, y.crash_report);
        EXPECT_EQ(x->launches, y.launches);
    }
}

// A failed step with everything a failure carries: the state, the trace around it, the screen.
runner::ExpectationResult failed_step() {
    // The braces fill the first six members in their declared order; the members a failure adds
    // are set by name below. The facts stay empty here, and failed_with_facts covers a result that
    // has them.
    runner::ExpectationResult r{"t.session",
                                7,
                                "expect scene MainMenu",
                                runner::StepKind::Expectation,
                                false,
                                "expected scene MainMenu\n  found: …"};
    r.state = "scene Entry, time scale 1\non top: AdsStartCanvas (order 0): AdsStartText\n";
    r.recent = {event(engine::TraceKind::HostCall, "ShowOPPO", {}, {}, false)};
    // The tail repeats the event of `recent` after another one, so the two lists differ in length
    // and an exchange of them would show.
    r.tail = {event(engine::TraceKind::Log, "Damage 3"), event(engine::TraceKind::HostCall, "ShowOPPO", {}, {}, false)};
    r.screen = "screen at frame 1\n  + GameId\n";
    r.shot = "out/t-line7.png";
    return r;
}

// Takes both arguments by value so that callers can write them as brace lists in the middle of an
// expression. The one-argument template of the same name further down does something else: it
// changes the facts of a fixed failure and returns an encoded frame.
runner::ExpectationResult with_facts(runner::ExpectationResult r, runner::ResultFacts facts) {
    r.facts = std::move(facts);
    return r;
}

// A failed expectation in a level as a report keeps it.
runner::ExpectationResult failed_with_facts() {
    runner::ExpectationResult r{"t.session",
                                16,
                                "expect rivals == 0",
                                runner::StepKind::Expectation,
                                false,
                                "expected rivals == 0\n  found: rivals is 2"};
    // Creates the facts inside the optional and keeps a reference to them; the reference holds as
    // long as r.facts is not replaced.
    runner::ResultFacts& f = r.facts.emplace();
    f.expectation = true;
    f.command = 15;
    f.trace_end = 52;
    f.expected = "rivals == 0";
    f.found = "rivals is 2";
    f.scene = "GamePlay";
    // One member is left as nullopt, so an absent optional inside a present one has to survive the
    // trip too.
    f.level = runner::LevelFacts{129.966949, 100, 100, 2, 2, std::nullopt, 3};
    f.values = {{"rival RivalRacer(Clone)", "health 70 of 70"}};
    f.shot = "pictures/script-0001/failure-0015.png";
    return r;
}

// A step that the reader accepts as it stands. The malformed cases start from it and change one
// field through with_step, so the error they get can come from that field alone; changing a value
// here to one that is refused would break them all.
runner::StepRecord step() {
    runner::StepRecord s;
    s.command = 11;
    s.line = 12;
    s.text = "press PauseCloseButton";
    s.launch = 2;
    s.frame = 7;
    s.game_time = 0.1;
    s.real_time = 0.1166;
    s.outcome = runner::StepOutcome::Note;
    // The second remark is an empty text on purpose to be kept: it must come back as an item of
    // the list, not vanish because it has no bytes.
    s.remarks = {"press PauseCloseButton: reached nothing (inactive, disabled or not interactable)", ""};
    s.shot = "pictures/script-0002/step-0011.png";
    s.dump = "screen at frame 7, time scale 1\nscene MainMenu #1 (active)\n";
    // The range 40 to 44 is in order. The malformed case that sets events_begin to 45 relies on
    // the end staying at 44, so move both together.
    s.events_begin = 40;
    s.events_end = 44;
    return s;
}

// Like step(), a message the reader accepts, used both for the round trip and as the base that
// with_play_result spoils in one place. Most of its numbers differ from each other, so an exchange
// of two such fields is noticed.
runner::balance::PlayResult play_result() {
    runner::balance::PlayResult r;
    r.end = runner::balance::LevelEnd::WonByWrecks;
    r.time = 61.583333333333336;  // not rounded on the way
    r.coins = 1660;
    r.video_coins = 3320;
    r.rivals_wrecked = 3;
    r.rivals = 3;
    r.checkpoints = 1;
    r.checkpoints_needed = 4;
    r.health_left = 72;
    r.health_full = 100;
    return r;
}

template <typename Change>
std::string with_play_result(Change change) {
    runner::PlayDoneMessage m{7, play_result()};
    // The change gets the result by reference and runs before encoding. The encoder does not check
    // the values, so a time of -1 or an end of 5 reaches the frame, and it is the reader that has
    // to refuse it.
    change(m.result);
    return runner::encode_message(m);
}

const std::vector<runner::ChildMessage>& every_kind() {
    using namespace std::string_literals;
    // Built once, at the first call, so the reference returned stays good and every_kind()[i]
    // means the same message in each call. The s suffix matters where a text holds a NUL:
    // "MUD\0road\xc3"s has nine bytes, while a plain literal would end after the three of "MUD".
    // The list also holds values at the edge of what is accepted: a result at line -1 and an ad
    // dump of command -1, where the malformed cases show -2 refused.
    static const std::vector<runner::ChildMessage> messages = {
        event(engine::TraceKind::Log, "接口：ShowOPPO()没有实现", {}, "error"),
        event(engine::TraceKind::HostCall, "SetEmail", {"Zelk_EmailManager", "setEmail", ""}),
        event(engine::TraceKind::HostCall, "ShowOPPO", {}, {}, false),
        event(engine::TraceKind::ObjectMessage, "ShowTip", {"Zelk_PausePanelManager", "健康\n\"提醒\"\t\\"}, {}, false),
        // Texts travel as bytes: not UTF-8, NUL bytes and all.
        event(engine::TraceKind::SettingsWrite, "Mode\xff", {"string", "MUD\0road\xc3"s}),
        event(engine::TraceKind::Launch, "channel", {"android", "18446744073709551615"}),
        event(engine::TraceKind::Call, "Zelk_ADManager.ShowOV", {"", "\"OVCount\"", "2"}, "true"),
        // The kinds after the first ones: the parent must not refuse them.
        event(engine::TraceKind::Level, "checkpoint", {"2", "5"}),
        event(engine::TraceKind::Ui, "tip", {"健康游戏提醒"}, "shown"),
        runner::NoteMessage{"> press \"caf\xe9\""},
        failed_step(),
        runner::ExpectationResult{"t.session", -1, "", runner::StepKind::Notice, true, "reached nothing"},
        runner::CrashMessage{},
        runner::LaunchFailedMessage{"the launch failed: phone\xff/settings.db is not a database"},
        runner::ScriptEndMessage{"tests/a.session", 0.125, true, "launch 2 died on signal 9 (Killed)", 2},
        failed_with_facts(),
        with_facts({"t.session", 4, "expect timescale 1", runner::StepKind::Expectation, true, ""}, {true, 3, 17}),
        step(),
        runner::StepRecord{0, 0, "launch", 1, 0, 0, 0, runner::StepOutcome::Ok, "", {}, "", "", 0, 0},
        runner::FilmPicture{"pictures/script-0001/film-1-00004.png", 2, 361, 6.0166666},
        runner::AdSnapshot{"dump ads, line 12",
                           1,
                           11,
                           604,
                           10.03,
                           52,
                           {{"dispatcher", {{"present", "true"}, {"is_banner", "false"}}}, {"consent", {}}}},
        runner::AdSnapshot{"end of the script", 3, -1, 0, 0, 0, {}},
        runner::PlayOrderMessage{1599},
        runner::PlayDoneMessage{1599, play_result()},
        runner::PlayDoneMessage{0, runner::balance::PlayResult{}},
        runner::PlayFailedMessage{12, "PlayerCarSpawner has no car template 7\nsecond line"},
    };
    return messages;
}

// Checks each message twice: its fields against the message sent, then its bytes by encoding it
// again. The second check also reaches fields that expect_same does not compare, such as the rows
// of an AdSnapshot or the game time of a step.
TEST(ChildMessages, EveryKindOfMessageComesBackAsItWasSent) {
    for (const runner::ChildMessage& m : every_kind()) {
        // Adds the index of the kind to the failures reported below, those inside expect_same
        // included, which would otherwise not say which message they belong to.
        SCOPED_TRACE(m.index());
        runner::MessageReader reader;
        const std::string frame = runner::encode_message(m);
        reader.feed(frame);
        const std::optional<runner::ChildMessage> back = reader.next();
        // Fatal, because the lines below dereference `back`; the reader's error is printed to say
        // why no message came.
        ASSERT_TRUE(back) << reader.error();
        expect_same(*back, m);
        EXPECT_EQ(runner::encode_message(*back), frame);
        EXPECT_FALSE(reader.next());
        // The reader must have used up the whole frame. Bytes still pending would be taken for the
        // start of the next message.
        EXPECT_EQ(reader.pending(), 0u);
    }
}

// A pipe delivers bytes in pieces of any size: a byte at a time, they read as in one piece.
TEST(ChildMessages, FramesReadTheSameInPiecesOfAnySize) {
    std::string stream;
    // The frames are joined with nothing between them, so the reader has to find each boundary
    // from the length in the frame's header alone.
    for (const runner::ChildMessage& m : every_kind()) stream += runner::encode_message(m);
    // A header is one byte of kind and four of length. Pieces of 1 and 3 cut through it, the first
    // piece of 3 ending after two bytes of the length; pieces of 64 can hold the end of one frame
    // and the start of another; the last size delivers all the frames at once.
    for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(64), stream.size()}) {
        SCOPED_TRACE(piece);
        runner::MessageReader reader;
        std::vector<runner::ChildMessage> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            // One piece may complete no message or several, so next() is called until it returns
            // nothing before more is fed. The last piece may be shorter, as substr stops at the
            // end of the stream.
            reader.feed(std::string_view(stream).substr(at, piece));
            while (auto m = reader.next()) got.push_back(std::move(*m));
        }
        // next() returns nothing both when it waits for more bytes and when it has refused a
        // frame; the empty error tells that it was the former throughout.
        EXPECT_EQ(reader.error(), "");
        ASSERT_EQ(got.size(), every_kind().size());
        for (std::size_t i = 0; i < got.size(); ++i) expect_same(got[i], every_kind()[i]);
    }
}

// Copies the number as it lies in memory, so these handmade frames have the byte order of the
// machine running the test: on a little-endian one u32(2) is the bytes 2, 0, 0, 0.
std::string u32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// A text is its length in bytes and then the bytes, with no terminator: text("note") takes eight
// bytes and text("") four.
std::string text(const std::string& s) { return u32(std::uint32_t(s.size())) + s; }
// The length counts the payload and not the five bytes of the header: frame(4, "x") states a
// length of 1 and is six bytes long.
std::string frame(char tag, const std::string& payload) { return tag + u32(std::uint32_t(payload.size())) + payload; }
// Puts the raw bits in the frame, which lets a case send NaN or infinity.
std::string f64(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// Lays out a trace event in the order the reader takes it: eight bytes of frame number, game time,
// real time, the kind, the name, the count of arguments, the detail and the outcome, 39 bytes in
// all. A field added to the event's encoding has to be added here as well, or the cases fail with
// another error.
std::string trace_payload(std::uint8_t kind, double time) {
    return std::string(8, '\0') + f64(time) + f64(0) + char(kind) + text("x") + u32(0) + text("") + '\1';
}

// The frame of a step, or of a failure's facts, changed by `change`: the encoder writes what it is given.
template <typename Change>
std::string with_step(Change change) {
    runner::StepRecord s = step();
    change(s);
    return runner::encode_message(s);
}
template <typename Change>
std::string with_facts(Change change) {
    runner::ExpectationResult r = failed_with_facts();
    // failed_with_facts sets the facts and their level, so the changes may dereference both
    // without asking.
    change(*r.facts);
    return runner::encode_message(r);
}

TEST(ChildMessages, AMalformedFrameIsRefusedWithWhatWasWrongAndNothingAfterIsRead) {
    // Holds the bytes of a bad frame and the whole error expected for it. The text is compared
    // exactly, so rewording an error in the reader means changing it here.
    struct Case {
        std::string bytes;
        const char* error;
    };
    // A valid frame, placed on both sides of each bad one: the first must still be handed over and
    // the second must not.
    const std::string note = runner::encode_message(runner::NoteMessage{"fine"});
    // Some frames are refused on their header: the one claiming 2147483647 bytes has no payload of
    // its own, so a reader that waited for it would report nothing. Others are refused on a count
    // that cannot fit: 1000 items with five bytes left. The trace kind 17 is one past
    // engine::kLastTraceKind, so a new kind at the end of that enum changes the number in this
    // text.
    const std::vector<Case> cases = {
        {std::string(5, '\0'), "a message of the unknown kind 0"},
        {frame(42, "xx"), "a message of the unknown kind 42"},
        {'\2' + u32(0x7FFFFFFF), "a message of 2147483647 bytes, more than the 67108864 a message may have"},
        {frame(2, text("note") + "!!"), "a malformed note message: 2 bytes are left over after its fields"},
        {frame(2, u32(1000) + "short"), "a malformed note message: it ends before a text it has"},
        {frame(3, text("f") + u32(1) + text("s") + '\0' + '\2' + text("r")),
         "a malformed result message: its outcome is 2, not 0 or 1"},
        {frame(3, text("f") + u32(1) + text("s") + '\7' + '\1' + text("r")),
         "a malformed result message: its step kind 7 is none of the runner's"},
        {frame(3, text("f") + u32(1) + text("s") + '\0' + '\0' + text("r") + text("") + u32(1000) + text("x")),
         "a malformed result message: it counts 1000 items, more than its bytes hold"},
        {frame(3, text("f") + u32(1) + text("s") + '\0' + '\0' + text("r") + text("") + u32(1) + trace_payload(200, 0) +
                      u32(0) + text("") + text("")),
         "a malformed result message: its kind 200 is none of the trace's"},
        {frame(1, trace_payload(200, 0)), "a malformed trace event message: its kind 200 is none of the trace's"},
        {frame(1, trace_payload(std::uint8_t(int(engine::kLastTraceKind) + 1), 0)),
         "a malformed trace event message: its kind 17 is none of the trace's"},
        {frame(1, trace_payload(12, std::numeric_limits<double>::quiet_NaN())),
         "a malformed trace event message: its game time is not a finite number"},
        {frame(1, trace_payload(12, std::numeric_limits<double>::infinity())),
         "a malformed trace event message: its game time is not a finite number"},
        {frame(1, std::string(8, '\0') + f64(0) + f64(0) + '\1' + text("x") + u32(0xFFFFFFFF) + text("") + '\1'),
         "a malformed trace event message: it counts 4294967295 items, more than its bytes hold"},
        {frame(4, "x"), "a malformed crash message: 1 bytes are left over after its fields"},
        {frame(6, text("a") + f64(0) + '\0' + text("") + u32(std::uint32_t(-1))),
         "a malformed script end message: it counts -1 launches"},
        // What a report keeps: each value in its range, each picture inside the report's folder.
        {with_step([](runner::StepRecord& s) { s.outcome = runner::StepOutcome(3); }),
         "a malformed step message: its outcome 3 is none of a step's"},
        {with_step([](runner::StepRecord& s) { s.launch = 0; }), "a malformed step message: its launch is 0"},
        {with_step([](runner::StepRecord& s) { s.line = -1; }), "a malformed step message: its line is -1"},
        {with_step([](runner::StepRecord& s) { s.game_time = -0.5; }),
         "a malformed step message: its game time is negative"},
        {with_step([](runner::StepRecord& s) { s.shot = "../index.html"; }),
         "a malformed step message: '../index.html' has a part starting with '.' (no '..', no hidden files)"},
        {with_step([](runner::StepRecord& s) { s.shot = "/etc/x.png"; }),
         "a malformed step message: '/etc/x.png' has an empty part (a leading, doubled or trailing '/')"},
        {with_step([](runner::StepRecord& s) { s.events_begin = 45; }),
         "a malformed step message: its events end before they begin"},
        {runner::encode_message(runner::FilmPicture{"", 1, 0, 0}),
         "a malformed film picture message: a picture's name is empty"},
        {runner::encode_message(runner::FilmPicture{"film.png", 1, 0, std::numeric_limits<double>::infinity()}),
         "a malformed film picture message: its game time is not a finite number"},
        {runner::encode_message(runner::AdSnapshot{"x", 1, -2, 0, 0, 0, {}}),
         "a malformed ad layer dump message: its command is -2"},
        {frame(10,
               text("x") + u32(1) + u32(0) + std::string(8, '\0') + f64(0) + std::string(8, '\0') + u32(0x10000000)),
         "a malformed ad layer dump message: it counts 268435456 items, more than its bytes hold"},
        {with_facts([](runner::ResultFacts& f) { f.shot = "pictures/a b.png"; }),
         "a malformed result message: 'pictures/a b.png' holds a character other than letters, digits, '_', '-', "
         "'.' and '/'"},
        {with_facts([](runner::ResultFacts& f) { f.level->time_left = std::numeric_limits<double>::quiet_NaN(); }),
         "a malformed result message: its time left is not a finite number"},
        // A balance play's numbers: an end of a level's, a time within a play's limit, no count below 0.
        {with_play_result([](runner::balance::PlayResult& r) { r.end = runner::balance::LevelEnd(5); }),
         "a malformed play's numbers message: its end 5 is none of a level's"},
        {with_play_result([](runner::balance::PlayResult& r) { r.time = std::numeric_limits<double>::quiet_NaN(); }),
         "a malformed play's numbers message: its time is not a finite number"},
        {with_play_result([](runner::balance::PlayResult& r) { r.time = -1; }),
         "a malformed play's numbers message: its time is negative"},
        {with_play_result([](runner::balance::PlayResult& r) { r.time = 1e9; }),
         "a malformed play's numbers message: its time is beyond a play's limit"},
        {with_play_result([](runner::balance::PlayResult& r) { r.coins = -20; }),
         "a malformed play's numbers message: its coins is -20"},
        {with_play_result([](runner::balance::PlayResult& r) { r.health_full = -1; }),
         "a malformed play's numbers message: its full health is -1"},
        {frame(11, u32(3) + "x"), "a malformed play order message: 1 bytes are left over after its fields"},
        {frame(13, u32(3)), "a malformed play failure message: it ends before a number it has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        runner::MessageReader reader;
        // All three frames arrive in one piece, so the bytes of the last note lie right behind the
        // bad frame. A field must not borrow from them: the text that claims 1000 bytes has five
        // left in its own payload and is refused there.
        reader.feed(note + c.bytes + note);
        ASSERT_TRUE(reader.next());  // the note before it
        EXPECT_FALSE(reader.next());
        // The error is read after next() has returned nothing, since that result alone does not
        // tell a refusal from a wait for more bytes.
        EXPECT_EQ(reader.error(), c.error);
        // Checks that the refusal lasts: a valid frame fed afterwards is not read either, so the
        // reader does not look for a new place to start.
        reader.feed(note);
        EXPECT_FALSE(reader.next()) << "a reader that refused a frame reads nothing more";
    }
}

// The parent's end of a pipe: messages are handed over as they come; the end says whether the
// child stopped inside a frame or sent one that is malformed.
TEST(ChildMessages, ReadingAPipeToItsEnd) {
    // Writes everything before it reads anything, in one thread. This works while the bytes fit in
    // the pipe's buffer; with more, the write would block for good because nobody is reading yet.
    // Keep the inputs small.
    const auto read = [](const std::string& bytes, std::vector<runner::ChildMessage>& got) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        // Each run starts with this message, so `got` has one entry even when the bytes after it
        // are refused or cut.
        EXPECT_TRUE(runner::send_message(fds[1], runner::NoteMessage{"first"}));
        EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fds[1]);
        // The write end has to be closed by now: while a descriptor for it is open, reading an
        // emptied pipe waits for more bytes and does not report the end.
        const runner::ReadEnd end =
            runner::read_messages(fds[0], [&got](runner::ChildMessage&& m) { got.push_back(std::move(m)); });
        ::close(fds[0]);
        return end;
    };
    std::vector<runner::ChildMessage> got;
    runner::ReadEnd end = read(runner::encode_message(runner::CrashMessage{}), got);
    EXPECT_EQ(end.error, "");
    EXPECT_FALSE(end.cut_short);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<runner::CrashMessage>(got[1]));

    // The lambda appends to `got`, so it is emptied between runs for the counts to hold.
    got.clear();
    const std::string frame = runner::encode_message(runner::NoteMessage{"second"});
    // One byte short of a frame is not an error in the bytes: the end reports cut_short with an
    // empty error, and "second" is not handed over.
    end = read(frame.substr(0, frame.size() - 1), got);
    EXPECT_EQ(end.error, "");
    EXPECT_TRUE(end.cut_short);
    EXPECT_EQ(got.size(), 1u);

    got.clear();
    // Five bytes of 0x2a make a header of kind 42 with a length of 707406378, which is over the
    // limit as well. The error expected names the kind, so the kind has to be checked before the
    // length.
    end = read(std::string(5, '\x2a') + runner::encode_message(runner::NoteMessage{"never read"}), got);
    EXPECT_EQ(end.error, "a message of the unknown kind 42");
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace

namespace {

// Under `check -j`, a script's process sends its report on the same pipe: it arrives whole and as
// it was, and what a script's process has no business sending is refused.
TEST(ScriptReports, AReportComesBackWholeAndStrayMessagesAreRefused) {
    runner::SessionReport sent;
    sent.name = "tests/s\xff.session";
    sent.wall_seconds = 0.75;
    sent.result.expectations = {
        {"s.session", 3, "expect prefs K == 1", runner::StepKind::Expectation, false, "found: K == 2 (int)"},
        {"s.session", 4, "expect scene Entry", runner::StepKind::Expectation, true, ""}};
    // Two events, so a place in the trace may run from 0 to 2. The steps, the ad dump and the
    // facts below stay within that; taking an event away would make the reader refuse the report.
    sent.result.trace = {event(engine::TraceKind::Mark, "before"), event(engine::TraceKind::Quit, "")};
    sent.result.crashed = true;
    sent.result.crash_report = "launch 2 died on signal 9 (Killed)";
    sent.result.launches = 2;
    // What a report keeps comes along, its places in the trace checked against the trace sent first.
    sent.result.steps = {{0, 0, "launch", 1, 0, 0, 0, runner::StepOutcome::Ok, "", {}, "", "", 0, 1},
                         {2, 3, "crash", 2, 5, 0.1, 0.1, runner::StepOutcome::Note, "", {"a remark"}, "", "", 1, 2}};
    sent.result.film = {{"pictures/f.png", 1, 12, 0.2}};
    sent.result.ad_dumps = {{"end of launch 1", 1, -1, 30, 0.5, 1, {{"consent", {{"given", "true"}}}}}};
    // The last number is the facts' trace_end. It equals the size of the trace, which is allowed:
    // it is the place after the last event.
    sent.result.expectations[0].facts = runner::ResultFacts{true, 1, 2};
    const std::string bytes = runner::encode_report(sent);

    runner::ScriptReportReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        // Asked before each piece of seven bytes, so the report must not count as complete until
        // the last piece is in.
        EXPECT_FALSE(reader.complete());
        reader.feed(std::string_view(bytes).substr(at, 7));
    }
    ASSERT_TRUE(reader.complete()) << reader.error();
    // The report is taken after complete() has been confirmed by the fatal check above.
    const runner::SessionReport got = reader.take();
    EXPECT_EQ(got.name, sent.name);
    EXPECT_DOUBLE_EQ(got.wall_seconds, 0.75);
    ASSERT_EQ(got.result.expectations.size(), 2u);
    EXPECT_EQ(got.result.expectations[0].report, "found: K == 2 (int)");
    EXPECT_TRUE(got.result.expectations[1].passed);
    ASSERT_EQ(got.result.trace.size(), 2u);
    EXPECT_EQ(got.result.trace[0].name, "before");
    EXPECT_TRUE(got.result.crashed);
    EXPECT_EQ(got.result.crash_report, sent.result.crash_report);
    EXPECT_EQ(got.result.launches, 2);
    ASSERT_EQ(got.result.steps.size(), 2u);
    EXPECT_EQ(got.result.steps[1].remarks, std::vector<std::string>{"a remark"});
    EXPECT_EQ(got.result.steps[1].events_begin, 1u);
    ASSERT_EQ(got.result.film.size(), 1u);
    EXPECT_EQ(got.result.film[0].frame, 12u);
    ASSERT_EQ(got.result.ad_dumps.size(), 1u);
    EXPECT_EQ(got.result.ad_dumps[0].rows[0].fields[0].value, "true");
    ASSERT_TRUE(got.result.expectations[0].facts);
    EXPECT_EQ(got.result.expectations[0].facts->trace_end, 2u);

    // A well-formed end of a script. It follows most of the stray messages below, so that the
    // report would have its end if the reader let the stray message pass.
    const std::string end = runner::encode_message(runner::ScriptEndMessage{"s.session", 0, false, "", 1});
    // Nothing here sends a trace first, so its size is 0 and a place above 0 lies outside it. The
    // two steps of command 4 use events 0 to 0, which is allowed; they are refused because the
    // second does not have a higher command than the first. Five bytes of 0xff give the kind 255,
    // so the kind is read as an unsigned byte.
    const std::vector<std::pair<std::string, std::string>> stray = {
        {end + end, "a message after the script's end"},
        {runner::encode_message(runner::NoteMessage{"> frames 1"}) + end, "a message that only a launch sends"},
        {runner::encode_message(runner::CrashMessage{}) + end, "a message that only a launch sends"},
        {std::string(5, '\xff'), "a message of the unknown kind 255"},
        // A step, dump or result placed outside the trace sent before it, or steps out of order.
        {runner::encode_message(runner::StepRecord{0, 0, "launch", 1, 0, 0, 0, {}, "", {}, "", "", 0, 3}) + end,
         "a step whose events 0 to 3 are not in the trace of 0"},
        {runner::encode_message(runner::StepRecord{4, 5, "frames 1", 1, 0, 0, 0, {}, "", {}, "", "", 0, 0}) +
             runner::encode_message(runner::StepRecord{4, 5, "frames 1", 1, 0, 0, 0, {}, "", {}, "", "", 0, 0}) + end,
         "a step of a command that ran before the step before it"},
        {runner::encode_message(runner::AdSnapshot{"x", 1, -1, 0, 0, 1, {}}) + end,
         "an ad layer dump at event 1 of a trace of 0"},
        {runner::encode_message(with_facts({"s", 1, "x", runner::StepKind::Expectation, true, ""}, {true, 0, 9})) + end,
         "a result at event 9 of a trace of 0"},
    };
    // `bytes` hides the encoded report of the same name inside this loop; after it the name means
    // the whole report again.
    for (const auto& [bytes, error] : stray) {
        SCOPED_TRACE(error);
        runner::ScriptReportReader refusing;
        refusing.feed(bytes);
        // No call is needed between feed() and error(): this reader works through the messages
        // while it is fed, unlike MessageReader, where the tests call next().
        EXPECT_EQ(refusing.error(), error);
        EXPECT_FALSE(refusing.complete());
    }
    // A report cut short is not complete, though nothing in it is malformed.
    runner::ScriptReportReader cut;
    // The byte held back belongs to the last frame, so all frames before it are whole and read
    // without error, yet the report must not pass for a finished one.
    cut.feed(std::string_view(bytes).substr(0, bytes.size() - 1));
    EXPECT_EQ(cut.error(), "");
    EXPECT_FALSE(cut.complete());
}

}  // namespace
