/*
 * Animates and fits texts and graphics, mostly from per-frame Update methods that compare stored
 * state with the clock or with the text. The marquee is a loop of tweens whose completion
 * callbacks start one another. The typewriter advances a counter in Update and marks the graphic
 * dirty, and ModifyMesh then cuts the mesh to that count. AutoResize measures either a fixed text
 * or the widest one found by GetMaxWidthText, then sizes and places its own rectangle. The colour
 * fade recomputes its colour from a countdown and writes it when it differs from the last one
 * written.
 */
#include "ui/TextEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Utf16.h"
#include "engine/ui/UiTweens.h"
#include "scripting/PatchSlot.h"
#include "ui/visuals/EffectHelper.h"

namespace kestrow::ui {

namespace tween = engine::tween;
using engine::Vector2;
using engine::ui::TextAnchor;

// --- MarqueeText

MarqueeText::MarqueeText() {
    KESTROW_PATCHABLE_CONSTRUCTOR(MarqueeText);
}

void MarqueeText::Awake() {
    m_text = engine::Handle<engine::ui::Text>(GetComponent<engine::ui::Text>());
    m_rect = engine::Handle<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
}

void MarqueeText::OnEnable() {
    ResetMove();
}

void MarqueeText::Update() {
    const engine::ui::Text* text = m_text.Get();
    // A new text has a new preferred width, so the end position has to be computed again.
    if (text != nullptr && text->text() != lastText) {
        lastText = text->text();
        ResetMove();
    }
}

void MarqueeText::OnDestroy() {
    // The completion callbacks capture a raw this, so the tween must not outlive the component.
    m_tween.Kill();
}

Vector2 MarqueeText::endPos() const {
    KESTROW_PATCHABLE(MarqueeText, endPos);
    return m_endPos;
}

void MarqueeText::ResetMove() {
    KESTROW_PATCHABLE(MarqueeText, ResetMove);
    engine::ui::RectTransform* rect = m_rect.Get();
    const engine::ui::Text* text = m_text.Get();
    if (rect == nullptr || text == nullptr) {
        return;
    }
    // A text 260 wide in a view of 200 ends 60 left of the start; one 150 wide gives 0 and ends
    // where it began.
    m_endPos = startPos - Vector2(std::max(0.0f, text->preferredWidth() - viewWidth), 0.0f);
    // Stops the running cycle before a new one starts, or two would move the same rectangle. This
    // also ends tweens that other code has put on it.
    tween::Kill(*rect);
    StartMove();
}

void MarqueeText::StartMove() {
    engine::ui::RectTransform* rect = m_rect.Get();
    if (rect == nullptr) {
        return;
    }
    rect->SetAnchoredPosition(startPos);
    // A speed of 0 or below would divide by zero: the move then takes no time.
    const float distance = std::abs(m_endPos.x - startPos.x);
    // Only x counts, since ResetMove shifts the end along x alone: 60 units at a speed of 30 take
    // 2 seconds.
    const float duration = moveSpeed > 0.0f ? distance / moveSpeed : 0.0f;
    // The tween targets the rect, so it ends with it; OnDestroy kills it with this component.
    m_tween = tween::AnchorPos(*rect, m_endPos, duration)
                  .SetEase(tween::Ease::Linear)
                  .SetDelay(startDelay)
                  .OnComplete([this] { WaitAtEnd(); });
}

void MarqueeText::WaitAtEnd() {
    engine::ui::RectTransform* rect = m_rect.Get();
    if (rect == nullptr) {
        return;
    }
    // A move of no length to the end position serves as a timer: after endDelay its completion
    // starts the next round.
    m_tween = tween::AnchorPos(*rect, m_endPos, 0.0f).SetDelay(endDelay).OnComplete([this] { StartMove(); });
}

// --- TyperEffect

TyperEffect::TyperEffect() {
    KESTROW_PATCHABLE_CONSTRUCTOR(TyperEffect);
}

void TyperEffect::Awake() {
    m_text = engine::Handle<engine::ui::Text>(GetComponent<engine::ui::Text>());
}

// The whole string goes into the text at once and the count restarts at 0; ModifyMesh hides what
// is not yet due. Calling this during a reveal starts over with the new string.
void TyperEffect::StartTweenString(std::string_view str) {
    KESTROW_PATCHABLE(TyperEffect, StartTweenString, str);
    m_num = 0;
    m_timeCount = engine::Time::time();
    m_showString.assign(str);
    // Counted in UTF-16 units, so a character outside the basic plane takes two steps.
    m_showLength = static_cast<int>(engine::Utf16Length(m_showString));
    isStartShow = true;
    if (engine::ui::Text* text = m_text.Get()) {
        text->SetText(m_showString);
        text->SetVerticesDirty();
    }
}

void TyperEffect::StopTweenString() {
    KESTROW_PATCHABLE(TyperEffect, StopTweenString);
    isStartShow = false;
}

int TyperEffect::shownCount() const {
    KESTROW_PATCHABLE(TyperEffect, shownCount);
    return m_num;
}

bool TyperEffect::isRunning() const {
    KESTROW_PATCHABLE(TyperEffect, isRunning);
    return isStartShow;
}

void TyperEffect::Update() {
    if (!isStartShow) {
        return;
    }
    const float now = engine::Time::time();
    if (now - m_timeCount <= m_timeSpace) {
        return;
    }
    // Restarting from the current time gives at most one step a frame: with a spacing of 0.1, a
    // frame of 0.35 seconds still adds one character.
    m_timeCount = now;
    // The flag drops one step after the last character: for 3 characters the fourth step ends the
    // run, so isRunning stays true until then.
    if (m_num < m_showLength) {
        ++m_num;
    } else {
        m_num = m_showLength;
        isStartShow = false;
    }
    if (engine::ui::Graphic* g = graphic()) {
        g->SetVerticesDirty();
    }
}

void TyperEffect::ModifyMesh(engine::ui::VertexHelper& vh) {
    KESTROW_PATCHABLE(TyperEffect, ModifyMesh, vh);
    // While the effect is inactive the mesh is left whole, so the full text shows.
    if (!IsActive() || vh.currentIndexCount() == 0) {
        return;
    }
    const ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    // Six stream vertices (two triangles) per character.
    const std::size_t kept = std::min(stream->size(), static_cast<std::size_t>(m_num) * 6);
    // The full mesh is emptied before the kept part goes back. A count of 2 keeps 12 vertices; the
    // minimum above covers a text that produced fewer vertices than its count asks for.
    vh.Clear();
    vh.AddUIVertexTriangleStream(std::span<const engine::ui::UIVertex>(stream->data(), kept));
}

// --- TweenText

TweenText::TweenText() {
    KESTROW_PATCHABLE_CONSTRUCTOR(TweenText);
}

void TweenText::Awake() {
    m_text = engine::Handle<engine::ui::Text>(GetComponent<engine::ui::Text>());
    m_triggerTime = interval;
}

// The countdown is not restarted here, so a second call before it ends replaces the string and
// keeps the time already waited.
void TweenText::StartTweenString(std::string_view str) {
    KESTROW_PATCHABLE(TweenText, StartTweenString, str);
    m_showString.assign(str);
    isStartShow = true;
}

void TweenText::Update() {
    if (!isStartShow) {
        return;
    }
    m_triggerTime -= engine::Time::deltaTime();
    if (m_triggerTime > 0.0f) {
        return;
    }
    // Reloaded for the next start; a changed interval therefore takes effect from the next reload
    // on.
    m_triggerTime = interval;
    isStartShow = false;
    if (engine::ui::Text* text = m_text.Get()) {
        tween::TextTo(*text, m_showString, duration, true, tween::ScrambleMode::All);
    }
}

// --- GetMaxWidthText

GetMaxWidthText::GetMaxWidthText() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GetMaxWidthText);
}

void GetMaxWidthText::Awake() {
    FindTexts();
}

void GetMaxWidthText::FindTexts() {
    KESTROW_PATCHABLE(GetMaxWidthText, FindTexts);
    const engine::Transform* root = targetRoot.Get();
    // Without a root the earlier list is kept. Texts added under the root after this call are
    // found by calling it again.
    if (root == nullptr) {
        return;
    }
    m_texts.clear();
    // Inactive texts are listed too because maxWidthText checks the state at each query, so one
    // enabled later counts without a new search.
    for (engine::ui::Text* text : root->gameObject().GetComponentsInChildren<engine::ui::Text>(true)) {
        m_texts.emplace_back(text);
    }
}

engine::ui::Text* GetMaxWidthText::maxWidthText() const {
    KESTROW_PATCHABLE(GetMaxWidthText, maxWidthText);
    engine::ui::Text* best = nullptr;
    float widest = 0.0f;
    for (const auto& handle : m_texts) {
        engine::ui::Text* text = handle.Get();
        if (text == nullptr || !text->isActiveAndEnabled()) {
            continue;
        }
        const float width = text->preferredWidth();
        if (width > widest) {
            widest = width;
            best = text;
        }
    }
    return best;
}

// --- AutoResize

AutoResize::AutoResize() {
    KESTROW_PATCHABLE_CONSTRUCTOR(AutoResize);
}

// Null when the chosen source is missing or the finder has no visible text; Update then leaves
// size and position as they are.
engine::ui::Text* AutoResize::targetText() const {
    KESTROW_PATCHABLE(AutoResize, targetText);
    if (isUseMaxWidthText) {
        const GetMaxWidthText* finder = maxWidthText.Get();
        return finder != nullptr ? finder->maxWidthText() : nullptr;
    }
    return referText.Get();
}

float AutoResize::targetWidth() const {
    KESTROW_PATCHABLE(AutoResize, targetWidth);
    const engine::ui::Text* text = targetText();
    return std::max(minWidth, text != nullptr ? text->preferredWidth() : 0.0f);
}

float AutoResize::targetHeight() const {
    KESTROW_PATCHABLE(AutoResize, targetHeight);
    const engine::ui::Text* text = targetText();
    return text != nullptr ? text->preferredHeight() : 0.0f;
}

void AutoResize::ForceUpdate() {
    KESTROW_PATCHABLE(AutoResize, ForceUpdate);
    Update();
}

void AutoResize::OnDisable() {
    // The next Update fetches the rectangle again and reapplies the pivot.
    isInit = false;
}

void AutoResize::Update() {
    engine::ui::Text* text = targetText();
    if (text == nullptr) {
        return;
    }
    if (!isInit) {
        m_rectTrans = engine::Handle<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
        m_rawPos = Vector2::zero();
        if (m_rectTrans) {
            m_rawSize = m_rectTrans->sizeDelta();
        }
        // The placement below computes a centre, which a middle pivot turns directly into the
        // rectangle's position.
        if (resetPivot && m_rectTrans) {
            m_rectTrans->SetPivot({0.5f, 0.5f});
        }
        isInit = true;
    }
    engine::ui::RectTransform* rect = m_rectTrans.Get();
    if (rect == nullptr) {
        return;
    }
    const float tw = targetWidth();
    const float th = targetHeight();
    Vector2 size = rect->sizeDelta();
    if (stretchType != StretchType::Vertical) {
        size.x = tw + sizeOffset.x;
    }
    if (stretchType != StretchType::Horizontal) {
        size.y = th + sizeOffset.y;
    }
    rect->SetSizeDelta(size);
    if (!isSetPos) {
        return;
    }
    const engine::ui::RectTransform& textRect = text->rectTransform();
    const engine::Vector3 p = text->transform().localPosition();
    const Vector2 box = textRect.rect().size();
    const Vector2 pivot = textRect.pivot();
    const int anchor = static_cast<int>(text->alignment());
    // The alignment counts row by row, three to a row: 5 gives column 2 and row 1, the middle
    // right.
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    float x = p.x + posOffset.x;
    float y = m_rawPos.y + posOffset.y;
    // Moves from the text's pivot to the centre of its drawn words. With a box 200 wide, pivot 0.5
    // and words 60 wide, left alignment shifts by 30 - 100 = -70 and right alignment by 100 - 30 =
    // 70.
    if (column == 0) {
        x += tw / 2.0f - pivot.x * box.x;
    } else if (column == 2) {
        x += (1.0f - pivot.x) * box.x - tw / 2.0f;
    }
    // The same along y, which grows upwards: a box 100 high with words 20 high shifts by -40 for
    // lower rows and by 40 for upper ones.
    if (row == 2) {
        y += th / 2.0f - pivot.y * box.y;
    } else if (row == 0) {
        y += (1.0f - pivot.y) * box.y - th / 2.0f;
    } else {
        y += (0.5f - pivot.y) * box.y;
    }
    transform().SetLocalPosition({x, y, 0.0f});
}

// --- KWGraphicColor

KWGraphicColor::KWGraphicColor() {
    KESTROW_PATCHABLE_CONSTRUCTOR(KWGraphicColor);
}

void KWGraphicColor::LerpColor(const engine::Color& target, float duration) {
    KESTROW_PATCHABLE(KWGraphicColor, LerpColor, target, duration);
    m_targetColor = target;
    // Starting from the colour on show lets a new fade take over halfway through another without a
    // jump.
    m_origColor = m_currentColor;
    m_lerpCD = m_curLerpDuration = duration;
}

void KWGraphicColor::LerpAlpha(float alpha, float duration) {
    KESTROW_PATCHABLE(KWGraphicColor, LerpAlpha, alpha, duration);
    // The other channels keep their earlier target, so a colour fade under way goes on to it over
    // the new duration.
    m_targetColor.a = alpha;
    m_origColor = m_currentColor;
    m_lerpCD = m_curLerpDuration = duration;
}

void KWGraphicColor::ResetColor(const engine::Color& color) {
    KESTROW_PATCHABLE(KWGraphicColor, ResetColor, color);
    // With all three equal, the interpolation in Update gives this colour whatever is left of the
    // countdown.
    m_origColor = m_currentColor = m_targetColor = color;
    SetAllColor(color);
}

void KWGraphicColor::SetAllColor(const engine::Color& color) {
    KESTROW_PATCHABLE(KWGraphicColor, SetAllColor, color);
    if (engine::ui::Graphic* g = graphic.Get()) {
        g->SetColor(color);
    }
    m_lastColor = color;
}

engine::Color KWGraphicColor::currentColor() const {
    KESTROW_PATCHABLE(KWGraphicColor, currentColor);
    return m_currentColor;
}

void KWGraphicColor::Update() {
    m_lerpCD = std::max(0.0f, m_lerpCD - engine::Time::deltaTime());
    // With a duration of 0.5 and 0.2 seconds left, t is 0.6. Once the countdown reaches 0, t stays
    // at 1 and holds the target.
    const float t = m_curLerpDuration == 0.0f ? 0.0f : 1.0f - m_lerpCD / m_curLerpDuration;
    m_currentColor = engine::Color::Lerp(m_origColor, m_targetColor, t);
    if (m_currentColor != m_lastColor) {
        SetAllColor(m_currentColor);
    }
}

// --- LetterBold

LetterBold::LetterBold() {
    KESTROW_PATCHABLE_CONSTRUCTOR(LetterBold);
}

}  // namespace kestrow::ui
