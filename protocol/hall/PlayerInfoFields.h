#pragma once

#include <functional>

#include <google/protobuf/message.h>

#include "GameServerInfos.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

// Calls `visit` with every present player record that `carrier` holds directly,
// in declaration order. Records nested deeper are not visited: the own account
// takes only the records a gateway message itself carries.
void ForEachPlayerInfo(const google::protobuf::Message& carrier,
                       const std::function<void(const message::PlayerInfo&)>& visit);

}  // namespace kestrow::protocol::hall
