// `wreckfield privacy`: its exit statuses (0 done, 1 failed, 2 usage or no passphrase), what it
// writes and leaves unwritten, and a file it enciphers read back by the independent
// implementation.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/consent/privacy_cipher.h"
#include "privacy_test_files.h"
#include "runner/cli/privacy_command.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using namespace privacy_test;

// Must stay the passphrase of the build's shipped privacy file as well: the last test deciphers
// that file with build-pass, which SetUp fills from this constant.
const std::string kBuildPassphrase = "iJQakEr1NSpS6LPZ";
// Characters of three and four UTF-8 bytes and a final newline, so a changed encoding or a dropped
// line end shows up in the exact comparisons below.
const std::string kText = "隐私政策 Privacy policy 🚗💥\n第二行 second line\n";

// The status starts at -1, which no test expects, so a result that was not filled in cannot pass
// for a success.
struct CommandRun {
    int status = -1;
    std::string out, err;
};

// A folder with a build (game.json with or without the setting), a passphrase file, a text and
// files enciphered with the build's and the fixtures' passphrases.
class PrivacyCommandTest : public ::testing::Test {
protected:
    // Declared before build and bare_build, whose initialisers call folder.path(): members are
    // initialised in declaration order, so moving it below them would read a folder not yet
    // constructed.
    wf_test::TemporaryFolder folder;
    fs::path build = folder.path() / "assets";
    fs::path bare_build = folder.path() / "bare-assets";

    // Runs before each test, so files made or overwritten by one test are not seen by the next.
    // The two folders come first because write() opens a file but makes no folder for it.
    void SetUp() override {
        fs::create_directories(build);
        fs::create_directories(bare_build);
        // The raw string stops just after the value's opening quote; the passphrase is joined on,
        // and the last piece closes the string, the privacy object and the whole document.
        write(build / "game.json",
              R"({"game_id": "wreckfield", "privacy": {"passphrase": ")" + kBuildPassphrase + "\"}}");
        write(bare_build / "game.json", R"({"game_id": "wreckfield"})");
        // Ends with a newline, as a file saved by an editor does, while the setting in game.json
        // has none; both forms have to give the same passphrase.
        write(at("build-pass"), kBuildPassphrase + "\n");
        write(at("text"), kText);
        // In UTF-8 the byte 0xED opens a three-byte sequence, and the 't' after it cannot continue
        // one. That 't' is no hex digit either, so the escape ends where it should.
        write(at("not-utf8"), "Pol\xEDtica");
        ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);  // an OUT that is no file, and must stay so
        // Enciphered through the library and not through the command, so the decrypt tests do not
        // depend on the command's encrypt working.
        write(at("by-build.enc"), consent::encipher_privacy_text(kText, passphrase(kBuildPassphrase)).text);
    }

    // Only joins the path; nothing has to exist there, and the cases that use "absent" rely on
    // that.
    fs::path at(const char* name) const { return folder.path() / name; }

    // Replaces a file that is already there. The stream is a temporary, closed at the end of the
    // statement, so a command run next reads the complete contents.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    // Calls the command in this process; args start at the action or an option, without the
    // program's name. An empty assets means the build that has the setting, and an --assets among
    // the args takes precedence over it.
    CommandRun run(std::vector<std::string> args, const fs::path& assets = {}) const {
        CommandRun r;
        std::ostringstream out, err;
        r.status = runner::run_privacy_command(args, assets.empty() ? build : assets, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
};

struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err_part;  // a part of the error output; "" for a success
};

TEST_F(PrivacyCommandTest, ExitStatusTellsDoneFailedAndUsage) {
    const std::string in = at("by-build.enc").string(), text = at("text").string(), pass = at("build-pass").string();
    // A well-formed passphrase but the wrong one: it gets past the check that would end with 2 and
    // fails only at deciphering, with 1.
    const std::string fixture_pass = (fixtures() / "fixture-passphrase.txt").string();
    // What separates 1 from 2 is which input is bad: an unreadable IN is a failed run, an
    // unreadable passphrase file is a usage error, though both messages say "cannot read". The
    // cases share one folder and run in order.
    const std::vector<StatusCase> cases = {
        {"decrypt with the build's setting", {"decrypt", in}, 0, ""},
        {"decrypt with a passphrase file", {"decrypt", in, "--passphrase-file", pass}, 0, ""},
        {"option first, = form", {"--passphrase-file=" + pass, "decrypt", in}, 0, ""},
        {"encrypt", {"encrypt", text, at("made.enc").string()}, 0, ""},
        {"help", {"--help"}, 0, ""},
        {"wrong passphrase", {"decrypt", in, "--passphrase-file", fixture_pass}, 1, "does not decipher"},
        {"not a privacy-text file", {"decrypt", text}, 1, "not Base64"},
        {"missing input", {"decrypt", at("absent").string()}, 1, "cannot read"},
        {"input is a folder", {"encrypt", folder.path().string(), at("folder.enc").string()}, 1, "cannot read"},
        {"input to decipher is a folder", {"decrypt", folder.path().string()}, 1, "cannot read"},
        {"text not UTF-8", {"encrypt", at("not-utf8").string(), at("x.enc").string()}, 1, "UTF-8"},
        {"output folder missing", {"encrypt", text, (folder.path() / "no/such/dir/x.enc").string()}, 1, "cannot write"},
        {"output is a pipe", {"encrypt", text, at("pipe").string()}, 1, "is not a file"},
        {"no words", {}, 2, "encrypt or decrypt"},
        {"unknown action", {"scramble", in}, 2, "unknown action scramble"},
        {"encrypt without OUT", {"encrypt", text}, 2, "IN and OUT"},
        {"encrypt with a third file", {"encrypt", text, "a", "b"}, 2, "IN and OUT"},
        {"decrypt without IN", {"decrypt"}, 2, "decrypt takes IN"},
        {"decrypt with a third file", {"decrypt", in, "a", "b"}, 2, "decrypt takes IN"},
        {"unknown option", {"decrypt", in, "--verbose"}, 2, "unknown option --verbose"},
        {"passphrase file without a value", {"decrypt", in, "--passphrase-file"}, 2, "needs a file"},
        {"passphrase file missing", {"decrypt", in, "--passphrase-file", at("absent").string()}, 2, "cannot read"},
        {"passphrase file not a passphrase", {"decrypt", in, "--passphrase-file", text}, 2, "16 ASCII letters"},
        {"another content's setting", {"decrypt", in, "--assets", bare_build.string()}, 2, "\"privacy\""},
        {"another content's setting, = form", {"decrypt", in, "--assets=" + build.string()}, 0, ""},
        {"an assets folder that is not there",
         {"decrypt", in, "--assets", at("absent").string()},
         2,
         "no such assets folder"},
        {"an assets folder without game.json",
         {"decrypt", in, "--assets", folder.path().string()},
         2,
         "no game.json in"},
        {"assets without a folder", {"decrypt", in, "--assets"}, 2, "needs a folder"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // A success must leave the error output empty. Searching for its err_part would prove
        // nothing, since "" is found in any string.
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.err.find(kBuildPassphrase), std::string::npos) << "the passphrase is never shown";
        EXPECT_EQ(r.out.find(kBuildPassphrase), std::string::npos) << "the passphrase is never shown";
    }
    // Checked after the loop, when the pipe case has run: a finished file renamed over the pipe
    // would have turned it into a regular file.
    EXPECT_TRUE(fs::is_fifo(at("pipe"))) << "a failed OUT stays what it was";
    // A build without the setting needs a passphrase file.
    const CommandRun bare = run({"decrypt", in}, bare_build);
    EXPECT_EQ(bare.status, 2);
    EXPECT_NE(bare.err.find("\"privacy\""), std::string::npos) << bare.err;
    // The same IN and the same bare build succeed once the option supplies the passphrase, so the
    // status 2 above came from the missing setting alone.
    EXPECT_EQ(run({"decrypt", in, "--passphrase-file", pass}, bare_build).status, 0);
}

TEST_F(PrivacyCommandTest, DecryptWritesTheExactTextToStandardOutputOrToOut) {
    const CommandRun to_stdout = run({"decrypt", at("by-build.enc").string()});
    ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
    // Equality, not a search: a heading or an added line end would spoil the output for someone
    // who redirects it to a file.
    EXPECT_EQ(to_stdout.out, kText);

    const CommandRun to_file = run({"decrypt", at("by-build.enc").string(), at("out.txt").string()});
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(read(at("out.txt")), kText);
    EXPECT_FALSE(fs::exists(at("out.txt.partial")));
}

TEST_F(PrivacyCommandTest, AFailedRunLeavesOutAsItWas) {
    write(at("out.txt"), "the earlier text");
    // IN is the plain text, which is not Base64, so deciphering fails; the next line fails earlier
    // in the other direction, on text that is not UTF-8. Neither may touch OUT.
    EXPECT_EQ(run({"decrypt", at("text").string(), at("out.txt").string()}).status, 1);
    EXPECT_EQ(run({"encrypt", at("not-utf8").string(), at("out.txt").string()}).status, 1);
    EXPECT_EQ(read(at("out.txt")), "the earlier text");
    // The same failure with no earlier OUT: neither the file nor its .partial neighbour may
    // appear.
    EXPECT_EQ(run({"decrypt", at("text").string(), at("new.txt").string()}).status, 1);
    EXPECT_FALSE(fs::exists(at("new.txt")));
    EXPECT_FALSE(fs::exists(at("new.txt.partial")));
}

TEST_F(PrivacyCommandTest, EncryptThenDecryptGivesTheTextBackAndOverwritesOut) {
    write(at("made.enc"), "an older file");
    ASSERT_EQ(run({"encrypt", at("text").string(), at("made.enc").string()}).status, 0);
    const std::string file = read(at("made.enc"));
    // kText has two line ends, the enciphered file none: it is one unbroken line.
    EXPECT_EQ(file.find('\n'), std::string::npos);
    // Deciphered by the library first, so a mistake shared by the command's two directions cannot
    // cancel itself out; the command's own decrypt follows.
    EXPECT_EQ(consent::decipher_privacy_text(file, passphrase(kBuildPassphrase)).text, kText);
    EXPECT_EQ(run({"decrypt", at("made.enc").string()}).out, kText);
}

// The other direction of the cross-check: what the command enciphers, the independent
// implementation deciphers to the same bytes. Node and rijndael-js are optional on a machine.
TEST_F(PrivacyCommandTest, TheIndependentImplementationReadsWhatTheCommandWrites) {
    const NodeReader node;
    if (!node.available()) FAIL() << "no cross-check with the independent implementation: " << node.why_not;
    // 400 lines of 20 fixed bytes, a number and a line end make 9490 bytes, so the text spans many
    // cipher blocks and characters fall across their borders.
    std::string long_text;
    for (int n = 0; n < 400; ++n) long_text += "隐私 privacy 🚗 " + std::to_string(n) + "\n";
    write(at("long"), long_text);
    write(at("empty"), "");
    struct Case {
        // Names both the input file and, with .enc added, the output.
        const char* text;
        std::string expected;
    };
    for (const Case& c : {Case{"text", kText}, Case{"long", long_text}, Case{"empty", ""}}) {
        SCOPED_TRACE(c.text);
        const fs::path out = folder.path() / (std::string(c.text) + ".enc");
        const CommandRun r =
            run({"encrypt", at(c.text).string(), out.string(), "--passphrase-file", at("build-pass").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string deciphered;
        // The status matters most for the empty text: deciphered starts empty, so the comparison
        // below would hold even if nothing had been read.
        EXPECT_EQ(node.decipher(out, at("build-pass"), deciphered), 0);
        EXPECT_EQ(deciphered, c.expected);
    }
    // And the build's own shipped file.
    std::string shipped;
    // Ties three things together: the shipped file, the plain policy text and the passphrase
    // above. Changing one of them means bringing the others into line.
    EXPECT_EQ(node.decipher(assets() / "StreamingAssets/wreckfieldUserContent.txt", at("build-pass"), shipped), 0);
    EXPECT_EQ(shipped, read(assets() / "privacy/privacy_policy.txt"));
}

}  // namespace
