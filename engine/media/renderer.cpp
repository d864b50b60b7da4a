/*
 * Holds material slots and replaces a shared material with a private copy when one is first asked
 * for. m_instanced runs parallel to m_materials, so whatever changes a slot must also update its
 * flag.
 */
#include "engine/media/renderer.h"

#include "engine/media/material.h"

namespace engine {

std::shared_ptr<Material> Renderer::shared_material() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

void Renderer::set_shared_material(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        m_instanced.push_back(false);
        return;
    }
    m_materials[0] = std::move(material);
    // The new material is shared again, so the next material() call makes a fresh copy.
    m_instanced[0] = false;
}

void Renderer::set_shared_materials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_instanced.assign(m_materials.size(), false);
}

std::shared_ptr<Material> Renderer::instance_at(std::size_t index) {
    std::shared_ptr<Material>& slot = m_materials[index];
    // A null slot stays null and unflagged; a flagged slot returns its existing copy.
    if (!slot || m_instanced[index]) return slot;
    auto copy = std::make_shared<Material>(*slot);
    copy->set_name(slot->name() + " (Instance)");
    // Only this renderer's pointer is replaced; other holders keep the original.
    slot = std::move(copy);
    m_instanced[index] = true;
    return slot;
}

std::shared_ptr<Material> Renderer::material() { return m_materials.empty() ? nullptr : instance_at(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < m_materials.size(); ++i) instance_at(i);
    return m_materials;
}

}  // namespace engine
