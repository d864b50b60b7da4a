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
    return files && engine::files::exists(files->frame(0));
}

bool MyGifHandler::Exist(std::string_view packageName) const {
    return ExistInArray(packageName) || ExistInPersistantData(packageName);
}

GifRecord MyGifHandler::GetFromArray(std::string_view PackageName) const { return Gifs.find(PackageName); }

bool MyGifHandler::SaveInListFromPersistantData(std::string_view PackageName) {
    const std::optional<GifFiles> files = GifFiles::of(PackageName);
    if (!files || !engine::files::exists(files->frame(0)) || !engine::files::exists(files->list())) return false;
    std::optional<GifListFile> list = read_gif_list(*files);
    if (!list) return false;
    return bool(start_routine(SetTextureTo(*files, std::move(*list))));
}

engine::Routine MyGifHandler::SetTextureTo(GifFiles files, GifListFile list) {
    GifFrameCollector collector(files, list);
    const std::size_t count = collector.index_count();
    for (std::size_t index = 0; index < count; ++index) {
        collector.take(index);
        co_await engine::next_frame();
    }
    Gifs.AddGif(list.name, list.id, std::move(collector.frames), list.loop_count, list.width, list.height);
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
    for (std::size_t i = 0; i < addresses.size(); ++i) {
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
    kit::gif::DecodedGif gif;
    co_await kit::gif::decode_gif_routine(request->bytes(), options, gif);
    request.reset();
    if (!gif.ok() || gif.frames.empty()) {
        engine::log_error("Gif texture get error.");
        co_return;
    }
    const std::string name = product_name_of(uRL);
    if (ExistInArray(name)) co_return;
    Gifs.AddGif(name, int(Gifs.allGifs.size()), std::move(gif.frames), gif.loop_count, gif.width, gif.height);
}

const engine::MethodTable& MyGifHandler::methods() const {
    static const auto table = engine::MethodTable::of<MyGifHandler>({
        {"GetFromOuterSpace", &MyGifHandler::GetFromOuterSpace},
    });
    return table;
}

}  // namespace promotion
