// Expectations on the files of the phone's persistent folder: there or not, their size, their
// SHA-256.

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"

namespace runner {
namespace {

enum class FileCheck { Exists, Absent, Size, Sha256 };

struct FileData : ScriptData {
    FileCheck check = FileCheck::Exists;
    long long size = 0;
    std::string sha256;  // lower-case hex
};

std::string sha256_hex(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw CommandFailure{"SHA-256 failed"};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

const ExpectationRegistration file_expectation{{
    .name = "file",
    .synopsis = "file NAME exists|absent | file NAME size == N | file NAME sha256 == HEX",
    .summary = "a file of the phone's persistent folder (NAME inside it) is there or not, has N bytes, or has that "
               "SHA-256",
    .parse =
        [](ScriptReader& r, Expectation& e) {
            e.subject = r.word("file name in the persistent folder");
            try {
                engine::files::resolve_inside("persistent", e.subject);
            } catch (const std::exception&) {
                r.fail("expected a file name inside the persistent folder, found '" + e.subject + "'");
            }
            auto data = std::make_shared<FileData>();
            const std::string what = r.word("exists, absent, size or sha256");
            if (what == "exists") {
                data->check = FileCheck::Exists;
            } else if (what == "absent") {
                data->check = FileCheck::Absent;
            } else if (what == "size") {
                r.expect_word("==");
                data->check = FileCheck::Size;
                data->size = r.integer("size in bytes");
            } else if (what == "sha256") {
                r.expect_word("==");
                data->check = FileCheck::Sha256;
                data->sha256 = r.word("SHA-256 in hex");
                bool hex = data->sha256.size() == 64;
                for (char& ch : data->sha256) {
                    if (ch >= 'A' && ch <= 'F') ch = char(ch - 'A' + 'a');
                    hex = hex && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
                }
                if (!hex) r.fail("expected a SHA-256 of 64 hex digits, found '" + data->sha256 + "'");
            } else {
                r.fail("expected exists, absent, size or sha256, found '" + what + "'");
            }
            e.data = data;
        },
    .check =
        [](LaunchContext& launch, const Expectation& e, std::string& found) {
            const FileData& d = e.data_as<FileData>();
            const std::filesystem::path file =
                engine::files::resolve_inside(launch.world().data_folders().persistent, e.subject);
            if (!engine::files::exists(file)) {
                found = e.subject + " is not there";
                return d.check == FileCheck::Absent;
            }
            std::vector<std::uint8_t> bytes;
            try {
                bytes = engine::files::read_all_bytes(file);
            } catch (const std::exception& error) {
                throw CommandFailure{error.what()};
            }
            switch (d.check) {
                case FileCheck::Exists: found = e.subject + " is there"; return true;
                case FileCheck::Absent: found = e.subject + " is there"; return false;
                case FileCheck::Size:
                    found = e.subject + " has " + std::to_string(bytes.size()) + " bytes";
                    return (long long)(bytes.size()) == d.size;
                case FileCheck::Sha256: {
                    const std::string hex = sha256_hex(bytes);
                    found = e.subject + " has SHA-256 " + hex;
                    return hex == d.sha256;
                }
            }
            return false;
        },
}};

}  // namespace
}  // namespace runner
