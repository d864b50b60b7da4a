#pragma once
// The cipher of the build's privacy text, both ways. A file holds one Base64 text (whitespace
// is ignored) whose bytes are a 32-byte salt, a 32-byte initialisation vector and the cipher
// text. The key is PBKDF2-HMAC-SHA1 over the passphrase and the salt, 1000 iterations, 32 bytes;
// the cipher is Rijndael with a 256-bit block and a 256-bit key (not AES, whose block is 128
// bits) in CBC mode with PKCS#7 padding; the plain text is UTF-8.
//
// Deciphering never returns bytes that failed a check as text: the whole pad and the block
// alignment are checked, and the result must be UTF-8. Each failure has its own error. The
// format carries no checksum, so a wrong passphrase is recognised by what it produces: noise
// where the pad or the text should be. About one wrong passphrase in 256 happens to leave a valid
// pad on its noise; that file is refused as not UTF-8 instead.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/consent/privacy_passphrase.h"

namespace consent {

enum class PrivacyCipherError {
    None,
    NotBase64,           // the file's text is not standard Base64
    TooShort,            // fewer bytes than salt, vector and one cipher block
    NotBlockAligned,     // the cipher text is not a whole number of 32-byte blocks
    WrongPassphrase,     // the bytes decipher to noise: another passphrase, or a damaged file
    BadPadding,          // the bytes decipher to text, but the PKCS#7 pad at its end is broken
    NotUtf8,             // the deciphered bytes (or the text to encipher) are not UTF-8
    RandomSourceFailed,  // no random salt or vector could be drawn
    CipherUnavailable,   // the key derivation or the Rijndael cipher could not be set up
};

// One sentence that says what went wrong, for a log line or a command's error output.
const char* privacy_cipher_error_text(PrivacyCipherError error);

// The outcome of either direction: the text (deciphered text, or the file's Base64 text) when
// `error` is None, and an empty text otherwise.
struct PrivacyCipherResult {
    std::string text;
    PrivacyCipherError error = PrivacyCipherError::None;

    bool ok() const { return error == PrivacyCipherError::None; }
    const char* error_text() const { return privacy_cipher_error_text(error); }
};

// Deciphers the whole text of a privacy-text file.
PrivacyCipherResult decipher_privacy_text(std::string_view file_text, const PrivacyPassphrase& passphrase);

// Enciphers a UTF-8 text into a file's text (Base64 on one line, no line break at the end), with
// a fresh random salt and vector of 32 bytes each.
PrivacyCipherResult encipher_privacy_text(std::string_view text, const PrivacyPassphrase& passphrase);

// Sizes of the format, in bytes.
namespace privacy_format {
inline constexpr std::size_t SaltSize = 32;
inline constexpr std::size_t IvSize = 32;
inline constexpr std::size_t BlockSize = 32;
inline constexpr std::size_t KeySize = 32;
inline constexpr int KeyIterations = 1000;
}  // namespace privacy_format

}  // namespace consent
