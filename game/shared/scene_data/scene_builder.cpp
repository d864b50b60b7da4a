/*
 * Turns parsed scene entries into live objects in two passes. Builder::make creates or finds an
 * object and passes it to fill, which makes the children, adds the components and applies plain
 * values, while reference fields and sibling moves are only queued. Builder::finish works off both
 * queues, so it has to follow the last make or fill, when paths can reach everything. Paths start
 * from a roots callback given by each entry point: the scene's roots for a whole scene, one object
 * for a template or a detached object.
 */
#include "game/shared/scene_data/scene_builder.h"

#include <functional>
#include <vector>

#include "engine/core/behaviour_classes.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/shared/scene_data/split.h"

namespace shared::scene_data {

namespace {

engine::Vector2 vec2(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>()}; }
engine::Vector3 vec3(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// Writes run from general to specific, so a later key overrides an earlier one: stretch with size
// [0, 40] keeps the anchors at 0 and 1 but ends with a size delta of (0, 40). An object without a
// RectTransform is left alone.
void apply_rect(engine::GameObject& go, const nlohmann::json& rect) {
    engine::RectTransform* r = go.rect_transform();
    if (!r || !rect.is_object()) return;
    if (rect.value("stretch", false)) {
        r->set_anchor_min({0, 0});
        r->set_anchor_max({1, 1});
        r->set_pivot({0.5f, 0.5f});
        r->set_anchored_position({0, 0});
        r->set_size_delta({0, 0});
    }
    if (rect.contains("anchor")) {
        r->set_anchor_min(vec2(rect["anchor"]));
        r->set_anchor_max(vec2(rect["anchor"]));
    }
    if (rect.contains("anchor_min")) r->set_anchor_min(vec2(rect["anchor_min"]));
    if (rect.contains("anchor_max")) r->set_anchor_max(vec2(rect["anchor_max"]));
    if (rect.contains("pivot")) r->set_pivot(vec2(rect["pivot"]));
    if (rect.contains("position")) r->set_anchored_position(vec2(rect["position"]));
    if (rect.contains("size")) r->set_size_delta(vec2(rect["size"]));
    if (rect.contains("local_position")) r->set_local_position(vec3(rect["local_position"]));
    if (rect.contains("scale")) r->set_local_scale(vec3(rect["scale"]));
    if (rect.contains("rotation")) r->set_local_euler_angles(vec3(rect["rotation"]));
}

// The local keys are written after the world ones and so have the last word when a file gives
// both.
void apply_transform(engine::GameObject& go, const nlohmann::json& t) {
    if (!t.is_object()) return;
    engine::Transform& tr = go.transform();
    if (t.contains("position")) tr.set_position(vec3(t["position"]));
    if (t.contains("rotation")) tr.set_rotation(engine::Quaternion::euler(vec3(t["rotation"])));
    if (t.contains("local_position")) tr.set_local_position(vec3(t["local_position"]));
    if (t.contains("local_rotation")) tr.set_local_euler_angles(vec3(t["local_rotation"]));
    if (t.contains("scale")) tr.set_local_scale(vec3(t["scale"]));
}

// Every object `path` reaches from `base` (null: the roots), in tree order.
void live_resolve(const std::vector<engine::GameObject*>& roots, engine::GameObject* base, const std::string& path,
                  std::vector<engine::GameObject*>& out) {
    const std::vector<std::string> parts = split_at(path, '/');
    // A null entry stands for the roots.
    std::vector<engine::GameObject*> at;
    std::size_t first = 0;
    // A leading slash starts at the roots whatever base is, and first skips the empty piece before
    // it: /Canvas/Panel begins with the null entry, matches Canvas among the roots, then Panel
    // among its children.
    if (!path.empty() && path[0] == '/') {
        at.push_back(nullptr);
        first = 1;
    } else {
        at.push_back(base);
    }
    for (std::size_t i = first; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        std::vector<engine::GameObject*> next;
        for (engine::GameObject* node : at) {
            // These leave the position as it is, so A//B equals A/B and an empty path gives base
            // itself.
            if (p == "." || p.empty()) {
                next.push_back(node);
            } else if (p == "..") {
                // Going up from a root lands on the roots entry, and going up from there stays
                // there.
                engine::Transform* parent = node ? node->transform().parent() : nullptr;
                next.push_back(parent ? &parent->game_object() : nullptr);
            } else if (!node) {
                for (engine::GameObject* r : roots)
                    if (name_matches(p, r->name())) next.push_back(r);
            } else {
                for (engine::Transform* child : node->transform().children())
                    if (name_matches(p, child->game_object().name())) next.push_back(&child->game_object());
            }
        }
        at = std::move(next);
        if (at.empty()) break;
    }
    // A path that ends on the roots entry, such as / or one .. too many, names no object and
    // leaves out empty.
    out.clear();
    for (engine::GameObject* go : at)
        if (go) out.push_back(go);
}

// One build run. It refers to the scene document and queues pointers into it, so the document has
// to outlive finish.
class Builder final : public ApplyContext {
public:
    Builder(engine::World& world, std::shared_ptr<const SceneLibrary> library, const SceneDocument& scene,
            const BuildOptions& options, std::function<std::vector<engine::GameObject*>()> roots)
        : m_world(world),
          m_library(std::move(library)),
          m_scene(scene),
          m_options(options),
          m_roots(std::move(roots)) {}

    // Returns null when the flavour rules the entry out or an object it names is missing; the
    // callers carry on with the next entry. With only_in store, flavour channel skips the entry,
    // while an empty flavour builds it.
    engine::GameObject* make(const ObjectEntry& entry, engine::GameObject* parent) {
        if (!entry.only_in.empty() && !m_options.flavor.empty() && entry.only_in != m_options.flavor) return nullptr;
        engine::GameObject* go = nullptr;
        if (entry.extend) {
            // An extend looks from the given parent, unlike the parent path of a new object below,
            // which is looked up from the roots.
            go = find(entry.path, parent);
            if (!go) {
                report(entry.document, entry.place, "\"" + entry.path + "\" is not there to extend");
                return nullptr;
            }
            if (!entry.name.empty()) go->set_name(entry.name);
        } else {
            if (!entry.path.empty()) {
                parent = find(entry.path, nullptr);
                if (!parent) {
                    report(entry.document, entry.place, "the parent \"" + entry.path + "\" is not there");
                    return nullptr;
                }
            }
            // An explicit ui setting wins, then the kind of the parent; the entry's own rect
            // decides only for an object without a parent.
            const bool ui = entry.ui.value_or(parent ? parent->rect_transform() != nullptr : !entry.rect.is_null());
            engine::Transform* under = parent ? &parent->transform() : nullptr;
            go = ui ? &m_world.create_ui_object(entry.name, under) : &m_world.create_object(entry.name, under);
        }
        fill(*go, entry);
        return go;
    }

    // Makes `entry` under `parent`, whatever parent the file names.
    engine::GameObject* make_detached(const ObjectEntry& entry, engine::GameObject* parent) {
        // Only this object escapes the flavour test and its own path: fill makes the children
        // through make, where both count again.
        const bool ui = entry.ui.value_or(parent ? parent->rect_transform() != nullptr : !entry.rect.is_null());
        engine::Transform* under = parent ? &parent->transform() : nullptr;
        engine::GameObject& go =
            ui ? m_world.create_ui_object(entry.name, under) : m_world.create_object(entry.name, under);
        fill(go, entry);
        return &go;
    }
    // Applies the extend `entry` to the object at `path` (absolute from the objects made).
    void extend_at(const ObjectEntry& entry, engine::GameObject&, const std::string& path) {
        engine::GameObject* go = find(path, nullptr);
        if (!go) {
            report(entry.document, entry.place, "\"" + path + "\" is not there to extend");
            return;
        }
        if (!entry.name.empty()) go->set_name(entry.name);
        fill(*go, entry);
    }

    // Sets `go` up as `entry` says (a made object, an extended one, a template's root).
    void fill(engine::GameObject& go, const ObjectEntry& entry) {
        // The looks' rects first, so the object's own win.
        for (const LookEntry* look : entry.looks)
            if (!look->rect.is_null()) apply_rect(go, look->rect);
        if (!entry.rect.is_null()) apply_rect(go, entry.rect);
        if (!entry.transform.is_null()) apply_transform(go, entry.transform);
        if (entry.tag) go.set_tag(*entry.tag);
        if (entry.layer) go.set_layer(*entry.layer);
        // The generator runs before the file's children, so a child extend can reach what it
        // makes. A missing one is logged and the rest is still filled.
        if (!entry.generate.empty()) {
            const auto it = m_options.generators.find(entry.generate);
            if (it == m_options.generators.end())
                report(entry.document, entry.place, "no generator \"" + entry.generate + "\" for this scene");
            else
                it->second(m_world, go);
        }
        // Children come before this object's components, so an extend among them cannot see
        // objects that adding those components creates; a later top-level extend can.
        for (const ObjectEntry& child : entry.children) make(child, &go);

        // All components are added before values are applied, so a value on the first can rely on
        // the last being present.
        std::vector<std::pair<engine::Component*, const ComponentEntry*>> added;
        // Stops two entries of one class from claiming the same component. With two Image entries
        // on an object that has one Image, the first entry takes it and the second finds none free
        // and adds another.
        std::vector<const engine::Component*> taken;
        for (const ComponentEntry& c : entry.components) {
            engine::Component* component = c.desc->existing(go, taken);
            if (!component) component = &c.desc->add(go);
            taken.push_back(component);
            added.emplace_back(component, &c);
        }
        // From shared to own: the looks in their order, then the object's values, then its
        // caption, so the later write wins. Reference fields are queued in this same order;
        // listener bindings add up instead.
        for (const LookEntry* look : entry.looks) apply_look(go, *look, entry.document);
        for (const auto& [component, c] : added) apply_component(go, *component, *c, entry.document);
        if (entry.caption) apply_caption(go, *entry.caption, entry.document);
        if (entry.active) go.set_active(*entry.active);
        if (!entry.sibling.empty()) m_siblings.emplace_back(&go, entry.sibling == "last");
    }

    // References and bindings, once everything is there; then the sibling moves.
    void finish() {
        // Entries whose object or component has gone are skipped. The context is set again for
        // each one because relative paths start from m_self and errors are placed by m_document
        // and m_place.
        for (Deferred& d : m_deferred) {
            if (!d.object || !d.component.alive()) continue;
            m_self = d.object.get();
            m_document = d.document;
            m_place = d.place;
            d.field->apply(*d.component.get(), *d.value, *this);
        }
        m_deferred.clear();
        // Moves run in queue order, so two siblings both sent to the front end up reversed: A then
        // B gives B, A. Moving them only now keeps the first match of a path steady while
        // references are resolved.
        for (auto& [go, last] : m_siblings) {
            if (last)
                go->transform().set_as_last_sibling();
            else
                go->transform().set_as_first_sibling();
        }
        m_siblings.clear();
    }

    // ---- ApplyContext ----

    engine::World& world() override { return m_world; }
    engine::GameObject& self() override { return *m_self; }
    engine::GameObject* object(const std::string& path) override {
        engine::GameObject* go = find(path, m_self);
        if (!go) error("\"" + path + "\" names no object");
        return go;
    }
    std::vector<engine::GameObject*> objects(const std::string& path) override {
        std::vector<engine::GameObject*> out;
        live_resolve(m_roots(), m_self, path, out);
        return out;
    }
    engine::Color color(const nlohmann::json& value) override {
        // The inner colour may be a shade itself, in which case the factors multiply. A factor of
        // 0.5 turns (0.8, 0.4, 0.2, 1) into (0.4, 0.2, 0.1, 1): alpha is kept.
        if (value.is_object()) {
            // A shade of a colour: its red, green and blue times the factor.
            const engine::Color c = color(value["color"]);
            const float f = value["shade"].get<float>();
            return {c.r * f, c.g * f, c.b * f, c.a};
        }
        // The palette is asked first, so its names hide whatever parse_color would read from the
        // same string. What neither knows becomes white.
        if (value.is_string()) {
            const auto it = m_library->style().palette.find(value.get<std::string>());
            if (it != m_library->style().palette.end()) return it->second;
        }
        return parse_color(value).value_or(engine::Color::white());
    }
    std::shared_ptr<engine::Material> material(const nlohmann::json& value) override {
        if (value.is_string()) {
            const std::string name = value.get<std::string>();
            // Uses of one name within a run share one instance, so a change to it shows on all of
            // them. A name the scene does not describe still gets a material, with no colour set.
            if (auto it = m_materials.find(name); it != m_materials.end()) return it->second;
            auto m = std::make_shared<engine::Material>(name);
            if (auto e = m_scene.materials.find(name); e != m_scene.materials.end()) m->set_color(e->second.color);
            m_materials[name] = m;
            return m;
        }
        auto m = std::make_shared<engine::Material>(value["name"].get<std::string>());
        m->set_color(color(value["color"]));
        return m;
    }
    std::vector<std::function<void()>> bindings(const nlohmann::json& value) override {
        std::vector<std::function<void()>> out;
        for (const auto& call : value)
            if (auto f = binding(call)) out.push_back(std::move(f));
        return out;
    }
    void error(const std::string& what) override { report(m_document, m_place, what); }

private:
    // A reference field waiting for finish. Object and component are handles because either may be
    // destroyed in the meantime; field, value and document are plain pointers, so the class
    // registry and the library must not change before finish.
    struct Deferred {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Component> component;
        const FieldSpec* field;
        const nlohmann::json* value;
        const engine::JsonDocument* document;
        std::string place;
    };

    // When several objects match, the first in tree order is taken.
    engine::GameObject* find(const std::string& path, engine::GameObject* base) {
        std::vector<engine::GameObject*> found;
        live_resolve(m_roots(), base, path, found);
        return found.empty() ? nullptr : found.front();
    }

    void report(const engine::JsonDocument* document, const std::string& place, const std::string& what) {
        engine::log_error((document ? document->where(place) : std::string("scene ") + m_scene.scene) + ": " + what);
    }

    void apply_component(engine::GameObject& go, engine::Component& component, const ComponentEntry& c,
                         const engine::JsonDocument* document) {
        if (c.enabled)
            if (auto* b = dynamic_cast<engine::Behaviour*>(&component)) b->set_enabled(*c.enabled);
        for (const PlacedValue& v : c.values) {
            if (v.field->timing == Timing::Reference) {
                m_deferred.push_back({go, component, v.field, &v.value, document, v.place});
                continue;
            }
            m_self = &go;
            m_document = document;
            m_place = v.place;
            v.field->apply(component, v.value, *this);
        }
    }

    // A look's values on the components of `go` that it has; a look names no component to add.
    void apply_look(engine::GameObject& go, const LookEntry& look, const engine::JsonDocument* document,
                    bool with_rect = false) {
        // fill leaves with_rect off because it has already applied the looks' rects ahead of the
        // object's own, and a second time would overwrite that one. A caption's rect is still to
        // be applied, so apply_caption turns it on.
        if (with_rect && !look.rect.is_null()) apply_rect(go, look.rect);
        for (const ComponentEntry& c : look.components) {
            std::vector<const engine::Component*> none;
            for (const auto& owned : go.components()) {
                // The look's values go to each component of that class or of one derived from it.
                if (!matches(*owned, c)) continue;
                apply_component(go, *owned, c, document);
                break;
            }
        }
        if (look.caption) apply_caption(go, *look.caption, document);
    }

    void apply_caption(engine::GameObject& go, const LookEntry& look, const engine::JsonDocument* document) {
        // Needs the children and components in place, since the text may come from either.
        // Inactive ones count, and without a text the caption is dropped silently.
        engine::Text* text = go.get_component_in_children<engine::Text>(engine::IncludeInactive::Yes);
        if (text) apply_look(text->game_object(), look, document, true);
    }

    // Asks for the first component of the class with nothing taken, so of two Images only the
    // first matches, and one of a derived class does not. A class that only lends fields never
    // matches.
    static bool matches(engine::Component& component, const ComponentEntry& c) {
        std::vector<const engine::Component*> none;
        engine::GameObject& go = component.game_object();
        return c.desc->existing && c.desc->existing(go, none) == &component;
    }

    // Turns one call of the file into a closure for an event. The target is looked up now, while
    // the context is set; a null result means the call cannot be bound.
    std::function<void()> binding(const nlohmann::json& call) {
        const std::string method = call["method"].get<std::string>();
        // The arguments, objects as handles until the call.
        struct Argument {
            engine::OperationArgument value;
            engine::Ref<engine::GameObject> object;
            bool is_object = false;
        };
        std::vector<Argument> arguments;
        if (call.contains("args")) {
            for (const auto& a : call["args"]) {
                Argument arg;
                if (a.is_object()) {
                    arg.is_object = true;
                    arg.object = object(a["object"].get<std::string>());
                    if (!arg.object) return nullptr;
                } else if (a.is_boolean()) {
                    arg.value = a.get<bool>();
                } else if (a.is_number_integer()) {
                    // Tested before is_number, which is true of integers too: 3 is passed as an
                    // int and 3.0 as a float.
                    arg.value = a.get<int>();
                } else if (a.is_number()) {
                    arg.value = a.get<float>();
                } else {
                    arg.value = a.get<std::string>();
                }
                arguments.push_back(std::move(arg));
            }
        }
        // Copies the arguments, as the closure outlives this function. It runs at each call, and a
        // destroyed object gives nullopt, which makes the listener do nothing.
        auto gather = [arguments]() -> std::optional<std::vector<engine::OperationArgument>> {
            std::vector<engine::OperationArgument> out;
            for (const Argument& a : arguments) {
                if (!a.is_object) {
                    out.push_back(a.value);
                    continue;
                }
                if (!a.object) return std::nullopt;
                out.push_back(a.object.get());
            }
            return out;
        };
        // Made into text now: by the time a listener runs, m_document and m_place may stand for
        // another value.
        const std::string where = m_document ? m_document->where(m_place) : m_scene.scene;
        if (call.contains("class")) {
            const std::string name = call["class"].get<std::string>();
            const engine::MethodTable* table = engine::find_behaviour_class(name);
            if (!table)
                if (const ClassSpec* desc = scene_classes().find(name); desc && desc->methods) table = desc->methods();
            if (!table) return nullptr;
            return [table, method, gather, where] {
                auto args = gather();
                if (!args) return;
                // Overloads are tried in turn until one accepts the arguments; a static one needs
                // no instance, hence the null.
                for (const engine::MethodTable::Entry* e : table->operations(method)) {
                    if (!e->is_static) continue;
                    if (e->operate(nullptr, *args).called) return;
                }
                engine::log_error(where + ": no static " + method + " takes these arguments");
            };
        }
        engine::GameObject* target = object(call["target"].get<std::string>());
        if (!target) return nullptr;
        // SetActive belongs to the object itself, so it is handled without a behaviour unless the
        // call names a component. It acts only on exactly one bool argument.
        if (method == "SetActive" && !call.contains("component")) {
            engine::Ref<engine::GameObject> go = target;
            return [go, gather] {
                auto args = gather();
                if (!go || !args || args->size() != 1) return;
                if (const bool* on = std::get_if<bool>(&(*args)[0])) go->set_active(*on);
            };
        }
        const std::string component = call.value("component", std::string());
        // The first behaviour of the target whose class has the operation.
        for (const auto& owned : target->components()) {
            auto* b = dynamic_cast<engine::Behaviour*>(owned.get());
            if (!b) continue;
            if (!component.empty()) {
                const ClassSpec* desc = scene_classes().find(component);
                std::vector<const engine::Component*> none;
                if (!desc || !desc->existing || desc->existing(*target, none) != b) continue;
            }
            if (b->methods().operations(method).empty()) continue;
            engine::Ref<engine::Behaviour> behaviour = b;
            return [behaviour, method, gather, where] {
                if (!behaviour) return;
                auto args = gather();
                if (!args) return;
                // Holds the reason given by the last overload tried, for the message when none
                // accepts.
                std::string refused;
                for (const engine::MethodTable::Entry* e : behaviour->methods().operations(method)) {
                    engine::OperationOutcome outcome = e->operate(behaviour.get(), *args);
                    if (outcome.called) return;
                    refused = outcome.refused;
                }
                engine::log_error(where + ": " + refused);
            };
        }
        error("\"" + call["target"].get<std::string>() + "\" has no behaviour with the operation \"" + method + "\"");
        return nullptr;
    }

    engine::World& m_world;
    std::shared_ptr<const SceneLibrary> m_library;
    const SceneDocument& m_scene;
    BuildOptions m_options;
    // Called anew for each lookup, so it sees objects made since the last one.
    std::function<std::vector<engine::GameObject*>()> m_roots;
    engine::GameObject* m_self = nullptr;
    const engine::JsonDocument* m_document = nullptr;
    std::string m_place;
    std::vector<Deferred> m_deferred;
    std::vector<std::pair<engine::GameObject*, bool>> m_siblings;
    std::map<std::string, std::shared_ptr<engine::Material>> m_materials;
};

void register_templates(engine::World& world, const std::shared_ptr<const SceneLibrary>& library,
                        const SceneDocument& scene, const BuildOptions& options) {
    for (const auto& [name, entry] : scene.templates) {
        const ObjectEntry* e = &entry;
        const SceneDocument* s = &scene;
        // The factory may run long after this function returns, so it holds the library to keep e
        // and s alive and copies the options.
        world.register_template(name, [library, s, e, options](engine::World& w, engine::GameObject& root) {
            engine::Ref<engine::GameObject> top = root;
            // The copy is the only root, so an absolute path in a template starts with the copy's
            // own name.
            Builder builder(w, library, *s, options, [top] {
                return top ? std::vector<engine::GameObject*>{top.get()} : std::vector<engine::GameObject*>{};
            });
            builder.fill(root, *e);
            builder.finish();
        });
    }
}

}  // namespace

bool build_scene(engine::World& world, engine::Scene& scene, const std::shared_ptr<const SceneLibrary>& library,
                 const std::string& name, const BuildOptions& options) {
    const SceneDocument* doc = library ? library->scene(name) : nullptr;
    if (!doc) {
        engine::log_error("there is no scene file for the scene \"" + name + "\"");
        return false;
    }
    // Registered first, so that generators and component set-ups that run during the build can
    // already instantiate them.
    register_templates(world, library, *doc, options);
    Builder builder(world, library, *doc, options, [&scene] { return scene.root_game_objects(); });
    // File order matters: an entry can extend or sit under only what is already made, whereas
    // reference fields may look ahead.
    for (const ObjectEntry& entry : doc->objects) builder.make(entry, nullptr);
    builder.finish();
    return true;
}

namespace {

// The entry of `doc` that makes the object at `path`, searched through the entries' names.
const ObjectEntry* entry_at(const std::vector<ObjectEntry>& entries, const std::string& prefix,
                            const std::string& path) {
    for (const ObjectEntry& e : entries) {
        // An extend makes nothing, so neither it nor the objects nested in it can be found.
        if (e.extend) continue;
        std::string here =
            (e.path.empty() ? prefix : (e.path[0] == '/' ? e.path : prefix + "/" + e.path)) + "/" + e.name;
        if (here == path) return &e;
        // Descends only where path continues below here; the added slash keeps /Menu from passing
        // as a parent of /MenuBar/Icon.
        if (path.rfind(here + "/", 0) == 0)
            if (const ObjectEntry* found = entry_at(e.children, here, path)) return found;
    }
    return nullptr;
}

}  // namespace

engine::GameObject* build_scene_object(engine::World& world, const std::shared_ptr<const SceneLibrary>& library,
                                       const std::string& name, const std::string& path, const BuildOptions& options,
                                       engine::Transform* parent) {
    const SceneDocument* doc = library ? library->scene(name) : nullptr;
    if (!doc) {
        engine::log_error("there is no scene file for the scene \"" + name + "\"");
        return nullptr;
    }
    // Menu becomes /Menu; an empty path stays empty and matches no entry, since each entry's path
    // holds a slash.
    const std::string absolute = path.empty() || path[0] == '/' ? path : "/" + path;
    const ObjectEntry* entry = entry_at(doc->objects, "", absolute);
    if (!entry) {
        engine::log_error("the scene \"" + name + "\" makes no object \"" + absolute + "\"");
        return nullptr;
    }
    register_templates(world, library, *doc, options);
    // The roots callback reads this by reference. It is null until make_detached returns, so
    // absolute paths match nothing before then, while those resolved in finish start at the
    // object.
    engine::GameObject* made = nullptr;
    // Outside a scene build it is authored on its own, and comes to life when it is made.
    world.author([&] {
        Builder builder(world, library, *doc, options, [&made] {
            return made ? std::vector<engine::GameObject*>{made} : std::vector<engine::GameObject*>{};
        });
        made = builder.make_detached(*entry, parent ? &parent->game_object() : nullptr);
        // The top-level extends of what it holds, with paths from it.
        const std::string under = absolute + "/";
        // The made object is the only root, so its ancestors are cut from the path. With absolute
        // /Canvas/Panel, an extend of /Canvas/Panel/Row/Icon is applied at /Panel/Row/Icon. The
        // name is read each time, as an extend may rename things.
        for (const ObjectEntry& e : doc->objects)
            if (e.extend && e.path.rfind(under, 0) == 0)
                builder.extend_at(e, *made, "/" + made->name() + "/" + e.path.substr(under.size()));
        builder.finish();
    });
    return made;
}

bool fill_from_template(engine::World& world, const std::shared_ptr<const SceneLibrary>& library,
                        const std::string& scene, const std::string& name, engine::GameObject& root,
                        const BuildOptions& options) {
    const SceneDocument* doc = library ? library->scene(scene) : nullptr;
    const auto it = doc ? doc->templates.find(name) : decltype(doc->templates.end()){};
    if (!doc || it == doc->templates.end()) {
        engine::log_error("the scene \"" + scene + "\" has no template \"" + name + "\"");
        return false;
    }
    engine::Ref<engine::GameObject> top = root;
    Builder builder(world, library, *doc, options, [top] {
        return top ? std::vector<engine::GameObject*>{top.get()} : std::vector<engine::GameObject*>{};
    });
    // Works on top of what root already has: components of the right class are reused, but
    // children are created again, so a second call doubles them.
    builder.fill(root, it->second);
    builder.finish();
    return true;
}

}  // namespace shared::scene_data
