/*
 * Reads the vectors, colours and counted lists of the tagged object format from a ByteReader.
 * Lists share one template that checks the count against the bytes left, reserves space and then
 * calls a reader for each element. Vectors of two and three components and the colours borrow
 * their decoding from FormatHelper, so a change there also changes this format.
 */
#include "config/format/DeserializeHelper.h"

#include "config/format/FormatHelper.h"

namespace kestrow::config {
namespace {

// minElementBytes is the smallest encoded size of one element. Too large a value would reject good
// lists, and too small a one would let a corrupt count reserve more memory than needed.
template <class T, class ReadOne>
std::vector<T> ReadList(ByteReader& reader, std::size_t minElementBytes, ReadOne readOne) {
    const std::int32_t count = DeserializeHelper::ReadListCount(reader, minElementBytes);
    std::vector<T> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        list.push_back(readOne(reader));
    }
    return list;
}

}  // namespace

std::int32_t DeserializeHelper::ReadListCount(ByteReader& reader, std::size_t minElementBytes) {
    const std::int32_t count = reader.ReadInt32();
    // The sign is tested before the cast, since -1 would become a huge size_t.
    if (count < 0) {
        throw DataFormatError("List count " + std::to_string(count) + " is out of range.");
    }
    // With 100 bytes left, a count of 30 at 4 bytes each needs 120 and throws before the caller
    // allocates.
    reader.Require(static_cast<std::size_t>(count) * minElementBytes);
    return count;
}

Vector2 DeserializeHelper::ReadVector2(ByteReader& reader) {
    return FormatHelper::Getvector2(reader);
}
Vector3 DeserializeHelper::ReadVector3(ByteReader& reader) {
    return FormatHelper::Getvector3(reader);
}

Vector4 DeserializeHelper::ReadVector4(ByteReader& reader) {
    Vector4 v;
    v.x = reader.ReadSingle();
    v.y = reader.ReadSingle();
    v.z = reader.ReadSingle();
    v.w = reader.ReadSingle();
    return v;
}

// The low byte is alpha here whatever the size of the value, so a small number is not taken as
// opaque RGB as ReadColor_Alpha may do.
Color DeserializeHelper::ReadColor(ByteReader& reader) {
    return FormatHelper::ColorFromRgba(reader.ReadUInt32());
}
Color DeserializeHelper::ReadColor_Alpha(ByteReader& reader) {
    return FormatHelper::Getcolor(reader);
}

std::vector<std::int32_t> DeserializeHelper::ReadListInt32(ByteReader& reader) {
    return ReadList<std::int32_t>(reader, 4, [](ByteReader& r) { return r.ReadInt32(); });
}
std::vector<std::int64_t> DeserializeHelper::ReadListInt64(ByteReader& reader) {
    return ReadList<std::int64_t>(reader, 8, [](ByteReader& r) { return r.ReadInt64(); });
}
std::vector<float> DeserializeHelper::ReadListSingle(ByteReader& reader) {
    return ReadList<float>(reader, 4, [](ByteReader& r) { return r.ReadSingle(); });
}
std::vector<double> DeserializeHelper::ReadListDouble(ByteReader& reader) {
    return ReadList<double>(reader, 8, [](ByteReader& r) { return r.ReadDouble(); });
}
std::vector<bool> DeserializeHelper::ReadListBoolean(ByteReader& reader) {
    return ReadList<bool>(reader, 1, [](ByteReader& r) { return r.ReadBoolean(); });
}
std::vector<std::string> DeserializeHelper::ReadListString(ByteReader& reader) {
    // An empty string still takes one byte for its length prefix, hence a minimum of 1.
    return ReadList<std::string>(reader, 1, [](ByteReader& r) { return r.ReadString(); });
}
std::vector<Vector2> DeserializeHelper::ReadListVector2(ByteReader& reader) {
    return ReadList<Vector2>(reader, 8, [](ByteReader& r) { return ReadVector2(r); });
}
std::vector<Vector3> DeserializeHelper::ReadListVector3(ByteReader& reader) {
    return ReadList<Vector3>(reader, 12, [](ByteReader& r) { return ReadVector3(r); });
}
std::vector<Vector4> DeserializeHelper::ReadListVector4(ByteReader& reader) {
    return ReadList<Vector4>(reader, 16, [](ByteReader& r) { return ReadVector4(r); });
}
std::vector<Color> DeserializeHelper::ReadListColor(ByteReader& reader) {
    // List elements use the form with alpha in the low byte, not the table cell form.
    return ReadList<Color>(reader, 4, [](ByteReader& r) { return ReadColor(r); });
}

}  // namespace kestrow::config
