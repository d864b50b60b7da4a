/*
 * Runs a timed reward whose lasting state is two settings entries: the next reward time and the
 * running total. Whether a claim is due is worked out afresh from the stored time and the device
 * clock on each query, so the panel needs no timer. The button's click leads to Claim(), which
 * writes both entries, and update() redraws the button and the text every frame. The one thing the
 * panel itself remembers is that a claim was just paid.
 */
#include "standins/daily_reward/daily_reward.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/launch_local.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"

namespace standins::daily_reward {

namespace {

engine::LaunchLocal<std::int64_t> g_offset{0};

// The whole text has to be a number that fits: an empty string, "12x" or an overflowing value all
// give 0, which counts as no wait at all.
std::int64_t parse_time(const std::string& text) {
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : 0;
}

}  // namespace

std::int64_t DeviceClock::now() {
    const double real = engine::has_current_world() ? engine::current_world().time().realtime_since_startup() : 0;
    // Whole seconds only: 2.7 s into the launch with no offset gives kLaunchStart + 2. Without a
    // current world the real-time part is 0.
    return kLaunchStart + *g_offset + static_cast<std::int64_t>(std::floor(real));
}

void DeviceClock::advance(std::int64_t seconds) { g_offset = *g_offset + seconds; }

std::string countdown_text(std::int64_t seconds) {
    // A time already past shows as "00:00:00". For 43389 seconds the fields are 43389 / 3600 = 12,
    // 723 % 60 = 3 and 43389 % 60 = 9, so "12:03:09".
    if (seconds < 0) seconds = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buffer;
}

void DailyRewardPanel::awake() {
    if (engine::Button* button = claim_button.get())
        button->onClick.add_listener(this, &DailyRewardPanel::Claim_button);
}

void DailyRewardPanel::on_enable() {
    m_just_claimed = false;
    show_status();
}

void DailyRewardPanel::update() { show_status(); }

std::int64_t DailyRewardPanel::next_reward_time() const {
    return parse_time(world().settings().get_string(kNextRewardTimeKey));
}

bool DailyRewardPanel::can_claim() const { return DeviceClock::now() >= next_reward_time(); }

bool DailyRewardPanel::Claim() {
    // Read once, so that the check, the logged wait and the next reward time all rest on the same
    // moment.
    const std::int64_t now = DeviceClock::now();
    const std::int64_t next = next_reward_time();
    if (now < next) {
        engine::log("DailyReward: not yet, the next reward comes in " + countdown_text(next - now));
        return false;
    }
    const int amount = world().random().range(min_reward, max_reward + 1);
    engine::SettingsStore& store = world().settings();
    const int total = engine::add_clamped(store.get_int(kRewardKey, 0), amount);
    // The claim and the next time belong together: a claim is never paid without its wait.
    store.transaction([&](engine::SettingsStore::Batch& batch) {
        batch.set_int(kRewardKey, total);
        // The wait counts from the claim, not from the time the reward fell due, so missed days do
        // not add up. A claim at 1767225600 with the default interval stores 1767312000.
        batch.set_string(kNextRewardTimeKey, std::to_string(now + interval_seconds));
    });
    engine::log("DailyReward: claimed " + std::to_string(amount) + ", " + kRewardKey + " = " + std::to_string(total));
    if (engine::Text* text = status_text.get()) text->set_text("+" + std::to_string(amount));
    // Without this flag the next update() would overwrite the "+N" with the countdown.
    m_just_claimed = true;
    return true;
}

// A due reward wins over the flag: once the wait has passed, the claim text replaces a "+N" that
// is still showing.
void DailyRewardPanel::show_status() {
    const bool ready = can_claim();
    if (engine::Button* button = claim_button.get()) button->set_interactable(ready);
    engine::Text* text = status_text.get();
    if (!text) return;
    // The "+N" of a claim stays while the panel is shown; the next showing counts down.
    if (ready)
        text->set_text("领取奖励");
    else if (!m_just_claimed)
        text->set_text("下次奖励：" + countdown_text(next_reward_time() - DeviceClock::now()));
}

const engine::MethodTable& DailyRewardPanel::methods() const {
    static const auto table = engine::MethodTable::of<DailyRewardPanel>({
        {"Claim", &DailyRewardPanel::Claim_button},
    });
    return table;
}

}  // namespace standins::daily_reward
