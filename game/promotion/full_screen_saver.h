#pragma once
// FuLLInster_ImageSaver fetches the house full-screen image (another app's promotion picture)
// into the device cache ahead of time, so the full-screen scene can show it at once, and reports
// when a first image is available; the popup view's cross route opens the full screen only then.
// It is a singleton that survives scene loads: `instance` is the saver created last. The cache
// file is the product name + "%fullinster" + ".png", holding the response body as received,
// beside the product's icon file. Limit: a file once present is used from then on; nothing
// refreshes it.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace promotion {

// The suffix that marks full-screen cache files.
inline constexpr const char* fullinster_suffix = "%fullinster";

class FuLLInster_ImageSaver : public engine::Behaviour {
public:
    static engine::Ref<FuLLInster_ImageSaver> instance;

    std::string fullinster_key = fullinster_suffix;
    std::string url;
    std::string tempaddpackage;
    int iterateicon = 0;
    // A first full-screen image is in the cache.
    bool is_firstAvailable = false;

    void awake() override;
    void start() override;

    engine::Routine Temp_atbackend_GetAddPackage();

    const engine::MethodTable& methods() const override;
};

}  // namespace promotion
