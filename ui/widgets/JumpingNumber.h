#pragma once
// Two text animators beside the game's text: a number counted from a start to a target value in
// a fixed time, tinted while it counts; and a localised text followed by a cycling row of dots.

#include <string>

#include "app/text/GameText.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::ui {

class JumpingNumber : public engine::Cloneable<JumpingNumber> {
public:
    JumpingNumber();

    int startNumber = 0;
    int targetNumber = 0;
    float duration = 0.5f;
    std::string format = "{0}";
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color increaseColor{0, 1, 0, 1};
    engine::Color decreaseColor{1, 0, 0, 1};
    bool jumping = true;
    // Reset before the next step.
    bool reset = false;

    void Play(int start, int target);
    // Nothing without a text; the text's counter is added when it has none.
    static void Play(app::GameText* text, int start, int target, float duration,
                     const engine::Color& normalColor, const engine::Color& increaseColor,
                     const engine::Color& decreaseColor, const std::string& format);
    static void Play(app::GameText* text, int start, int target, float duration, const std::string& format);
    void Reset();
    void SetText(int n);
    float currentNumber() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Show(int n, const engine::Color& color);

    engine::Handle<app::GameText> m_text;
    float m_currentNumber{0.0f};
};

class TextWithDotMove : public engine::Cloneable<TextWithDotMove> {
public:
    TextWithDotMove();

    float dotInteval = 0.5f;
    int count = 3;
    char character = '.';
    // Missing dots show as spaces so the text keeps its width.
    bool emptyWithWhiteSpace = true;
    // The text key.
    std::string text;

    void RefreshText();
    int curDotCount() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::string m_text;
    int m_curDotCount{0};
    engine::Handle<app::GameText> m_textComp;
    float m_curTime{0.0f};
    std::string m_shown;
};

}  // namespace kestrow::ui
