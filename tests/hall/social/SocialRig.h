#pragma once
// The social services as a login registers them, over the scripted gateway of the login rig: the
// own account logged in as kUid, a local data store in a folder of the test's own, every toast
// and every red-dot event recorded.

#include <string>
#include <vector>

#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "hall/shell/Reddot.h"
#include "hall/social/AnnounceProxy.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/MailProxy.h"
#include "shell/HallProxies.h"
#include "tests/app/login/LoginRig.h"
#include "tests/support/TempFolder.h"

namespace kestrow::hall::testing {

namespace ids = protocol::ids;
using Sent = kestrow::testing::ScriptedConnection::Sent;

constexpr std::int64_t kUid = 77;

template <class T>
T BodyOf(const Sent& sent) {
    T message;
    message.ParseFromString(sent.body);
    return message;
}

class SocialRig : protected kestrow::testing::LoginRig {
protected:
    SocialRig() {
        framework::IO::LocalDataUtil::SetHandler(
            std::make_unique<framework::IO::LocalDataSerializer>(folder.path() / "LocalData"));
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        network->Connect(net::EConnection::HTTP, "10.0.0.2", 80);
        Step(0.1);
        message::PlayerLoginReply login;
        login.set_playeruid(kUid);
        Push(ids::PlayerLoginReply, login);
        RegisterSocial();
        bus().Register(app::event::names::Reddot::SET,
                       ReddotHandler(framework::Callback<const Reddot&>(
                           [this](const Reddot& dot) { dots.push_back(dot); })));
    }

    // The login's registration: fresh proxies connected to a fresh hub.
    void RegisterSocial() {
        app::RegisterHallProxies(*facade, Manager().states());
        for (HallFeatureProxy* proxy :
             std::initializer_list<HallFeatureProxy*>{&Mail(), &Chat(), &Friends(), &Announce()}) {
            proxy->SetToast([this](std::string_view key, std::span<const framework::FormatArg> args) {
                toasts.push_back(ToastLine(key, args));
            });
        }
    }

    // A toast as recorded: the key, then each argument after a space.
    static std::string ToastLine(std::string_view key, std::span<const framework::FormatArg> args) {
        std::string line(key);
        for (const auto& arg : args) {
            line.push_back(' ');
            if (arg.GetKind() == framework::FormatArg::Kind::Signed) {
                line.append(std::to_string(arg.AsSigned()));
            } else {
                line.append(arg.AsText());
            }
        }
        return line;
    }

    MailProxy& Mail() { return *facade->GetProxy<MailProxy>(); }
    ChatProxy& Chat() { return *facade->GetProxy<ChatProxy>(); }
    FriendProxy& Friends() { return *facade->GetProxy<FriendProxy>(); }
    AnnounceProxy& Announce() { return *facade->GetProxy<AnnounceProxy>(); }
    app::HallInfoProxy& Hub() { return *facade->GetProxy<app::HallInfoProxy>(); }

    void Push(int id, const google::protobuf::Message& body, int requestId = 0) {
        Gateway().Send(id, requestId, body);
        Step(0.1);
    }
    // Answers the last request of `requestType` with `reply`.
    void Answer(int requestType, int replyType, const google::protobuf::Message& reply) {
        const auto request = Gateway().Last(requestType);
        ASSERT_TRUE(request.has_value()) << "no request " << requestType;
        Push(replyType, reply, request->requestId);
    }
    // Records events without a body.
    void Trace(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            bus().Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
    }
    // The counts of the red dots of that key, in the order sent.
    std::vector<int> DotsOf(const Reddot::Key& key) const {
        std::vector<int> counts;
        for (const Reddot& dot : dots) {
            if (dot.module == key) {
                counts.push_back(dot.count);
            }
        }
        return counts;
    }

    kestrow::testing::TempFolder folder{"kestrow-social"};
    std::vector<Reddot> dots;
    std::vector<std::string> toasts;
};

}  // namespace kestrow::hall::testing
