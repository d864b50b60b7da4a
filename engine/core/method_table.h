#pragma once
// A behaviour class lists the methods it exposes by name: timed invocations, routines started by
// name and the host's object messages all go through this one table. Unknown names are logged and
// ignored by the callers, never a crash.
//
//     const engine::MethodTable& methods() const override {
//         static const auto table = engine::MethodTable::of<MyBehaviour>({
//             {"Open", &MyBehaviour::Open},              // void Open()
//             {"setEmail", &MyBehaviour::setEmail},      // void setEmail(std::string)
//             {"FadeIn", &MyBehaviour::FadeIn},          // engine::Routine FadeIn()
//         });
//         return table;
//     }

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;

class MethodTable {
public:
    using Call = std::function<void(Behaviour&, const std::string&)>;
    using Start = std::function<Routine(Behaviour&, const std::string&)>;

    struct Entry {
        std::string name;
        Call call;    // plain methods (a routine method called this way is started)
        Start start;  // routine methods only
    };

    template <typename T>
    struct Binding {
        Entry entry;
        Binding(const char* name, void (T::*m)()) {
            entry.name = name;
            entry.call = [m](Behaviour& b, const std::string&) { (static_cast<T&>(b).*m)(); };
        }
        Binding(const char* name, void (T::*m)(std::string)) {
            entry.name = name;
            entry.call = [m](Behaviour& b, const std::string& v) { (static_cast<T&>(b).*m)(v); };
        }
        Binding(const char* name, void (T::*m)(const std::string&)) {
            entry.name = name;
            entry.call = [m](Behaviour& b, const std::string& v) { (static_cast<T&>(b).*m)(v); };
        }
        Binding(const char* name, Routine (T::*m)()) {
            entry.name = name;
            entry.start = [m](Behaviour& b, const std::string&) { return (static_cast<T&>(b).*m)(); };
        }
        Binding(const char* name, Routine (T::*m)(std::string)) {
            entry.name = name;
            entry.start = [m](Behaviour& b, const std::string& v) { return (static_cast<T&>(b).*m)(v); };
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
