#pragma once
// MyGifHandler is the GIF service of the game: a singleton that survives scene loads and holds
// the collection of promotion GIFs (MyGifs). It answers lookups in memory and on the device,
// rebuilds a GIF from its files over several engine frames (one frame file per engine frame, so a
// rebuild never stalls a frame), picks random records for GIF views, and downloads and decodes
// GIFs. `instance` is the handler created last.
//
// A GIF view that asks for a random record while none is loaded is remembered; a pass over a list
// (LoadNSaveAll) then shows a random record on it once records exist. A downloaded GIF
// (GetFromOuterSpace) is added under the product name of its address, with the next free id, unless
// a record of that name is already in memory. One above the cache's limits (gif_cache.h) is not
// added: a GIF of more than gif_max_frames frames is refused by the decoder ("Gif texture get
// error."), and one whose frames take more than gif_max_bytes as files is refused with the
// cache's one error line; nothing of either is written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/promotion/gif_cache.h"

namespace promotion {

class GifView;

class MyGifHandler : public engine::Behaviour {
public:
    static engine::Ref<MyGifHandler> instance;

    MyGifs Gifs;
    engine::Ref<GifView> LastGifCalledForDisplay;

    void awake() override;

    bool IsEmpty() const { return Gifs.allGifs.empty(); }
    bool ExistInArray(std::string_view PackageName) const;
    bool ExistInPersistantData(std::string_view PackageName) const;
    bool Exist(std::string_view packageName) const;
    GifRecord GetFromArray(std::string_view PackageName) const;
    // Starts SetTextureTo when the device holds a whole set of the GIF's files; says whether it
    // did.
    bool SaveInListFromPersistantData(std::string_view PackageName);
    // The routine SaveInListFromPersistantData starts, for a caller that awaits it; nothing when
    // the device holds no whole set (logged as read_gif_set says).
    std::optional<engine::Routine> rebuild_from_device(std::string_view PackageName);
    // Reads one frame file per engine frame, then adds the record; ends without one when a frame
    // file turns out missing or not a picture.
    engine::Routine SetTextureTo(GifFiles files, GifListFile list);
    GifRecord GetRandomGif();
    GifRecord GetRandomGif(GifView& view);
    engine::Routine LoadNSaveAll(std::vector<std::string> addresses);
    engine::Routine GetFromOuterSpace(std::string uRL);

    const engine::MethodTable& methods() const override;
};

}  // namespace promotion
