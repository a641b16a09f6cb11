#pragma once
// Shaders, materials and property blocks of the headless renderer: named values that remember what
// was set on them. Nothing is drawn.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace kestrow::engine::rendering {

class Shader {
public:
    explicit Shader(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

    // The headless renderer has every shader: any non-empty name is found. Empty names give null.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    static int PropertyToID(std::string_view name);

    // Values every material sees (kept by the current engine).
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalTexture(std::string_view name, std::string texture);
    static float GetGlobalFloat(std::string_view name);
    static Vector4 GetGlobalVector(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static std::string GetGlobalTexture(std::string_view name);
    static int globalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

private:
    std::string m_name;
};

// Values by property id: floats, vectors and colours share one store (a float is a vector's x).
class PropertyValues {
public:
    void SetVector(int id, const Vector4& value) { m_vectors[id] = value; }
    bool HasVector(int id) const { return m_vectors.count(id) != 0; }
    Vector4 GetVector(int id) const;
    void SetTexture(int id, std::string texture) { m_textures[id] = std::move(texture); }
    bool HasTexture(int id) const { return m_textures.count(id) != 0; }
    std::string GetTexture(int id) const;
    bool empty() const { return m_vectors.empty() && m_textures.empty(); }
    void Clear() {
        m_vectors.clear();
        m_textures.clear();
    }
    bool operator==(const PropertyValues&) const = default;

private:
    std::map<int, Vector4> m_vectors;
    std::map<int, std::string> m_textures;
};

class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader);
    // A copy with every value; the copy is named after the original with " (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    int renderQueue = -1;

    const std::shared_ptr<const Shader>& shader() const { return m_shader; }
    void SetShader(std::shared_ptr<const Shader> shader) { m_shader = std::move(shader); }

    // "_Color"
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { m_values.SetVector(id, Vector4(value, 0.0f, 0.0f, 0.0f)); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return m_values.GetVector(id).x; }
    void SetVector(std::string_view name, const Vector4& value) {
        m_values.SetVector(Shader::PropertyToID(name), value);
    }
    Vector4 GetVector(std::string_view name) const { return m_values.GetVector(Shader::PropertyToID(name)); }
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::string texture) {
        m_values.SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    std::string GetTexture(std::string_view name) const {
        return m_values.GetTexture(Shader::PropertyToID(name));
    }
    // True once the property was set (the headless shader declares nothing of its own).
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword) { m_keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword) { m_keywords.erase(std::string(keyword)); }
    bool IsKeywordEnabled(std::string_view keyword) const {
        return m_keywords.count(std::string(keyword)) != 0;
    }

private:
    std::shared_ptr<const Shader> m_shader;
    PropertyValues m_values;
    std::set<std::string> m_keywords;
};

// Per-renderer values laid over the shared material without copying it.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { m_values.SetVector(id, Vector4(value, 0.0f, 0.0f, 0.0f)); }
    float GetFloat(std::string_view name) const { return m_values.GetVector(Shader::PropertyToID(name)).x; }
    float GetFloat(int id) const { return m_values.GetVector(id).x; }
    void SetVector(std::string_view name, const Vector4& v) {
        m_values.SetVector(Shader::PropertyToID(name), v);
    }
    Vector4 GetVector(std::string_view name) const { return m_values.GetVector(Shader::PropertyToID(name)); }
    void SetColor(std::string_view name, const Color& c) {
        m_values.SetVector(Shader::PropertyToID(name), Vector4(c.r, c.g, c.b, c.a));
    }
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::string texture) {
        m_values.SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    // Empty when the block sets no texture of that name.
    std::string GetTexture(std::string_view name) const {
        return m_values.GetTexture(Shader::PropertyToID(name));
    }
    bool isEmpty() const { return m_values.empty(); }
    void Clear() { m_values.Clear(); }
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    PropertyValues m_values;
};

}  // namespace kestrow::engine::rendering
