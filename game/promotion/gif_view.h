#pragma once
// The GIF view plays a promotion GIF on its image (it is the frame player of kit/gif) and opens
// the promoted app's store page when tapped. DisplayMyGif shows a record and keeps it as the one
// shown last; OnClick opens "market://details?id=" + that record's name, or logs "No Gif to Click"
// when nothing was shown yet.
//
// GifTestPanel is the display button of the view's test panel: it asks the GIF handler for a
// random record on behalf of the view (so the handler remembers the view while it has none) and
// shows it. The panel of the GIF scene also does this once at its first frame, so the scene opens
// on a GIF whenever one is loaded.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/promotion/gif_cache.h"
#include "kit/gif/frame_player.h"

namespace promotion {

class GifView : public kit::gif::FramePlayer {
public:
    GifRecord MyGif;  // the record shown last

    void DisplayMyGif(GifRecord record);
    void OnClick();

    const engine::MethodTable& methods() const override;
};

enum class DisplayAtStart { No, Yes };

class GifTestPanel : public engine::Behaviour {
public:
    engine::Ref<GifView> view;  // scene-configured
    DisplayAtStart display_at_start = DisplayAtStart::No;

    void start() override;
    void OnDisplayButton();

    const engine::MethodTable& methods() const override;
};

}  // namespace promotion
