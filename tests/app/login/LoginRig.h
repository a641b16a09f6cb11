#pragma once
// The login flow's rig: a client root on the manual clock whose gateway, account and HTTP kinds
// run over scripted connections (connect attempts recorded, addresses made unreachable, frames
// fed as the server sends them), the connection watch and the login proxies registered, and a
// stand-in for the message box that records each box and answers it when asked.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/login/ErrorProxy.h"
#include "app/login/HallLoginModule.h"
#include "app/login/HallSync.h"
#include "app/login/LoginProxy.h"
#include "config/rows/SharedRows.h"
#include "engine/Application.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/health/ConnectionProxy.h"
#include "net/manager/NetworkManager.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/net/support/FakeConnection.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::testing {

// One kind's connection as the server sees it: connect attempts recorded, unreachable addresses
// refused a frame later, frames fed as the server sends them.
class ScriptedConnection : public FakeConnection {
public:
    std::optional<net::EConnectionError> DoConnect(const std::string& ip, int port) override {
        const std::string address = ip + ":" + std::to_string(port);
        attempts.push_back(address);
        if (unreachable.count(address) != 0) {
            // A socket's refusal arrives later, never inside the connect call.
            m_pendingFailure = true;
            return std::nullopt;
        }
        return FakeConnection::DoConnect(ip, port);
    }

    // The server's frame: a reply (with the request's id), a push (id 0) or a status refusal.
    void Send(int msgType, int requestId, const google::protobuf::Message& body, int resultType = 0) {
        const std::string bytes = body.SerializeAsString();
        const auto frame = LoopbackPeer::Frame(
            msgType, requestId, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), resultType);
        ReceiveMessages(frame.data(), frame.size());
    }
    void Refuse(int requestId, int resultType) {
        const auto frame = LoopbackPeer::Frame(0, requestId, {}, resultType);
        ReceiveMessages(frame.data(), frame.size());
    }
    // Reports a connect attempt to an unreachable address as timed out.
    void Settle() {
        if (m_pendingFailure) {
            m_pendingFailure = false;
            Close(true, net::EConnectionError::ConnectionTimeout);
        }
    }

    // The last message of an id (a copy), or none.
    std::optional<Sent> Last(int msgType) const {
        const auto sent = SentMessages();
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->msgType == msgType) {
                return *it;
            }
        }
        return std::nullopt;
    }
    int Count(int msgType) const {
        int n = 0;
        for (const auto& s : SentMessages()) {
            n += s.msgType == msgType ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> attempts;
    std::set<std::string> unreachable;

private:
    bool m_pendingFailure = false;
};

// A box as the message box module would receive it.
struct Bar {
    std::string descKey;
    float target;
    bool immediately;
    bool operator==(const Bar&) const = default;
};

struct ShownBox {
    std::string title;
    std::string message;
    std::string okText;
    app::event::EMessageBoxStyle style;
    app::event::EMessageBoxType type;
    bool isSystem;
    app::event::MessageBox::ResultCallback callback;
    bool endsRun = false;
};

// Where a test starts: no start-up runs (it needs content and would end the run on its boxes).
struct IdleState : app::AbstractState {
    void Enter(std::span<const std::any>) override {}
};

class LoginRig {
public:
    static constexpr int kReconnectBoxId = 42;
    static constexpr std::uint32_t kReconnectBoxGeneration = 7;

    LoginRig() {
        auto& connections = network->Connections();
        connections
            .RegisterCommonConnection<ScriptedConnection>(net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>()
            .RegisterMsgSerializer<net::ProtobufMsgSerializer>(net::Kind(net::EConnection::HTTP));
        for (auto kind : {net::EConnection::Account, net::EConnection::Gateway, net::EConnection::HTTP}) {
            connections.RegisterConnection<ScriptedConnection>(net::Kind(kind),
                                                               net::NetworkFactory::kKeepConfigure);
        }
        facade->RegisterProxy<net::ConnectionProxy>(std::make_shared<net::ConnectionProxy>());
        facade->RegisterProxy<app::ErrorProxy>(std::make_shared<app::ErrorProxy>());
        auto login = std::make_shared<app::LoginProxy>();
        login->SetGameStates(Manager().states());
        facade->RegisterProxy<app::LoginProxy>(std::move(login));
        facade->RegisterProxy<app::HallInfoProxy>(std::make_shared<app::HallInfoProxy>(Manager().states()));
        // The own account takes the kick-out and the account's parts of the snapshot.
        facade->RegisterProxy<hall::MainPlayerProxy>(
            std::make_shared<hall::MainPlayerProxy>(Manager().states()));
        facade->GetProxy<hall::MainPlayerProxy>()->ConnectHub(*facade->GetProxy<app::HallInfoProxy>());
        app::ConnectSnapshotOwners(*facade, *facade->GetProxy<app::HallInfoProxy>(), "MainPlayerProxy");
        facade->RegisterLogicController("HallLoginModule", std::make_shared<app::HallLoginModule>(), -1);
        bus().Register(
            app::event::MessageBox::EVENT_SHOW,
            framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                const auto* box = std::any_cast<app::event::MessageBox*>(body);
                boxes.push_back(ShownBox{box->title, box->message, box->btnOKText, box->style, box->type,
                                         box->isSystem, box->callback, box->endsRun});
                if (box->style == app::event::EMessageBoxStyle::ReturnID && box->callback) {
                    box->callback(app::event::MessageBoxResult(
                        kReconnectBoxId, app::event::EMessageBoxResult::ID, kReconnectBoxGeneration));
                }
            }));
        bus().Register(app::event::MessageBox::EVENT_HIDE,
                       framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                           const auto* box = std::any_cast<app::event::MessageBox*>(body);
                           if (box->generation == kReconnectBoxGeneration) {
                               hidden.push_back(box->id);
                           }
                       }));
        bus().Register(app::event::MessageBox::EVENT_HIDE_ALL, framework::Callback<>([this] { ++hideAll; }));
        // The loading screen's part: every bar is recorded, and one that moves arrives at once.
        bus().Register(app::event::GameState::LOADING_PROGRESS,
                       framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                           auto* bar = std::any_cast<app::event::GameState*>(body);
                           bars.push_back(Bar{bar->descKey, bar->target, bar->immediately});
                           if (!bar->immediately && bar->onFinishedCallBack) {
                               std::exchange(bar->onFinishedCallBack, {})();
                           }
                       }));
        Manager().ChangeGameState<IdleState>();
    }
    LoginRig(const LoginRig&) = delete;
    LoginRig& operator=(const LoginRig&) = delete;

    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        return config;
    }

    framework::EventManager& bus() { return *framework::EventManager::instance(); }
    ScriptedConnection& Connection(net::EConnection kind) {
        return *std::static_pointer_cast<ScriptedConnection>(
            network->Connections().FindConnection(net::Kind(kind)));
    }
    ScriptedConnection& Gateway() { return Connection(net::EConnection::Gateway); }
    app::LoginProxy& Login() { return *facade->GetProxy<app::LoginProxy>(); }
    app::GameManager& Manager() { return *app::GameManager::instance(); }

    // Frames of 0.1 s (the engine caps one frame's step) until `seconds` have passed.
    void Step(double seconds) {
        const int frames = static_cast<int>(seconds * 10 + 0.5);
        for (int i = 0; i < std::max(frames, 1); ++i) {
            clock->Advance(frames == 0 ? 0.0 : 0.1);
            for (auto kind : {net::EConnection::Account, net::EConnection::Gateway, net::EConnection::HTTP}) {
                Connection(kind).Settle();
            }
            client.engine().Frame();
        }
    }

    static void LoadStatusRows(const std::string& rows) {
        const std::string json =
            R"({"columns": ["id:int", "nameID:string", "titleID:string", "displayType:int", "triggerEvent:string"],
                "rows": [)" +
            rows + "]}";
        config::TableManager::LoadOneTableByContent<config::TableMessageStatus>(
            tools::WriteTableText(json, "TableMessageStatus"));
    }

    // The account login's hand-over with these gateways.
    void AccountLoginSucceeded(const std::vector<std::string>& gateways, std::int64_t uid,
                               const std::string& session = "session-1") {
        message::AccountLoginReply reply;
        reply.set_sessionid(session);
        reply.set_playeruid(uid);
        for (const auto& address : gateways) {
            auto* server = reply.add_gatewayserver();
            server->set_ip(address.substr(0, address.find(':')));
            server->set_port(std::stoi(address.substr(address.find(':') + 1)));
        }
        facade->SendEvent(app::event::names::Account::LOGIN_SUCCEEDED, framework::Body(reply));
    }

    // Answers the last player login with success for `uid`.
    void AnswerPlayerLogin(std::int64_t uid, int result = 0) {
        const auto request = Gateway().Last(protocol::ids::PlayerLoginRequest);
        ASSERT_TRUE(request.has_value());
        message::PlayerLoginReply reply;
        reply.set_result(result);
        reply.set_playeruid(uid);
        reply.set_servertime(1'700'000'000'000);
        Gateway().Send(protocol::ids::PlayerLoginReply, request->requestId, reply);
        Step(0.1);
    }

    // Before the client: handlers that write here may run while it is taken down.
    std::vector<ShownBox> boxes;
    std::vector<Bar> bars;
    std::vector<int> hidden;
    int hideAll = 0;
    std::vector<std::string> trace;

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(100.0);
    app::Client client{OnClock(clock)};
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    TableScope tables;  // the status rows, gone with the rig
};

}  // namespace kestrow::testing
