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

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;

// The argument of a call by name.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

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
}  // namespace detail

class MethodTable {
public:
    // Both return false, having logged why, when the argument does not fit the parameter.
    using Call = std::function<bool(Behaviour&, const MethodArgument&)>;
    using Start = std::function<bool(Behaviour&, const MethodArgument&, Routine&)>;

    struct Entry {
        std::string name;
        Call call;    // plain methods (a routine method called this way is started)
        Start start;  // routine methods only: makes the routine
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
        }
        template <typename P>
            requires(!std::is_void_v<P>)
        Binding(const char* name, void (T::*m)(P)) {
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
        }
        Binding(const char* name, Routine (T::*m)()) {
            entry.name = name;
            entry.start = [m](Behaviour& b, const MethodArgument&, Routine& out) {
                out = (static_cast<T&>(b).*m)();
                return true;
            };
        }
        template <typename P>
            requires(!std::is_void_v<P>)
        Binding(const char* name, Routine (T::*m)(P)) {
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

    const Entry* find(std::string_view name) const {
        for (const auto& e : m_entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

}  // namespace engine
