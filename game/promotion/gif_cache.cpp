/*
 * Turns GIF records into files on the device and back. Constructing a record runs write_files,
 * which asks whole_gif_set whether the device already holds the set, and otherwise replaces it
 * with the list file removed first and written last. Loading goes the other way: read_gif_set
 * validates the set and GifFrameCollector then reads the pictures one by one. Both directions rely
 * on the same whole-set test and the same block count, so the limits are applied alike when
 * writing and when reading.
 */
#include "game/promotion/gif_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/media/texture.h"
#include "game/promotion/cache_files.h"

namespace promotion {

namespace {

// The size of a regular file, or nothing (as engine::files::exists, a link counts as what it
// names).
std::optional<std::uintmax_t> regular_file_size(const std::filesystem::path& path) {
    // stat follows links, and a folder or other special file bearing a frame's name counts as
    // absent.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return std::uintmax_t(info.st_size);
}

// The shift rounds down to whole MiB; the limits passed here are exact multiples, so 128 << 20
// prints as "128 MiB".
std::string mib(std::uintmax_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

std::optional<GifFiles> GifFiles::of(std::string_view product) {
    std::optional<std::filesystem::path> base = cache_file(engine::current_world(), product, gif_key);
    if (!base) return std::nullopt;
    return GifFiles{*base};
}

std::filesystem::path GifFiles::frame(std::size_t index) const {
    // Joined as strings because the index continues the file name: base folder/N_gif_ and index 3
    // give folder/N_gif_3.png, where a path join would make a subfolder.
    return base.string() + std::to_string(index) + std::string(gif_texture_extension);
}

std::filesystem::path GifFiles::list() const { return base.string() + ".txt"; }

std::vector<std::size_t> GifFiles::frames_present(std::size_t limit) const {
    // One listing of the folder rather than a probe per index, so a stray file with a huge index
    // costs nothing.
    std::vector<std::size_t> out;
    const std::string prefix = base.filename().string();
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty listing rather
    // than an exception, so the result is an empty vector.
    for (const auto& entry : std::filesystem::directory_iterator(base.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first: it demands at least one character between prefix and
        // extension, which keeps the subtraction below from wrapping around. N_gif_.png is skipped
        // here.
        if (name.size() <= prefix.size() + gif_texture_extension.size() ||
            name.compare(0, prefix.size(), prefix) != 0 || !name.ends_with(gif_texture_extension))
            continue;
        const std::string_view digits(name.data() + prefix.size(),
                                      name.size() - prefix.size() - gif_texture_extension.size());
        // Plain decimal as the writer makes it: no sign, no leading zeros.
        if (digits.size() > 1 && digits.front() == '0') continue;
        std::size_t index = 0;
        const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // from_chars stops at the first character that is no digit, so the end check drops "12x";
        // an index too large for size_t comes back as an error.
        if (failed != std::errc() || end != digits.data() + digits.size() || index >= limit) continue;
        if (engine::files::exists(entry.path())) out.push_back(index);
    }
    // A folder listing has no promised order.
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t gif_frame_limit(int width, int height) {
    // Sizes below 1 count as 1, which avoids a division by zero and a negative int turning into a
    // huge size_t. For 96 x 64 the area is 6144 and the limit is 134217728 / 6144 = 21845 frames.
    const std::size_t area = std::size_t(std::max(width, 1)) * std::size_t(std::max(height, 1));
    return gif_pixel_budget / area;
}

std::uintmax_t gif_cache_bytes(std::uintmax_t size) {
    // Rounds up to whole blocks: 4096 bytes count as 4096, 4097 as 8192, and an empty file still
    // as one block of 4096.
    return std::max<std::uintmax_t>(1, (size + gif_cache_block - 1) / gif_cache_block) * gif_cache_block;
}

// Checks run from cheap to costly: the list file's size, its text, the product, the counts, and
// last one stat per frame. The first failure ends the test, so `problem` holds a single reason. No
// picture is opened, so a frame file that is present but unreadable passes here and is found by
// GifFrameCollector::take.
std::optional<GifListFile> whole_gif_set(const GifFiles& files, std::string_view product, GifSetProblem* problem) {
    auto refuse = [problem](GifSetProblem::Kind kind, std::string reason) -> std::optional<GifListFile> {
        if (problem) *problem = {kind, std::move(reason)};
        return std::nullopt;
    };
    const std::string list_name = files.list().filename().string();
    const std::optional<std::uintmax_t> list_size = regular_file_size(files.list());
    if (!list_size) return refuse(GifSetProblem::NoList, "there is no list file " + list_name);
    // Tested before reading, so an oversized file is never pulled into memory.
    if (*list_size > gif_max_list_bytes)
        return refuse(GifSetProblem::Damaged,
                      "the list file " + list_name + " is damaged: it is larger than " + mib(gif_max_list_bytes));
    std::vector<std::string> lines;
    try {
        lines = engine::files::read_all_lines(files.list());
    } catch (const std::exception& e) {
        return refuse(GifSetProblem::Damaged, e.what());
    }
    GifListError error;
    std::optional<GifListFile> list = parse_gif_list(lines, &error);
    if (!list) return refuse(GifSetProblem::Damaged, "the list file " + list_name + " is damaged: " + error.reason);
    // Both checks matter: the file name comes from the requested product, but the content decides
    // whose GIF it is.
    if (list->name != product)
        return refuse(GifSetProblem::OtherProduct, "the list file " + list_name + " names the product \"" +
                                                       printable_text(list->name) + "\"; it is not used for " +
                                                       std::string(product));
    const std::size_t count = list->delays.size();
    if (count > gif_max_frames)
        return refuse(GifSetProblem::TooLarge, "the list file " + list_name + " names " + std::to_string(count) +
                                                   " frames, more than the cache keeps (" +
                                                   std::to_string(gif_max_frames) + ")");
    // Bounds the memory a load needs before any texture is created. At 1024 x 1024 the budget
    // allows 128 frames, so a list of 129 is refused.
    if (count > gif_frame_limit(list->width, list->height))
        return refuse(GifSetProblem::TooLarge, "the list file " + list_name + " names " + std::to_string(count) +
                                                   " frames of " + std::to_string(list->width) + "x" +
                                                   std::to_string(list->height) + ", more pixels than a load holds");
    // The list file counts towards the limit too, as it does in write_files.
    std::uintmax_t bytes = gif_cache_bytes(*list_size);
    for (std::size_t index = 0; index < count; ++index) {
        const std::optional<std::uintmax_t> size = regular_file_size(files.frame(index));
        if (!size)
            return refuse(GifSetProblem::Cut, "the cached GIF of " + std::string(product) + " is cut: frame file " +
                                                  files.frame(index).filename().string() + " of the " +
                                                  std::to_string(count) + " its list file names is missing");
        bytes += gif_cache_bytes(*size);
        // Tested after each frame, so the walk stops at the first file that exceeds the limit.
        if (bytes > gif_max_bytes)
            return refuse(GifSetProblem::TooLarge, "the cached GIF of " + std::string(product) + " takes more than " +
                                                       mib(gif_max_bytes) + " on the device");
    }
    return list;
}

std::optional<GifListFile> read_gif_set(const GifFiles& files, std::string_view product) {
    GifSetProblem problem;
    std::optional<GifListFile> list = whole_gif_set(files, product, &problem);
    if (list) return list;
    switch (problem.kind) {
        // The normal state for a product that was never cached, so nothing is logged.
        case GifSetProblem::NoList: break;
        // What a kill while its files were written leaves (by an older program: a list file
        // written after the kill for the frames that were there).
        case GifSetProblem::Cut: engine::log_warning("MyGifs: " + problem.reason + "; it is not used"); break;
        default: engine::log_error("MyGifs: " + problem.reason); break;
    }
    return std::nullopt;
}

std::shared_ptr<engine::Texture2D> load_gif_frame(const std::filesystem::path& path, int width, int height) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::files::read_all_bytes(path);
    } catch (const std::exception&) {
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    if (!texture->load_image(bytes)) return nullptr;
    return texture;
}

// The picture is pushed at the end of `frames`, not placed at `index`, so callers must go from 0
// upwards without gaps. After a false result the frames gathered so far are only part of the GIF
// and must not become a record.
bool GifFrameCollector::take(std::size_t index) {
    const std::filesystem::path path = m_files.frame(index);
    std::shared_ptr<engine::Texture2D> texture = load_gif_frame(path, m_list.width, m_list.height);
    if (!texture) {
        // Without its list file the set is written anew by the GIF's next record, rather than
        // found whole again by the next launch and refused here once more.
        try {
            // A failed removal is only logged; the load ends either way.
            engine::files::remove_durably(m_files.list());
        } catch (const std::exception& e) {
            engine::log_warning(std::string("MyGifs: ") + e.what());
        }
        engine::log_warning("MyGifs: frame file " + path.filename().string() + " of the cached GIF of " + m_list.name +
                            " is missing or not a picture; the cached GIF is not used");
        return false;
    }
    frames.push_back({std::move(texture), m_list.delays[index]});
    return true;
}

MyGifManager::MyGifManager(std::string name, int id, std::vector<kit::gif::GifFrame> frames, int loop_count, int width,
                           int height)
    : Name(std::move(name)), ID(id), MyGif(std::move(frames)), LoopCount(loop_count), Width(width), Height(height) {
    // Runs in the body, once all fields are set, because write_files reads them.
    m_written = write_files();
}

GifFilesWritten MyGifManager::write_files() const {
    const std::optional<GifFiles> files = GifFiles::of(Name);
    if (!files) return GifFilesWritten::Unsafe;
    // Tested before anything is encoded. This also covers a record just rebuilt from the device:
    // its files are found whole and are not written again.
    if (whole_gif_set(*files, Name)) return GifFilesWritten::AlreadyWhole;

    // The set as it will be on the device: the frames that have a picture, in order.
    std::vector<const kit::gif::GifFrame*> kept;
    // Leaving out a frame closes the gap in the numbering: if the second of three frames has no
    // texture, files 0 and 1 hold the first and third, and the delay lines below follow the same
    // list.
    for (const kit::gif::GifFrame& frame : MyGif)
        if (frame.texture) kept.push_back(&frame);
    auto too_large = [this](const std::string& what) {
        engine::log_error("MyGifs: the GIF of " + Name + " is not kept on the device: " + what);
        return GifFilesWritten::TooLarge;
    };
    if (kept.size() > gif_max_frames)
        return too_large("its " + std::to_string(kept.size()) + " frames are more than the cache keeps (" +
                         std::to_string(gif_max_frames) + ")");
    std::string text = format_gif_list_head(Name, ID, LoopCount, Width, Height);
    // One line for each kept frame, so the number of delay lines equals the number of frame files,
    // which whole_gif_set relies on.
    for (const kit::gif::GifFrame* frame : kept) text += "\n" + format_delay(frame->delay);
    // Every frame is encoded before the first file is written, so a GIF above the byte limit
    // leaves nothing on the device.
    std::uintmax_t bytes = gif_cache_bytes(text.size());
    std::vector<std::vector<std::uint8_t>> pngs;
    pngs.reserve(kept.size());
    for (const kit::gif::GifFrame* frame : kept) {
        pngs.push_back(frame->texture->encode_to_png());
        if (pngs.back().empty()) {
            engine::log_warning("Promotion cache: a frame of the GIF of " + Name + " could not be encoded as PNG");
            return GifFilesWritten::Failed;
        }
        bytes += gif_cache_bytes(pngs.back().size());
        // Checking after each picture also bounds the encoded bytes held in memory at once.
        if (bytes > gif_max_bytes)
            return too_large("its frames take more than " + mib(gif_max_bytes) + " as PNG files");
    }

    // Whatever set was there is cut or damaged: without its list file first, it is no longer
    // whole while its frames are replaced, and a kill from here on leaves a set no load takes.
    try {
        engine::files::create_folders(files->base.parent_path());
        engine::files::remove_durably(files->list());
    } catch (const std::exception& e) {
        engine::log_warning(std::string("Promotion cache: ") + e.what());
        return GifFilesWritten::Failed;
    }
    // An early return here leaves frames without a list file, which no load accepts.
    for (std::size_t index = 0; index < pngs.size(); ++index)
        if (!write_cache_file(files->frame(index), pngs[index])) return GifFilesWritten::Failed;
    // Frame files beyond this set belong to an older one; they are not part of it.
    for (std::size_t index : files->frames_present(std::numeric_limits<std::size_t>::max())) {
        if (index < pngs.size()) continue;
        std::error_code ignored;
        std::filesystem::remove(files->frame(index), ignored);
    }
    // Writing the list file is what makes the set whole, so it must stay the last step.
    return write_cache_file(files->list(), text) ? GifFilesWritten::Written : GifFilesWritten::Failed;
}

bool MyGifs::Exists(std::string_view name) const {
    if (find(name)) return true;
    const std::optional<GifFiles> files = GifFiles::of(name);
    // Looks at frame file 0 alone, so true does not promise that Get returns a record: the set may
    // still be cut or damaged.
    return files && engine::files::exists(files->frame(0));
}

GifRecord MyGifs::AddGif(std::string name, int id, std::vector<kit::gif::GifFrame> frames, int loop_count, int width,
                         int height) {
    auto record = std::make_shared<MyGifManager>(std::move(name), id, std::move(frames), loop_count, width, height);
    // Appended without a check for the name or for files_written(); with two records of one name,
    // find returns the earlier.
    allGifs.push_back(record);
    return record;
}

GifRecord MyGifs::find(std::string_view name) const {
    for (const GifRecord& record : allGifs)
        if (record && record->Name == name) return record;
    return nullptr;
}

GifRecord MyGifs::Get(std::string_view name) {
    if (GifRecord record = find(name)) {
        engine::log("called");
        return record;
    }
    const std::optional<GifFiles> files = GifFiles::of(name);
    if (!files) return nullptr;
    std::optional<GifListFile> list = read_gif_set(*files, name);
    if (!list) return nullptr;
    GifFrameCollector collector(*files, std::move(*list));
    // Reads all frames within this one call; MyGifHandler::SetTextureTo does the same work spread
    // over engine frames.
    for (std::size_t index = 0; index < collector.count(); ++index)
        if (!collector.take(index)) return nullptr;
    const GifListFile& read = collector.list();
    // `read` refers to the collector's list, which stays intact when its frames are moved out.
    return AddGif(read.name, read.id, std::move(collector.frames), read.loop_count, read.width, read.height);
}

}  // namespace promotion
