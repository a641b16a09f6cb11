/*
 * Runs a connection whose messages are separate HTTP posts. DoConnect opens nothing: it checks the
 * address against the URL policy, stores it and reports connected at once. SendMessage posts the
 * message's object and lists it with its request, OnUpdate polls that list, and Deliver turns a
 * finished reply into an incoming message for the router or reports an exception. A slow request
 * does not hold back the replies to later ones.
 */
#include "net/http/HTTPConnection.h"

#include <cctype>

#include "engine/Engine.h"
#include "net/codec/Config.h"
#include "net/codec/MsgParseException.h"
#include "net/manager/EConnection.h"
#include "net/router/NetMsgRouter.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {
namespace {

const char* const kMultipartBoundary = "----kestrow-form-7d1f3c2a9b";

// Percent-encodes each byte outside the unreserved set, so a space becomes %20 and a slash %2F.
// The loop variable must be unsigned: a negative char is not valid for isalnum and would index
// kHex before its start.
std::string Escape(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// A form without binary fields goes url-encoded; with one, as multipart form data.
std::pair<std::string, std::string> EncodeForm(const WebForm& form) {
    bool binary = false;
    for (const auto& field : form.Fields()) {
        binary = binary || field.binary;
    }
    std::string body;
    if (!binary) {
        for (const auto& field : form.Fields()) {
            // Appended piece by piece: `"&" + std::string` trips g++ 12's -Wrestrict false positive.
            body += body.empty() ? "" : "&";
            body += Escape(field.name);
            body += '=';
            body += Escape(
                std::string_view(reinterpret_cast<const char*>(field.value.data()), field.value.size()));
        }
        return {body, "application/x-www-form-urlencoded"};
    }
    // Values go in as raw bytes, appended with their length so that zero bytes survive. Two
    // hyphens before the boundary open a part; two more after it close the form.
    for (const auto& field : form.Fields()) {
        body += std::string("--") + kMultipartBoundary + "\r\nContent-Disposition: form-data; name=\"" +
                field.name + "\"";
        body += field.binary ? "; filename=\"file.dat\"\r\nContent-Type: application/octet-stream\r\n\r\n"
                             : "\r\n\r\n";
        body.append(reinterpret_cast<const char*>(field.value.data()), field.value.size());
        body += "\r\n";
    }
    body += std::string("--") + kMultipartBoundary + "--\r\n";
    return {body, std::string("multipart/form-data; boundary=") + kMultipartBoundary};
}

}  // namespace

HTTPConnection::~HTTPConnection() = default;

std::optional<EConnectionError> HTTPConnection::DoConnect(const std::string& ip, int port) {
    // A port of zero or less means ip already holds the whole address; otherwise host and 8080
    // give host:8080.
    const std::string url = port <= 0 ? ip : ip + ":" + std::to_string(port);
    const std::string refusal = m_policy.Check(url, ConnectionType() == Kind(EConnection::IAP));
    if (!refusal.empty()) {
        // A refusal leaves m_url and m_isConnected as they were and gives no connected notice.
        ReportException(std::make_exception_ptr(Exception(url, "refused: " + refusal)));
        return EConnectionError::ConnectionException;
    }
    m_url = url;
    m_isConnected = true;
    NotifyConnected();
    return std::nullopt;
}

void HTTPConnection::DoClose() {
    ConnectionBase::DoClose();
    m_isConnected = false;  // open requests still finish and deliver
}

void HTTPConnection::SendMessage(NetOutMessage message) {
    ReleaseNetStream(std::move(message.stream), false);
    // Takes the object over when the cast succeeds. Both pointers own it until release(), so
    // nothing that can throw or return may come between. When the cast fails, message.data keeps
    // its content and the null object ends in the report below.
    std::unique_ptr<HTTPMessgeObject> object(dynamic_cast<HTTPMessgeObject*>(message.data.get()));
    if (object) {
        message.data.release();
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!object || (!object->form && !object->data) || engine == nullptr) {
        ReportException(std::make_exception_ptr(
            Exception(m_url, engine == nullptr ? "no web requests without an engine" : "nothing to post")));
        return;
    }
    engine::WebRequestOptions options;
    // A redirect would re-post the body to a target the URL policy never saw: a 3xx is an error.
    options.maxRedirects = 0;
    options.maxBytes = FrameCap();
    if (!HasConfigure(Config::DATA_TEXT)) {
        options.headers.push_back("Accept: application/x-protobuf");
    }
    engine::WebRequestPtr request;
    if (object->form) {
        auto [body, type] = EncodeForm(*object->form);
        request = engine->webRequests().Post(m_url, std::move(body), type, options);
    } else {
        request = engine->webRequests().Post(m_url, std::string(object->data->begin(), object->data->end()),
                                             {}, options);
    }
    // Sent means handed to the engine; how the request ended shows only in Deliver. The object
    // stays with the request because Deliver needs its message type and ids.
    NotifySent();
    m_requestList.push_back({std::move(object), std::move(request)});
}

void HTTPConnection::OnUpdate() {
    for (auto it = m_requestList.begin(); it != m_requestList.end();) {
        if (!it->request->isDone()) {
            ++it;
            continue;
        }
        // Moved out and erased before Deliver, so a request is delivered once, whichever way
        // Deliver ends.
        Pending pending = std::move(*it);
        it = m_requestList.erase(it);
        Deliver(pending);
    }
}

// A failed request or an undecodable reply returns before the router and NotifyReceived, so only a
// reply that was read counts as received.
void HTTPConnection::Deliver(Pending& pending) {
    const engine::WebRequest& request = *pending.request;
    const HTTPMessgeObject& object = *pending.object;
    NetworkMessage sent;
    sent.msgType = object.msgType;
    const std::string name = sent.ToString();
    using Result = engine::WebRequest::Result;
    if (request.result() == Result::ProtocolError) {
        ReportException(std::make_exception_ptr(Exception("Exception request:" + name + " [" + m_url + "]",
                                                          std::to_string(request.responseCode()))));
        return;
    }
    if (request.result() == Result::TooLarge) {
        ReportException(std::make_exception_ptr(Exception("Exception request:" + name + " [" + m_url + "]",
                                                          "reply too large: " + request.error())));
        return;
    }
    if (request.result() != Result::Success) {
        ReportException(std::make_exception_ptr(Exception(
            "Exception request:" + name + " [" + m_url + "], " + std::to_string(request.responseCode()) + " ",
            request.error())));
        return;
    }
    NetInMessage in;
    NetworkMessage& msg = in.message.emplace();
    // The ids come from the request's own object, which is what ties the reply to it. They are set
    // before decoding, since Decode gets the same message.
    if (!object.data) {  // a form request: the reply carries no envelope
        msg.requestId = object.clientId;
        msg.msgType = object.replyId;
    }
    if (HasConfigure(Config::DATA_TEXT)) {
        msg.message = std::vector<std::uint8_t>(request.bytes().begin(), request.bytes().end());
    } else {
        const auto serializer = Router() ? Router()->Serializer() : nullptr;
        if (!serializer) {
            return;
        }
        auto stream = GetNetStreamFromPool(true);
        stream->Add(request.bytes().data(), request.bytes().size());
        stream->ReadSeek(0);
        try {
            serializer->Decode(*stream, Configure(), in);
        } catch (const std::exception&) {
            // Reports the decoder's own exception and gives the stream back here, since the early
            // return skips the release below.
            ReportException(std::current_exception());
            ReleaseNetStream(std::move(stream), true);
            return;
        }
        ReleaseNetStream(std::move(stream), true);
    }
    Router()->RecvData(std::move(in));
    NotifyReceived();
}

}  // namespace kestrow::net
