#pragma once
// Components that keep a rectangle where it belongs: a popup pushed back inside the virtual
// screen with margins, a rectangle that follows another's position or size, and one that takes
// one of three preset positions by a reward count.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui {

class BoundInScreen : public engine::Cloneable<BoundInScreen> {
public:
    BoundInScreen();

    float marginLeft = 30.0f;
    float marginRight = 30.0f;
    float marginTop = 30.0f;
    float marginBottom = 30.0f;
    // Frame ends to wait before each check.
    int waitFramesDoBound = 0;

    void WaitFramesDoBound(int n);
    void DoBound();
    void Bound();

protected:
    void LateUpdate() override;

private:
    engine::ui::RectTransform* rectTrans();

    engine::Handle<engine::ui::RectTransform> m_rectTrans;
    engine::Vector3 m_lastPos;
    engine::Vector2 m_lastSize;
    // Frame ends each waiting check still has to wait.
    std::vector<int> m_waiting;
};

class RectTransformPosBind : public engine::Cloneable<RectTransformPosBind> {
public:
    RectTransformPosBind();

    engine::Handle<engine::ui::RectTransform> target;
    bool worldPos = false;

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Handle<engine::ui::RectTransform> m_self;
};

class RectTransformSizeBind : public engine::Cloneable<RectTransformSizeBind> {
public:
    RectTransformSizeBind();

    engine::Handle<engine::ui::RectTransform> src;
    engine::Handle<engine::ui::RectTransform> target;
    bool width = true;
    bool height = true;
    engine::Vector2 offset;
    engine::Vector2 min;

protected:
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;
};

class RectTransPosAdaptar : public engine::Cloneable<RectTransPosAdaptar> {
public:
    RectTransPosAdaptar();

    engine::Vector3 normalPos;
    engine::Vector3 singleReward;
    engine::Vector3 noneReward;

    int rewardCount() const;
    void SetRewardCount(int count);
    // Stores only.
    void SetCount(int count);
    void SetPos();
    void SetRectPos();

protected:
    void Awake() override;

private:
    engine::Handle<engine::ui::RectTransform> rect;
    int m_rewardCount = 0;
};

}  // namespace kestrow::ui
