#pragma once
// A renderer draws its object with one material per sub-mesh. Its enabled flag says whether it is
// drawn. shared_material() and set_material() work on the material as given, shared with whoever
// else holds it; material() first makes this renderer its own copy (once, named "<name> (Instance)"),
// so changing it leaves the shared one alone, as game code expects. Limit: headless, nothing is
// drawn; there are no bounds or visibility tests.

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Material;

class Renderer : public Component {
public:
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled) { m_enabled = enabled; }

    // The first material as set, or nullptr.
    std::shared_ptr<Material> shared_material() const;
    void set_shared_material(std::shared_ptr<Material> material);
    // The renderer's own copy of the first material (made on first use), or nullptr.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> material) { set_shared_material(std::move(material)); }

    const std::vector<std::shared_ptr<Material>>& shared_materials() const { return m_materials; }
    void set_shared_materials(std::vector<std::shared_ptr<Material>> materials);
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void set_materials(std::vector<std::shared_ptr<Material>> materials) { set_shared_materials(std::move(materials)); }

    int sorting_order() const { return m_sorting_order; }
    void set_sorting_order(int order) { m_sorting_order = order; }

private:
    std::shared_ptr<Material> instance_at(std::size_t index);

    bool m_enabled = true;
    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<bool> m_instanced;  // per slot: the material there is this renderer's own copy
    int m_sorting_order = 0;
};

}  // namespace engine
