#pragma once
// The GIF feed fills the GIF service (MyGifHandler on the same object) at the start of a launch:
// each promoted GIF is rebuilt from the device when its files are there (spread over engine
// frames) when the device holds a whole set of them, and otherwise downloaded and decoded, which
// also writes its files anew for the next launch (a cut or damaged set is replaced). One GIF is
// done before the next begins. Then a pass over the list shows a random GIF on a view that asked
// while none was loaded. Addresses are complete ("http...") or files of the build's streaming
// assets; a GIF's product name is cut from its address.
// Limit: a GIF the cache refuses as too large is downloaded again at every launch.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace promotion {

class MyGifHandler;

class PromotionGifFeed : public engine::Behaviour {
public:
    std::vector<std::string> addresses;

    void start() override;

    // True once every GIF of the list was rebuilt, downloaded or given up.
    bool done() const { return m_done; }

private:
    engine::Routine run(MyGifHandler& handler);
    bool m_done = false;
};

}  // namespace promotion
