/*
 * Plays incoming world chat lines one at a time in a strip that fades in with the first and out
 * after the last. OnNewWorldMessage escapes, shortens and queues a line; Tick, driven by Update,
 * takes the next one whenever the countdown mHideCD reaches zero. ResetAll empties the strip, both
 * on enabling and when a module other than chat closes. Event subscriptions last from Awake to
 * OnDestroy, so a disabled strip still gets events and has to ignore them.
 */
#include "hall/social/ChatHint.h"

#include <algorithm>
#include <cmath>

#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "engine/Time.h"
#include "engine/Utf16.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "hall/social/ChatModule.h"
#include "hall/social/ChatProxy.h"

namespace kestrow::hall {

ChatHint::ChatHint() {
    RegisterHandlers<ChatHint>({
        {"OnClickMessage", &ChatHint::OnClickMessage},
        {"OnClickPrivate", &ChatHint::OnClickPrivate},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(ChatHint);
}

const std::deque<std::string>& ChatHint::messages() const {
    KESTROW_PATCHABLE(ChatHint, messages);
    return m_messages;
}

bool ChatHint::isShown() const {
    KESTROW_PATCHABLE(ChatHint, isShown);
    return m_shown;
}

void ChatHint::Awake() {
    if (engine::ui::Text* measure = msgTemplate.Get()) {
        // The template serves only to measure text and is never meant to be seen.
        measure->gameObject().SetActive(false);
    }
    m_bus = framework::ContextOf(*this).managerHandle<framework::EventManager>();
    if (const auto bus = m_bus.lock()) {
        // The callbacks are kept as members because OnDestroy must hand the same ones back to
        // unregister them.
        m_onWorldMessage =
            framework::Callback<const data::ChatMessageData&>::Bind<&ChatHint::OnNewWorldMessage>(this);
        m_onModuleClose = framework::Callback<const std::string&>::Bind<&ChatHint::OnModuleClose>(this);
        bus->RegisterT<data::ChatMessageData>(app::event::names::Chat::NEW_WORLD_MESSAGE, m_onWorldMessage);
        bus->RegisterT<std::string>(framework::ModuleEvent::Close, m_onModuleClose);
        m_subscribed = true;
    }
}

void ChatHint::OnDestroy() {
    if (!m_subscribed) {
        return;
    }
    // The bus may be gone before the strip is; then there is nothing left to unregister from.
    if (const auto bus = m_bus.lock()) {
        bus->UnRegisterT<data::ChatMessageData>(app::event::names::Chat::NEW_WORLD_MESSAGE, m_onWorldMessage);
        bus->UnRegisterT<std::string>(framework::ModuleEvent::Close, m_onModuleClose);
    }
    m_subscribed = false;
}

void ChatHint::OnEnable() {
    EventHandleItem::OnEnable();
    ResetAll();
}

void ChatHint::OnModuleClose(const std::string& moduleName) {
    KESTROW_PATCHABLE(ChatHint, OnModuleClose, moduleName);
    if (moduleName != ChatModule::kModuleId) {
        ResetAll();
    }
}

void ChatHint::ResetAll() {
    KESTROW_PATCHABLE(ChatHint, ResetAll);
    engine::ui::SetText(msgContent, "");
    m_messages.clear();
    // With the countdown at zero, the next line to arrive shows on the following tick instead of
    // waiting out the time of a line already cleared.
    mHideCD = 0.0f;
    if (ui::FadeGroup* fade = fadeShow.Get()) {
        fade->FadeOutImmediately();
    }
    m_shown = false;
}

void ChatHint::OnNewWorldMessage(const data::ChatMessageData& msg) {
    KESTROW_PATCHABLE(ChatHint, OnNewWorldMessage, msg);
    if (!isActiveAndEnabled()) {
        return;
    }
    if (!m_shown) {
        if (ui::FadeGroup* fade = fadeShow.Get()) {
            fade->FadeIn(nullptr);
        }
        m_shown = true;
    }
    std::string line = app::EscapeRichText(msg.senderName);
    line += ": ";
    app::AppendEscapedRichText(line, msg.content);
    // Making room first keeps the queue at kMaxQueued: with 20 lines waiting, the oldest is
    // dropped and the new one becomes the twentieth.
    if (m_messages.size() >= kMaxQueued) {
        m_messages.pop_front();
    }
    m_messages.push_back(GetPreferText(line));
}

float ChatHint::Measure(std::string_view text) const {
    engine::ui::Text* measure = msgTemplate.Get();
    if (measure == nullptr) {
        return 0.0f;
    }
    measure->SetText(text);
    return measure->preferredWidth();
}

// Keeps the share of the text that should fit, less a tenth to leave room for the ellipsis. A text
// of 40 UTF-16 units measured at 800 against a width of 500 gives 500 / 800 * 40 * 0.9 = 22.5, so
// 22 units stay. `measured` must not be zero; GetPreferText calls this only for a text wider than
// preferredWidth.
std::string ChatHint::Shorten(std::string_view text, float measured) const {
    const double units = static_cast<double>(engine::Utf16Length(text));
    const auto keep = static_cast<std::size_t>(
        std::floor(static_cast<double>(preferredWidth) / static_cast<double>(measured) * units * 0.9));
    std::string cut(engine::Utf16Prefix(text, keep));
    cut += kEllipsis;
    return cut;
}

std::string ChatHint::GetPreferText(std::string_view content) const {
    KESTROW_PATCHABLE(ChatHint, GetPreferText, content);
    const float measured = Measure(content);
    if (measured <= preferredWidth) {
        return std::string(content);
    }
    // Characters differ in width, so the first cut is only an estimate. It is measured again, and
    // a second cut scales from that new width; there is no third pass.
    std::string once = Shorten(content, measured);
    const float again = Measure(once);
    if (again <= preferredWidth) {
        return once;
    }
    return Shorten(once, again);
}

void ChatHint::SetContent(std::string_view text) {
    KESTROW_PATCHABLE(ChatHint, SetContent, text);
    if (engine::ui::Text* shown = msgContent.Get()) {
        // The alpha drops to 0 at once and then rises over kContentFade, so each line fades in
        // rather than replacing the last one abruptly.
        shown->CrossFadeAlpha(0.0f, 0.0f, true);
        shown->CrossFadeAlpha(1.0f, kContentFade, true);
        shown->SetText(text);
    }
}

void ChatHint::OnAllMessageDisappear() {
    KESTROW_PATCHABLE(ChatHint, OnAllMessageDisappear);
    // Tick calls this on every frame with an empty queue, so the flag lets the fade-out start only
    // once.
    if (!m_shown) {
        return;
    }
    if (ui::FadeGroup* fade = fadeShow.Get()) {
        fade->FadeOut(nullptr);
    }
    m_shown = false;
}

void ChatHint::OnClickMessage() {
    KESTROW_PATCHABLE(ChatHint, OnClickMessage);
    if (auto* facade = framework::ContextOf(*this).registryOrNull()) {
        facade->ShowModule(std::string(ChatModule::kModuleId));
    }
}

void ChatHint::OnClickPrivate() {
    KESTROW_PATCHABLE(ChatHint, OnClickPrivate);
    const framework::Context context = framework::ContextOf(*this);
    ChatProxy* chat = context.proxy<ChatProxy>();
    // 0 stands for no partner; the click then opens chat the same way as a tap on the message.
    const std::int64_t partner =
        chat != nullptr && chat->notReadPrivateMsgCount() >= 1 ? chat->FirstUnreadPartner() : 0;
    if (partner == 0) {
        OnClickMessage();
        return;
    }
    // A partner means the chat proxy, so the registry, is there.
    context.registry().ShowModule(std::string(ChatModule::kModuleId),
                                  framework::Body(ChatModule::OpenData{message::Const::P2PChat, partner}));
}

// With msgLifeTime at 3, a line shown now holds the strip for 3 seconds of ticks; the first tick
// that brings the countdown to 0 shows the next line, or fades the strip out if none waits. The
// clamp at 0 discards any overshoot of a long frame.
void ChatHint::Tick(float deltaTime) {
    KESTROW_PATCHABLE(ChatHint, Tick, deltaTime);
    mHideCD = std::max(0.0f, mHideCD - deltaTime);
    if (mHideCD > 0.0f) {
        return;
    }
    if (m_messages.empty()) {
        OnAllMessageDisappear();
        return;
    }
    // The shown text takes the queued one's storage: no allocation per message shown.
    std::string next = std::move(m_messages.front());
    m_messages.pop_front();
    SetContent(next);
    mHideCD = msgLifeTime;
}

void ChatHint::Update() {
    Tick(engine::Time::deltaTime());
}

}  // namespace kestrow::hall
