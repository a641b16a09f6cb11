#pragma once
// The component types a template may hold, each with its serialized fields, registered once by the
// code that defines the type (no reflection): the engine registers its own components when it is
// made (Engine::templateTypes()), the UI layer and game code register theirs the same way.
//
//   types.Add<SphereCollider>("SphereCollider")
//       .Field("isTrigger", &SphereCollider::isTrigger)
//       .Field("center", &SphereCollider::center)
//       .Field("radius", &SphereCollider::radius);
//
// A field is written and read through FieldCodec<T> of its C++ type: bool, int, float, string,
// vectors, quaternions, colours, enums (by number), lists of those, handles to objects and
// components inside the same template ({"ref": id}) and assets by logical path ({"asset": path}).
// Handle fields are pointed at the copy by Object::Instantiate without any code of the component.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine::templates {

using Json = nlohmann::json;

// Bad template content: names the template and the place inside it (a JSON pointer).
class TemplateError : public std::runtime_error {
public:
    TemplateError(const std::string& templateName, const std::string& path, const std::string& problem);
    const std::string& templateName() const { return m_template; }
    const std::string& path() const { return m_path; }

private:
    std::string m_template;
    std::string m_path;
};

// An asset named by its logical path ("Models/Crate"); loading it is the asset loader's job.
struct AssetRef {
    std::string path;
    bool operator==(const AssetRef&) const = default;
};

// Ids of the objects and components of the tree being written.
class WriteContext {
public:
    // The id of an object of the tree, or 0 when it is outside (a template holds no such reference).
    int IdOf(const Object* object) const;
    void Assign(const Object* object, int id) { m_ids[object] = id; }

private:
    std::unordered_map<const Object*, int> m_ids;
};

// Where the reader is, and the references it resolves once the whole tree is built.
class ReadContext {
public:
    explicit ReadContext(std::string templateName) : m_template(std::move(templateName)) {}

    [[noreturn]] void Fail(const std::string& problem) const;
    const std::string& templateName() const { return m_template; }
    std::string path() const;

    // Scoped steps of the path: ReadContext::Step step(context, "fields");
    class Step {
    public:
        Step(ReadContext& context, std::string part) : m_context(context) {
            m_context.m_path.push_back(std::move(part));
        }
        ~Step() { m_context.m_path.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& m_context;
    };

    // Sets a reference once every id is known; `assign` answers false when the target has the
    // wrong type, `expected` names the type wanted. Id 0 defers a step without a target, run in
    // order after the references deferred before it.
    void Defer(int id, std::string expected, std::function<bool(Object*)> assign);
    void Define(int id, Object* object);
    // Resolves every deferred reference; throws on dangling ids and wrong types.
    void ResolveReferences();

private:
    struct Pending {
        int id;
        std::string path;
        std::string expected;
        std::function<bool(Object*)> assign;
    };
    std::string m_template;
    std::vector<std::string> m_path;
    std::unordered_map<int, Object*> m_objects;
    std::vector<Pending> m_pending;
};

// ---- codecs ----

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
float Number(const Json& value, ReadContext& context);
void Floats(const Json& value, float* out, int count, ReadContext& context);
Json FloatArray(const float* values, int count);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static Json Write(bool v, WriteContext&) { return v; }
    static void Read(const Json& j, bool& v, ReadContext& c) {
        if (!j.is_boolean()) {
            c.Fail("expected true or false");
        }
        v = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Write(T v, WriteContext&) { return v; }
    static void Read(const Json& j, T& v, ReadContext& c) {
        if (!j.is_number_integer()) {
            c.Fail("expected a whole number");
        }
        if constexpr (std::is_signed_v<T>) {
            // Non-negative numbers parse as unsigned.
            const bool fits =
                j.is_number_unsigned()
                    ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                    : j.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                          j.get<std::int64_t>() <= std::numeric_limits<T>::max();
            if (!fits) {
                c.Fail("number out of range");
            }
            v = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>())
                                       : static_cast<T>(j.get<std::int64_t>());
        } else {
            if (!j.is_number_unsigned() || j.get<std::uint64_t>() > std::numeric_limits<T>::max()) {
                c.Fail("number out of range");
            }
            v = static_cast<T>(j.get<std::uint64_t>());
        }
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static Json Write(T v, WriteContext& w) {
        return FieldCodec<Underlying>::Write(static_cast<Underlying>(v), w);
    }
    static void Read(const Json& j, T& v, ReadContext& c) {
        Underlying n{};
        FieldCodec<Underlying>::Read(j, n, c);
        v = static_cast<T>(n);
    }
};

template <>
struct FieldCodec<float> {
    static Json Write(float v, WriteContext&) { return v; }
    static void Read(const Json& j, float& v, ReadContext& c) { v = detail::Number(j, c); }
};

template <>
struct FieldCodec<std::string> {
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static void Read(const Json& j, std::string& v, ReadContext& c) {
        if (!j.is_string()) {
            c.Fail("expected a string");
        }
        v = j.get<std::string>();
    }
};

// Vectors, quaternions and colours as arrays of their components.
template <class T, int N>
struct FloatsCodec {
    static Json Write(const T& v, WriteContext&) {
        T copy = v;
        float f[N];
        for (int i = 0; i < N; ++i) {
            f[i] = Get(copy, i);
        }
        return detail::FloatArray(f, N);
    }
    static void Read(const Json& j, T& v, ReadContext& c) {
        float f[N];
        detail::Floats(j, f, N, c);
        for (int i = 0; i < N; ++i) {
            Get(v, i) = f[i];
        }
    }
    static float& Get(T& v, int i) {
        if constexpr (std::is_same_v<T, Color>) {
            return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a;
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
        } else {
            return v[i];
        }
    }
};
template <>
struct FieldCodec<Vector2> : FloatsCodec<Vector2, 2> {};
template <>
struct FieldCodec<Vector3> : FloatsCodec<Vector3, 3> {};
template <>
struct FieldCodec<Vector4> : FloatsCodec<Vector4, 4> {};
template <>
struct FieldCodec<Quaternion> : FloatsCodec<Quaternion, 4> {};
template <>
struct FieldCodec<Color> : FloatsCodec<Color, 4> {};

template <>
struct FieldCodec<Rect> {
    static Json Write(const Rect& v, WriteContext&) {
        const float f[4] = {v.x, v.y, v.width, v.height};
        return detail::FloatArray(f, 4);
    }
    static void Read(const Json& j, Rect& v, ReadContext& c) {
        float f[4];
        detail::Floats(j, f, 4, c);
        v = Rect(f[0], f[1], f[2], f[3]);
    }
};

template <>
struct FieldCodec<AssetRef> {
    static Json Write(const AssetRef& v, WriteContext&) {
        return v.path.empty() ? Json(nullptr) : Json{{"asset", v.path}};
    }
    static void Read(const Json& j, AssetRef& v, ReadContext& c);
};

std::string TypeNameForTemplates(const std::type_info& type);

// A handle to an object or component of the same template.
template <class T>
struct FieldCodec<Handle<T>> {
    static Json Write(const Handle<T>& v, WriteContext& w) {
        const int id = w.IdOf(v.Get());
        return id == 0 ? Json(nullptr) : Json{{"ref", id}};
    }
    static void Read(const Json& j, Handle<T>& v, ReadContext& c) {
        v = Handle<T>();
        if (j.is_null()) {
            return;
        }
        if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_number_integer()) {
            c.Fail("expected null or {\"ref\": id}");
        }
        const auto id = j["ref"].get<std::int64_t>();
        if (id <= 0 || id > std::numeric_limits<int>::max()) {
            c.Fail("reference id out of range");
        }
        // The handle lives in the component being read, which outlives the reading.
        c.Defer(static_cast<int>(id), TypeNameForTemplates(typeid(T)), [&v](Object* target) {
            T* typed = dynamic_cast<T*>(target);
            v = Handle<T>(typed);
            return typed != nullptr;
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Json Write(const std::vector<T>& v, WriteContext& w) {
        Json out = Json::array();
        for (const T& item : v) {
            out.push_back(FieldCodec<T>::Write(item, w));
        }
        return out;
    }
    static void Read(const Json& j, std::vector<T>& v, ReadContext& c) {
        if (!j.is_array()) {
            c.Fail("expected an array");
        }
        // Handles in the list are set later through their address: size the list first.
        v.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Step step(c, std::to_string(i));
            FieldCodec<T>::Read(j[i], v[i], c);
        }
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::engine::audio {
struct AudioClip;
}
namespace kestrow::engine::animation {
struct AnimationClip;
class RuntimeAnimatorController;
}  // namespace kestrow::engine::animation
namespace kestrow::engine::rendering {
class Material;
struct PostProcessProfile;
}  // namespace kestrow::engine::rendering

namespace kestrow::engine::templates {

// Clips, controllers and materials are written inline; copies of a template share them. An audio
// clip is null or {"name", "length" (> 0), "frequency", "channels"} (nothing is heard: the header
// is the clip); a material null or {"name", "shader"}. An animation clip is null or
//   {"name": "Run", "length": 0.8, "loop": true,
//    "bones": [{"path": "Bip003/Bip003 Pelvis",              node path from the animated object
//               "position": [[0, 0, 1, 0], [0.4, 0, 1.05, 0]],     [time, x, y, z] local
//               "rotation": [[0, 0, 0, 0], [0.4, 10, 0, 0]]}],     [time, x°, y°, z°] local Euler
//    "floats": [{"name": "leftHandCurve", "keys": [[0, 1], [0.8, 0]]}]}   [time, value]
// where each list of keys runs straight from key to key, has finite numbers and strictly rising
// times (within 0 and beyond the length both hold their end value); either of "position" and
// "rotation" may be left out. An animator controller (the Animator's "controller") is null or
//   {"name": "MalePlayerAniRunTimeCtrl",
//    "parameters": [{"name": "moveSpeed", "type": "Float", "default": 0},   Float, Int, Bool,
//                   {"name": "fire", "type": "Trigger"}],                     Trigger
//    "layers": [{"name": "Base", "weight": 1, "ikPass": false,
//                "states": [{"name": "NormalMotion", "tag": "", "clip": "NormalIdle", "speed": 1,
//                            "next": "", "exitDuration": 0.1}],              the first: default
//                "transitions": [{"from": "", "to": "Fire", "parameter": "fire",
//                                 "duration": 0.1}]}],
//    "ikChains": [{"goal": "LeftHand", "bones": [upper path, lower path, hand path]}],
//    "clips": [clips as above: the slots; a state's "clip" names one]}
// where a state names a clip of "clips", a transition states of its layer and a parameter of the
// list, and goals are LeftFoot, RightFoot, LeftHand, RightHand.
template <>
struct FieldCodec<std::shared_ptr<const audio::AudioClip>> {
    static Json Write(const std::shared_ptr<const audio::AudioClip>& v, WriteContext&);
    static void Read(const Json& j, std::shared_ptr<const audio::AudioClip>& v, ReadContext& c);
};
template <>
struct FieldCodec<std::shared_ptr<const animation::AnimationClip>> {
    static Json Write(const std::shared_ptr<const animation::AnimationClip>& v, WriteContext&);
    static void Read(const Json& j, std::shared_ptr<const animation::AnimationClip>& v, ReadContext& c);
};
template <>
struct FieldCodec<std::shared_ptr<animation::RuntimeAnimatorController>> {
    static Json Write(const std::shared_ptr<animation::RuntimeAnimatorController>& v, WriteContext&);
    static void Read(const Json& j, std::shared_ptr<animation::RuntimeAnimatorController>& v, ReadContext& c);
};
template <>
struct FieldCodec<std::shared_ptr<rendering::Material>> {
    static Json Write(const std::shared_ptr<rendering::Material>& v, WriteContext&);
    static void Read(const Json& j, std::shared_ptr<rendering::Material>& v, ReadContext& c);
};

// A post-processing profile is null or {"name"}; copies share it.
template <>
struct FieldCodec<std::shared_ptr<const rendering::PostProcessProfile>> {
    static Json Write(const std::shared_ptr<const rendering::PostProcessProfile>& v, WriteContext&);
    static void Read(const Json& j, std::shared_ptr<const rendering::PostProcessProfile>& v, ReadContext& c);
};

template <class T>
inline constexpr bool kIsHandle = false;
template <class T>
inline constexpr bool kIsHandle<Handle<T>> = true;
template <class T>
inline constexpr bool kIsHandleList = false;
template <class T>
inline constexpr bool kIsHandleList<std::vector<Handle<T>>> = true;

// ---- the registry ----

// One serialized field of a component type. Its functions are plain ones: what they need to find
// the field in a component is `place` (a data member's pointer, kept as bytes) or `code` (an
// accessor, a getter and a setter). So a registered field adds one small function of its
// component type, and the codec calls are compiled once per field type: two thousand fields
// each compiling their own copies made the registration files the slowest of the build.
struct FieldInfo {
    std::string name;
    Json (*write)(const FieldInfo& self, const Component& c, WriteContext& w) = nullptr;
    void (*read)(const FieldInfo& self, Component& c, const Json& j, ReadContext& r) = nullptr;
    // Sets the field of a copy from the original's (Object::Instantiate).
    void (*copy)(const FieldInfo& self, Component& copy, const Component& original) = nullptr;
    // Points handles at the copy after Instantiate; null for fields that hold no handle.
    void (*remap)(const FieldInfo& self, Component& copy, const Component& original,
                  const InstantiateMap& map) = nullptr;
    // The field inside a component, for fields that are data members or reached through an accessor.
    void* (*find)(const FieldInfo& self, Component& c) = nullptr;
    alignas(std::max_align_t) unsigned char place[32] = {};
    std::shared_ptr<const void> code;

    // False for a value only copies carry (TypeBuilder::Carried): template files never hold it.
    bool InFiles() const { return read != nullptr; }
    Json Write(const Component& c, WriteContext& w) const { return write(*this, c, w); }
    void Read(Component& c, const Json& j, ReadContext& r) const { read(*this, c, j, r); }
    void Copy(Component& to, const Component& original) const { copy(*this, to, original); }
    bool HoldsHandles() const { return remap != nullptr; }
    void Remap(Component& copy, const Component& original, const InstantiateMap& map) const {
        remap(*this, copy, original, map);
    }
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;

    const FieldInfo* Find(std::string_view fieldName) const;
    void AddField(FieldInfo field);
    // Sets every field of `copy` (a new component of this type) from `original`.
    void CopyFields(Component& copy, const Component& original) const;
};

namespace detail {

// A field found through `FieldInfo::find`, by its C++ type.
template <class M>
struct FoundField {
    static M& At(const FieldInfo& f, const Component& c) {
        return *static_cast<M*>(f.find(f, const_cast<Component&>(c)));
    }
    static Json Write(const FieldInfo& f, const Component& c, WriteContext& w) {
        return FieldCodec<M>::Write(At(f, c), w);
    }
    static void Read(const FieldInfo& f, Component& c, const Json& j, ReadContext& r) {
        FieldCodec<M>::Read(j, At(f, c), r);
    }
    static void Copy(const FieldInfo& f, Component& copy, const Component& original) {
        At(f, copy) = At(f, original);
    }
    // The copy's handles are set from the original's, then pointed into the copy.
    static void Remap(const FieldInfo& f, Component& copy, const Component& original,
                      const InstantiateMap& map) {
        if constexpr (kIsHandle<M>) {
            At(f, copy) = map.Remap(At(f, original));
        } else {
            M& field = At(f, copy);
            field = At(f, original);
            for (auto& handle : field) {
                handle = map.Remap(handle);
            }
        }
    }
};

template <class M>
FieldInfo MakeField(std::string_view name, void* (*find)(const FieldInfo&, Component&)) {
    FieldInfo info;
    info.name = std::string(name);
    info.write = &FoundField<M>::Write;
    info.read = &FoundField<M>::Read;
    info.copy = &FoundField<M>::Copy;
    if constexpr (kIsHandle<M> || kIsHandleList<M>) {
        info.remap = &FoundField<M>::Remap;
    }
    info.find = find;
    return info;
}

// A value read and written through a getter and a setter.
template <class M>
struct PropertyCode {
    std::function<M(const Component&)> get;
    std::function<void(Component&, const M&)> set;

    static Json Write(const FieldInfo& f, const Component& c, WriteContext& w) {
        return FieldCodec<M>::Write(static_cast<const PropertyCode*>(f.code.get())->get(c), w);
    }
    static void Read(const FieldInfo& f, Component& c, const Json& j, ReadContext& r) {
        M value{};
        FieldCodec<M>::Read(j, value, r);
        static_cast<const PropertyCode*>(f.code.get())->set(c, value);
    }
    static void Copy(const FieldInfo& f, Component& copy, const Component& original) {
        const auto& code = *static_cast<const PropertyCode*>(f.code.get());
        code.set(copy, code.get(original));
    }
};

// Copied only: neither written to nor read from template files.
template <class M>
FieldInfo MakeCarried(std::string_view name, std::function<M(const Component&)> get,
                      std::function<void(Component&, const M&)> set) {
    FieldInfo info;
    info.name = std::string(name);
    info.copy = &PropertyCode<M>::Copy;
    info.code = std::make_shared<const PropertyCode<M>>(PropertyCode<M>{std::move(get), std::move(set)});
    return info;
}

template <class M>
FieldInfo MakeProperty(std::string_view name, std::function<M(const Component&)> get,
                       std::function<void(Component&, const M&)> set) {
    static_assert(!kIsHandle<M> && !kIsHandleList<M>,
                  "handles are fields: they are set after the whole tree");
    FieldInfo info;
    info.name = std::string(name);
    info.write = &PropertyCode<M>::Write;
    info.read = &PropertyCode<M>::Read;
    info.copy = &PropertyCode<M>::Copy;
    info.code = std::make_shared<const PropertyCode<M>>(PropertyCode<M>{std::move(get), std::move(set)});
    return info;
}

}  // namespace detail

class TemplateTypes;

template <class C>
class TypeBuilder {
public:
    TypeBuilder(ComponentType& type) : m_type(type) {}  // NOLINT
    // The fields are registered once and read for the whole run: no room is kept for more.
    ~TypeBuilder() { m_type.fields.shrink_to_fit(); }
    TypeBuilder(const TypeBuilder&) = default;

    // A data member (of C or of a base of C).
    template <class M, class B>
    requires std::is_base_of_v<B, C> TypeBuilder& Field(std::string_view name, M B::*member) {
        FieldInfo info = detail::MakeField<M>(name, &FindMember<M, B>);
        static_assert(sizeof(member) <= sizeof(info.place));
        std::memcpy(info.place, &member, sizeof(member));
        m_type.AddField(std::move(info));
        return *this;
    }
    // A field reached through an accessor that returns a reference (a member of a member).
    template <class M>
    TypeBuilder& Field(std::string_view name, std::function<M&(C&)> access) {
        FieldInfo info = detail::MakeField<M>(name, &FindThrough<M>);
        info.code = std::make_shared<const std::function<M&(C&)>>(std::move(access));
        m_type.AddField(std::move(info));
        return *this;
    }
    // A value read and written through member functions (of C or of a base of C).
    template <class R, class B, class P, class B2>
    requires std::is_base_of_v<B, C> && std::is_base_of_v<B2, C> TypeBuilder& Property(std::string_view name,
                                                                                       R (B::*get)() const,
                                                                                       void (B2::*set)(P)) {
        using M = std::remove_cvref_t<R>;
        return Property<M>(
            name, [get](const C& c) -> M { return (c.*get)(); }, [set](C& c, const M& v) { (c.*set)(v); });
    }
    // A reference to an object or component of the template, held behind a getter and a setter
    // (T* get() const, void Set(T*)); the setter runs once the whole tree is read, and again on
    // each copy with the copy's target.
    template <class T, class B, class B2>
    requires std::is_base_of_v<B, C> && std::is_base_of_v<B2, C> TypeBuilder& Reference(std::string_view name,
                                                                                        T* (B::*get)() const,
                                                                                        void (B2::*set)(T*)) {
        struct Accessors {
            T* (B::*get)() const;
            void (B2::*set)(T*);
        };
        FieldInfo info;
        info.name = std::string(name);
        info.code = std::make_shared<const Accessors>(Accessors{get, set});
        info.write = [](const FieldInfo& f, const Component& c, WriteContext& w) {
            const auto& a = *static_cast<const Accessors*>(f.code.get());
            return FieldCodec<Handle<T>>::Write(Handle<T>((static_cast<const C&>(c).*a.get)()), w);
        };
        info.read = [](const FieldInfo& f, Component& c, const Json& j, ReadContext& r) {
            const auto setter = static_cast<const Accessors*>(f.code.get())->set;
            if (j.is_null()) {
                (static_cast<C&>(c).*setter)(nullptr);
                return;
            }
            auto held = std::make_shared<Handle<T>>();
            FieldCodec<Handle<T>>::Read(j, *held, r);
            // After the handle is resolved (deferred in the same order), hand it to the setter.
            r.Defer(0, {}, [&c, setter, held](Object*) {
                (static_cast<C&>(c).*setter)(held->Get());
                return true;
            });
        };
        info.copy = [](const FieldInfo& f, Component& copy, const Component& original) {
            const auto& a = *static_cast<const Accessors*>(f.code.get());
            (static_cast<C&>(copy).*a.set)((static_cast<const C&>(original).*a.get)());
        };
        info.remap = [](const FieldInfo& f, Component& copy, const Component& original,
                        const InstantiateMap& map) {
            const auto& a = *static_cast<const Accessors*>(f.code.get());
            const Handle<T> target((static_cast<const C&>(original).*a.get)());
            (static_cast<C&>(copy).*a.set)(map.Remap(target).Get());
        };
        m_type.AddField(std::move(info));
        return *this;
    }
    // A value read and written through a getter and a setter.
    template <class M>
    TypeBuilder& Property(std::string_view name, std::function<M(const C&)> get,
                          std::function<void(C&, const M&)> set) {
        m_type.AddField(detail::MakeProperty<M>(
            name, [get = std::move(get)](const Component& c) { return get(static_cast<const C&>(c)); },
            [set = std::move(set)](Component& c, const M& v) { set(static_cast<C&>(c), v); }));
        return *this;
    }

    // A value the client sets on a template object while it runs (an asset no template file
    // names, such as the language's font): a copy takes it; template files neither hold nor
    // write it.
    template <class R, class B, class P, class B2>
    requires std::is_base_of_v<B, C> && std::is_base_of_v<B2, C> TypeBuilder& Carried(std::string_view name,
                                                                                      R (B::*get)() const,
                                                                                      void (B2::*set)(P)) {
        using M = std::remove_cvref_t<R>;
        m_type.AddField(detail::MakeCarried<M>(
            name, [get](const Component& c) -> M { return (static_cast<const C&>(c).*get)(); },
            [set](Component& c, const M& v) { (static_cast<C&>(c).*set)(v); }));
        return *this;
    }

private:
    template <class M, class B>
    static void* FindMember(const FieldInfo& f, Component& c) {
        M B::*member = nullptr;
        std::memcpy(&member, f.place, sizeof(member));
        return std::addressof(static_cast<C&>(c).*member);
    }
    template <class M>
    static void* FindThrough(const FieldInfo& f, Component& c) {
        return std::addressof((*static_cast<const std::function<M&(C&)>*>(f.code.get()))(static_cast<C&>(c)));
    }

    ComponentType& m_type;
};

class TemplateTypes {
public:
    // Registers C under `name`; a name or type given twice is a programming error (throws).
    template <class C>
    requires std::is_base_of_v<Component, C> TypeBuilder<C> Add(std::string_view name) {
        return TypeBuilder<C>(Insert(std::string(name), typeid(C),
                                     []() -> std::unique_ptr<Component> { return MakeComponent<C>(); }));
    }
    // The registered type of that name or of that exact C++ type, or nullptr.
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;

    // Points the registered handle fields of a copied component at the copy.
    void RemapFields(Component& copy, const Component& original, const InstantiateMap& map) const;

private:
    ComponentType& Insert(std::string name, const std::type_info& type,
                          std::unique_ptr<Component> (*create)());

    std::vector<std::unique_ptr<ComponentType>> m_types;
    std::unordered_map<std::string, ComponentType*> m_byName;
    std::unordered_map<std::type_index, ComponentType*> m_byType;
};

// The engine's own components (colliders, renderers, particles, audio, animator, camera).
void RegisterEngineTypes(TemplateTypes& types);

}  // namespace kestrow::engine::templates
