#pragma once
// The classes a scene file may put on an object, by name, each with the fields a scene designer
// sets: the engine's widgets and components, the kits' components and every behaviour of the
// game, each subsystem registering its own (its register_scene_classes). A field knows what it
// takes, so a file is checked when it is read, and how to set it on a component when the scene is
// built. This is what C++ keeps of a scene: which fields a class has and how they reach the
// object; what the values are is the file's (docs/scenes.md).
//
//     classes.add<MainMenuScript>("MainMenuScript")
//         .field("settingsPanel", &MainMenuScript::settingsPanel)   // a path to an object
//         .field("Gamesounds", &MainMenuScript::Gamesounds);        // a path to an audio source
//     classes.add<engine::Image>("Image").inherit("Graphic").property("fill_amount", &engine::Image::set_fill_amount);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_event.h"
#include "game/shared/scene_data/scene_values.h"

namespace shared::scene_data {

// When a field is set: plain values once the object's components are all there; references to
// objects and listener bindings once the whole scene is made.
enum class Timing { Value, Reference };

struct FieldSpec {
    std::string name;
    std::string expected;  // in the words of a message: "a number", "a path to an object"
    ValueKind kind = ValueKind::Other;
    Timing timing = Timing::Value;
    // "" when `value` is of the field's kind, else what is wrong with it.
    std::function<std::string(const nlohmann::json& value, const CheckContext& context)> check;
    std::function<void(engine::Component&, const nlohmann::json& value, ApplyContext& context)> apply;
};

struct ClassSpec {
    std::string name;
    std::function<engine::Component&(engine::GameObject&)> add;
    // A component of exactly this class on the object that `taken` does not hold yet.
    std::function<engine::Component*(engine::GameObject&, const std::vector<const engine::Component*>& taken)> existing;
    // The class's method table, for listener bindings; null for a component without one.
    std::function<const engine::MethodTable*()> methods;
    bool behaviour = false;
    bool makes_objects = false;  // its editor set-up makes objects a file may extend
    std::vector<FieldSpec> fields;

    const FieldSpec* field(std::string_view name) const;
    std::vector<std::string> field_names() const;
};

class SceneClasses;

// The field `name` of value type V, without its apply.
template <typename V>
FieldSpec field_of(std::string name) {
    ValueSpec v = ValueOf<V>::value_spec();
    FieldSpec desc;
    desc.name = std::move(name);
    desc.expected = v.expected;
    desc.kind = v.kind;
    desc.timing = v.reference ? Timing::Reference : Timing::Value;
    desc.check = std::move(v.check);
    return desc;
}

template <typename T>
class ClassBuilder {
public:
    ClassBuilder(SceneClasses& classes, ClassSpec& desc) : m_classes(classes), m_spec(desc) {}

    // A member field: its type says what the file writes (scene_values.h).
    template <typename C, typename V>
    requires std::is_base_of_v<C, T> ClassBuilder& field(std::string name, V C::*member) {
        using Value = ValueOf<V>;
        FieldSpec desc = field_of<V>(std::move(name));
        desc.apply = [member](engine::Component& c, const nlohmann::json& value, ApplyContext& context) {
            Value::read(value, context, static_cast<T&>(c).*member);
        };
        return add_field(std::move(desc));
    }
    // A value set through a setter of the class or of a base.
    template <typename C, typename P>
    requires std::is_base_of_v<C, T> ClassBuilder& property(std::string name, void (C::*setter)(P)) {
        using Value = ValueOf<std::remove_cvref_t<P>>;
        FieldSpec desc = field_of<std::remove_cvref_t<P>>(std::move(name));
        desc.apply = [setter](engine::Component& c, const nlohmann::json& value, ApplyContext& context) {
            std::remove_cvref_t<P> v{};
            Value::read(value, context, v);
            (static_cast<T&>(c).*setter)(std::move(v));
        };
        return add_field(std::move(desc));
    }
    // A value of kind V set by `set`, for what a member or a setter cannot say.
    template <typename V>
    ClassBuilder& custom(std::string name, std::function<void(T&, const V&, ApplyContext&)> set) {
        using Value = ValueOf<V>;
        FieldSpec desc = field_of<V>(std::move(name));
        desc.apply = [set](engine::Component& c, const nlohmann::json& value, ApplyContext& context) {
            V v{};
            Value::read(value, context, v);
            set(static_cast<T&>(c), v, context);
        };
        return add_field(std::move(desc));
    }
    // One of a few names, each standing for a value of the enumeration E, set through `setter`.
    template <typename C, typename E>
    requires std::is_base_of_v<C, T> ClassBuilder& choice(std::string name, void (C::*setter)(E),
                                                          std::vector<std::pair<std::string, E>> names) {
        FieldSpec desc;
        desc.name = std::move(name);
        std::string words;
        for (const auto& [n, e] : names) words += (words.empty() ? "\"" : ", \"") + n + "\"";
        desc.expected = "one of " + words;
        desc.check = [names, words](const nlohmann::json& v, const CheckContext&) -> std::string {
            if (v.is_string())
                for (const auto& [n, e] : names)
                    if (n == v.get<std::string>()) return {};
            return "is not one of " + words;
        };
        desc.apply = [names, setter](engine::Component& c, const nlohmann::json& v, ApplyContext&) {
            for (const auto& [n, e] : names)
                if (n == v.get<std::string>()) (static_cast<T&>(c).*setter)(e);
        };
        return add_field(std::move(desc));
    }
    // The same for an enumeration member.
    template <typename C, typename E>
    requires(std::is_base_of_v<C, T>&& std::is_enum_v<E>)
        ClassBuilder& choice(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names) {
        struct Setter {
            E C::*member;
        };
        FieldSpec desc;
        desc.name = std::move(name);
        std::string words;
        for (const auto& [n, e] : names) words += (words.empty() ? "\"" : ", \"") + n + "\"";
        desc.expected = "one of " + words;
        desc.check = [names, words](const nlohmann::json& v, const CheckContext&) -> std::string {
            if (v.is_string())
                for (const auto& [n, e] : names)
                    if (n == v.get<std::string>()) return {};
            return "is not one of " + words;
        };
        desc.apply = [names, member](engine::Component& c, const nlohmann::json& v, ApplyContext&) {
            for (const auto& [n, e] : names)
                if (n == v.get<std::string>()) static_cast<T&>(c).*member = e;
        };
        return add_field(std::move(desc));
    }
    // A list of listener bindings, each call added to the event `event` of the component.
    template <typename... Args>
    ClassBuilder& bindings(std::string name, engine::UiEvent<Args...> T::*event) {
        FieldSpec desc;
        desc.name = std::move(name);
        desc.expected = "a list of calls";
        desc.kind = ValueKind::Bindings;
        desc.timing = Timing::Reference;
        desc.check = [](const nlohmann::json& v, const CheckContext& c) { return c.check_bindings(v); };
        desc.apply = [event](engine::Component& c, const nlohmann::json& v, ApplyContext& context) {
            for (std::function<void()>& call : context.bindings(v))
                (static_cast<T&>(c).*event).add_listener([call](Args...) { call(); });
        };
        return add_field(std::move(desc));
    }
    // A field whose check and apply the caller writes out.
    ClassBuilder& raw(FieldSpec desc) { return add_field(std::move(desc)); }
    // Its editor set-up makes child objects (a file may name them in an "extend").
    ClassBuilder& makes_objects() {
        m_spec.makes_objects = true;
        return *this;
    }
    // Every field of the registered class `base` (a base class of T).
    ClassBuilder& inherit(std::string_view base);

private:
    ClassBuilder& add_field(FieldSpec desc) {
        m_spec.fields.push_back(std::move(desc));
        return *this;
    }
    SceneClasses& m_classes;
    ClassSpec& m_spec;
};

class SceneClasses {
public:
    // Registers T as `name` (again: the earlier registration is replaced). `make` builds the
    // component when it needs constructor arguments.
    template <typename T>
    ClassBuilder<T> add(std::string name) {
        return add<T>(std::move(name), [](engine::GameObject& go) -> T& { return go.add_component<T>(); });
    }
    template <typename T>
    ClassBuilder<T> add(std::string name, std::function<T&(engine::GameObject&)> make) {
        ClassSpec& desc = slot(name);
        desc = ClassSpec{};
        desc.name = std::move(name);
        desc.add = [make](engine::GameObject& go) -> engine::Component& { return make(go); };
        desc.existing = [](engine::GameObject& go,
                           const std::vector<const engine::Component*>& taken) -> engine::Component* {
            for (const auto& c : go.components()) {
                if (typeid(*c) != typeid(T)) continue;
                bool claimed = false;
                for (const engine::Component* t : taken) claimed = claimed || t == c.get();
                if (!claimed) return c.get();
            }
            return nullptr;
        };
        if constexpr (std::is_base_of_v<engine::Behaviour, T>) {
            desc.behaviour = true;
            desc.methods = method_table_of<T>();
        }
        return ClassBuilder<T>(*this, desc);
    }
    // A class that only lends its fields to others (an abstract base such as Graphic).
    template <typename T>
    ClassBuilder<T> add_base(std::string name) {
        ClassSpec& desc = slot(name);
        desc = ClassSpec{};
        desc.name = std::move(name);
        return ClassBuilder<T>(*this, desc);
    }

    const ClassSpec* find(std::string_view name) const;
    // The classes objects may carry (bases that only lend fields are left out), sorted.
    std::vector<std::string> names() const;
    // Counts the classes added or replaced; a scene library read before a change points at fields
    // the change has freed, so whoever keeps one compares this first.
    std::size_t generation() const { return m_generation; }

private:
    template <typename T>
    static std::function<const engine::MethodTable*()> method_table_of() {
        if constexpr (std::is_default_constructible_v<T>) {
            return [] {
                // The table is a static of the class; a detached instance hands it out.
                static const engine::MethodTable* table = [] {
                    T probe;
                    return &probe.methods();
                }();
                return table;
            };
        } else {
            return [] { return static_cast<const engine::MethodTable*>(nullptr); };
        }
    }
    ClassSpec& slot(const std::string& name);
    std::map<std::string, std::unique_ptr<ClassSpec>, std::less<>> m_classes;
    std::size_t m_generation = 0;
};

// The process's classes. Each subsystem adds its own once (register_scene_classes); adding again
// replaces, so registering twice is harmless.
SceneClasses& scene_classes();

// The engine's widgets and components: Canvas, CanvasScaler, Image, Text, Button, ... (and the
// base "Graphic" and "Selectable" whose fields they share).
void register_engine_classes(SceneClasses& classes);
// game_shared's own: GameId.
void register_shared_classes(SceneClasses& classes);

template <typename T>
ClassBuilder<T>& ClassBuilder<T>::inherit(std::string_view base) {
    if (const ClassSpec* from = m_classes.find(base))
        for (const FieldSpec& f : from->fields) m_spec.fields.push_back(f);
    return *this;
}

}  // namespace shared::scene_data
