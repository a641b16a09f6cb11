#pragma once
// The teaching room of the loopback battle server (`--script teach`): the room snapshot (80) says
// `isModeTeach`; each teaching request (103) is carried out and confirmed by 104 with its
// `requestType` (command type 2, "place the own player at x, y, z", goes out as the forced move
// the client already takes: a move frame of the own player with the pull mark); each reached
// step (105) is taken. Both are told at once through the notice sink:
// "loopback battle server: teach request <n> confirmed", "loopback battle server: teach step <n>".

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/net/support/LoopbackPeer.h"

namespace kestrow::testing {

class TeachScript {
public:
    using Notice = std::function<void(const std::string&)>;
    // The command type that places the own player, and the pull mark of a move frame.
    static constexpr std::int32_t kPlaceOwnPlayer = 2;
    static constexpr std::int32_t kPullMark = std::int32_t{1} << 19;

    // Answers one client packet; false when the script takes no part in it.
    bool Answer(int msgType, std::span<const std::uint8_t> body, std::int32_t ownPlayerId,
                std::vector<LoopbackPeer::Answer>& out, const Notice& notice);

    const std::vector<std::int32_t>& confirmedRequests() const { return m_confirmed; }
    const std::vector<std::int32_t>& steps() const { return m_steps; }

private:
    std::vector<std::int32_t> m_confirmed;
    std::vector<std::int32_t> m_steps;
};

}  // namespace kestrow::testing
