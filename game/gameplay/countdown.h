#pragma once
// Countdown is the mission timer: it counts the level's time limit down in game time (so it
// stands still while the game is frozen), shows it as minutes and seconds ("1:05") every 0.2 s,
// and fails the level when it runs out, hiding its own object. It starts when its object is
// enabled, from the time the level manager set at the scene's creation, so the timer's object
// must come to life after the level manager's. Running out is the `time_up` milestone in the trace.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

#include <string>

namespace gameplay {

class Countdown : public engine::Behaviour {
public:
    static constexpr double kLabelInterval = 0.2;

    static engine::Ref<Countdown> instance;

    float timeLeft = 300;
    bool stop = true;
    float minutes = 0;
    float seconds = 0;
    engine::Ref<engine::Text> text;

    void awake() override;
    void on_enable() override;
    void update() override;

    void startTimer(float from);
    void AddTime();

    const engine::MethodTable& methods() const override;

private:
    void step();
    engine::Routine label();
};

// The timer's label for these minutes and seconds: minutes, a colon, seconds in two digits, both
// rounded to whole numbers ("{0:0}:{1:00}").
std::string timer_label(float minutes, float seconds);

}  // namespace gameplay
