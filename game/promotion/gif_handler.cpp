/*
 * Holds the loaded GIFs and fills the list in two ways, by rebuilding a set from the device or by
 * downloading and decoding one. Both run as routines spread over engine frames, so a record
 * appears in Gifs some time after the call, and callers look it up again with ExistInArray. A view
 * that asks for a random GIF while the list is empty is remembered in LastGifCalledForDisplay, and
 * LoadNSaveAll serves it later.
 */
#include "game/promotion/gif_handler.h"

#include <exception>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/web_request.h"
#include "game/promotion/gif_view.h"
#include "game/promotion/product_name.h"
#include "kit/gif/gif_decoder.h"

namespace promotion {

engine::Ref<MyGifHandler> MyGifHandler::instance;

void MyGifHandler::awake() {
    instance = this;
    LastGifCalledForDisplay = nullptr;
    if (!game_object().transform().parent()) world().dont_destroy_on_load(game_object());
}

bool MyGifHandler::ExistInArray(std::string_view PackageName) const { return Gifs.find(PackageName) != nullptr; }

bool MyGifHandler::ExistInPersistantData(std::string_view PackageName) const {
    const std::optional<GifFiles> files = GifFiles::of(PackageName);
    // Only frame file 0 is looked for, so a cut set also counts as present; rebuild_from_device
    // makes the full test.
    return files && engine::files::exists(files->frame(0));
}

bool MyGifHandler::Exist(std::string_view packageName) const {
    return ExistInArray(packageName) || ExistInPersistantData(packageName);
}

GifRecord MyGifHandler::GetFromArray(std::string_view PackageName) const { return Gifs.find(PackageName); }

bool MyGifHandler::SaveInListFromPersistantData(std::string_view PackageName) {
    std::optional<engine::Routine> rebuild = rebuild_from_device(PackageName);
    // True means the rebuild has started, not that the record is there yet.
    return rebuild && bool(start_routine(std::move(*rebuild)));
}

std::optional<engine::Routine> MyGifHandler::rebuild_from_device(std::string_view PackageName) {
    const std::optional<GifFiles> files = GifFiles::of(PackageName);
    if (!files) return std::nullopt;
    std::optional<GifListFile> list = read_gif_set(*files, PackageName);
    if (!list) return std::nullopt;
    // The routine takes both arguments by value and so does not depend on this call's locals or on
    // the caller's PackageName.
    return SetTextureTo(*files, std::move(*list));
}

engine::Routine MyGifHandler::SetTextureTo(GifFiles files, GifListFile list) {
    GifFrameCollector collector(std::move(files), std::move(list));
    for (std::size_t index = 0; index < collector.count(); ++index) {
        // Ends without a record; take has already logged the reason and tried to remove the list
        // file.
        if (!collector.take(index)) co_return;
        co_await engine::next_frame();
    }
    const GifListFile& read = collector.list();
    Gifs.AddGif(read.name, read.id, std::move(collector.frames), read.loop_count, read.width, read.height);
}

GifRecord MyGifHandler::GetRandomGif() {
    if (Gifs.allGifs.empty()) return nullptr;
    return Gifs.allGifs[std::size_t(world().random().range(0, int(Gifs.allGifs.size())))];
}

GifRecord MyGifHandler::GetRandomGif(GifView& view) {
    GifRecord record = GetRandomGif();
    if (!record) LastGifCalledForDisplay = &view;
    return record;
}

engine::Routine MyGifHandler::LoadNSaveAll(std::vector<std::string> addresses) {
    // The addresses only set the number of turns; nothing is loaded here.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        // Looked up anew each turn, since a view may ask between frames. The loop does not clear
        // it, so a waiting view can be given another GIF on a later turn.
        GifView* view = LastGifCalledForDisplay.get();
        if (view && view->game_object().active_in_hierarchy() && !IsEmpty()) view->DisplayMyGif(GetRandomGif());
        co_await engine::next_frame();
    }
}

engine::Routine MyGifHandler::GetFromOuterSpace(std::string uRL) {
    if (uRL.empty()) {
        engine::log_error("URL is nothing.");
        co_return;
    }
    std::string address = uRL;
    // Tests the prefix only, so https addresses pass as well.
    if (!uRL.starts_with("http")) {
        // A file of the build's streaming assets; the name must stay inside that folder.
        try {
            address = engine::files::resolve_inside(world().data_folders().streaming_assets, uRL).string();
        } catch (const std::exception& e) {
            engine::log_error(std::string("File load error.\n") + e.what());
            co_return;
        }
    }
    // Held by the routine: stopping it releases the request and cancels the transfer.
    std::shared_ptr<engine::WebRequest> request = world().web().get(address);
    co_await engine::wait_for(request);
    if (!request->succeeded()) {
        engine::log_error("File load error.\n" + request->error());
        co_return;
    }
    kit::gif::GifDecodeOptions options;
    options.filter = engine::FilterMode::Point;
    options.wrap = engine::WrapMode::Clamp;
    options.log = kit::gif::DecoderLog::Off;
    options.max_frames = gif_max_frames;  // more would not be kept; refused before they are composed
    kit::gif::DecodedGif gif;
    co_await kit::gif::decode_gif_routine(request->bytes(), options, gif);
    // The response is released only now, since the decoder was given its bytes.
    request.reset();
    if (!gif.ok() || gif.frames.empty()) {
        engine::log_error("Gif texture get error.");
        co_return;
    }
    const std::string name = product_name_of(uRL);
    // Asked after the waits, because another routine may have added the same product during the
    // download or decoding.
    if (ExistInArray(name)) co_return;
    // Built here rather than through AddGif, so that the outcome of writing can be checked before
    // the record joins the list. The id is the list's size beforehand: with three records present,
    // the new one gets 3.
    auto record = std::make_shared<MyGifManager>(name, int(Gifs.allGifs.size()), std::move(gif.frames), gif.loop_count,
                                                 gif.width, gif.height);
    // Refused by the cache (logged there): a GIF that large is not shown either.
    if (record->files_written() == GifFilesWritten::TooLarge) co_return;
    // Records whose name was refused or whose files failed to write are still added, and live in
    // memory for this launch.
    Gifs.allGifs.push_back(std::move(record));
}

const engine::MethodTable& MyGifHandler::methods() const {
    // GetFromOuterSpace is the one routine here that can be started by name.
    static const auto table = engine::MethodTable::of<MyGifHandler>({
        {"GetFromOuterSpace", &MyGifHandler::GetFromOuterSpace},
    });
    return table;
}

}  // namespace promotion
