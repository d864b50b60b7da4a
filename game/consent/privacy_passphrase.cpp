#include "game/consent/privacy_passphrase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
constexpr std::size_t MaxFileBytes = 1024;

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
    // Opened without blocking and checked before a byte is read: a pipe or device at the name would
    // hang the reader or hand it a different text on each read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure("cannot read the passphrase file " + file.string());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure("the passphrase file " + file.string() + " is not a regular file");
    }
    if (st.st_size > static_cast<off_t>(MaxFileBytes)) {
        ::close(fd);
        return failure("the passphrase file " + file.string() + " must hold 16 ASCII letters and digits");
    }
    std::string text(MaxFileBytes + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            wipe(text);
            return failure("cannot read the passphrase file " + file.string());
        }
        if (n == 0 || (got += static_cast<std::size_t>(n)) == text.size()) break;
    }
    ::close(fd);
    text.resize(got);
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
