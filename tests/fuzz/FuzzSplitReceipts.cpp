// A received byte stream cut into receipts at arbitrary points, through the router as a
// connection feeds it (append, decode every complete frame, keep the rest). The first byte
// holds the number of cuts (bits 0-2) and the registry (bit 3: the test schemas with pooled
// types); the next bytes are the receipt sizes (each byte + 1); the rest is the stream.
// However the stream is cut, the same messages come out in the same order, and a stream that
// cannot be framed fails after the same messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/router/NetMsgRouter.h"
#include "tests/fuzz/FuzzCodecSupport.h"

namespace {

using namespace kestrow::net;

struct Seen {
    int msgType;
    int requestId;
    bool hasBody;
    bool operator==(const Seen&) const = default;
};

struct Outcome {
    std::vector<Seen> messages;
    bool failed = false;
};

// Feeds the stream in receipts of the given sizes (the last one takes the rest).
Outcome Receive(const std::shared_ptr<INetMsgSerializer>& codec, const std::uint8_t* data, std::size_t size,
                const std::vector<std::size_t>& cuts) {
    NetMsgRouter router(0, Config::HAS_HEAD);
    router.SetSerializer(codec);
    Outcome outcome;
    router.SetDispatchHandler([&outcome](NetMsgRouter&, NetInMessage& in) {
        const NetworkMessage& m = *in.message;
        outcome.messages.push_back({m.msgType, m.requestId, m.HasBody()});
    });
    NetStream stream(false);
    std::size_t at = 0;
    for (std::size_t i = 0; i <= cuts.size() && !outcome.failed; ++i) {
        const std::size_t take = i < cuts.size() ? std::min(cuts[i], size - at) : size - at;
        stream.Add(data + at, take);
        at += take;
        stream.ReadSeek(0);
        if (router.RecvData(stream)) {
            stream.Trim();
        } else {
            outcome.failed = true;
        }
        router.Dispatch();
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t cutCount = data[0] & 7;
    const auto& codec = (data[0] & 8) != 0 ? kestrow::fuzz::TestCodec() : kestrow::fuzz::GameCodec();
    if (size < 1 + cutCount) {
        return 0;
    }
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < cutCount; ++i) {
        cuts.push_back(static_cast<std::size_t>(data[1 + i]) + 1);
    }
    const std::uint8_t* stream = data + 1 + cutCount;
    const std::size_t length = size - 1 - cutCount;
    const Outcome whole = Receive(codec, stream, length, {});
    const Outcome split = Receive(codec, stream, length, cuts);
    if (whole.failed != split.failed || whole.messages != split.messages) {
        std::abort();  // cutting the stream changed what was received
    }
    return 0;
}
