#pragma once
// The GIF cache: each promotion GIF, known by the product name N of the app it promotes, is kept
// in memory as a record (MyGifManager) and on the device as one PNG file per frame plus a list
// file, so a GIF is decoded from its GIF bytes once and afterwards rebuilt from the device. In
// the persistent-data folder, with base path folder/N_gif_:
//   frame files  base + index + ".png" (indices from 0), the PNG of one frame each;
//   list file    base + ".txt" (gif_list_file.h), one delay line per frame.
// A GIF counts as present on the device when its frame file 0 exists.
//
// The files of a GIF are whole or absent as a set. The set on the device is whole when its list
// file reads, names N on its first line, and every frame it names (one per delay line: frame
// files 0 to n - 1) is there, within the limits below. Only a whole set is loaded, and the loaded
// frames are exactly those n; frame files beyond them are not part of the set.
//
// Constructing a record writes its files unless the device already holds a whole set of N, in
// which case it writes and encodes nothing (existing sets are never overwritten). Otherwise what
// is there is a cut or damaged set: its list file is removed first, then every frame is written
// to its index (replacing what was there; a frame without a picture is left out of the set) and
// frame files beyond the record's frames are removed, and the list file is written last. Every file is written atomically, so a kill at any moment
// leaves either the whole set or one without its list file, which no load takes and the next
// record of N writes anew. A name that is not safe as a file name is refused: the record lives in
// memory only.
//
// Limits, far above any promotion GIF (the build's own is 96 × 64 in 8 frames; a long one runs
// for a few hundred): at most gif_max_frames frames, and at most gif_max_bytes on the device for
// the whole set, every file counted in whole 4 KiB blocks as a phone's file system stores it. A
// record above either is refused with one error line and nothing written (it stays in memory);
// a set on the device above either is not loaded. The frames one load holds are bounded by a
// pixel budget of 2^27 (width × height × frames, as the decoder allows); a larger set is not
// loaded either.
//
// Loading from the device (MyGifs::Get, and MyGifHandler's spread-out load) takes frames 0 to
// n - 1 with the delays in their order. A set that is not whole is not loaded (a line says why,
// unless there is no list file at all); a frame file that turns out missing or not a picture
// while it is read ends the load without a record, and its list file is removed so that the GIF
// is written anew with its next record.

#include <cstddef>
#include <cstdint>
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
// The most frames of one GIF the cache keeps.
inline constexpr std::size_t gif_max_frames = 2000;
// The most bytes one GIF's files take on the device, each file counted in whole blocks.
inline constexpr std::uintmax_t gif_max_bytes = std::uintmax_t{128} << 20;
inline constexpr std::uintmax_t gif_cache_block = 4096;
// The largest list file read (2,000 delay lines take about 20 KB).
inline constexpr std::uintmax_t gif_max_list_bytes = std::uintmax_t{1} << 20;

// What constructing a record did on the device.
enum class GifFilesWritten {
    Written,       // the whole set was written
    AlreadyWhole,  // the device held a whole set of the name; nothing was written
    Unsafe,        // the name is not a safe file name; nothing was written
    TooLarge,      // the record is above a limit of the cache; nothing was written
    Failed,        // a frame could not be encoded or a write failed (logged); no whole set is left
};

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

    GifFilesWritten files_written() const { return m_written; }

private:
    GifFilesWritten write_files() const;
    GifFilesWritten m_written = GifFilesWritten::Unsafe;
};

using GifRecord = std::shared_ptr<MyGifManager>;

// The files of one product's GIF on the device. Nothing when the name is not safe (refused, with
// a warning line).
struct GifFiles {
    std::filesystem::path base;  // folder/N_gif_

    static std::optional<GifFiles> of(std::string_view product);
    std::filesystem::path frame(std::size_t index) const;
    std::filesystem::path list() const;
    // The indices of the frame files present, in increasing order, leaving out those at or above
    // `limit`.
    std::vector<std::size_t> frames_present(std::size_t limit) const;
};

// How many frames of a GIF of this size fit the pixel budget.
std::size_t gif_frame_limit(int width, int height);

// The bytes a file of `size` bytes takes in the cache's count (whole blocks, at least one).
std::uintmax_t gif_cache_bytes(std::uintmax_t size);

// Why the device holds no whole set of a product.
struct GifSetProblem {
    enum Kind {
        NoList,        // there is no list file: no set was ever finished there
        Damaged,       // the list file does not read
        OtherProduct,  // the list file names another product
        TooLarge,      // the set is above a limit of the cache
        Cut,           // a frame file the list file names is missing
    };
    Kind kind = NoList;
    std::string reason;  // for a log line
};

// The list file of the product's set when the set on the device is whole (see above); otherwise
// nothing, and `problem` (when given) says why. Reads only the list file and the frame files'
// sizes. Logs nothing.
std::optional<GifListFile> whole_gif_set(const GifFiles& files, std::string_view product,
                                         GifSetProblem* problem = nullptr);

// The same, for a load: a set that is not whole is logged (an error line for a damaged list file
// or one naming another product, a warning for a cut set), except when there is no list file.
std::optional<GifListFile> read_gif_set(const GifFiles& files, std::string_view product);

// Reads frame file `path` into a texture of the stored width and height in the engine's default
// format (the PNG replaces its size when it decodes); nothing when the file cannot be read or is
// not a picture.
std::shared_ptr<engine::Texture2D> load_gif_frame(const std::filesystem::path& path, int width, int height);

// Collects a whole set's frames from the device in index order, pairing frame i with delay i.
// Both loads go through it.
class GifFrameCollector {
public:
    GifFrameCollector(GifFiles files, GifListFile list) : m_files(std::move(files)), m_list(std::move(list)) {}

    // The frames of the set: the list file's delay lines.
    std::size_t count() const { return m_list.delays.size(); }
    // Reads frame `index` (below count()). False when it is missing or not a picture: the set is
    // cut after all, so a line is logged and its list file removed, and the load must end.
    bool take(std::size_t index);

    const GifListFile& list() const { return m_list; }
    std::vector<kit::gif::GifFrame> frames;

private:
    GifFiles m_files;
    GifListFile m_list;
};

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
    // The record of that name in the list ("called" is logged), or else rebuilt at once from a
    // whole set on the device and appended; nothing when the device holds no whole set.
    GifRecord Get(std::string_view name);
    // The first record of that name in the list.
    GifRecord find(std::string_view name) const;
};

}  // namespace promotion
