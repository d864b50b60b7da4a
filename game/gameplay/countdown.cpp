#include "game/gameplay/countdown.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/gameplay/custom_game_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/level_milestones.h"

namespace gameplay {

engine::Ref<Countdown> Countdown::instance;

std::string timer_label(float minutes, float seconds) {
    // Whole numbers rounded half away from zero, as the format does.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f:%02.0f", double(std::round(minutes)), double(std::round(seconds)));
    return buffer;
}

void Countdown::awake() { instance = this; }

void Countdown::on_enable() { startTimer(CustomGameManager::Instance().missionTime); }

void Countdown::startTimer(float from) {
    stop = false;
    timeLeft = from;
    step();
    start_routine(label());
}

void Countdown::AddTime() { timeLeft += 10; }

void Countdown::update() {
    if (!stop) step();
}

void Countdown::step() {
    timeLeft -= float(world().time().delta_time());
    minutes = std::floor(timeLeft / 60);
    seconds = std::fmod(timeLeft, 60.0f);
    if (seconds > 59) seconds = 59;
    if (minutes < 0) {
        minutes = seconds = 0;
        stop = true;
        milestones::time_up(world());
        if (GameManager::instance) GameManager::instance->EnableFailedDialog();
        game_object().set_active(false);
    }
}

engine::Routine Countdown::label() {
    while (!stop) {
        if (text) text->set_text(timer_label(minutes, seconds));
        co_await engine::wait_seconds(kLabelInterval);
    }
}

const engine::MethodTable& Countdown::methods() const {
    static const auto table = engine::MethodTable::of<Countdown>({
        {"startTimer", &Countdown::startTimer},
        {"AddTime", &Countdown::AddTime},
    });
    return table;
}

}  // namespace gameplay
