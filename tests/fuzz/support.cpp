/*
 * Gives the fuzz harnesses temporary folders, whole-file reads and writes, a reader that cuts the
 * input into values, and a failure report that aborts. The reader's methods share one position and
 * consume from the front, so the order of calls decides which bytes each gets. At the end of the
 * input they return zero or an empty string.
 */
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace wf_fuzz {

ScratchFolder::ScratchFolder() {
    const std::filesystem::path base =
        ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "wf_fuzz_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path only
    // after it succeeds.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all does not throw on a file system error, which in a destructor
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path assets_with_resource(const ScratchFolder& folder, const char* resource, std::string_view bytes) {
    const std::filesystem::path assets = folder.path() / "assets";
    std::filesystem::create_directories(assets / "Resources");
    // copy_file throws when the target exists, so this works once per folder.
    std::filesystem::copy_file(std::filesystem::path(WF_SOURCE_DIR) / "assets" / "game.json", assets / "game.json");
    write_file(assets / "Resources" / resource, bytes);
    return assets;
}

std::uint8_t Reader::byte() {
    if (m_size == 0) return 0;
    --m_size;
    return *m_data++;
}

std::size_t Reader::below(std::size_t bound) {
    if (bound == 0) return 0;
    std::size_t v = byte();
    // A second byte is read only for bounds above 256: bytes 1 and 2 with bound 300 give 258 % 300
    // = 258.
    if (bound > 256) v = v << 8 | byte();
    return v % bound;
}

std::string Reader::take(std::size_t count) {
    const std::size_t n = count < m_size ? count : m_size;
    std::string out(reinterpret_cast<const char*>(m_data), n);
    m_data += n;
    m_size -= n;
    return out;
}

std::string Reader::until(char separator) {
    std::string out;
    while (m_size > 0) {
        const char c = char(byte());
        // The separator is consumed but not returned; without one, the rest of the input is.
        if (c == separator) break;
        out += c;
    }
    return out;
}

std::string Reader::rest() {
    std::string out(reinterpret_cast<const char*>(m_data), m_size);
    m_data += m_size;
    m_size = 0;
    return out;
}

void fail(std::string_view property, std::string_view detail) {
    // The explicit length is needed because a string_view need not end in a NUL.
    std::fprintf(stderr, "fuzz property failed: %.*s\n", int(property.size()), property.data());
    if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", int(detail.size()), detail.data());
    std::abort();
}

}  // namespace wf_fuzz
