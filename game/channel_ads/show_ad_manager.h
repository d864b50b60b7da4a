#pragma once
// ShowADManager is the button ad detector: it adds a press listener to every button and toggle
// of each newly loaded scene, and turns each press into ad requests by the pressed object's name
// and the lists of the "btnManager" asset (a name in no exempting list asks for the anywhere
// placement). A button that survives a scene load keeps the one listener it got first, so each
// press decides once. Limit: a button created after a scene was wired gets no listener until
// RefreshBtnList runs or the next scene loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/channel_ads/ad_list.h"

namespace channel_ads {

class ShowADManager : public engine::Behaviour {
public:
    // Handle of the scene whose buttons are wired (0: none yet). A handle, not a pointer, because
    // a freed scene's address may come back for the next one.
    int _thisScene = 0;
    std::vector<engine::Ref<engine::Button>> _allButton;
    std::vector<engine::Ref<engine::Toggle>> _allToggle;
    // The launch's button list, shared with ZelkADManager.
    static engine::LaunchLocal<std::shared_ptr<ADList>> _ADList;
    static engine::Ref<ShowADManager> _instance;
    static ShowADManager* ShowADOnAnyWhereInstance() { return _instance.get(); }

    void editor_setup() override;
    void awake() override;

    // The decision for one press of the object named btn_name.
    static void ClickEvent(const std::string& btn_name);
    static bool checkButton(ADType ad_type, const std::string& btn_name);
    static bool checkButton(ADType ad_type, const std::string& btn_name, const std::function<void()>& ADMethpd);
    // Editor assignment: with both keys held, adds the name to the list / removes it from all.
    static void AdAddBtn(std::string_view key_1, std::string_view key_2, ADType adType, const std::string& btn_name);
    static void AdRemoveBtn(std::string_view key_1, std::string_view key_2, const std::string& btn_name);
    // Logs "更新列表" and wires late buttons 1 s (scaled) later.
    static void RefreshBtnList();
    void RefreshBtnList_Con();
    // Receives the diagnostic lines of a press; shows nothing.
    static void ShowClickTipe(const std::string& info);
    static void doNothing();

    void isNewScene();
    void CreateListener();

    const engine::MethodTable& methods() const override;

private:
    void on_scene_loaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void wire(engine::Button& button);
    void wire(engine::Toggle& toggle);
    // Every button and toggle of the loaded scenes (the persistent one included), active or not.
    template <typename Visit>
    void for_each_widget(Visit visit);
};

}  // namespace channel_ads
