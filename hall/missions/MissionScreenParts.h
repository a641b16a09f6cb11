#pragma once
// Small steps every screen of this area repeats: show or hide an optional part, fill an optional
// text or image, and show a toast through a sink a test may replace.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "data/goods/GoodsDataCollection.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/registry/Context.h"
#include "framework/text/Format.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"

namespace kestrow::hall::screen {

using ToastSink = std::function<void(std::string_view key, std::span<const framework::FormatArg> args)>;

inline void Show(const engine::Handle<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* object = part.Get()) {
        object->SetActive(shown);
    }
}

template <class C>
void ShowPart(const engine::Handle<C>& part, bool shown) {
    if (C* component = part.Get()) {
        component->gameObject().SetActive(shown);
    }
}

inline void Text(const engine::Handle<engine::ui::Text>& text, std::string_view value) {
    engine::ui::SetText(text, value);
}

inline void Sprite(const engine::Handle<ui::Image>& image, const std::string& sprite,
                   bool nativeSize = false) {
    if (ui::Image* target = image.Get()) {
        target->SetSprite(sprite, nativeSize);
    }
}

inline void Fill(const engine::Handle<engine::ui::Slider>& slider, float value) {
    if (engine::ui::Slider* target = slider.Get()) {
        target->SetValue(value);
    }
}

inline void Radio(const engine::Handle<ui::RadioBase>& radio, int index) {
    if (ui::RadioBase* target = radio.Get()) {
        target->Radio(index);
    }
}

// The goods a claim's reply shows; a gain of a kind the client does not know is left out, with one
// line per reply naming what was left out (the account applies only the kinds it knows).
data::GoodsDataCollection GainsOf(const google::protobuf::RepeatedPtrField<message::GainModel>& gains);

// The sink when one is set, else the scene's toast.
void ShowToast(const ToastSink& sink, const framework::Context& context, std::string_view key,
               std::span<const framework::FormatArg> args = {});

}  // namespace kestrow::hall::screen
