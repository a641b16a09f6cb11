#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/format/ByteReader.h"
#include "config/format/ValueTypes.h"

namespace kestrow::config {

// Value readers of the tagged object format. Lists count with int32 (table array
// cells count with uint16).
class DeserializeHelper {
public:
    static Vector2 ReadVector2(ByteReader& reader);
    static Vector3 ReadVector3(ByteReader& reader);
    static Vector4 ReadVector4(ByteReader& reader);
    // Always RRGGBBAA.
    static Color ReadColor(ByteReader& reader);
    // The two forms of a table colour cell.
    static Color ReadColor_Alpha(ByteReader& reader);

    static std::vector<std::int32_t> ReadListInt32(ByteReader& reader);
    static std::vector<std::int64_t> ReadListInt64(ByteReader& reader);
    static std::vector<float> ReadListSingle(ByteReader& reader);
    static std::vector<double> ReadListDouble(ByteReader& reader);
    static std::vector<bool> ReadListBoolean(ByteReader& reader);
    static std::vector<std::string> ReadListString(ByteReader& reader);
    static std::vector<Vector2> ReadListVector2(ByteReader& reader);
    static std::vector<Vector3> ReadListVector3(ByteReader& reader);
    static std::vector<Vector4> ReadListVector4(ByteReader& reader);
    static std::vector<Color> ReadListColor(ByteReader& reader);

    // Reads an int32 list count; negative, or more elements than the bytes left can
    // hold at `minElementBytes` each, is an error.
    static std::int32_t ReadListCount(ByteReader& reader, std::size_t minElementBytes);
};

}  // namespace kestrow::config
