#include "game/promotion/gif_cache.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/media/texture.h"
#include "game/promotion/cache_files.h"

namespace promotion {

std::optional<GifFiles> GifFiles::of(std::string_view product) {
    std::optional<std::filesystem::path> base = cache_file(engine::current_world(), product, gif_key);
    if (!base) return std::nullopt;
    return GifFiles{*base};
}

std::filesystem::path GifFiles::frame(std::size_t index) const {
    return base.string() + std::to_string(index) + std::string(gif_texture_extension);
}

std::filesystem::path GifFiles::list() const { return base.string() + ".txt"; }

std::vector<std::size_t> GifFiles::frames_present(std::size_t limit) const {
    // One listing of the folder rather than a probe per index, so a stray file with a huge index
    // costs nothing.
    std::vector<std::size_t> out;
    const std::string prefix = base.filename().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + gif_texture_extension.size() ||
            name.compare(0, prefix.size(), prefix) != 0 || !name.ends_with(gif_texture_extension))
            continue;
        const std::string_view digits(name.data() + prefix.size(),
                                      name.size() - prefix.size() - gif_texture_extension.size());
        // Plain decimal as the writer makes it: no sign, no leading zeros.
        if (digits.size() > 1 && digits.front() == '0') continue;
        std::size_t index = 0;
        const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (failed != std::errc() || end != digits.data() + digits.size() || index >= limit) continue;
        if (engine::files::exists(entry.path())) out.push_back(index);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t gif_frame_limit(int width, int height) {
    const std::size_t area = std::size_t(std::max(width, 1)) * std::size_t(std::max(height, 1));
    return gif_pixel_budget / area;
}

std::shared_ptr<engine::Texture2D> load_gif_frame(const std::filesystem::path& path, int width, int height) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::files::read_all_bytes(path);
    } catch (const std::exception& e) {
        engine::log_warning(std::string("MyGifs: ") + e.what());
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->load_image(bytes);
    return texture;
}

void GifFrameCollector::take(std::size_t index) {
    const std::filesystem::path path = m_files.frame(index);
    if (!engine::files::exists(path)) return;
    std::shared_ptr<engine::Texture2D> texture = load_gif_frame(path, m_list.width, m_list.height);
    if (!texture) return;
    const float delay = m_next_delay < m_list.delays.size() ? m_list.delays[m_next_delay] : 0.0f;
    ++m_next_delay;
    frames.push_back({std::move(texture), delay});
}

std::size_t GifFrameCollector::index_count() const {
    const std::vector<std::size_t> present = m_files.frames_present(gif_frame_limit(m_list.width, m_list.height));
    return present.empty() ? 0 : present.back() + 1;
}

std::optional<GifListFile> read_gif_list(const GifFiles& files) {
    if (!engine::files::exists(files.list())) return std::nullopt;
    std::vector<std::string> lines;
    try {
        lines = engine::files::read_all_lines(files.list());
    } catch (const std::exception& e) {
        engine::log_error(std::string("MyGifs: ") + e.what());
        return std::nullopt;
    }
    GifListError error;
    std::optional<GifListFile> list = parse_gif_list(lines, &error);
    if (!list)
        engine::log_error("MyGifs: the list file " + files.list().filename().string() + " is damaged: " + error.reason);
    return list;
}

MyGifManager::MyGifManager(std::string name, int id, std::vector<kit::gif::GifFrame> frames, int loop_count, int width,
                           int height)
    : Name(std::move(name)), ID(id), MyGif(std::move(frames)), LoopCount(loop_count), Width(width), Height(height) {
    write_files();
}

void MyGifManager::write_files() const {
    const std::optional<GifFiles> files = GifFiles::of(Name);
    if (!files) return;
    std::string text = format_gif_list_head(Name, ID, LoopCount, Width, Height);
    std::size_t index = 0;
    for (const kit::gif::GifFrame& frame : MyGif) {
        const std::filesystem::path path = files->frame(index);
        if (!engine::files::exists(path) && frame.texture) {
            const std::vector<std::uint8_t> png = frame.texture->encode_to_png();
            if (write_cache_file(path, png)) ++index;
        }
        text += "\n" + format_delay(frame.delay);
    }
    if (!engine::files::exists(files->list())) write_cache_file(files->list(), text);
}

bool MyGifs::Exists(std::string_view name) const {
    if (find(name)) return true;
    const std::optional<GifFiles> files = GifFiles::of(name);
    return files && engine::files::exists(files->frame(0));
}

GifRecord MyGifs::AddGif(std::string name, int id, std::vector<kit::gif::GifFrame> frames, int loop_count, int width,
                         int height) {
    auto record = std::make_shared<MyGifManager>(std::move(name), id, std::move(frames), loop_count, width, height);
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
    const std::optional<GifListFile> list = read_gif_list(*files);
    if (!list) return nullptr;
    GifFrameCollector collector(*files, *list);
    for (std::size_t index : files->frames_present(gif_frame_limit(list->width, list->height))) collector.take(index);
    return AddGif(list->name, list->id, std::move(collector.frames), list->loop_count, list->width, list->height);
}

}  // namespace promotion
