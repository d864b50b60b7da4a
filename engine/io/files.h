#pragma once
// Whole-file reads and writes for the game's data folders, and the two folders themselves.
// Writes are atomic and durable: the data goes to a temporary file in the target's folder, is
// synced, and is renamed over the target, so a crash leaves either the old file, no file, or the
// complete new one, never a torn one. Every failure throws std::runtime_error whose text names the
// path and the reason; nothing is left half-written. Limit: whole files only, held in memory.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace files {

// A temporary of an atomic write is named "." + target name + "." + six random letters or digits
// + ".tmp", so it is hidden and can never equal the name of a file the game asks for. A process
// killed during a write leaves its temporary behind; remove_leftover_temporaries clears them.
inline constexpr std::string_view temporary_suffix = ".tmp";

// Whether a file name has exactly the form of an atomic write's temporary (see above).
bool is_temporary_name(std::string_view name);

// Removes the regular files directly in `folder` whose names are temporaries of atomic writes,
// as left by a process killed while writing; nothing else is touched (links, folders and other
// names stay). Meant for the start of a launch, before anything writes there. A missing folder is
// fine. The number of files removed.
std::size_t remove_leftover_temporaries(const std::filesystem::path& folder);

// Removes a file, durably: once it returns, a power loss does not bring the file back. A missing
// file is fine (false); a failure throws std::runtime_error. True when a file was removed.
bool remove_durably(const std::filesystem::path& path);

bool exists(const std::filesystem::path& path);

std::vector<std::uint8_t> read_all_bytes(const std::filesystem::path& path);
std::string read_all_text(const std::filesystem::path& path);
// Lines split on "\n", each with one trailing "\r" removed; a final newline ends the last line
// and does not start an empty one.
std::vector<std::string> read_all_lines(const std::filesystem::path& path);

// The folder must exist. Replaces the target atomically (see above).
void write_all_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void write_all_text(const std::filesystem::path& path, std::string_view text);

// Creates the folder and every missing parent; an existing folder is fine.
void create_folders(const std::filesystem::path& folder);

// `folder` / `relative`, refusing (with std::runtime_error) a relative part that is absolute or
// climbs out of the folder with "..". Use it for any name that comes from outside the game, such
// as part of a downloaded address.
std::filesystem::path resolve_inside(const std::filesystem::path& folder, std::string_view relative);

}  // namespace files

// The two data folders of a launch: persistent data (`<data>/persistent`, written by the game)
// and streaming assets (the build's assets/StreamingAssets, read only). Paths are absolute.
struct DataFolders {
    std::filesystem::path persistent;
    std::filesystem::path streaming_assets;

    // The folders of a launch on data folder `data` with the build's assets folder `assets`.
    static DataFolders for_launch(const std::filesystem::path& data, const std::filesystem::path& assets);

    // "file:///abs/StreamingAssets": the streaming-assets folder as an address a web request reads.
    std::string streaming_assets_url() const;
};

}  // namespace engine
