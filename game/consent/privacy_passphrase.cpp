#include "game/consent/privacy_passphrase.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

namespace consent {

namespace {

bool is_ascii_letter_or_digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Wipes a buffer that held a passphrase before it is freed.
void wipe(std::string& s) {
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

PassphraseResult failure(std::string error) {
    PassphraseResult r;
    r.error = std::move(error);
    return r;
}

// A passphrase file is a few bytes; anything much larger is the wrong file.
constexpr std::streamsize MaxFileBytes = 1024;

}  // namespace

std::optional<PrivacyPassphrase> PrivacyPassphrase::from_text(std::string_view text) {
    if (text.size() != Length || !std::all_of(text.begin(), text.end(), is_ascii_letter_or_digit)) return std::nullopt;
    PrivacyPassphrase p;
    std::copy(text.begin(), text.end(), p.m_bytes.begin());
    p.m_size = text.size();
    return p;
}

PrivacyPassphrase::PrivacyPassphrase(PrivacyPassphrase&& other) noexcept
    : m_bytes(other.m_bytes), m_size(other.m_size) {
    other.wipe();
}

PrivacyPassphrase& PrivacyPassphrase::operator=(PrivacyPassphrase&& other) noexcept {
    if (this != &other) {
        m_bytes = other.m_bytes;
        m_size = other.m_size;
        other.wipe();
    }
    return *this;
}

PrivacyPassphrase::~PrivacyPassphrase() { wipe(); }

void PrivacyPassphrase::wipe() noexcept {
    OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
    m_size = 0;
}

PassphraseResult privacy_passphrase_setting(const nlohmann::json& build_settings) {
    const char* const missing =
        "game.json has no \"privacy\": { \"passphrase\": ... } setting; add one, or name a passphrase file";
    if (!build_settings.is_object()) return failure(missing);
    auto privacy = build_settings.find("privacy");
    if (privacy == build_settings.end() || !privacy->is_object()) return failure(missing);
    auto value = privacy->find("passphrase");
    if (value == privacy->end()) return failure(missing);
    if (value->is_string()) {
        if (auto p = PrivacyPassphrase::from_text(value->get_ref<const std::string&>())) {
            PassphraseResult r;
            r.passphrase = std::move(p);
            return r;
        }
    }
    return failure("the setting \"privacy.passphrase\" of game.json must be 16 ASCII letters and digits");
}

PassphraseResult read_privacy_passphrase_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return failure("cannot read the passphrase file " + file.string());
    std::string text(MaxFileBytes + 1, '\0');
    in.read(text.data(), MaxFileBytes + 1);
    if (in.bad()) {
        wipe(text);
        return failure("cannot read the passphrase file " + file.string());
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    // One line break may follow the passphrase, as editors and `echo` leave one.
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with('\n'))
        text.resize(text.size() - 1);
    std::optional<PrivacyPassphrase> p = PrivacyPassphrase::from_text(text);
    wipe(text);
    if (!p) return failure("the passphrase file " + file.string() + " must hold 16 ASCII letters and digits");
    PassphraseResult r;
    r.passphrase = std::move(p);
    return r;
}

PassphraseResult resolve_privacy_passphrase(const nlohmann::json& build_settings,
                                            const std::filesystem::path& override_file) {
    if (!override_file.empty()) return read_privacy_passphrase_file(override_file);
    return privacy_passphrase_setting(build_settings);
}

}  // namespace consent
