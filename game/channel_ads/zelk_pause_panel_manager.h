#pragma once
// Zelk_PausePanelManager is the framework canvas of reminders and tips: a tip panel with one line
// of text and an "好的" button, and behind it a full-screen pause panel that freezes the game,
// shows a promotional image and requests the paired channel ads. A tip may carry a callback: the
// requesting object is renamed with the "_QRTB" suffix while it waits and, after "继续游戏", gets
// its name back and one object message. While a callback is pending, the timed reminder and the
// plain tips stay silent. Limit: one callback at a time; a newer callback request replaces the
// pending one. In the trace the tip panel is the `ui` panel reminder (the timed one) or tip (any
// other), with its text, and the pause panel is pause.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class Sprite;
}

namespace channel_ads {

class Zelk_PausePanelManager : public engine::Behaviour {
public:
    static engine::Ref<Zelk_PausePanelManager> instance;

    std::string 健康提示 = "健康游戏提醒：请合理安排游戏时间。";
    std::vector<std::shared_ptr<engine::Sprite>> 宣传图;
    bool 定时提示 = false;
    int TipDelay = 30;
    bool 跨场景展示 = true;
    engine::Ref<engine::GameObject> TipPanel;
    engine::Ref<engine::Text> TipPanelText;
    engine::Ref<engine::GameObject> PausePanel;

    // The pending callback, which belongs to its launch (a new launch starts with none).
    static engine::LaunchLocal<engine::Ref<engine::GameObject>> CallBackObject;
    static engine::LaunchLocal<std::string> preCallBackObjectName;
    static engine::LaunchLocal<std::string> MethodName;
    static engine::LaunchLocal<std::string> CallBackValue;
    static inline const std::string Zelk_TYPE = "_QRTB";

    float m_TimeScale = 1;

    void editor_setup() override;
    void awake() override;
    void start() override;
    void on_destroy() override;

    // The timed reminder: shows 健康提示 unless a callback is pending, and schedules itself again
    // after TipDelay seconds of game time.
    void ShowTip();
    // A plain tip, unless a callback is pending.
    void ShowTip(const std::string& info);
    // A plain tip whose button counts down `Delay` real seconds before it can be pressed.
    void ShowTip(const std::string& info, int Delay);
    // A tip with callback: after "继续游戏", `_gameobject` receives `_method` with `_value`.
    void ShowTip(engine::GameObject& _gameobject, const std::string& _method, const std::string& _value,
                 const std::string& info);

    // Delivers the pending callback and clears it.
    void CallBack();

    // "ShowOPPO" then "ShowVIVO"; failures are not logged.
    static void ShowOV();
    // A uniformly random promotional image, or none when there is none to pick.
    std::shared_ptr<engine::Sprite> RandomImage();

    // True while a tip with callback waits for its "继续游戏".
    static bool callback_pending();

    const engine::MethodTable& methods() const override;

private:
    void confirm_tip();
    void continue_game();
    static void clear_callback();
    void record_time_scale();
    // Shows the tip panel with `info`; the trace calls the showing `shown_as` ("tip", "reminder").
    void show_tip_panel(const std::string& info, const char* shown_as = "tip");
    engine::Routine button_delay(engine::Ref<engine::Button> button, int Delay);
};

}  // namespace channel_ads
