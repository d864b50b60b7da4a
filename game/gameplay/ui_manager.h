#pragma once
// UIManager is the interface layer of the gameplay scene: the mission panel that opens every level
// with the game frozen, the pause menu (resume, restart, home), the player's health bar and the
// hand-over to the game-over scene. It holds the global time scale: 0 while the mission panel or
// the pause menu is open, 1 while driving. Almost every button also asks the host for an ad.
// A level starts with both mission counters at 0, whichever way the last one was left.
// While a result dialog holds the level (result_dialogs.h) the pause button does nothing, and
// start, resume and "no" close what they close but leave the level frozen; restart and home leave
// the level, so they let the dialog's hold go. The mission panel and the pause menu are the `ui`
// panels mission and level_pause in the trace.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace gameplay {

class UIManager : public engine::Behaviour {
public:
    static constexpr double kFadeSeconds = 1.0;
    static constexpr double kSceneChangeDelay = 1.1;

    static engine::Ref<UIManager> instance;

    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> missionstatementpannel;
    engine::Ref<engine::Text> lEVEL;
    engine::Ref<engine::Text> TotalCheckPoint;
    engine::Ref<engine::Slider> PlayerHP;
    bool isPause = false;
    bool gameOver = false;
    bool endPosition = false;
    engine::Ref<engine::Image> LoadingScreen;  // full-screen fade before scene changes

    void awake() override;
    void start() override;

    void GamePlay();
    void pauseFunction();
    void ResumeFun();
    void ReStart();
    void RestartGame();
    void RestartFun();
    void MenuFun();
    void LoadMainMenu();
    void BackButton();
    void Yes();
    void No();
    void FailedFunction();
    void CompleteFunction();
    void Wait();
    void GameCalculation();
    void RewardedVideo();
    void shop();
    void WatchVideoNo();

    // Hides the pause menu and the mission panel: a result dialog takes their place.
    void close_panels();

    const engine::MethodTable& methods() const override;

private:
    // Time scale 1, unless a result dialog holds the level.
    void unfreeze();
    // Time scale 1 for an exit from the level, which ends any result dialog's hold.
    void unfreeze_to_leave();
};

// Shows the full-screen fade and fades it in over `seconds` (ignoring the time scale).
void fade_in_loading_screen(engine::Image* screen, double seconds);

}  // namespace gameplay
