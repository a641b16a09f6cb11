// The serializers of the HTTP connections: the announcement form and the order envelope, what
// each posts, and how each reads a reply (including bodies that are not what it expects).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Order.pb.h"
#include "net/codec/MsgParseException.h"
#include "net/http/HTTPMessgeObject.h"
#include "net/http/WebSerializers.h"
#include "net/stream/NetMsgStreamPool.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::net {
namespace {

namespace game_ids = ::kestrow::protocol::ids;
using Bytes = std::vector<std::uint8_t>;

std::string Text(const WebForm::Field* field) {
    return field != nullptr ? std::string(field->value.begin(), field->value.end()) : "<none>";
}

// Callers pass temporaries that are gone before Decode runs, so this relies on the stream holding
// its own bytes once Add returns.
std::unique_ptr<NetStream> Stream(const std::string& bytes) {
    auto stream = std::make_unique<NetStream>();
    stream->Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return stream;
}

// A fatal assertion cannot be used in a function that returns a value, so a wrong or missing
// payload is recorded as a failure and an empty object is returned to keep the test from
// dereferencing null. The result refers into out, which must outlive it.
const HTTPMessgeObject& Posted(const NetOutMessage& out) {
    const auto* object = dynamic_cast<const HTTPMessgeObject*>(out.data.get());
    EXPECT_NE(object, nullptr);
    static const HTTPMessgeObject none;
    return object != nullptr ? *object : none;
}

// The wrapper joins the message with its request and reply ids. The HTTP answer names no id
// itself, so the reply id has to be kept with the post; 17 goes in as the request id and comes out
// as the client id.
TEST(WebFormSerializerTest, AWrappedRequestPostsItsEncodingActionAndClientId) {
    WebFormSerializer serializer;
    const MessageRequestObject wrapper(std::make_shared<message::AnnouncementRequest>(),
                                       game_ids::AnnouncementRequest, game_ids::AnnouncementReply);
    NetOutMessage out;
    ASSERT_TRUE(
        serializer.Encode(out, game_ids::AnnouncementRequest, MessageObject(wrapper), 0x40002, 17, false));
    const HTTPMessgeObject& posted = Posted(out);
    ASSERT_TRUE(posted.form.has_value());
    EXPECT_FALSE(posted.data.has_value());
    const WebForm& form = *posted.form;
    ASSERT_NE(form.Find("data"), nullptr);
    EXPECT_TRUE(form.Find("data")->binary);
    EXPECT_TRUE(form.Find("data")->value.empty()) << "the field-less request encodes to nothing";
    // Ids are posted as decimal text. The literal pins what goes over the wire, so a changed id
    // shows up here.
    EXPECT_EQ(Text(form.Find("action")), "9014");
    EXPECT_EQ(Text(form.Find("clientid")), "17");
    EXPECT_EQ(posted.msgType, game_ids::AnnouncementRequest);
    EXPECT_EQ(posted.replyId, game_ids::AnnouncementReply);
    EXPECT_EQ(posted.clientId, 17);
}

// Without a wrapper there is no encoded body and no known reply id. The 0 kept here is what the
// next test decodes with.
TEST(WebFormSerializerTest, APlainMessagePostsOnlyActionAndClientId) {
    WebFormSerializer serializer;
    message::AnnouncementRequest request;
    NetOutMessage out;
    ASSERT_TRUE(
        serializer.Encode(out, game_ids::AnnouncementRequest, MessageObject(request), 0x40002, 3, false));
    const WebForm& form = *Posted(out).form;
    EXPECT_EQ(form.Fields().size(), 2u);
    EXPECT_EQ(form.Find("data"), nullptr);
    EXPECT_EQ(Posted(out).replyId, 0);
}

TEST(WebFormSerializerTest, TheReplyIsTheBareMessageOfThePresetId) {
    WebFormSerializer serializer;
    message::AnnouncementReply reply;
    reply.add_announcements()->set_title("Maintenance");

    auto stream = Stream(reply.SerializeAsString());
    NetInMessage in;
    // The bytes hold neither a message id nor a request id, so both are set before Decode. The
    // first selects the class to parse, and the second must come through unchanged.
    in.message.emplace().msgType = game_ids::AnnouncementReply;
    in.message->requestId = 17;
    ASSERT_TRUE(serializer.Decode(*stream, 0x40002, in));
    const auto* body = in.message->As<message::AnnouncementReply>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->announcements(0).title(), "Maintenance");
    EXPECT_EQ(in.message->requestId, 17);

    auto unknownId = Stream(reply.SerializeAsString());
    NetInMessage none;
    none.message.emplace();  // a plain send expects id 0: no body
    // An id without a class is no error: Decode returns true and leaves the body out. Bytes that
    // do not parse as the class of a known id throw instead, as the last case shows.
    ASSERT_TRUE(serializer.Decode(*unknownId, 0x40002, none));
    EXPECT_FALSE(none.message->HasBody());

    auto garbage = Stream(std::string("\x0a\xff\xff\xff", 4));
    NetInMessage bad;
    bad.message.emplace().msgType = game_ids::AnnouncementReply;
    EXPECT_THROW(serializer.Decode(*garbage, 0x40002, bad), MsgParseException);
}

TEST(WebProtobufSerializerTest, AnOrderGoesAsOneBareEnvelopeAndComesBackAsOne) {
    WebProtobufSerializer serializer;
    auto request = std::make_shared<message::OrderConsumeRequest>();
    // The call alone marks the sub-message as present, so the request encodes to some bytes and
    // the body comparison below has something to compare.
    request->mutable_orderinfos();
    const MessageRequestObject wrapper(request, game_ids::OrderConsumeRequest, game_ids::OrderConsumeReply);
    NetOutMessage out;
    ASSERT_TRUE(serializer.Encode(out, game_ids::OrderConsumeRequest, MessageObject(wrapper), 2, 9, false));
    const HTTPMessgeObject& posted = Posted(out);
    ASSERT_TRUE(posted.data.has_value());
    EXPECT_FALSE(posted.form.has_value());
    EXPECT_EQ(posted.replyId, game_ids::OrderConsumeReply);

    // What the server reads: the envelope with its id, request id and body, no frame head.
    RawMessage envelope;
    // Parsing all the posted bytes as one envelope also shows that nothing was put in front of
    // them.
    ASSERT_TRUE(envelope.ParseFromArray(posted.data->data(), static_cast<int>(posted.data->size())));
    EXPECT_EQ(envelope.messagetype(), game_ids::OrderConsumeRequest);
    EXPECT_EQ(envelope.requestid(), 9);
    EXPECT_EQ(envelope.messagebody(), request->SerializeAsString());

    message::OrderConsumeReply reply;
    reply.set_orderid("A-1");
    RawMessage answer;
    answer.set_messagetype(game_ids::OrderConsumeReply);
    answer.set_requestid(9);
    answer.set_messagebody(reply.SerializeAsString());
    auto stream = Stream(answer.SerializeAsString());
    // Nothing is preset here, unlike with the form: the id, the request id and the class of the
    // body all come from the envelope.
    NetInMessage in;
    ASSERT_TRUE(serializer.Decode(*stream, 2, in));
    EXPECT_EQ(in.message->msgType, game_ids::OrderConsumeReply);
    EXPECT_EQ(in.message->requestId, 9);
    ASSERT_NE(in.message->As<message::OrderConsumeReply>(), nullptr);
    EXPECT_EQ(in.message->As<message::OrderConsumeReply>()->orderid(), "A-1");

    auto garbage = Stream("not an envelope at all");
    NetInMessage bad;
    EXPECT_THROW(serializer.Decode(*garbage, 2, bad), MsgParseException);
}

// Two sends have nothing to encode: a wrapper around a null message and an empty message object.
// Both must return false and leave out without data, so that no half-built post can go out.
TEST(WebProtobufSerializerTest, ASendWithNothingToPostIsRefused) {
    WebProtobufSerializer serializer;
    const MessageRequestObject empty(nullptr, game_ids::OrderConsumeRequest, game_ids::OrderConsumeReply);
    NetOutMessage out;
    EXPECT_FALSE(serializer.Encode(out, game_ids::OrderConsumeRequest, MessageObject(empty), 2, 1, false));
    EXPECT_FALSE(serializer.Encode(out, game_ids::OrderConsumeRequest, MessageObject(), 2, 1, false));
    EXPECT_EQ(out.data, nullptr);

    message::OrderConsumeRequest plain;
    // The same out is used again after the two refusals. Id 0 means that the caller gave none, and
    // since a plain message has no wrapper, the reply id stays 0.
    ASSERT_TRUE(serializer.Encode(out, 0, MessageObject(plain), 2, 1, false));
    EXPECT_EQ(Posted(out).msgType, game_ids::OrderConsumeRequest) << "the id found from the message's class";
    EXPECT_EQ(Posted(out).replyId, 0);
}

}  // namespace
}  // namespace kestrow::net
