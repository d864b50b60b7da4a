/*
 * Maintains the parent and child links, converts between local and world space, and computes
 * user-interface rectangles. World values are filled on demand: pose() calls keep_world(), which
 * asks the parent's pose() first, so one request fills the chain up to the root. The world setters
 * convert their value through the parent and go on to the local setters, which drop what is kept.
 * The RectTransform methods work on the layout values alone and leave the kept world values
 * untouched.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == m_parent || parent == this) return;
    if (parent && parent->is_child_of(*this)) return;  // would make a cycle
    // The world values have to be read before the links change; afterwards pose() would compute
    // them through the new parent.
    const Vector3 world_pos = position();
    const Quaternion world_rot = rotation();
    const Vector3 world_scale = lossy_scale();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    // With keep_world false this is the only thing that drops the values computed through the old
    // parent, here and in the transforms below.
    moved();
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        // Scale is divided per axis: a world scale of 6 under a parent scale of 2 becomes a local
        // 3. Where the parent's axis is 0, the world value is taken as the local one to avoid
        // dividing by zero.
        const Vector3 ps = parent ? parent->lossy_scale() : Vector3::one();
        set_local_scale({ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                         ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                         ps.z != 0 ? world_scale.z / ps.z : world_scale.z});
    }
    // Called last, when links and local values are final. The early returns above skip it, as
    // nothing changed.
    world().on_parent_changed(game_object());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform* Transform::get_child(int index) const {
    if (index < 0 || index >= int(m_children.size())) return nullptr;
    return m_children[std::size_t(index)];
}

int Transform::sibling_index() const {
    // A transform without a parent reports 0, wherever it stands among the roots.
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::set_sibling_index(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    // Taken out before the clamp, so the index counts places among the other siblings: moving A to
    // 1 in A, B, C gives B, A, C. World values do not depend on sibling order, so nothing is
    // dropped.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

// The large index is clamped to the end of the list.
void Transform::set_as_last_sibling() { set_sibling_index(1 << 30); }
void Transform::set_as_first_sibling() { set_sibling_index(0); }

Transform* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->name() == head) {
            if (slash == std::string_view::npos) return child;
            // A miss below this child does not end the search: siblings may share a name, so for
            // "a/b" a second "a" is tried when the first has no "b".
            if (Transform* t = child->find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

// The walk starts at this transform itself, so a transform counts as a child of itself.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

void Transform::keep_world() const {
    if (!m_parent) {
        m_world = {m_local_position, m_local_rotation, m_local_scale};
    } else {
        // Asking for the parent's pose makes the parent keep its values too, which drop_world()
        // relies on when it stops at a child that keeps none.
        const WorldPose& up = m_parent->pose();
        // transform_point of the parent, its rotation times ours, its scale times ours.
        const Vector3 p = up.rotation * Vector3::scale(up.scale, m_local_position) + Vector3{};
        m_world = {p + up.position, up.rotation * m_local_rotation, Vector3::scale(up.scale, m_local_scale)};
    }
    m_world_kept = true;
}

void Transform::drop_world() {
    // Nothing below a transform that keeps nothing keeps anything.
    m_world_kept = false;
    for (Transform* child : m_children)
        if (child->m_world_kept) child->drop_world();
}

void Transform::set_position(Vector3 p) { set_local_position(m_parent ? m_parent->inverse_transform_point(p) : p); }

// World rotation is the parent's times the local one, so the parent's inverse must multiply from
// the left; quaternion products depend on order.
void Transform::set_rotation(Quaternion q) { set_local_rotation(m_parent ? m_parent->rotation().inverse() * q : q); }

void Transform::look_at(Vector3 target) {
    const Vector3 d = (target - position()).normalized();
    if (d.magnitude() == 0) return;
    const float yaw = std::atan2(d.x, d.z) * 57.2957795f;
    // The sign is turned so that a target above gives a negative pitch: straight up is -90
    // degrees. The clamp keeps a component that rounding pushed past 1 from making asin return
    // NaN.
    const float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * 57.2957795f;
    set_rotation(Quaternion::euler({pitch, yaw, 0}));
}

Vector3 Transform::transform_point(Vector3 local) const {
    const WorldPose& w = pose();
    // The same steps as in keep_world(), so a child's world position equals its parent's
    // transform_point() of its local position; change both together.
    const Vector3 p = w.rotation * Vector3::scale(w.scale, local) + Vector3{};
    return p + w.position;
}

Vector3 Transform::inverse_transform_point(Vector3 world_point) const {
    const WorldPose& w = pose();
    // Undoes transform_point() in reverse order: position, rotation, then scale. With a parent at
    // 10, scale 2 and no rotation, world 16 gives 6 and then 3.
    const Vector3 local = w.rotation.inverse() * (world_point - w.position);
    const Vector3 s = w.scale;
    return {s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y, s.z != 0 ? local.z / s.z : local.z};
}

Vector2 RectTransform::offset_min() const {
    const Vector2 size = m_size_delta;
    // The pivot's share of the size lies below the anchored position: at 20, with size 100 and
    // pivot 0.5, the offsets are -30 and 70.
    return {m_anchored_position.x - size.x * m_pivot.x, m_anchored_position.y - size.y * m_pivot.y};
}

Vector2 RectTransform::offset_max() const {
    const Vector2 size = m_size_delta;
    return {m_anchored_position.x + size.x * (1 - m_pivot.x), m_anchored_position.y + size.y * (1 - m_pivot.y)};
}

Rect RectTransform::rect_in(Rect parent) const {
    const Vector2 anchor_low{parent.x + parent.width * m_anchor_min.x, parent.y + parent.height * m_anchor_min.y};
    const Vector2 anchor_high{parent.x + parent.width * m_anchor_max.x, parent.y + parent.height * m_anchor_max.y};
    // Between anchors 0 and 1 in a parent 800 wide, a size delta of -20 gives a width of 780; with
    // both anchors equal, the size delta is the whole size.
    const Vector2 size = anchor_high - anchor_low + m_size_delta;
    // The pivot sits at the anchored position from the point between the anchors that the pivot names.
    const Vector2 pivot{anchor_low.x + (anchor_high.x - anchor_low.x) * m_pivot.x + m_anchored_position.x,
                        anchor_low.y + (anchor_high.y - anchor_low.y) * m_pivot.y + m_anchored_position.y};
    return {pivot.x - size.x * m_pivot.x, pivot.y - size.y * m_pivot.y, size.x, size.y};
}

void RectTransform::set_offset_min(Vector2 v) {
    // The opposite corner is read first because it derives from the size and position replaced
    // below. With offsets -30 and 70 and pivot 0.5, a new minimum of -10 gives size 80 and
    // position 30, and the maximum stays 70.
    const Vector2 max = offset_max();
    m_size_delta = {max.x - v.x, max.y - v.y};
    m_anchored_position = {v.x + m_size_delta.x * m_pivot.x, v.y + m_size_delta.y * m_pivot.y};
}

void RectTransform::set_offset_max(Vector2 v) {
    const Vector2 min = offset_min();
    m_size_delta = {v.x - min.x, v.y - min.y};
    m_anchored_position = {min.x + m_size_delta.x * m_pivot.x, min.y + m_size_delta.y * m_pivot.y};
}

}  // namespace engine
