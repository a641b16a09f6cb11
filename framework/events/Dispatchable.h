#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/events/DispatchableKey.h"

namespace kestrow::framework {

// An event object that carries its own key and is sent as its own body. Its sub-event name is one
// of the event name constants, held by view: an event sent every hit or death copies no string.
class Dispatchable {
public:
    // `subEventName` outlives the event (a constant).
    Dispatchable(std::string_view subEventName, std::int32_t key, std::int32_t subKey)
        : m_key(key), m_subKey(subKey), m_subEventName(subEventName) {}
    virtual ~Dispatchable() = default;

    std::int32_t Key() const noexcept { return m_key; }
    void SetKey(std::int32_t key) noexcept { m_key = key; }
    std::int32_t SubKey() const noexcept { return m_subKey; }
    void SetSubKey(std::int32_t subKey) noexcept { m_subKey = subKey; }
    std::string_view SubEventName() const noexcept { return m_subEventName; }

    DispatchableKeyView KeyView() const noexcept { return {m_key, m_subKey, m_subEventName}; }

    // The family name of the event class; plays no part in dispatch.
    virtual std::string GetName() const = 0;

private:
    std::int32_t m_key;
    std::int32_t m_subKey;
    std::string_view m_subEventName;
};

}  // namespace kestrow::framework
