// The panels' ui events: a PanelTrace follows its object on and off screen however that happens
// (itself, a parent, its scene, the launch's end), names the showing it was given before it came
// to life, and records a renamed showing as the old one hidden and the new one shown; UiShowing
// records a showing once, whatever the number of calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "game/shared/ui_trace.h"
#include "test_world.h"
#include "trace_lines.h"

namespace {

using Strings = std::vector<std::string>;

// Keeps the ui events and turns each into a line such as `tip shown "第一"`: panel, what happened,
// then the quoted arguments.
Strings ui(const std::vector<engine::TraceEvent>& events) {
    return wf_test::trace_lines(events, engine::TraceKind::Ui);
}

TEST(PanelTrace, FollowsItsObjectOnAndOffScreenHoweverThatHappens) {
    wf_test::TestWorld tw;
    // Filled in by the launch callback through a reference. It belongs to the scene "Menu", so
    // nothing uses it after "Other" is loaded.
    engine::GameObject* panel = nullptr;
    tw.launch({{"Menu",
                [&panel](engine::World& w, engine::Scene&) {
                    engine::GameObject& canvas = w.create_object("Canvas");
                    panel = &w.create_object("Panel", &canvas.transform());
                    panel->set_active(false);
                }},
               {"Other", [](engine::World&, engine::Scene&) {}}});
    tw.frames(1);
    ASSERT_NE(shared::trace_panel(panel, "welcome"), nullptr);
    EXPECT_EQ(ui(tw.trace()), Strings{}) << "put on a hidden panel, it records nothing";

    panel->set_active(true);
    // Setting the flag it already has must not record a second showing.
    panel->set_active(true);
    engine::GameObject& canvas = panel->transform().parent()->game_object();
    canvas.set_active(false);  // the panel keeps its own flag but leaves the screen
    canvas.set_active(true);
    tw.frames(3);
    // The first line comes from the panel's own flag, the next two from its parent going off and
    // on. The three frames that follow add nothing, so a panel that simply stays up is not
    // recorded again.
    EXPECT_EQ(ui(tw.trace()), (Strings{"welcome shown", "welcome hidden", "welcome shown"}));

    // Nobody hides the panel here. Leaving its scene alone has to produce the fourth line.
    tw->load_scene("Other");
    tw.frames(1);
    EXPECT_EQ(ui(tw.trace()), (Strings{"welcome shown", "welcome hidden", "welcome shown", "welcome hidden"}));
}

TEST(PanelTrace, OnAPanelThatIsUpItRecordsTheShowingAtOnceUnderItsName) {
    wf_test::TestWorld tw;
    tw.launch({{"Menu", [](engine::World& w, engine::Scene&) { w.create_object("Panel"); }}});
    tw.frames(1);
    engine::GameObject* panel = tw->find("Panel");
    shared::PanelTrace* trace = shared::trace_panel(panel, "tip", {"第一"});
    // No frame runs between the call and this check, so the event is recorded inside trace_panel
    // and not at the next update.
    EXPECT_EQ(ui(tw.trace()), Strings{"tip shown \"第一\""});
    // A second call returns the trace the panel already has; the comparison further down shows
    // that it recorded nothing new either.
    EXPECT_EQ(shared::trace_panel(panel, "tip", {"第一"}), trace) << "one per panel";
    trace->set_showing("reminder", {"提醒"});
    // The same name and arguments again: no event, so the list below has one hiding and one
    // showing for the rename, not two pairs.
    trace->set_showing("reminder", {"提醒"});
    EXPECT_EQ(ui(tw.trace()), (Strings{"tip shown \"第一\"", "tip hidden", "reminder shown \"提醒\""}));
    EXPECT_EQ(trace->panel(), "reminder");
    EXPECT_TRUE(trace->on_screen());
    EXPECT_EQ(shared::trace_panel(nullptr, "tip"), nullptr);
}

TEST(PanelTrace, APanelUpWhenTheLaunchEndsIsHiddenWithIt) {
    // Created outside the inner block because the last event is recorded while the world is being
    // taken down. By then the world's own trace can no longer be asked, but the shared sink still
    // holds the events.
    auto sink = std::make_shared<engine::MemoryTraceSink>();
    {
        wf_test::TestWorld tw;
        tw.launch({{"Menu", [](engine::World& w, engine::Scene&) { w.create_object("Panel"); }}});
        tw->trace().add_sink(sink);
        tw.frames(1);
        shared::trace_panel(tw->find("Panel"), "daily_reward");
    }
    EXPECT_EQ(ui(sink->events()), (Strings{"daily_reward shown", "daily_reward hidden"}));
}

TEST(UiShowing, RecordsEachShowingOnceAndItsHidingOnce) {
    wf_test::TestWorld tw;
    shared::UiShowing showing;
    // Hiding before anything was shown records nothing: the list below starts with a showing.
    showing.hide(tw.world());
    showing.show(tw.world(), "ad_loading", {"GP"});
    showing.show(tw.world(), "ad_loading", {"GP"});
    // The same panel with another argument counts as a new showing, so "GP" is recorded as hidden
    // before "EXIT" is shown.
    showing.show(tw.world(), "ad_loading", {"EXIT"});
    EXPECT_EQ(showing.panel(), "ad_loading");
    showing.hide(tw.world());
    showing.hide(tw.world());
    EXPECT_FALSE(showing.on_screen());
    const std::vector<engine::TraceEvent> events = tw.events(engine::TraceKind::Ui);
    EXPECT_EQ(ui(events), (Strings{"ad_loading shown \"GP\"", "ad_loading hidden", "ad_loading shown \"EXIT\"",
                                   "ad_loading hidden"}));
    // Stops the test here if the count is off, since the next lines index into the list.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[1].args.empty()) << "a hiding carries nothing";
    EXPECT_EQ(events[0].detail, "shown");
}

}  // namespace
