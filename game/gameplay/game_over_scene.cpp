// The game-over scene: the crash and completion panels, the earning typed out, and the next,
// restart and home buttons, the first two pulsing when they are offered.

#include <memory>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_builder.h"
#include "game/gameplay/bubble_fast.h"
#include "game/gameplay/game_over.h"
#include "game/gameplay/gameplay_objects.h"
#include "game/gameplay/gameplay_scenes.h"

namespace gameplay {

namespace {

namespace names = objects;

// The panel is returned active; callers that want it hidden at first deactivate it themselves once
// its children are in place.
engine::GameObject& panel(engine::World& world, const char* name, engine::Transform& parent, float w, float h) {
    engine::GameObject& go = world.create_ui_object(name, &parent);
    go.rect_transform()->set_size(w, h);
    go.add_component<engine::Image>().set_color({0.1f, 0.1f, 0.15f, 0.9f});
    return go;
}

// The three buttons share this width of 220 and stand 250 apart, at x -250, 0 and 250, which
// leaves a gap of 30 between neighbours. A wider button needs wider spacing too.
engine::Button& game_over_button(engine::World& world, const char* name, engine::Transform& parent, const char* caption,
                                 float x, float y) {
    engine::Button& b = engine::make_button(world, name, parent, caption);
    b.game_object().rect_transform()->set_size(220, 64);
    b.game_object().rect_transform()->set_anchored_position({x, y});
    return b;
}

}  // namespace

// The component is added before the objects it refers to, and its references are filled in as each
// object is made. GameOver::start() skips empty references, so one forgotten here shows up as a
// panel or sound that stays off, not as an error.
void build_game_over_scene(engine::World& world) {
    engine::GameObject& root = world.create_ui_object(names::GameOverCanvas);
    root.add_component<engine::Canvas>();
    engine::CanvasScaler& scaler = root.add_component<engine::CanvasScaler>();
    scaler.set_ui_scale_mode(engine::ScaleMode::ScaleWithScreenSize);
    // Sizes and positions below are in units of this reference area, not in pixels. On a 1920 x
    // 1080 screen both sides scale by 1.5, so a button 220 wide covers 330 pixels.
    scaler.set_reference_resolution({1280, 720});
    GameOver& over = root.add_component<GameOver>();

    engine::GameObject& crash = panel(world, names::CrashPanel, root.transform(), 760, 420);
    engine::make_text(world, "CrashTitle", crash.transform(), "撞毁了")
        .game_object()
        .rect_transform()
        ->set_anchored_position({0, 140});
    // Both panels start hidden, since the outcome is not known until GameOver::start() reads it
    // and opens one of them.
    crash.set_active(false);
    over.crash = crash;
    engine::GameObject& complete = panel(world, names::LevelCompletePanel, root.transform(), 760, 420);
    engine::make_text(world, "CompleteTitle", complete.transform(), "过关")
        .game_object()
        .rect_transform()
        ->set_anchored_position({0, 140});
    complete.set_active(false);
    over.levelComplete = complete;

    engine::Text& earning = engine::make_text(world, names::EarningText, root.transform(), "");
    earning.game_object().rect_transform()->set_size(400, 60);
    // The source sits on the text's own object because type_earning() looks for it there.
    earning.game_object().add_component<engine::AudioSource>().set_clip(
        std::make_shared<engine::AudioClip>("type", 0.05));
    over.EarningText = earning;

    engine::Button& next = game_over_button(world, names::GameOverNextButton, root.transform(), "下一关", 250, -220);
    // Next starts both still and not interactable, so it cannot be used until start() has found a
    // completed level below the last one.
    next.game_object().add_component<BubbleFast>().set_enabled(false);
    next.set_interactable(false);
    next.onClick.add_listener(&over, &GameOver::NextBtnFun);
    over.nextButton = next.game_object();
    engine::Button& restart = game_over_button(world, names::GameOverRestartButton, root.transform(), "重玩", 0, -220);
    // Only the pulse is switched off: Restart stays interactable, so a completed level can be
    // replayed as well. After a crash start() turns the pulse on.
    restart.game_object().add_component<BubbleFast>().set_enabled(false);
    restart.onClick.add_listener(&over, &GameOver::RestartBtnFun);
    over.restart = restart.game_object();
    engine::Button& home = game_over_button(world, names::GameOverHomeButton, root.transform(), "主页", -250, -220);
    home.onClick.add_listener(&over, &GameOver::HomeBtnFun);

    engine::GameObject& loading = panel(world, names::GameOverLoading, root.transform(), 1280, 720);
    loading.set_active(false);
    over.loading = loading;

    engine::GameObject& crash_sound = world.create_object("CrashSound");
    over.source = crash_sound.add_component<engine::AudioSource>();
    over.source->set_clip(std::make_shared<engine::AudioClip>("crash", 2.0));
    over.source->set_play_on_awake(true);
    // GameOver::start() enables one of the two sources and never calls play(), so it relies on
    // play_on_awake to begin the clip. Both must therefore be left disabled here, or they could
    // sound whatever the outcome.
    over.source->set_enabled(false);
    engine::GameObject& music = world.create_object("CompleteMusic");
    over.musicSource = music.add_component<engine::AudioSource>();
    over.musicSource->set_clip(std::make_shared<engine::AudioClip>("complete_music", 30.0));
    over.musicSource->set_play_on_awake(true);
    over.musicSource->set_enabled(false);
}

}  // namespace gameplay
