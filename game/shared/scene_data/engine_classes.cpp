// The engine's components as scene files name them, with the values a scene sets on them.

#include "engine/core/collider.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/shared/scene_data/scene_classes.h"

namespace shared::scene_data {

// Builds one table of keys per component: the quoted name is what a scene file writes, the member
// pointer beside it is what receives the value. property hands the value to a setter, choice first
// turns a word into an enumerator, field goes straight to a data member, and bindings exposes an
// event for listeners set up in the scene. Renaming a quoted key breaks scene files that use it;
// renaming a setter leaves them untouched.
void register_engine_classes(SceneClasses& classes) {
    using namespace engine;
    // A render_mode of "ScreenSpaceCamera" reaches set_render_mode as
    // RenderMode::ScreenSpaceCamera. The table holds the words a scene may use, so a new
    // enumerator needs its own row here before a scene can name it.
    classes.add<Canvas>("Canvas")
        .property("sorting_order", &Canvas::set_sorting_order)
        .choice("render_mode", &Canvas::set_render_mode,
                {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                 {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                 {"WorldSpace", RenderMode::WorldSpace}})
        .property("plane_distance", &Canvas::set_plane_distance);
    // The keys of the different scale modes sit side by side; nothing here ties
    // reference_resolution or constant_scale_factor to the chosen ui_scale_mode.
    classes.add<CanvasScaler>("CanvasScaler")
        .choice("ui_scale_mode", &CanvasScaler::set_ui_scale_mode,
                {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                 {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                 {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}})
        .property("reference_resolution", &CanvasScaler::set_reference_resolution)
        .property("match_width_or_height", &CanvasScaler::set_match_width_or_height)
        .property("constant_scale_factor", &CanvasScaler::set_constant_scale_factor);
    // interactable is the group's own setter here, unrelated to the Selectable key with the same
    // spelling.
    classes.add<CanvasGroup>("CanvasGroup")
        .property("alpha", &CanvasGroup::set_alpha)
        .property("interactable", &CanvasGroup::set_interactable)
        .property("blocks_raycasts", &CanvasGroup::set_blocks_raycasts)
        .property("ignore_parent_groups", &CanvasGroup::set_ignore_parent_groups);

    // Shared keys for the drawn components. Image and Text pull them in by this quoted name, so
    // the string must match their inherit calls; a key added here becomes available to both.
    classes.add_base<Graphic>("Graphic")
        .property("color", &Graphic::set_color)
        .property("raycast_target", &Graphic::set_raycast_target);
    // A scene giving image_type "Filled", fill_method "Radial360" and fill_amount 0.25 ends in
    // set_type(ImageType::Filled), set_fill_method(FillMethod::Radial360) and
    // set_fill_amount(0.25). color and raycast_target come from Graphic.
    classes.add<Image>("Image")
        .inherit("Graphic")
        .choice("image_type", &Image::set_type,
                {{"Simple", ImageType::Simple},
                 {"Sliced", ImageType::Sliced},
                 {"Tiled", ImageType::Tiled},
                 {"Filled", ImageType::Filled}})
        .choice("fill_method", &Image::set_fill_method,
                {{"Horizontal", FillMethod::Horizontal},
                 {"Vertical", FillMethod::Vertical},
                 {"Radial90", FillMethod::Radial90},
                 {"Radial180", FillMethod::Radial180},
                 {"Radial360", FillMethod::Radial360}})
        .property("fill_amount", &Image::set_fill_amount)
        .property("fill_origin", &Image::set_fill_origin)
        .property("fill_clockwise", &Image::set_fill_clockwise)
        .property("preserve_aspect", &Image::set_preserve_aspect);
    // Alignment words put the vertical part first, as in "UpperRight". "Overflow" is valid for
    // both overflow keys but maps to a different enum in each, HorizontalWrapMode or
    // VerticalWrapMode, so the two tables can't be merged.
    classes.add<Text>("Text")
        .inherit("Graphic")
        .property("text", &Text::set_text)
        .property("font", &Text::set_font)
        .property("font_size", &Text::set_font_size)
        .choice("font_style", &Text::set_font_style,
                {{"Normal", FontStyle::Normal},
                 {"Bold", FontStyle::Bold},
                 {"Italic", FontStyle::Italic},
                 {"BoldAndItalic", FontStyle::BoldAndItalic}})
        .choice("alignment", &Text::set_alignment,
                {{"UpperLeft", TextAnchor::UpperLeft},
                 {"UpperCenter", TextAnchor::UpperCenter},
                 {"UpperRight", TextAnchor::UpperRight},
                 {"MiddleLeft", TextAnchor::MiddleLeft},
                 {"MiddleCenter", TextAnchor::MiddleCenter},
                 {"MiddleRight", TextAnchor::MiddleRight},
                 {"LowerLeft", TextAnchor::LowerLeft},
                 {"LowerCenter", TextAnchor::LowerCenter},
                 {"LowerRight", TextAnchor::LowerRight}})
        .choice("horizontal_overflow", &Text::set_horizontal_overflow,
                {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}})
        .choice("vertical_overflow", &Text::set_vertical_overflow,
                {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}})
        .property("line_spacing", &Text::set_line_spacing)
        .property("rich_text", &Text::set_rich_text);
    // Outline does not inherit Graphic's keys: its colour is effect_color, not color.
    classes.add<Outline>("Outline")
        .property("effect_color", &Outline::set_effect_color)
        .property("effect_distance", &Outline::set_effect_distance)
        .property("use_graphic_alpha", &Outline::set_use_graphic_alpha);

    // Common keys of Button, Toggle and Slider, which add their own values and events to these.
    classes.add_base<Selectable>("Selectable")
        .property("interactable", &Selectable::set_interactable)
        .property("target_graphic", &Selectable::set_target_graphic);
    // The click event is the one key Button adds; its colour is set on a Graphic component, not
    // here.
    classes.add<Button>("Button").inherit("Selectable").bindings("on_click", &Button::onClick);
    // The initial state goes through the setter without notification, so loading a toggle that
    // starts on does not fire the on_value_changed listeners bound in the same scene.
    classes.add<Toggle>("Toggle")
        .inherit("Selectable")
        .property("is_on", &Toggle::set_is_on_without_notify)
        .property("group", &Toggle::set_group)
        .bindings("on_value_changed", &Toggle::onValueChanged);
    classes.add<ToggleGroup>("ToggleGroup").property("allow_switch_off", &ToggleGroup::set_allow_switch_off);
    // The limits and the whole-number switch are listed ahead of value, so a pass in this order
    // has the range in place before the value arrives. As with Toggle, the starting value is set
    // without notifying listeners.
    classes.add<Slider>("Slider")
        .inherit("Selectable")
        .property("min_value", &Slider::set_min_value)
        .property("max_value", &Slider::set_max_value)
        .property("whole_numbers", &Slider::set_whole_numbers)
        .property("value", &Slider::set_value_without_notify)
        .bindings("on_value_changed", &Slider::onValueChanged);
    // Takes no Selectable keys and offers no event to bind, so a scene can't attach a scroll
    // listener through this table.
    classes.add<ScrollRect>("ScrollRect")
        .property("content", &ScrollRect::set_content)
        .property("viewport", &ScrollRect::set_viewport)
        .property("horizontal", &ScrollRect::set_horizontal)
        .property("vertical", &ScrollRect::set_vertical);

    // Both play_on_awake and loop are plain scene values here; the same two keys exist on
    // ParticleSystem with setters of their own.
    classes.add<AudioSource>("AudioSource")
        .property("clip", &AudioSource::set_clip)
        .property("volume", &AudioSource::set_volume)
        .property("loop", &AudioSource::set_loop)
        .property("mute", &AudioSource::set_mute)
        .property("play_on_awake", &AudioSource::set_play_on_awake)
        .property("ignore_listener_pause", &AudioSource::set_ignore_listener_pause);
    // No keys: a scene can name the component but has nothing to configure on it.
    classes.add<AudioListener>("AudioListener");
    classes.add<ParticleSystem>("ParticleSystem")
        .property("play_on_awake", &ParticleSystem::set_play_on_awake)
        .property("loop", &ParticleSystem::set_loop)
        .property("duration", &ParticleSystem::set_duration)
        .property("start_lifetime", &ParticleSystem::set_start_lifetime)
        .property("rate_over_time", &ParticleSystem::set_rate_over_time)
        .property("max_particles", &ParticleSystem::set_max_particles);
    // The setters belong to the base class Renderer, so these keys hold nothing specific to
    // meshes.
    classes.add<MeshRenderer>("MeshRenderer")
        .property("enabled", &Renderer::set_enabled)
        .property("material", &Renderer::set_shared_material)
        .property("sorting_order", &Renderer::set_sorting_order);
    // These are data members, not setters, so no Collider code runs when a scene value is written.
    // The enabled key of MeshRenderer, by contrast, goes through a setter.
    classes.add<Collider>("Collider")
        .field("is_trigger", &Collider::is_trigger)
        .field("enabled", &Collider::enabled)
        .field("center", &Collider::center)
        .field("size", &Collider::size);
}

}  // namespace shared::scene_data
