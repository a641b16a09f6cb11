#pragma once

#include <cstdint>
#include <string>

#include "app/base/Proxy.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// The one place that tells the player about a refused request: a status message (id 0) with a
// non-zero result code on any connection is looked up in the message status table and shown as
// a toast or a system box; the row's trigger event follows the toast at once, or the box once it
// is answered with OK. Codes without a row show nothing. Lives for the whole run.
class ErrorProxy : public Proxy {
public:
    // The row's display type that asks for a toast; every other value is a box.
    static constexpr std::int32_t kToastDisplay = 1;

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    void OnError(net::NetMsgRouter& router, net::NetworkMessage& msg);

private:
    // No toast control exists yet: the toast's text goes to the log, and its event is sent at
    // once, as the toast path does.
    static void ShowToast(const framework::Context& context, const std::string& textId);
    static void SendTrigger(const framework::Context& context, const std::string& eventName);
};

}  // namespace kestrow::app
