/*
 * Checks when a toggle reports a change, when the player's input is refused, and how a group keeps
 * its members exclusive. Tests build toggles through one helper that wires each to a list of
 * reported states, then drive them either by the setter or by the input helpers. The two paths
 * differ: the helpers respect interactability and visibility and return whether the toggle was
 * reached, while the setter ignores those gates.
 */
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_input.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

class ToggleTest : public UiFixture {
protected:
    // The initial state is set silently before the listener is added, so the list starts empty.
    // The listener keeps a reference to the caller's vector, which must therefore outlive any
    // change the toggle reports.
    Toggle& make(const char* name, std::vector<bool>& changes, bool on) {
        GameObject& go = ui(name);
        auto& t = go.add_component<Toggle>();
        t.set_is_on_without_notify(on);
        t.onValueChanged.add_listener([&changes](bool v) { changes.push_back(v); });
        return t;
    }
};

TEST_F(ToggleTest, ValueChangedIsRaisedOnlyOnARealChange) {
    std::vector<bool> changes;
    Toggle& t = make("Music", changes, true);
    t.set_is_on(true);
    t.set_is_on(false);
    t.set_is_on(false);
    t.set_is_on_without_notify(true);
    EXPECT_TRUE(t.is_on());
    // The silent write has already turned it on, so this call changes nothing and the single false
    // stays the only report.
    t.set_is_on(true);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(ToggleTest, PressFlipsAndSetToggleActsOnlyWhenTheStateDiffers) {
    std::vector<bool> changes;
    Toggle& t = make("Music", changes, true);
    GameObject& go = t.game_object();
    EXPECT_TRUE(press(go));
    EXPECT_TRUE(press(go));
    EXPECT_TRUE(set_toggle(go, true));  // already on: reached, nothing raised
    EXPECT_TRUE(set_toggle(go, false));
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

TEST_F(ToggleTest, NonInteractableOrHiddenToggleCannotBeOperated) {
    std::vector<bool> changes;
    Toggle& t = make("Music", changes, true);
    GameObject& go = t.game_object();
    t.set_interactable(false);
    EXPECT_FALSE(set_toggle(go, false));
    EXPECT_FALSE(press(go));
    // Each gate is lifted before the next is tried, so every refusal has one cause: the toggle
    // itself, then the canvas group, then the inactive object.
    t.set_interactable(true);
    go.add_component<CanvasGroup>().set_interactable(false);
    EXPECT_FALSE(set_toggle(go, false));
    go.get_component<CanvasGroup>()->set_interactable(true);
    go.set_active(false);
    EXPECT_FALSE(set_toggle(go, false));
    EXPECT_TRUE(t.is_on());
    EXPECT_TRUE(changes.empty());
    // Code may still set it directly; only the player's path is gated.
    t.set_is_on(false);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(ToggleTest, GroupTurnsTheOthersOffAndKeepsOneOn) {
    GameObject& group_object = ui("Options");
    auto& group = group_object.add_component<ToggleGroup>();
    std::vector<bool> a_changes, b_changes;
    Toggle& a = make("A", a_changes, true);
    Toggle& b = make("B", b_changes, false);
    a.set_group(&group);
    b.set_group(&group);

    // Pressing b turns it on and makes the group switch a off, and a's own listener hears of that
    // too.
    EXPECT_TRUE(press(b.game_object()));
    EXPECT_FALSE(a.is_on());
    EXPECT_TRUE(b.is_on());
    EXPECT_EQ(a_changes, (std::vector<bool>{false}));
    EXPECT_EQ(b_changes, (std::vector<bool>{true}));

    // The last toggle that is on cannot be switched off by pressing it.
    EXPECT_TRUE(press(b.game_object()));
    // The press above still returned true: the result says that the toggle was reached, not that
    // its state changed.
    EXPECT_TRUE(b.is_on());
    EXPECT_EQ(b_changes, (std::vector<bool>{true}));

    group.set_allow_switch_off(true);
    EXPECT_TRUE(press(b.game_object()));
    EXPECT_FALSE(b.is_on());
    EXPECT_TRUE(group.active_toggles().empty());
}

TEST_F(ToggleTest, JoiningAGroupWhileOnTurnsTheOthersOff) {
    auto& group = ui("Options").add_component<ToggleGroup>();
    std::vector<bool> a_changes, b_changes;
    Toggle& a = make("A", a_changes, true);
    Toggle& b = make("B", b_changes, true);
    a.set_group(&group);
    // Both are on at this point. The toggle that joins later keeps its state and the earlier
    // member gives way.
    b.set_group(&group);
    EXPECT_FALSE(a.is_on());
    EXPECT_TRUE(b.is_on());
    EXPECT_EQ(group.active_toggles(), (std::vector<Toggle*>{&b}));
}

TEST_F(ToggleTest, DestroyedToggleLeavesItsGroup) {
    auto& group = ui("Options").add_component<ToggleGroup>();
    std::vector<bool> changes;
    Toggle& a = make("A", changes, false);
    Toggle& b = make("B", changes, true);
    a.set_group(&group);
    b.set_group(&group);
    world.destroy(b.game_object());
    // The frame step lets the destruction complete before the group is inspected; the reference b
    // must not be used from here on.
    world.step_frame();
    EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{&a}));
    // a starts off, so this is a real change that makes the group deal with its other members.
    a.set_is_on(true);  // must not touch the destroyed toggle
    EXPECT_TRUE(a.is_on());
}

}  // namespace
}  // namespace engine::ui_test
