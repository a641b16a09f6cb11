#pragma once

// Graph file bytes written by hand, one helper per encoding, so a test's object reads like its
// layout: Obj(17, {Field(74, Str("a")), Field(75, I32(2))}) is a Condition of the main file.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace kestrow::tutorial::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}
inline Bytes U32(std::uint32_t v) {
    return I32(static_cast<std::int32_t>(v));
}
inline Bytes F32(float v) {
    return U32(std::bit_cast<std::uint32_t>(v));
}
inline Bytes Bool(bool v) {
    return {static_cast<std::uint8_t>(v ? 1 : 0)};
}
// Texts under 128 bytes: one length byte.
inline Bytes Str(std::string_view s) {
    Bytes b{static_cast<std::uint8_t>(s.size())};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& part : parts) {
        b.insert(b.end(), part.begin(), part.end());
    }
    return b;
}
inline Bytes Field(std::int32_t id, const Bytes& value) {
    return Cat({I32(id), value});
}
// An object: class id, field count, the fields.
inline Bytes Obj(std::int32_t classId, std::initializer_list<Bytes> fields) {
    Bytes b = Cat({I32(classId), I32(static_cast<std::int32_t>(fields.size()))});
    for (const Bytes& field : fields) {
        b.insert(b.end(), field.begin(), field.end());
    }
    return b;
}
inline Bytes List(std::initializer_list<Bytes> objects) {
    Bytes b = I32(static_cast<std::int32_t>(objects.size()));
    for (const Bytes& object : objects) {
        b.insert(b.end(), object.begin(), object.end());
    }
    return b;
}

}  // namespace kestrow::tutorial::testing
