#pragma once
// Zelk_CanvasController runs the entry canvas: a home panel with the start button, a loading panel
// whose bar follows the load of build index 1 and stays up for at least MINI_LOADING_TIME, and a
// pause panel with one line of text. The first canvas survives scene loads and answers the two
// static events from anywhere; a later copy destroys itself. Limit: it never clears `instance`,
// and raising the events while no canvas is subscribed does nothing. The pause panel is the `ui`
// panel pause_info in the trace, with its text.

#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace channel_ads {

using Zelk_Event = engine::Event<>;
using PauseEvent = engine::Event<std::string>;

class Zelk_CanvasController : public engine::Behaviour {
public:
    static engine::Ref<Zelk_CanvasController> instance;
    // Hides every framework panel of the canvas.
    static Zelk_Event ALL_Zelk_Panel_Close;
    // Shows the pause panel with a text (and requests the paired ads).
    static PauseEvent ShowPausePanel;

    float MINI_LOADING_TIME = 2;
    std::shared_ptr<engine::AsyncOperation> async;
    engine::Ref<engine::GameObject> HomePanel;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::Button> StartButton;
    engine::Ref<engine::Slider> LoadingSlider;
    engine::Ref<engine::Text> _infoText;
    float progressValue = 0;

    void editor_setup() override;
    void start() override;

    void StartGame();
    void closeallPanel();
    void ShowPauseInfo(std::string info);
    engine::Routine LoadFirstScene();

    const engine::MethodTable& methods() const override;
};

}  // namespace channel_ads
