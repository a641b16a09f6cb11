/*
 * Animates two kinds of text. JumpingNumber moves a float from startNumber towards targetNumber on
 * each Update and shows its whole part; Play sets the range, Reset shows the start value, and
 * jumping stays true until the target is reached. TextWithDotMove looks up its base text on enable
 * and derives a dot count from a looping clock. It rebuilds the string only when that count
 * changes.
 */
#include "ui/widgets/JumpingNumber.h"

#include <cmath>

#include "app/text/LT.h"
#include "app/ui/UITransforms.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/text/StringTools.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// --- JumpingNumber

JumpingNumber::JumpingNumber() {
    KESTROW_PATCHABLE_CONSTRUCTOR(JumpingNumber);
}

float JumpingNumber::currentNumber() const {
    KESTROW_PATCHABLE(JumpingNumber, currentNumber);
    return m_currentNumber;
}

void JumpingNumber::Play(int start, int target) {
    KESTROW_PATCHABLE_OVERLOAD(JumpingNumber,
                               static_cast<void (JumpingNumber::*)(int, int)>(&JumpingNumber::Play), "Play",
                               start, target);
    startNumber = start;
    targetNumber = target;
    // Reads startNumber, so the new range has to be stored first.
    Reset();
    jumping = true;
}

void JumpingNumber::Play(app::GameText* text, int start, int target, float duration,
                         const engine::Color& normalColor, const engine::Color& increaseColor,
                         const engine::Color& decreaseColor, const std::string& format) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        JumpingNumber,
        static_cast<void (*)(app::GameText*, int, int, float, const engine::Color&, const engine::Color&,
                             const engine::Color&, const std::string&)>(&JumpingNumber::Play),
        "PlayOnTextColored", text, start, target, duration, normalColor, increaseColor, decreaseColor,
        format);
    if (text == nullptr) {
        return;
    }
    JumpingNumber& counter = app::UITransforms::GetOrAddComponent<JumpingNumber>(text->gameObject());
    // Set directly because a counter added just now may not have had its Start yet, and Reset
    // shows nothing without a text. Start fills the handle only when it is empty, so this choice
    // stays.
    counter.m_text = text;
    counter.normalColor = normalColor;
    counter.increaseColor = increaseColor;
    counter.decreaseColor = decreaseColor;
    counter.duration = duration;
    counter.format = format;
    // Goes last, as it shows the start value at once using the colour and format set above.
    counter.Play(start, target);
}

void JumpingNumber::Play(app::GameText* text, int start, int target, float duration,
                         const std::string& format) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        JumpingNumber,
        static_cast<void (*)(app::GameText*, int, int, float, const std::string&)>(&JumpingNumber::Play),
        "PlayOnText", text, start, target, duration, format);
    Play(text, start, target, duration, engine::Color::white(), engine::Color::green(), engine::Color::red(),
         format);
}

void JumpingNumber::Reset() {
    KESTROW_PATCHABLE(JumpingNumber, Reset);
    // Rewinds the value but leaves jumping as it is, so a finished counter shows its start and
    // stays there.
    m_currentNumber = static_cast<float>(startNumber);
    if (m_text) {
        Show(startNumber, normalColor);
    }
    reset = false;
}

void JumpingNumber::SetText(int n) {
    KESTROW_PATCHABLE(JumpingNumber, SetText, n);
    if (app::GameText* shown = m_text.Get()) {
        // The plain format skips the formatting call; both ways show the same number for "{0}".
        shown->SetText(format == "{0}" ? framework::StringTools::IntToString(n)
                                       : framework::StringTools::FormatStrInt(format, n));
    }
}

void JumpingNumber::Show(int n, const engine::Color& color) {
    SetText(n);
    if (app::GameText* shown = m_text.Get()) {
        shown->SetColor(color);
    }
}

void JumpingNumber::Start() {
    if (!m_text) {
        m_text = GetComponent<app::GameText>();
    }
}

void JumpingNumber::Update() {
    if (!m_text) {
        return;
    }
    // Handled before the step, so a changed startNumber counts from this frame on.
    if (reset) {
        Reset();
    }
    if (!jumping) {
        return;
    }
    // There is nothing to count, and a zero duration would divide by zero below. The target
    // appears at once in normalColor, whereas a real count ends in its tint.
    if (startNumber == targetNumber || duration == 0.0f) {
        m_currentNumber = static_cast<float>(targetNumber);
        Show(targetNumber, normalColor);
        jumping = false;
        return;
    }
    const bool up = startNumber < targetNumber;
    const engine::Color& tint = up ? increaseColor : decreaseColor;
    // The speed is the whole range over the duration: from 0 to 100 in 0.5 s, a frame of 0.1 s
    // adds 20.
    m_currentNumber += engine::Time::deltaTime() * static_cast<float>(targetNumber - startNumber) / duration;
    const float target = static_cast<float>(targetNumber);
    // The direction picks the comparison, and an overshoot is clamped to the exact target. Landing
    // right on the target ends the count one step later.
    if (up ? m_currentNumber > target : m_currentNumber < target) {
        m_currentNumber = target;
        Show(targetNumber, tint);
        jumping = false;
        return;
    }
    // Drops the fraction towards zero, so 19.8 shows 19 and -19.8 shows -19.
    Show(static_cast<int>(std::trunc(m_currentNumber)), tint);
}

// --- TextWithDotMove

TextWithDotMove::TextWithDotMove() {
    KESTROW_PATCHABLE_CONSTRUCTOR(TextWithDotMove);
}

int TextWithDotMove::curDotCount() const {
    KESTROW_PATCHABLE(TextWithDotMove, curDotCount);
    return m_curDotCount;
}

void TextWithDotMove::RefreshText() {
    KESTROW_PATCHABLE(TextWithDotMove, RefreshText);
    app::GameText* shown = m_textComp.Get();
    if (shown == nullptr) {
        return;
    }
    // Starts again from the looked-up text, so dots never pile up. With count 3 and one dot, the
    // text gets one dot and two spaces.
    m_shown = m_text;
    for (int i = 0; i < count; ++i) {
        if (i < m_curDotCount) {
            m_shown += character;
        } else if (emptyWithWhiteSpace) {
            m_shown += ' ';
        }
    }
    shown->SetText(m_shown);
}

void TextWithDotMove::Awake() {
    m_textComp = GetComponent<app::GameText>();
}

void TextWithDotMove::OnEnable() {
    // The key is looked up on each enable, so a changed key or language shows after the next one.
    m_text = app::LT::GetText(text);
    RefreshText();
}

void TextWithDotMove::Update() {
    // A cycle has count + 1 steps, from no dots to all of them: 3 dots at 0.5 s take 2 s.
    const float period = dotInteval * static_cast<float>(count + 1);
    // Written as a negation so that NaN stops here too, along with a zero interval, before either
    // is used as a divisor.
    if (!(period > 0.0f)) {
        return;
    }
    m_curTime = std::fmod(m_curTime + engine::Time::deltaTime(), period);
    // At 1.2 s with a 0.5 s interval this gives 2 dots. The cap covers a division that rounds up
    // to count + 1 near the end of the cycle.
    const int n = std::min(static_cast<int>(m_curTime / dotInteval), count);
    if (n != m_curDotCount) {
        m_curDotCount = n;
        RefreshText();
    }
}

}  // namespace kestrow::ui
