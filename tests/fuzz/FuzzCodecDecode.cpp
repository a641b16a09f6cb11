// ProtobufMsgSerializer::Decode over arbitrary bytes. The first byte picks the form (bit 0:
// framed or bare) and the registry (bit 1: the game's, or the test schemas with pooled types);
// the rest is what a connection received. Every input must end in messages or
// MsgParseException, never a crash, an out-of-bounds read or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "net/codec/Config.h"
#include "net/codec/MsgParseException.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "tests/fuzz/FuzzCodecSupport.h"

namespace {

using namespace kestrow::net;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool framed = (data[0] & 1) != 0;
    ProtobufMsgSerializer& codec =
        (data[0] & 2) != 0 ? *kestrow::fuzz::TestCodec() : *kestrow::fuzz::GameCodec();
    const std::uint32_t flags = framed ? Config::HAS_HEAD : 0;

    NetStream stream(false);
    stream.Add(data + 1, size - 1);
    try {
        for (;;) {
            const std::int64_t before = stream.GetReadPos();
            NetInMessage in;
            if (!codec.Decode(stream, flags, in)) {
                if (stream.GetReadPos() != before) {
                    std::abort();  // an incomplete frame must not consume bytes
                }
                break;
            }
            if (!in.message || (framed && stream.GetReadPos() < before + 6)) {
                std::abort();  // a decoded frame holds a message and moves past its head
            }
            if (!framed || stream.RemainReadLength() <= 0) {
                break;
            }
        }
    } catch (const MsgParseException&) {
        // Reported to the router, which drops the buffered bytes.
    }
    return 0;
}
