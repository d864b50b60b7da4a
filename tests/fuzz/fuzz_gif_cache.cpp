// The GIF cache's files and downloads: the first byte picks what the rest of the input is.
//   0  a list file: refused, or read into fields that write back to a file reading the same;
//   1  a list file and frame files on the device: a load gives a record exactly when the set is
//      whole (its list file reads, names the product, and every frame it names is there) and
//      each of those frames is a picture; the record holds those frames (each a texture, a delay
//      that is a finite number of at least 0) and the load wrote nothing. A failed load writes
//      nothing either; it only takes away the list file of a set whose frame is no picture.
//      Both loads agree;
//   2  a downloaded GIF: refused, or its record written to the device and rebuilt from there with
//      the same frames, pixels and delays.
// Product names are fuzzed too: an unsafe one keeps everything off the device.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/launch/launch_services.h"
#include "engine/media/texture.h"
#include "game/promotion/gif_cache.h"
#include "game/promotion/gif_handler.h"
#include "game/promotion/gif_list_file.h"
#include "kit/gif/gif_decoder.h"
#include "support.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end == std::string::npos) {
            if (!line.empty() || lines.empty()) lines.push_back(line);
            break;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void check_delays(const std::vector<kit::gif::GifFrame>& frames) {
    for (const auto& f : frames) {
        wf_fuzz::check(f.texture != nullptr, "every frame has a texture");
        wf_fuzz::check(std::isfinite(f.delay) && f.delay >= 0, "a delay is finite and at least 0");
    }
}

std::set<std::string> files_in(const std::filesystem::path& folder) {
    std::set<std::string> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        out.insert(entry.path().filename().string() + ":" + std::to_string(entry.file_size(error)));
    return out;
}

void list_file(const std::string& text) {
    promotion::GifListError error;
    const std::optional<promotion::GifListFile> list = promotion::parse_gif_list(lines_of(text), &error);
    if (!list) {
        wf_fuzz::check(!error.reason.empty(), "a refusal says why");
        return;
    }
    wf_fuzz::check(list->width >= 1 && list->width <= engine::Texture2D::max_decoded_side && list->height >= 1 &&
                       list->height <= engine::Texture2D::max_decoded_side,
                   "the size is within the image limit");
    for (float d : list->delays) wf_fuzz::check(std::isfinite(d) && d >= 0, "a delay is finite and at least 0");
    // A name with a line break, or ending in a carriage return (one is taken off each line as it
    // is read), cannot be written back as the same line; such names are not safe file names
    // either, so no file of the cache carries one. The rest round-trips.
    if (list->name.find_first_of("\r\n") != std::string::npos) return;
    const std::optional<promotion::GifListFile> again =
        promotion::parse_gif_list(lines_of(promotion::format_gif_list(*list)));
    wf_fuzz::check(again.has_value(), "a file written from a read one reads");
    wf_fuzz::check(again->name == list->name && again->id == list->id && again->loop_count == list->loop_count &&
                       again->width == list->width && again->height == list->height && again->delays == list->delays,
                   "a file written from a read one reads the same");
}

struct Launch {
    wf_fuzz::ScratchFolder folder;
    std::unique_ptr<engine::World> world;
    promotion::MyGifHandler* handler = nullptr;

    Launch() {
        engine::WorldConfig config;
        config.data_folder = folder.path();
        config.assets_folder = folder.path() / "assets";
        config.platform = engine::PlatformKind::Desktop;
        world = std::make_unique<engine::World>(config);
        engine::install_launch_services(*world);
        handler = &world->create_object("MyGifHandler").add_component<promotion::MyGifHandler>();
        world->step_frame();
        engine::files::create_folders(persistent());
    }
    std::filesystem::path persistent() { return world->data_folders().persistent; }
};

void device(wf_fuzz::Reader& in) {
    Launch launch;
    const std::string product = in.byte() % 8 == 0 ? in.until('\0').substr(0, 64) : "com.fuzz.gif";
    const std::string list_text = in.until('\0');
    const std::filesystem::path base = launch.persistent() / (product + "_gif_");
    const bool safe = product.find('/') == std::string::npos && product != "." && product != ".." && !product.empty();
    if (safe) {
        wf_fuzz::write_file(base.string() + ".txt", list_text);
        const std::size_t frames = in.below(5);
        for (std::size_t i = 0; i < frames; ++i) {
            const std::size_t index = in.below(6);
            const std::size_t length = in.below(4096);
            wf_fuzz::write_file(base.string() + std::to_string(index) + ".png", in.take(length));
        }
    }
    const std::string list_file = (product + "_gif_.txt");
    const std::optional<promotion::GifFiles> files = promotion::GifFiles::of(product);
    const std::optional<promotion::GifListFile> whole =
        files ? promotion::whole_gif_set(*files, product) : std::optional<promotion::GifListFile>();
    const std::set<std::string> before = files_in(launch.persistent());
    std::set<std::string> without_list = before;
    for (auto it = without_list.begin(); it != without_list.end();)
        it = it->rfind(list_file + ":", 0) == 0 ? without_list.erase(it) : std::next(it);

    promotion::MyGifs& gifs = launch.handler->Gifs;
    const promotion::GifRecord sync = gifs.Get(product);
    const std::set<std::string> after = files_in(launch.persistent());
    if (sync) {
        wf_fuzz::check(whole.has_value(), "only a whole set is loaded");
        wf_fuzz::check(sync->Name == product, "the record is the product's own");
        wf_fuzz::check(sync->MyGif.size() == whole->delays.size(), "the record holds the frames the list file names");
        check_delays(sync->MyGif);
        wf_fuzz::check(after == before, "a load from a whole set writes nothing");
    } else {
        wf_fuzz::check(after == before || (whole && after == without_list),
                       "a failed load writes nothing, or takes away the list file of a set found cut");
    }
    // The spread-out load over the same files starts exactly when the first one could read them,
    // and gives the same frames.
    gifs.allGifs.clear();
    const bool started = launch.handler->SaveInListFromPersistantData(product);
    wf_fuzz::check(started == (sync != nullptr), "a set one load reads, the other reads too");
    if (!started) return;
    for (int i = 0; i < 16 && gifs.allGifs.empty(); ++i) launch.world->step_frame();
    wf_fuzz::check(gifs.allGifs.size() == 1, "the spread-out load ends with its record");
    check_delays(gifs.allGifs[0]->MyGif);
    wf_fuzz::check(gifs.allGifs[0]->MyGif.size() == sync->MyGif.size(), "both loads give the same frames");
    wf_fuzz::check(files_in(launch.persistent()) == before, "the spread-out load writes nothing");
}

void download(const std::string& bytes) {
    kit::gif::GifDecodeOptions options;
    options.max_total_pixels = std::size_t{1} << 20;
    kit::gif::DecodedGif gif =
        kit::gif::decode_gif(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), options);
    if (!gif.ok()) return;
    Launch launch;
    promotion::MyGifs& gifs = launch.handler->Gifs;
    const promotion::GifRecord written =
        gifs.AddGif("com.fuzz.gif", 1, gif.frames, gif.loop_count, gif.width, gif.height);
    gifs.allGifs.clear();
    const promotion::GifRecord read = gifs.Get("com.fuzz.gif");
    wf_fuzz::check(read != nullptr, "a written record reads back");
    wf_fuzz::check(read->MyGif.size() == written->MyGif.size(), "every frame reads back");
    wf_fuzz::check(read->LoopCount == gif.loop_count && read->Width == gif.width && read->Height == gif.height,
                   "the fields read back");
    for (std::size_t i = 0; i < read->MyGif.size(); ++i) {
        wf_fuzz::check(read->MyGif[i].delay == written->MyGif[i].delay, "the delays read back");
        const auto a = read->MyGif[i].texture->pixels();
        const auto b = written->MyGif[i].texture->pixels();
        wf_fuzz::check(a.size() == b.size(), "the frame sizes read back");
        for (std::size_t p = 0; p < a.size(); ++p)
            wf_fuzz::check(a[p] == b[p] || (a[p].a == 0 && b[p].a == 0), "the pixels read back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wf_fuzz::Reader in(data, size);
    switch (in.byte() % 3) {
        case 0: list_file(in.rest()); break;
        case 1: device(in); break;
        default: download(in.rest()); break;
    }
    return 0;
}
