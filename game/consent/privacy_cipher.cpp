#include "game/consent/privacy_cipher.h"

#include <mcrypt.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace consent {

using namespace privacy_format;

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t HeaderSize = SaltSize + IvSize;

// ---- Base64 (OpenSSL's block coder, fed in slices that fit its int lengths) ----

bool is_base64_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool is_base64_symbol(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Standard Base64: whitespace anywhere is skipped (files end in a line break, or wrap their lines);
// what remains is groups of four symbols, with one or two '=' only at the very end.
bool decode_base64(std::string_view text, Bytes& out) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!is_base64_whitespace(c)) compact.push_back(c);
    if (compact.size() % 4 != 0) return false;
    std::size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;
    if (!std::all_of(compact.begin(), compact.end() - static_cast<std::ptrdiff_t>(padding), is_base64_symbol))
        return false;

    // EVP_DecodeBlock counts the padding's zero bytes too; they are cut off below.
    constexpr std::size_t Slice = std::size_t{1} << 20;  // a multiple of 4
    out.resize(compact.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t at = 0; at < compact.size(); at += Slice) {
        const std::size_t n = std::min(Slice, compact.size() - at);
        const int got = EVP_DecodeBlock(
            out.data() + written, reinterpret_cast<const unsigned char*>(compact.data() + at), static_cast<int>(n));
        if (got < 0) return false;
        written += static_cast<std::size_t>(got);
    }
    out.resize(written - padding);
    return true;
}

std::string encode_base64(const Bytes& bytes) {
    constexpr std::size_t Slice = std::size_t{3} << 18;  // a multiple of 3
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += Slice) {
        const std::size_t n = std::min(Slice, bytes.size() - at);
        written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                                            bytes.data() + at, static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

// ---- UTF-8 ----

enum class Utf8 { Valid, Truncated, Invalid };

// Checks well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF). `Truncated`:
// well formed up to a sequence that the end of the bytes cuts short.
Utf8 check_utf8(const unsigned char* p, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead == 0xE0)
            length = 3, low = 0xA0;
        else if (lead >= 0xE1 && lead <= 0xEC)
            length = 3;
        else if (lead == 0xED)
            length = 3, high = 0x9F;
        else if (lead >= 0xEE && lead <= 0xEF)
            length = 3;
        else if (lead == 0xF0)
            length = 4, low = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3)
            length = 4;
        else if (lead == 0xF4)
            length = 4, high = 0x8F;
        else
            return Utf8::Invalid;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= size) return Utf8::Truncated;
            const unsigned char c = p[i + k];
            if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return Utf8::Invalid;
        }
        i += length;
    }
    return Utf8::Valid;
}

// ---- Key and cipher ----

// The derived key, wiped when it goes.
struct Key {
    std::array<unsigned char, KeySize> bytes{};
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

bool derive_key(const PrivacyPassphrase& passphrase, const unsigned char* salt, Key& key) {
    const std::string_view pass = passphrase.bytes();
    return PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), salt, static_cast<int>(SaltSize),
                                  KeyIterations, static_cast<int>(KeySize), key.bytes.data()) == 1;
}

enum class Direction { Encipher, Decipher };

// libmcrypt's Rijndael with 256-bit blocks in CBC mode, run in place over whole blocks. The
// descriptor is always closed, so a failure half-way leaks nothing.
bool run_rijndael256_cbc(Direction direction, Key& key, const unsigned char* iv, unsigned char* data,
                         std::size_t size) {
    char algorithm[] = MCRYPT_RIJNDAEL_256;
    char mode[] = MCRYPT_CBC;
    MCRYPT td = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
    if (td == MCRYPT_FAILED) return false;
    bool ok = mcrypt_enc_get_block_size(td) == static_cast<int>(BlockSize) &&
              mcrypt_enc_get_iv_size(td) == static_cast<int>(IvSize);
    // libmcrypt takes the vector as a writable buffer; it gets a copy.
    std::array<unsigned char, IvSize> vector;
    std::copy(iv, iv + IvSize, vector.begin());
    const bool initialised =
        ok && mcrypt_generic_init(td, key.bytes.data(), static_cast<int>(KeySize), vector.data()) >= 0;
    ok = initialised;
    // libmcrypt counts in int; a longer text goes through in slices, and CBC chains across them.
    constexpr std::size_t Slice = BlockSize << 15;
    for (std::size_t at = 0; ok && at < size; at += Slice) {
        const int n = static_cast<int>(std::min(Slice, size - at));
        ok = (direction == Direction::Encipher ? mcrypt_generic(td, data + at, n)
                                               : mdecrypt_generic(td, data + at, n)) == 0;
    }
    if (initialised) mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return ok;
}

PrivacyCipherResult failure(PrivacyCipherError error) { return {std::string(), error}; }

// The length of a valid PKCS#7 pad at the end of `plain`, or 0 when the pad is broken: its last
// byte says how many bytes (1 to a block) are pad, and every one of them must say the same.
std::size_t pkcs7_pad_length(const Bytes& plain, std::size_t begin) {
    const std::size_t size = plain.size() - begin;
    const unsigned char n = plain.back();
    if (n == 0 || n > BlockSize || n > size) return 0;
    for (std::size_t k = plain.size() - n; k < plain.size(); ++k)
        if (plain[k] != n) return 0;
    return n;
}

}  // namespace

const char* privacy_cipher_error_text(PrivacyCipherError error) {
    switch (error) {
        case PrivacyCipherError::None: return "no error";
        case PrivacyCipherError::NotBase64: return "the privacy text file is not Base64 text";
        case PrivacyCipherError::TooShort:
            return "the privacy text file is too short: salt, vector and one cipher block take 96 bytes";
        case PrivacyCipherError::NotBlockAligned:
            return "the privacy text file's cipher text is not a whole number of 32-byte blocks";
        case PrivacyCipherError::WrongPassphrase:
            return "the privacy text does not decipher with this passphrase (a wrong passphrase, or a damaged file)";
        case PrivacyCipherError::BadPadding: return "the privacy text deciphers, but its PKCS#7 padding is broken";
        case PrivacyCipherError::NotUtf8: return "the privacy text is not UTF-8 text";
        case PrivacyCipherError::RandomSourceFailed: return "the random source gave no salt and vector";
        case PrivacyCipherError::CipherUnavailable:
            return "the key derivation or the Rijndael-256 cipher could not be set up";
    }
    return "unknown privacy cipher error";
}

PrivacyCipherResult decipher_privacy_text(std::string_view file_text, const PrivacyPassphrase& passphrase) {
    Bytes bytes;
    if (!decode_base64(file_text, bytes)) return failure(PrivacyCipherError::NotBase64);
    if (bytes.size() < HeaderSize + BlockSize) return failure(PrivacyCipherError::TooShort);
    if ((bytes.size() - HeaderSize) % BlockSize != 0) return failure(PrivacyCipherError::NotBlockAligned);

    Key key;
    if (!derive_key(passphrase, bytes.data(), key)) return failure(PrivacyCipherError::CipherUnavailable);
    if (!run_rijndael256_cbc(Direction::Decipher, key, bytes.data() + SaltSize, bytes.data() + HeaderSize,
                             bytes.size() - HeaderSize))
        return failure(PrivacyCipherError::CipherUnavailable);

    const std::size_t pad = pkcs7_pad_length(bytes, HeaderSize);
    if (pad == 0) {
        // Text before the last block means the key was right and only the pad is broken; noise
        // there means the key was wrong. A lone block is judged as a whole.
        const std::size_t plain_size = bytes.size() - HeaderSize;
        const std::size_t judged = plain_size > BlockSize ? plain_size - BlockSize : plain_size;
        return failure(check_utf8(bytes.data() + HeaderSize, judged) == Utf8::Invalid
                           ? PrivacyCipherError::WrongPassphrase
                           : PrivacyCipherError::BadPadding);
    }
    const std::size_t text_size = bytes.size() - HeaderSize - pad;
    if (check_utf8(bytes.data() + HeaderSize, text_size) != Utf8::Valid) return failure(PrivacyCipherError::NotUtf8);
    return {std::string(reinterpret_cast<const char*>(bytes.data() + HeaderSize), text_size), PrivacyCipherError::None};
}

PrivacyCipherResult encipher_privacy_text(std::string_view text, const PrivacyPassphrase& passphrase) {
    if (check_utf8(reinterpret_cast<const unsigned char*>(text.data()), text.size()) != Utf8::Valid)
        return failure(PrivacyCipherError::NotUtf8);

    const std::size_t pad = BlockSize - text.size() % BlockSize;  // a whole block when the text fills its last
    Bytes bytes(HeaderSize + text.size() + pad, static_cast<unsigned char>(pad));
    if (RAND_bytes(bytes.data(), static_cast<int>(HeaderSize)) != 1)
        return failure(PrivacyCipherError::RandomSourceFailed);
    std::copy(text.begin(), text.end(), bytes.begin() + HeaderSize);

    Key key;
    if (!derive_key(passphrase, bytes.data(), key)) return failure(PrivacyCipherError::CipherUnavailable);
    if (!run_rijndael256_cbc(Direction::Encipher, key, bytes.data() + SaltSize, bytes.data() + HeaderSize,
                             bytes.size() - HeaderSize))
        return failure(PrivacyCipherError::CipherUnavailable);
    return {encode_base64(bytes), PrivacyCipherError::None};
}

}  // namespace consent
