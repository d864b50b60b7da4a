/*
 * Opens and closes the promotion GIF scene and passes taps on to its GIF view. Open loads the
 * scene on top of what is running, and OnSceneExitbtn reports the exit before it asks for the
 * unloading. The scene is named by the same build index in both.
 */
#include "game/promotion/muni_gif.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ad_networks/ads_main_manager_controller.h"
#include "game/promotion/gif_view.h"

namespace promotion {

// Each enabling ends with the object switched off again; the alternate icon, if set, is switched
// on first.
void MUni_Gif::on_enable() {
    if (engine::GameObject* alternate = switchAdicon.get()) alternate->set_active(true);
    game_object().set_active(false);
}

void MUni_Gif::OnGifaddicon() {
    if (GifView* view = gifView.get()) {
        view->OnClick();
    } else {
        engine::log_warning("MUni_Gif: gifView is not set");
    }
}

void MUni_Gif::OnSceneExitbtn() {
    // Without a dispatcher no event is raised, yet the scene is still unloaded.
    if (auto* dispatcher = ad_networks::dispatcher_for("the GIF scene's exit button"))
        dispatcher->raise_fullinster_crossbtn_Event();
    world().unload_scene_async(promotion_gif_scene);
}

const engine::MethodTable& MUni_Gif::methods() const {
    static const auto table = engine::MethodTable::of<MUni_Gif>({
        {"OnGifaddicon", &MUni_Gif::OnGifaddicon},
        {"OnSceneExitbtn", &MUni_Gif::OnSceneExitbtn},
    });
    return table;
}

void OpenPromotionGifScene::Open() {
    // A scene that is already found is not loaded a second time.
    if (world().get_scene_by_build_index(promotion_gif_scene)) return;
    world().load_scene_async(promotion_gif_scene, engine::LoadSceneMode::Additive);
}

const engine::MethodTable& OpenPromotionGifScene::methods() const {
    static const auto table = engine::MethodTable::of<OpenPromotionGifScene>({{"Open", &OpenPromotionGifScene::Open}});
    return table;
}

}  // namespace promotion
