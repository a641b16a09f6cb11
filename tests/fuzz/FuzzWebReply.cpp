// The HTTP connections' reply decoders over arbitrary bodies: the announcement reply (a bare
// message under the id the connection presets) and the order reply (one bare envelope). A body
// either decodes or is refused with MsgParseException; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "MsgTypeEnumProto.pb.h"
#include "net/codec/MsgParseException.h"
#include "net/http/WebSerializers.h"
#include "net/stream/NetStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrow::net;
    namespace ids = kestrow::protocol::ids;
    if (size == 0) {
        return 0;
    }
    static constexpr int kPresetIds[] = {0, ids::AnnouncementReply, ids::OrderConsumeReply, 123456};
    static WebFormSerializer form;
    static WebProtobufSerializer envelope;
    NetStream stream;
    stream.Add(data + 1, size - 1);
    NetInMessage in;
    try {
        if (data[0] & 0x80) {
            in.message.emplace().msgType = kPresetIds[data[0] % 4];
            form.Decode(stream, 0x40002, in);
        } else {
            envelope.Decode(stream, 2, in);
        }
        if (!in.message) {
            std::abort();
        }
    } catch (const MsgParseException&) {
    }
    return 0;
}
