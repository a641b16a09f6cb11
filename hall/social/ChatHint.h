#pragma once
// The hall's chat strip: plays the incoming world lines one after another, each for a few
// seconds and shortened to fit, and opens the chat screen when tapped. It holds at most
// kMaxQueued lines waiting (the oldest give way), and its private button opens a conversation
// that has unread lines.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "data/social/ChatData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Callback.h"
#include "framework/events/EventManager.h"
#include "scripting/PatchSlot.h"
#include "ui/Fade.h"

namespace kestrow::hall {

class ChatHint final : public engine::Cloneable<ChatHint, app::EventHandleItem> {
public:
    static constexpr std::size_t kMaxQueued = 20;
    static constexpr float kContentFade = 0.15f;
    static constexpr std::string_view kEllipsis = "...";

    ChatHint();

    engine::Handle<ui::FadeGroup> fadeShow;
    float msgLifeTime = 3.0f;
    engine::Handle<engine::ui::Text> msgTemplate;
    engine::Handle<engine::ui::Text> msgContent;
    float preferredWidth = 500.0f;
    float mHideCD{0.0f};

    const std::deque<std::string>& messages() const;
    bool isShown() const;

    void OnModuleClose(const std::string& moduleName);
    void ResetAll();
    void OnNewWorldMessage(const data::ChatMessageData& msg);
    // The text cut to fit `preferredWidth` as measured in `msgTemplate`, never inside a character.
    std::string GetPreferText(std::string_view content) const;
    void SetContent(std::string_view text);
    void OnAllMessageDisappear();
    void OnClickMessage();
    void OnClickPrivate();
    // One frame of the timing: `deltaTime` seconds passed.
    void Tick(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    float Measure(std::string_view text) const;
    std::string Shorten(std::string_view text, float measured) const;

    std::deque<std::string> m_messages;
    bool m_shown{false};
    bool m_subscribed{false};
    // The bus of the client whose scene holds the strip, for the unsubscription.
    std::weak_ptr<framework::EventManager> m_bus;
    framework::Callback<const data::ChatMessageData&> m_onWorldMessage;
    framework::Callback<const std::string&> m_onModuleClose;
};

}  // namespace kestrow::hall
