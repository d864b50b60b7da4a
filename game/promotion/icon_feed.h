#pragma once
// The icon feed tells the menu's promotion icon (MiniADdIcon_script on the same object, before
// the feed) what to promote: the first entry of `icons` is the main icon, shown at the first
// frame; when there are more and the icon may rotate, the next entry is loaded onto the icon's
// child and, every `rotation_period` seconds of unscaled time, the icon slides to it. As a slide
// begins the feed moves the icon's alternate address on to the entry after it, which the icon
// fetches when the slide is over, so the slides go round the list. The alternate icons' product
// names are cut from their addresses, as the icon does it.
//
// The engine draws no masks, so the child, which waits beside the element, is shown only while a
// slide runs; the feed switches its image on and off in the late phase, after the icon's step.
//
// When the icon comes back after its close button (its object was switched off, which stopped its
// downloads), the feed starts again what is missing: the main icon if it never showed, the next
// icon if it was not ready. Limit: entries are taken as given; an address that keeps failing
// keeps the icon on the one before it, trying again after the icon's own back-off.

#include <cstddef>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/promotion/promotion_config.h"

namespace promotion {

class MiniADdIcon_script;

class PromotionIconFeed : public engine::Behaviour {
public:
    std::vector<PromotedImage> icons;  // complete addresses
    float rotation_period = 8;

    void on_enable() override;
    void start() override;
    void late_update() override;

private:
    void begin();
    engine::Routine run(MiniADdIcon_script& icon);
    MiniADdIcon_script* icon() const;

    bool m_main_shown = false;
    std::size_t m_next = 1;  // the entry the icon's alternate address names
};

}  // namespace promotion
