// The runner's --privacy-passphrase-file: the file is read once, and each launch of the session
// deciphers the privacy text with its passphrase in place of the build's; the passphrase shows
// nowhere.

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "game/build/content.h"
#include "game/build/launch.h"
#include "runner/session/session.h"
#include "test_world.h"

namespace {

// Runs the same two-launch script once per passphrase file, one holding the build's own passphrase
// and one a different one, and tells them apart by the log line about the privacy text not being
// shown. That line has to turn up in both launches with the wrong file and in neither with the
// right one.
TEST(PassphraseOption, EachLaunchDeciphersWithTheFilesPassphrase) {
    const std::string setting = game::load_content(game::default_assets_folder())->json.at("privacy").at("passphrase");
    wf_test::TemporaryFolder files;
    // The newline at the end must not count as part of the passphrase, or the right file would
    // fail to decipher too.
    engine::files::write_all_text(files.path() / "right.txt", setting + "\n");
    engine::files::write_all_text(files.path() / "wrong.txt", "Zz9Zz9Zz9Zz9Zz9Z\n");
    const std::string script_text =
        "launch flavor=store platform=desktop\n"        // 1
        "frames 2\n"                                    // 2
        "expect log has \"privacy text not shown\"\n"   // 3
        "relaunch\n"                                    // 4
        "frames 2\n"                                    // 5
        "expect log has \"privacy text not shown\"\n";  // 6
    for (const char* file : {"right.txt", "wrong.txt"}) {
        SCOPED_TRACE(file);
        const bool wrong = std::string(file) == "wrong.txt";
        // A new data folder for each file, so nothing saved under one passphrase reaches the run
        // with the other.
        wf_test::TemporaryFolder phone;
        runner::SessionOptions options;
        options.data_folder = phone.path();
        options.format = runner::TraceFormat::Text;
        consent::PassphraseResult read = consent::read_privacy_passphrase_file(files.path() / file);
        ASSERT_TRUE(read.ok()) << read.error;
        options.privacy_passphrase = std::make_shared<const consent::PrivacyPassphrase>(std::move(*read.passphrase));
        std::ostringstream out;
        const runner::SessionResult result =
            runner::run_session(runner::parse_script(script_text, "t.session"), options, out);
        ASSERT_FALSE(result.crashed) << result.crash_report;
        // Without this count, a script that stopped early would pass the loop below with nothing
        // checked.
        ASSERT_EQ(result.expectations.size(), 2u);
        // With right.txt `wrong` is false, so both expectations must fail: the text was
        // deciphered.
        for (const runner::ExpectationResult& e : result.expectations) EXPECT_EQ(e.passed, wrong) << e.line;
        EXPECT_EQ(result.launches, 2);
        EXPECT_EQ(out.str().find(setting), std::string::npos);
        EXPECT_EQ(out.str().find("Zz9Zz9Zz9Zz9Zz9Z"), std::string::npos);
    }
}

}  // namespace
