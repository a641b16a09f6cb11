#include "app/events/MessageBox.h"

#include <string>

#include "app/events/SharedPayloads.h"
#include "config/rows/SharedRows.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app::event {

MessageBox& MessageBox::Instance() {
    return SharedPayloads::Get().messageBox;
}

MessageBox& MessageBox::_Get(std::string_view title, std::string_view message, bool isSystem,
                             std::optional<std::string_view> btnText, EMessageBoxType type,
                             EMessageBoxStyle style, Anchor textAlignment, ResultCallback callback) {
    MessageBox& box = Instance();
    box.isSystem = isSystem;
    box.endsRun = false;
    box.btnOKDesc.clear();
    box.btnCancelDesc.clear();
    box.btnCancelText.clear();
    box.imageName.clear();
    box.id = -1;
    box.generation = 0;
    box.price = 0;
    box.priceType = 0;
    box.gains.clear();
    box.title = title.empty() ? kDefaultTitle : title;
    box.message = message;
    box.btnOKText = btnText.value_or(std::string_view());
    box.type = type;
    box.style = style;
    box.callback = std::move(callback);
    box.textAlignment = textAlignment;
    return box;
}

MessageBox& MessageBox::Get(std::string_view title, std::string_view message,
                            std::optional<std::string_view> btnText, bool isSystem, EMessageBoxType type,
                            EMessageBoxStyle style, Anchor textAlignment, ResultCallback callback) {
    return _Get(title, message, isSystem, btnText, type, style, textAlignment, std::move(callback));
}

MessageBox& MessageBox::Get(std::string_view title, std::string_view message, bool isSystem,
                            ResultCallback callback) {
    return _Get(title, message, isSystem, std::nullopt, EMessageBoxType::Normal, EMessageBoxStyle::OKClose,
                Anchor::MiddleCenter, std::move(callback));
}

MessageBox& MessageBox::Get(std::string_view title, std::string_view content, std::int32_t priceType,
                            std::int64_t amount, ResultCallback callback) {
    MessageBox& box = _Get(title, content, false, std::nullopt, EMessageBoxType::Normal,
                           EMessageBoxStyle::BuyCancelClose, Anchor::MiddleCenter, std::move(callback));
    box.priceType = priceType;
    box.price = amount;
    return box;
}

MessageBox& MessageBox::Get(std::string_view title, std::string_view content,
                            std::span<const ::message::GainModel> gains, ResultCallback callback,
                            EMessageBoxStyle style, std::optional<std::string_view> btnText) {
    MessageBox& box = _Get(title, content, false, btnText, EMessageBoxType::Normal, style,
                           Anchor::MiddleCenter, std::move(callback));
    box.gains.assign(gains.begin(), gains.end());
    return box;
}

MessageBox& MessageBox::Get(std::int32_t errorCode, std::optional<std::string_view> title,
                            std::optional<std::string_view> btnText, bool isSystem, EMessageBoxType type,
                            EMessageBoxStyle style, ResultCallback callback) {
    auto row = config::TableMessageStatus::Get(errorCode);
    const std::string message = row ? row->nameID : std::to_string(errorCode);
    std::string_view shownTitle = title.value_or(row ? std::string_view(row->titleID) : std::string_view());
    return _Get(shownTitle, message, isSystem, btnText, type, style, Anchor::MiddleCenter,
                std::move(callback));
}

MessageBox& MessageBox::Update(std::int32_t id, std::uint32_t generation) {
    MessageBox& box = Instance();
    box.id = id;
    box.generation = generation;
    return box;
}

void MessageBox::Show(const framework::Context& context, std::string_view title, std::string_view content,
                      EMessageBoxStyle style, ResultCallback callback, bool isSystem,
                      std::optional<std::string_view> btnText, Anchor textAnchor) {
    Get(title, content, btnText, isSystem, EMessageBoxType::Normal, style, textAnchor, std::move(callback));
    Send(context);
}

void MessageBox::Show(const framework::Context& context, std::string_view title, std::string_view content,
                      bool isSystem) {
    Show(context, title, content, EMessageBoxStyle::OKClose, nullptr, isSystem);
}

void MessageBox::Show(const framework::Context& context, std::string_view title, std::string_view content,
                      std::int32_t priceType, std::int64_t price, ResultCallback callback) {
    Get(title, content, priceType, price, std::move(callback));
    Send(context);
}

void MessageBox::Show(const framework::Context& context, std::string_view title, std::string_view content,
                      std::span<const ::message::GainModel> gains, ResultCallback callback,
                      EMessageBoxStyle style, std::optional<std::string_view> btnText) {
    Get(title, content, gains, std::move(callback), style, btnText);
    Send(context);
}

void MessageBox::Send(const framework::Context& context) {
    if (auto* facade = context.registryOrNull()) {
        facade->SendEvent(EVENT_SHOW, framework::Body(&Instance()));
    }
}

}  // namespace kestrow::app::event
