#include "game/channel_ads/show_ad_manager.h"

#include <unordered_set>

#include <algorithm>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "game/channel_ads/zelk_ad_manager.h"
#include "game/channel_ads/zelk_kuozhan.h"

namespace channel_ads {

engine::LaunchLocal<std::shared_ptr<ADList>> ShowADManager::_ADList;
engine::Ref<ShowADManager> ShowADManager::_instance;

namespace {

BtnList* list_of(ADType type) {
    const std::shared_ptr<ADList>& list = *ShowADManager::_ADList;
    if (!list || int(type) < 0 || std::size_t(type) >= list->按钮列表.size()) return nullptr;
    return &list->按钮列表[std::size_t(type)];
}

bool held(std::string_view key) { return engine::current_world().input().get_key(key); }

template <typename T>
bool listed(const std::vector<engine::Ref<T>>& list, const T& widget) {
    // A dead entry never matches, even if a new widget took its address.
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == &widget; });
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------

void ShowADManager::editor_setup() {
    Zelk_KuoZhan::Zero(transform());
    engine::log("按钮检测器已就绪");
    if (!game_object().get_component<ZelkADManager>()) game_object().add_component<ZelkADManager>();
    game_object().set_name("Zelk_ADManager");
}

void ShowADManager::awake() {
    // Surviving scene loads, it carries the ZelkADManager on the same object along.
    if (!engine::claim_singleton(_instance, *this)) return;
    _ADList = load_btn_manager();
    connect(world().scene_loaded(), &ShowADManager::on_scene_loaded);
    isNewScene();
}

void ShowADManager::on_scene_loaded(engine::Scene&, engine::LoadSceneMode) { isNewScene(); }

// ---- scene wiring -------------------------------------------------------------------------

void ShowADManager::isNewScene() {
    engine::log("检测场景加载是否完成");
    engine::Scene* active = world().active_scene();
    if (active && active->handle() == _thisScene) return;
    if (active && active->is_loaded())
        CreateListener();
    else
        invoke("isNewScene", 0.5);
}

template <typename Visit>
void ShowADManager::for_each_widget(Visit visit) {
    for (engine::GameObject* go : world().all_objects(engine::IncludeInactive::Yes)) {
        if (!go->scene() || !go->scene()->is_loaded()) continue;
        if (auto* button = go->get_component<engine::Button>()) visit(*button);
        if (auto* toggle = go->get_component<engine::Toggle>()) visit(*toggle);
    }
}

void ShowADManager::CreateListener() {
    _allButton.clear();
    _allToggle.clear();
    engine::Scene* active = world().active_scene();
    _thisScene = active ? active->handle() : 0;
    engine::log("新场景已加载，场景名字" + (active ? active->name() : std::string()));
    // Listeners that earlier wirings gave to surviving objects stay in place; wire() gives such
    // an object no second one, so a press still makes one request.
    for_each_widget([this](auto& widget) { wire(widget); });
}

void ShowADManager::RefreshBtnList_Con() {
    for_each_widget([this](auto& widget) {
        using W = std::remove_reference_t<decltype(widget)>;
        if constexpr (std::is_same_v<W, engine::Button>) {
            if (!listed(_allButton, widget)) wire(widget);
        } else {
            if (!listed(_allToggle, widget)) wire(widget);
        }
    });
}

namespace {
// Widgets that carry the detector's listener. Object ids are never reused within a process, so
// an id stays in the set as long as it matters: a surviving widget is never wired twice, which
// would make one press request one ad per scene it has lived through.
bool first_wiring(const engine::Object& widget) {
    static std::unordered_set<engine::ObjectId> wired;
    return wired.insert(widget.instance_id()).second;
}
}  // namespace

void ShowADManager::wire(engine::Button& button) {
    _allButton.emplace_back(button);
    if (!first_wiring(button)) return;
    // The name is read at press time: the decision goes by the pressed object's current name.
    button.onClick.add_listener([go = engine::Ref<engine::GameObject>(button.game_object())] {
        if (engine::GameObject* g = go.get()) ClickEvent(g->name());
    });
}

void ShowADManager::wire(engine::Toggle& toggle) {
    _allToggle.emplace_back(toggle);
    if (!first_wiring(toggle)) return;
    // Every change, on or off, is a press.
    toggle.onValueChanged.add_listener([go = engine::Ref<engine::GameObject>(toggle.game_object())](bool) {
        if (engine::GameObject* g = go.get()) ClickEvent(g->name());
    });
}

// ---- the press decision -------------------------------------------------------------------

void ShowADManager::ClickEvent(const std::string& btn_name) {
    // 1. Editor assignment keys; a device without a keyboard never holds them.
    AdAddBtn("A", "N", ADType::OV都弹广告按钮, btn_name);
    AdAddBtn("A", "O", ADType::OPPO广告的按钮, btn_name);
    AdAddBtn("A", "V", ADType::VIVO广告的按钮, btn_name);
    AdAddBtn("T", "N", ADType::测试原生的按钮, btn_name);
    AdAddBtn("T", "I", ADType::测试插屏的按钮, btn_name);
    AdAddBtn("T", "P", ADType::游戏操作的按钮, btn_name);
    AdAddBtn("T", "V", ADType::激励广告的按钮, btn_name);
    AdAddBtn("H", "D", ADType::不接广告的按钮, btn_name);
    AdAddBtn("T", "C", ADType::更新列表的按钮, btn_name);
    AdRemoveBtn("T", "D", btn_name);

    // 2. Every matching action, each on its own.
    checkButton(ADType::OV都弹广告按钮, btn_name, [] { ZelkADManager::ShowOV(); });
    checkButton(ADType::OPPO广告的按钮, btn_name, ZelkADManager::ShowOPPO);
    checkButton(ADType::VIVO广告的按钮, btn_name, ZelkADManager::ShowVIVO);
    checkButton(ADType::测试原生的按钮, btn_name, ZelkADManager::ShowTestNative);
    checkButton(ADType::测试插屏的按钮, btn_name, ZelkADManager::ShowTestTable);
    checkButton(ADType::更新列表的按钮, btn_name, RefreshBtnList);

    // 3. Gameplay buttons ask for the play placement only; rewarded and no-ad buttons for
    //    nothing more; every other press for the anywhere placement.
    if (checkButton(ADType::游戏操作的按钮, btn_name)) {
        ZelkADManager::ShowADOnPlay();
        return;
    }
    if (checkButton(ADType::激励广告的按钮, btn_name) || checkButton(ADType::不接广告的按钮, btn_name)) return;
    ShowClickTipe("任意位置广告：" + btn_name);
    ZelkADManager::ShowADOnAnyWhere();
}

bool ShowADManager::checkButton(ADType ad_type, const std::string& btn_name) {
    const BtnList* list = list_of(ad_type);
    return list && list->Contains(btn_name);
}

bool ShowADManager::checkButton(ADType ad_type, const std::string& btn_name, const std::function<void()>& ADMethpd) {
    if (!checkButton(ad_type, btn_name)) return false;
    ShowClickTipe(std::string(ADType_name(ad_type)) + "：" + btn_name);
    if (ADMethpd) ADMethpd();
    return true;
}

void ShowADManager::AdAddBtn(std::string_view key_1, std::string_view key_2, ADType adType,
                             const std::string& btn_name) {
    if (!held(key_1) || !held(key_2)) return;
    BtnList* list = list_of(adType);
    if (!list || list->Contains(btn_name)) return;
    list->Add(btn_name);
    ShowClickTipe("添加到" + std::string(ADType_name(adType)) + "：" + btn_name);
}

void ShowADManager::AdRemoveBtn(std::string_view key_1, std::string_view key_2, const std::string& btn_name) {
    if (!held(key_1) || !held(key_2) || !*_ADList) return;
    for (BtnList& list : (*_ADList)->按钮列表) {
        if (!list.Contains(btn_name)) continue;
        list.Remove(btn_name);
        ShowClickTipe("从" + list.name + "移除：" + btn_name);
    }
}

void ShowADManager::RefreshBtnList() {
    engine::log("更新列表");
    if (ShowADManager* manager = _instance.get()) manager->invoke("RefreshBtnList_Con", 1.0);
}

void ShowADManager::ShowClickTipe(const std::string&) {}

void ShowADManager::doNothing() {}

const engine::MethodTable& ShowADManager::methods() const {
    static const auto table = engine::MethodTable::of<ShowADManager>({
        {"isNewScene", &ShowADManager::isNewScene},
        {"CreateListener", &ShowADManager::CreateListener},
        {"RefreshBtnList_Con", &ShowADManager::RefreshBtnList_Con},
    });
    return table;
}

}  // namespace channel_ads
