/*
 * Runs the start scene: start reports to two analytics services and puts the product name on the
 * label, and the button operations then rewrite that label or hand over to the video player, the
 * next scene or the store page. Text reaches the screen through set_label, which does nothing when
 * no label is configured.
 */
#include "game/ad_networks/ads_start.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/media/full_screen_video.h"
#include "engine/platform/application.h"
#include "standins/analytics/analytics.h"

namespace ad_networks {

engine::LaunchLocal<std::string> AGameUtils::PRODUCT_NAME;
engine::LaunchLocal<std::string> AGameUtils::PACKAGE_NAME;
engine::LaunchLocal<std::string> AGameUtils::MORE_APPS_DN;
engine::LaunchLocal<bool> AdsStart::onetime{true};

// Works byte by byte, so a UTF-8 letter becomes several escapes: "A&B é" gives "A%26B%20%C3%A9".
std::string developer_page_url(const std::string& developer) {
    std::string id;
    // The unsigned type matters: a negative char would widen to a negative int and print as more
    // than two hex digits.
    for (unsigned char c : developer) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            id += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            id += escaped;
        }
    }
    return "https://play.google.com/store/apps/developer?id=" + id;
}

void AdsStart::awake() { onetime = false; }

void AdsStart::start() {
    // raise_analytics_event would send one name to both services; here the names differ. The app
    // event needs an initialised SDK, the Flurry event is sent regardless.
    if (standins::analytics::AppEvents::is_initialized()) standins::analytics::AppEvents::log_app_event("Level-1", 1.0);
    standins::analytics::Flurry::instance().log_event("Level Fail");
    set_label(*AGameUtils::PRODUCT_NAME);
}

void AdsStart::set_label(const std::string& text) {
    if (engine::Text* label = maintext.get()) label->set_text(text);
}

void AdsStart::showbanner() {}
void AdsStart::hidebanner() {}
void AdsStart::show_interestial() {}
void AdsStart::printpackages() {}
void AdsStart::get_gpend() {}
void AdsStart::get_exit() {}
void AdsStart::get_rewardvideo() {}

void AdsStart::showmovie() {
    engine::play_full_screen_video(world().trace(), "loading.mp4", engine::Color::black(),
                                   engine::VideoControlMode::CancelOnInput);
}

// From build index 0 this loads index 1; with no active scene it does nothing.
void AdsStart::levelload() {
    engine::Scene* active = world().active_scene();
    if (!active) return;
    world().load_scene(active->build_index() + 1);
}

void AdsStart::get_bundleindetifier() { set_label(*AGameUtils::PACKAGE_NAME); }

void AdsStart::get_domainname() {
    set_label(*AGameUtils::MORE_APPS_DN);
    world().application().open_url(developer_page_url(*AGameUtils::MORE_APPS_DN));
}

void AdsStart::get_siteurl() { set_label(""); }

// For "builds/game.v2.apk" the last part is "game.v2.apk", 11 characters with its last dot at
// index 7, so it logs 8 and 11 and returns "game.v2".
std::string AdsStart::GetProductName(const std::string& location) {
    if (location.find('/') == std::string::npos || location.find('.') == std::string::npos) return location;
    const std::string last = location.substr(location.rfind('/') + 1);
    // The dot that passed the first test may sit in a folder name: "out.d/game" leaves "game",
    // which logs 0 and comes back whole.
    const std::size_t dot = last.rfind('.');
    engine::log("lastpart-" + std::to_string(dot == std::string::npos ? 0 : dot + 1) + "getstringlenth" +
                std::to_string(last.size()));
    return dot == std::string::npos ? last : last.substr(0, dot);
}

const engine::MethodTable& AdsStart::methods() const {
    static const auto table = engine::MethodTable::of<AdsStart>({
        {"showbanner", &AdsStart::showbanner},
        {"hidebanner", &AdsStart::hidebanner},
        {"show_interestial", &AdsStart::show_interestial},
        {"printpackages", &AdsStart::printpackages},
        {"get_gpend", &AdsStart::get_gpend},
        {"get_exit", &AdsStart::get_exit},
        {"get_rewardvideo", &AdsStart::get_rewardvideo},
        {"showmovie", &AdsStart::showmovie},
        {"levelload", &AdsStart::levelload},
        {"get_bundleindetifier", &AdsStart::get_bundleindetifier},
        {"get_domainname", &AdsStart::get_domainname},
        {"get_siteurl", &AdsStart::get_siteurl},
    });
    return table;
}

}  // namespace ad_networks
