#pragma once
// How a scene file writes each kind of value a field takes, and how it is read into the field's
// C++ type: ValueOf<V> for the types fields have (bool, numbers, text, colours, vectors, paths to
// objects and components, lists of them, audio clips, materials). The two contexts are the scene
// file's side: what a value is checked against when the file is read (the palette, the objects the
// file makes), and what it is resolved in when the scene is built (the world, the object the value
// belongs to, the paths).

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/audio_clip.h"
#include "engine/media/material.h"

namespace shared::scene_data {

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Color,
    Vector2,
    Vector3,
    Object,  // a path to an object (or to its component or transform)
    List,
    Clip,
    Material,
    Bindings,
    Other,
};

// What a value is checked against when its file is read.
class CheckContext {
public:
    virtual ~CheckContext() = default;
    // "" when `value` is a colour (a palette name, "#rrggbb[aa]" or four numbers), else why not.
    virtual std::string check_color(const nlohmann::json& value) const = 0;
    // "" when `path` names an object of the scene from where the value is (one or, with `list`,
    // any number), else why not.
    virtual std::string check_path(const std::string& path, bool list) const = 0;
    // "" when `value` is a material: a name of the scene's materials or {"name", "color"}.
    virtual std::string check_material(const nlohmann::json& value) const = 0;
    // "" when `value` is a list of listener bindings the scene can make.
    virtual std::string check_bindings(const nlohmann::json& value) const = 0;
};

// What a value is resolved in when its scene is built.
class ApplyContext {
public:
    virtual ~ApplyContext() = default;
    virtual engine::World& world() = 0;
    // The object the value belongs to.
    virtual engine::GameObject& self() = 0;
    // The object at `path` from self(), or null (logged, naming the file and the value).
    virtual engine::GameObject* object(const std::string& path) = 0;
    // Every object that `path` matches, in the order of the tree.
    virtual std::vector<engine::GameObject*> objects(const std::string& path) = 0;
    virtual engine::Color color(const nlohmann::json& value) = 0;
    virtual std::shared_ptr<engine::Material> material(const nlohmann::json& value) = 0;
    // The calls of a list of listener bindings, in order.
    virtual std::vector<std::function<void()>> bindings(const nlohmann::json& value) = 0;
    // Logs a value that cannot be set, naming the file and the place of the value.
    virtual void error(const std::string& what) = 0;
};

// What a field of type V takes. desc() gives its kind, the words for messages and the check;
// read() sets the C++ value.
template <typename V, typename = void>
struct ValueOf;

namespace detail {
inline std::string json_type(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "true or false";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}
inline std::string not_a(const nlohmann::json& v, const std::string& wanted) {
    return "is " + json_type(v) + ", not " + wanted;
}
inline std::string check_numbers(const nlohmann::json& v, std::size_t count, const std::string& wanted) {
    if (!v.is_array() || v.size() != count) return not_a(v, wanted);
    for (const auto& n : v)
        if (!n.is_number()) return not_a(v, wanted);
    return {};
}
}  // namespace detail

// The shared shape of a ValueOf's desc: kind, words, timing and check.
struct ValueSpec {
    ValueKind kind;
    std::string expected;
    bool reference = false;
    std::function<std::string(const nlohmann::json&, const CheckContext&)> check;
};

template <>
struct ValueOf<bool> {
    static ValueSpec value_spec() {
        return {ValueKind::Bool, "true or false", false, [](const nlohmann::json& v, const CheckContext&) {
                    return v.is_boolean() ? std::string() : detail::not_a(v, "true or false");
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, bool& out) { out = v.get<bool>(); }
};

template <typename N>
struct ValueOf<N, std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>>> {
    static ValueSpec value_spec() {
        return {ValueKind::Int, "a whole number", false, [](const nlohmann::json& v, const CheckContext&) {
                    if (!v.is_number_integer()) return detail::not_a(v, "a whole number");
                    const long long n = v.get<long long>();
                    if (n < static_cast<long long>(std::numeric_limits<N>::min()) ||
                        (n > 0 && static_cast<unsigned long long>(n) > std::numeric_limits<N>::max()))
                        return std::string("is out of range");
                    return std::string();
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, N& out) { out = static_cast<N>(v.get<long long>()); }
};

template <typename N>
struct ValueOf<N, std::enable_if_t<std::is_floating_point_v<N>>> {
    static ValueSpec value_spec() {
        return {ValueKind::Float, "a number", false, [](const nlohmann::json& v, const CheckContext&) {
                    return v.is_number() ? std::string() : detail::not_a(v, "a number");
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, N& out) { out = v.get<N>(); }
};

// A whole number is taken as its digits (a repeat's "{number}" as a text).
template <>
struct ValueOf<std::string> {
    static ValueSpec value_spec() {
        return {ValueKind::String, "a string", false, [](const nlohmann::json& v, const CheckContext&) {
                    return v.is_string() || v.is_number_integer() ? std::string() : detail::not_a(v, "a string");
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, std::string& out) {
        out = v.is_string() ? v.get<std::string>() : v.dump();
    }
};

template <>
struct ValueOf<engine::Color> {
    static ValueSpec value_spec() {
        return {ValueKind::Color, "a colour", false,
                [](const nlohmann::json& v, const CheckContext& c) { return c.check_color(v); }};
    }
    static void read(const nlohmann::json& v, ApplyContext& c, engine::Color& out) { out = c.color(v); }
};

template <>
struct ValueOf<engine::Vector2> {
    static ValueSpec value_spec() {
        return {ValueKind::Vector2, "two numbers [x, y]", false, [](const nlohmann::json& v, const CheckContext&) {
                    return detail::check_numbers(v, 2, "two numbers [x, y]");
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, engine::Vector2& out) {
        out = {v[0].get<float>(), v[1].get<float>()};
    }
};

template <>
struct ValueOf<engine::Vector3> {
    static ValueSpec value_spec() {
        return {ValueKind::Vector3, "three numbers [x, y, z]", false, [](const nlohmann::json& v, const CheckContext&) {
                    return detail::check_numbers(v, 3, "three numbers [x, y, z]");
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, engine::Vector3& out) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
};

// Euler degrees [x, y, z].
template <>
struct ValueOf<engine::Quaternion> {
    static ValueSpec value_spec() {
        ValueSpec s = ValueOf<engine::Vector3>::value_spec();
        s.expected = "three angles [x, y, z] in degrees";
        return s;
    }
    static void read(const nlohmann::json& v, ApplyContext& c, engine::Quaternion& out) {
        engine::Vector3 e;
        ValueOf<engine::Vector3>::read(v, c, e);
        out = engine::Quaternion::euler(e);
    }
};

namespace detail {
inline ValueSpec path_spec(const char* what) {
    return {ValueKind::Object, std::string("a path to ") + what, true,
            [what](const nlohmann::json& v, const CheckContext& c) {
                if (!v.is_string()) return not_a(v, std::string("a path to ") + what);
                return c.check_path(v.get<std::string>(), false);
            }};
}
// The component C of the object, its transform for Transform and RectTransform.
template <typename C>
C* component_of(engine::GameObject& go) {
    if constexpr (std::is_same_v<C, engine::GameObject>)
        return &go;
    else if constexpr (std::is_same_v<C, engine::Transform>)
        return &go.transform();
    else if constexpr (std::is_same_v<C, engine::RectTransform>)
        return go.rect_transform();
    else
        return go.get_component<C>();
}
template <typename C>
const char* component_words() {
    if constexpr (std::is_same_v<C, engine::GameObject>)
        return "an object";
    else if constexpr (std::is_base_of_v<engine::Transform, C>)
        return "an object (its transform)";
    else
        return "an object with the component";
}
template <typename C>
C* resolve(const nlohmann::json& v, ApplyContext& c) {
    engine::GameObject* go = c.object(v.get<std::string>());
    if (!go) return nullptr;
    C* found = component_of<C>(*go);
    if (!found) c.error("\"" + v.get<std::string>() + "\" has no " + typeid(C).name() + " component");
    return found;
}
}  // namespace detail

template <typename C>
struct ValueOf<engine::Ref<C>> {
    static ValueSpec value_spec() { return detail::path_spec(detail::component_words<C>()); }
    static void read(const nlohmann::json& v, ApplyContext& c, engine::Ref<C>& out) {
        if (C* found = detail::resolve<C>(v, c)) out = found;
    }
};

template <typename C>
struct ValueOf<C*, std::enable_if_t<std::is_base_of_v<engine::Object, C>>> {
    static ValueSpec value_spec() { return detail::path_spec(detail::component_words<C>()); }
    static void read(const nlohmann::json& v, ApplyContext& c, C*& out) {
        if (C* found = detail::resolve<C>(v, c)) out = found;
    }
};

namespace detail {
// The object type a reference value E points at (GameObject or a component), for lists written
// as one path with wildcards.
template <typename E>
struct ReferenceTarget {
    using type = void;
};
template <typename C>
struct ReferenceTarget<engine::Ref<C>> {
    using type = C;
};
template <typename C>
struct ReferenceTarget<C*> {
    using type = C;
};
}  // namespace detail

template <typename E>
struct ValueOf<std::vector<E>> {
    using Element = ValueOf<E>;
    using Target = typename detail::ReferenceTarget<E>::type;
    static ValueSpec value_spec() {
        ValueSpec element = Element::value_spec();
        ValueSpec s{ValueKind::List, "a list of " + element.expected, element.reference, nullptr};
        constexpr bool paths = !std::is_void_v<Target>;
        s.check = [element, words = s.expected](const nlohmann::json& v, const CheckContext& c) {
            if (paths && v.is_string()) return c.check_path(v.get<std::string>(), true);
            if (!v.is_array()) return detail::not_a(v, words);
            for (std::size_t i = 0; i < v.size(); ++i)
                if (std::string why = element.check(v[i], c); !why.empty())
                    return "item " + std::to_string(i) + " " + why;
            return std::string();
        };
        return s;
    }
    static void read(const nlohmann::json& v, ApplyContext& c, std::vector<E>& out) {
        out.clear();
        if constexpr (!std::is_void_v<Target>) {
            if (v.is_string()) {
                // One path with wildcards: every match, in the order of the tree.
                for (engine::GameObject* go : c.objects(v.get<std::string>())) {
                    if (Target* found = detail::component_of<Target>(*go))
                        out.push_back(E(found));
                    else
                        c.error("\"" + go->name() + "\" has no " + typeid(Target).name() + " component");
                }
                return;
            }
        }
        for (const auto& item : v) {
            E e{};
            Element::read(item, c, e);
            out.push_back(std::move(e));
        }
    }
};

template <>
struct ValueOf<std::shared_ptr<engine::AudioClip>> {
    static ValueSpec value_spec() {
        return {ValueKind::Clip, "an audio clip {\"name\", \"length\"}", false,
                [](const nlohmann::json& v, const CheckContext&) {
                    if (v.is_null()) return std::string();
                    if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("length") ||
                        !v["length"].is_number() || v.size() != 2)
                        return detail::not_a(v, "an audio clip {\"name\": text, \"length\": seconds}");
                    return std::string();
                }};
    }
    static void read(const nlohmann::json& v, ApplyContext&, std::shared_ptr<engine::AudioClip>& out) {
        if (v.is_null())
            out = nullptr;
        else
            out = std::make_shared<engine::AudioClip>(v["name"].get<std::string>(), v["length"].get<double>());
    }
};

template <>
struct ValueOf<std::shared_ptr<engine::Material>> {
    static ValueSpec value_spec() {
        return {ValueKind::Material, "a material", false,
                [](const nlohmann::json& v, const CheckContext& c) { return c.check_material(v); }};
    }
    static void read(const nlohmann::json& v, ApplyContext& c, std::shared_ptr<engine::Material>& out) {
        out = c.material(v);
    }
};

}  // namespace shared::scene_data
