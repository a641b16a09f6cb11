#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/rows/SharedRows.h"

namespace kestrow::data {

// Property type ids, the server's character property ids. Collections key by the plain integer,
// so ids beyond this list are kept like any other.
enum class PropertyType : std::int32_t {
    Attack = 1,
    Defense = 2,
    Hp = 3,
    HpRecovery = 4,
    CritValue = 5,
    CritDamageValue = 6,
    Attack_Percent = 7,
    Defense_Percent = 8,
    Hp_Percent = 9,
    HpRecovery_Percent = 10,
    CritValue_Percent = 11,
    CritDamageValue_Percent = 12,
    FireRate = 13,
    Recoil = 14,
    FireRange = 15,
    Magazine = 16,
    Reload = 17,
    Recharge = 18,
    HitValue = 19,
    HitValue_Percent = 20,
    DamageAddition = 21,
    Defense_Avoid = 22,
    GunPower = 23,
    OneShotBullets = 24,
    FireRate_Percent = 25,
    Recoil_Percent = 26,
    FireRange_Percent = 27,
    Magazine_Percent = 28,
    Reload_Percent = 29,
    Recharge_Percent = 30,
    ProfessionPower = 31,
    Power = 32,
    Stability = 33,
    Accuracy = 34,
};

// How a property modifies its related one (the row's calculateMode).
enum class PropertyCaculateMode : std::int32_t {
    plus = 1,
    minus = 2,
    multiply = 3,
    divide = 4,
    multiplyAdd = 5
};

using PropertyRow = config::TableProperty::RowPtr;

class PropertySpanData;

// One typed float property with its row, looked up once.
class PropertyData {
public:
    PropertyData(std::int32_t typeID, float value);
    PropertyData(PropertyType type, float value) : PropertyData(static_cast<std::int32_t>(type), value) {}

    std::int32_t id() const { return m_id; }
    void id(std::int32_t value) { m_id = value; }
    PropertyType type() const { return static_cast<PropertyType>(m_id); }
    float value() const { return m_value; }
    void value(float v) { m_value = v; }
    void SetValue(float v) { m_value = v; }

    const PropertyRow& table() const { return m_table; }
    std::string name() const;
    std::string icon() const;
    std::int32_t calculateMode() const { return m_table ? m_table->calculateMode : 0; }
    float max() const { return m_table ? m_table->progressBarMaxValue : 0.0f; }
    std::int32_t relatedID() const { return m_table ? m_table->relatedID : 0; }
    bool hasRelated() const { return relatedID() > 0; }

    // A fresh property of its own: callers may keep it (no scratch object is shared).
    static PropertyData GetTempData(std::int32_t type, float value, bool updateTable = true);

    PropertySpanData ToSpan() const;
    // The span from b's value to a's.
    friend PropertySpanData operator-(const PropertyData& a, const PropertyData& b);

private:
    std::int32_t m_id;
    float m_value;
    PropertyRow m_table;
};

// The before and after of one property in an upgrade preview.
class PropertySpanData {
public:
    // A max of -1 takes the row's progress-bar maximum.
    PropertySpanData(PropertyType type, float from, float to, float max)
        : PropertySpanData(static_cast<std::int32_t>(type), from, to, max) {}
    PropertySpanData(std::int32_t typeID, float from, float to, float max);

    void SetValue(float from, float to, float max);

    static PropertySpanData Generate(const PropertyData& property);
    // From one value to the other; two types report and give the span of the first alone.
    static PropertySpanData Generate(const PropertyData& from, const PropertyData& to);

    std::int32_t typeID() const { return m_typeID; }
    void typeID(std::int32_t value) { m_typeID = value; }
    PropertyType type() const { return static_cast<PropertyType>(m_typeID); }
    float from() const { return m_from; }
    void from(float v) { m_from = v; }
    float to() const { return m_to; }
    void to(float v) { m_to = v; }
    float max() const { return m_max; }
    void max(float v) { m_max = v; }
    float incr() const { return m_to - m_from; }
    float fromFill() const { return m_max > 0.0f ? m_from / m_max : 0.0f; }
    float toFill() const { return m_max > 0.0f ? m_to / m_max : 0.0f; }

    PropertyRow table() const;
    std::string name() const;
    std::string icon() const;
    std::int32_t calculateMode() const;

private:
    std::int32_t m_typeID;
    float m_from = 0.0f;
    float m_to = 0.0f;
    float m_max = 0.0f;
};

class PropertySpanCollectionData;

// The properties of one object keyed by type, in insertion order; entries are its own copies.
class PropertyCollectionData {
public:
    PropertyCollectionData() = default;
    // Unequal arrays report and give an empty collection.
    PropertyCollectionData(std::span<const std::int32_t> propertyIDs, std::span<const float> propertyValues);

    const std::vector<PropertyData>& properties() const { return m_properties; }
    const PropertyData* Get(std::int32_t typeID) const;
    const PropertyData* Get(PropertyType type) const { return Get(static_cast<std::int32_t>(type)); }
    float GetValue(PropertyType type) const;

    void Add(std::int32_t typeID, float value);
    void Add(PropertyType type, float value) { Add(static_cast<std::int32_t>(type), value); }
    void Add(const PropertyData& property) { Add(property.id(), property.value()); }
    void Add(const PropertyCollectionData& collection);
    void Remove(std::int32_t typeID);
    void Remove(PropertyType type) { Remove(static_cast<std::int32_t>(type)); }
    void Clear() { m_properties.clear(); }

    PropertyCollectionData Clone() const { return *this; }
    // Folds every modifier into the property it names, then removes the modifiers.
    void Calculate();
    PropertyCollectionData GetCalculated() const;

    // The spans from b to a.
    friend PropertySpanCollectionData operator-(const PropertyCollectionData& a,
                                                const PropertyCollectionData& b);

private:
    PropertyData* Find(std::int32_t typeID);

    std::vector<PropertyData> m_properties;
};

// Spans keyed by type in insertion order; spans are copied in, so a caller's later change of
// its own span leaves the collection as it was.
class PropertySpanCollectionData {
public:
    const std::vector<PropertySpanData>& spans() const { return m_spans; }
    const PropertySpanData* Get(std::int32_t typeID) const;
    const PropertySpanData* Get(PropertyType type) const { return Get(static_cast<std::int32_t>(type)); }

    // A span of a type present sums both ends and takes the row's maximum.
    void Add(const PropertySpanData& span);

    static PropertySpanCollectionData Generate(const PropertyCollectionData& base);
    // The preview from one state to the next; a type on one side only shows unchanged.
    static PropertySpanCollectionData Generate(const PropertyCollectionData& from,
                                               const PropertyCollectionData& to);

private:
    std::vector<PropertySpanData> m_spans;
};

class PropertyHelper {
public:
    // `value` modified by `property` by its row's mode; unchanged without a row or mode, or when
    // dividing by 0.
    static float Calculate(float value, const PropertyData* property);
};

}  // namespace kestrow::data
