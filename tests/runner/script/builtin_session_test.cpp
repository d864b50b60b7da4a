// The sessions `wreckfield play` runs when no script is named: each flavour's passes on a new
// phone, and the flavour picks its own.

#include "runner/script/builtin_session.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "runner/session/session.h"
#include "test_world.h"

namespace {

TEST(BuiltinSession, EachFlavoursSessionPassesOnANewPhone) {
    for (const game::Flavor flavor : {game::Flavor::Channel, game::Flavor::Store}) {
        SCOPED_TRACE(game::flavor_name(flavor));
        wf_test::TemporaryFolder phone;
        runner::SessionOptions options;
        options.data_folder = phone.path();
        options.flavor = flavor;
        options.format = runner::TraceFormat::None;
        std::ostringstream out;
        const runner::Script script =
            runner::parse_script(runner::builtin_session(flavor), runner::builtin_session_name(flavor));
        const runner::SessionResult result = runner::run_session(script, options, out);
        EXPECT_FALSE(result.crashed) << result.crash_report;
        EXPECT_FALSE(result.expectations.empty());
        for (const runner::ExpectationResult& e : result.expectations)
            EXPECT_TRUE(e.passed) << e.line << ": " << e.source << "\n" << e.report;
        // The session launches the flavour it was picked for.
        ASSERT_FALSE(result.trace.empty());
        EXPECT_EQ(result.trace.front().name, game::flavor_name(flavor));
    }
    EXPECT_STREQ(runner::builtin_session(game::Flavor::Channel), runner::kBuiltinSession);
    EXPECT_STREQ(runner::builtin_session(game::Flavor::Store), runner::kBuiltinStoreSession);
}

}  // namespace
