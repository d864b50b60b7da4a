#pragma once
// AdsStart is the start scene's behaviour: a text label and a row of button operations for the
// build's own checks (build information on the label, a start-up video, the next scene, the
// developer's store page). At its first frame it reports the start to both analytics services,
// each under its own name ("Level-1" to the app events, "Level Fail" to Flurry), and shows the
// product name. AGameUtils holds the build's constants it shows, fixed when the launch starts.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace ad_networks {

// The game's constants, build configuration set once per launch (empty unless configured).
struct AGameUtils {
    static engine::LaunchLocal<std::string> PRODUCT_NAME;
    static engine::LaunchLocal<std::string> PACKAGE_NAME;  // the app's package identifier
    static engine::LaunchLocal<std::string> MORE_APPS_DN;  // the developer name on the store
};

class AdsStart : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "AdsStart";
    // True when the process starts, cleared when the first start scene is made; nothing reads it.
    static engine::LaunchLocal<bool> onetime;

    engine::Ref<engine::Text> maintext;  // scene-configured

    void awake() override;
    void start() override;

    // No effect.
    void showbanner();
    void hidebanner();
    void show_interestial();
    void printpackages();
    void get_gpend();
    void get_exit();
    void get_rewardvideo();
    // "loading.mp4" full screen on black; any touch ends it.
    void showmovie();
    // Loads the scene whose build index follows the current one's.
    void levelload();
    // The app's package identifier on the label.
    void get_bundleindetifier();
    // MORE_APPS_DN on the label, and the store's developer page opened for it.
    void get_domainname();
    // Clears the label.
    void get_siteurl();

    // The product name in a location: the part after the last "/" up to its last "."; a text
    // without "/" or without "." comes back unchanged.
    static std::string GetProductName(const std::string& location);

    const engine::MethodTable& methods() const override;

private:
    void set_label(const std::string& text);
};

// The store's developer page for `developer`: the id is percent-encoded as a query value.
std::string developer_page_url(const std::string& developer);

}  // namespace ad_networks
