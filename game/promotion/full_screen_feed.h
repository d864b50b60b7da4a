#pragma once
// The full-screen feed starts the saver's prefetch (FuLLInster_ImageSaver on the same object) of
// the promoted full-screen image once the saver has had its first frame, which clears its
// availability flag. Limit: one image per launch, fetched once.

#include <string>

#include "engine/core/behaviour.h"

namespace promotion {

class PromotionFullScreenFeed : public engine::Behaviour {
public:
    std::string url;      // complete address
    std::string product;  // the product name the cache file is named after

    void start() override;

private:
    engine::Routine run();
};

}  // namespace promotion
