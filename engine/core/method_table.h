#pragma once
// A behaviour class lists the methods it exposes by name: timed invocations, routines started by
// name, object messages (the host's answers) and scene-configured calls all go through this one
// table. A method takes nothing or one int, float, bool or string; a routine method the same.
//
//     const engine::MethodTable& methods() const override {
//         static const auto table = engine::MethodTable::of<MyBehaviour>({
//             {"Open", &MyBehaviour::Open},              // void Open()
//             {"LoadLevel", &MyBehaviour::LoadLevel},    // void LoadLevel(int)
//             {"setEmail", &MyBehaviour::setEmail},      // void setEmail(std::string)
//             {"FadeIn", &MyBehaviour::FadeIn},          // engine::Routine FadeIn()
//         });
//         return table;
//     }
//
// A call by name carries a MethodArgument: none, an int, a float, a bool or a string. It reaches
// a method whose parameter takes it: the same type; an int for a float; a string that spells the
// whole value for an int ("3"), a float ("0.5") or a bool ("true", "false", "1", "0"), since the
// host's messages carry text; no argument for a string parameter (it gets ""). Anything else is
// logged, naming the method and the value, and the method is not called. Unknown names are
// logged and ignored by the callers, never a crash.
//
// Operations. Every entry can also be called as an operation, the way a scene's binding (or the
// session runner's `call`) calls it: with a list of arguments and a result. An entry may bind a
// method of any number of parameters that returns nothing, a bool, an int, a float or a string,
// and a static function of the class the same way; such an entry is an operation only (messages
// and invocations reach the entries of none or one parameter). One name may have several
// entries, one per overload: a call picks the one whose parameters take its arguments. Besides
// the four kinds of value, an operation's parameter may be a game object (`GameObject&`) or an
// action (`std::function<void()>`), which the caller supplies as such. Operation arguments are
// typed: a parameter takes its own kind of value, and a float an int too; text is not read as a
// number, as it is for the host's messages.
//
//             {"ShowTip", static_cast<void (T::*)(const std::string&, int)>(&T::ShowTip)},
//             {"HaveBadWord", &T::HaveBadWord},          // static bool HaveBadWord(const std::string&)

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;
class GameObject;

// The argument of a call by name.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

// An action an operation may keep and run later (a reward, a callback).
using MethodAction = std::function<void()>;
// The argument of an operation: a value, a game object (not null) or an action.
using OperationArgument = std::variant<std::monostate, int, float, bool, std::string, GameObject*, MethodAction>;

// What an operation call did: called or refused (an argument that its parameter does not take),
// and the result, empty (monostate) for an operation that returns nothing.
struct OperationOutcome {
    bool called = false;
    MethodArgument result;
    std::string refused;  // why it was not called
};

// The argument as the parameter type T asks for it, or nothing when it does not fit.
std::optional<int> method_argument_as_int(const MethodArgument& argument);
std::optional<float> method_argument_as_float(const MethodArgument& argument);
std::optional<bool> method_argument_as_bool(const MethodArgument& argument);
std::optional<std::string> method_argument_as_string(const MethodArgument& argument);
// "3", "0.5", "true", "\"text\"", or "nothing", for log lines.
std::string describe_method_argument(const MethodArgument& argument);
// Logs that `method` of `behaviour` takes a `parameter` and `argument` is none.
void log_argument_mismatch(const Behaviour& behaviour, std::string_view method, const char* parameter,
                           const MethodArgument& argument);
// Starts the routine method `method` of `behaviour` with `argument` (Behaviour::start_routine).
void start_named_routine(Behaviour& behaviour, const std::string& method, const MethodArgument& argument);

namespace detail {
template <typename P>
struct MethodParameter;
template <>
struct MethodParameter<int> {
    static constexpr const char* name = "int";
    static std::optional<int> from(const MethodArgument& a) { return method_argument_as_int(a); }
};
template <>
struct MethodParameter<float> {
    static constexpr const char* name = "float";
    static std::optional<float> from(const MethodArgument& a) { return method_argument_as_float(a); }
};
template <>
struct MethodParameter<bool> {
    static constexpr const char* name = "bool";
    static std::optional<bool> from(const MethodArgument& a) { return method_argument_as_bool(a); }
};
template <>
struct MethodParameter<std::string> {
    static constexpr const char* name = "string";
    static std::optional<std::string> from(const MethodArgument& a) { return method_argument_as_string(a); }
};

// The parameter types that messages and invocations can pass.
template <typename P>
concept MessageValue =
    std::is_same_v<P, int> || std::is_same_v<P, float> || std::is_same_v<P, bool> || std::is_same_v<P, std::string>;
template <typename... Ps>
struct FirstIsMessageValue : std::false_type {};
template <typename P, typename... Rest>
struct FirstIsMessageValue<P, Rest...> : std::bool_constant<MessageValue<std::remove_cvref_t<P>>> {};

// The value kinds of an operation argument as a MethodArgument; nothing for an object or action.
std::optional<MethodArgument> operation_value(const OperationArgument& a);

// An operation's parameter: how it is held while the arguments are checked, and passed.
template <typename P>
struct OperationParameter {
    static constexpr const char* name = MethodParameter<P>::name;
    using Held = std::optional<P>;
    // Typed: the same kind of value, or an int for a float; text is not read as a number here.
    static Held from(const OperationArgument& a) {
        if (const P* v = std::get_if<P>(&a)) return *v;
        if constexpr (std::is_same_v<P, float>)
            if (const int* v = std::get_if<int>(&a)) return float(*v);
        return std::nullopt;
    }
    static P&& pass(Held& h) { return std::move(*h); }
};
template <>
struct OperationParameter<GameObject> {
    static constexpr const char* name = "object";
    using Held = GameObject*;
    static Held from(const OperationArgument& a) {
        GameObject* const* go = std::get_if<GameObject*>(&a);
        return go ? *go : nullptr;
    }
    static GameObject& pass(Held& h) { return *h; }
};
template <>
struct OperationParameter<MethodAction> {
    static constexpr const char* name = "action";
    using Held = std::optional<MethodAction>;
    static Held from(const OperationArgument& a) {
        const MethodAction* f = std::get_if<MethodAction>(&a);
        return f ? Held(*f) : std::nullopt;
    }
    static MethodAction&& pass(Held& h) { return std::move(*h); }
};

template <typename R>
struct OperationResult {
    static constexpr const char* name = MethodParameter<R>::name;
};
template <>
struct OperationResult<void> {
    static constexpr const char* name = nullptr;
};

// "takes (string, int); it was given 3 arguments" or "... argument 2 is true".
std::string describe_refusal(std::string_view method, const std::vector<const char*>& parameters,
                             std::span<const OperationArgument> arguments, std::size_t mismatch);
// "3", "0.5", "true", "\"text\"", "object 'Name'", "an action", "nothing".
std::string describe_operation_argument(const OperationArgument& argument);

// Checks the arguments against Ps and calls `f` with them.
template <typename R, typename... Ps, typename F, std::size_t... I>
OperationOutcome call_operation(std::string_view method, const std::vector<const char*>& parameters, F&& f,
                                std::span<const OperationArgument> args, std::index_sequence<I...>) {
    OperationOutcome out;
    if (args.size() != sizeof...(Ps)) {
        out.refused = describe_refusal(method, parameters, args, args.size());
        return out;
    }
    std::tuple<typename OperationParameter<std::remove_cvref_t<Ps>>::Held...> held{
        OperationParameter<std::remove_cvref_t<Ps>>::from(args[I])...};
    std::size_t mismatch = sizeof...(Ps);
    ((mismatch == sizeof...(Ps) && !std::get<I>(held) ? void(mismatch = I) : void()), ...);
    if (mismatch != sizeof...(Ps)) {
        out.refused = describe_refusal(method, parameters, args, mismatch);
        return out;
    }
    if constexpr (std::is_void_v<R>) {
        f(OperationParameter<std::remove_cvref_t<Ps>>::pass(std::get<I>(held))...);
    } else {
        out.result = MethodArgument(
            std::remove_cvref_t<R>(f(OperationParameter<std::remove_cvref_t<Ps>>::pass(std::get<I>(held))...)));
    }
    out.called = true;
    return out;
}

// The operation view of a plain entry of none or one parameter.
template <typename P>
std::vector<const char*> parameter_names() {
    return {OperationParameter<std::remove_cvref_t<P>>::name};
}
}  // namespace detail

class MethodTable {
public:
    // Both return false, having logged why, when the argument does not fit the parameter.
    using Call = std::function<bool(Behaviour&, const MethodArgument&)>;
    using Start = std::function<bool(Behaviour&, const MethodArgument&, Routine&)>;
    // `self` is null for a static operation called through its class.
    using Operate = std::function<OperationOutcome(Behaviour* self, std::span<const OperationArgument>)>;

    struct Entry {
        std::string name;
        Call call;        // plain methods of none or one parameter (a routine method called this way is started)
        Start start;      // routine methods only: makes the routine
        Operate operate;  // every entry, as an operation
        std::vector<const char*> parameters;  // "int", "float", "bool", "string", "object", "action"
        const char* result = nullptr;         // the same names, or nullptr for nothing
        bool is_static = false;               // needs no object of the class
        bool is_routine = false;

        // "ShowTip(string, int)", "HaveBadWord(string) -> bool".
        std::string signature() const;
    };

    template <typename T>
    struct Binding {
        Entry entry;
        Binding(const char* name, void (T::*m)()) {
            entry.name = name;
            entry.call = [m](Behaviour& b, const MethodArgument&) {
                (static_cast<T&>(b).*m)();
                return true;
            };
            entry.operate = [m, name = entry.name](Behaviour* b, std::span<const OperationArgument> args) {
                return detail::call_operation<void>(
                    name, {}, [&] { (static_cast<T&>(*b).*m)(); }, args, std::index_sequence<>{});
            };
        }
        template <typename P>
        requires(detail::MessageValue<std::remove_cvref_t<P>>) Binding(const char* name, void (T::*m)(P)) {
            using Value = std::remove_cvref_t<P>;
            entry.name = name;
            entry.call = [m, name = entry.name](Behaviour& b, const MethodArgument& a) {
                std::optional<Value> v = detail::MethodParameter<Value>::from(a);
                if (!v) {
                    log_argument_mismatch(b, name, detail::MethodParameter<Value>::name, a);
                    return false;
                }
                (static_cast<T&>(b).*m)(std::move(*v));
                return true;
            };
            entry.parameters = detail::parameter_names<Value>();
            entry.operate = [m, name = entry.name, ps = entry.parameters](Behaviour* b,
                                                                          std::span<const OperationArgument> args) {
                return detail::call_operation<void, Value>(
                    name, ps, [&](Value&& v) { (static_cast<T&>(*b).*m)(std::move(v)); }, args,
                    std::index_sequence<0>{});
            };
        }
        Binding(const char* name, Routine (T::*m)()) {
            entry.name = name;
            entry.start = [m](Behaviour& b, const MethodArgument&, Routine& out) {
                out = (static_cast<T&>(b).*m)();
                return true;
            };
            entry.is_routine = true;
            entry.operate = [name = entry.name](Behaviour* b, std::span<const OperationArgument> args) {
                return detail::call_operation<void>(
                    name, {}, [&] { start_named_routine(*b, name, {}); }, args, std::index_sequence<>{});
            };
        }
        template <typename P>
        requires(detail::MessageValue<std::remove_cvref_t<P>>) Binding(const char* name, Routine (T::*m)(P)) {
            using Value = std::remove_cvref_t<P>;
            entry.name = name;
            entry.start = [m, name = entry.name](Behaviour& b, const MethodArgument& a, Routine& out) {
                std::optional<Value> v = detail::MethodParameter<Value>::from(a);
                if (!v) {
                    log_argument_mismatch(b, name, detail::MethodParameter<Value>::name, a);
                    return false;
                }
                out = (static_cast<T&>(b).*m)(std::move(*v));
                return true;
            };
            entry.is_routine = true;
            entry.parameters = detail::parameter_names<Value>();
            entry.operate = [name = entry.name, ps = entry.parameters](Behaviour* b,
                                                                       std::span<const OperationArgument> args) {
                return detail::call_operation<void, Value>(
                    name, ps, [&](Value&& v) { start_named_routine(*b, name, MethodArgument(std::move(v))); }, args,
                    std::index_sequence<0>{});
            };
        }
        // Operations only: a method of two or more parameters, of an object or action parameter,
        // or one that returns a value.
        template <typename R, typename... Ps>
        requires(sizeof...(Ps) >= 2 || !std::is_void_v<R> ||
                 (sizeof...(Ps) == 1 && !detail::FirstIsMessageValue<Ps...>::value)) &&
            (!std::is_same_v<R, Routine>)Binding(const char* name, R (T::*m)(Ps...)) {
            bind_operation<R, Ps...>(name, false, [m](Behaviour* b, Ps... ps) -> R {
                return (static_cast<T&>(*b).*m)(std::forward<Ps>(ps)...);
            });
        }
        template <typename R, typename... Ps>
        requires(!std::is_same_v<R, Routine>) Binding(const char* name, R (T::*m)(Ps...) const) {
            bind_operation<R, Ps...>(name, false, [m](Behaviour* b, Ps... ps) -> R {
                return (static_cast<const T&>(*b).*m)(std::forward<Ps>(ps)...);
            });
        }
        // A static function of the class: an operation that needs no object.
        template <typename R, typename... Ps>
        requires(!std::is_same_v<R, Routine>) Binding(const char* name, R (*f)(Ps...)) {
            bind_operation<R, Ps...>(name, true, [f](Behaviour*, Ps... ps) -> R { return f(std::forward<Ps>(ps)...); });
        }

    private:
        template <typename R, typename... Ps, typename F>
        void bind_operation(const char* name, bool is_static, F f) {
            entry.name = name;
            entry.is_static = is_static;
            entry.parameters = {detail::OperationParameter<std::remove_cvref_t<Ps>>::name...};
            entry.result = detail::OperationResult<std::remove_cvref_t<R>>::name;
            entry.operate = [f, name = entry.name, ps = entry.parameters](Behaviour* b,
                                                                          std::span<const OperationArgument> args) {
                return detail::call_operation<R, Ps...>(
                    name, ps, [&](auto&&... vs) -> R { return f(b, std::forward<decltype(vs)>(vs)...); }, args,
                    std::index_sequence_for<Ps...>{});
            };
        }
    };

    MethodTable() = default;

    template <typename T>
    static MethodTable of(std::initializer_list<Binding<T>> bindings, const MethodTable* base = nullptr) {
        MethodTable t;
        if (base) t.m_entries = base->m_entries;
        for (const auto& b : bindings) t.m_entries.push_back(b.entry);
        return t;
    }

    // The entry that messages and invocations of that name reach (none or one parameter).
    const Entry* find(std::string_view name) const {
        for (const auto& e : m_entries)
            if (e.name == name && (e.call || e.start)) return &e;
        return nullptr;
    }
    // Every entry of that name, one per overload, as operations.
    std::vector<const Entry*> operations(std::string_view name) const {
        std::vector<const Entry*> out;
        for (const auto& e : m_entries)
            if (e.name == name) out.push_back(&e);
        return out;
    }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

}  // namespace engine
