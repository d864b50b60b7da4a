// The JUnit report of `check`: one case per session, failures, errors and scripts not run counted
// apart, one <failure> per case naming its first failed step, and every text escaped.

#include "runner/report/junit.h"

#include <gtest/gtest.h>

namespace {

// Gives a session with one held expectation and no crash, script error or not_run text. The tests
// turn copies of it into other outcomes by adding to the result, so a crash or failure has to be
// recognised even beside a step that passed.
runner::SessionReport passing(std::string name) {
    runner::SessionReport r;
    r.name = std::move(name);
    runner::ExpectationResult e;
    e.passed = true;
    r.result.expectations.push_back(e);
    return r;
}

TEST(JunitXml, CountsFailuresAndErrorsPerSession) {
    std::vector<runner::SessionReport> reports;
    reports.push_back(passing("a.session"));
    runner::SessionReport failed = passing("b.session");
    runner::ExpectationResult bad;
    bad.file = "b.session";
    bad.line = 7;
    bad.source = "expect scene MainMenu";
    bad.report = "found: active scene Entry";
    failed.result.expectations.push_back(bad);
    failed.result.expectations.push_back(bad);  // two failures, still one failing session
    reports.push_back(failed);
    runner::SessionReport crashed = passing("c.session");
    crashed.result.crashed = true;
    crashed.result.crash_report = "launch 1 died on signal 11";
    reports.push_back(crashed);
    // Carries no expectations: script_error alone has to make it an error.
    runner::SessionReport broken;
    broken.name = "d.session";
    broken.script_error = "d.session:2: unknown command 'pres'";
    reports.push_back(broken);
    runner::SessionReport skipped;
    skipped.name = "e.session";
    skipped.not_run = "not run: -x stopped the run";
    reports.push_back(skipped);
    // 1.23456 is chosen so that rounding and cutting off differ: three decimals give 1.235, where
    // truncation would give 1.234.
    reports[0].wall_seconds = 1.23456;

    // 2027-01-05 02:00:00 UTC, and the run's wall time.
    const std::string xml = runner::junit_xml(reports, {1799114400, 12.5});
    // The attributes count sessions, not steps. Of the five, b adds one failure despite its two
    // failed steps, c (crash) and d (script error) make the two errors, and e is the one skipped.
    EXPECT_NE(xml.find("<testsuite name=\"wreckfield sessions\" tests=\"5\" failures=\"1\" errors=\"2\" "
                       "skipped=\"1\" time=\"12.500\" timestamp=\"2027-01-05T02:00:00\">"),
              std::string::npos)
        << xml;
    // The closing tag directly after the opening one shows that a passing case has no child
    // elements.
    EXPECT_NE(xml.find("<testcase classname=\"sessions\" name=\"a.session\" time=\"1.235\">\n  </testcase>"),
              std::string::npos)
        << xml;
    // One failure for the two failed steps: its message names the first, its text gives both.
    const std::size_t failure =
        xml.find("<failure message=\"b.session:7: expect scene MainMenu (and 1 more failed step)\">");
    // Has to stop the test: the offset feeds substr below, which throws std::out_of_range when
    // given npos.
    ASSERT_NE(failure, std::string::npos) << xml;
    EXPECT_EQ(xml.find("<failure", failure + 1), std::string::npos) << xml;
    // Cuts out the one failure element, so that the checks on its text cannot be met by another
    // session's case.
    const std::string text = xml.substr(failure, xml.find("</failure>") - failure);
    EXPECT_NE(text.find("  FAILED b.session:7: expect scene MainMenu\n    found: active scene Entry\n"),
              std::string::npos)
        << text;
    // Looks for a second FAILED past the first, since the message attribute just says how many
    // more steps failed while the body lists them.
    EXPECT_NE(text.find("FAILED", text.find("FAILED") + 1), std::string::npos) << text;
    // The attribute puts the kind of error before the crash report; the body repeats the report
    // without that prefix.
    EXPECT_NE(
        xml.find("<error message=\"launch crashed: launch 1 died on signal 11\">launch 1 died on signal 11</error>"),
        std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<error message=\"script error: d.session:2: unknown command 'pres'\">d.session:2: unknown "
                       "command 'pres'</error>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<testcase classname=\"sessions\" name=\"e.session\" time=\"0.000\">\n    <skipped "
                       "message=\"not run: -x stopped the run\"/>"),
              std::string::npos)
        << xml;
}

TEST(JunitXml, EscapesMarkupAndControlCharacters) {
    runner::SessionReport r;
    r.name = "a&b <c>.session";
    runner::ExpectationResult bad;
    bad.file = "x";
    bad.line = 1;
    bad.source = "expect text T == \"<b>&\"";
    // The literal is split because a hex escape takes as many hex digits as follow: written in one
    // piece, the b would become part of the escape.
    bad.report =
        "found: \"a\x01"
        "b\"\n  screen: 进入游戏";
    r.result.expectations.push_back(bad);
    const std::string xml = runner::junit_xml({r});
    EXPECT_NE(xml.find("name=\"a&amp;b &lt;c&gt;.session\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("message=\"x:1: expect text T == &quot;&lt;b&gt;&amp;&quot;\""), std::string::npos) << xml;
    // The control character comes out as a space, both report lines end up four spaces in, and the
    // Chinese text passes through unchanged.
    EXPECT_NE(xml.find("\n    found: &quot;a b&quot;\n    screen: 进入游戏\n</failure>"), std::string::npos) << xml;
    // XML 1.0 does not allow this character even as a numeric reference, so it has to be replaced
    // rather than escaped.
    EXPECT_EQ(xml.find('\x01'), std::string::npos);
}

// A session that did not pass carries the tail of its trace; one that passed does not.
TEST(JunitXml, AFailedSessionCarriesItsTraceTail) {
    engine::TraceEvent mark;
    mark.frame = 3;
    mark.kind = engine::TraceKind::Mark;
    mark.name = "before <it>";
    engine::TraceEvent call;
    call.frame = 4;
    call.kind = engine::TraceKind::HostCall;
    call.name = "ShowOPPO";
    runner::SessionReport good = passing("good.session");
    // Both sessions get the same trace, which leaves the outcome as the reason for any difference
    // in the output.
    good.result.trace = {mark, call};
    runner::SessionReport crashed = passing("crashed.session");
    crashed.result.crashed = true;
    crashed.result.crash_report = "launch 1 died on signal 9";
    crashed.result.trace = {mark, call};
    const std::string xml = runner::junit_xml({good, crashed});
    const std::string tail =
        "<system-out>the last 2 trace events of the session:\n"
        "[     3     0.000     0.000] mark  before &lt;it&gt;\n"
        "[     4     0.000     0.000] host  ShowOPPO()\n</system-out>";
    const std::size_t at = xml.find(tail);
    ASSERT_NE(at, std::string::npos) << xml;
    EXPECT_GT(at, xml.find("name=\"crashed.session\"")) << "the tail belongs to the crashed session";
    // The passing session is written first, so a tail of its own would be found before this
    // position.
    EXPECT_EQ(xml.find("<system-out>"), at) << "the passing session has none";
}

TEST(JunitXml, NoSessionsIsAnEmptySuite) {
    // Compares the whole document, so the header, line breaks and zero defaults are all pinned.
    // With no run facts given, the start time is the epoch.
    EXPECT_EQ(runner::junit_xml({}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuite name=\"wreckfield sessions\" tests=\"0\" failures=\"0\" errors=\"0\" skipped=\"0\" "
              "time=\"0.000\" timestamp=\"1970-01-01T00:00:00\">\n"
              "</testsuite>\n");
}

}  // namespace
