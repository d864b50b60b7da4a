// The button ad detector: every button and toggle of a loaded scene, active or not, gets a press
// listener; a press decides by the object's name and the button list asset which ads to request.
// Also the editor assignment keys, the late-button refresh, and the per-element ClickAD.

#include <string>
#include <utility>
#include <vector>

#include "channel_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/channel_ads/click_ad.h"
#include "game/channel_ads/ov_click_ad.h"
#include "game/channel_ads/show_ad_manager.h"

namespace {

using channel_ads::ADClass;
using channel_ads::ADType;
using channel_ads::ShowADManager;
using channel_ads::ZelkADManager;
using Strings = std::vector<std::string>;

// Moves its object into the persistent scene at creation.
class Persist final : public engine::Behaviour {
public:
    // Awake runs as the object is created, so the move is done before a test loads another scene
    // and the object survives that load.
    void awake() override { world().dont_destroy_on_load(game_object()); }
};

// The button name doubles as the key in the lists that SetUp registers. The requests are in the
// expected order, and an empty list means that the press asks for nothing.
struct PressCase {
    const char* button;
    Strings requests;
};

// One press of each button, and the host calls it makes.
const std::vector<PressCase>& press_cases() {
    // The names must match the lists in SetUp. A name may be in several lists: "OvPlay" makes the
    // two requests of the first list, and then the gameplay placement takes the place of the
    // general one. "NoAd" silences a press, but "PlayNoAd" still asks, so the gameplay list wins
    // over the no-ad list. Build_entry makes a button for each row, so a new row needs no other
    // change there.
    static const std::vector<PressCase> cases = {
        {"Plain", {"ShowADOnAnyWhere"}},
        {"Ov", {"ShowOPPO", "ShowVIVO", "ShowADOnAnyWhere"}},
        {"Oppo", {"ShowOPPO", "ShowADOnAnyWhere"}},
        {"Vivo", {"ShowVIVO", "ShowADOnAnyWhere"}},
        {"Native", {"ShowTestNative", "ShowADOnAnyWhere"}},
        {"Table", {"ShowTestChaPing", "ShowADOnAnyWhere"}},
        {"Play", {"ShowADOnPlay"}},
        {"Reward", {}},
        {"NoAd", {}},
        {"OppoNative", {"ShowOPPO", "ShowTestNative", "ShowADOnAnyWhere"}},
        {"OvPlay", {"ShowOPPO", "ShowVIVO", "ShowADOnPlay"}},
        {"PlayNoAd", {"ShowADOnPlay"}},
        {"Refresh", {"ShowADOnAnyWhere"}},
    };
    return cases;
}

// A bare button without a caption, unlike the engine's helper of the same name. Without a parent
// it becomes a root object. It returns the object so that further components can be added.
engine::GameObject& make_button(engine::World& w, const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject& go = w.create_ui_object(name, parent);
    go.add_component<engine::Button>();
    return go;
}

class DetectorTest : public channel_test::ChannelFixture {
protected:
    void SetUp() override {
        // The asset has to be there before the launch creates the detector. "Plain" is in no list
        // on purpose and stands for the default case.
        world().resources().add_data("btnManager", channel_test::btn_manager({
                                                       {ADType::OV都弹广告按钮, {"Ov", "OvPlay"}},
                                                       {ADType::OPPO广告的按钮, {"Oppo", "OppoNative"}},
                                                       {ADType::VIVO广告的按钮, {"Vivo"}},
                                                       {ADType::测试原生的按钮, {"Native", "OppoNative"}},
                                                       {ADType::测试插屏的按钮, {"Table"}},
                                                       {ADType::游戏操作的按钮, {"Play", "OvPlay", "PlayNoAd"}},
                                                       {ADType::激励广告的按钮, {"Reward"}},
                                                       {ADType::不接广告的按钮, {"NoAd", "PlayNoAd"}},
                                                       {ADType::更新列表的按钮, {"Refresh"}},
                                                   }));
        tw.launch({{"Entry", build_entry}, {"MainMenu", build_menu}});
        tw.frames(1);
        // Drops the log and calls of the launch, so each test starts from a wired scene and an
        // empty trace.
        tw.clear_trace();
    }

    static void build_entry(engine::World& w, engine::Scene&) {
        // The detector is created before the buttons, so the wiring must not depend on the order
        // of creation within a scene.
        w.create_object("Zelk_ADManager").add_component<ShowADManager>();
        for (const PressCase& c : press_cases()) make_button(w, c.button);
        engine::GameObject& hidden = w.create_ui_object("HiddenParent");
        make_button(w, "HiddenButton", &hidden.transform());
        w.create_ui_object("HiddenToggle", &hidden.transform()).add_component<engine::Toggle>();
        // The parent is switched off after its children are made, so the button and toggle are
        // inactive through the parent and not by their own flag. A search limited to active
        // objects would miss them.
        hidden.set_active(false);
        w.create_ui_object("Switch").add_component<engine::Toggle>();
        // Lives in the persistent scene after its creation, so the detector finds it only if it
        // searches there as well as in the loaded scene.
        make_button(w, "Survivor").add_component<Persist>();
    }
    static void build_menu(engine::World& w, engine::Scene&) { make_button(w, "MenuButton"); }

    engine::Button& button(const std::string& name) { return *object(name).get_component<engine::Button>(); }
    engine::Toggle& toggle(const std::string& name) { return *object(name).get_component<engine::Toggle>(); }

    void set_toggle(const std::string& name, bool on) {
        // The change runs later, as queued input in the next frame, so the lambda keeps its own
        // Ref to the object instead of a reference to a local.
        engine::Ref<engine::GameObject> go = object(name);
        world().queue_input([go, on] { engine::set_toggle(*go, on); });
        tw.frames(1);
    }
    void load(const char* scene) {
        // The load takes effect when the next frame runs, so the frame belongs to the helper; a
        // test that looked straight away would still see the old scene.
        world().load_scene(scene);
        tw.frames(1);
    }
    // Dereferences the static instance, so it may be used only after SetUp has launched the scene.
    ShowADManager& detector() { return *ShowADManager::_instance; }
};

TEST_F(DetectorTest, EachPressRequestsWhatItsListsSay) {
    for (const PressCase& c : press_cases()) {
        SCOPED_TRACE(c.button);
        // Cleared for each row, so a request from one press cannot count for the next.
        tw.clear_trace();
        press(c.button);
        EXPECT_EQ(host_calls(), c.requests);
    }
}

TEST_F(DetectorTest, TheRefreshButtonLogsAndWiresLateButtonsASecondLater) {
    engine::GameObject& late = make_button(world(), "LateButton");
    // Made after the wiring, so it starts without a listener. The count, and not a press, is
    // checked here, because a press would add to the trace.
    EXPECT_EQ(late.get_component<engine::Button>()->onClick.listener_count(), 0u);
    press("Refresh");
    EXPECT_EQ(count_log("更新列表"), 1);

    // The wait is bracketed: nothing after 0.9 seconds, wired after 0.9 + 0.2 = 1.1. The delay can
    // therefore be about one second and no more.
    tw.seconds(0.9);
    EXPECT_EQ(button("LateButton").onClick.listener_count(), 0u);
    tw.seconds(0.2);
    EXPECT_EQ(button("LateButton").onClick.listener_count(), 1u);
    // Buttons wired before are not wired twice by the refresh.
    EXPECT_EQ(button("Plain").onClick.listener_count(), 1u);
    // The refresh goes over toggles too, so they need the same protection against a second
    // listener as the buttons.
    EXPECT_EQ(toggle("Switch").onValueChanged.listener_count(), 1u);

    tw.clear_trace();
    press("LateButton");
    EXPECT_EQ(host_calls(), Strings{"ShowADOnAnyWhere"});
}

TEST_F(DetectorTest, WiringLogsTheSceneAndListsEveryButtonAndToggle) {
    // Launch: once at creation, once for the load itself (already wired then).
    tw.clear_trace();
    // Replaces "Entry", so its buttons and toggles are gone and the lists must be rebuilt, not
    // added to. Otherwise the sizes checked below would include destroyed elements.
    load("MainMenu");
    EXPECT_EQ(count_log("检测场景加载是否完成"), 1);
    EXPECT_EQ(count_log("新场景已加载，场景名字MainMenu"), 1);
    // MenuButton, and Survivor from the persistent scene.
    EXPECT_EQ(detector()._allButton.size(), 2u);
    EXPECT_TRUE(detector()._allToggle.empty());
    // The stored handle tells the detector which scene it has wired, so it must match the scene
    // now active.
    EXPECT_EQ(detector()._thisScene, world().active_scene()->handle());

    tw.clear_trace();
    press("MenuButton");
    EXPECT_EQ(host_calls(), Strings{"ShowADOnAnyWhere"});
}

TEST_F(DetectorTest, InactiveButtonsAndTogglesAreWiredToo) {
    EXPECT_EQ(detector()._allButton.size(), press_cases().size() + 2);  // + HiddenButton, Survivor
    // The two are "Switch" and "HiddenToggle". For the buttons the sum is 13 rows + 2 = 15.
    EXPECT_EQ(detector()._allToggle.size(), 2u);
    EXPECT_EQ(button("HiddenButton").onClick.listener_count(), 1u);
    EXPECT_EQ(toggle("HiddenToggle").onValueChanged.listener_count(), 1u);

    // The listener was attached while the button was inactive, so showing the parent is enough and
    // no new wiring is needed before the press.
    object("HiddenParent").set_active(true);
    press("HiddenButton");
    EXPECT_EQ(host_calls(), Strings{"ShowADOnAnyWhere"});
}

TEST_F(DetectorTest, ATogglesChangeOnAndOffEachRequest) {
    // The toggle starts switched on, so setting it to false is a real change. The second call sets
    // it back, and each direction asks once.
    set_toggle("Switch", false);
    EXPECT_EQ(host_calls(), Strings{"ShowADOnAnyWhere"});
    set_toggle("Switch", true);
    EXPECT_EQ(host_calls(), (Strings{"ShowADOnAnyWhere", "ShowADOnAnyWhere"}));
}

TEST_F(DetectorTest, AButtonMadeAfterWiringWaitsForTheNextScene) {
    engine::GameObject& late = make_button(world(), "LatePersistent");
    // Made persistent so that it lives through the load below. The next wiring then meets it for
    // the first time and gives it its listener.
    world().dont_destroy_on_load(late);
    press("LatePersistent");
    EXPECT_TRUE(host_calls().empty());

    load("MainMenu");
    tw.clear_trace();
    press("LatePersistent");
    EXPECT_EQ(host_calls(), Strings{"ShowADOnAnyWhere"});
}

// Every wiring sees the surviving button again; it must keep the one listener it got first, or a
// press would request once per scene it has lived through.
TEST_F(DetectorTest, ASurvivingButtonKeepsItsOneListenerAcrossLoads) {
    ASSERT_TRUE(object("Survivor").scene()->is_persistent());
    EXPECT_EQ(button("Survivor").onClick.listener_count(), 1u);
    load("MainMenu");
    // The launch and two loads make three wirings. Without the check for an existing listener the
    // button would end up with 3 of them, and one press would send 3 requests.
    load("MainMenu");
    EXPECT_EQ(button("Survivor").onClick.listener_count(), 1u);
    tw.clear_trace();
    press("Survivor");
    EXPECT_EQ(host_calls(), (Strings{"ShowADOnAnyWhere"}));
}

TEST_F(DetectorTest, EditorKeysAssignAndRemoveNames) {
    struct KeyCase {
        const char* key_1;
        const char* key_2;
        ADType list;
    };
    // Each pair of keys, held together, puts the pressed element's name into one list: T and V
    // held for "Key_TV" add it to the list of reward buttons. The nine rows cover the nine lists.
    const std::vector<KeyCase> cases = {
        {"A", "N", ADType::OV都弹广告按钮}, {"A", "O", ADType::OPPO广告的按钮}, {"A", "V", ADType::VIVO广告的按钮},
        {"T", "N", ADType::测试原生的按钮}, {"T", "I", ADType::测试插屏的按钮}, {"T", "P", ADType::游戏操作的按钮},
        {"T", "V", ADType::激励广告的按钮}, {"H", "D", ADType::不接广告的按钮}, {"T", "C", ADType::更新列表的按钮},
    };
    for (const KeyCase& c : cases) {
        // A name of its own for each row, so an entry made by an earlier row cannot satisfy a
        // later check.
        const std::string name = std::string("Key_") + c.key_1 + c.key_2;
        SCOPED_TRACE(name);
        world().input().press(c.key_1);
        world().input().press(c.key_2);
        ShowADManager::ClickEvent(name);
        ShowADManager::ClickEvent(name);  // no second copy
        // Both keys are let go before the next row; a key still held could form another pair with
        // the next two.
        world().input().release(c.key_1);
        world().input().release(c.key_2);
        // Looks through all lists, not just the expected one, so a name that also landed in a
        // second list is caught.
        for (int i = 0; i < channel_ads::kADTypeCount; ++i)
            EXPECT_EQ(ShowADManager::checkButton(ADType(i), name), ADType(i) == c.list) << "list " << i;
        EXPECT_EQ((*ShowADManager::_ADList)->按钮列表[std::size_t(c.list)].按钮列表.size() > 0, true);
    }
    // One key alone does nothing.
    world().input().press("A");
    // A pair needs both keys, so with "A" alone the name must be in none of the lists.
    ShowADManager::ClickEvent("OnlyA");
    world().input().release("A");
    for (int i = 0; i < channel_ads::kADTypeCount; ++i) EXPECT_FALSE(ShowADManager::checkButton(ADType(i), "OnlyA"));
}

TEST_F(DetectorTest, APressWithAssignmentKeysActsOnTheNewListAtOnce) {
    // The press handler edits the lists before it decides. "Plain" is in no list at first, but
    // goes through the first list's requests in the same press that added it.
    world().input().press("A");
    world().input().press("N");
    press("Plain");
    EXPECT_EQ(host_calls(), (Strings{"ShowOPPO", "ShowVIVO", "ShowADOnAnyWhere"}));
    world().input().release("A");
    world().input().release("N");

    // T+D takes the name out of every list before the decision, here lists 1 and 3.
    tw.clear_trace();
    // "Plain" loses the entry it got above, and "OppoNative" loses both of its own. Each then
    // falls back to the general placement, which explains the two equal requests.
    world().input().press("T");
    world().input().press("D");
    press("Plain");
    press("OppoNative");
    world().input().release("T");
    world().input().release("D");
    EXPECT_EQ(host_calls(), (Strings{"ShowADOnAnyWhere", "ShowADOnAnyWhere"}));
    for (int i = 0; i < channel_ads::kADTypeCount; ++i) {
        EXPECT_FALSE(ShowADManager::checkButton(ADType(i), "Plain"));
        EXPECT_FALSE(ShowADManager::checkButton(ADType(i), "OppoNative"));
    }
    // The edit lives in the loaded asset only.
    EXPECT_EQ(channel_ads::load_btn_manager(), *ShowADManager::_ADList);
    // Both managers must hold the same list object. With a copy in one of them, an edit made
    // through the detector would not reach the other.
    EXPECT_EQ(*ZelkADManager::_ADList, *ShowADManager::_ADList);
}

TEST_F(DetectorTest, ASecondDetectorDestroysItsObject) {
    ShowADManager* first = &detector();
    ZelkADManager* first_manager = ZelkADManager::_instance.get();
    // The two managers share one object, so destroying a duplicate object removes both of its
    // components in one step.
    ASSERT_EQ(&first_manager->game_object(), &first->game_object());
    EXPECT_TRUE(first->game_object().scene()->is_persistent());

    load("Entry");  // brings another "Zelk_ADManager"
    // Gives the duplicate's destruction a further frame to finish before the objects are counted.
    tw.frames(1);
    // Inactive objects are included, so a duplicate that was merely switched off would still be
    // counted and fail the test.
    EXPECT_EQ(world().find_objects_of_type<ShowADManager>(engine::IncludeInactive::Yes).size(), 1u);
    EXPECT_EQ(world().find_objects_of_type<ZelkADManager>(engine::IncludeInactive::Yes).size(), 1u);
    EXPECT_EQ(ShowADManager::_instance.get(), first);
    EXPECT_EQ(ShowADManager::ShowADOnAnyWhereInstance(), first);
    EXPECT_EQ(ZelkADManager::_instance.get(), first_manager);
    // The reloaded scene is wired once, by the survivor.
    EXPECT_EQ(button("Plain").onClick.listener_count(), 1u);
}

TEST_F(DetectorTest, RefreshWithoutANewButtonChangesNothing) {
    // Called directly here, without the refresh button. The wait of 1.1 seconds covers the delay
    // of one second, after which the sizes and listener counts must be unchanged.
    ShowADManager::RefreshBtnList();
    tw.seconds(1.1);
    EXPECT_EQ(detector()._allButton.size(), press_cases().size() + 2);
    EXPECT_EQ(button("Plain").onClick.listener_count(), 1u);
}

// ---- set-up, creation and the retry ----------------------------------------------------------

class DetectorSetUpTest : public channel_test::ChannelFixture {};

TEST_F(DetectorSetUpTest, EitherManagerBringsTheOther) {
    tw.launch({{"Entry", [](engine::World& w, engine::Scene&) {
                    engine::GameObject& a = w.create_object("Anything");
                    // A position away from the origin, so the zeros checked at the end prove that
                    // the set-up moved the object back.
                    a.transform().set_position({1, 2, 3});
                    a.add_component<ShowADManager>();
                    w.create_object("Other").add_component<ZelkADManager>();
                }}});
    // Adding either component logs its own line and then that of the partner it brings: detector
    // and manager for the first object, manager and detector for the second.
    EXPECT_EQ(log_lines().at(0), "按钮检测器已就绪");
    EXPECT_EQ(log_lines().at(1), "广告管理器已就绪");
    EXPECT_EQ(log_lines().at(2), "广告管理器已就绪");
    EXPECT_EQ(log_lines().at(3), "按钮检测器已就绪");
    // Both objects became "Zelk_ADManager"; the second destroyed itself at creation.
    tw.frames(1);
    const std::vector<ShowADManager*> detectors =
        world().find_objects_of_type<ShowADManager>(engine::IncludeInactive::Yes);
    const std::vector<ZelkADManager*> managers =
        world().find_objects_of_type<ZelkADManager>(engine::IncludeInactive::Yes);
    ASSERT_EQ(detectors.size(), 1u);
    ASSERT_EQ(managers.size(), 1u);
    // Equal addresses show that the surviving pair sits on one object, and not that one half of
    // each object was left.
    EXPECT_EQ(&detectors[0]->game_object(), &managers[0]->game_object());
    EXPECT_EQ(detectors[0]->game_object().name(), "Zelk_ADManager");
    EXPECT_EQ(detectors[0]->transform().position().x, 0);
    EXPECT_EQ(detectors[0]->transform().position().y, 0);
    EXPECT_EQ(detectors[0]->transform().position().z, 0);
}

TEST_F(DetectorSetUpTest, WithNoSceneLoadedItRetriesEveryHalfSecond) {
    // No scene is loaded yet, so the check made at creation fails and queues a retry.
    world().create_object("Zelk_ADManager").add_component<ShowADManager>();
    EXPECT_EQ(count_log("检测场景加载是否完成"), 1);
    tw.seconds(1.05);
    // One check at creation, then one at 0.5 and one at 1.0 seconds: 3 within 1.05 seconds.
    EXPECT_EQ(count_log("检测场景加载是否完成"), 3);

    tw.launch({{"Entry", [](engine::World& w, engine::Scene&) { make_button(w, "Late"); }}});
    EXPECT_EQ(count_log("新场景已加载，场景名字Entry"), 1);
    EXPECT_EQ(object("Late").get_component<engine::Button>()->onClick.listener_count(), 1u);
    // Wired now: the retry already queued finds the scene wired and queues no other.
    tw.clear_trace();
    // The retry queued before the launch falls due at about 1.5 seconds, inside this window. It
    // logs its check but wires nothing and queues no successor, so the window after it stays
    // empty.
    tw.seconds(1.05);
    EXPECT_EQ(count_log("检测场景加载是否完成"), 1);
    EXPECT_EQ(count_log("新场景已加载，场景名字Entry"), 0);
    tw.clear_trace();
    tw.seconds(1.05);
    EXPECT_EQ(count_log("检测场景加载是否完成"), 0);
}

// ---- the per-element components ------------------------------------------------------------

class ClickADTest : public channel_test::ChannelFixture {
protected:
    // The fields are set after the component is added, so it has to read them at the press and not
    // at its creation.
    channel_ads::ClickAD& element(ADClass type, int threshold) {
        auto& c = world().create_ui_object("AdElement").add_component<channel_ads::ClickAD>();
        c._adtype = type;
        c.弹出广告的点击次数 = threshold;
        return c;
    }
};

TEST_F(ClickADTest, ThresholdAndMethodName) {
    struct Case {
        ADClass type;
        int threshold;
        int presses;
        Strings requests;
    };
    // The element skips as many presses as the threshold, asks on the next one and starts counting
    // again. With 2, presses 1 and 2 are silent and press 3 asks, so 6 presses give 2 requests;
    // with 0 each press asks. The type's name is the host method that is called.
    const std::vector<Case> cases = {
        {ADClass::ShowADOnAnyWhere, 0, 2, {"ShowADOnAnyWhere", "ShowADOnAnyWhere"}},
        {ADClass::ShowTestTable, 0, 1, {"ShowTestTable"}},
        {ADClass::ShowOV, 0, 1, {"ShowOV"}},
        {ADClass::ShowTestNative, 2, 2, {}},
        {ADClass::ShowVIVO, 2, 3, {"ShowVIVO"}},
        {ADClass::ShowOPPO, 2, 6, {"ShowOPPO", "ShowOPPO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(channel_ads::ADClass_name(c.type) + std::string(" threshold ") + std::to_string(c.threshold));
        tw.clear_trace();
        channel_ads::ClickAD& ad = element(c.type, c.threshold);
        for (int i = 0; i < c.presses; ++i) press("AdElement");
        EXPECT_EQ(host_calls(), c.requests);
        // press() looks the element up by name and each row uses the same one, so the old element
        // must be gone before the next is made. The frame completes the destruction.
        world().destroy(ad.game_object());
        tw.frames(1);
    }
}

TEST_F(ClickADTest, ClickADFailsSilentlyAndOVClickADLogs) {
    host.remove_method("ShowTestTable");
    element(ADClass::ShowTestTable, 0);
    press("AdElement");
    // The attempt is recorded although the host lacks the method, and no log line follows; this is
    // the silent half of the comparison.
    EXPECT_EQ(host_calls(), Strings{"ShowTestTable"});
    EXPECT_TRUE(log_lines().empty());

    tw.clear_trace();
    world().create_ui_object("OvElement").add_component<channel_ads::OV_ClickAD>();
    // A press on this component alone asks for nothing. Its requests go through the static
    // ShowAD(), which takes the host method's name and logs when that method is missing.
    press("OvElement");
    EXPECT_TRUE(host_calls().empty());
    channel_ads::OV_ClickAD::ShowAD("ShowTestTable");
    channel_ads::OV_ClickAD::ShowAD("ShowOPPO");
    EXPECT_EQ(host_calls(), (Strings{"ShowTestTable", "ShowOPPO"}));
    EXPECT_EQ(log_lines(), Strings{"接口：ShowTestTable没有实现。"});
}

// ---- the shipped asset -----------------------------------------------------------------------

class ShippedListTest : public channel_test::ChannelFixture {
protected:
    // Static because its result is passed to the base class constructor, which runs before this
    // object's own part exists.
    static engine::WorldConfig shipped() {
        engine::WorldConfig config;
        config.assets_folder = WF_SOURCE_DIR "/assets";
        return config;
    }
    ShippedListTest() : ChannelFixture(shipped()) {}
};

TEST_F(ShippedListTest, NineListsInTypeOrderWithTheStartButtonExempt) {
    const auto list = channel_ads::load_btn_manager();
    ASSERT_NE(list, nullptr);
    // Checked with ASSERT because the loop below indexes the lists up to this count.
    ASSERT_EQ(list->按钮列表.size(), std::size_t(channel_ads::kADTypeCount));
    const nlohmann::json* data = world().resources().load_data("btnManager");
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < channel_ads::kADTypeCount; ++i) {
        // The data is const, so operator[] adds no missing key; the keys must be present. The
        // position in the file has to equal the enum value, since the lists are picked by index. A
        // reordered file would give buttons the wrong ads.
        EXPECT_EQ((*data)["按钮列表"][std::size_t(i)]["name"], channel_ads::ADType_name(ADType(i)));
        EXPECT_EQ((*data)["按钮列表"][std::size_t(i)]["m_adType"], i);
        // "StartButton" must be in the no-ad list and absent from the other eight, so the one
        // comparison checks both.
        EXPECT_EQ(list->按钮列表[std::size_t(i)].Contains("StartButton"), i == int(ADType::不接广告的按钮));
    }
}

}  // namespace
