// The roll group of hint items on the manual clock: which slot a priority earns in a full stack,
// dropping and queueing, permanent items and removal by id, life times and fades, reuse of
// instances by item type, a reused slot that keeps no fade of its last item, and rows that outlive
// their group, and a reserved stack that takes no tween beyond its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/widgets/RollGroup.h"

namespace kestrow::ui {
namespace {

using engine::ui::RectTransform;

class HintItem : public engine::Cloneable<HintItem> {
public:
    std::string text;
};
class BadgeItem : public engine::Cloneable<BadgeItem> {};

class RollGroupTest : public engine::ui::testing::UiTest {
protected:
    RollGroupTest()
        : group(Child("Group", {100, 100}).gameObject().AddComponent<RollGroup>()),
          hint(Child("HintTemplate", {100, 20}).gameObject().AddComponent<HintItem>()),
          badge(Child("BadgeTemplate", {100, 20}).gameObject().AddComponent<BadgeItem>()) {
        group.cellSize = {0, 30, 0};
    }

    int AddHint(int priority, bool permanent = false, std::string text = "hint") {
        return group.Add<HintItem, std::string>(
            &hint, std::move(text), [](HintItem& item, const std::string& t) { item.text = t; }, priority,
            permanent);
    }
    int AddBadge(int priority) { return group.Add<BadgeItem, int>(&badge, 0, nullptr, priority, false); }
    std::vector<int> Sequences() const {
        std::vector<int> out;
        for (const auto& item : group.items()) {
            out.push_back(item.sequence);
        }
        return out;
    }
    const RollGroup::RollItem* Find(int id) const {
        for (const auto& item : group.items()) {
            if (item.sequence == id) {
                return &item;
            }
        }
        return nullptr;
    }
    bool Shown(int id) const {
        const auto* item = Find(id);
        return item != nullptr && item->transform->gameObject().activeSelf() && !item->isFinished;
    }

    RollGroup& group;
    HintItem& hint;
    BadgeItem& badge;
};

TEST_F(RollGroupTest, AFullStackGivesANewItemTheSlotItsPriorityEarns) {
    struct Case {
        std::vector<int> shown;
        int priority;
        std::vector<int> order;  // sequences by slot afterwards; the new item is 4
    };
    const Case cases[] = {
        // Equal priorities: the oldest is replaced, the new one enters slot 0.
        {{0, 0, 0}, 0, {4, 3, 2}},
        // The walk from the end finds the older priority-0 item first; the new item sits before
        // the older priority-1 one.
        {{0, 0, 1}, 1, {2, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        RollGroup& fresh = Child("Fresh", {100, 100}).gameObject().AddComponent<RollGroup>();
        std::vector<int> ids;
        for (int p : c.shown) {
            ids.push_back(fresh.Add<HintItem, int>(&hint, 0, nullptr, p, false));
        }
        EXPECT_EQ((fresh.Add<HintItem, int>(&hint, 0, nullptr, c.priority, false)), 4);
        std::vector<int> order;
        for (const auto& item : fresh.items()) {
            order.push_back(item.sequence);
            EXPECT_EQ(item.curIndex, static_cast<int>(order.size()) - 1);
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(RollGroupTest, AnItemThatFindsNoSlotIsDroppedOrShownWhenASlotFrees) {
    for (int id : {AddHint(2), AddHint(2), AddHint(2)}) {
        EXPECT_TRUE(Shown(id));
    }
    EXPECT_EQ(AddHint(1), 4);  // the id is given out, but nothing shows it
    EXPECT_EQ(Sequences(), (std::vector<int>{3, 2, 1}));
    group.RemoveItem(4);
    EXPECT_EQ(Sequences(), (std::vector<int>{3, 2, 1}));

    group.laterWhenFull = true;
    EXPECT_EQ(AddHint(1, false, "later"), 5);
    EXPECT_EQ(group.queuedCount(), 1u);
    EXPECT_EQ(Find(5), nullptr);
    // Fade in 0.2 s, stay 1 s, fade out 0.2 s: the first disappearance lets the queued one in.
    harness.StepSeconds(1.5);
    EXPECT_EQ(group.queuedCount(), 0u);
    ASSERT_TRUE(Shown(5));
    EXPECT_EQ(Find(5)->transform->gameObject().GetComponent<HintItem>()->text, "later");
}

TEST_F(RollGroupTest, PermanentItemsStayUntilRemovedAndTheOthersMoveDown) {
    int disappeared = 0;
    int allGone = 0;
    group.onItemDisappear = [&] { ++disappeared; };
    group.onAllDisappear = [&] { ++allGone; };
    const int kept = AddHint(0, true);
    const int brief = AddHint(1);
    harness.StepSeconds(2.0);
    EXPECT_TRUE(Shown(kept));
    EXPECT_FALSE(Shown(brief));
    EXPECT_EQ(disappeared, 1);
    EXPECT_EQ(allGone, 0);

    const int later = AddHint(1, true);
    harness.StepSeconds(0.5);
    EXPECT_EQ(Find(later)->curIndex, 1);
    group.RemoveItem(kept);
    EXPECT_FALSE(Shown(kept));
    EXPECT_EQ(Find(later)->curIndex, 0);
    harness.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Find(later)->transform->anchoredPosition().y, 0);
    group.RemoveItem(later);
    EXPECT_EQ(disappeared, 3);
    EXPECT_EQ(allGone, 1);
}

TEST_F(RollGroupTest, LifeTimesEndInAFadeAndCanBeRestarted) {
    const int id = AddHint(0);
    const auto alpha = [&] { return Find(id)->canvasGroup()->alpha(); };
    EXPECT_FLOAT_EQ(alpha(), 0);
    harness.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1);
    harness.StepSeconds(0.8);
    Find(id)->ResetLifeTime();  // a full life time again from here
    harness.StepSeconds(0.9);
    EXPECT_TRUE(Shown(id));
    harness.StepSeconds(1.0);
    EXPECT_FALSE(Shown(id));

    group.itemLifeTime = 0;
    const int stays = AddHint(0);
    harness.StepSeconds(5.0);
    EXPECT_TRUE(Shown(stays));
}

TEST_F(RollGroupTest, AReusedSlotKeepsNoFadeOfItsLastItem) {
    AddHint(0);
    AddHint(0);
    AddHint(0);
    harness.StepSeconds(1.3);  // every item is fading out
    const int replacement = AddHint(0, true);
    harness.StepSeconds(2.0);
    EXPECT_TRUE(Shown(replacement));
    EXPECT_FLOAT_EQ(Find(replacement)->canvasGroup()->alpha(), 1);
}

// A group's reserved tweens carry a full stack: hints arriving faster than their rows roll in,
// pushed mid-fade and fading out, take no tween record beyond them.
TEST_F(RollGroupTest, AReservedStackRollsAndFadesWithinItsTweens) {
    group.ReserveMotions();
    const std::size_t reserved = engine::Engine::Current().tweens().slotCount();
    for (int i = 0; i < 12; ++i) {
        AddHint(i % 2);
        harness.StepSeconds(0.1);
    }
    harness.StepSeconds(0.9);  // the first rows fade out while the last still roll
    AddHint(0);
    harness.StepSeconds(2.0);
    EXPECT_EQ(engine::Engine::Current().tweens().slotCount(), reserved);
}

// The rows outlive a group removed from its object: their pending fades end with the group and
// call nothing back, so a row stays as it was.
TEST_F(RollGroupTest, AGroupRemovedMidFadeLeavesItsRowsQuiet) {
    for (const double fadeIn : {0.1, 0.5}) {  // during the fade in, during the life time
        SCOPED_TRACE(fadeIn);
        RollGroup& fresh = Child("Fresh", {100, 100}).gameObject().AddComponent<RollGroup>();
        fresh.Add<HintItem, int>(&hint, 0, nullptr, 0, false);
        engine::GameObject& row = fresh.items()[0].transform->gameObject();
        harness.StepSeconds(fadeIn);
        const float alpha = row.GetComponent<engine::ui::CanvasGroup>()->alpha();
        engine::Object::DestroyImmediate(&fresh);
        harness.StepSeconds(3.0);
        EXPECT_TRUE(row.activeSelf());
        EXPECT_FLOAT_EQ(row.GetComponent<engine::ui::CanvasGroup>()->alpha(), alpha);
    }
}

TEST_F(RollGroupTest, InstancesAreParkedAndReusedByItemType) {
    group.maxItemCount = 1;
    const int first = AddHint(0);
    engine::GameObject* hintObject = &Find(first)->transform->gameObject();
    AddBadge(0);
    EXPECT_EQ(group.cachedCount(typeid(HintItem)), 1u);
    EXPECT_FALSE(hintObject->activeSelf());
    const int again = AddHint(0, false, "again");
    EXPECT_EQ(&Find(again)->transform->gameObject(), hintObject);
    EXPECT_EQ(hintObject->GetComponent<HintItem>()->text, "again");
    EXPECT_EQ(group.cachedCount(typeid(HintItem)), 0u);
    EXPECT_EQ(group.cachedCount(typeid(BadgeItem)), 1u);
}

TEST_F(RollGroupTest, AMissingTemplateChangesNothingAndTheContentSeesItsLiveSlot) {
    EXPECT_EQ((group.Add<HintItem, int>(nullptr, 0, nullptr, 0, false)), -1);
    EXPECT_EQ(group.curSequence(), 0);
    EXPECT_TRUE(group.items().empty());

    bool checked = false;
    const int id = group.Add<HintItem, int>(
        &hint, 7,
        [&](HintItem& item, const int&) {
            checked = item.gameObject().activeSelf() && group.items().size() == 1 &&
                      group.items()[0].transform.Get() == engine::ui::RectTransformOf(item.gameObject());
        },
        0, false);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(hint.gameObject().activeSelf());  // templates stay hidden
}

}  // namespace
}  // namespace kestrow::ui
