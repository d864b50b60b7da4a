/*
 * Presses UI objects under a canvas and checks three outcomes: the bool that press() returns, the
 * click count kept by a button listener, and the ordered list of pointer calls that a probe
 * component writes. The fixture builds a panel with one button in it, and the tests change that
 * tree before or between presses. A press starts at the given object and goes up to the nearest
 * one with an enabled handler, so several tests put handlers at different levels and check which
 * one answered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

// Records the pointer calls it gets into a shared list.
class PointerProbe : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    // The list is a local of the test while the probe lives in the fixture's world, so nothing may
    // be pressed once the test body has returned.
    PointerProbe(std::vector<std::string>& calls, std::string label) : m_calls(&calls), m_label(std::move(label)) {}
    std::function<void()> on_down;

    void on_pointer_down(const PointerEventData& e) override {
        // pointer_press names the object whose handler took the press, which can be an ancestor of
        // the one pressed: Icon when Badge inside it is pressed.
        m_calls->push_back(m_label + ".down@" + e.pointer_press->name());
        // Runs after the call is recorded, so a hook that hides the object still leaves its down
        // in the list.
        if (on_down) on_down();
    }
    void on_pointer_up(const PointerEventData&) override { m_calls->push_back(m_label + ".up"); }
    void on_pointer_click(const PointerEventData& e) override {
        // pointer_enter keeps the object that was pressed, so this reads Badge where the down
        // reads Icon.
        m_calls->push_back(m_label + ".click from " + e.pointer_enter->name());
    }

private:
    std::vector<std::string>* m_calls;
    std::string m_label;
};

class PressTest : public UiFixture {
public:
    PressTest() {
        panel = &ui("Panel");
        button_object = &ui("Start", panel);
        button = &button_object->add_component<Button>();
        button->onClick.add_listener([this] { ++clicks; });
    }

    GameObject* panel = nullptr;
    GameObject* button_object = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

struct PressCase {
    const char* name;
    std::function<void(PressTest&)> arrange;
    // Expected both as the result of press() and as one click or none.
    bool reached;
};

class PressGate : public PressTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressGate, ReachesTheListenersOnlyWhenActiveEnabledAndInteractable) {
    GetParam().arrange(*this);
    EXPECT_EQ(press(*button_object), GetParam().reached);
    EXPECT_EQ(clicks, GetParam().reached ? 1 : 0);
    // A refused press says nothing itself; the caller decides what it means.
    EXPECT_TRUE(log_lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressGate,
    ::testing::Values(
        PressCase{"ActiveEnabledInteractable", [](PressTest&) {}, true},
        PressCase{"InactiveParent", [](PressTest& t) { t.panel->set_active(false); }, false},
        PressCase{"InactiveSelf", [](PressTest& t) { t.button_object->set_active(false); }, false},
        PressCase{"DisabledButton", [](PressTest& t) { t.button->set_enabled(false); }, false},
        PressCase{"NotInteractable", [](PressTest& t) { t.button->set_interactable(false); }, false},
        PressCase{"GroupAboveNotInteractable",
                  [](PressTest& t) { t.panel->add_component<CanvasGroup>().set_interactable(false); }, false},
        PressCase{"GroupOnCanvasNotInteractable",
                  [](PressTest& t) { t.canvas_object->add_component<CanvasGroup>().set_interactable(false); }, false},
        PressCase{"DisabledGroupHasNoEffect",
                  [](PressTest& t) {
                      // The group alone would refuse the press, as in GroupAboveNotInteractable;
                      // switching it off must let the press through again.
                      auto& g = t.panel->add_component<CanvasGroup>();
                      g.set_interactable(false);
                      g.set_enabled(false);
                  },
                  true},
        PressCase{"GroupIgnoringParentsOverridesThem",
                  [](PressTest& t) {
                      // The canvas group refuses, but the panel's own group is left interactable
                      // and keeps the one above it from counting.
                      t.canvas_object->add_component<CanvasGroup>().set_interactable(false);
                      t.panel->add_component<CanvasGroup>().set_ignore_parent_groups(true);
                  },
                  true},
        PressCase{"GroupNotBlockingRaycasts",
                  [](PressTest& t) { t.panel->add_component<CanvasGroup>().set_blocks_raycasts(false); }, false},
        PressCase{"DisabledCanvas", [](PressTest& t) { t.canvas->set_enabled(false); }, false},
        PressCase{"ReactivatedParent",
                  [](PressTest& t) {
                      t.panel->set_active(false);
                      t.panel->set_active(true);
                  },
                  true}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(PressTest, QueuedPressIsDeliveredInTheInputStepOfTheNextFrame) {
    world.queue_input([this] { press(*button_object); });
    EXPECT_EQ(clicks, 0);
    world.step_frame();
    EXPECT_EQ(clicks, 1);
    // A second frame shows that the queued call ran once and was not kept.
    world.step_frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressTest, PressOnALabelGoesUpToItsButton) {
    GameObject& label = ui("Label", button_object);
    label.add_component<Text>().set_text("进入游戏");
    EXPECT_TRUE(press(label));
    EXPECT_EQ(clicks, 1);

    // With the button switched off the press finds no handler above the label.
    button->set_enabled(false);
    EXPECT_FALSE(press(label));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressTest, ANonInteractableButtonStillCatchesThePressOfItsLabel) {
    std::vector<std::string> calls;
    // Stands above the button, so it would record a press that went past it.
    panel->add_component<PointerProbe>(calls, "panel");
    GameObject& label = ui("Label", button_object);
    button->set_interactable(false);
    // The button is the nearest handler of every kind; it refuses, and the panel behind it gets
    // nothing, not even the pointer down.
    EXPECT_FALSE(press(label));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(calls.empty());

    button->set_interactable(true);
    EXPECT_TRUE(press(label));
    EXPECT_EQ(clicks, 1);
    // An accepted press stops at the button as well, so the panel still has nothing.
    EXPECT_TRUE(calls.empty());
}

TEST_F(PressTest, PointerHandlersRunDownUpClickOnTheNearestObjectThatHasThem) {
    std::vector<std::string> calls;
    GameObject& icon = ui("Icon", panel);
    icon.add_component<PointerProbe>(calls, "icon");
    GameObject& badge = ui("Badge", &icon);

    EXPECT_TRUE(press(badge));
    EXPECT_EQ(calls, (std::vector<std::string>{"icon.down@Icon", "icon.up", "icon.click from Badge"}));
}

TEST_F(PressTest, DisabledHandlerIsPassedOverAndInactiveObjectGetsNothing) {
    std::vector<std::string> calls;
    GameObject& icon = ui("Icon", panel);
    auto& probe = icon.add_component<PointerProbe>(calls, "icon");
    probe.set_enabled(false);
    EXPECT_FALSE(press(icon));
    probe.set_enabled(true);
    // The probe is enabled again, so the second refusal comes from the inactive object alone.
    icon.set_active(false);
    EXPECT_FALSE(press(icon));
    EXPECT_TRUE(calls.empty());
}

TEST_F(PressTest, HandlerThatHidesItsObjectOnPointerDownStopsTheClick) {
    std::vector<std::string> calls;
    GameObject& icon = ui("Icon", panel);
    auto& probe = icon.add_component<PointerProbe>(calls, "icon");
    probe.on_down = [&] { icon.set_active(false); };
    // True because the down was delivered, although the up and the click never arrive; the result
    // does not promise a click.
    EXPECT_TRUE(press(icon));
    EXPECT_EQ(calls, (std::vector<std::string>{"icon.down@Icon"}));
}

TEST_F(PressTest, EveryHandlerOnTheObjectGetsTheClickEvenBesideANonInteractableButton) {
    std::vector<std::string> calls;
    button_object->add_component<PointerProbe>(calls, "probe");
    button->set_interactable(false);
    // The probe takes the click, so the press counts as delivered although the button beside it
    // refuses; with the button alone the same press returns false.
    EXPECT_TRUE(press(*button_object));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(calls.back(), "probe.click from Start");
}

TEST_F(PressTest, DeadHandleReachesNothing) {
    Ref<GameObject> handle(button_object);
    EXPECT_TRUE(press(handle));
    // From here on button_object and button must not be used; the handle is what can still be
    // asked about the object.
    world.destroy(*button_object);
    world.step_frame();
    EXPECT_FALSE(press(handle));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui_test
