// The privacy-text cipher: texts survive the round trip byte for byte, files made by an
// independent Rijndael-256 implementation decipher to their exact text, the build's shipped file
// deciphers to its source, and every way a file can be wrong gives its own error and no text.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/build/scene_list.h"
#include "game/consent/privacy_cipher.h"
#include "game/consent/privacy_passphrase.h"
#include "privacy_test_files.h"

namespace {

using consent::decipher_privacy_text;
using consent::encipher_privacy_text;
using consent::PrivacyCipherError;
using namespace privacy_test;

// This and the next differ only in their last character, so a refusal under the other one shows
// that a single changed character is enough.
const std::string kPassphrase = "Rk7dE2dFw2Pu2EaV";
const std::string kOtherPassphrase = "Rk2qE5pTm1Zu9SsM";

// Each line is 40 bytes plus its number written twice, 42 to 46 bytes in all, so line ends and
// multi-byte characters fall at shifting places in the 32-byte blocks. The whole is 13584 bytes.
std::string long_text() {
    std::string text;
    for (int n = 1; n <= 300; ++n)
        text += "第" + std::to_string(n) + "条 clause " + std::to_string(n) + ": 隐私 privacy 🚗💥\n";
    return text;
}

struct RoundTrip {
    const char* name;
    std::string text;
    // Always size / 32 + 1, because the pad is never left out: 0 and 31 bytes give 1, 32 bytes
    // give 2, and the 81 bytes of the first case give 3.
    std::size_t cipher_blocks;  // the text's blocks, pad included
};

TEST(PrivacyCipherTest, TextsComeBackByteForByte) {
    const std::string long_one = long_text();
    const std::vector<RoundTrip> cases = {
        {"Chinese and emoji", "隐私政策：我们不收集个人信息。👍🏽 👨‍👩‍👧 🚗💥", 3},
        {"empty", "", 1},
        {"one byte short of a block", std::string(31, 'a'), 1},
        {"exactly one block (a whole pad block follows)", "隐私文本正好一个块 one.", 2},
        {"several hundred blocks", long_one, long_one.size() / 32 + 1},
        {"line breaks and a NUL byte", std::string("a\r\nb\n\0c", 7), 1},
    };
    const consent::PrivacyPassphrase pass = passphrase(kPassphrase);
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const consent::PrivacyCipherResult file = encipher_privacy_text(c.text, pass);
        ASSERT_TRUE(file.ok()) << file.error_text();
        EXPECT_EQ(file.text.find_first_of(" \r\n\t"), std::string::npos) << "one line of Base64, no line break";
        // A file is 32 bytes of salt, 32 of vector, then the cipher blocks, so even the empty text
        // makes 96 bytes.
        EXPECT_EQ(file_bytes(file.text).size(), 64 + 32 * c.cipher_blocks);
        const consent::PrivacyCipherResult back = decipher_privacy_text(file.text, pass);
        ASSERT_TRUE(back.ok()) << back.error_text();
        EXPECT_EQ(back.text, c.text);
    }
    // Keeps the "several hundred blocks" case true to its name if long_text() is ever shortened;
    // it has 424 whole blocks now.
    EXPECT_GT(long_one.size() / 32, 300u);
}

TEST(PrivacyCipherTest, EveryFileDrawsAFreshSaltAndVector) {
    const consent::PrivacyPassphrase pass = passphrase(kPassphrase);
    // Text and passphrase are the same in both calls, so a difference can only come from what each
    // call draws for itself.
    const std::vector<unsigned char> a = file_bytes(encipher_privacy_text("same text", pass).text);
    const std::vector<unsigned char> b = file_bytes(encipher_privacy_text("same text", pass).text);
    // Must stop the test on a mismatch: the three-iterator std::equal below reads b as far as a
    // reaches.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + 32, b.begin())) << "salt";
    EXPECT_FALSE(std::equal(a.begin() + 32, a.begin() + 64, b.begin() + 32)) << "vector";
    EXPECT_FALSE(std::equal(a.begin() + 64, a.end(), b.begin() + 64)) << "cipher text";
}

// Made by tools/make_fixtures.js over rijndael-js, Node's PBKDF2 and Node's Base64.
TEST(PrivacyCipherTest, FilesOfTheIndependentImplementationDecipherExactly) {
    // The fixtures have a passphrase of their own; kPassphrase is for files enciphered within
    // these tests.
    const consent::PrivacyPassphrase pass = fixture_passphrase();
    for (const char* name : {"mixed", "empty", "one-block", "one-short", "long", "wrapped"}) {
        SCOPED_TRACE(name);
        const consent::PrivacyCipherResult r =
            decipher_privacy_text(read(fixtures() / (std::string(name) + ".enc.txt")), pass);
        ASSERT_TRUE(r.ok()) << r.error_text();
        EXPECT_EQ(r.text, read(fixtures() / (std::string(name) + ".plain.txt")));
    }
    EXPECT_GT(read(fixtures() / "long.plain.txt").size() / 32, 300u);
    // If the line ends were ever normalised, this fixture would still decipher but would no longer
    // cover CRLF inside the Base64.
    EXPECT_NE(read(fixtures() / "wrapped.enc.txt").find("\r\n"), std::string::npos) << "wrapped lines are the point";
}

TEST(PrivacyCipherTest, TheShippedFileDeciphersToItsSourceWithTheBuildsPassphrase) {
    const game::Content content = *game::load_content(assets());
    consent::PassphraseResult pass = consent::privacy_passphrase_setting(content.json);
    ASSERT_TRUE(pass.ok()) << pass.error;
    const std::string file = read(assets() / "StreamingAssets" / (content.game_id + "UserContent.txt"));
    const consent::PrivacyCipherResult r = decipher_privacy_text(file, *pass.passphrase);
    ASSERT_TRUE(r.ok()) << r.error_text() << ": regenerate the file as docs/privacy-text.md says";
    // An exact comparison, so any edit to the source policy, even to its line ends, fails here
    // until the shipped file is made again.
    EXPECT_EQ(r.text, read(assets() / "privacy/privacy_policy.txt"));
    EXPECT_NE(r.text.find("隐私政策"), std::string::npos);
    EXPECT_NE(r.text.find("Privacy policy"), std::string::npos);
}

// A one-block file whose vector is changed so that its single plain block ends in `tail`: in CBC
// the vector is XORed into the first plain block, so this sets plain bytes exactly.
std::string with_last_plain_bytes(const std::string& file, const std::string& plain,
                                  const std::vector<unsigned char>& tail) {
    // The new vector byte is the old one XOR the old plain byte XOR the wanted one. With a 31-byte
    // text and tail {0x02, 0x02}, positions 30 and 31 change, which are file bytes 62 and 63; the
    // last pad byte goes from 01 to 02 by flipping 0x03. The salt and the cipher block stay
    // untouched, so the key and the block's decryption do not change.
    std::vector<unsigned char> bytes = file_bytes(file);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(bytes.size(), 96u);
    std::vector<unsigned char> block(plain.begin(), plain.end());
    // Rebuilds the padded block as the cipher saw it. `plain` must be the file's real text and
    // shorter than 32 bytes, or the XOR below starts from wrong old values.
    const unsigned char pad = static_cast<unsigned char>(32 - plain.size());
    block.resize(32, pad);
    for (std::size_t k = 0; k < tail.size(); ++k) {
        const std::size_t at = 32 - tail.size() + k;
        bytes[32 + at] ^= static_cast<unsigned char>(block[at] ^ tail[k]);
    }
    return file_text(bytes);
}

// Valid Base64 of a chosen decoded length. The filler value is of no interest, as the cases using
// it are refused for their length.
std::string base64_of(std::size_t byte_count) { return file_text(std::vector<unsigned char>(byte_count, 0x5A)); }

struct Refused {
    const char* name;
    std::string file;
    std::string passphrase;
    PrivacyCipherError error;
};

TEST(PrivacyCipherTest, EachWayAFileIsWrongHasItsOwnErrorAndNoText) {
    const std::string fixture_pass(fixture_passphrase().bytes());
    const std::string mixed = read(fixtures() / "mixed.enc.txt");
    const std::string long_file = read(fixtures() / "long.enc.txt");
    // The wrong-passphrase cases use files from disk because their salt and vector are fixed: the
    // same garbage comes out on every run, and so the same error.
    const std::string one_short = read(fixtures() / "one-short.enc.txt");  // 31 bytes of text, pad 01
    const std::string plain31 = read(fixtures() / "one-short.plain.txt");
    // What remains is still whole blocks, so the length checks pass and the missing pad has to be
    // noticed.
    std::string long_less_a_block = file_text([&] {
        std::vector<unsigned char> b = file_bytes(long_file);
        b.resize(b.size() - 32);
        return b;
    }());

    // The cases follow a file's way through the checks: alphabet, length, passphrase, pad, UTF-8.
    // 95 bytes is 64 + 31, not yet one block; 97 is 64 + 33, more than one but not whole. Pad 33
    // (0x21) is one above the block size. The tails for NotUtf8 end in a valid pad on purpose, 01
    // or 02 02, so that the bad character before it is what gets refused.
    const std::vector<Refused> cases = {
        {"not Base64 at all", "这不是 Base64", fixture_pass, PrivacyCipherError::NotBase64},
        {"URL-safe alphabet", std::string(mixed).replace(4, 2, "-_"), fixture_pass, PrivacyCipherError::NotBase64},
        {"a symbol missing", mixed.substr(1), fixture_pass, PrivacyCipherError::NotBase64},
        {"padding in the middle", "AAA=" + mixed, fixture_pass, PrivacyCipherError::NotBase64},
        {"empty file", "", fixture_pass, PrivacyCipherError::TooShort},
        {"salt and vector only", base64_of(64), fixture_pass, PrivacyCipherError::TooShort},
        {"one byte short of a block", base64_of(95), fixture_pass, PrivacyCipherError::TooShort},
        {"a block and a byte", base64_of(97), fixture_pass, PrivacyCipherError::NotBlockAligned},
        {"wrong passphrase, one block", one_short, kOtherPassphrase, PrivacyCipherError::WrongPassphrase},
        {"wrong passphrase, several blocks", mixed, kOtherPassphrase, PrivacyCipherError::WrongPassphrase},
        {"wrong passphrase, hundreds of blocks", long_file, kOtherPassphrase, PrivacyCipherError::WrongPassphrase},
        {"zero padding of another tool", read(fixtures() / "zero-padded.enc.txt"), fixture_pass,
         PrivacyCipherError::BadPadding},
        {"pad byte 0", with_last_plain_bytes(one_short, plain31, {0x00}), fixture_pass, PrivacyCipherError::BadPadding},
        {"pad byte 33", with_last_plain_bytes(one_short, plain31, {0x21}), fixture_pass,
         PrivacyCipherError::BadPadding},
        {"pad says 3, only two bytes say so", with_last_plain_bytes(one_short, plain31, {'.', 0x03, 0x03}),
         fixture_pass, PrivacyCipherError::BadPadding},
        {"last block cut off", long_less_a_block, fixture_pass, PrivacyCipherError::BadPadding},
        {"Latin-1 text", read(fixtures() / "latin1.enc.txt"), fixture_pass, PrivacyCipherError::NotUtf8},
        {"a stray continuation byte", with_last_plain_bytes(one_short, plain31, {0x80, 0x01}), fixture_pass,
         PrivacyCipherError::NotUtf8},
        {"a character cut by the pad", with_last_plain_bytes(one_short, plain31, {0xE4, 0xB8, 0x02, 0x02}),
         fixture_pass, PrivacyCipherError::NotUtf8},
    };
    std::set<std::string> texts;
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const consent::PrivacyCipherResult r = decipher_privacy_text(c.file, passphrase(c.passphrase));
        EXPECT_EQ(r.error, c.error) << r.error_text();
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.text.empty()) << "no text from a refused file";
        texts.insert(r.error_text());
    }
    // The table covers six errors. Two sharing a text would make the set smaller; one error with
    // varying texts would make it larger.
    EXPECT_EQ(texts.size(), 6u) << "one text per error";
}

// The damage of the table above is done through the vector; the same change that makes a valid
// pad must give a valid, shorter text, or the table proves nothing.
TEST(PrivacyCipherTest, TheVectorTrickOfTheTableReallySetsThePlainBytes) {
    const std::string plain31 = read(fixtures() / "one-short.plain.txt");
    const consent::PrivacyCipherResult r = decipher_privacy_text(
        with_last_plain_bytes(read(fixtures() / "one-short.enc.txt"), plain31, {0x02, 0x02}), fixture_passphrase());
    ASSERT_TRUE(r.ok()) << r.error_text();
    // The pad grew from one byte to two, so it swallows the last character of the text and 30
    // bytes are left.
    EXPECT_EQ(r.text, plain31.substr(0, 30));
}

TEST(PrivacyCipherTest, WhitespaceAroundAndInsideTheBase64IsSkipped) {
    const consent::PrivacyPassphrase pass = passphrase(kPassphrase);
    const std::string file = encipher_privacy_text("隐私 privacy", pass).text;
    // Ten is not a multiple of four, so the break falls inside a Base64 group and the decoder has
    // to carry a half-read group across it.
    const std::string spaced = "\n " + file.substr(0, 10) + "\r\n\t" + file.substr(10) + "\n";
    EXPECT_EQ(decipher_privacy_text(spaced, pass).text, "隐私 privacy");
}

TEST(PrivacyCipherTest, OnlyUtf8TextIsEnciphered) {
    const consent::PrivacyPassphrase pass = passphrase(kPassphrase);
    // In order: a Latin-1 byte with no continuation after it, a two-byte form of "/", an encoded
    // surrogate (U+D800), and a three-byte character lacking its last byte.
    for (const std::string& text : {std::string("Pol\xEDtica"), std::string("\xC0\xAF overlong"),
                                    std::string("\xED\xA0\x80 surrogate"), std::string("cut \xE4\xB8")}) {
        const consent::PrivacyCipherResult r = encipher_privacy_text(text, pass);
        EXPECT_EQ(r.error, PrivacyCipherError::NotUtf8) << text;
        EXPECT_TRUE(r.text.empty());
    }
    // The highest code point there is must still pass, which pins the upper limit from the
    // accepted side.
    EXPECT_TRUE(encipher_privacy_text("\xF4\x8F\xBF\xBF is U+10FFFF", pass).ok());
}

}  // namespace
