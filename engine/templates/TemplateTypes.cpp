/*
 * Backs template reading and writing with the registry of component types, the bookkeeping of
 * object ids and several field codecs. During a read, Define records ids and Defer queues
 * references; ResolveReferences then runs the queue, so it must come after the last Define. The
 * codecs report bad JSON through ReadContext::Fail, which adds the current path, so they need not
 * know where their value sits.
 */
#include "engine/templates/TemplateTypes.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/TypeName.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Material.h"

namespace kestrow::engine::templates {

TemplateError::TemplateError(const std::string& templateName, const std::string& path,
                             const std::string& problem)
    : std::runtime_error(
          fmt::format("template \"{}\" at {}: {}", templateName, path.empty() ? "/" : path, problem)),
      m_template(templateName),
      m_path(path) {}

// An unassigned pointer gives 0, which the handle codec writes as null, so no object of the tree
// may be assigned id 0.
int WriteContext::IdOf(const Object* object) const {
    auto it = m_ids.find(object);
    return it != m_ids.end() ? it->second : 0;
}

// Steps "root", "components", "0" give "/root/components/0"; no steps give an empty string, which
// TemplateError prints as "/".
std::string ReadContext::path() const {
    std::string out;
    for (const std::string& part : m_path) {
        out += '/';
        out += part;
    }
    return out;
}

void ReadContext::Fail(const std::string& problem) const {
    throw TemplateError(m_template, path(), problem);
}

void ReadContext::Defer(int id, std::string expected, std::function<bool(Object*)> assign) {
    // The path is stored as text now, because the Steps that built it are popped before the
    // reference is resolved.
    m_pending.push_back({id, path(), std::move(expected), std::move(assign)});
}

void ReadContext::Define(int id, Object* object) {
    // emplace keeps the first entry and answers false for a known id, so a duplicate never
    // replaces an object.
    if (!m_objects.emplace(id, object).second) {
        Fail(fmt::format("id {} is given twice", id));
    }
}

void ReadContext::ResolveReferences() {
    for (Pending& p : m_pending) {
        // TypeBuilder::Reference queues the handle first and its setter second with id 0, so the
        // setter sees a filled handle. The handle codec refuses ids below 1, so a reference in a
        // file cannot be mistaken for such a step.
        if (p.id == 0) {  // a step that runs after the references before it
            p.assign(nullptr);
            continue;
        }
        auto it = m_objects.find(p.id);
        if (it == m_objects.end()) {
            throw TemplateError(m_template, p.path,
                                fmt::format("reference to id {}, which the template does not hold", p.id));
        }
        if (!p.assign(it->second)) {
            throw TemplateError(m_template, p.path, fmt::format("id {} is not a {}", p.id, p.expected));
        }
    }
    m_pending.clear();
}

namespace detail {

float Number(const Json& value, ReadContext& context) {
    if (!value.is_number()) {
        context.Fail("expected a number");
    }
    const double d = value.get<double>();
    // 1e39 is finite as a double but too large for a float; the bound lies just under the largest
    // float, so the cast below stays in range.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) {
        context.Fail("number out of range");
    }
    return static_cast<float>(d);
}

void Floats(const Json& value, float* out, int count, ReadContext& context) {
    if (!value.is_array() || value.size() != static_cast<std::size_t>(count)) {
        context.Fail(fmt::format("expected an array of {} numbers", count));
    }
    for (int i = 0; i < count; ++i) {
        // A bad element can leave `out` partly filled; the vector and Rect codecs pass a local
        // array, so their field keeps its old value.
        out[i] = Number(value[static_cast<std::size_t>(i)], context);
    }
}

Json FloatArray(const float* values, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) {
        out.push_back(values[i]);
    }
    return out;
}

}  // namespace detail

void FieldCodec<AssetRef>::Read(const Json& j, AssetRef& v, ReadContext& c) {
    v = AssetRef{};
    if (j.is_null()) {
        return;
    }
    // The order matters: operator[] on a const Json requires the key to exist, so contains comes
    // first. The size check refuses extra keys.
    if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string()) {
        c.Fail("expected null or {\"asset\": path}");
    }
    v.path = j["asset"].get<std::string>();
}

namespace {

// The object's string member `key`, or "" when absent; anything but a string fails.
std::string StringMember(const Json& j, const char* key, ReadContext& c) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return {};
    }
    if (!it->is_string()) {
        c.Fail(fmt::format("\"{}\" must be a string", key));
    }
    return it->get<std::string>();
}

void ExpectObject(const Json& j, ReadContext& c, std::string_view what) {
    if (!j.is_object()) {
        c.Fail(fmt::format("expected null or a {} object", what));
    }
}

}  // namespace

Json FieldCodec<std::shared_ptr<const audio::AudioClip>>::Write(
    const std::shared_ptr<const audio::AudioClip>& v, WriteContext&) {
    if (!v) {
        return nullptr;
    }
    return Json{
        {"name", v->name}, {"length", v->length}, {"frequency", v->frequency}, {"channels", v->channels}};
}

void FieldCodec<std::shared_ptr<const audio::AudioClip>>::Read(const Json& j,
                                                               std::shared_ptr<const audio::AudioClip>& v,
                                                               ReadContext& c) {
    v = nullptr;
    if (j.is_null()) {
        return;
    }
    ExpectObject(j, c, "clip");
    // ParseAudioClip takes text, so the parsed object is dumped back to a string.
    auto clip = audio::ParseAudioClip(j.dump(), StringMember(j, "name", c));
    if (!clip) {
        c.Fail("a clip needs a positive \"length\"");
    }
    v = std::move(clip);
}

Json FieldCodec<std::shared_ptr<rendering::Material>>::Write(const std::shared_ptr<rendering::Material>& v,
                                                             WriteContext&) {
    if (!v) {
        return nullptr;
    }
    return Json{{"name", v->name}, {"shader", v->shader() ? v->shader()->name() : std::string()}};
}

void FieldCodec<std::shared_ptr<rendering::Material>>::Read(const Json& j,
                                                            std::shared_ptr<rendering::Material>& v,
                                                            ReadContext& c) {
    v = nullptr;
    if (j.is_null()) {
        return;
    }
    ExpectObject(j, c, "material");
    // Each read makes its own material: two fields written from one shared material come back as
    // two objects.
    auto material =
        std::make_shared<rendering::Material>(rendering::Shader::Find(StringMember(j, "shader", c)));
    material->name = StringMember(j, "name", c);
    v = std::move(material);
}

Json FieldCodec<std::shared_ptr<const rendering::PostProcessProfile>>::Write(
    const std::shared_ptr<const rendering::PostProcessProfile>& v, WriteContext&) {
    if (!v) {
        return nullptr;
    }
    return Json{{"name", v->name}};
}

void FieldCodec<std::shared_ptr<const rendering::PostProcessProfile>>::Read(
    const Json& j, std::shared_ptr<const rendering::PostProcessProfile>& v, ReadContext& c) {
    v = nullptr;
    if (j.is_null()) {
        return;
    }
    ExpectObject(j, c, "post-processing profile");
    auto profile = std::make_shared<rendering::PostProcessProfile>();
    profile->name = StringMember(j, "name", c);
    v = std::move(profile);
}

std::string TypeNameForTemplates(const std::type_info& type) {
    std::string name = FullTypeName(type);
    const auto colon = name.rfind("::");
    // "a::b::Collider" has its last "::" at 4, so the text from 6 on, "Collider", is returned for
    // use in wrong-type errors.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The result points into `fields`, so a later AddField may invalidate it. With duplicate names the
// first one registered wins.
const FieldInfo* ComponentType::Find(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

void ComponentType::AddField(FieldInfo field) {
    fields.push_back(std::move(field));
}

void ComponentType::CopyFields(Component& copy, const Component& original) const {
    for (const FieldInfo& field : fields) {
        // Carried fields are copied too. Handles still point at the original's targets until
        // RemapFields runs.
        field.Copy(copy, original);
    }
}

ComponentType& TemplateTypes::Insert(std::string name, const std::type_info& type,
                                     std::unique_ptr<Component> (*create)()) {
    // Both keys are checked before anything changes, so a refused registration leaves the registry
    // as it was.
    if (m_byName.count(name) != 0 || m_byType.count(std::type_index(type)) != 0) {
        throw std::logic_error(fmt::format("TemplateTypes: {} is registered already", name));
    }
    // Each type is allocated on its own so that its address survives growth of m_types; both maps
    // and the TypeBuilder keep that address.
    auto owned = std::make_unique<ComponentType>(ComponentType{name, std::type_index(type), create, {}});
    ComponentType& added = *owned;
    m_types.push_back(std::move(owned));
    m_byName.emplace(std::move(name), &added);
    m_byType.emplace(std::type_index(type), &added);
    return added;
}

const ComponentType* TemplateTypes::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it != m_byName.end() ? it->second : nullptr;
}

const ComponentType* TemplateTypes::Find(const std::type_info& type) const {
    auto it = m_byType.find(std::type_index(type));
    return it != m_byType.end() ? it->second : nullptr;
}

void TemplateTypes::RemapFields(Component& copy, const Component& original, const InstantiateMap& map) const {
    // typeid looks at the dynamic type, so a component whose exact class is unregistered is left
    // alone, even when its base is registered.
    const ComponentType* type = Find(typeid(copy));
    if (type == nullptr) {
        return;
    }
    for (const FieldInfo& field : type->fields) {
        // `remap` is null for fields without handles, and calling Remap on them would call through
        // that null pointer.
        if (field.HoldsHandles()) {
            field.Remap(copy, original, map);
        }
    }
}

}  // namespace kestrow::engine::templates
