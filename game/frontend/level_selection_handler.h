#pragma once
// LevelSelectionHandler slides the level buttons in page by page. The buttons rest away from
// their anchored place; the page coming in slides each button home to (0, 0), one after another
// with a click sound each, and the page going out slides to x = 1570. Every move lasts 0.5 s and,
// like the waits between them, follows real time. The first page comes in at the first frame,
// after startdelay. One slide-in runs at a time: turning the page stops the one under way, and a
// button's new move ends its move before.
// Limit: the pages are two, of levels 0-4 and 5-9; firsHalfLevel holds the last index of the
// first page in the scene and the first index of the page being animated from then on.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/media/audio_source.h"
#include "kit/tween/tween.h"

namespace frontend {

class LevelSelectionHandler : public engine::Behaviour {
public:
    // Scene-configured.
    engine::Ref<engine::GameObject> leftbutton;
    engine::Ref<engine::GameObject> Rightbutton;
    std::vector<engine::Ref<engine::RectTransform>> levels;
    float startdelay = 2.0f;
    float Delay = 0.01f;
    int firsHalfLevel = 4;
    int secondhalflevel = 9;

    // The audio source of this object, taken at the first frame.
    engine::Ref<engine::AudioSource> source;

    static constexpr float OutX = 1570;
    static constexpr double MoveSeconds = 0.5;

    void start() override;

    // Sets the page being animated in and starts its slide-in.
    void startAnimation(int first, int last);
    // Button handlers: to the second page, back to the first.
    void SecondAnimation();
    void FirstAnimation();

    engine::Routine SlideIn();

    const engine::MethodTable& methods() const override;

private:
    // Moves button i to x, ending any move of it still under way (its pulse goes on).
    void move(int i, float x, kit::tween::Ease ease);
    void restart_slide_in();

    engine::RoutineHandle m_slide_in;
    std::vector<kit::tween::TweenId> m_moves;  // per button, its latest move
};

}  // namespace frontend
