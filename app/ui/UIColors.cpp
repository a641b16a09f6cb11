/*
 * Small colour helpers for the UI: they parse and print colours, derive contrasting ones, match a
 * colour to the configured text colours and change the alpha of a graphic. They keep no state of
 * their own; the matching reads the shared text colour table, and the alpha setters read a
 * graphic's colour and write it back with its RGB unchanged.
 */
#include "app/ui/UIColors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UITables.h"
#include "config/format/FormatHelper.h"
#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

long ColorChannelRound(double v) {
    return std::lrint(v);  // the default rounding mode rounds halves to even
}

}  // namespace

Color UIColors::FormatColor(std::string_view color) {
    KESTROW_PATCHABLE_STATIC(UIColors, FormatColor, color);
    return config::FormatHelper::ParseColor(color);
}

void UIColors::SetAlpha(engine::ui::Graphic& graphic, float alpha) {
    KESTROW_PATCHABLE_STATIC(UIColors, SetAlpha, graphic, alpha);
    Color c = graphic.color();
    // An exact comparison: SetColor is skipped when the alpha already has this value.
    if (c.a == alpha) {
        return;
    }
    c.a = alpha;
    graphic.SetColor(c);
}

Color UIColors::ColorInverse(const Color& color) {
    KESTROW_PATCHABLE_STATIC(UIColors, ColorInverse, color);
    float h = 0, s = 0, v = 0;
    Color::RGBToHSV(color, h, s, v);
    // Turns the hue by half a circle, with fmod wrapping 0.75 + 0.5 back to 0.25, and mirrors the
    // brightness. Fully bright red therefore gives black, not cyan.
    Color out = Color::HSVToRGB(std::fmod(h + 0.5f, 1.0f), s, 1.0f - v);
    out.a = 1.0f;
    return out;
}

Color UIColors::SimpleColorInverse(const Color& color) {
    KESTROW_PATCHABLE_STATIC(UIColors, SimpleColorInverse, color);
    // Dark colours get white and the rest black, always opaque; a grey level of exactly 0.35
    // counts as bright.
    return color.grayscale() < 0.35f ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
}

Color UIColors::GetOppositeColor(const Color& c) {
    KESTROW_PATCHABLE_STATIC(UIColors, GetOppositeColor, c);
    // Inverts each channel and keeps the alpha. Mid grey maps to itself, so it gives no contrast
    // there.
    return {1 - c.r, 1 - c.g, 1 - c.b, c.a};
}

std::string UIColors::FormatColorToHexStr(const Color& c, std::string_view prefix) {
    KESTROW_PATCHABLE_STATIC(UIColors, FormatColorToHexStr, c, prefix);
    // Expects channels within 0..1, since 02X sets only a minimum width. A channel of 0.5 becomes
    // 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(ColorChannelRound(static_cast<double>(v) * 255.0)); };
    return fmt::format("{}{:02X}{:02X}{:02X}{:02X}", prefix, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Returns the id of the closest row by squared RGB distance, ignoring alpha. Id 1 is never a
// candidate: it is the answer when the table is missing or no row is close enough.
int UIColors::GetNearestColorType(const Color& color, float threshold) {
    KESTROW_PATCHABLE_STATIC(UIColors, GetNearestColorType, color, threshold);
    constexpr int kNoColour = 1;
    int best = kNoColour;
    // The squared distance of a colour that is off by the threshold in all three channels: 0.1
    // gives 0.03, so a single channel may differ by up to about 0.17.
    float limit = 3 * threshold * threshold;
    const auto* rows = config::TableTextColor::GetIntAll();
    if (rows == nullptr) {
        return best;
    }
    for (const auto& [id, row] : *rows) {
        if (id == kNoColour) {
            continue;
        }
        const float dr = row->value.r - color.r, dg = row->value.g - color.g, db = row->value.b - color.b;
        const float d = dr * dr + dg * dg + db * db;
        // The limit shrinks to each match, so later rows must be strictly closer and a tie keeps
        // the row visited first. With a threshold of 0 not even an identical colour matches.
        if (d < limit) {
            best = id;
            limit = d;
        }
    }
    return best;
}

// Unlike SetAlpha, this accepts null and calls SetColor even when the alpha is unchanged.
void UIColors::SetImageAlpha(engine::ui::Graphic* image, float alpha) {
    KESTROW_PATCHABLE_STATIC(UIColors, SetImageAlpha, image, alpha);
    if (image == nullptr) {
        return;
    }
    Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

}  // namespace kestrow::app
