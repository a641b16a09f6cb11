#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "tests/support/Hex.h"

namespace kestrow::protocol::hall::testing {

using kestrow::testing::FromHex;
using kestrow::testing::ToHex;

inline std::string Wire(const google::protobuf::Message& message) {
    return ToHex(message.SerializeAsString());
}

// One byte-exact vector: the message as a sender fills it, and its bytes.
struct WireCase {
    const char* name;
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    const char* hex;
};

template <typename T>
std::unique_ptr<google::protobuf::Message> Make(const std::function<void(T&)>& fill) {
    auto message = std::make_unique<T>();
    fill(*message);
    return message;
}

// Each vector encodes exactly, reads back equal and encodes the same again.
inline void ExpectVectors(const std::vector<WireCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = c.build();
        EXPECT_EQ(Wire(*message), c.hex);
        EXPECT_EQ(message->ByteSizeLong(), FromHex(c.hex).size());

        std::unique_ptr<google::protobuf::Message> read(message->New());
        ASSERT_TRUE(read->ParseFromString(FromHex(c.hex)));
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*read, *message));
        EXPECT_EQ(Wire(*read), c.hex);
    }
}

// A numeric list in its unpacked and its packed form.
struct ListFormCase {
    const char* name;
    const google::protobuf::Message& prototype;
    const char* unpacked;
    const char* packed;
};

// Both forms read as the same message, which is written packed.
inline void ExpectListForms(std::span<const ListFormCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<google::protobuf::Message> fromUnpacked(c.prototype.New());
        std::unique_ptr<google::protobuf::Message> fromPacked(c.prototype.New());
        ASSERT_TRUE(fromUnpacked->ParseFromString(FromHex(c.unpacked)));
        ASSERT_TRUE(fromPacked->ParseFromString(FromHex(c.packed)));
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*fromUnpacked, *fromPacked));
        EXPECT_EQ(Wire(*fromUnpacked), c.packed);
    }
}

}  // namespace kestrow::protocol::hall::testing
