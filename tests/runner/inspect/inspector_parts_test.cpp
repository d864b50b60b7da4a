// The inspector's parts that need no launch: the tokens its lines are written with, the recorded
// script, the request guard, the expectation a trace event gives, and the frames of its pipe.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/inspect/event_expectations.h"
#include "runner/inspect/launch_stream.h"
#include "runner/inspect/recording.h"
#include "runner/inspect/request_guard.h"
#include "runner/inspect/script_words.h"
#include "runner/script/script_reader.h"
#include "runner/session/child_messages.h"

namespace {

using runner::inspector::GuardVerdict;
using runner::inspector::RequestFacts;

// ---- tokens -------------------------------------------------------------------------------------

TEST(ScriptWords, EveryTextReadsBackAsTheOneTokenItWasWrittenAs) {
    // Each pair is a text and the token it is written as. Spaces, commas, quotes, brackets, a
    // hash, backslashes and control characters bring quotes; slashes and Chinese characters do
    // not. The empty text needs its quotes, since bare it would leave no token at all.
    const std::vector<std::pair<std::string, std::string>> words = {
        {"StartButton", "StartButton"},
        {"Canvas/Panel/Start", "Canvas/Panel/Start"},
        {"进入游戏", "进入游戏"},
        {"Zelk_BGM Manager", "\"Zelk_BGM Manager\""},
        {"a\"b", "\"a\\\"b\""},
        {"a,b", "\"a,b\""},
        {"f(x)", "\"f(x)\""},
        {"#1", "\"#1\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"two\nlines", "\"two\\nlines\""},
        {"tab\there", "\"tab\\there\""},
        {"", "\"\""},
    };
    for (const auto& [text, written] : words) {
        EXPECT_EQ(runner::inspector::word_token(text), written) << text;
        // Behind a command word, as a line holds it, the reader gives the text back whole.
        runner::ScriptReader r("press " + runner::strip_comment(written), "t", 1);
        // The token went through strip_comment first, as a script's line does. Without its quotes,
        // #1 would be taken for a comment and be gone before the reader saw it.
        r.word("command");
        EXPECT_EQ(r.word("name"), text) << written;
        // Reaching the end shows that the text was a single token: a name split at its space would
        // leave "Manager\"" or the like behind.
        EXPECT_TRUE(r.at_end()) << written;
    }
    // quoted_token puts quotes even around a text that word_token would leave bare, for places
    // where the reader asks for quoted text.
    runner::ScriptReader quoted("x " + runner::inspector::quoted_token("plain"), "t", 1);
    quoted.word("command");
    EXPECT_EQ(quoted.quoted("text"), "plain");
}

TEST(ScriptWords, NumbersAreShortAndReadBackExactly) {
    // The values include some with no exact binary form (0.1, a third), a very small one and a
    // large one, where a fixed number of decimals would lose digits.
    for (const double v : {0.0, 0.5, 12.0, -3.25, 0.1, 1.0 / 3, 1e-7, 123456789.0}) {
        const std::string text = runner::inspector::number_token(v);
        double back = 0;
        ASSERT_TRUE(runner::parse_finite(text, back)) << text;
        // Compared exactly, not nearly: a number that came back slightly different could make a
        // replay part from the live run.
        EXPECT_EQ(back, v) << text;
    }
    // The loop alone would also accept 0.10000000000000001, which reads back as 0.1. These three
    // lines hold the writer to the short form.
    EXPECT_EQ(runner::inspector::number_token(0.5), "0.5");
    EXPECT_EQ(runner::inspector::number_token(12), "12");
    EXPECT_EQ(runner::inspector::number_token(0.1), "0.1");
}

// ---- the recording ------------------------------------------------------------------------------

TEST(Recording, FramesInARowMakeOneLineAndEveryOtherLineStaysWhereItRan) {
    runner::inspector::Recording r({"a header"}, "launch seed=1");
    EXPECT_EQ(r.next_line(false), 3);
    r.add_frames(1);
    EXPECT_EQ(r.next_line(true), 3);   // the next frames join line 3
    EXPECT_EQ(r.next_line(false), 4);  // anything else comes after it
    r.add_frames(1);
    r.add_frames(5);
    r.add("press StartButton");
    // Even frames get a new line here, because the last line is now a press and there is nothing
    // to join.
    EXPECT_EQ(r.next_line(true), 5);
    r.add_frames(2);
    r.add_comment("did not hold here: expect scene X");
    r.add_frames(3);  // a comment ends the run of frames
    EXPECT_EQ(r.text(),
              "# a header\n"
              "launch seed=1\n"
              "frames 7\n"
              "press StartButton\n"
              "frames 2\n"
              "# did not hold here: expect scene X\n"
              "frames 3\n");
    // The launch, three frames lines and the press make 5; the two comment lines are not counted.
    EXPECT_EQ(r.commands(), 5);
    // The line numbers cover comments as well, so that they match the positions in the text: 7
    // lines, numbered 1 to 7.
    for (std::size_t i = 0; i < r.lines().size(); ++i) EXPECT_EQ(r.lines()[i].line, int(i) + 1);
}

// Joining may reach the limit but not pass it. The limit less 1, plus 1, still fits on one line;
// the next single frame would go over, so it starts a line of its own.
TEST(Recording, AJoinedFramesLineStaysWithinTheScriptsLimit) {
    runner::inspector::Recording r({}, "launch");
    r.add_frames(runner::kMaxScriptFrames - 1);
    r.add_frames(1);
    r.add_frames(1);
    EXPECT_EQ(r.text(), "launch\nframes " + std::to_string(runner::kMaxScriptFrames) + "\nframes 1\n");
}

TEST(Recording, ACommentOfSeveralLinesIsACommentLineEach) {
    runner::inspector::Recording r({}, "launch");
    // Every line needs its own mark, or "second" would stand in the script as a command. The empty
    // line becomes a bare hash without a trailing space, and the launch remains the only command.
    r.add_comment("first\nsecond\n\nfourth");
    EXPECT_EQ(r.text(), "launch\n# first\n# second\n#\n# fourth\n");
    EXPECT_EQ(r.commands(), 1);
}

// ---- the request guard --------------------------------------------------------------------------

const std::string kToken = "0123456789abcdef0123456789abcdef";
// good() spells this port out in its Host, as do the rows below in their hosts and origins, so a
// new value has to be changed in all of them.
constexpr int kPort = 4321;

// A request that the guard accepts, with the origin and fetch_site left at their defaults. Each
// row below starts from it and changes one aspect, so a refusal can be put down to that change.
RequestFacts good(const std::string& path = "/" + kToken + "/api/state") {
    RequestFacts r;
    r.remote_address = "127.0.0.1";
    r.host_headers = 1;
    r.host = "127.0.0.1:4321";
    r.path = path;
    return r;
}

TEST(RequestGuard, OnlyThePagesOwnRequestsFromThisMachinePass) {
    struct Case {
        const char* what;
        std::function<void(RequestFacts&)> change;
        bool allowed;
    };
    // The rows go through the facts in turn: the remote address, the Host with its count and port,
    // the Origin likewise, fetch_site, and last the token, which has to be the whole first segment
    // of the path. A token that is shorter, longer, or different in its last digit is refused.
    const std::vector<Case> cases = {
        {"the page's own request", [](RequestFacts&) {}, true},
        {"by the name localhost", [](RequestFacts& r) { r.host = "localhost:4321"; }, true},
        {"with its own origin", [](RequestFacts& r) { r.origin_headers = 1, r.origin = "http://127.0.0.1:4321"; },
         true},
        {"from its own page", [](RequestFacts& r) { r.fetch_site = "same-origin"; }, true},
        {"typed into the address bar", [](RequestFacts& r) { r.fetch_site = "none"; }, true},
        {"from another address", [](RequestFacts& r) { r.remote_address = "127.0.0.2"; }, false},
        {"from another machine", [](RequestFacts& r) { r.remote_address = "192.168.1.20"; }, false},
        {"rebound name", [](RequestFacts& r) { r.host = "evil.example:4321"; }, false},
        {"another port", [](RequestFacts& r) { r.host = "127.0.0.1:80"; }, false},
        {"no Host", [](RequestFacts& r) { r.host_headers = 0, r.host = ""; }, false},
        {"two Hosts", [](RequestFacts& r) { r.host_headers = 2; }, false},
        {"foreign origin", [](RequestFacts& r) { r.origin_headers = 1, r.origin = "http://evil.example"; }, false},
        {"origin of another port", [](RequestFacts& r) { r.origin_headers = 1, r.origin = "http://127.0.0.1:80"; },
         false},
        {"the null origin", [](RequestFacts& r) { r.origin_headers = 1, r.origin = "null"; }, false},
        {"two origins", [](RequestFacts& r) { r.origin_headers = 2, r.origin = "http://127.0.0.1:4321"; }, false},
        {"another site's page", [](RequestFacts& r) { r.fetch_site = "cross-site"; }, false},
        {"a page of the same site", [](RequestFacts& r) { r.fetch_site = "same-site"; }, false},
        {"no token", [](RequestFacts& r) { r.path = "/api/state"; }, false},
        {"the root", [](RequestFacts& r) { r.path = "/"; }, false},
        {"a wrong token", [](RequestFacts& r) { r.path = "/0123456789abcdef0123456789abcdee/api/state"; }, false},
        {"the token cut short", [](RequestFacts& r) { r.path = "/0123456789abcdef/api/state"; }, false},
        {"the token and more", [](RequestFacts& r) { r.path = "/" + kToken + "0/api/state"; }, false},
        {"the token further on", [](RequestFacts& r) { r.path = "/x/" + kToken + "/"; }, false},
    };
    for (const Case& c : cases) {
        // A new copy for each row, so that no change carries over into the next.
        RequestFacts r = good();
        c.change(r);
        const GuardVerdict v = runner::inspector::guard_request(r, kToken, kPort);
        EXPECT_EQ(v.allowed, c.allowed) << c.what << ": " << v.refusal;
        // The refusal text is empty exactly when the request is allowed, so a refused one always
        // has a reason to show.
        EXPECT_EQ(v.refusal.empty(), c.allowed) << c.what;
    }
    // The first segment of "/" is empty and would equal an empty token in a plain comparison; the
    // guard must refuse it all the same.
    EXPECT_FALSE(runner::inspector::guard_request(good("/"), "", kPort).allowed);
}

TEST(RequestGuard, WhatFollowsTheTokenIsThePathServed) {
    // The rest starts at the slash behind the token and keeps it, so it can be used as a path
    // directly.
    EXPECT_EQ(runner::inspector::guard_request(good("/" + kToken + "/api/state"), kToken, kPort).rest, "/api/state");
    EXPECT_EQ(runner::inspector::guard_request(good("/" + kToken + "/"), kToken, kPort).rest, "/");
    // The token without a slash passes too, but its rest is empty, which lets the caller tell it
    // apart from the page at "/".
    const GuardVerdict bare = runner::inspector::guard_request(good("/" + kToken), kToken, kPort);
    EXPECT_TRUE(bare.allowed);
    EXPECT_EQ(bare.rest, "");
}

TEST(RequestGuard, TokensAre32HexDigitsAndNeverTheSame) {
    const std::string a = runner::inspector::new_token(), b = runner::inspector::new_token();
    EXPECT_EQ(a.size(), 32u);
    // npos means that no character lies outside the set, so an upper-case hex digit would fail
    // here as well.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

// ---- "expect this" ------------------------------------------------------------------------------

engine::TraceEvent event(engine::TraceKind kind, std::string name, std::vector<std::string> args = {},
                         std::string detail = "", bool ok = true) {
    // The frame is left at its default; a test that needs one sets it on the result, as the
    // LaunchStream test does.
    engine::TraceEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.args = std::move(args);
    e.detail = std::move(detail);
    e.ok = ok;
    return e;
}

TEST(EventExpectations, EachKindGivesTheExpectationThatHoldsForTheLaunchNow) {
    using K = engine::TraceKind;
    // The numbers at the ends of the rows are the indices that the expectations below refer to.
    // Adding or removing an event shifts them, and may change the counts as well.
    const std::vector<engine::TraceEvent> trace = {
        event(K::HostCall, "ShowOPPO"),                                         // 0: an earlier launch's
        event(K::Launch, "channel"),                                            // 1: this launch begins
        event(K::HostCall, "ShowOPPO"),                                         // 2
        event(K::HostCall, "ShowVideo", {"Zelk_RewardManager"}),                // 3
        event(K::HostCall, "ShowOPPO"),                                         // 4
        event(K::Sdk, "interstitial.load", {"audience"}, "call"),               // 5
        event(K::Sdk, "interstitial.load", {"audience"}, "callback"),           // 6 (not a call)
        event(K::Sdk, "interstitial.load", {"audience"}, "call"),               // 7
        event(K::Analytics, "Video Reward", {"flurry"}),                        // 8
        event(K::Analytics, "Video Reward", {"facebook"}),                      // 9
        event(K::Log, "获得金币：1060。"),                                      // 10
        event(K::SettingsWrite, "TotalEarning", {"int", "100"}),                // 11: written again later
        event(K::SettingsWrite, "Name", {"string", "a \"b\""}),                 // 12
        event(K::SettingsWrite, "TotalEarning", {"int", "1060"}),               // 13
        event(K::SettingsWrite, "Lost", {"int", "1"}, "disk full", false),      // 14
        event(K::SceneLoad, "MainMenu", {"1", "single"}),                       // 15
        event(K::SceneLoad, "Loading", {"5", "additive"}),                      // 16
        event(K::ObjectMessage, "RewardCallBack", {"Zelk_RewardManager", ""}),  // 17
        event(K::Log, "Zelk_BGM Manager, said \"hi\""),                         // 18
    };
    // Counts run from the launch at index 1. ShowOPPO stands at 0, 2 and 4, but only the last two
    // belong to this launch, hence 2. The sdk line counts calls (5 and 7) apart from callbacks
    // (6), and the analytics line counts flurry's event without facebook's of the same name.
    const std::vector<std::pair<std::size_t, std::string>> lines = {
        {2, "expect calls count ShowOPPO == 2"},
        {3, "expect calls count ShowVideo == 1"},
        {5, "expect sdk calls count audience.interstitial.load == 2"},
        {6, "expect sdk callbacks count audience.interstitial.load == 1"},
        {8, "expect analytics count \"flurry:Video Reward\" == 1"},
        {10, "expect log has \"获得金币：1060。\""},
        {12, "expect prefs Name == string \"a \\\"b\\\"\""},
        {13, "expect prefs TotalEarning == int 1060"},
        {15, "expect scene MainMenu"},
        {18, "expect log has \"Zelk_BGM Manager, said \\\"hi\\\"\""},
    };
    // The 1 is the index where this launch begins, and MainMenu is the scene that is current now.
    for (const auto& [index, line] : lines) {
        const auto e = runner::inspector::expectation_for_event(trace, index, 1, "MainMenu");
        EXPECT_EQ(e.line, line) << index;
        EXPECT_EQ(e.why, "") << index;
    }
    // Events that give no expectation: one of an earlier launch (0), a value overwritten later
    // (11), a write that failed (14), a scene that is not the current one (16), an object message
    // (17), the launch itself (1) and an index past the end. Each must come with a reason in place
    // of the line.
    for (const std::size_t none : {std::size_t(0), std::size_t(11), std::size_t(14), std::size_t(16), std::size_t(17),
                                   std::size_t(1), trace.size()}) {
        const auto e = runner::inspector::expectation_for_event(trace, none, 1, "MainMenu");
        EXPECT_EQ(e.line, "") << none;
        EXPECT_NE(e.why, "") << none;
    }
}

// ---- the pipe -----------------------------------------------------------------------------------

TEST(LaunchStream, MessagesAndAnswersComeBackInTheirOrderInPiecesOfAnySize) {
    // A message, an answer and another message share one run of bytes, so the stream has to tell
    // the two sorts of frame apart and keep their order.
    engine::TraceEvent e = event(engine::TraceKind::HostCall, "ShowVIVO", {"a"});
    e.frame = 7;
    // The length of 6 is given because the text holds a zero byte; without it the string would end
    // after the G, and the test would not show that binary data comes through whole.
    runner::inspector::LaunchAnswer answer{{{"op", "done"}, {"frames", 3}}, std::string("\x89PNG\0x", 6), "view"};
    const std::string bytes = runner::encode_message(e) + runner::inspector::encode_answer(answer) +
                              runner::encode_message(runner::NoteMessage{"> frames 3"});
    // One byte at a time splits every header and body, 3 cuts them at uneven places, and the full
    // size hands over all three frames in one feed. This is why next() is called until it has
    // nothing more, not once for each feed.
    for (const std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(64), bytes.size()}) {
        runner::inspector::LaunchStream stream;
        std::vector<runner::inspector::LaunchFrame> frames;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            // substr stops at the end of the bytes, so the last piece may be shorter than the
            // others.
            stream.feed(std::string_view(bytes).substr(at, piece));
            while (auto f = stream.next()) frames.push_back(std::move(*f));
        }
        ASSERT_EQ(frames.size(), 3u) << piece;
        EXPECT_EQ(stream.error(), "");
        // No bytes left over: the frames' lengths account for the whole input.
        EXPECT_EQ(stream.pending(), 0u);
        const auto* first = std::get_if<runner::ChildMessage>(&frames[0]);
        // A frame is a variant whose ChildMessage is a variant in turn, so the event is unpacked
        // in two steps. The assertion stops the test before std::get could throw on the wrong
        // type.
        ASSERT_TRUE(first && std::holds_alternative<engine::TraceEvent>(*first));
        EXPECT_EQ(std::get<engine::TraceEvent>(*first).frame, 7u);
        const auto* got = std::get_if<runner::inspector::LaunchAnswer>(&frames[1]);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->data, answer.data);
        EXPECT_EQ(got->screen, answer.screen);
        EXPECT_EQ(got->view, "view");
        const auto* last = std::get_if<runner::ChildMessage>(&frames[2]);
        ASSERT_TRUE(last && std::holds_alternative<runner::NoteMessage>(*last));
    }
}

TEST(LaunchStream, AFrameItCannotReadStopsItSayingWhatWasWrong) {
    const std::string answer = runner::inspector::encode_answer({{{"op", "done"}}, "", ""});
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    std::string short_texts = answer;
    // Byte 0 is the frame's kind and its length follows, lowest byte first. Taking 1 from that
    // byte works as long as it is not zero, which holds for an answer this short.
    short_texts[1] = char(static_cast<unsigned char>(short_texts[1]) - 1);  // the frame is a byte shorter
    // The last byte goes too, so that the bytes agree with the smaller length. What is wrong is
    // then only inside the frame, where the texts no longer fit.
    short_texts.pop_back();
    std::string not_json = answer;
    // One character replaces one, so all the lengths stay right and only the JSON is broken.
    not_json.replace(not_json.find("{\"op\""), 1, "[");
    // The last two rows are bare headers: a kind and four bytes of length. The lengths are given
    // because a string literal with zero bytes would be cut at the first. The huge frame has to be
    // refused from its header alone, as its body never arrives.
    const std::vector<Case> cases = {
        {"answer texts that do not fill it", short_texts, "an answer whose texts do not fill its frame"},
        {"an answer that is not an object", not_json, "an answer that is not a JSON object"},
        {"an unknown message", std::string("\x7F\0\0\0\0", 5), "a message of the unknown kind 127"},
        {"a huge frame", std::string("\x80\xFF\xFF\xFF\xFF", 5), "more than the"},
    };
    for (const Case& c : cases) {
        runner::inspector::LaunchStream stream;
        // A good message follows the bad frame, so a stream that skipped ahead and went on reading
        // would have something to return at the second next().
        stream.feed(c.bytes + runner::encode_message(runner::NoteMessage{"after"}));
        EXPECT_FALSE(stream.next().has_value()) << c.what;
        // next() also returns nothing when a frame is merely incomplete; only error() shows that
        // the stream has stopped for good.
        EXPECT_NE(stream.error().find(c.error), std::string::npos) << c.what << ": " << stream.error();
        EXPECT_FALSE(stream.next().has_value()) << c.what << ": nothing after the error is read";
    }
}

TEST(RequestReader, RequestsComeWholeAndARequestWithoutAnOpIsRefused) {
    const std::string bytes = runner::inspector::encode_request({{"op", "run"}, {"text", "frames 1"}}) +
                              runner::inspector::encode_request({{"op", "end"}});
    runner::inspector::RequestReader reader;
    std::vector<nlohmann::json> got;
    for (const char c : bytes) {
        // The view covers one loop variable, which is overwritten in the next round, so the reader
        // must keep its own copy of the bytes.
        reader.feed(std::string_view(&c, 1));
        while (auto r = reader.next()) got.push_back(*r);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["text"], "frames 1");
    EXPECT_EQ(got[1]["op"], "end");
    runner::inspector::RequestReader bad;
    // The frame and its JSON are well formed, so it is the missing op alone that causes the
    // refusal.
    bad.feed(runner::inspector::encode_request({{"text", "no op"}}));
    EXPECT_FALSE(bad.next().has_value());
    EXPECT_NE(bad.error(), "");
}

}  // namespace
