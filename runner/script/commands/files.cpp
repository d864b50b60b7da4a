// Expectations on the files of the phone's persistent folder: there or not, their size, their
// SHA-256.

#include "runner/script/commands/files.h"

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner::expectations {
namespace {

using FileCheck = File::Check;

// Writes the digest as lower-case hex, two digits a byte, so the 32 bytes of a SHA-256 give 64
// characters. The parser brings the script's value to the same case, which lets the check compare
// plain strings.
std::string sha256_hex(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; anything else leaves no digest to compare, so the command
    // fails instead of reporting a mismatch.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw CommandFailure{"SHA-256 failed"};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two hex digits and the terminating zero.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

const ExpectationRegistration<File> file_expectation{{
    .name = "file",
    .synopsis = "file NAME exists|absent | file NAME size == N | file NAME sha256 == HEX",
    .summary = "a file of the phone's persistent folder (NAME inside it) is there or not, has N bytes, or has that "
               "SHA-256",
    .parse =
        [](ScriptReader& r) {
            File file;
            file.name = r.word("file name in the persistent folder");
            try {
                engine::files::resolve_inside("persistent", file.name);
            } catch (const std::exception&) {
                r.fail("expected a file name inside the persistent folder, found '" + file.name + "'");
            }
            const std::string what = r.word("exists, absent, size or sha256");
            if (what == "exists") {
                file.check = FileCheck::Exists;
            } else if (what == "absent") {
                file.check = FileCheck::Absent;
            } else if (what == "size") {
                r.expect_word("==");
                file.check = FileCheck::Size;
                file.size = r.integer("size in bytes");
            } else if (what == "sha256") {
                r.expect_word("==");
                file.check = FileCheck::Sha256;
                file.sha256 = r.word("SHA-256 in hex");
                // One wrong length or one wrong character is enough to make this false, and it
                // stays false. Upper-case letters are lowered before the test, so `AB` is accepted
                // and stored as `ab`.
                bool hex = file.sha256.size() == 64;
                for (char& ch : file.sha256) {
                    if (ch >= 'A' && ch <= 'F') ch = char(ch - 'A' + 'a');
                    hex = hex && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
                }
                if (!hex) r.fail("expected a SHA-256 of 64 hex digits, found '" + file.sha256 + "'");
            } else {
                r.fail("expected exists, absent, size or sha256, found '" + what + "'");
            }
            return file;
        },
    .check =
        [](LaunchContext& launch, const File& d, std::string& found) {
            const std::filesystem::path file =
                engine::files::resolve_inside(launch.world().data_folders().persistent, d.name);
            if (!engine::files::exists(file)) {
                found = d.name + " is not there";
                // A missing file satisfies `absent` alone. `size == 0` needs a file that is there
                // and empty.
                return d.check == FileCheck::Absent;
            }
            // The bytes are read before the kind of check is looked at, so a file that cannot be
            // read ends in a command failure with the reader's message, for `exists` and `absent`
            // too.
            std::vector<std::uint8_t> bytes;
            try {
                bytes = engine::files::read_all_bytes(file);
            } catch (const std::exception& error) {
                throw CommandFailure{error.what()};
            }
            switch (d.check) {
                case FileCheck::Exists: found = d.name + " is there"; return true;
                case FileCheck::Absent: found = d.name + " is there"; return false;
                case FileCheck::Size:
                    found = d.name + " has " + std::to_string(bytes.size()) + " bytes";
                    // The size is made signed before the comparison; unsigned, a negative N would
                    // turn into a huge number.
                    return (long long)(bytes.size()) == d.size;
                case FileCheck::Sha256: {
                    const std::string hex = sha256_hex(bytes);
                    found = d.name + " has SHA-256 " + hex;
                    return hex == d.sha256;
                }
            }
            return false;
        },
}};

}  // namespace
}  // namespace runner::expectations
