#pragma once

#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/WebRequest.h"
#include "net/connection/ConnectionBase.h"
#include "net/http/HTTPMessgeObject.h"
#include "net/http/UrlPolicy.h"

namespace kestrow::net {

// A connection over HTTP (the announcement and order endpoints): each outgoing message becomes
// one POST through the engine's web requests; the open requests are polled once per frame on the
// main thread and each reply goes into the router like a received message, so request ids,
// handlers and reply time-outs work as on the socket connections. What a POST holds is the
// serializer's (a form, or a raw body). It holds no socket: connected from connect to close, and
// a reply that arrives after a close is still delivered.
//
// The URL comes from the server: it is used only when the URL policy allows it; anything else is
// reported and the connection stays closed. A POST follows no redirect (a 3xx is reported as an
// HTTP error with its code), and a reply longer than the frame cap is reported as too large.
class HTTPConnection : public ConnectionBase {
public:
    class Exception : public std::runtime_error {
    public:
        Exception(const std::string& url, const std::string& error)
            : std::runtime_error("HTTPConnectionException(" + url + ") : " + error) {}
    };

    HTTPConnection() = default;
    ~HTTPConnection() override;

    bool Connected() const override { return m_isConnected; }
    std::optional<EConnectionError> DoConnect(const std::string& ip, int port) override;
    void DoClose() override;
    void OnUpdate() override;
    void SendMessage(NetOutMessage message) override;

    void SetUrlPolicy(UrlPolicy policy) { m_policy = std::move(policy); }
    const std::string& Url() const { return m_url; }
    std::size_t OpenRequests() const { return m_requestList.size(); }

private:
    struct Pending {
        std::unique_ptr<HTTPMessgeObject> object;
        engine::WebRequestPtr request;
    };

    void Deliver(Pending& pending);

    bool m_isConnected = false;
    std::string m_url;
    UrlPolicy m_policy;
    std::list<Pending> m_requestList;  // in sending order
};

}  // namespace kestrow::net
