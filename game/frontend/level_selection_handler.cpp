/*
 * Moves the two pages of level buttons in and out by tweening each button's anchored position. A
 * page handler sends the old page away, sets the bounds and delay of the new one, swaps the arrows
 * and restarts the slide-in routine, which then walks those bounds. The bounds are shared fields
 * that the routine reads while it runs, so two routines at once would work on the same buttons.
 */
#include "game/frontend/level_selection_handler.h"

#include "game/frontend/scene_fields.h"

namespace frontend {

namespace {
constexpr const char* Owner = "LevelSelectionHandler";
}  // namespace

void LevelSelectionHandler::start() {
    source = game_object().get_component<engine::AudioSource>();
    // The scene gives the last index of the first page here.
    secondhalflevel = firsHalfLevel;
    // With 4 set by the scene, the first slide covers buttons 0 to 4.
    firsHalfLevel = 0;
    restart_slide_in();
}

void LevelSelectionHandler::startAnimation(int first, int last) {
    firsHalfLevel = first;
    secondhalflevel = last;
    restart_slide_in();
}

void LevelSelectionHandler::restart_slide_in() {
    stop_routine(m_slide_in);
    m_slide_in = start_routine(SlideIn());
}

engine::Routine LevelSelectionHandler::SlideIn() {
    co_await engine::wait_real_seconds(startdelay);
    // The bounds are read as the slide goes, as the page handlers leave them.
    for (int i = firsHalfLevel; i <= secondhalflevel; ++i) {
        move(i, 0, kit::tween::Ease::Spring);
        if (engine::AudioSource* click = source.get()) click->play_one_shot(click->clip());
        co_await engine::wait_real_seconds(Delay);
    }
}

void LevelSelectionHandler::SecondAnimation() {
    firsHalfLevel = 4;
    secondhalflevel = 9;
    // The bound is still 4 here, the last index going out. It becomes 5, the first index coming
    // in, only after the loop; otherwise button 5 would be sent out too.
    for (int i = 0; i <= firsHalfLevel; ++i) move(i, OutX, kit::tween::Ease::Linear);
    startdelay = 0;
    firsHalfLevel = 5;
    set_shown(Rightbutton, Owner, "Rightbutton", true);
    set_shown(leftbutton, Owner, "leftbutton", false);
    restart_slide_in();
}

void LevelSelectionHandler::FirstAnimation() {
    // Must run before secondhalflevel drops to 4, since the loop from 5 would then move nothing.
    for (int i = 5; i <= secondhalflevel; ++i) move(i, OutX, kit::tween::Ease::Spring);
    startdelay = 0.2f;
    firsHalfLevel = 0;
    secondhalflevel = 4;
    set_shown(Rightbutton, Owner, "Rightbutton", false);
    set_shown(leftbutton, Owner, "leftbutton", true);
    restart_slide_in();
}

void LevelSelectionHandler::move(int i, float x, kit::tween::Ease ease) {
    engine::RectTransform* rt = element(levels, i);
    if (!rt) return;
    // The list grows on demand, so a button's first move finds a default id in its entry.
    if (int(m_moves.size()) <= i) m_moves.resize(std::size_t(i) + 1);
    kit::tween::cancel(m_moves[std::size_t(i)]);
    m_moves[std::size_t(i)] =
        kit::tween::move_anchored(*rt, {x, 0}, MoveSeconds, kit::tween::TweenOptions().ease(ease));
}

const engine::MethodTable& LevelSelectionHandler::methods() const {
    static const auto table = engine::MethodTable::of<LevelSelectionHandler>({
        {"SecondAnimation", &LevelSelectionHandler::SecondAnimation},
        {"FirstAnimation", &LevelSelectionHandler::FirstAnimation},
        {"SlideIn", &LevelSelectionHandler::SlideIn},
    });
    return table;
}

}  // namespace frontend
