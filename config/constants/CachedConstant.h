#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/format/ValueTypes.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// Value types of constants, as the facade lists name them.
namespace constants {
using Int = std::int32_t;
using Float = float;
using Bool = bool;
using String = std::string;
using Color = config::Color;
using Vector2 = config::Vector2;
using Vector3 = config::Vector3;
using IntArray = std::vector<std::int32_t>;
using FloatArray = std::vector<float>;
using StringArray = std::vector<std::string>;
using ColorArray = std::vector<config::Color>;
using Vector3Array = std::vector<config::Vector3>;
}  // namespace constants

// Texts and arrays are returned by reference to the one cached object; numbers, flags,
// colours and vectors by value.
template <class T>
inline constexpr bool kReturnedByReference = false;
template <>
inline constexpr bool kReturnedByReference<std::string> = true;
template <class E>
inline constexpr bool kReturnedByReference<std::vector<E>> = true;

// The converter of each value type.
template <class T>
struct ConstantTraits;

#define KESTROW_CONSTANT_TRAITS(Type, Parser)                                             \
    template <>                                                                           \
    struct ConstantTraits<Type> {                                                         \
        using Return = std::conditional_t<kReturnedByReference<Type>, const Type&, Type>; \
        static Type Convert(std::string_view text) { return FormatHelper::Parser(text); } \
    };

KESTROW_CONSTANT_TRAITS(constants::Int, Toint)
KESTROW_CONSTANT_TRAITS(constants::Float, Tofloat)
KESTROW_CONSTANT_TRAITS(constants::Bool, Tobool)
KESTROW_CONSTANT_TRAITS(constants::String, Tostring)
KESTROW_CONSTANT_TRAITS(constants::Color, Tocolor)
KESTROW_CONSTANT_TRAITS(constants::Vector2, Tovector2)
KESTROW_CONSTANT_TRAITS(constants::Vector3, Tovector3)
KESTROW_CONSTANT_TRAITS(constants::IntArray, ToArrayint)
KESTROW_CONSTANT_TRAITS(constants::FloatArray, ToArrayfloat)
KESTROW_CONSTANT_TRAITS(constants::StringArray, ToArraystring)
KESTROW_CONSTANT_TRAITS(constants::ColorArray, ToArrayColor)
KESTROW_CONSTANT_TRAITS(constants::Vector3Array, ToArrayVector3)

#undef KESTROW_CONSTANT_TRAITS

template <class T>
using ConstantReturn = typename ConstantTraits<T>::Return;

namespace detail {
// The `value` text of constants-table row `id` of the live table manager, or none when the
// table has no such row.
const std::string* FindConstantText(std::int32_t id);
// Reports a failed read once per constant.
void ReportConstantFailure(std::string_view facade, std::string_view name, std::int32_t id,
                           std::string_view reason);
}  // namespace detail

// One constant of a facade: read from its constants-table row on first use, then served
// from the cache. A read that fails (no row yet, or text the converter rejects) returns
// the type's default, is reported once, and is tried again on the next read, so a
// constant read before the table is loaded still gets its value later. The cache lives in
// the table manager: a later manager reads its own tables afresh.
template <class T>
class CachedConstant : public TableManager::Slot {
public:
    ConstantReturn<T> Get(std::string_view facade, std::string_view name, std::int32_t id) {
        if (!m_loaded) {
            Load(facade, name, id);
        }
        return m_value;
    }

private:
    void Load(std::string_view facade, std::string_view name, std::int32_t id) {
        const std::string* text = detail::FindConstantText(id);
        if (text == nullptr) {
            Fail(facade, name, id, "no row in the constants table");
            return;
        }
        try {
            m_value = ConstantTraits<T>::Convert(*text);
            m_loaded = true;
        } catch (const ParseError& e) {
            Fail(facade, name, id, e.what());
        }
    }

    void Fail(std::string_view facade, std::string_view name, std::int32_t id, std::string_view reason) {
        if (!m_reported) {
            m_reported = true;
            detail::ReportConstantFailure(facade, name, id, reason);
        }
    }

    T m_value{};
    bool m_loaded = false;
    bool m_reported = false;
};

// What each constant keeps for itself: its names, its id and where its cache sits in every
// table manager. While no manager lives a constant reads its type's default.
template <class T>
class ConstantKey {
public:
    ConstantKey(std::string_view facade, std::string_view name, std::int32_t id)
        : m_facade(facade), m_name(name), m_id(id), m_slot(TableManager::NewSlotIndex()) {}

    ConstantReturn<T> Get() const {
        TableManager* manager = TableManager::Served();
        if (manager == nullptr) {
            static const T s_default{};
            return s_default;
        }
        return manager->SlotAt<CachedConstant<T>>(m_slot).Get(m_facade, m_name, m_id);
    }

private:
    std::string_view m_facade;
    std::string_view m_name;
    std::int32_t m_id;
    std::size_t m_slot;
};

}  // namespace kestrow::config

// Declares the static property of one constant inside a facade class.
#define KESTROW_DECLARE_CONSTANT(Type, name, id) \
    static ::kestrow::config::ConstantReturn<::kestrow::config::constants::Type> name();

// Defines it in the facade's source file; its cache is the table manager's.
#define KESTROW_DEFINE_CONSTANT(Facade, Type, name, id)                                                      \
    ::kestrow::config::ConstantReturn<::kestrow::config::constants::Type> Facade::name() {                   \
        static const ::kestrow::config::ConstantKey<::kestrow::config::constants::Type> s_##name(#Facade,    \
                                                                                                 #name, id); \
        return s_##name.Get();                                                                               \
    }
