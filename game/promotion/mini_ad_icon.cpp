/*
 * Loads promotion icons through the cache and slides from the current one to the next.
 * ManageswitchController picks the next product and starts temporaryload_icon, which puts the icon
 * on the child and sets isNicon; switchicontransitionmanager then starts the slide, or sets
 * isTransicon so that the finished load starts it. late_update moves the slide on while
 * checktransition is set, and its end calls rearrangethings, which begins the next load. The
 * addresses have to be set after start, which clears them.
 */
#include "game/promotion/mini_ad_icon.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_filter.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/sprite_renderer.h"
#include "engine/media/texture.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "game/promotion/cache_files.h"
#include "game/promotion/product_name.h"

namespace promotion {

namespace {

constexpr std::string_view icon_suffix = ".png";

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

void MiniADdIcon_script::on_enable() {
    if (world().application().is_android()) game_object().set_active(false);
}

void MiniADdIcon_script::start() {
    checktransition = false;
    recursivecalls = 0;
    engine::Transform& self = game_object().transform();
    if (self.child_count() == 0) {
        switchadicon = false;
    } else {
        child = &self.get_child(0)->game_object();
        startMarker = self.local_position();
        const engine::RectTransform* rect = game_object().rect_transform();
        const float width = rect ? rect->width() : 0;
        // Both markers are local positions. With a width of 200 and a resting place at x = 0 the
        // slide ends at x = -200; without a rect transform the width counts as 0.
        endMarker = {-width, startMarker.y, startMarker.z};
    }
    url.clear();
    miniicon_url.clear();
    tempaddpackage.clear();
    switchtempaddpackage.clear();
    // Invisible until an icon has loaded.
    if (auto* image = game_object().get_component<engine::Image>()) image->set_enabled(false);
    if (auto* sprite = game_object().get_component<engine::SpriteRenderer>()) sprite->set_enabled(false);
    if (world().application().is_android()) game_object().set_active(false);
}

void MiniADdIcon_script::late_update() {
    if (checktransition) do_transition();
}

void MiniADdIcon_script::do_transition() {
    // A slide of no length is over at once (its fraction would be 0 / 0).
    const double elapsed = world().time().unscaled_time() - startTime;
    // The share of the way covered, not yet limited: at speed 200 over a length of 400, 1 s gives
    // 0.5 and 2.5 s gives 1.25, which is clamped to 1 for the position and ends the slide below.
    const double t = journeyLength > 0 ? elapsed * speed / journeyLength : 2.0;
    engine::Transform& self = game_object().transform();
    self.set_local_position(engine::Vector3::lerp(startMarker, endMarker, float(std::clamp(t, 0.0, 1.0))));
    if (t <= 1) return;
    checktransition = false;
    self.set_local_position(startMarker);
    if (engine::GameObject* next = child.get()) {
        auto* own = game_object().get_component<engine::Image>();
        auto* childs = next->get_component<engine::Image>();
        if (own && childs) own->set_sprite(childs->sprite());
    }
    // Comes after the sprite copy, since it may start the load that gives the child another
    // sprite.
    rearrangethings();
}

// Expects url and tempaddpackage to be set; the second names the cache file. A failure switches
// the whole object off, and a caller can tell by its active state.
engine::Routine MiniADdIcon_script::GetAddPackage() {
    std::shared_ptr<engine::Texture2D> texture = make_promotion_texture();
    CachedBody body;
    co_await fetch_cached(world(), url, cache_file(world(), tempaddpackage, icon_suffix), CacheRead::Bytes, body);
    if (!body.ok()) {
        engine::log("this run");
        game_object().set_active(false);
        co_return;
    }
    texture->load_image(body.bytes);
    show_main_icon(texture);
}

// An object with a mesh filter gets the texture through its material; for others
// show_promotion_texture does the showing, and tempaddsprite changes only if that returns a
// sprite.
void MiniADdIcon_script::show_main_icon(const std::shared_ptr<engine::Texture2D>& texture) {
    if (auto* filter = game_object().get_component<engine::MeshFilter>()) {
        filter->set_mesh(quadmesh);
        if (auto* renderer = game_object().get_component<engine::MeshRenderer>()) {
            if (!renderer->shared_material()) renderer->set_shared_material(std::make_shared<engine::Material>());
            std::shared_ptr<engine::Material> material = renderer->material();
            material->set_main_texture(texture);
            material->set_shader_name(engine::default_sprite_shader);
        }
    } else {
        ShownOn where = ShownOn::Nothing;
        if (std::shared_ptr<engine::Sprite> sprite = show_promotion_texture(game_object(), texture, where))
            tempaddsprite = sprite;
    }
}

engine::Routine MiniADdIcon_script::Temp_atbackend_GetAddPackage() {
    // A file that is present is all a prefetch needs; it is neither read nor shown.
    CachedBody body;
    co_await fetch_cached(world(), url, cache_file(world(), tempaddpackage, icon_suffix), CacheRead::Presence, body);
    if (!body.ok()) engine::log("Internet not connected-- couldnot find icon");
}

engine::Routine MiniADdIcon_script::temporaryload_icon() {
    std::shared_ptr<engine::Texture2D> texture = make_promotion_texture();
    CachedBody body;
    co_await fetch_cached(world(), switchurl, cache_file(world(), switchtempaddpackage, icon_suffix), CacheRead::Bytes,
                          body);
    if (!body.ok()) {
        // Not at once: the network may be down for a long time.
        const double pause = retry_delay;
        // pause was taken before the doubling, so the waits run 1, 2, 4, 8, 16, 32 and then 60 s,
        // where 64 is cut.
        retry_delay = std::min(retry_delay * 2, longest_retry_delay);
        engine::log("Promotion icon: the next icon could not be loaded (" + body.error + "); trying again in " +
                    seconds_text(pause) + " s");
        co_await engine::wait_real_seconds(pause);
        // Going back through the controller reads switchurl again, so an address changed during
        // the pause is used.
        ManageswitchController();
        co_return;
    }
    retry_delay = first_retry_delay;
    texture->load_image(body.bytes);
    if (game_object().get_component<engine::Image>()) {
        switchtempaddsprite = make_promotion_sprite(texture);
        if (engine::GameObject* next = child.get())
            if (auto* image = next->get_component<engine::Image>()) image->set_sprite(switchtempaddsprite);
    }
    // Set before the call below, which tests it: otherwise a slide waiting for this icon would
    // only be marked as waiting again.
    isNicon = true;
    if (isTransicon) switchicontransitionmanager();
}

engine::Routine MiniADdIcon_script::CallManageRoutine(float sec) {
    co_await engine::wait_real_seconds(sec);
    ManageswitchController();
}

engine::Routine MiniADdIcon_script::CallswitchRoutine(float sec) {
    co_await engine::wait_real_seconds(sec);
    switchicontransitionmanager();
}

// Starts at most one load per call. A product other than the one on show loads on the first pass;
// the same product is checked again within this call until recursivecalls reaches 13, above the
// limit of 12, and is then loaded.
void MiniADdIcon_script::ManageswitchController() {
    // The address does not change between attempts: when it names the product on show, the
    // attempt after the last allowed one loads it all the same.
    while (!isNicon && switchadicon) {
        ++recursivecalls;
        const std::string product = GetProductName(switchurl);
        if (product != tempaddpackage || recursivecalls > product_check_attempts) {
            recursivecalls = 0;
            switchtempaddpackage = product;
            start_routine("temporaryload_icon");
            return;
        }
    }
}

// Starts the slide if the next icon is ready, else leaves isTransicon set for temporaryload_icon
// to act on. startTime is unscaled because do_transition subtracts it from the unscaled clock.
void MiniADdIcon_script::switchicontransitionmanager() {
    if (!switchadicon) return;
    if (isNicon) {
        checktransition = true;
        startTime = world().time().unscaled_time();
        isTransicon = false;
        journeyLength = engine::Vector3::distance(startMarker, endMarker);
    } else {
        isTransicon = true;
    }
}

void MiniADdIcon_script::rearrangethings() {
    // The name moves over first, because the store address and the product check in
    // ManageswitchController both use tempaddpackage. isNicon has to be false by then, or the
    // controller loads nothing.
    tempaddpackage = switchtempaddpackage;
    miniicon_url = store_address(tempaddpackage);
    isNicon = false;
    ManageswitchController();
}

std::string MiniADdIcon_script::GetProductName(std::string_view address) { return product_name_of(address); }

void MiniADdIcon_script::OnMiniaddicon() { world().application().open_url("" + miniicon_url); }

void MiniADdIcon_script::OnCrossbtn() {
    // A tap while hidden does nothing, so one closing schedules one return. The invoke is made
    // after the switch-off and has to fire on an inactive object for the icon to come back.
    if (!game_object().active_in_hierarchy()) return;
    game_object().set_active(false);
    invoke("OnthisObject", 11);
}

void MiniADdIcon_script::OnthisObject() { game_object().set_active(true); }

const engine::MethodTable& MiniADdIcon_script::methods() const {
    // temporaryload_icon and OnthisObject are also named as strings in start_routine and invoke
    // above, so a renamed method needs its entry and those strings changed together.
    static const auto table = engine::MethodTable::of<MiniADdIcon_script>({
        {"do_transition", &MiniADdIcon_script::do_transition},
        {"GetAddPackage", &MiniADdIcon_script::GetAddPackage},
        {"Temp_atbackend_GetAddPackage", &MiniADdIcon_script::Temp_atbackend_GetAddPackage},
        {"temporaryload_icon", &MiniADdIcon_script::temporaryload_icon},
        {"CallManageRoutine", &MiniADdIcon_script::CallManageRoutine},
        {"CallswitchRoutine", &MiniADdIcon_script::CallswitchRoutine},
        {"ManageswitchController", &MiniADdIcon_script::ManageswitchController},
        {"switchicontransitionmanager", &MiniADdIcon_script::switchicontransitionmanager},
        {"rearrangethings", &MiniADdIcon_script::rearrangethings},
        {"OnMiniaddicon", &MiniADdIcon_script::OnMiniaddicon},
        {"OnCrossbtn", &MiniADdIcon_script::OnCrossbtn},
        {"OnthisObject", &MiniADdIcon_script::OnthisObject},
    });
    return table;
}

}  // namespace promotion
