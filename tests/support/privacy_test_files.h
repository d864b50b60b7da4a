#pragma once
// Helpers of the privacy-text tests: the shipped fixtures, the build's assets, and raw access to
// a file's bytes (Base64 through OpenSSL), so a test can damage a file exactly where it means to.

#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/consent/privacy_passphrase.h"

namespace privacy_test {

inline std::filesystem::path fixtures() { return std::filesystem::path(WF_SOURCE_DIR) / "tests/fixtures/privacy"; }
inline std::filesystem::path assets() { return std::filesystem::path(WF_SOURCE_DIR) / "assets"; }

inline std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << file;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline consent::PrivacyPassphrase passphrase(std::string_view text) {
    std::optional<consent::PrivacyPassphrase> p = consent::PrivacyPassphrase::from_text(text);
    if (!p) throw std::invalid_argument("not a passphrase");
    return std::move(*p);
}

// The passphrase the fixtures were made with.
inline consent::PrivacyPassphrase fixture_passphrase() {
    consent::PassphraseResult r = consent::read_privacy_passphrase_file(fixtures() / "fixture-passphrase.txt");
    if (!r.ok()) throw std::runtime_error(r.error);
    return std::move(*r.passphrase);
}

// A file's bytes: salt, vector, cipher text. The text must be one line of Base64.
inline std::vector<unsigned char> file_bytes(const std::string& base64) {
    std::vector<unsigned char> out(base64.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                  static_cast<int>(base64.size()));
    EXPECT_GE(n, 0);
    std::size_t size = static_cast<std::size_t>(n);
    for (auto it = base64.rbegin(); it != base64.rend() && *it == '='; ++it) --size;
    out.resize(size);
    return out;
}

inline std::string file_text(const std::vector<unsigned char>& bytes) {
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    out.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()))));
    return out;
}

// The independent implementation's reader (tests/fixtures/privacy/tools), run with Node. `why_not`
// says what is missing when it cannot run here; scripts/install-deps installs Node and the package,
// so a test that needs it fails without them.
struct NodeReader {
    std::filesystem::path node;
    std::filesystem::path script = fixtures() / "tools/decipher.js";
    std::string why_not;

    NodeReader() {
        if (!std::filesystem::exists(fixtures() / "tools/node_modules/rijndael-js/package.json"))
            why_not = "rijndael-js is not installed: run `npm ci --prefix tests/fixtures/privacy/tools`";
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "";
        for (std::size_t at = 0; node.empty() && at <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', at), dirs.size());
            const std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / "node";
            if (end > at && ::access(candidate.c_str(), X_OK) == 0) node = candidate;
            at = end + 1;
        }
        if (node.empty()) why_not = "node is not on PATH";
    }

    bool available() const { return why_not.empty(); }

    // Deciphers `file` with the passphrase in `passphrase_file`; the exit status, and the bytes
    // written to standard output in `out`.
    int decipher(const std::filesystem::path& file, const std::filesystem::path& passphrase_file,
                 std::string& out) const {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(node.c_str(), "node", script.c_str(), file.c_str(), passphrase_file.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace privacy_test
