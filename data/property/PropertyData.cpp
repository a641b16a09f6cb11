/*
 * Holds typed float properties, folds modifiers into the properties they name, and builds
 * before-and-after spans for previews. Collections add through one path that sums equal types, so
 * each type appears once and lookups by id have a single answer. Calculate walks a collection in
 * insertion order and applies each modifier through PropertyHelper, which picks the arithmetic by
 * the row's mode. Subtracting two properties or collections leads to the Generate functions, with
 * the right operand as the starting state.
 */
#include "data/property/PropertyData.h"

#include <algorithm>
#include <array>

#include "app/text/LT.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

std::string NameOf(const PropertyRow& row) {
    return row ? app::LT::GetText(row->nameID) : std::string();
}

// By calculate mode, from 1: plus, minus, multiply, divide (by 0 leaves the value), multiply-add.
using ModeStep = float (*)(float value, float x);
// Indexed by mode minus 1, so the order here must match the mode numbers. With value 100 and x
// 0.2, mode 3 gives 20 and mode 5 gives 120.
constexpr std::array<ModeStep, 5> kModes = {
    [](float v, float x) { return v + x; },          [](float v, float x) { return v - x; },
    [](float v, float x) { return x * v; },          [](float v, float x) { return x == 0.0f ? v : v / x; },
    [](float v, float x) { return (x + 1.0f) * v; },
};

}  // namespace

PropertyData::PropertyData(std::int32_t typeID, float value)
    : m_id(typeID), m_value(value), m_table(config::TableProperty::Get(typeID)) {}

std::string PropertyData::name() const {
    return NameOf(m_table);
}

std::string PropertyData::icon() const {
    return m_table ? m_table->icon : std::string();
}

PropertyData PropertyData::GetTempData(std::int32_t type, float value, bool) {
    return PropertyData(type, value);
}

PropertySpanData PropertyData::ToSpan() const {
    return PropertySpanData::Generate(*this);
}

// The operands swap places: 120 - 100 becomes a span from 100 to 120, whose incr() is 20.
PropertySpanData operator-(const PropertyData& a, const PropertyData& b) {
    return PropertySpanData::Generate(b, a);
}

PropertySpanData::PropertySpanData(std::int32_t typeID, float from, float to, float max) : m_typeID(typeID) {
    SetValue(from, to, max);
}

// Only exactly -1 asks for the row's maximum; any other value is kept as given. Without a row the
// maximum becomes 0, and the fill ratios then read 0 instead of dividing.
void PropertySpanData::SetValue(float from, float to, float max) {
    m_from = from;
    m_to = to;
    if (max == -1.0f) {
        const PropertyRow row = table();
        max = row ? row->progressBarMaxValue : 0.0f;
    }
    m_max = max;
}

PropertySpanData PropertySpanData::Generate(const PropertyData& property) {
    return PropertySpanData(property.id(), property.value(), property.value(), -1.0f);
}

PropertySpanData PropertySpanData::Generate(const PropertyData& from, const PropertyData& to) {
    if (from.id() != to.id()) {
        framework::LogComponent::LogException(nullptr, "Wrong Property Type for span");
        return Generate(from);
    }
    return PropertySpanData(from.id(), from.value(), to.value(), -1.0f);
}

// Looked up at each call from the current type id, as the span stores no row.
PropertyRow PropertySpanData::table() const {
    return config::TableProperty::Get(m_typeID);
}

std::string PropertySpanData::name() const {
    return NameOf(table());
}

std::string PropertySpanData::icon() const {
    const PropertyRow row = table();
    return row ? row->icon : std::string();
}

std::int32_t PropertySpanData::calculateMode() const {
    const PropertyRow row = table();
    return row ? row->calculateMode : 0;
}

// Goes through Add, so an id listed twice ends as one entry with the summed value.
PropertyCollectionData::PropertyCollectionData(std::span<const std::int32_t> propertyIDs,
                                               std::span<const float> propertyValues) {
    if (propertyIDs.size() != propertyValues.size()) {
        framework::LogComponent::LogException(nullptr, "propertyId length  != propertyValue length");
        return;
    }
    for (std::size_t i = 0; i < propertyIDs.size(); ++i) {
        Add(propertyIDs[i], propertyValues[i]);
    }
}

// The pointer leads into the vector: adding a new type or removing one can leave it dangling, so
// don't keep it across such calls.
const PropertyData* PropertyCollectionData::Get(std::int32_t typeID) const {
    const auto it =
        std::ranges::find_if(m_properties, [typeID](const PropertyData& p) { return p.id() == typeID; });
    return it != m_properties.end() ? &*it : nullptr;
}

// The cast takes back only the const that as_const put on, since this method runs on a non-const
// collection.
PropertyData* PropertyCollectionData::Find(std::int32_t typeID) {
    return const_cast<PropertyData*>(std::as_const(*this).Get(typeID));
}

float PropertyCollectionData::GetValue(PropertyType type) const {
    const PropertyData* p = Get(type);
    return p != nullptr ? p->value() : 0.0f;
}

// Adding 10 and then 5 of one type leaves a single entry of 15. Lookups stop at the first match
// and rely on this.
void PropertyCollectionData::Add(std::int32_t typeID, float value) {
    if (PropertyData* p = Find(typeID)) {
        p->SetValue(p->value() + value);
        return;
    }
    m_properties.emplace_back(typeID, value);
}

// A collection added to itself doubles its values: every type is found, so nothing is appended
// while the loop runs.
void PropertyCollectionData::Add(const PropertyCollectionData& collection) {
    for (const PropertyData& p : collection.m_properties) {
        Add(p);
    }
}

void PropertyCollectionData::Remove(std::int32_t typeID) {
    std::erase_if(m_properties, [typeID](const PropertyData& p) { return p.id() == typeID; });
}

// Insertion order decides the result. Take a value of 100 with a plus modifier of 10 and a
// multiply-add modifier of 0.2: plus first gives 110 and then 132, the other way round gives 120
// and then 130. A modifier whose target isn't in the collection is neither applied nor removed.
void PropertyCollectionData::Calculate() {
    // Modifiers are marked during the walk and dropped after it; a modifier may itself be the
    // target of a later one, so none goes before the walk ends. Marks sit on the stack for the
    // sizes objects have, so recalculating allocates nothing.
    constexpr std::size_t kInlineMarks = 64;
    std::array<bool, kInlineMarks> inlineMarks{};
    // Empty up to 64 properties, and that emptiness tells mark and marked to use the stack array;
    // from 65 on the vector holds all the marks.
    std::vector<bool> moreMarks(m_properties.size() > kInlineMarks ? m_properties.size() : 0, false);
    const auto mark = [&](std::size_t i) {
        if (moreMarks.empty()) {
            inlineMarks[i] = true;
        } else {
            moreMarks[i] = true;
        }
    };
    const auto marked = [&](std::size_t i) { return moreMarks.empty() ? inlineMarks[i] : moreMarks[i]; };
    bool any = false;
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        const PropertyData& modifier = m_properties[i];
        if (!modifier.hasRelated()) {
            continue;
        }
        PropertyData* related = Find(modifier.relatedID());
        if (related == nullptr) {
            continue;
        }
        // Changes the value in place and never resizes the vector, so the modifier reference stays
        // valid. The modifier counts with its value at this moment, including what earlier
        // modifiers did to it.
        related->SetValue(PropertyHelper::Calculate(related->value(), &modifier));
        mark(i);
        any = true;
    }
    if (!any) {
        return;
    }
    std::size_t index = 0;
    // Counts elements as erase_if visits them from the front, matching the marks by position. The
    // counter is captured by reference, so copies of the predicate share it.
    std::erase_if(m_properties, [&](const PropertyData&) { return marked(index++); });
}

// Works on a copy, so this collection keeps its modifiers and can be calculated again after later
// additions.
PropertyCollectionData PropertyCollectionData::GetCalculated() const {
    PropertyCollectionData copy = Clone();
    copy.Calculate();
    return copy;
}

PropertySpanCollectionData operator-(const PropertyCollectionData& a, const PropertyCollectionData& b) {
    return PropertySpanCollectionData::Generate(b, a);
}

const PropertySpanData* PropertySpanCollectionData::Get(std::int32_t typeID) const {
    const auto it =
        std::ranges::find_if(m_spans, [typeID](const PropertySpanData& s) { return s.typeID() == typeID; });
    return it != m_spans.end() ? &*it : nullptr;
}

// Spans 10 to 12 and 5 to 9 of one type become 15 to 21.
void PropertySpanCollectionData::Add(const PropertySpanData& span) {
    const auto it =
        std::ranges::find_if(m_spans, [&](const PropertySpanData& s) { return s.typeID() == span.typeID(); });
    if (it != m_spans.end()) {
        it->SetValue(it->from() + span.from(), it->to() + span.to(), -1.0f);
        return;
    }
    m_spans.push_back(span);
}

PropertySpanCollectionData PropertySpanCollectionData::Generate(const PropertyCollectionData& base) {
    PropertySpanCollectionData spans;
    for (const PropertyData& p : base.properties()) {
        spans.Add(PropertySpanData::Generate(p));
    }
    return spans;
}

// From attack 10 and hp 100 to attack 15 and defense 5 gives attack 10 to 15, hp 100 to 100, then
// defense 5 to 5. Types of the first collection lead, in its order.
PropertySpanCollectionData PropertySpanCollectionData::Generate(const PropertyCollectionData& from,
                                                                const PropertyCollectionData& to) {
    PropertySpanCollectionData spans;
    for (const PropertyData& p : from.properties()) {
        const PropertyData* q = to.Get(p.id());
        spans.Add(q != nullptr ? PropertySpanData::Generate(p, *q) : PropertySpanData::Generate(p));
    }
    for (const PropertyData& q : to.properties()) {
        // Without this check Add would sum the second state into a span already made: attack 10 to
        // 15 would turn into 25 to 30.
        if (spans.Get(q.id()) == nullptr) {
            spans.Add(PropertySpanData::Generate(q));
        }
    }
    return spans;
}

float PropertyHelper::Calculate(float value, const PropertyData* property) {
    if (property == nullptr || !property->table()) {
        return value;
    }
    const std::int32_t mode = property->calculateMode();
    // Keeps the index below inside kModes; mode 0, which a property without a row also reports,
    // leaves the value alone.
    if (mode < 1 || mode > static_cast<std::int32_t>(kModes.size())) {
        return value;
    }
    return kModes[static_cast<std::size_t>(mode - 1)](value, property->value());
}

}  // namespace kestrow::data
