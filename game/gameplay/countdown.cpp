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
    const float m = std::round(minutes), s = std::round(seconds);
    // The label of every frame of a level: whole numbers that are not negative are written
    // without the formatting machinery, with the same characters. Anything else (a negative
    // value, a negative zero, a huge one, not a number) goes through the format.
    if (m >= 0 && s >= 0 && m < 1e9f && s < 1e9f && !std::signbit(m) && !std::signbit(s)) {
        char buffer[32];
        char* const end = buffer + sizeof buffer;
        unsigned long sec = (unsigned long)s;
        char* begin = end;
        do {
            *--begin = char('0' + sec % 10);
            sec /= 10;
        } while (sec != 0);
        if (end - begin < 2) *--begin = '0';
        *--begin = ':';
        unsigned long min = (unsigned long)m;
        do {
            *--begin = char('0' + min % 10);
            min /= 10;
        } while (min != 0);
        return std::string(begin, end);
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f:%02.0f", double(m), double(s));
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
