#pragma once
// The transform places a game object: local position, rotation (Euler degrees) and scale relative
// to its parent, and the hierarchy of parents and children. World values are computed from the
// chain of parents on request and kept until a local value on the way up changes: a transform
// keeps its world position, rotation and scale once asked, every change of its own local values or
// parent drops what it and the transforms below it keep, and a kept value is the one the chain
// would give again, bit for bit (the same operations on the same values). A transform that keeps
// its values has a parent that keeps its own, so a change stops going down where nothing below is
// kept. RectTransform adds the layout of a user-interface element.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return m_parent; }
    // Re-parents; with keep_world the world position, rotation and scale stay as they were.
    void set_parent(Transform* parent, bool keep_world = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return m_children; }
    int child_count() const { return int(m_children.size()); }
    Transform* get_child(int index) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_last_sibling();
    void set_as_first_sibling();
    // A direct child by name, or a path "a/b/c" of names below this transform; inactive too.
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& other) const;

    Vector3 local_position() const { return m_local_position; }
    void set_local_position(Vector3 p) {
        m_local_position = p;
        moved();
    }
    Quaternion local_rotation() const { return m_local_rotation; }
    void set_local_rotation(Quaternion q) {
        m_local_rotation = q;
        moved();
    }
    Vector3 local_euler_angles() const { return m_local_rotation.euler_angles(); }
    void set_local_euler_angles(Vector3 e) { set_local_rotation(Quaternion::euler(e)); }
    Vector3 local_scale() const { return m_local_scale; }
    void set_local_scale(Vector3 s) {
        m_local_scale = s;
        moved();
    }

    Vector3 position() const { return pose().position; }
    void set_position(Vector3 p);
    Quaternion rotation() const { return pose().rotation; }
    void set_rotation(Quaternion q);
    Vector3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vector3 e) { set_rotation(Quaternion::euler(e)); }
    Vector3 lossy_scale() const { return pose().scale; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void translate(Vector3 delta) { set_position(position() + delta); }
    void rotate(Vector3 euler_degrees) { set_local_rotation(m_local_rotation * Quaternion::euler(euler_degrees)); }
    void look_at(Vector3 target);

    Vector3 transform_point(Vector3 local) const;
    Vector3 inverse_transform_point(Vector3 world) const;

private:
    friend class GameObject;
    friend class World;
    struct WorldPose {
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale = Vector3::one();
    };
    // The world values, computed from the parent's when not kept.
    const WorldPose& pose() const {
        if (!m_world_kept) keep_world();
        return m_world;
    }
    void keep_world() const;
    // A local value or the parent changed: this transform and those below it drop their world values.
    void moved() {
        if (m_world_kept) drop_world();
    }
    void drop_world();

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_local_position{};
    Quaternion m_local_rotation{};
    Vector3 m_local_scale = Vector3::one();
    mutable WorldPose m_world;
    mutable bool m_world_kept = false;
};

// The layout of a user-interface element: anchors within the parent rect, a position relative
// to them and a size. Insets (offset_min, offset_max) are the stretched form of the same values.
// rect_in() turns them into the rectangle the element covers; where that lands on the screen
// (canvas scaler, local scales down the tree) is engine/ui/screen_rect.h.
class RectTransform : public Transform {
public:
    Vector2 anchored_position() const { return m_anchored_position; }
    void set_anchored_position(Vector2 p) { m_anchored_position = p; }
    Vector2 size_delta() const { return m_size_delta; }
    void set_size_delta(Vector2 s) { m_size_delta = s; }
    float width() const { return m_size_delta.x; }
    float height() const { return m_size_delta.y; }
    void set_size(float width, float height) { m_size_delta = {width, height}; }
    Vector2 anchor_min() const { return m_anchor_min; }
    Vector2 anchor_max() const { return m_anchor_max; }
    void set_anchor_min(Vector2 a) { m_anchor_min = a; }
    void set_anchor_max(Vector2 a) { m_anchor_max = a; }
    Vector2 pivot() const { return m_pivot; }
    void set_pivot(Vector2 p) { m_pivot = p; }
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offset_min() const;
    Vector2 offset_max() const;
    void set_offset_min(Vector2 v);
    void set_offset_max(Vector2 v);

    // The rectangle this element covers inside its parent's rectangle `parent` (x, y its
    // lower-left corner, y up, in the parent's units): the anchors pick two points of `parent`,
    // the size delta widens the span between them, and the anchored position moves the pivot away
    // from its point between the anchors. The local scale is not applied: it grows the element and
    // everything under it about the pivot. Rotation is ignored.
    Rect rect_in(Rect parent) const;

private:
    Vector2 m_anchored_position{};
    Vector2 m_size_delta{100, 100};
    Vector2 m_anchor_min{0.5f, 0.5f};
    Vector2 m_anchor_max{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
};

}  // namespace engine
