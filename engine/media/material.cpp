/*
 * Sends "_Color" and "_MainTex" to the dedicated members and other names to one map per value
 * type, with the same test in setters and getters so that each main value has a single copy.
 */
#include "engine/media/material.h"

namespace engine {

namespace {
// The main colour and texture are also reachable by their usual property names.
constexpr std::string_view kColorProperty = "_Color";
constexpr std::string_view kMainTextureProperty = "_MainTex";
}  // namespace

void Material::set_color(std::string_view property, Color color) {
    if (property == kColorProperty) {
        m_color = color;
        return;
    }
    m_colors[std::string(property)] = color;
}

Color Material::get_color(std::string_view property, Color fallback) const {
    if (property == kColorProperty) return m_color;
    // The map's transparent comparison takes the string_view as it is; only storing needs a
    // string.
    auto it = m_colors.find(property);
    return it == m_colors.end() ? fallback : it->second;
}

float Material::get_float(std::string_view property, float fallback) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? fallback : it->second;
}

void Material::set_texture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    if (property == kMainTextureProperty) {
        m_main_texture = std::move(texture);
        return;
    }
    m_textures[std::string(property)] = std::move(texture);
}

std::shared_ptr<Texture2D> Material::get_texture(std::string_view property) const {
    if (property == kMainTextureProperty) return m_main_texture;
    auto it = m_textures.find(property);
    // A texture stored as null reads like an absent one here, but has_property() still reports it.
    return it == m_textures.end() ? nullptr : it->second;
}

bool Material::has_property(std::string_view property) const {
    // The two main names count as present even while the main texture is null.
    return property == kColorProperty || property == kMainTextureProperty || m_colors.contains(property) ||
           m_floats.contains(property) || m_textures.contains(property);
}

}  // namespace engine
