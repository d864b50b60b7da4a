#pragma once
// What the fuzz harnesses share: a scratch folder per input, a reader that takes the input apart
// byte by byte, and the check that stops a run when a property fails (an abort, which libFuzzer
// and the corpus driver both report with the input).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace wf_fuzz {

// A new empty folder, removed with its content at the end. It lies in /dev/shm when that can be
// written (the harnesses sync files a lot, and memory makes that cheap), else in the temporary
// folder.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

// An assets folder in `folder` with the build's game.json and one resource, Resources/`resource`,
// holding `bytes`; its path.
std::filesystem::path assets_with_resource(const ScratchFolder& folder, const char* resource, std::string_view bytes);

// Takes an input apart from the front; reading past the end gives zeros and empty strings.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_size == 0; }
    std::uint8_t byte();
    // A number in [0, bound) from one or two bytes; 0 when bound is 0.
    std::size_t below(std::size_t bound);
    // The next `count` bytes, or fewer at the end.
    std::string take(std::size_t count);
    // The bytes up to the next `separator` (which is consumed) or the end.
    std::string until(char separator);
    std::string rest();

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Stops the run with the failed property and the detail on stderr.
[[noreturn]] void fail(std::string_view property, std::string_view detail = {});
inline void check(bool holds, std::string_view property, std::string_view detail = {}) {
    if (!holds) fail(property, detail);
}

}  // namespace wf_fuzz
