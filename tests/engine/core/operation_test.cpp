// Operations: every entry of a name table can be called with a list of typed arguments and gives
// its result, as a scene's binding calls it; overloads share a name, static functions need no
// object, and messages still reach only the entries of none or one parameter. Classes registered
// by name give their static operations without an object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/behaviour_classes.h"
#include "test_world.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::MethodArgument;
using engine::MethodTable;
using engine::OperationArgument;
using testing::ElementsAre;
using testing::IsEmpty;
using wf_test::TestWorld;

// Covers the shapes an entry can have: overloads, an object parameter, an action, a result, static
// functions. ShowTip and Wait record themselves in `calls`; the methods that return a value do
// not, as tests check the result itself.
class Panel : public Behaviour {
public:
    std::vector<std::string> calls;
    void ShowTip(const std::string& info) { calls.push_back("ShowTip(" + info + ")"); }
    void ShowTip(const std::string& info, int delay) {
        calls.push_back("ShowTip(" + info + "," + std::to_string(delay) + ")");
    }
    void Wait(GameObject& go, const std::string& method) { calls.push_back("Wait(" + go.name() + "," + method + ")"); }
    void Later(std::function<void()> action) { m_action = std::move(action); }
    float Volume(float scale) const { return scale * 2; }
    static bool IsShort(const std::string& text) { return text.size() < 3; }
    static int Count() { return 7; }
    // Keeps the action after running it, so each call runs it again. The check is needed because
    // calling an empty std::function throws.
    void RunLater() {
        if (m_action) m_action();
    }

    // Static, so the table can be read and registered without a Panel; methods() returns this same
    // object, so there is one address for the class.
    static const MethodTable& method_table() {
        // The two casts pick an overload, as &Panel::ShowTip alone is ambiguous. Entries keep this
        // order, which makes the one-parameter ShowTip overload 0 and the two-parameter one
        // overload 1.
        static const auto table = MethodTable::of<Panel>({
            {"ShowTip", static_cast<void (Panel::*)(const std::string&)>(&Panel::ShowTip)},
            {"ShowTip", static_cast<void (Panel::*)(const std::string&, int)>(&Panel::ShowTip)},
            {"Wait", &Panel::Wait},
            {"Later", &Panel::Later},
            {"Volume", &Panel::Volume},
            {"IsShort", &Panel::IsShort},
            {"Count", &Panel::Count},
        });
        return table;
    }
    const MethodTable& methods() const override { return method_table(); }

private:
    std::function<void()> m_action;
};

class OperationTest : public testing::Test {
protected:
    // Picks the entry by its place among those of the same name. EXPECT_GT records a failure and
    // goes on, and the ASSERT forms cannot be used in a function that returns a value, so the
    // early return is what keeps the index in range.
    engine::OperationOutcome call(const char* name, std::vector<OperationArgument> args, std::size_t overload = 0) {
        const auto entries = panel.methods().operations(name);
        EXPECT_GT(entries.size(), overload) << name;
        if (entries.size() <= overload) return {};
        return entries[overload]->operate(&panel, args);
    }

    // Members are built in this order, and each initialiser uses the one before it: the object
    // needs the world, the panel needs the object.
    TestWorld world{{}, wf_test::DataFolder::None};
    GameObject& go = world->create_object("Tips");
    Panel& panel = go.add_component<Panel>();
};

// A signature shows a result only when there is one and does not show that a function is static;
// is_static tells that.
TEST_F(OperationTest, SignaturesNameTheParametersAndTheResult) {
    std::vector<std::string> signatures;
    for (const auto& e : Panel::method_table().entries()) signatures.push_back(e.signature());
    EXPECT_THAT(signatures,
                ElementsAre("ShowTip(string)", "ShowTip(string, int)", "Wait(object, string)", "Later(action)",
                            "Volume(float) -> float", "IsShort(string) -> bool", "Count() -> int"));
    EXPECT_TRUE(Panel::method_table().operations("IsShort")[0]->is_static);
    EXPECT_FALSE(Panel::method_table().operations("Volume")[0]->is_static);
    EXPECT_EQ(Panel::method_table().operations("ShowTip").size(), 2u);
}

TEST_F(OperationTest, TypedArgumentsReachTheirParametersAndResultsComeBack) {
    struct Case {
        const char* name;
        std::vector<OperationArgument> args;
        std::size_t overload;
        bool called;
        MethodArgument result;
        const char* refused;
    };
    // An int is accepted for a float, so Volume(2) gives 2 * 2 = 4.0, but text is not read as a
    // number, nor a bool as a float, nor a name as an object. A refused call has an empty result
    // and the whole reason in `refused`.
    const std::vector<Case> cases = {
        {"ShowTip", {std::string("a")}, 0, true, {}, ""},
        {"ShowTip", {std::string("a"), 3}, 1, true, {}, ""},
        {"ShowTip",
         {std::string("a"), std::string("3")},
         1,
         false,
         {},
         "ShowTip takes (string, int); argument 2 is \"3\", not an int"},  // typed: text is no number here
        {"ShowTip", {3}, 0, false, {}, "ShowTip takes (string); argument 1 is 3, not a string"},
        {"ShowTip", {}, 0, false, {}, "ShowTip takes (string); it was given 0 arguments"},
        {"ShowTip", {std::string("a"), 1, 2}, 1, false, {}, "ShowTip takes (string, int); it was given 3 arguments"},
        {"Volume", {0.25f}, 0, true, 0.5f, ""},
        {"Volume", {2}, 0, true, 4.0f, ""},  // an int for a float
        {"Volume", {true}, 0, false, {}, "Volume takes (float); argument 1 is true, not a float"},
        {"IsShort", {std::string("ab")}, 0, true, true, ""},
        {"IsShort", {std::string("abcd")}, 0, true, false, ""},
        {"Count", {}, 0, true, 7, ""},
        {"Wait", {&go, std::string("Done")}, 0, true, {}, ""},
        {"Wait",
         {std::string("Tips"), std::string("Done")},
         0,
         false,
         {},
         "Wait takes (object, string); argument 1 is \"Tips\", not an object"},
    };
    for (const Case& c : cases) {
        // `c` refers to the element itself, so its address minus data() is its index: the accepted
        // Wait call is #12.
        SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(&c - cases.data()));
        const engine::OperationOutcome out = call(c.name, c.args, c.overload);
        EXPECT_EQ(out.called, c.called);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.refused, c.refused);
    }
    // Only the accepted ShowTip and Wait calls are listed, which shows that a refusal comes before
    // the method is run.
    EXPECT_THAT(panel.calls, ElementsAre("ShowTip(a)", "ShowTip(a,3)", "Wait(Tips,Done)"));
}

TEST_F(OperationTest, AnActionIsKeptAndRunLater) {
    int runs = 0;
    // `called` is true once Later has stored the action, although the action itself has not run
    // yet.
    ASSERT_TRUE(call("Later", {engine::MethodAction([&] { ++runs; })}).called);
    EXPECT_EQ(runs, 0);
    panel.RunLater();
    panel.RunLater();
    EXPECT_EQ(runs, 2);
}

TEST_F(OperationTest, AStaticOperationNeedsNoObject) {
    const auto entries = Panel::method_table().operations("IsShort");
    const std::vector<OperationArgument> args{std::string("x")};
    EXPECT_EQ(entries[0]->operate(nullptr, args).result, MethodArgument(true));
}

// Messages and invocations reach the entry of none or one parameter; a name whose entries all take
// more (or return a value) is no message receiver.
TEST_F(OperationTest, MessagesReachOnlyEntriesOfNoneOrOneParameter) {
    // "hello" goes to the one-parameter overload though the name has two. Wait is ruled out by its
    // two parameters and IsShort, which has just one, by its bool result.
    go.send_message("ShowTip", std::string("hello"));
    EXPECT_THAT(panel.calls, ElementsAre("ShowTip(hello)"));
    EXPECT_EQ(panel.methods().find("ShowTip")->parameters.size(), 1u);
    EXPECT_EQ(panel.methods().find("Wait"), nullptr);
    EXPECT_EQ(panel.methods().find("IsShort"), nullptr);
    EXPECT_FALSE(go.send_message("Wait", std::string("x")));
}

// Lookup gives back the address that was registered, not a copy of the table, and the name is
// case-sensitive. The list is checked with Contains, as other classes may be registered too.
TEST(BehaviourClasses, AClassIsFoundByItsName) {
    engine::register_behaviour_class("OperationTestPanel", Panel::method_table());
    EXPECT_EQ(engine::find_behaviour_class("OperationTestPanel"), &Panel::method_table());
    EXPECT_EQ(engine::find_behaviour_class("operationtestpanel"), nullptr);
    EXPECT_THAT(engine::behaviour_class_names(), testing::Contains("OperationTestPanel"));
}

}  // namespace
