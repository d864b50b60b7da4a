// The privacy passphrase: only 16 ASCII letters and digits make one; the build's setting and a
// passphrase file are read with a clear reason when they do not hold one, a reason that never
// repeats what was found; and the holder leaves nothing behind when it is moved.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/consent/privacy_passphrase.h"
#include "test_world.h"

namespace {

using consent::PrivacyPassphrase;

// Both accepted texts are exactly sixteen characters: one mixes cases and digits, the other is all
// lower case and digits.
TEST(PrivacyPassphraseTest, OnlySixteenAsciiLettersAndDigitsMakeAPassphrase) {
    EXPECT_TRUE(PrivacyPassphrase::from_text("iJQakEr1NSpS6LPZ"));
    EXPECT_TRUE(PrivacyPassphrase::from_text("0123456789abcdef"));
    // Each bad text breaks one rule: nothing at all, fifteen characters, seventeen, a trailing
    // space, a hyphen, and a letter outside ASCII. The last one is fourteen letters and digits
    // plus a two-byte UTF-8 character, so it is sixteen bytes long and a check of the length alone
    // would let it through.
    for (const char* bad : {"", "iJWhgMm6AOxE6YY", "iJQakEr1NSpS6LPZx", "iJWhgMm6AOxE6YY ", "iJWhgMm6-OxE6YYT",
                            "iJWhgMm6AOxE6Y\xC3\xA9"}) {
        // The quotes in the message make the empty text and the trailing space visible when a case
        // fails.
        EXPECT_FALSE(PrivacyPassphrase::from_text(bad)) << '"' << bad << '"';
    }
}

TEST(PrivacyPassphraseTest, AMoveLeavesTheSourceEmpty) {
    std::optional<PrivacyPassphrase> a = PrivacyPassphrase::from_text("iJQakEr1NSpS6LPZ");
    // Stops the test here if there is no value, since the next line dereferences the optional.
    ASSERT_TRUE(a);
    // This moves the passphrase inside the optional, not the optional itself. `a` therefore still
    // holds an object, and `a->bytes()` below may be asked what is left in it.
    PrivacyPassphrase b = std::move(*a);
    EXPECT_EQ(b.bytes(), "iJQakEr1NSpS6LPZ");
    EXPECT_TRUE(a->bytes().empty());
    // The target starts with a different passphrase, so the assignment below has to replace a
    // value and not just fill an empty holder. This covers move assignment; the lines above cover
    // move construction.
    std::optional<PrivacyPassphrase> c = PrivacyPassphrase::from_text("0123456789abcdef");
    *c = std::move(b);
    EXPECT_EQ(c->bytes(), "iJQakEr1NSpS6LPZ");
    EXPECT_TRUE(b.bytes().empty());
}

// One document for the setting test: `name` labels a failure, and `ok` says whether a passphrase
// is expected from it.
struct SettingCase {
    const char* name;
    const char* json;
    bool ok;
};

TEST(PrivacyPassphraseTest, TheBuildsSettingIsReadFromGameJson) {
    // Two cases are near misses. The number has sixteen digits, so it would pass if it were turned
    // into text first; the JSON type refuses it. The long text begins with a valid passphrase, so
    // it would pass if it were cut to sixteen characters.
    const std::vector<SettingCase> cases = {
        {"the setting", R"({"privacy": {"passphrase": "iJWhgMm6AOxE6YYT"}})", true},
        {"no privacy object", R"({"game_id": "wreckfield"})", false},
        {"privacy not an object", R"({"privacy": "iJWhgMm6AOxE6YYT"})", false},
        {"no passphrase", R"({"privacy": {}})", false},
        {"a number", R"({"privacy": {"passphrase": 1234567890123456}})", false},
        {"too long", R"({"privacy": {"passphrase": "iJWhgMm6AOxE6YYTsecretTail"}})", false},
        {"not an object at all", R"([1, 2])", false},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All the texts are well-formed JSON, because parse throws on anything else and the case
        // would never reach the function under test.
        const consent::PassphraseResult r = consent::privacy_passphrase_setting(nlohmann::json::parse(c.json));
        EXPECT_EQ(r.ok(), c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(r.passphrase->bytes(), "iJQakEr1NSpS6LPZ");
            EXPECT_TRUE(r.error.empty());
        } else {
            EXPECT_NE(r.error.find("game.json"), std::string::npos) << r.error;
            // Only the "too long" case contains this marker, so that is the case in which the
            // check can catch a leaked value.
            EXPECT_EQ(r.error.find("secretTail"), std::string::npos) << "the value is never repeated";
        }
    }
}

// The content is a std::string, unlike the setting's literals, because one case is generated at
// run time.
struct FileCase {
    const char* name;
    std::string content;
    bool ok;
};

TEST(PrivacyPassphraseTest, APassphraseFileHoldsThePassphraseAndAtMostOneLineBreak) {
    wf_test::TemporaryFolder folder;
    // At most one line break, "\n" or "\r\n", may follow the sixteen characters; a second one is
    // refused. The large file is 1,048,576 letters, all of them allowed characters, so its size is
    // what rules it out.
    const std::vector<FileCase> cases = {
        {"bare", "iJQakEr1NSpS6LPZ", true},
        {"line break", "iJQakEr1NSpS6LPZ\n", true},
        {"Windows line break", "iJQakEr1NSpS6LPZ\r\n", true},
        {"two line breaks", "iJQakEr1NSpS6LPZ\n\n", false},
        {"leading space", " iJQakEr1NSpS6LPZ", false},
        {"a second line", "iJQakEr1NSpS6LPZ\nsecretTail\n", false},
        {"empty", "", false},
        {"a large file", std::string(1 << 20, 'a'), false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / "passphrase";
        // Binary mode keeps "\n" and "\r\n" exactly as written, and truncation removes the
        // previous case's content from the shared path. The temporary stream closes at the end of
        // this statement, so the bytes are in the file before it is read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        const consent::PassphraseResult r = consent::read_privacy_passphrase_file(file);
        EXPECT_EQ(r.ok(), c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(r.passphrase->bytes(), "iJQakEr1NSpS6LPZ");
        } else {
            EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
            EXPECT_EQ(r.error.find("secretTail"), std::string::npos) << "the content is never repeated";
        }
    }
    // The loop above writes just "passphrase", so "absent" does not exist; the second path is the
    // folder itself, which exists but is no file.
    for (const std::filesystem::path& unreadable : {folder.path() / "absent", folder.path()}) {
        const consent::PassphraseResult r = consent::read_privacy_passphrase_file(unreadable);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(unreadable.string()), std::string::npos) << r.error;
    }
}

// A pipe that nobody writes would block a reader for ever, and one that is written gives each
// reader another text: only a regular file is a passphrase file, refused at once otherwise.
TEST(PrivacyPassphraseTest, APipeOrDeviceIsRefusedWithoutWaitingOnIt) {
    wf_test::TemporaryFolder folder;
    const std::filesystem::path fifo = folder.path() / "passphrase.fifo";
    // The owner may read and write the pipe, so permissions do not explain the refusal. Without
    // the pipe the test would be about a missing file, hence the assertion.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& file : {fifo, std::filesystem::path("/dev/null")}) {
        const consent::PassphraseResult r = consent::read_privacy_passphrase_file(file);
        EXPECT_FALSE(r.ok());
        // The exact text matters for /dev/null: reading it ends at once, just like an empty file,
        // so a bare failure would not show that the kind of file was the reason.
        EXPECT_EQ(r.error, "the passphrase file " + file.string() + " is not a regular file");
    }
}

TEST(PrivacyPassphraseTest, AFileOverridesTheBuildsSetting) {
    wf_test::TemporaryFolder folder;
    // The setting and the file hold different valid passphrases, so the result shows which source
    // was used.
    const nlohmann::json build = nlohmann::json::parse(R"({"privacy": {"passphrase": "iJWhgMm6AOxE6YYT"}})");
    std::ofstream(folder.path() / "override") << "0123456789abcdef\n";
    EXPECT_EQ(consent::resolve_privacy_passphrase(build, folder.path() / "override").passphrase->bytes(),
              "0123456789abcdef");
    // An empty path means that no file was named, and then the build's setting applies.
    EXPECT_EQ(consent::resolve_privacy_passphrase(build, {}).passphrase->bytes(), "iJQakEr1NSpS6LPZ");
    // A named file that is missing is an error, never a silent fall-back to the setting.
    EXPECT_FALSE(consent::resolve_privacy_passphrase(build, folder.path() / "absent").ok());
}

}  // namespace
