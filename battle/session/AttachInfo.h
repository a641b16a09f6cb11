#pragma once
// Where a weapon model sits on a hero, by attach name: the JSON table "Prefabs/Weapon/Attach".

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace kestrow::battle {

class AttachInfo {
public:
    struct Item {
        engine::Vector3 P = engine::Vector3::zero();
        engine::Quaternion R = engine::Quaternion::identity();
        // A missing placement keeps the weapon at its own size.
        engine::Vector3 S = engine::Vector3::one();
        std::string T;
    };

    const Item& Get(std::string_view name) const;
    const Item& defaultItem() const { return m_defaultItem; }
    std::size_t size() const { return d.size(); }

    // The table's text: {"d": {name: {"P": {x,y,z}, "R": {x,y,z,w}, "S": {x,y,z}, "T": text}}}.
    // Nothing for a text that is not such an object; an entry with a bad member keeps that
    // member's default, and a non-finite number counts as bad.
    static std::optional<AttachInfo> Read(std::string_view text, std::string* error = nullptr);

    std::map<std::string, Item, std::less<>> d;

private:
    Item m_defaultItem;
};

}  // namespace kestrow::battle
