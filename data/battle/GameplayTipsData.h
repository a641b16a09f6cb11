#pragma once

#include <cstdint>
#include <string>

namespace kestrow::data {

// One loading tip: its text key and the game mode it belongs to.
class GameplayTipsData {
public:
    // From the tip row; a missing row is reported and changes nothing.
    void SetData(std::int32_t id);

    const std::string& nameID() const { return m_nameID; }
    std::int32_t gameplayModeID() const { return m_gameplayModeID; }

private:
    std::string m_nameID;
    std::int32_t m_gameplayModeID = 0;
};

}  // namespace kestrow::data
