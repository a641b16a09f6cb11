// One frame of the open social screens' own steps (the mail screen's lifetime countdown and list
// check, the chat strip playing a line with more queued, the friends search bar, the name
// screen's button) beside one frame of the same canvas with nothing on it. The chat screen has
// no step of its own: its list redraws on events. Reports the heap allocations per frame.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Mail.pb.h"
#include "data/social/ChatData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/social/ChangeNameModule.h"
#include "hall/social/ChatHint.h"
#include "hall/social/FriendsModule.h"
#include "hall/social/MailModule.h"
#include "hall/social/MailProxy.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"

namespace {

using namespace kestrow;
using engine::ui::RectTransform;

template <class T>
T& SocialBenchPart(const std::string& name, RectTransform& parent) {
    return RectTransform::Create(name, &parent).gameObject().AddComponent<T>();
}

void SocialFrame(benchmark::State& state, bool screens) {
    kestrow::testing::EngineHarness harness;
    framework::GameFacade::CreateInstance();
    auto& canvas = engine::ui::Canvas::Create("Canvas");
    auto& root = *canvas.gameObject().GetComponent<RectTransform>();
    std::shared_ptr<hall::MailProxy> mailbox;
    if (screens) {
        mailbox = std::make_shared<hall::MailProxy>();
        framework::GameFacade::instance()->RegisterProxy(mailbox);
        message::MailInfoReply reply;
        for (int i = 1; i <= 20; ++i) {
            auto* mail = reply.add_mails();
            mail->set_mailid(i);
            mail->set_mailtype(message::Const::NOTICE);
            mail->set_status(message::Const::READ);
            mail->set_createtime(1'700'000'000'000 + i);
            mail->set_remaintime(7 * 86'400'000LL);
        }
        mailbox->UpdateData(reply);
        auto& mailView = SocialBenchPart<hall::MailView>("Mail", root);
        mailView.deleteHint = &SocialBenchPart<engine::ui::Text>("DeleteHint", root);
        mailView.SetContent(20);

        auto& hint = SocialBenchPart<hall::ChatHint>("ChatHint", root);
        hint.msgTemplate = &SocialBenchPart<engine::ui::Text>("Template", root);
        hint.msgContent = &SocialBenchPart<engine::ui::Text>("Content", root);
        hint.msgLifeTime = 1.0e6f;  // one line plays for the whole run
        data::ChatMessageData line;
        line.senderUID = 2;
        line.senderName = "A player";
        line.content = "A world line long enough to live on the heap, as most lines do";
        for (int i = 0; i < 5; ++i) {
            hint.OnNewWorldMessage(line);
        }

        auto& bar = SocialBenchPart<hall::FriendsBottomPanel>("SearchBar", root);
        bar.input = &SocialBenchPart<engine::ui::InputField>("Input", root);
        bar.signImage = &RectTransform::Create("Sign", &root).gameObject();
        bar.signBG = &RectTransform::Create("SignBg", &root).gameObject();

        auto& name = SocialBenchPart<hall::ChangeNameView>("ChangeName", root);
        name.nameInputField = &SocialBenchPart<engine::ui::InputField>("NameInput", root);
        name.btnOK = &SocialBenchPart<engine::ui::Button>("OK", root);
        name.btnText = &SocialBenchPart<engine::ui::Text>("OKText", root);
    }
    harness.StepFrames(30);  // warm: the first line shown, the texts laid out
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    mailbox.reset();
    framework::GameFacade::DestroyInstance();
}

void BM_SocialScreensFrame(benchmark::State& state) {
    SocialFrame(state, true);
}
BENCHMARK(BM_SocialScreensFrame);

void BM_EmptyUiFrame(benchmark::State& state) {
    SocialFrame(state, false);
}
BENCHMARK(BM_EmptyUiFrame);

}  // namespace
