#pragma once
// The record form the room targets read their inputs in: a kind byte, an argument byte (most take
// it as a clock step), a length byte and the packet's bytes. A record cut short by the input's end
// takes the bytes that are left; a header cut short ends the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <google/protobuf/message.h>

#include "net/codec/NetworkMessage.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::fuzz {

struct Record {
    std::uint8_t kind = 0;
    std::uint8_t arg = 0;
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;

    // The argument as the rooms' clock step, in twentieths of a second.
    float step() const { return static_cast<float>(arg) * 0.05f; }
};

// Calls `each(record)` for every record of `data` from byte `from`. Without `withArgument` a record
// has no argument byte (its `arg` stays 0).
template <class Each>
void ForEachRecord(const std::uint8_t* data, std::size_t size, std::size_t from, bool withArgument,
                   Each&& each) {
    const std::size_t header = withArgument ? 3 : 2;
    std::size_t at = from;
    while (at + header <= size) {
        Record record;
        record.kind = data[at];
        record.arg = withArgument ? data[at + 1] : 0;
        record.length = std::min<std::size_t>(data[at + header - 1], size - at - header);
        record.bytes = data + at + header;
        at += header + record.length;
        each(record);
    }
}

template <class Each>
void ForEachRecord(const std::uint8_t* data, std::size_t size, std::size_t from, Each&& each) {
    ForEachRecord(data, size, from, true, std::forward<Each>(each));
}

// Decodes `record`'s bytes into a fresh message of `make` and hands it to the network manager as a
// packet `id` on `link` would arrive; false when the bytes do not decode.
inline bool Deliver(net::NetworkManager& network, net::EConnection link, int id,
                    const std::function<std::shared_ptr<google::protobuf::Message>()>& make,
                    const Record& record, net::NetworkMessage* delivered = nullptr) {
    auto body = make();
    if (!body->ParseFromArray(record.bytes, static_cast<int>(record.length))) {
        return false;
    }
    net::NetworkMessage msg;
    msg.msgType = id;
    msg.message = net::MessagePtr(body);
    network.HandleMsg(link, msg);
    if (delivered != nullptr) {
        *delivered = msg;
    }
    return true;
}

}  // namespace kestrow::fuzz
