#pragma once
// The body of "grenadeThrowReply": the server's answer to one of the local player's slot uses.

namespace kestrow::battle {

struct TThrowGrenadeReply {
    bool isSucceed = false;
};

}  // namespace kestrow::battle
