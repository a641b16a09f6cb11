// The codec's envelope decode against the protobuf runtime's parse of the same bytes. The first
// byte picks the registry (bit 0: the test schemas with pooled types, or the game's); the rest is
// one bare envelope. The codec must refuse exactly the envelopes RawMessage::ParseFromArray
// refuses, and otherwise hand up the same head fields and the same body: the message the
// runtime parses from the body, the body's bytes for an id without a class, or nothing.
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "net/codec/MsgParseException.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "tests/fuzz/FuzzCodecSupport.h"

namespace {

using namespace kestrow::net;

[[noreturn]] void Disagree(const char* what) {
    std::fprintf(stderr, "codec and runtime disagree: %s\n", what);
    std::abort();
}

// Same class and the same bytes when written deterministically: floats compare bit for bit
// (a NaN equals itself), unknown fields count.
std::string Canonical(const google::protobuf::Message& message) {
    std::string out;
    google::protobuf::io::StringOutputStream stream(&out);
    google::protobuf::io::CodedOutputStream coded(&stream);
    coded.SetSerializationDeterministic(true);
    message.SerializeToCodedStream(&coded);
    coded.Trim();
    return message.GetDescriptor()->full_name() + ":" + out;
}

bool Same(const google::protobuf::Message& a, const google::protobuf::Message& b) {
    return Canonical(a) == Canonical(b);
}

// What the runtime makes of the envelope: the head without its body, and the body's outcome.
struct Expected {
    bool valid = false;
    RawMessage head;
    std::string body;
    bool hasBody = false;
    std::unique_ptr<google::protobuf::Message> message;  // for an id with a class
    bool bodyValid = true;
};

Expected RuntimeParse(const MessageRegistry& registry, const std::uint8_t* data, std::size_t size) {
    Expected e;
    e.valid = e.head.ParseFromArray(data, static_cast<int>(size));
    if (!e.valid) {
        return e;
    }
    e.body = e.head.messagebody();
    e.head.clear_messagebody();
    e.hasBody = e.head.messagetype() != 0 && (e.head.resulttype() == 0 || !e.body.empty());
    if (e.hasBody) {
        if (const auto* descriptor = registry.DescriptorOf(e.head.messagetype())) {
            e.message.reset(
                google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
            e.bodyValid = e.message->ParseFromString(e.body);
        }
    }
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool test = (data[0] & 1) != 0;
    const MessageRegistry& registry = test ? kestrow::fuzz::TestRegistry() : MessageRegistry::Default();
    ProtobufMsgSerializer& codec = test ? *kestrow::fuzz::TestCodec() : *kestrow::fuzz::GameCodec();
    const std::uint8_t* envelope = data + 1;
    const std::size_t length = size - 1;

    const Expected expected = RuntimeParse(registry, envelope, length);
    NetworkMessage decoded;
    try {
        decoded = codec.DecodeEnvelope({envelope, length});
    } catch (const MsgParseException&) {
        if (expected.valid && expected.bodyValid) {
            Disagree("the codec refused an envelope the runtime parses");
        }
        return 0;
    }
    if (!expected.valid) {
        Disagree("the codec accepted an envelope the runtime refuses");
    }
    if (!expected.bodyValid) {
        Disagree("the codec accepted a body the runtime refuses");
    }
    if (decoded.msgType != expected.head.messagetype() || decoded.requestId != expected.head.requestid()) {
        Disagree("message id or request id");
    }
    if (!decoded.msgHead || !Same(decoded.msgHead->ToRawMessage(), expected.head)) {
        Disagree("envelope fields");
    }
    if (decoded.HasBody() != expected.hasBody) {
        Disagree("whether there is a body");
    }
    if (expected.message) {
        const MessagePtr* body = decoded.Body();
        if (body == nullptr || !*body || !Same(**body, *expected.message)) {
            Disagree("decoded body");
        }
    } else if (expected.hasBody) {
        const auto* raw = decoded.RawBody();
        if (raw == nullptr || std::string(raw->begin(), raw->end()) != expected.body) {
            Disagree("body bytes");
        }
    }
    return 0;
}
