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
// a record of that name is already in memory.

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
    // Starts SetTextureTo when the GIF's frame file 0 and list file are on the device and the
    // list file reads; says whether it did.
    bool SaveInListFromPersistantData(std::string_view PackageName);
    engine::Routine SetTextureTo(GifFiles files, GifListFile list);
    GifRecord GetRandomGif();
    GifRecord GetRandomGif(GifView& view);
    engine::Routine LoadNSaveAll(std::vector<std::string> addresses);
    engine::Routine GetFromOuterSpace(std::string uRL);

    const engine::MethodTable& methods() const override;
};

}  // namespace promotion
