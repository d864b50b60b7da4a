#pragma once
// The GIF cache: each promotion GIF, known by the product name N of the app it promotes, is kept
// in memory as a record (MyGifManager) and on the device as one PNG file per frame plus a list
// file, so a GIF is decoded from its GIF bytes once and afterwards rebuilt from the device. In
// the persistent-data folder, with base path folder/N_gif_:
//   frame files  base + index + ".png" (indices from 0), the PNG of one frame each;
//   list file    base + ".txt" (gif_list_file.h).
// A GIF counts as present on the device when its frame file 0 exists.
//
// Constructing a record writes its files: each frame goes to the lowest index not yet written,
// but only while that file is missing (so with frame file 0 present nothing is written at all),
// and the list file only when it is missing; existing files are never overwritten, and a frame
// whose file would not be written is not encoded. Every file is written atomically, so a crash
// never leaves a half-written frame or list file that a later launch counts as present. A name
// that is not safe as a file name is refused: the record lives in memory only.
//
// Loading from the device (MyGifs::Get, and MyGifHandler's spread-out load) takes the frame files
// present, from index 0 up to the highest one on the device, skipping missing ones; each frame
// found takes the next unused delay of the list file, 0 when none is left. Limit: frames beyond a
// budget of 2^27 pixels (width × height × frames, as the decoder allows) are not loaded.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/promotion/gif_list_file.h"
#include "kit/gif/gif_decoder.h"

namespace promotion {

// The infix of all GIF cache files and the extension of the frame files.
inline constexpr std::string_view gif_key = "_gif_";
inline constexpr std::string_view gif_texture_extension = ".png";
// The most pixels the frames of one GIF rebuilt from the device may hold together.
inline constexpr std::size_t gif_pixel_budget = std::size_t{1} << 27;

class MyGifManager {
public:
    std::string Name;
    int ID = 0;
    std::vector<kit::gif::GifFrame> MyGif;
    int LoopCount = 0;
    int Width = 0;
    int Height = 0;
    std::string Key{gif_key};
    std::string TextureExtention{gif_texture_extension};

    // Stores the fields and writes the record's files (see above).
    MyGifManager(std::string name, int id, std::vector<kit::gif::GifFrame> frames, int loop_count, int width,
                 int height);

private:
    void write_files() const;
};

using GifRecord = std::shared_ptr<MyGifManager>;

// The files of one product's GIF on the device. Empty paths when the name is not safe (refused,
// with a warning line).
struct GifFiles {
    std::filesystem::path base;  // folder/N_gif_

    static std::optional<GifFiles> of(std::string_view product);
    std::filesystem::path frame(std::size_t index) const;
    std::filesystem::path list() const;
    // The indices of the frame files present, in increasing order, at most `limit` of them
    // counting from 0 (indices at or above `limit` are left out).
    std::vector<std::size_t> frames_present(std::size_t limit) const;
};

// How many frame indices of a GIF of this size fit the pixel budget.
std::size_t gif_frame_limit(int width, int height);

// Reads frame file `path` into a texture of the stored width and height in the engine's default
// format (the PNG replaces its size when it decodes); nothing when the file cannot be read.
std::shared_ptr<engine::Texture2D> load_gif_frame(const std::filesystem::path& path, int width, int height);

// Collects a GIF's frames from the device in index order, pairing each frame read with the list
// file's next unused delay (0 once they are used up). Both loads go through it.
class GifFrameCollector {
public:
    GifFrameCollector(GifFiles files, const GifListFile& list) : m_files(std::move(files)), m_list(list) {}

    // Reads frame file `index` when it is on the device; a missing or unreadable file takes no
    // delay.
    void take(std::size_t index);
    // The indices a load visits: 0 up to the highest frame file present within the pixel budget;
    // empty when there is none.
    std::size_t index_count() const;

    std::vector<kit::gif::GifFrame> frames;

private:
    GifFiles m_files;
    const GifListFile& m_list;
    std::size_t m_next_delay = 0;
};

// Reads and parses a product's list file; nothing (and an error line for a damaged file) when it
// is missing or refused.
std::optional<GifListFile> read_gif_list(const GifFiles& files);

// The collection of records, in the order they were added.
class MyGifs {
public:
    static constexpr std::string_view Key = gif_key;
    static constexpr std::string_view TextureExtention = gif_texture_extension;

    std::vector<GifRecord> allGifs;

    // In the list, or else frame file 0 is on the device.
    bool Exists(std::string_view name) const;
    // Constructs a record, which writes its files, and appends it.
    GifRecord AddGif(std::string name, int id, std::vector<kit::gif::GifFrame> frames, int loop_count, int width,
                     int height);
    // The record of that name in the list ("called" is logged), or else rebuilt at once from the
    // device and appended; nothing when its list file is missing or damaged.
    GifRecord Get(std::string_view name);
    // The first record of that name in the list.
    GifRecord find(std::string_view name) const;
};

}  // namespace promotion
