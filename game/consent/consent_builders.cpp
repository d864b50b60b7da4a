/*
 * Builds the consent screen and the consent part of the menu as object trees, and wires their
 * buttons to the controllers. build_consent_scene and build_main_menu_consent are thin wrappers:
 * the first adds the splash starter to a finished screen, the second checks the build's scene list
 * before building. Both trees rest on the same helpers for buttons, scroll views and privacy
 * texts. Every privacy text is added to the privacyUI list of its tree's Privacy_PolicyUIText, and
 * components get their object references here, before the builders return.
 */
#include "game/consent/consent_builders.h"

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"
#include "game/consent/ads_consent_first_controller.h"
#include "game/consent/initialize_panels.h"
#include "game/consent/loading_splash_start.h"
#include "game/consent/privacy_policy_ui_text.h"
#include "game/consent/privacy_text_getter.h"
#include "game/consent/privacypolicy.h"
#include "game/shared/scene_names.h"

namespace consent {

namespace {

namespace names = widget_names;

// The scene text of every privacy field: what the player reads when the text cannot be shown.
constexpr const char* PrivacyFieldCaption = "隐私政策";

// Puts the anchors on opposite corners of the parent, where place leaves the anchors as they are.
// The object must have a rectangle, as those from create_ui_object do.
void stretch(engine::GameObject& go) {
    engine::RectTransform& rect = *go.rect_transform();
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_size(0, 0);
    rect.set_anchored_position({0, 0});
}

// Places a rectangle by its centre, given from the top left of the 1280 × 720 reference screen,
// the way the pictures are drawn.
void place(engine::GameObject& go, float centre_x, float centre_y, float width, float height) {
    engine::RectTransform& rect = *go.rect_transform();
    rect.set_size(width, height);
    // Turns top-left coordinates into an offset from the screen's centre at (640, 360); y is
    // flipped because the picture counts downwards. The centre (960, 350) becomes (320, 10). This
    // holds for a centre-anchored rectangle whose parent fills the screen.
    rect.set_anchored_position({centre_x - 640, 360 - centre_y});
}

enum class Look { SeeThrough, Plain };

// A button; a see-through one lies over a field the picture draws, a plain one draws itself.
engine::Button& button(engine::World& world, const char* name, engine::Transform& parent, const char* caption,
                       Look look) {
    engine::Button& b = engine::make_button(world, name, parent, caption);
    engine::Text* text = b.game_object().get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
    if (auto* image = b.game_object().get_component<engine::Image>()) {
        // Alpha 0 hides the button's own image so the picture below shows through, while the
        // component itself stays on the button.
        image->set_color(look == Look::SeeThrough ? engine::Color{1, 1, 1, 0} : engine::Color{0.96f, 0.62f, 0.12f, 1});
    }
    if (text) {
        text->set_font_size(look == Look::SeeThrough ? 40 : 28);
        text->set_font_style(engine::FontStyle::Bold);
        text->set_color(look == Look::SeeThrough ? engine::Color::white() : engine::Color{0.11f, 0.14f, 0.2f, 1});
        stretch(text->game_object());
    }
    return b;
}

// A scroll view that scrolls up and down, with its viewport stretched over it; the caller puts
// the content in the viewport.
struct ScrollView {
    // The members are references to objects in the world, so a ScrollView must not be used after
    // its view is destroyed. The scroll component sits on the view, not on the viewport.
    engine::GameObject& view;
    engine::ScrollRect& scroll;
    engine::GameObject& viewport;
};

ScrollView vertical_scroll_view(engine::World& world, const char* name, engine::Transform& parent,
                                engine::Color background) {
    engine::GameObject& view = world.create_ui_object(name, &parent);
    view.add_component<engine::Image>().set_color(background);
    engine::ScrollRect& scroll = view.add_component<engine::ScrollRect>();
    // Turns off sideways scrolling; the vertical setting keeps its initial value.
    scroll.set_horizontal(false);
    engine::GameObject& viewport = world.create_ui_object("Viewport", &view.transform());
    stretch(viewport);
    scroll.set_viewport(viewport.rect_transform());
    return {view, scroll, viewport};
}

// Leaves size and position to the caller: privacy_field stretches the text over its viewport,
// while the menu gives it a fixed 860 × 280 slot between two pictures.
engine::Text& privacy_text_field(engine::World& world, const char* name, engine::Transform& parent) {
    engine::Text& text = engine::make_text(world, name, parent, PrivacyFieldCaption);
    text.set_alignment(engine::TextAnchor::UpperLeft);
    text.set_font_size(18);
    text.set_color({0.1f, 0.1f, 0.1f, 1});
    return text;
}

// A scroll view with one text field for the privacy text, where the picture leaves its box.
engine::Text& privacy_field(engine::World& world, const char* view_name, const char* text_name,
                            engine::Transform& parent) {
    ScrollView sv = vertical_scroll_view(world, view_name, parent, {1, 1, 1, 0});
    // Covers x 700 to 1220 and y 100 to 600 of the reference screen, to the right of the switch
    // and OK buttons.
    place(sv.view, 960, 350, 520, 500);
    engine::Text& text = privacy_text_field(world, text_name, sv.viewport.transform());
    stretch(text.game_object());
    // The text object is itself the scrolled content, with no container between it and the
    // viewport.
    sv.scroll.set_content(text.game_object().rect_transform());
    return text;
}

// The names of one of the consent screen's two panels and of what is on it.
struct PanelNames {
    const char* panel;
    const char* switch_button;  // the tick button on the unticked panel, the untick button on the other
    const char* ok_button;
    const char* privacy_view;
    const char* privacy_text;
};

// A full-screen panel, hidden until the controller shows it, with its switch button over the
// picture's box, its OK button over the picture's OK field and a privacy text field.
engine::GameObject& consent_panel(engine::World& world, engine::Transform& parent, const PanelNames& n,
                                  AdsConsentFirstController& controller, void (AdsConsentFirstController::*on_switch)(),
                                  Privacy_PolicyUIText& privacy_text) {
    engine::GameObject& panel = world.create_ui_object(n.panel, &parent);
    stretch(panel);
    panel.add_component<engine::Image>();
    engine::Button& switch_button = button(world, n.switch_button, panel.transform(), "", Look::SeeThrough);
    // These numbers follow the artwork and must move with it. The switch button covers x 65 to 535
    // and y 390 to 470; the OK button below covers x 170 to 470 and y 555 to 645, so the two do
    // not overlap.
    place(switch_button.game_object(), 300, 430, 470, 80);
    // The handler is passed in as a member pointer, which lets one function build both panels: the
    // unticked one gets On_tickbutton, the ticked one On_Untickbutton.
    switch_button.onClick.add_listener(&controller, on_switch);
    engine::Button& ok = button(world, n.ok_button, panel.transform(), "确定", Look::SeeThrough);
    place(ok.game_object(), 320, 600, 300, 90);
    ok.onClick.add_listener(&controller, &AdsConsentFirstController::On_consentokbutton);
    // Both panels add their field to the same list, so one Privacy_PolicyUIText holds the texts of
    // both.
    privacy_text.privacyUI.push_back(privacy_field(world, n.privacy_view, n.privacy_text, panel.transform()));
    panel.set_active(false);
    return panel;
}

}  // namespace

ConsentScreen build_consent_screen(engine::World& world) {
    engine::GameObject& canvas = world.create_ui_object(names::ConsentCanvas);
    canvas.add_component<engine::Canvas>();
    engine::CanvasScaler& scaler = canvas.add_component<engine::CanvasScaler>();
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    // place subtracts half of this resolution, 640 and 360, so the two must change together.
    scaler.set_reference_resolution({1280, 720});

    // Behind the panels: the splash shows until picture 1 covers it.
    engine::GameObject& splash = world.create_ui_object(names::LoadingSplash, &canvas.transform());
    stretch(splash);
    engine::Image& splash_image = splash.add_component<engine::Image>();
    splash_image.set_color({0.12f, 0.12f, 0.14f, 1});
    PrivacyTextGetter& loading = splash.add_component<PrivacyTextGetter>();
    loading.G_loadingsplash = splash_image;

    // Both components sit on the canvas and not on a panel, because the panels start hidden and
    // are switched on and off by this controller.
    AdsConsentFirstController& controller = canvas.add_component<AdsConsentFirstController>();
    Privacy_PolicyUIText& privacy_text = canvas.add_component<Privacy_PolicyUIText>();

    // The controller's start() hands both panel references to the picture loads, so they have to
    // be set before it runs.
    controller.consentad_untickpanel = consent_panel(
        world, canvas.transform(),
        {names::UntickPanel, names::TickButton, names::OkButton, "ConsentPrivacyView", names::PrivacyText}, controller,
        &AdsConsentFirstController::On_tickbutton, privacy_text);
    controller.consenttad_tickpanel =
        consent_panel(world, canvas.transform(),
                      {names::TickPanel, names::UntickButton, names::OkTickedButton, "ConsentPrivacyViewTicked",
                       names::PrivacyTextTicked},
                      controller, &AdsConsentFirstController::On_Untickbutton, privacy_text);
    return {canvas, controller, privacy_text, loading};
}

MenuConsent build_menu_consent(engine::World& world, engine::Transform& parent) {
    engine::GameObject& root = world.create_ui_object(names::MenuConsent, &parent);
    stretch(root);
    // This controller gets no panels. Its two references stay empty, a case that show() skips.
    AdsConsentFirstController& controller = root.add_component<AdsConsentFirstController>();
    privacypolicy& view = root.add_component<privacypolicy>();
    Privacy_PolicyUIText& privacy_text = root.add_component<Privacy_PolicyUIText>();

    // Three buttons up from the lower right corner.
    auto corner_button = [&](const char* name, const char* caption, int row) -> engine::Button& {
        engine::Button& b = button(world, name, root.transform(), caption, Look::Plain);
        engine::RectTransform& rect = *b.game_object().rect_transform();
        rect.set_anchor_min({1, 0});
        rect.set_anchor_max({1, 0});
        rect.set_size(225, 75);
        // Rows 0, 1 and 2 land at heights 60, 150 and 240. A step of 90 with buttons 75 high
        // leaves a gap of 15 between neighbours.
        rect.set_anchored_position({-140, 60 + 90.0f * float(row)});
        return b;
    };
    engine::Button& privacy_button = corner_button(names::PrivacyButton, "隐私政策", 0);
    // One press reaches two components: the view, which holds the scroll view and the cross
    // button, and the text component, which holds the privacy field. The cross button below is
    // wired to the same pair for closing.
    privacy_button.onClick.add_listener(&view, &privacypolicy::OnPrivacyButtonClicked);
    privacy_button.onClick.add_listener(&privacy_text, &Privacy_PolicyUIText::OnPrivacyClick);
    corner_button(names::ConsentButton, "同意广告", 1)
        .onClick.add_listener(&controller, &AdsConsentFirstController::On_consentokMainbutton);
    corner_button(names::WithdrawButton, "撤回同意", 2)
        .onClick.add_listener(&controller, &AdsConsentFirstController::On_withdraw);

    // The scroll view: the privacy picture, the text and the withdraw picture, top to bottom.
    ScrollView sv = vertical_scroll_view(world, names::PrivacyScrollView, root.transform(), {0.96f, 0.96f, 0.96f, 1});
    engine::GameObject& scroll_view = sv.view;
    place(scroll_view, 640, 360, 900, 600);
    engine::GameObject& content = world.create_ui_object("Content", &sv.viewport.transform());
    // The items below end 580 units from the top (20 to 140, 160 to 440, 460 to 580), which fits
    // the 600-high view. Changing one height means moving the items under it.
    stretch(content);
    sv.scroll.set_content(content.rect_transform());

    auto picture = [&](const char* name, float top) -> engine::GameObject& {
        engine::GameObject& go = world.create_ui_object(name, &content.transform());
        engine::RectTransform& rect = *go.rect_transform();
        rect.set_anchor_min({0.5f, 1});
        rect.set_anchor_max({0.5f, 1});
        rect.set_size(860, 120);
        // `top` is the distance from the content's upper edge to the picture's upper edge, and 60
        // is half its height. A top of 20 gives -80 for the centre.
        rect.set_anchored_position({0, -top - 60});
        go.add_component<engine::Image>();
        go.set_active(false);
        return go;
    };
    engine::GameObject& privacy_panel = picture(names::PrivacyPanel, 20);
    engine::Text& text = privacy_text_field(world, names::MenuPrivacyText, content.transform());
    engine::RectTransform& text_rect = *text.game_object().rect_transform();
    text_rect.set_anchor_min({0.5f, 1});
    text_rect.set_anchor_max({0.5f, 1});
    text_rect.set_size(860, 280);
    // Same scheme as the pictures: the top is at 160, and 140 is half of the height of 280.
    text_rect.set_anchored_position({0, -160 - 140});
    engine::GameObject& withdraw_panel = picture(names::WithdrawPanel, 460);
    privacy_text.privacyUI.push_back(text);
    scroll_view.set_active(false);

    // A child of the root and not of the scroll view, so hiding the view does not hide it; it
    // needs its own set_active call. It is created after the view, at the view's upper right
    // corner.
    engine::Button& cross = button(world, names::PrivacyCrossButton, root.transform(), "关闭", Look::Plain);
    place(cross.game_object(), 1040, 90, 120, 60);
    cross.onClick.add_listener(&view, &privacypolicy::OnExitButtonClicked);
    cross.onClick.add_listener(&privacy_text, &Privacy_PolicyUIText::PrivacyEnd);
    cross.game_object().set_active(false);

    // The view gets the privacy button as well as the two hidden objects, so all three are within
    // its reach when it opens or closes.
    view.scrollview = scroll_view;
    view.crossbt = cross.game_object();
    view.privacyButton = privacy_button.game_object();

    // Takes over the two pictures, which were created hidden.
    InitializePanels& panels = root.add_component<InitializePanels>();
    panels.PrivacyPanel = privacy_panel;
    panels.WithdrawPanel = withdraw_panel;
    return {root, controller, panels, privacy_text, view};
}

ConsentScreen build_consent_scene(engine::World& world) {
    ConsentScreen screen = build_consent_screen(world);
    // Added on the splash object itself, beside the PrivacyTextGetter it refers to.
    // build_consent_screen leaves it out, so a screen can also be built without this starter.
    screen.loading.game_object().add_component<LoadingSplashStart>().getter = screen.loading;
    return screen;
}

void build_main_menu_consent(engine::World& world, engine::Transform& menu_canvas) {
    // The menu gets its consent buttons only in a build whose first scene is the consent scene; in
    // any other build nothing is created.
    if (world.scene_name_at(0) != shared::scenes::Consent) return;
    // The returned references are dropped on purpose of need: the objects stay in the world under
    // the menu canvas.
    build_menu_consent(world, menu_canvas);
}

}  // namespace consent
