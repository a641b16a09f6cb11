#pragma once

// The game family's classes are reached through one namespace, `message`, whatever package
// their schema declares (message::PlayerLoginRequest, message::SCP_MoveSync). Include the
// generated header of a message next to this one, or protocol/AllMessages.h for all of them.
// Names are unique across the game family, so the using-directives never clash.

namespace com::vantrell::kestrow::protocol {
namespace battle {}
namespace common {}
namespace gameserver {}
namespace gateway {}
namespace gm {}
namespace login {}
}  // namespace com::vantrell::kestrow::protocol

namespace message {
using namespace com::vantrell::kestrow::protocol::battle;
using namespace com::vantrell::kestrow::protocol::common;
using namespace com::vantrell::kestrow::protocol::gameserver;
using namespace com::vantrell::kestrow::protocol::gateway;
using namespace com::vantrell::kestrow::protocol::gm;
using namespace com::vantrell::kestrow::protocol::login;
}  // namespace message

// The framework family (envelope, result codes, key exchange) keeps its package namespace.
namespace com::vantrell::framework::protocol::msg {}
namespace fwmsg = com::vantrell::framework::protocol::msg;
