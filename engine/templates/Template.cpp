/*
 * Turns a JSON template into a tree of game objects and such a tree back into JSON. Reading checks
 * the document's format, builds the tree from the root down with Reader, and resolves references
 * between objects once the whole tree exists; a failure on the way destroys what was built and
 * passes the error on. Writing takes two passes of Writer over the same tree, the first giving out
 * ids and the second producing the JSON that refers to them. Both directions look component types
 * and fields up in the same TemplateTypes, so it must be filled beforehand.
 */
#include "engine/templates/Template.h"

#include <fmt/format.h>

#include <initializer_list>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace kestrow::engine::templates {

namespace {

// Fails on a key the form does not have, so a misspelt key is an error, not a silent default.
void OnlyKeys(const Json& object, std::initializer_list<std::string_view> keys, ReadContext& context) {
    // Callers make sure of is_object() first, because items() also walks an array, giving its
    // indexes as keys.
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view k : keys) {
            known = known || key == k;
        }
        if (!known) {
            context.Fail(fmt::format("unknown key \"{}\"", key));
        }
    }
}

// Null means the key is absent; a key whose value is JSON null still gives a pointer. The pointer
// leads into the document and is good only while that lives.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() ? &*it : nullptr;
}

// An absent key leaves out untouched, so callers put the default there first. The step adds the
// key to the path that errors report.
template <class T>
void ReadMember(const Json& object, const char* key, T& out, ReadContext& context) {
    if (const Json* value = Member(object, key)) {
        ReadContext::Step step(context, key);
        FieldCodec<T>::Read(*value, out, context);
    }
}

// The id is optional, and nothing is defined without one. Presence is tested separately because a
// missing id and an explicit 0 both leave id at 0, yet only the second is an error.
void ReadId(const Json& object, Object& target, ReadContext& context) {
    int id = 0;
    ReadMember(object, "id", id, context);
    if (Member(object, "id") != nullptr) {
        ReadContext::Step step(context, "id");
        if (id <= 0) {
            context.Fail("ids are positive");
        }
        context.Define(id, &target);
    }
}

class Reader {
public:
    Reader(const TemplateTypes& types, ReadContext& context) : m_types(types), m_context(context) {}

    void ReadObject(const Json& json, GameObject& go, int depth) {
        if (!json.is_object()) {
            m_context.Fail("expected an object");
        }
        // The root has depth 0, so kMaxTemplateDepth levels may lie below it. Checking before the
        // children are visited bounds the recursion.
        if (depth > kMaxTemplateDepth) {
            m_context.Fail(fmt::format("objects nested deeper than {}", kMaxTemplateDepth));
        }
        OnlyKeys(json, {"id", "name", "tag", "layer", "active", "transform", "components", "children"},
                 m_context);
        ReadId(json, go, m_context);
        std::string text;
        ReadMember(json, "name", text, m_context);
        go.SetName(std::move(text));
        // Without a "tag" the object keeps the one it was created with. The string was moved from
        // just above and holds a usable value again only after this read.
        if (Member(json, "tag") != nullptr) {
            ReadMember(json, "tag", text, m_context);
            go.SetTag(std::move(text));
        }
        int layer = 0;
        ReadMember(json, "layer", layer, m_context);
        if (layer < 0 || layer > 31) {
            // ReadMember's own step has ended by now, so it is opened again for the error to point
            // at "layer".
            ReadContext::Step step(m_context, "layer");
            m_context.Fail("layers are 0 to 31");
        }
        go.SetLayer(layer);
        bool active = true;
        ReadMember(json, "active", active, m_context);
        go.SetActive(active);
        if (const Json* transform = Member(json, "transform")) {
            ReadContext::Step step(m_context, "transform");
            ReadTransform(*transform, go.transform());
        }
        if (const Json* components = Member(json, "components")) {
            ReadContext::Step step(m_context, "components");
            if (!components->is_array()) {
                m_context.Fail("expected an array");
            }
            for (std::size_t i = 0; i < components->size(); ++i) {
                ReadContext::Step at(m_context, std::to_string(i));
                ReadComponent((*components)[i], go);
            }
        }
        if (const Json* children = Member(json, "children")) {
            ReadContext::Step step(m_context, "children");
            if (!children->is_array()) {
                m_context.Fail("expected an array");
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                ReadContext::Step at(m_context, std::to_string(i));
                // The child joins its parent before it is read, so if reading fails it is already
                // part of the tree that ReadTemplateJson destroys. Its name stays empty until
                // ReadObject sets it.
                GameObject& child = GameObject::Create("", &go.transform());
                ReadObject((*children)[i], child, depth + 1);
            }
        }
    }

private:
    void ReadTransform(const Json& json, Transform& t) {
        if (!json.is_object()) {
            m_context.Fail("expected an object");
        }
        OnlyKeys(json, {"id", "localPosition", "localRotation", "localScale"}, m_context);
        ReadId(json, t, m_context);
        // Starting from the current values means a key left out keeps what the transform already
        // has.
        Vector3 position = t.localPosition();
        Quaternion rotation = t.localRotation();
        Vector3 scale = t.localScale();
        ReadMember(json, "localPosition", position, m_context);
        ReadMember(json, "localRotation", rotation, m_context);
        ReadMember(json, "localScale", scale, m_context);
        t.SetLocalPosition(position);
        // Numbers typed by hand or rounded in text rarely have unit length, which a rotation
        // needs: 0, 0, 0, 2 becomes 0, 0, 0, 1.
        t.SetLocalRotation(Quaternion::Normalize(rotation));
        t.SetLocalScale(scale);
    }

    void ReadComponent(const Json& json, GameObject& go) {
        if (!json.is_object()) {
            m_context.Fail("expected an object");
        }
        OnlyKeys(json, {"type", "id", "enabled", "fields"}, m_context);
        std::string typeName;
        // Tested by hand, since ReadMember would pass over a missing key in silence.
        const Json* typeJson = Member(json, "type");
        if (typeJson == nullptr) {
            m_context.Fail("a component needs a \"type\"");
        }
        ReadMember(json, "type", typeName, m_context);
        const ComponentType* type = m_types.Find(typeName);
        // The code below dereferences type, so it relies on Fail not returning.
        if (type == nullptr) {
            ReadContext::Step step(m_context, "type");
            m_context.Fail(fmt::format("unknown component type \"{}\"", typeName));
        }
        // The object is a template: adding runs no callback of the component.
        Component& component = go.AddComponent(type->create());
        // Only possible after AddComponent, as the id is tied to the component's address.
        ReadId(json, component, m_context);
        bool enabled = true;
        ReadMember(json, "enabled", enabled, m_context);
        component.SetEnabled(enabled);
        if (const Json* fields = Member(json, "fields")) {
            ReadContext::Step step(m_context, "fields");
            if (!fields->is_object()) {
                m_context.Fail("expected an object");
            }
            for (const auto& [name, value] : fields->items()) {
                ReadContext::Step at(m_context, name);
                const FieldInfo* field = type->Find(name);
                // A registered field kept out of files is refused just like an unknown one,
                // matching what WriteObject leaves out.
                if (field == nullptr || !field->InFiles()) {
                    m_context.Fail(fmt::format("{} has no field \"{}\"", type->name, name));
                }
                field->Read(component, value, m_context);
            }
        }
    }

    const TemplateTypes& m_types;
    ReadContext& m_context;
};

class Writer {
public:
    explicit Writer(const TemplateTypes& types) : m_types(types) {}

    // Ids first, so a reference to an object written later is known.
    void AssignIds(const GameObject& go) {
        // Numbering starts at 1, since ReadId refuses 0. A root with one component and one child
        // gets 1 for itself, 2 for its transform, 3 for the component, then 4 and 5 for the child
        // and its transform.
        m_context.Assign(&go, ++m_next);
        m_context.Assign(&go.transform(), ++m_next);
        // Index 0 is skipped here and in WriteObject: the transform has its own id and its own
        // key.
        for (std::size_t i = 1; i < go.componentCount(); ++i) {
            m_context.Assign(&go.GetComponentAt(i), ++m_next);
        }
        for (const Transform* child : go.transform().children()) {
            AssignIds(child->gameObject());
        }
    }

    // AssignIds must have covered this same tree first. The path serves only to tell where an
    // error lies.
    Json WriteObject(const GameObject& go, const std::string& path) {
        Json json;
        json["id"] = m_context.IdOf(&go);
        json["name"] = go.name();
        json["tag"] = go.tag();
        json["layer"] = go.layer();
        json["active"] = go.activeSelf();
        const Transform& t = go.transform();
        json["transform"] = {{"id", m_context.IdOf(&t)},
                             {"localPosition", FieldCodec<Vector3>::Write(t.localPosition(), m_context)},
                             {"localRotation", FieldCodec<Quaternion>::Write(t.localRotation(), m_context)},
                             {"localScale", FieldCodec<Vector3>::Write(t.localScale(), m_context)}};
        Json components = Json::array();
        for (std::size_t i = 1; i < go.componentCount(); ++i) {
            const Component& c = go.GetComponentAt(i);
            // typeid gives the component's actual class, not Component, so that class itself is
            // what gets looked up.
            const ComponentType* type = m_types.Find(typeid(c));
            // Less one for the skipped index 0, so the path matches the position in the
            // "components" array.
            const std::string at = fmt::format("{}/components/{}", path, i - 1);
            if (type == nullptr) {
                throw TemplateError(
                    go.name(), at,
                    fmt::format("component {} is not registered", TypeNameForTemplates(typeid(c))));
            }
            Json fields = Json::object();
            for (const FieldInfo& field : type->fields) {
                if (field.InFiles()) {
                    fields[field.name] = field.Write(c, m_context);
                }
            }
            components.push_back({{"type", type->name},
                                  {"id", m_context.IdOf(&c)},
                                  {"enabled", c.enabled()},
                                  {"fields", std::move(fields)}});
        }
        json["components"] = std::move(components);
        Json children = Json::array();
        int index = 0;
        for (const Transform* child : t.children()) {
            children.push_back(
                WriteObject(child->gameObject(), fmt::format("{}/children/{}", path, index++)));
        }
        json["children"] = std::move(children);
        return json;
    }

private:
    const TemplateTypes& m_types;
    WriteContext m_context;
    int m_next = 0;
};

}  // namespace

GameObject& ReadTemplateJson(const Json& document, std::string_view name, const TemplateTypes& types) {
    ReadContext context{std::string(name)};
    if (!document.is_object()) {
        context.Fail("expected an object");
    }
    OnlyKeys(document, {"template", "root"}, context);
    // A missing "template" leaves 0 here, which is then compared like a given number.
    int format = 0;
    ReadMember(document, "template", format, context);
    if (format != kTemplateFormat) {
        ReadContext::Step step(context, "template");
        context.Fail(fmt::format("format {} is not {}", format, kTemplateFormat));
    }
    const Json* root = Member(document, "root");
    if (root == nullptr) {
        context.Fail("no \"root\"");
    }
    // Made only after the outer checks, so their failures have nothing to clean up.
    GameObject& go = GameObject::CreateTemplate(std::string(name));
    try {
        ReadContext::Step step(context, "root");
        Reader(types, context).ReadObject(*root, go, 0);
        // Has to wait for the whole tree, because a reference may name an object that comes later
        // in the document.
        context.ResolveReferences();
    } catch (...) {
        Object::DestroyImmediate(&go);
        throw;
    }
    return go;
}

GameObject& ReadTemplate(std::string_view text, std::string_view name, const TemplateTypes& types) {
    // The last argument turns the parser's exceptions off; bad text yields a discarded value,
    // reported below as a TemplateError like other failures.
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        throw TemplateError(std::string(name), "", "not JSON text");
    }
    return ReadTemplateJson(document, name, types);
}

Json WriteTemplateJson(const GameObject& root, const TemplateTypes& types) {
    // A fresh Writer for each call restarts the ids at 1, so an unchanged tree gets the same ids
    // every time.
    Writer writer(types);
    writer.AssignIds(root);
    return Json{{"template", kTemplateFormat}, {"root", writer.WriteObject(root, "/root")}};
}

std::string WriteTemplate(const GameObject& root, const TemplateTypes& types) {
    // Indents by two spaces and keeps non-ASCII characters as they are. With "replace", invalid
    // UTF-8 in a name becomes the replacement character instead of making dump throw.
    return WriteTemplateJson(root, types).dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kestrow::engine::templates
