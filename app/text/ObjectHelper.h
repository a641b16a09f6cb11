#pragma once
// Fields of records by name, registered once by the code that defines the record (no
// reflection), and the dotted paths the text templates read:
//
//   fields.Add<PlayerInfo>("PlayerInfo").Field("name", &PlayerInfo::name).Field("guns", &PlayerInfo::guns);
//   ObjectHelper::TryGetFieldPathValue(fields, "guns[2].level", FieldRef::Of(fields, player));
//
// A field is a bool, a number, a string, a registered record (held in place, by shared_ptr or by
// pointer: null reads as missing), a vector (indexed by [n]) or a string-keyed map (indexed by
// ["key"]) of those. Main thread only; the registry outlives every reference into it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "app/text/LT.h"

namespace kestrow::app {

using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

class FieldRegistry;

// A registered record somewhere in memory (not owned).
struct FieldRef {
    struct Type;
    void* object = nullptr;
    const Type* type = nullptr;

    explicit operator bool() const { return object != nullptr && type != nullptr; }
    template <class T>
    static FieldRef Of(const FieldRegistry& registry, T& record);
};

// Where one step of a path lands: a plain value, a record, a collection, or nothing.
struct FieldSlot {
    enum class Kind { Missing, Value, Record, Collection };
    Kind kind = Kind::Missing;
    FieldValue value;
    bool singlePrecision = false;  // a float field held as its double: shown as the float
    FieldRef record;
    // For a collection: its element at an index or key (Missing when out of range or absent).
    std::function<FieldSlot(std::int64_t)> at;
    std::function<FieldSlot(const std::string&)> atKey;
    // For a collection: how many elements it holds.
    std::function<std::int64_t()> count;
};

struct FieldRef::Type {
    struct Member {
        std::string name;
        std::type_index fieldType = typeid(void);
        std::function<FieldSlot(void*)> read;
        // Null when the field is not a plain value.
        std::function<bool(void*, const FieldValue&)> write;
        std::function<const void*(const void*)> address;
        std::function<void(void*, const void*)> assign;  // from a field of the same C++ type
    };
    std::string name;
    std::type_index cppType = typeid(void);
    std::vector<Member> members;

    const Member* Find(std::string_view memberName) const {
        for (const Member& m : members) {
            if (m.name == memberName) {
                return &m;
            }
        }
        return nullptr;
    }
};

class FieldRegistry {
public:
    template <class T>
    class Builder {
    public:
        Builder(FieldRegistry& registry, FieldRef::Type& type) : m_registry(registry), m_type(type) {}
        template <class F>
        Builder& Field(std::string name, F T::*member);

    private:
        FieldRegistry& m_registry;
        FieldRef::Type& m_type;
    };

    // Registers T once; a second Add of the same type or name throws.
    template <class T>
    Builder<T> Add(std::string name) {
        if (m_types.contains(typeid(T))) {
            throw std::logic_error("FieldRegistry: type " + name + " is already registered");
        }
        auto type = std::make_unique<FieldRef::Type>();
        type->name = std::move(name);
        type->cppType = typeid(T);
        FieldRef::Type& ref = *type;
        m_types.emplace(typeid(T), std::move(type));
        return Builder<T>(*this, ref);
    }
    const FieldRef::Type* Find(std::type_index type) const {
        const auto it = m_types.find(type);
        return it != m_types.end() ? it->second.get() : nullptr;
    }
    template <class T>
    const FieldRef::Type* Find() const {
        return Find(typeid(T));
    }

    // The slot of a value of C++ type F.
    template <class F>
    FieldSlot SlotOf(F& value) const;

private:
    std::unordered_map<std::type_index, std::unique_ptr<FieldRef::Type>> m_types;
};

class ObjectHelper {
public:
    static constexpr int kMaxSegments = 10;

    // The value at the path: a field's value, or the element itself when the path ends with an
    // index. Nothing when the path does not resolve.
    static std::optional<FieldSlot> TryGetFieldPathValue(std::string_view fieldPath, FieldRef source);
    // True when the path ends at a plain field of a matching kind and the field was set.
    static bool TrySetFieldPathValue(std::string_view fieldPath, FieldRef source, const FieldValue& value);
    // The record holding the last member and that member, or (element, null) for a path ending
    // with an index; nothing when the path does not resolve.
    struct Target {
        FieldSlot holder;
        const FieldRef::Type::Member* member = nullptr;
    };
    static std::optional<Target> ParseFieldPath(std::string_view fieldPath, FieldRef source);
    // Every field of the source's type set on the destination's field of the same name; throws
    // std::invalid_argument when the destination lacks one or holds another C++ type.
    static void CopyData(FieldRef src, FieldRef des);

    // The text a template shows for a slot (strings as they are, numbers in their default text).
    static PathValue ToPathValue(const FieldSlot& slot);
};

// A data object of the template language read by field path.
class FieldObject final : public IFieldPathReader {
public:
    explicit FieldObject(FieldRef ref) : m_ref(ref) {}
    std::optional<PathValue> TryGetFieldPathValue(std::string_view path) const override {
        auto slot = ObjectHelper::TryGetFieldPathValue(path, m_ref);
        return slot ? std::optional<PathValue>(ObjectHelper::ToPathValue(*slot)) : std::nullopt;
    }

private:
    FieldRef m_ref;
};

// ---- implementation ----

namespace detail {
template <class>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class>
struct IsStringMap : std::false_type {};
template <class E, class C, class A>
struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {};
template <class E, class H, class Q, class A>
struct IsStringMap<std::unordered_map<std::string, E, H, Q, A>> : std::true_type {};
template <class>
struct IsSharedPtr : std::false_type {};
template <class E>
struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};
template <class F>
constexpr bool kPlain = std::is_arithmetic_v<F> || std::is_enum_v<F> || std::is_same_v<F, std::string>;
}  // namespace detail

template <class T>
FieldRef FieldRef::Of(const FieldRegistry& registry, T& record) {
    return FieldRef{const_cast<std::remove_const_t<T>*>(&record), registry.Find<std::remove_const_t<T>>()};
}

template <class F>
FieldSlot FieldRegistry::SlotOf(F& value) const {
    FieldSlot slot;
    if constexpr (std::is_same_v<F, bool>) {
        slot.kind = FieldSlot::Kind::Value;
        slot.value = value;
    } else if constexpr (std::is_integral_v<F> || std::is_enum_v<F>) {
        slot.kind = FieldSlot::Kind::Value;
        slot.value = static_cast<std::int64_t>(value);
    } else if constexpr (std::is_floating_point_v<F>) {
        slot.kind = FieldSlot::Kind::Value;
        slot.value = static_cast<double>(value);
        slot.singlePrecision = std::is_same_v<std::remove_cv_t<F>, float>;
    } else if constexpr (std::is_same_v<F, std::string>) {
        slot.kind = FieldSlot::Kind::Value;
        slot.value = value;
    } else if constexpr (detail::IsSharedPtr<F>::value || std::is_pointer_v<F>) {
        if (value != nullptr) {
            return SlotOf(*value);
        }
    } else if constexpr (detail::IsVector<F>::value) {
        slot.kind = FieldSlot::Kind::Collection;
        slot.at = [this, &value](std::int64_t n) {
            return n >= 0 && static_cast<std::size_t>(n) < value.size()
                       ? SlotOf(value[static_cast<std::size_t>(n)])
                       : FieldSlot{};
        };
        slot.count = [&value] { return static_cast<std::int64_t>(value.size()); };
    } else if constexpr (detail::IsStringMap<F>::value) {
        slot.kind = FieldSlot::Kind::Collection;
        slot.atKey = [this, &value](const std::string& key) {
            const auto it = value.find(key);
            return it != value.end() ? SlotOf(it->second) : FieldSlot{};
        };
        slot.count = [&value] { return static_cast<std::int64_t>(value.size()); };
    } else {
        if (const FieldRef::Type* type = Find<F>()) {
            slot.kind = FieldSlot::Kind::Record;
            slot.record = FieldRef{&value, type};
        }
    }
    return slot;
}

template <class T>
template <class F>
FieldRegistry::Builder<T>& FieldRegistry::Builder<T>::Field(std::string name, F T::*member) {
    if (m_type.Find(name) != nullptr) {
        throw std::logic_error("FieldRegistry: " + m_type.name + "." + name + " is already registered");
    }
    FieldRef::Type::Member m;
    m.name = std::move(name);
    m.fieldType = typeid(F);
    const FieldRegistry* registry = &m_registry;
    m.read = [registry, member](void* object) { return registry->SlotOf(static_cast<T*>(object)->*member); };
    if constexpr (detail::kPlain<F>) {
        m.write = [member](void* object, const FieldValue& value) {
            F& field = static_cast<T*>(object)->*member;
            if constexpr (std::is_same_v<F, std::string>) {
                if (const auto* text = std::get_if<std::string>(&value)) {
                    field = *text;
                    return true;
                }
            } else if constexpr (std::is_same_v<F, bool>) {
                if (const auto* flag = std::get_if<bool>(&value)) {
                    field = *flag;
                    return true;
                }
            } else if constexpr (std::is_integral_v<F> || std::is_enum_v<F>) {
                if (const auto* number = std::get_if<std::int64_t>(&value)) {
                    field = static_cast<F>(*number);
                    return true;
                }
            } else {
                if (const auto* number = std::get_if<double>(&value)) {
                    field = static_cast<F>(*number);
                    return true;
                }
                if (const auto* whole = std::get_if<std::int64_t>(&value)) {
                    field = static_cast<F>(*whole);
                    return true;
                }
            }
            return false;
        };
    }
    m.address = [member](const void* object) -> const void* {
        return &(static_cast<const T*>(object)->*member);
    };
    if constexpr (std::is_copy_assignable_v<F>) {
        m.assign = [member](void* object, const void* from) {
            static_cast<T*>(object)->*member = *static_cast<const F*>(from);
        };
    }
    m_type.members.push_back(std::move(m));
    return *this;
}

}  // namespace kestrow::app
