#pragma once
// The passphrase that the build's privacy text is enciphered with. It is configuration, never a
// constant in code: the build carries it as the setting "privacy.passphrase" of assets/game.json,
// and whoever launches the game or prepares a build's files may override it with a passphrase
// file. A passphrase is 16 ASCII letters and digits.
//
// `PrivacyPassphrase` is the secret's one holder: it cannot be copied or printed, a move leaves
// the source empty, and the bytes are wiped when it goes. Error texts of this header name where a
// passphrase came from, never what it is.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace consent {

class PrivacyPassphrase {
public:
    static constexpr std::size_t Length = 16;

    // A passphrase when `text` is exactly 16 ASCII letters and digits; nothing otherwise.
    static std::optional<PrivacyPassphrase> from_text(std::string_view text);

    PrivacyPassphrase(PrivacyPassphrase&& other) noexcept;
    PrivacyPassphrase& operator=(PrivacyPassphrase&& other) noexcept;
    PrivacyPassphrase(const PrivacyPassphrase&) = delete;
    PrivacyPassphrase& operator=(const PrivacyPassphrase&) = delete;
    ~PrivacyPassphrase();

    // Another holder of the same passphrase, for a second owner (each launch of a session).
    PrivacyPassphrase copy() const { return *from_text(bytes()); }

    // The passphrase's bytes (its UTF-8 form, which for letters and digits is ASCII). Empty after
    // a move. Hand them only to the key derivation; never to a log or the trace.
    std::string_view bytes() const { return {m_bytes.data(), m_size}; }

private:
    PrivacyPassphrase() = default;
    void wipe() noexcept;

    std::array<char, Length> m_bytes{};
    std::size_t m_size = 0;
};

// A passphrase, or the reason there is none.
struct PassphraseResult {
    std::optional<PrivacyPassphrase> passphrase;
    std::string error;  // empty when `passphrase` holds one

    bool ok() const { return passphrase.has_value(); }
};

// The build's setting: "privacy": { "passphrase": "..." } in the parsed assets/game.json.
PassphraseResult privacy_passphrase_setting(const nlohmann::json& build_settings);

// A passphrase file: the passphrase alone, optionally followed by one line break. Only a regular
// file is read (a pipe or device is refused without waiting on it), and only a small one.
PassphraseResult read_privacy_passphrase_file(const std::filesystem::path& file);

// The passphrase a launch or a command uses: the file when one is named, else the build's setting.
// Read it once and keep the result; the file is not read again.
PassphraseResult resolve_privacy_passphrase(const nlohmann::json& build_settings,
                                            const std::filesystem::path& override_file);

}  // namespace consent
