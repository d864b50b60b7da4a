// Reaching the game's operations by name: `send` delivers an object message as the host activity
// does, `call` runs an operation of a behaviour's name table at once, as a scene's binding would,
// and `expect result` checks what the last call returned.

#include "runner/script/commands/reach.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/behaviour.h"
#include "engine/core/behaviour_classes.h"
#include "engine/core/callback_guard.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "runner/report/report_text.h"
#include "runner/script/command_registry.h"
#include "runner/session/launch_context.h"
#include "standins/host/host_stand_in.h"

namespace runner::commands {
namespace {

// Each command here is a pair of steps: a parse function turns script words into a plain struct
// without touching the game, and an execute function later looks up the named object or class in
// the running launch and acts on it. Failures while parsing go through the reader, failures while
// executing are thrown as CommandFailure, usually with the candidates listed. `call` leaves its
// outcome in a LastCall kept by the launch, and `expect result` reads that same record, so the
// check only means something after a call has completed. Both sides read values through
// read_value, which keeps the written type.
constexpr const char* kArgumentForms = "5, 0.5, true, \"text\", object(NAME) or action(KEY)";
constexpr const char* kResultForms = "5, 0.5, true, \"text\" or nothing";

// ---- typed values -----------------------------------------------------------------------------

// Reads one value; `what` names it in messages. Objects and actions only where `operands` allows.
Value read_value(ScriptReader& r, const char* what, bool operands) {
    // The forms offered in messages follow `operands`, so a script is never told to write
    // object(NAME) where only a result value is accepted.
    const std::string forms = operands ? kArgumentForms : kResultForms;
    if (r.at_end()) r.fail(std::string("missing ") + what + " (" + forms + ")");
    const Token t = r.next();
    Value v;
    // Quotes are tested before the text is looked at, so "5", "true" and "nothing" in quotes stay
    // strings and never reach the number or keyword cases below.
    if (t.quoted) {
        v.type = Value::Type::String;
        v.text = t.text;
        v.written = quote_bytes(t.text);
        return v;
    }
    // Commas get their own message because scripts may write arguments as in C++; any other
    // punctuation cannot start a value.
    if (t.punct) {
        if (t.text == ",") r.fail("arguments are separated by blanks, not commas");
        r.fail(std::string("expected ") + what + " (" + forms + "), found '" + t.text + "'");
    }
    v.written = t.text;
    if (t.text == "true" || t.text == "false") {
        v.type = Value::Type::Bool;
        v.b = t.text == "true";
        return v;
    }
    long long whole = 0;
    // Int is tried before float, since a whole number would also parse as a float and the type
    // decides which operation form accepts it. 5 ends here, while 5.0 falls through to the float
    // case.
    if (parse_integer(t.text, INT32_MIN, INT32_MAX, whole)) {
        v.type = Value::Type::Int;
        v.i = int(whole);
        return v;
    }
    double number = 0;
    if (parse_finite(t.text, number)) {
        // The range is checked before the cast to float, which cannot hold a larger double. The
        // second test catches text made only of digits and signs: it got here because it does not
        // fit an int, and turning it silently into a float would change its type. So 3000000000 is
        // refused, but 3000000000.0 is taken as a float.
        if (std::fabs(number) > double(std::numeric_limits<float>::max()) ||
            t.text.find_first_not_of("+-0123456789") == std::string::npos)  // a whole number past an int
            r.fail(std::string("expected ") + what + " within the range of an int or a float, found '" + t.text + "'");
        v.type = Value::Type::Float;
        v.f = float(number);
        return v;
    }
    // The words object and action are special only when "(" follows; alone they fall to the
    // failure at the end, which reminds the writer to quote a text. The name is kept as text and
    // looked up when the call runs, because no launch is at hand while parsing.
    if (operands && (t.text == "object" || t.text == "action") && r.peek_punct("(")) {
        r.next();
        v.type = t.text == "object" ? Value::Type::Object : Value::Type::Action;
        v.text = r.word(t.text == "object" ? "object name" : "settings key");
        if (!r.peek_punct(")")) r.fail("expected ')' after " + t.text + "(" + v.text + ", found " + r.found());
        r.next();
        // Rebuilt from its parts, since the form spans several tokens and `written` so far holds
        // just the first word.
        v.written = t.text + "(" + v.text + ")";
        return v;
    }
    // Only an expected result can be nothing; as an argument the word is refused, so a call cannot
    // pass an empty value by this route.
    if (t.text == "nothing" && !operands) {
        v.type = Value::Type::Nothing;
        return v;
    }
    r.fail(std::string("expected ") + what + " (" + forms + "), found '" + t.text + "'; a text is written in quotes");
}

// A float result always shows as a float (5.0), so it never reads as the int 5.
std::string describe_result(const engine::MethodArgument& result) {
    if (const int* v = std::get_if<int>(&result)) return std::to_string(*v);
    if (const float* v = std::get_if<float>(&result)) {
        std::string s = format_number(*v);
        // The test looks for a point, an exponent or the letter n, which both "inf" and "nan"
        // contain. A float 5 formatted as "5" becomes "5.0", while "0.5", "1e+20" and "nan" stay
        // as they are.
        if (s.find_first_of(".en") == std::string::npos) s += ".0";
        return s;
    }
    if (const bool* v = std::get_if<bool>(&result)) return *v ? "true" : "false";
    if (const std::string* v = std::get_if<std::string>(&result)) return quote_bytes(*v);
    // What remains is the empty alternative, or one with no written form here.
    return "nothing";
}

// ---- send -------------------------------------------------------------------------------------

// Behaviours of `go` and the entries of `method` in their tables that messages reach.
std::string message_list(engine::GameObject& go) {
    // Each entry goes on its own indented line that starts with a line break, so the list can be
    // appended directly to a message; an empty string means there is nothing to list, and send
    // words its failure accordingly.
    std::string list;
    for (engine::Behaviour* b : go.get_components<engine::Behaviour>())
        for (const auto& e : b->methods().entries())
            if (e.call || e.start) list += "\n    " + engine::class_name_of(*b) + "." + e.signature();
    return list;
}

// Both checks come before anything is scheduled, so a mistyped object or method fails on this line
// with suggestions and no frame runs.
void send(LaunchContext& launch, const Send& s) {
    const std::string& object = s.object;
    const std::string& method = s.method;
    engine::GameObject* target = launch.world().find(object);
    if (!target) {
        std::string message = "no active object is named '" + object + "'";
        // This second search also finds inactive objects, which separates a wrong name from an
        // object that exists but is switched off. Only if it finds none are similar names
        // suggested.
        const std::vector<engine::GameObject*> there = launch.find_objects(object);
        if (!there.empty())
            message += " (" + LaunchContext::path_of(*there.front()) +
                       " is there but inactive: the host's messages reach active objects only)";
        else if (const std::string similar = launch.similar_objects(object, true); !similar.empty())
            message += "; active objects with a similar name:" + similar;
        throw CommandFailure{message};
    }
    // One behaviour that lists the method is enough, because the message goes to the object and
    // not to a chosen behaviour.
    bool listed = false;
    for (engine::Behaviour* b : target->get_components<engine::Behaviour>())
        listed = listed || b->methods().find(method) != nullptr;
    if (!listed) {
        const std::string list = message_list(*target);
        throw CommandFailure{"no behaviour of '" + object + "' takes the message '" + method + "'" +
                             (list.empty() ? " (it takes no messages)" : "; it takes:" + list)};
    }
    // The message has to be scheduled before the frame is stepped: it is delivered during a frame,
    // so in the other order the command would end with the message still waiting.
    launch.host().schedule_answer(object, method, s.value);
    launch.world().step_frame();
}

// The value stays plain text, unlike the typed arguments of `call`: 5 and "5" both give the text
// 5, and a missing value leaves the empty string from the struct.
Send parse_send(ScriptReader& r) {
    Send s;
    s.object = r.word("object name");
    s.method = r.word("method name");
    // Catches METHOD(VALUE) early, where the bare "(" would otherwise be reported as a bad value
    // without saying how to write it.
    if (r.peek_punct("("))
        r.fail("a method name takes no parentheses: write send OBJECT METHOD VALUE, the value after a blank");
    if (r.at_end()) return s;
    const Token v = r.next();
    if (v.punct) r.fail("expected the message's value (a word or a quoted text), found '" + v.text + "'");
    s.value = v.text;
    return s;
}

// ---- call -------------------------------------------------------------------------------------

Call parse_call(ScriptReader& r) {
    Call call;
    call.target = r.word("object or class name");
    call.method = r.word("method name");
    if (r.peek_punct("("))
        r.fail("a method name takes no parentheses: write call " + call.target + " " + call.method +
               " and its arguments after it, separated by blanks (" + kArgumentForms + ")");
    // The split is at the last dot, so everything before it counts as the class: A.B.Run gives
    // class A.B and method Run. The class part is copied out first because the next line
    // overwrites the method.
    if (const std::size_t dot = call.method.rfind('.'); dot != std::string::npos) {
        call.class_name = call.method.substr(0, dot);
        call.method = call.method.substr(dot + 1);
        // Refuses a dot at either end, such as ".Run" or "Run.". An empty class name must not get
        // through, since it means any behaviour of the target.
        if (call.class_name.empty() || call.method.empty())
            r.fail("expected METHOD or Class.Method, found '" + call.class_name + "." + call.method + "'");
    }
    while (!r.at_end()) call.arguments.push_back(read_value(r, "an argument", true));
    return call;
}

// An entry that may take the call, with the behaviour it belongs to (null through a class).
struct Candidate {
    // Null tells the operation that there is no instance; call also compares this pointer to see
    // whether two candidates belong to different behaviours.
    engine::Behaviour* self = nullptr;
    std::string class_name;
    // Borrowed from the method table, not owned. Candidates are built and used within one call and
    // must not be kept beyond it.
    const engine::MethodTable::Entry* entry = nullptr;
};

// Overloads appear once each with their signature, so the reader can tell the forms apart.
std::string operation_list(const std::vector<Candidate>& all) {
    std::string list;
    for (const Candidate& k : all) list += "\n    " + k.class_name + "." + k.entry->signature();
    return list;
}

// Every operation of the target: the behaviours of the one object it names, or else the static
// operations of the class it names.
std::vector<Candidate> operations_of(LaunchContext& launch, const Call& d, std::string& target_path) {
    // The way this returns carries meaning: target_path is filled only when an object was found,
    // and call takes an empty path to mean that a class was named.
    std::vector<Candidate> all;
    const std::vector<engine::GameObject*> objects = launch.find_objects(d.target);
    if (objects.size() > 1) launch.resolve(d.target);  // throws: several objects, with their paths
    // An object wins over a class of the same name, and the class is not consulted even if the
    // object has no operations.
    if (objects.size() == 1) {
        target_path = LaunchContext::path_of(*objects.front());
        for (engine::Behaviour* b : objects.front()->get_components<engine::Behaviour>())
            for (const auto& e : b->methods().entries()) all.push_back({b, engine::class_name_of(*b), &e});
        return all;
    }
    // Without an instance only static entries can run, so the others are left out. The list may
    // come back empty for a known class; call then reports that it has no operations.
    if (const engine::MethodTable* table = engine::find_behaviour_class(d.target)) {
        for (const auto& e : table->entries())
            if (e.is_static) all.push_back({nullptr, d.target, &e});
        return all;
    }
    std::string message = "no object or behaviour class is named '" + d.target + "'";
    if (const std::string similar = launch.similar_objects(d.target); !similar.empty())
        message += "; objects with a similar name:" + similar;
    // The classes are listed too, because the unknown name may have been meant as either kind of
    // target.
    const std::string classes = join(engine::behaviour_class_names());
    if (!classes.empty()) message += "\n  classes whose static operations a script can call: " + classes;
    throw CommandFailure{message};
}

// Looks up objects at the moment of the call, so a name refers to the object that exists now, not
// when the script was read. A name that resolve cannot settle throws here.
engine::OperationArgument operand(LaunchContext& launch, const Value& v) {
    switch (v.type) {
        case Value::Type::Int: return v.i;
        case Value::Type::Float: return v.f;
        case Value::Type::Bool: return v.b;
        case Value::Type::String: return v.text;
        case Value::Type::Object: return &launch.resolve(v.text);
        // The key is captured by value because the operation may keep the action and run it after
        // the parsed arguments are out of reach. For the same reason the world is asked for when
        // the action runs. A key not yet stored counts from 0, so the first run writes 1, and the
        // clamped addition keeps a full counter from wrapping.
        case Value::Type::Action:
            // As a reward writes the store: each run adds 1 to the int under the key, so a script
            // sees with `expect prefs` how often the game ran it, also after a relaunch.
            return engine::MethodAction([key = v.text] {
                engine::SettingsStore& store = engine::current_world().settings();
                store.set_int(key, engine::add_clamped(store.get_int(key, 0), 1));
            });
        // The parser does not let this through as an argument; the case completes the switch and
        // yields an empty argument.
        case Value::Type::Nothing: break;
    }
    return {};
}

// What the last call of this launch returned.
struct LastCall {
    // Tells a call that returned nothing from no call at all, as both leave `result` empty.
    bool made = false;
    std::string described;  // Class.Method(arguments)
    engine::MethodArgument result;
};

// Works in three steps: collect the target's operations, narrow them by name to one behaviour,
// then try each remaining overload until one accepts the arguments.
void call(LaunchContext& launch, const Call& d) {
    std::string target_path;
    const std::vector<Candidate> all = operations_of(launch, d, target_path);
    // Entries sharing a name are kept together, since overloads differ only in their parameters.
    // An empty class name matches any class.
    std::vector<Candidate> named;
    for (const Candidate& k : all)
        if (k.entry->name == d.method && (d.class_name.empty() || k.class_name == d.class_name)) named.push_back(k);
    const std::string where = target_path.empty() ? "the class " + d.target : "'" + d.target + "'";
    if (named.empty()) {
        const std::string what = d.class_name.empty() ? d.method : d.class_name + "." + d.method;
        throw CommandFailure{
            where + " has no operation '" + what + "'" +
            (all.empty() ? std::string(" (it has no operations)")
                         : "; " + std::string(target_path.empty() ? "its static operations:" : "its operations:") +
                               operation_list(all))};
    }
    // Overloads of one behaviour share the same `self` and pass, and static entries all have null.
    // Two different instances are refused, because picking the first would run the operation on an
    // object part the script did not choose.
    for (const Candidate& k : named)
        if (k.self != named.front().self)
            throw CommandFailure{"'" + d.target + "' has " + d.method +
                                 " in more than one behaviour; name the class (" + named.front().class_name + "." +
                                 d.method + " or " + k.class_name + "." + d.method + "):" + operation_list(named)};

    // Operands are made once, before any form is tried, so an object that cannot be resolved stops
    // the command before the game is touched.
    std::vector<engine::OperationArgument> args;
    for (const Value& v : d.arguments) args.push_back(operand(launch, v));
    std::string refusals;
    // Table order decides: the first form that accepts the arguments runs and ends the loop, so at
    // most one operation is carried out.
    for (const Candidate& k : named) {
        engine::OperationOutcome outcome;
        // An exception ends the command instead of moving on to the next form, since the operation
        // may already have changed the game. LastCall is not yet written at this point and keeps
        // the previous result.
        try {
            outcome = k.entry->operate(k.self, args);
        } catch (const std::exception& e) {
            throw CommandFailure{k.class_name + "." + d.method + " threw: " + e.what()};
        }
        // A refusal means the form did not run, so trying the next is harmless. The reasons are
        // gathered and shown only if every form refuses.
        if (!outcome.called) {
            refusals += "\n    " + k.class_name + "." + outcome.refused;
            continue;
        }
        LastCall& last = launch.local<LastCall>();
        last.made = true;
        last.result = outcome.result;
        std::string written;
        // The target path comes first in the trace and is empty for a class. Arguments are
        // recorded as the script wrote them, so object(NAME) stays readable; 5 and true give "5,
        // true" in the description.
        std::vector<std::string> trace_args{target_path};
        for (std::size_t i = 0; i < d.arguments.size(); ++i) {
            written += (i > 0 ? ", " : "") + d.arguments[i].written;
            trace_args.push_back(d.arguments[i].written);
        }
        last.described = k.class_name + "." + d.method + "(" + written + ")";
        // An operation without a result is traced with an empty text, not with the word nothing
        // that describe_result would give.
        launch.world().trace().record(engine::TraceKind::Call, k.class_name + "." + d.method, std::move(trace_args),
                                      k.entry->result ? describe_result(outcome.result) : std::string());
        return;
    }
    throw CommandFailure{"no form of " + d.method + " takes these arguments:" + refusals};
}

// ---- expect result ----------------------------------------------------------------------------

bool same_value(const Value& want, const engine::MethodArgument& got) {
    // The wanted type picks the comparison, so a result of another type fails even if it looks
    // alike, with the one exception of a whole number against a float.
    switch (want.type) {
        case Value::Type::Int: {
            if (const int* v = std::get_if<int>(&got)) return *v == want.i;
            const float* f = std::get_if<float>(&got);  // 5 is a fine way to write a float 5
            // Compared exactly, and only in this direction: wanting 5 accepts a float 5, but
            // wanting 5.0 does not accept an int 5.
            return f && *f == float(want.i);
        }
        case Value::Type::Float: {
            const float* v = std::get_if<float>(&got);
            // The tolerance is absolute: 0.5 matches 0.50005 but not 0.5002. Above 1024
            // neighbouring floats lie further apart than this, so there the match is in effect
            // exact. NaN matches nothing.
            return v && std::fabs(double(*v) - double(want.f)) < 1e-4;
        }
        case Value::Type::Bool: {
            const bool* v = std::get_if<bool>(&got);
            return v && *v == want.b;
        }
        case Value::Type::String: {
            const std::string* v = std::get_if<std::string>(&got);
            return v && *v == want.text;
        }
        case Value::Type::Nothing: return std::holds_alternative<std::monostate>(got);
        // Objects and actions cannot be written as an expected result, so they never match.
        default: return false;
    }
}

// Named beside the value in the report, so a failed check of 5 against "5" shows that the types
// differ.
std::string type_of(const engine::MethodArgument& got) {
    if (std::holds_alternative<int>(got)) return "an int";
    if (std::holds_alternative<float>(got)) return "a float";
    if (std::holds_alternative<bool>(got)) return "a bool";
    if (std::holds_alternative<std::string>(got)) return "a string";
    return "nothing";
}

const CommandRegistration<Send> send_command{{
    .name = "send",
    .synopsis = "send OBJECT METHOD [VALUE]",
    .summary = "deliver an object message as the host activity does: to the first active object of that name, "
               "to each behaviour whose name table lists METHOD, in the next frame (which runs); an object or "
               "method that is not there is a failure naming the candidates",
    .order = 45,
    .parse = parse_send,
    .execute = send,
    .names =
        [](const Send& s) {
            // Only the object is reported as a name; the method can be checked only against the
            // behaviours of a live object, which send does itself.
            return std::vector<NameUse>{{NameKind::Object, s.object}};
        },
}};

const CommandRegistration<Call> call_command{{
    .name = "call",
    .synopsis = "call OBJECT|CLASS METHOD [ARGUMENT...]",
    .summary = "run an operation of a behaviour's name table at once, as a scene's binding would; arguments "
               "are 5 (int), 0.5 (float), true (bool), \"text\", object(NAME) and action(KEY) (each run adds 1 "
               "to the int KEY of the settings store); METHOD may be Class.Method; a class's static operations "
               "are reached through the class name; the call and its result are traced",
    .order = 46,
    .parse = parse_call,
    .execute = call,
    .names =
        [](const Call& c) {
            // The target may turn out to be either kind, so it is reported as such. Names inside
            // object(NAME) are added because they must exist as well; settings keys and plain
            // strings are not object names.
            std::vector<NameUse> uses{{NameKind::ObjectOrClass, c.target}};
            for (const Value& v : c.arguments)
                if (v.type == Value::Type::Object) uses.push_back({NameKind::Object, v.text});
            return uses;
        },
}};

}  // namespace
}  // namespace runner::commands

namespace runner::expectations {
namespace {

const ExpectationRegistration<Result> result_expectation{{
    .name = "result",
    .synopsis = "result == VALUE",
    .summary = "what the last `call` of this launch returned: true, 5, 0.5, \"text\", or nothing; the type "
               "counts (the string \"5\" is not the int 5)",
    .order = 45,
    .parse =
        [](ScriptReader& r) {
            r.expect_word("==");
            // Passing false shuts out object(...) and action(...) and allows the word nothing.
            return Result{commands::read_value(r, "a value", false)};
        },
    .check =
        [](LaunchContext& launch, const Result& x, std::string& found) {
            const commands::LastCall& last = launch.local<commands::LastCall>();
            // The record is created empty on first use, so this also covers a launch in which each
            // call so far was refused or threw.
            if (!last.made) {
                found = "no call has returned in this launch";
                return false;
            }
            // Filled in whether or not the check passes, with the type in brackets unless nothing
            // was returned.
            found = last.described + " returned " +
                    (std::holds_alternative<std::monostate>(last.result)
                         ? std::string("nothing")
                         : commands::describe_result(last.result) + " (" + commands::type_of(last.result) + ")");
            return commands::same_value(x.want, last.result);
        },
}};

}  // namespace
}  // namespace runner::expectations
