#pragma once
// MUni_Gif is the promotion GIF button of the GIF scene (build index 2). When enabled it switches
// on its alternate object, if the scene set one, and switches its own object off, so the
// alternate takes its place; its two operations stay reachable from the scene's buttons. A tap on
// the GIF opens the promoted app's store page through the GIF view; the exit button raises the
// ad layer's cross-button event and unloads the GIF scene.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace promotion {

class GifView;

// The GIF scene's build index.
inline constexpr int promotion_gif_scene = 2;

class MUni_Gif : public engine::Behaviour {
public:
    engine::Ref<GifView> gifView;                  // scene-configured
    engine::Ref<engine::GameObject> switchAdicon;  // scene-configured

    void on_enable() override;

    void OnGifaddicon();
    void OnSceneExitbtn();

    const engine::MethodTable& methods() const override;
};

// The menu's button to the GIF scene: loads build index 2 additively over the current scene,
// unless it is loaded already.
class OpenPromotionGifScene : public engine::Behaviour {
public:
    void Open();

    const engine::MethodTable& methods() const override;
};

}  // namespace promotion
