/*
 * Keeps shader properties under ids made from their names, with one set of values per material and
 * a global set in the current engine's rendering state. Writes and reads by name both go through
 * PropertyToID, so they meet at the same id. Floats, colours and vectors all travel as a Vector4,
 * while textures are kept apart as strings.
 */
#include "engine/rendering/Material.h"

#include "engine/Engine.h"
#include "engine/NameHash.h"
#include "engine/rendering/RenderState.h"

namespace kestrow::engine::rendering {

namespace {
// Looked up on each call, so the globals follow whichever engine is current.
PropertyValues& Globals() {
    return Engine::Current().rendering().globals();
}
Vector4 FromColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}
}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    // Any non-empty name yields a shader, and a new object each time, so two finds of one name
    // differ as pointers.
    return std::make_shared<const Shader>(std::string(name));
}

int Shader::PropertyToID(std::string_view name) {
    return NameHash(name);
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    Globals().SetVector(PropertyToID(name), Vector4(value, 0.0f, 0.0f, 0.0f));
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    Globals().SetVector(PropertyToID(name), value);
}
void Shader::SetGlobalColor(std::string_view name, const Color& value) {
    Globals().SetVector(PropertyToID(name), FromColor(value));
}
void Shader::SetGlobalTexture(std::string_view name, std::string texture) {
    Globals().SetTexture(PropertyToID(name), std::move(texture));
}
float Shader::GetGlobalFloat(std::string_view name) {
    // SetGlobalFloat puts its value in x, so a name last set as a colour reads here as its red.
    return Globals().GetVector(PropertyToID(name)).x;
}
Vector4 Shader::GetGlobalVector(std::string_view name) {
    return Globals().GetVector(PropertyToID(name));
}
Color Shader::GetGlobalColor(std::string_view name) {
    return ToColor(Globals().GetVector(PropertyToID(name)));
}
std::string Shader::GetGlobalTexture(std::string_view name) {
    return Globals().GetTexture(PropertyToID(name));
}
int Shader::globalMaximumLOD() {
    return Engine::Current().rendering().globalMaximumLOD;
}
void Shader::SetGlobalMaximumLOD(int lod) {
    Engine::Current().rendering().globalMaximumLOD = lod;
}

// An id that was never set reads as a default Vector4 rather than failing; HasProperty tells the
// two apart for a material.
Vector4 PropertyValues::GetVector(int id) const {
    auto it = m_vectors.find(id);
    return it != m_vectors.end() ? it->second : Vector4();
}
std::string PropertyValues::GetTexture(int id) const {
    auto it = m_textures.find(id);
    return it != m_textures.end() ? it->second : std::string();
}

Material::Material(std::shared_ptr<const Shader> shader) : m_shader(std::move(shader)) {
    // Tests the member because the parameter has already been moved from.
    if (m_shader) {
        name = m_shader->name();
    }
}

// The copy shares the shader but marks its name, and copies of copies add up: "Blur" becomes "Blur
// (Instance)", then "Blur (Instance) (Instance)".
Material::Material(const Material& other)
    : name(other.name + " (Instance)"),
      renderQueue(other.renderQueue),
      m_shader(other.m_shader),
      m_values(other.m_values),
      m_keywords(other.m_keywords) {}

void Material::SetColor(std::string_view propertyName, const Color& c) {
    m_values.SetVector(Shader::PropertyToID(propertyName), FromColor(c));
}
Color Material::GetColor(std::string_view propertyName) const {
    return ToColor(m_values.GetVector(Shader::PropertyToID(propertyName)));
}
// Looks only at the values held by this material; neither its shader nor the globals are asked.
bool Material::HasProperty(std::string_view propertyName) const {
    const int id = Shader::PropertyToID(propertyName);
    return m_values.HasVector(id) || m_values.HasTexture(id);
}

Color MaterialPropertyBlock::GetColor(std::string_view propertyName) const {
    return ToColor(m_values.GetVector(Shader::PropertyToID(propertyName)));
}

}  // namespace kestrow::engine::rendering
