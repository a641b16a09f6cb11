#pragma once
// Small components beside a text or a graphic: a marquee for texts wider than their view, a
// typewriter reveal, a scrambled text tween, the widest of a set of texts, a rectangle that fits a
// text, and a graphic colour fade.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrow::ui {

// Scrolls its text left from `startPos` until its end is in the view, waits, jumps back, waits
// and repeats; a text that fits makes the same cycle without moving. A speed of 0 or below jumps
// to the end at once.
class MarqueeText : public engine::Cloneable<MarqueeText> {
public:
    MarqueeText();

    engine::Vector2 startPos;
    float viewWidth = 200.0f;
    float startDelay = 1.0f;
    float endDelay = 1.0f;
    float moveSpeed = 30.0f;

    // Recomputes the end, stops the rectangle's tweens and starts the cycle from the start.
    void ResetMove();
    engine::Vector2 endPos() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartMove();
    void WaitAtEnd();

    engine::Handle<engine::ui::Text> m_text;
    engine::Handle<engine::ui::RectTransform> m_rect;
    engine::Vector2 m_endPos;
    std::string lastText;
    engine::tween::Tween m_tween;
};

// Typewriter: shows one more character of its text each time more than `m_timeSpace` seconds
// have passed; every UTF-16 unit counts, markup included. Before the first start nothing shows.
class TyperEffect : public engine::Cloneable<TyperEffect, engine::ui::BaseMeshEffect> {
public:
    TyperEffect();

    float m_timeSpace = 0.1f;

    void StartTweenString(std::string_view str);
    // The characters shown so far stay shown.
    void StopTweenString();
    int shownCount() const;
    bool isRunning() const;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

protected:
    void Awake() override;
    void Update() override;

private:
    int m_num{0};
    float m_timeCount{0.0f};
    bool isStartShow{false};
    std::string m_showString;
    int m_showLength{0};
    engine::Handle<engine::ui::Text> m_text;
};

// After `interval` seconds, tweens its text to a new string over `duration`, the places not yet
// reached showing random characters.
class TweenText : public engine::Cloneable<TweenText> {
public:
    TweenText();

    float duration = 1.5f;
    float interval = 0.5f;

    void StartTweenString(std::string_view str);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::ui::Text> m_text;
    bool isStartShow{false};
    float m_triggerTime{0.0f};
    std::string m_showString;
};

// The widest active text under a root.
class GetMaxWidthText : public engine::Cloneable<GetMaxWidthText> {
public:
    GetMaxWidthText();

    engine::Handle<engine::Transform> targetRoot;

    // Every text under the root, inactive ones included.
    void FindTexts();
    // The active and enabled text of the largest preferred width above 0 (the first of equals).
    engine::ui::Text* maxWidthText() const;

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<engine::ui::Text>> m_texts;
};

// Sizes (and places) its rectangle to fit a text, each frame.
class AutoResize : public engine::Cloneable<AutoResize> {
public:
    enum class StretchType : std::int32_t { Horizontal = 0, Vertical = 1, Both = 2 };

    AutoResize();

    bool isUseMaxWidthText = false;
    bool resetPivot = true;
    bool isSetPos = true;
    engine::Handle<engine::ui::Text> referText;
    engine::Handle<GetMaxWidthText> maxWidthText;
    StretchType stretchType = StretchType::Horizontal;
    engine::Vector2 sizeOffset;
    engine::Vector2 posOffset;
    float minWidth = 0.0f;

    void ForceUpdate();
    engine::ui::Text* targetText() const;
    float targetWidth() const;
    float targetHeight() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    engine::Handle<engine::ui::RectTransform> m_rectTrans;
    engine::Vector2 m_rawPos;
    engine::Vector2 m_rawSize;
    bool isInit{false};
};

// Fades a graphic's colour or alpha to a target; a duration of 0 stays at the start colour
// (ResetColor is the immediate change).
class KWGraphicColor : public engine::Cloneable<KWGraphicColor> {
public:
    static constexpr float defaultDuration = 0.5f;

    KWGraphicColor();

    engine::Handle<engine::ui::Graphic> graphic;

    void LerpColor(const engine::Color& target, float duration);
    void LerpAlpha(float alpha, float duration);
    void ResetColor(const engine::Color& color);
    void SetAllColor(const engine::Color& color);
    engine::Color currentColor() const;

protected:
    void Update() override;

private:
    engine::Color m_origColor = engine::Color::white();
    engine::Color m_lastColor = engine::Color::white();
    engine::Color m_currentColor = engine::Color::white();
    engine::Color m_targetColor = engine::Color::white();
    float m_lerpCD{0.0f};
    float m_curLerpDuration{0.0f};
};

// A marker templates may hold; it has no data and no behaviour.
class LetterBold : public engine::Cloneable<LetterBold> {
public:
    LetterBold();
};

}  // namespace kestrow::ui
