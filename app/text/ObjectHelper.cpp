/*
 * Resolves dotted field paths against registered records and reads, writes or prints what they
 * lead to. ParseFieldPath walks from record to record and yields the last holder with its member;
 * the get and set calls both build on it and differ in how they treat a path that ends in an
 * index. CopyData goes by member lists instead of paths, and ToPathValue turns a resolved slot
 * into text. Nothing is kept between calls, but targets and slots point into the caller's records
 * and the registry.
 */
#include "app/text/ObjectHelper.h"

#include <charconv>

#include "framework/text/Format.h"

namespace kestrow::app {

namespace {

// The name is a view into the path text, so a Segment must not outlive that text; the key is its
// own copy.
struct Segment {
    std::string_view name;
    enum class Index { None, Number, Key } index = Index::None;
    std::int64_t number = 0;
    std::string key;
};

// "name", "name[n]" or "name[\"key\"]"; nothing when the index does not parse.
std::optional<Segment> ReadSegment(std::string_view text) {
    Segment segment;
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos) {
        segment.name = text;
        return segment;
    }
    // The bracket has to follow a name and close at the very end, so "[2]" and "guns[2]x" are
    // refused.
    if (text.back() != ']' || open == 0) {
        return std::nullopt;
    }
    segment.name = text.substr(0, open);
    // For "guns[2]" open is 4 and the size 7, which leaves 7 - 4 - 2 = 1 character: "2".
    const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    // Without the size check a lone quote would count as both the opening and the closing one.
    if (inside.size() >= 2 && inside.front() == '"' && inside.back() == '"') {
        segment.index = Segment::Index::Key;
        segment.key = std::string(inside.substr(1, inside.size() - 2));
        return segment;
    }
    const auto [end, error] = std::from_chars(inside.data(), inside.data() + inside.size(), segment.number);
    // The number must fill the brackets, so "2x" fails. "-1" parses here and is turned down later
    // by the range check of the vector's slot.
    if (error != std::errc() || end != inside.data() + inside.size() || inside.empty()) {
        return std::nullopt;
    }
    segment.index = Segment::Index::Number;
    return segment;
}

}  // namespace

std::optional<ObjectHelper::Target> ObjectHelper::ParseFieldPath(std::string_view fieldPath,
                                                                 FieldRef source) {
    if (fieldPath.empty() || !source) {
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= fieldPath.size()) {
        const std::size_t dot = std::min(fieldPath.find('.', start), fieldPath.size());
        // Empty parts are dropped and do not count towards the limit: "a..b" reads like "a.b".
        if (dot > start) {
            if (static_cast<int>(parts.size()) == kMaxSegments) {
                return std::nullopt;
            }
            parts.push_back(fieldPath.substr(start, dot - start));
        }
        start = dot + 1;
    }
    FieldSlot current;
    current.kind = FieldSlot::Kind::Record;
    current.record = source;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto segment = ReadSegment(parts[i]);
        // Stepping into a plain value, a null pointer or an unindexed collection is caught here,
        // one segment later.
        if (!segment || current.kind != FieldSlot::Kind::Record) {
            return std::nullopt;
        }
        const FieldRef::Type::Member* member = current.record.type->Find(segment->name);
        if (member == nullptr) {
            return std::nullopt;
        }
        const bool last = i + 1 == parts.size();
        if (segment->index == Segment::Index::None) {
            if (last) {
                return Target{current, member};
            }
            current = member->read(current.record.object);
            continue;
        }
        FieldSlot collection = member->read(current.record.object);
        // A vector's slot fills only at and a map's only atKey, so an index of the wrong form ends
        // in the refusal below.
        if (segment->index == Segment::Index::Number && collection.at) {
            current = collection.at(segment->number);
        } else if (segment->index == Segment::Index::Key && collection.atKey) {
            current = collection.atKey(segment->key);
        } else {
            return std::nullopt;
        }
        // An absent or null element fails the whole path, whereas a last field that is null still
        // resolves and reads as a Missing slot.
        if (current.kind == FieldSlot::Kind::Missing) {
            return std::nullopt;
        }
        if (last) {
            return Target{current, nullptr};
        }
    }
    // Reached only when the path had no parts, as with ".".
    return std::nullopt;
}

std::optional<FieldSlot> ObjectHelper::TryGetFieldPathValue(std::string_view fieldPath, FieldRef source) {
    auto target = ParseFieldPath(fieldPath, source);
    if (!target) {
        return std::nullopt;
    }
    if (target->member == nullptr) {
        return target->holder;
    }
    return target->member->read(target->holder.record.object);
}

bool ObjectHelper::TrySetFieldPathValue(std::string_view fieldPath, FieldRef source,
                                        const FieldValue& value) {
    auto target = ParseFieldPath(fieldPath, source);
    // An element reached by index has no member, and so no writer; it can be read but not set.
    if (!target || target->member == nullptr || !target->member->write) {
        return false;
    }
    return target->member->write(target->holder.record.object, value);
}

void ObjectHelper::CopyData(FieldRef src, FieldRef des) {
    if (!src || !des) {
        throw std::invalid_argument(
            "ObjectHelper.CopyData: a record is missing or its type is not registered");
    }
    for (const auto& member : src.type->members) {
        const auto* target = des.type->Find(member.name);
        // The types must be identical because assign casts the raw address to the destination's
        // field type. Members ahead of a mismatch have been copied by the time this throws.
        if (target == nullptr || target->fieldType != member.fieldType || !target->assign) {
            throw std::invalid_argument("ObjectHelper.CopyData: " + des.type->name + " has no field " +
                                        member.name + " of the type " + src.type->name + " holds");
        }
        target->assign(des.object, member.address(src.object));
    }
}

PathValue ObjectHelper::ToPathValue(const FieldSlot& slot) {
    if (slot.kind == FieldSlot::Kind::Record) {
        return {PathValue::Kind::Other, slot.record.type->name};
    }
    if (slot.kind != FieldSlot::Kind::Value) {
        return {};
    }
    // Floats go first, since the variant holds just a double: 0.1f widened would print its extra
    // digits, and narrowing it back restores the float exactly.
    if (const auto* number = std::get_if<double>(&slot.value); number != nullptr && slot.singlePrecision) {
        return {PathValue::Kind::Other, framework::FloatToRoundTripText(static_cast<float>(*number))};
    }
    struct Visit {
        PathValue operator()(std::monostate) const { return {}; }
        PathValue operator()(bool v) const { return {PathValue::Kind::Other, v ? "True" : "False"}; }
        PathValue operator()(std::int64_t v) const { return {PathValue::Kind::Other, std::to_string(v)}; }
        PathValue operator()(double v) const { return {PathValue::Kind::Other, framework::DoubleToText(v)}; }
        PathValue operator()(const std::string& v) const { return {PathValue::Kind::String, v}; }
    };
    return std::visit(Visit{}, slot.value);
}

}  // namespace kestrow::app
