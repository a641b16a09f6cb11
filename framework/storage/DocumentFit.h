#pragma once
// Whether a JSON value fits a C++ type before it is converted: a number of the right kind (an
// integer for an integer type) within the type's range, a string, a boolean, arrays and objects
// of fitting values. nlohmann's own conversion casts any number to the target type, which is
// undefined behaviour for a number out of its range ({"version":1.67e114} into an int).

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrow::framework::IO {

// The number as T, or nothing when it is not a number of T's kind or lies outside T's range.
template <class T>
std::optional<T> NumberAs(const nlohmann::json& value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (std::in_range<T>(number)) {
                return static_cast<T>(number);
            }
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (std::in_range<T>(number)) {
                return static_cast<T>(number);
            }
        }
    } else if (value.is_number()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::abs(number) <= std::numeric_limits<T>::max()) {
            return static_cast<T>(number);
        }
    }
    return std::nullopt;
}

namespace document_detail {

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class U, class C, class A>
struct IsStringMap<std::map<std::string, U, C, A>> : std::true_type {};
template <class U, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, U, H, E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class T>
concept Described = requires(const nlohmann::json& document) {
    {
        KestrowDocumentFits(document, static_cast<const T*>(nullptr))
        } -> std::same_as<std::optional<std::string>>;
};

// Why the value does not fit T, or nothing when it does.
template <class T>
std::optional<std::string> Fits(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean() ? std::nullopt : std::optional<std::string>("not a boolean");
    } else if constexpr (std::is_enum_v<T>) {
        return Fits<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return NumberAs<T>(value) ? std::nullopt
                                  : std::optional<std::string>("not a number of its type's range");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string() ? std::nullopt : std::optional<std::string>("not a string");
    } else if constexpr (IsOptional<T>::value) {
        return value.is_null() ? std::nullopt : Fits<typename T::value_type>(value);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) {
            return "not an array";
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto why = Fits<typename T::value_type>(value[i])) {
                return "[" + std::to_string(i) + "]: " + *why;
            }
        }
        return std::nullopt;
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) {
            return "not an object";
        }
        for (const auto& [key, item] : value.items()) {
            if (auto why = Fits<typename T::mapped_type>(item)) {
                return key + ": " + *why;
            }
        }
        return std::nullopt;
    } else {
        static_assert(Described<T>, "a local document type is declared with KESTROW_LOCAL_DOCUMENT");
        if (!value.is_object()) {
            return "not an object";
        }
        return KestrowDocumentFits(value, static_cast<const T*>(nullptr));
    }
}

}  // namespace document_detail
}  // namespace kestrow::framework::IO

#define KESTROW_DOCUMENT_MEMBER_FITS(member)                                                            \
    if (const auto it = document.find(#member); it != document.end()) {                                 \
        if (auto why =                                                                                  \
                ::kestrow::framework::IO::document_detail::Fits<decltype(DocumentType::member)>(*it)) { \
            return std::string(#member ": ") + *why;                                                    \
        }                                                                                               \
    }

#define KESTROW_DOCUMENT_FITS_BODY(Type, ...)                                            \
    using DocumentType = Type;                                                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KESTROW_DOCUMENT_MEMBER_FITS, __VA_ARGS__)) \
    return std::nullopt;

// A type read and written as a local document: nlohmann's conversions of the members, and the check
// that each member present fits its type (LocalDataUtil runs it before converting). Inside the type.
#define KESTROW_LOCAL_DOCUMENT(Type, ...)                                                                \
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Type, __VA_ARGS__)                                                    \
    friend std::optional<std::string> KestrowDocumentFits(const nlohmann::json& document, const Type*) { \
        KESTROW_DOCUMENT_FITS_BODY(Type, __VA_ARGS__)                                                    \
    }

// The same beside the type (in its namespace), members missing from a document keeping their
// defaults.
#define KESTROW_LOCAL_DOCUMENT_WITH_DEFAULT(Type, ...)                                                     \
    NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)                                     \
    [[maybe_unused]] inline std::optional<std::string> KestrowDocumentFits(const nlohmann::json& document, \
                                                                           const Type*) {                  \
        KESTROW_DOCUMENT_FITS_BODY(Type, __VA_ARGS__)                                                      \
    }
