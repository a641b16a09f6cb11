/*
 * Compares, hashes and prints protobuf messages of any type by walking their descriptors through
 * reflection. Equality and hashing both visit each declared field, recurse into submessages, and
 * finish with the fields the descriptor does not know. They treat floating-point values as bit
 * patterns and maps as unordered, so a change to one of these rules has to be made on both sides.
 * Printing is separate and goes through the library's JSON conversion.
 */
#include "protocol/MessageContract.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/json_util.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace kestrow::protocol {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Serialises the fields that parsing kept without knowing them; none gives an empty string.
// Comparing these bytes makes the order of unknown fields significant.
std::string UnknownBytes(const Message& m) {
    const auto& unknown = m.GetReflection()->GetUnknownFields(m);
    std::string out;
    if (!unknown.empty()) {
        unknown.SerializeToString(&out);
    }
    return out;
}

// Compares one list element by its C++ type. Both messages must share the descriptor of `f`, and
// `i` must be below both list sizes; `BitwiseEquals` checks this before calling.
bool ElementEquals(const Message& a, const Message& b, const FieldDescriptor* f, int i) {
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return ra->GetRepeatedInt32(a, f, i) == rb->GetRepeatedInt32(b, f, i);
        case FieldDescriptor::CPPTYPE_INT64:
            return ra->GetRepeatedInt64(a, f, i) == rb->GetRepeatedInt64(b, f, i);
        case FieldDescriptor::CPPTYPE_UINT32:
            return ra->GetRepeatedUInt32(a, f, i) == rb->GetRepeatedUInt32(b, f, i);
        case FieldDescriptor::CPPTYPE_UINT64:
            return ra->GetRepeatedUInt64(a, f, i) == rb->GetRepeatedUInt64(b, f, i);
        case FieldDescriptor::CPPTYPE_FLOAT:
            // Comparing bits makes a NaN equal to an identical NaN, which `==` would deny, and
            // tells 0.0 from -0.0, which `==` would not.
            return std::bit_cast<std::uint32_t>(ra->GetRepeatedFloat(a, f, i)) ==
                   std::bit_cast<std::uint32_t>(rb->GetRepeatedFloat(b, f, i));
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return std::bit_cast<std::uint64_t>(ra->GetRepeatedDouble(a, f, i)) ==
                   std::bit_cast<std::uint64_t>(rb->GetRepeatedDouble(b, f, i));
        case FieldDescriptor::CPPTYPE_BOOL:
            return ra->GetRepeatedBool(a, f, i) == rb->GetRepeatedBool(b, f, i);
        // Enums are compared by number, so a value without a declared name can be compared as
        // well.
        case FieldDescriptor::CPPTYPE_ENUM:
            return ra->GetRepeatedEnumValue(a, f, i) == rb->GetRepeatedEnumValue(b, f, i);
        case FieldDescriptor::CPPTYPE_STRING:
            return ra->GetRepeatedString(a, f, i) == rb->GetRepeatedString(b, f, i);
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return BitwiseEquals(ra->GetRepeatedMessage(a, f, i), rb->GetRepeatedMessage(b, f, i));
    }
    return false;
}

// The counterpart of `ElementEquals` for fields that are not repeated, with the same bit
// comparison for floating-point values.
bool SingularEquals(const Message& a, const Message& b, const FieldDescriptor* f) {
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return ra->GetInt32(a, f) == rb->GetInt32(b, f);
        case FieldDescriptor::CPPTYPE_INT64:
            return ra->GetInt64(a, f) == rb->GetInt64(b, f);
        case FieldDescriptor::CPPTYPE_UINT32:
            return ra->GetUInt32(a, f) == rb->GetUInt32(b, f);
        case FieldDescriptor::CPPTYPE_UINT64:
            return ra->GetUInt64(a, f) == rb->GetUInt64(b, f);
        case FieldDescriptor::CPPTYPE_FLOAT:
            return std::bit_cast<std::uint32_t>(ra->GetFloat(a, f)) ==
                   std::bit_cast<std::uint32_t>(rb->GetFloat(b, f));
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return std::bit_cast<std::uint64_t>(ra->GetDouble(a, f)) ==
                   std::bit_cast<std::uint64_t>(rb->GetDouble(b, f));
        case FieldDescriptor::CPPTYPE_BOOL:
            return ra->GetBool(a, f) == rb->GetBool(b, f);
        case FieldDescriptor::CPPTYPE_ENUM:
            return ra->GetEnumValue(a, f) == rb->GetEnumValue(b, f);
        case FieldDescriptor::CPPTYPE_STRING:
            return ra->GetString(a, f) == rb->GetString(b, f);
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            // Presence is compared first because reading an absent submessage returns a default
            // instance; without this check, absent and present-but-empty would look the same.
            const bool hasA = ra->HasField(a, f);
            if (hasA != rb->HasField(b, f)) {
                return false;
            }
            return !hasA || BitwiseEquals(ra->GetMessage(a, f), rb->GetMessage(b, f));
        }
    }
    return false;
}

// Map entries may arrive in any order; a map is a set of pairs.
bool MapEquals(const Message& a, const Message& b, const FieldDescriptor* f) {
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    const int n = ra->FieldSize(a, f);
    if (n != rb->FieldSize(b, f)) {
        return false;
    }
    // Each entry of `b` may be used once. With equal sizes, finding a partner for every entry of
    // `a` therefore proves a one-to-one match, and `b` needs no second pass. The search is
    // quadratic: 100 entries can take up to 10,000 inner steps.
    std::vector<bool> matched(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        const Message& entry = ra->GetRepeatedMessage(a, f, i);
        bool found = false;
        for (int j = 0; j < n && !found; ++j) {
            if (!matched[static_cast<std::size_t>(j)] &&
                BitwiseEquals(entry, rb->GetRepeatedMessage(b, f, j))) {
                matched[static_cast<std::size_t>(j)] = true;
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

std::size_t Mix(std::size_t h) {
    // 64-bit finaliser so that XOR-combining field hashes does not cancel out easily.
    std::uint64_t x = h;
    // The shifts and the multiplications by odd constants can each be undone, so different 64-bit
    // inputs stay different here. Zero maps to zero.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

// A negative `index` selects the singular accessors, any other the list element at that position.
// Reflection has separate calls for the two, and using the wrong kind is a fatal error in
// protobuf.
std::size_t ValueHash(const Message& m, const FieldDescriptor* f, int index) {
    const Reflection* r = m.GetReflection();
    const bool rep = index >= 0;
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return std::hash<std::int32_t>{}(rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f));
        case FieldDescriptor::CPPTYPE_INT64:
            return std::hash<std::int64_t>{}(rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f));
        case FieldDescriptor::CPPTYPE_UINT32:
            return std::hash<std::uint32_t>{}(rep ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f));
        case FieldDescriptor::CPPTYPE_UINT64:
            return std::hash<std::uint64_t>{}(rep ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f));
        case FieldDescriptor::CPPTYPE_FLOAT:
            // Hashes the bits to match the equality above; hashing the float itself would give 0.0
            // and -0.0 the same result.
            return std::hash<std::uint32_t>{}(
                std::bit_cast<std::uint32_t>(rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f)));
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return std::hash<std::uint64_t>{}(
                std::bit_cast<std::uint64_t>(rep ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f)));
        case FieldDescriptor::CPPTYPE_BOOL:
            return std::hash<bool>{}(rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f));
        case FieldDescriptor::CPPTYPE_ENUM:
            return std::hash<int>{}(rep ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f));
        case FieldDescriptor::CPPTYPE_STRING:
            return std::hash<std::string>{}(rep ? r->GetRepeatedString(m, f, index) : r->GetString(m, f));
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return ContractHash(rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f));
    }
    return 0;
}

}  // namespace

bool BitwiseEquals(const Message& a, const Message& b) {
    if (&a == &b) {
        return true;
    }
    const auto* descriptor = a.GetDescriptor();
    // The descriptors are compared by address, so messages of different types are unequal even
    // when their fields look alike. Past this point, one field descriptor is valid for both
    // messages.
    if (descriptor != b.GetDescriptor()) {
        return false;
    }
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* f = descriptor->field(i);
        // Maps must be tested first, since a map field also reports itself as repeated and would
        // otherwise be compared in order.
        if (f->is_map()) {
            if (!MapEquals(a, b, f)) {
                return false;
            }
        } else if (f->is_repeated()) {
            // The sizes must agree before the loop, which indexes both lists up to `n`.
            const int n = ra->FieldSize(a, f);
            if (n != rb->FieldSize(b, f)) {
                return false;
            }
            for (int j = 0; j < n; ++j) {
                if (!ElementEquals(a, b, f, j)) {
                    return false;
                }
            }
        } else if (!SingularEquals(a, b, f)) {
            return false;
        }
    }
    // Data the descriptor does not know still counts: two messages with equal declared fields
    // differ if only one carries unknown bytes.
    return UnknownBytes(a) == UnknownBytes(b);
}

std::size_t ContractHash(const Message& message) {
    const auto* descriptor = message.GetDescriptor();
    const Reflection* r = message.GetReflection();
    std::size_t hash = 1;
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* f = descriptor->field(i);
        // Salting with the field number keeps equal values in different fields apart: 5 in field 1
        // and 5 in field 2 contribute different hashes. It is needed because the contributions are
        // joined by XOR, which ignores position.
        const std::size_t salt = static_cast<std::size_t>(f->number()) * 0x9e3779b97f4a7c15ULL;
        if (f->is_repeated()) {
            // Every list counts, empty ones too; map entries combine order-free.
            std::size_t list = Mix(salt ^ 0x5bd1e995U);
            const int n = r->FieldSize(message, f);
            for (int j = 0; j < n; ++j) {
                const std::size_t element = ValueHash(message, f, j);
                // For a plain list each step feeds the previous result back in, so elements A, B
                // and B, A hash differently. For a map, XOR gives the same result in either order,
                // and mixing each entry first spreads its bits.
                list = f->is_map() ? (list ^ Mix(element)) : Mix(list * 31 + element);
            }
            hash ^= Mix(salt + list);
        } else if (r->HasField(message, f)) {
            // Without explicit presence a scalar "has" a value when it differs from its default.
            hash ^= Mix(salt + ValueHash(message, f, -1));
        }
    }
    const std::string unknown = UnknownBytes(message);
    // Unknown bytes join only when there are some, so a message without them keeps the hash of its
    // declared fields.
    if (!unknown.empty()) {
        hash ^= Mix(std::hash<std::string>{}(unknown));
    }
    return hash;
}

std::string ToString(const Message& message) {
    std::string text;
    google::protobuf::util::JsonPrintOptions options;
    // A failed conversion may leave partial text behind; it is cleared, so callers get either the
    // complete JSON or an empty string. The default options leave out fields without presence that
    // hold their default value.
    if (!google::protobuf::util::MessageToJsonString(message, &text, options).ok()) {
        text.clear();
    }
    return text;
}

}  // namespace kestrow::protocol
