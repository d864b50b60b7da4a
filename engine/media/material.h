#pragma once
// A material: how a renderer draws, by a shader name, a main colour and a main texture (with its
// offset and scale), plus named colour, float and texture properties for anything else. Materials
// are shared by shared_ptr; a copy made with Material(const Material&) is an independent instance,
// which is what a renderer hands out from material(). Limit: headless, so nothing is compiled or
// drawn; shaders are names only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Texture2D;

class Material {
public:
    explicit Material(std::string name = "Material", std::string shader_name = "Standard")
        : m_name(std::move(name)), m_shader(std::move(shader_name)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    const std::string& shader_name() const { return m_shader; }
    void set_shader_name(std::string shader) { m_shader = std::move(shader); }

    Color color() const { return m_color; }
    void set_color(Color color) { m_color = color; }
    const std::shared_ptr<Texture2D>& main_texture() const { return m_main_texture; }
    void set_main_texture(std::shared_ptr<Texture2D> texture) { m_main_texture = std::move(texture); }
    Vector2 main_texture_offset() const { return m_offset; }
    void set_main_texture_offset(Vector2 offset) { m_offset = offset; }
    Vector2 main_texture_scale() const { return m_scale; }
    void set_main_texture_scale(Vector2 scale) { m_scale = scale; }

    // Named properties ("_EmissionColor", "_Glossiness", ...); "_Color" and "_MainTex" are the main
    // colour and texture. Absent ones read as the fallback.
    void set_color(std::string_view property, Color color);
    Color get_color(std::string_view property, Color fallback = Color::white()) const;
    void set_float(std::string_view property, float value) { m_floats[std::string(property)] = value; }
    float get_float(std::string_view property, float fallback = 0) const;
    void set_texture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> get_texture(std::string_view property) const;
    bool has_property(std::string_view property) const;

private:
    std::string m_name;
    std::string m_shader;
    Color m_color = Color::white();
    std::shared_ptr<Texture2D> m_main_texture;
    Vector2 m_offset{0, 0};
    Vector2 m_scale{1, 1};
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> m_textures;
};

}  // namespace engine
