#pragma once
// MiniADdIcon_script is the promotion icon of a menu: it shows another app's icon (downloaded once
// and then read from the device, cached under the app's product name), opens the app's store page
// when tapped, hides for 11 seconds of game time when its close button is tapped, and can rotate
// to an alternate icon with a sideways slide: the element slides left by its own width while its
// first child, which carries the next icon, slides into view; then the element snaps back and
// takes over the child's icon. The slide runs on unscaled time, so it finishes while the game is
// paused. On Android the element switches its own object off whenever it is enabled.
//
// Nothing here decides which apps are promoted: the icon feed (icon_feed.h) sets the addresses
// and product names and starts the routines. A failed download of the alternate icon is tried
// again after a pause of unscaled time that doubles from 1 s up to 60 s and starts again at 1 s
// after a success, so a phone without network is not asked again in every frame.
// Limit: deactivating the object (the close button) stops a download in progress; the feed starts
// what is missing again when the element comes back.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/media/mesh.h"
#include "engine/media/sprite.h"

namespace engine {
class Texture2D;
}

namespace promotion {

class MiniADdIcon_script : public engine::Behaviour {
public:
    // Pause before the first retry of a failed alternate-icon download, and the longest pause.
    static constexpr double first_retry_delay = 1;
    static constexpr double longest_retry_delay = 60;
    // Attempts of the product check after which the alternate address is loaded even when it
    // names the product already shown.
    static constexpr int product_check_attempts = 12;

    bool switchadicon = false;  // scene-configured; cleared at the first frame without a child
    std::string url;
    std::string miniicon_url;
    std::string tempaddpackage;
    std::shared_ptr<engine::Mesh> quadmesh;  // scene-configured
    std::string switchtempaddpackage;
    std::string switchurl;
    std::shared_ptr<engine::Sprite> tempaddsprite;
    std::shared_ptr<engine::Sprite> switchtempaddsprite;
    bool isNicon = false;
    bool isTransicon = false;
    engine::Ref<engine::GameObject> child;
    float journeyLength = 0;
    float speed = 200;
    double startTime = 0;
    engine::Vector3 startMarker{};
    engine::Vector3 endMarker{};
    bool checktransition = false;
    int recursivecalls = 0;
    // Pause before the next retry of a failed alternate-icon download (unscaled seconds).
    double retry_delay = first_retry_delay;

    void on_enable() override;
    void start() override;
    // The slide advances once a frame, after the per-frame calls, where interface events come.
    void late_update() override;

    void do_transition();
    engine::Routine GetAddPackage();
    engine::Routine Temp_atbackend_GetAddPackage();
    engine::Routine temporaryload_icon();
    engine::Routine CallManageRoutine(float sec);
    engine::Routine CallswitchRoutine(float sec);
    void ManageswitchController();
    void switchicontransitionmanager();
    void rearrangethings();
    static std::string GetProductName(std::string_view address);
    void OnMiniaddicon();
    void OnCrossbtn();
    void OnthisObject();

    const engine::MethodTable& methods() const override;

private:
    void show_main_icon(const std::shared_ptr<engine::Texture2D>& texture);
};

}  // namespace promotion
