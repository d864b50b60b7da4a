// The sessions `wreckfield play` runs when no script is named: each flavour's passes on a new
// phone, and the flavour picks its own.

#include "app/builtin_session.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/session.h"
#include "test_world.h"

namespace {

TEST(BuiltinSession, EachFlavoursSessionPassesOnANewPhone) {
    for (const char* flavor : {"channel", "store"}) {
        SCOPED_TRACE(flavor);
        wf_test::TemporaryFolder phone;
        app::SessionOptions options;
        options.data_folder = phone.path();
        options.flavor = flavor;
        options.format = app::TraceFormat::None;
        std::ostringstream out;
        const app::Script script = app::parse_script(app::builtin_session(flavor), app::builtin_session_name(flavor));
        const app::SessionResult result = app::run_session(script, options, out);
        EXPECT_FALSE(result.crashed) << result.crash_report;
        EXPECT_FALSE(result.expectations.empty());
        for (const app::ExpectationResult& e : result.expectations)
            EXPECT_TRUE(e.passed) << e.line << ": " << e.source << "\n" << e.report;
        // The session launches the flavour it was picked for.
        ASSERT_FALSE(result.trace.empty());
        EXPECT_EQ(result.trace.front().name, flavor);
    }
    EXPECT_STREQ(app::builtin_session("channel"), app::kBuiltinSession);
    EXPECT_STREQ(app::builtin_session("anything else"), app::kBuiltinSession);
}

}  // namespace
