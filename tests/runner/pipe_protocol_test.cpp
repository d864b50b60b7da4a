// The records a launch process sends its parent: a trace event survives the trip through its
// JSON line unchanged, and a record is one whole line.

#include "runner/session/pipe_protocol.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Field by field with EXPECT, so one difference does not hide the next. The two clocks are
// compared with gtest's tolerance of a few last-place units, the rest exactly. A new field of the
// event needs its own line here.
void expect_same(const engine::TraceEvent& a, const engine::TraceEvent& b) {
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_DOUBLE_EQ(a.game_time, b.game_time);
    EXPECT_DOUBLE_EQ(a.real_time, b.real_time);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.args, b.args);
    EXPECT_EQ(a.detail, b.detail);
    EXPECT_EQ(a.ok, b.ok);
}

// The clocks are fixed: 22.125 is exact in binary and 20.55 is not, so the trip also covers a
// number that its decimal text can only approximate.
engine::TraceEvent event(engine::TraceKind kind, std::string name, std::vector<std::string> args = {},
                         std::string detail = {}, bool ok = true) {
    engine::TraceEvent e;
    e.frame = 1234;
    e.game_time = 20.55;
    e.real_time = 22.125;
    e.kind = kind;
    e.name = std::move(name);
    e.args = std::move(args);
    e.detail = std::move(detail);
    e.ok = ok;
    return e;
}

TEST(PipeProtocol, TraceEventsRoundTripThroughTheirJsonLine) {
    const std::vector<engine::TraceEvent> events = {
        event(engine::TraceKind::Log, "接口：ShowOPPO()没有实现", {}, "error"),
        event(engine::TraceKind::HostCall, "SetEmail", {"Zelk_EmailManager", "setEmail", ""}),
        event(engine::TraceKind::HostCall, "ShowOPPO", {}, {}, false),
        event(engine::TraceKind::ObjectMessage, "ShowTip", {"Zelk_PausePanelManager", "健康\n\"提醒\"\t\\"}, {}, false),
        event(engine::TraceKind::SettingsWrite, "Mode", {"string", "MUD ✓ ü"}),
        event(engine::TraceKind::Mark, "start"),
        event(engine::TraceKind::Quit, ""),
        event(engine::TraceKind::Launch, "channel", {"android", "18446744073709551615"}),
        // The kinds after the first ones: the parent must not drop them.
        event(engine::TraceKind::Call, "BadWordTest.HaveBadWord", {"", "\"坏词\""}, "true"),
        event(engine::TraceKind::Level, "checkpoint", {"2", "5"}),
        event(engine::TraceKind::Ui, "tip", {"健康游戏提醒"}, "shown"),
    };
    for (const auto& e : events) {
        const std::string line = engine::format_trace_json(e);
        SCOPED_TRACE(line);
        // The ShowTip argument holds a real line break, a quote, a tab and a backslash. An
        // unescaped break would end the record in the middle of its payload.
        EXPECT_EQ(line.find('\n'), std::string::npos);  // one record, one line
        engine::TraceEvent back;
        // ASSERT, because after a refusal there is no parsed event worth comparing.
        ASSERT_TRUE(runner::parse_trace_event(line, back));
        expect_same(back, e);
        // Formatting the parsed event again must give the same text, which also catches a clock
        // that differs within the tolerance of expect_same.
        EXPECT_EQ(engine::format_trace_json(back), line);
    }
}

TEST(PipeProtocol, MalformedLinesAreRefused) {
    engine::TraceEvent out;
    EXPECT_FALSE(runner::parse_trace_event("", out));
    EXPECT_FALSE(runner::parse_trace_event("{\"frame\":1", out));
    EXPECT_FALSE(runner::parse_trace_event("[1,2]", out));
    EXPECT_FALSE(runner::parse_trace_event("{\"frame\":1,\"kind\":\"nonsense\",\"name\":\"x\"}", out));
    EXPECT_TRUE(runner::parse_trace_event("{\"frame\":1,\"kind\":\"mark\",\"name\":\"x\"}", out));
    // The accepted line has no ok field; an event that does not say it failed counts as a success.
    EXPECT_TRUE(out.ok);
    // Fields of the wrong type, and frame numbers a frame counter cannot hold.
    for (const char* line : {
             "{\"frame\":1e30,\"kind\":\"mark\"}",
             "{\"frame\":-1,\"kind\":\"mark\"}",
             "{\"frame\":2.5,\"kind\":\"mark\"}",
             "{\"frame\":\"1\",\"kind\":\"mark\"}",
             "{\"kind\":5}",
             "{\"kind\":\"mark\",\"name\":5}",
             "{\"kind\":\"mark\",\"detail\":[]}",
             "{\"kind\":\"mark\",\"game_time\":\"0\"}",
             "{\"kind\":\"mark\",\"real_time\":null}",
             "{\"kind\":\"mark\",\"ok\":1}",
             "{\"kind\":\"mark\",\"args\":\"a\"}",
             "{\"kind\":\"mark\",\"args\":[\"a\",1]}",
         }) {
        SCOPED_TRACE(line);
        // A refused line must leave the caller's event as it was. In the last line the first
        // argument is fine and the second is not, so nothing may be stored before the whole line
        // has been checked.
        out.name = "untouched";
        EXPECT_FALSE(runner::parse_trace_event(line, out));
        EXPECT_EQ(out.name, "untouched");
    }
}

TEST(PipeProtocol, ARecordIsTheTagThePayloadAndANewline) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Nobody reads yet: both records fit the pipe's buffer, so the writes do not block.
    runner::send_record(fds[1], 'T', "{\"a\":1}");
    runner::send_record(fds[1], 'C', "{}");
    ::close(fds[1]);
    std::string got;
    char buf[256];
    // The write end is closed by now, so read returns 0 after the last byte and the loop ends;
    // with it open the read would wait forever. One read may bring less than both records, hence
    // the append.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
    ::close(fds[0]);
    EXPECT_EQ(got, "T{\"a\":1}\nC{}\n");
}

}  // namespace
