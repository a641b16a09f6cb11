// The HTTP connections' reply decoders over arbitrary bodies: the announcement reply (a bare
// message under the id the connection presets) and the order reply (one bare envelope). A body
// either decodes or is refused with MsgParseException; nothing else may escape. Also the URL
// policy's check of a server-supplied URL: an accepted URL names an allowed host.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MsgTypeEnumProto.pb.h"
#include "net/codec/MsgParseException.h"
#include "net/http/UrlPolicy.h"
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
    if ((data[0] & 0xC0) == 0x40) {
        static const UrlPolicy policy{{"http", "https"}, {"https"}, {"127.0.0.1", "pay.example"}};
        const std::string_view url(reinterpret_cast<const char*>(data + 1), size - 1);
        if (policy.Check(url, (data[0] & 1) != 0).empty() &&
            url.find("127.0.0.1") == std::string_view::npos &&
            url.find("pay.example") == std::string_view::npos && url.find("PAY") == std::string_view::npos &&
            url.find("Pay") == std::string_view::npos) {
            bool anyCase = false;
            for (std::size_t i = 0; i + 11 <= url.size(); ++i) {
                std::string piece(url.substr(i, 11));
                for (auto& c : piece) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                anyCase = anyCase || piece == "pay.example";
            }
            if (!anyCase) {
                std::abort();
            }
        }
        return 0;
    }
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
