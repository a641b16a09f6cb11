/*
 * Runs a chest opening from its payload to the final row of rewards. OpenChestModule keeps the
 * current payload and a queue of later ones, and hands count, index and content to OpenChestView.
 * The view loads the chest model and runs three countdowns in OnUpdate: one before the first
 * reward, one before colider appears and one before the goods event goes out. Each click moves the
 * index on and OpenChestItem redraws its single card, until an index past the last reward brings
 * up the row. Closing runs the payload's callback and then opens the next waiting payload.
 */
#include "hall/shell/OpenChestModule.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/text/LT.h"
#include "app/ui/UIColors.h"
#include "app/util/SceneObjectHelper.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/AccessoryData.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"
#include "data/profession/ProfessionData.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/events/EventManager.h"
#include "hall/shell/PowerText.h"
#include "ui/UIAnimator.h"

namespace kestrow::hall {
namespace {

void SetSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

// A bar filling from empty to `fill` beside its number rolling from 0 to `value`.
void RollProgress(const engine::Handle<ui::TweenSlider>& slider, float fill,
                  const engine::Handle<ui::JumpingText>& number, std::int64_t value) {
    if (ui::TweenSlider* bar = slider.Get()) {
        bar->SetSlider(0.0f, fill);
    }
    if (ui::JumpingText* text = number.Get()) {
        text->SetText(0.0f, static_cast<float>(value));
    }
}

// Chest events carry their numbers as text, so a listener must read a string from the body.
void SendChestEvent(const framework::Context& context, std::string_view name, std::string body) {
    if (framework::EventManager* bus = context.events()) {
        bus->Send(name, framework::Body(std::move(body)));
    }
}

// Gun colours by quality: gradient top, bottom and glow. Qualities above the table take its
// last row.
struct GunColors {
    std::string_view top;
    std::string_view bottom;
    std::string_view glow;
};
// Indexed by quality after a clamp to 0..4 in FillGun, so the table size and that clamp must
// change together.
constexpr std::array<GunColors, 5> kGunColors{{
    {"ffffff", "ffffff", "ffffff"},
    {"e5e9e9", "b3babd", "eaeeef"},
    {"f1ffef", "b1feba", "85ff94"},
    {"bdf9ff", "76dbfc", "bcedfd"},
    {"d0caff", "b291ef", "dad3ff"},
}};

// How many pieces of the chip's suit the profession carrying it holds: the carrying
// profession's chips of the same suit, this one included (0 when nobody carries it).
int SuitSlotCount(const data::AccessoryData& chip) {
    const data::IProfessionStore* store = data::ProfessionStore();
    const std::int32_t carrier = chip.equipedProfessionID();
    if (store == nullptr || carrier <= 0) {
        return 0;
    }
    int count = 0;
    for (const auto& other : store->GetSortedAccessories()) {
        if (other && other->suitID() == chip.suitID() && other->equipedProfessionID() == carrier) {
            ++count;
        }
    }
    // The cap keeps the bar's fill in FillChip from passing 1: five matching chips on one carrier
    // count as 3.
    return std::min(count, OpenChestItem::MAX_SLOTS);
}

}  // namespace

void OpenChestTweenManager::SetTween() {
    // One card serves all rewards, so its animations must be restarted each time to play again.
    for (auto* tween : gameObject().GetComponentsInChildren<engine::tween::TweenAnimation>(true)) {
        tween->DORestart();
    }
}

// The fragment test must come before the plain item test, because a fragment also answers isItem
// and would otherwise land in the item panel. Null means either an unmatched kind or a kind whose
// panel handle is empty; SetData treats both alike.
OpenChestItem::KindPanel* OpenChestItem::PanelFor(const data::GoodsData& goods) {
    if (goods.isGun()) {
        return gun.Get();
    }
    if (goods.isAccessory()) {
        return chip.Get();
    }
    if (goods.isProfessionExp()) {
        return profExp.Get();
    }
    if (goods.isItem() && goods.isFragment()) {
        return fragment.Get();
    }
    if (goods.isCurrency()) {
        return currency.Get();
    }
    if (goods.isGunPart()) {
        return gunPart.Get();
    }
    if (goods.isItem()) {
        return item.Get();
    }
    return nullptr;
}

void OpenChestItem::HideAll() {
    for (const auto* panel : {&gun, &chip, &profExp, &fragment, &currency, &gunPart, &item}) {
        if (KindPanel* shown = panel->Get()) {
            shown->gameObject().SetActive(false);
        }
    }
}

// The card is reused, so old panels are hidden before the new one is chosen. The shared widgets
// are filled first and the kind's own method runs last, because it overwrites some of them: a gun
// replaces the icon and background, profession exp also the name and count.
void OpenChestItem::SetData(const data::GoodsData* goods) {
    if (goods == nullptr) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    SetShown(goodsEffectBack.Get(), !goods->isGun());
    SetShown(goodsEffectFront.Get(), !goods->isGun());
    HideAll();
    KindPanel* panel = PanelFor(*goods);
    if (panel == nullptr) {
        return;
    }
    panel->gameObject().SetActive(true);
    SetText(panel->name, goods->name());
    SetSprite(panel->icon, goods->icon());
    SetSprite(panel->qualityBg, goods->newQualityBg());
    if (panel == currency.Get() || panel == item.Get()) {
        SetText(panel->count, std::to_string(goods->amount()));
    } else {
        SetText(panel->count, goods->xamount());
    }
    if (panel == gun.Get()) {
        FillGun(*goods, *panel);
    } else if (panel == chip.Get()) {
        FillChip(*goods);
    } else if (panel == profExp.Get()) {
        FillProfessionExp(*goods, *panel);
    } else if (panel == fragment.Get()) {
        FillFragment(*goods);
    }
}

void OpenChestItem::FillGun(const data::GoodsData& goods, KindPanel& panel) {
    // Null when the goods is not a GunData. Stars, quality and colours come from the base type and
    // are still drawn, while the maximum stars and the power keep their earlier content.
    const auto* data = dynamic_cast<const data::GunData*>(&goods);
    SetSprite(panel.icon, goods.image());
    SetSprite(panel.qualityBg, fmt::format("gun_quality_bg_{}", goods.quality()));
    if (ui::UIRepeat* stars = gunStar.Get()) {
        stars->SetRepeatCount(std::clamp(goods.stage(), 0, GoodsItem::kMaxStars));
    }
    if (ui::UIRepeat* stars = maxGunStar.Get(); stars != nullptr && data != nullptr) {
        stars->SetRepeatCount(std::clamp(data->maxStage(), 0, GoodsItem::kMaxStars));
    }
    if (data != nullptr) {
        SetText(power, GunPowerText(data->GetPower()));
    }
    // Entry q stands for quality q + 1, so quality 3 shows only entry 2, and a quality outside the
    // list hides them all.
    for (std::size_t q = 0; q < gunQualities.size(); ++q) {
        SetShown(gunQualities[q].Get(), static_cast<int>(q) + 1 == goods.quality());
    }
    const GunColors& colors = kGunColors[static_cast<std::size_t>(std::clamp(goods.quality(), 0, 4))];
    if (ui::Gradient* gradient = gunGradient.Get()) {
        gradient->SetVertical(app::UIColors::FormatColor(colors.top),
                              app::UIColors::FormatColor(colors.bottom));
    }
    if (ui::TextGlow* shine = glow.Get()) {
        shine->SetGlowColor(app::UIColors::FormatColor(colors.glow));
    }
}

void OpenChestItem::FillChip(const data::GoodsData& goods) {
    const auto* data = dynamic_cast<const data::AccessoryData*>(&goods);
    if (data == nullptr) {
        return;
    }
    SetSprite(chipIconBg, data->iconBg());
    SetSprite(chipType, data->typeIcon());
    SetText(chipLevel, app::LT::GetText("GENRAL_LEVEL_DOT") + std::to_string(goods.level()));
    const int slots = SuitSlotCount(*data);
    // Two chips of the suit on the carrier fill the bar to 2 / 3 while the number rolls to 2.
    // Without the casts the integer division would give 0.
    RollProgress(chipSuitSlider, static_cast<float>(slots) / static_cast<float>(MAX_SLOTS), sliderText_Chip,
                 slots);
}

void OpenChestItem::FillProfessionExp(const data::GoodsData& goods, KindPanel& panel) {
    SetSprite(panel.qualityBg, "common_gun_bg_blue");
    SetText(panel.count, fmt::format("+{}", goods.amount()));
    const data::IProfessionStore* store = data::ProfessionStore();
    // For profession exp the goods id is a profession id. If no profession is found, the name and
    // icon from SetData stay and the bar is left alone.
    const data::ProfessionData* profession = store != nullptr ? store->GetData(goods.id()) : nullptr;
    if (profession == nullptr) {
        return;
    }
    SetText(panel.name, profession->name());
    SetSprite(panel.icon, profession->icon());
    const std::int64_t levelExp = profession->levelExp();
    const std::int32_t nextLevelExp = profession->nextLevelExp();
    RollProgress(profExpSlider,
                 nextLevelExp > 0 ? static_cast<float>(levelExp) / static_cast<float>(nextLevelExp) : 0.0f,
                 sliderText_ProfExp, levelExp);
    SetShown(updateTag.Get(), levelExp >= nextLevelExp);
}

void OpenChestItem::FillFragment(const data::GoodsData& goods) {
    const auto* data = dynamic_cast<const data::GunPartFragmentData*>(&goods);
    // Other goods types give a cost of 0, which leaves the bar empty but still rolls the number.
    // The bar measures all that is owned, not the amount in this reward: 30 owned at a cost of 40
    // fills 0.75.
    const std::int32_t cost = data != nullptr ? data->costFragmentNumber() : 0;
    const std::int64_t owned = goods.ownAmount();
    RollProgress(fragmentSlider, cost > 0 ? static_cast<float>(owned) / static_cast<float>(cost) : 0.0f,
                 sliderText_fragment, owned);
}

void OpenChestView::RemapReferences(const engine::InstantiateMap& map) {
    // Each widget handle goes through the map so that a copied view refers to its own widgets; a
    // new handle field needs a line here too.
    chestRoot = map.Remap(chestRoot);
    items = map.Remap(items);
    redDotCount = map.Remap(redDotCount);
    redDotObj = map.Remap(redDotObj);
    item = map.Remap(item);
    rewardsAllObj = map.Remap(rewardsAllObj);
    rewardItemObj = map.Remap(rewardItemObj);
    tweenManager = map.Remap(tweenManager);
    colider = map.Remap(colider);
}

int OpenChestView::RewardQuality(const data::GoodsData& goods) {
    KESTROW_PATCHABLE_STATIC(OpenChestView, RewardQuality, goods);
    return goods.isProfessionExp() ? PROFESSION_EXP_DEFAULT_QUALITY : goods.quality();
}

// Null covers missing content, the initial index -1 and the index past the last reward, so callers
// need no range check. The pointer is borrowed from m_content and must not be kept beyond it.
const data::GoodsData* OpenChestView::GoodsAt(int index) const {
    if (!m_content || index < 0 || index >= static_cast<int>(m_content->goods.goods().size())) {
        return nullptr;
    }
    return m_content->goods.goods()[static_cast<std::size_t>(index)].get();
}

void OpenChestView::SetCount(int count) {
    KESTROW_PATCHABLE(OpenChestView, SetCount, count);
    m_redCount = count;
    SetText(redDotCount, std::to_string(count));
}

void OpenChestView::SetIndex(int index) {
    KESTROW_PATCHABLE(OpenChestView, SetIndex, index);
    m_index = index;
}

// The caller sets count and index first, since SetCount here only rewrites the number already
// held. The model wait does not depend on the load, so the first reward appears after 3 seconds
// even if the model is late or missing. The other two waits are switched off so that none left
// from an earlier chest can fire.
void OpenChestView::SetContent(int chestLv, data::OpenChestPtr goods) {
    KESTROW_PATCHABLE(OpenChestView, SetContent, chestLv, goods);
    m_chestLevel = chestLv;
    m_content = std::move(goods);
    SetShown(rewardItemObj.Get(), false);
    SetShown(rewardsAllObj.Get(), false);
    SetShown(redDotObj.Get(), true);
    SetCount(m_redCount);
    LoadModel(fmt::format(fmt::runtime(CHEST_PATH_FORMAT), chestLv));
    m_modelWait = kModelWait;
    m_clickWait = -1.0f;
    m_qualityWait = -1.0f;
    SetShown(colider.Get(), false);
}

void OpenChestView::DestroyModel() {
    KESTROW_PATCHABLE(OpenChestView, DestroyModel);
    // Raised even when no model is up, since a load may still be under way; its callback then
    // finds a different number and discards its model.
    ++m_loadGeneration;
    if (engine::GameObject* model = m_chestObj.Get()) {
        engine::Object::DestroyImmediate(model);
    }
    m_chestObj = {};
}

void OpenChestView::LoadModel(const std::string& path) {
    KESTROW_PATCHABLE(OpenChestView, LoadModel, path);
    DestroyModel();
    app::ResourceManager* loader = app::FindFace<app::ResourceManager>();
    if (loader == nullptr || !chestRoot) {
        return;
    }
    // Read after DestroyModel has raised it; a value taken earlier would make this load reject its
    // own model.
    const std::uint32_t generation = m_loadGeneration;
    // The callback holds a handle instead of a bare pointer, because the view may be gone when the
    // model arrives.
    const engine::Handle<OpenChestView> self(this);
    app::SceneObjectHelper::AddChildAsync<engine::Transform>(
        *loader, chestRoot, path,
        framework::Callback<engine::Transform*>([self, generation](engine::Transform* arrived) {
            OpenChestView* view = self.Get();
            if (arrived == nullptr) {
                return;
            }
            engine::GameObject& model = arrived->gameObject();
            // A model of an earlier opening, or one arriving after the close, is not shown.
            if (view == nullptr || generation != view->m_loadGeneration) {
                engine::Object::Destroy(&model);
                return;
            }
            view->m_chestObj = engine::Handle<engine::GameObject>(&model);
            app::SceneObjectHelper::ChangeLayer(&model, view->chestRoot->gameObject().layer(), {}, true);
            if (auto* animator = model.GetComponentInChildren<engine::animation::Animator>(true)) {
                auto& trigger = animator->gameObject().AddComponent<ui::UIAnimator>();
                trigger.Trigger("Play");
            }
        }),
        true);
}

void OpenChestView::PlayEffect() {
    KESTROW_PATCHABLE(OpenChestView, PlayEffect);
    const data::GoodsData* goods = GoodsAt(m_index);
    // Quality 3 sends 1 (normal) and quality 4 sends 2 (special). Profession exp counts as 3 and a
    // missing reward as 0, so both are normal.
    const int quality = goods != nullptr ? RewardQuality(*goods) : 0;
    const auto type = quality < QUALITY_SPILT ? OpenChestQualityType::normal : OpenChestQualityType::special;
    SendChestEvent(context(), app::event::names::OpenChestEvent::OPEN_CHEST,
                   std::to_string(static_cast<int>(type)));
}

// Shows the reward at m_index, so SetIndex must come first. OPEN_CHEST goes out at once and the
// goods event 0.3 seconds later; another reward within that time restarts the wait, and the
// earlier goods event is not sent.
void OpenChestView::SetReward() {
    KESTROW_PATCHABLE(OpenChestView, SetReward);
    SetShown(rewardsAllObj.Get(), false);
    SetShown(redDotObj.Get(), true);
    SetCount(m_redCount);
    SetShown(rewardItemObj.Get(), true);
    if (OpenChestItem* card = item.Get()) {
        card->SetData(GoodsAt(m_index));
    }
    if (OpenChestTweenManager* tweens = tweenManager.Get()) {
        tweens->SetTween();
    }
    m_qualityWait = kQualityWait;
    PlayEffect();
}

void OpenChestView::SetAllGains() {
    KESTROW_PATCHABLE(OpenChestView, SetAllGains);
    SetShown(rewardItemObj.Get(), false);
    SetShown(redDotObj.Get(), false);
    SetShown(rewardsAllObj.Get(), true);
    if (GoodsItemGroup* row = items.Get()) {
        row->SetData(m_content ? &m_content->goods : nullptr);
    }
}

void OpenChestView::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    // A negative wait is switched off. The order of the blocks matters: waits started in this one
    // already count down in the same frame, so with a frame of 0.02 seconds the click wait drops
    // from 0.5 to 0.48 at once.
    if (m_modelWait >= 0.0f && (m_modelWait -= dt) <= 0.0f) {
        m_modelWait = -1.0f;
        // The size is cast before the subtraction, because an unsigned 0 - 1 would wrap to a huge
        // number. Five rewards leave 4 after the first, and an empty chest gives 0.
        SetCount(std::max(0, static_cast<int>(goodsCount()) - 1));
        SetReward();
        m_clickWait = kClickWait;
    }
    if (m_clickWait >= 0.0f && (m_clickWait -= dt) <= 0.0f) {
        m_clickWait = -1.0f;
        SetShown(colider.Get(), true);
    }
    if (m_qualityWait >= 0.0f && (m_qualityWait -= dt) <= 0.0f) {
        m_qualityWait = -1.0f;
        // Looked up when the wait ends, so no goods event is sent if a click has already moved
        // past the last reward.
        if (const data::GoodsData* goods = GoodsAt(m_index)) {
            SendChestEvent(context(), app::event::names::OpenChestEvent::OPEN_CHEST_GOODS,
                           std::to_string(RewardQuality(*goods)));
        }
    }
}

void OpenChestView::OnDisable() {
    // Stops the waits, and DestroyModel makes any load still under way stale, so nothing of this
    // chest turns up after the view is disabled.
    m_modelWait = m_clickWait = m_qualityWait = -1.0f;
    DestroyModel();
}

void OpenChestModule::OnInit() {
    KESTROW_PATCHABLE(OpenChestModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickChest", [this](framework::UIArgs) { OnClickChest(); });
    RegisterUIHandler("OnClickClose", [this](framework::UIArgs) { OnClickClose(); });
}

void OpenChestModule::Open(const framework::Body& data) {
    KESTROW_PATCHABLE(OpenChestModule, Open, data);
    // While a chest is open the base Open is not called. A body of another type makes this form of
    // any_cast return null instead of throwing, and it is dropped, as is an empty pointer.
    if (IsActive()) {
        if (const auto* payload = std::any_cast<data::OpenChestPtr>(&data); payload != nullptr && *payload) {
            m_waiting.push_back(*payload);
        }
        return;
    }
    StackMediator::Open(data);
}

void OpenChestModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    const auto* payload = std::any_cast<data::OpenChestPtr>(&data);
    if (payload == nullptr || !*payload) {
        // The module stays open without a payload, but with m_evt empty OnClickChest does nothing.
        m_evt.reset();
        return;
    }
    m_evt = *payload;
    if (OpenChestView* view = innerView()) {
        view->SetCount(static_cast<int>(m_evt->goods.goods().size()));
        view->SetIndex(0);
        view->SetContent(m_evt->chestLevel, m_evt);
    }
}

void OpenChestModule::OnClickChest() {
    KESTROW_PATCHABLE(OpenChestModule, OnClickChest);
    OpenChestView* view = innerView();
    if (view == nullptr || !m_evt) {
        return;
    }
    const int n = static_cast<int>(m_evt->goods.goods().size());
    // With 3 rewards, starting at index 0, the clicks lead to index 1 with 1 left, index 2 with 0
    // left, then index 3, which shows the whole row. Index and count are set before SetReward
    // because it reads both.
    const int index = view->index() + 1;
    view->SetIndex(index);
    view->SetCount(std::max(0, n - index - 1));
    if (index >= n) {
        view->SetAllGains();
    } else {
        view->SetReward();
    }
}

void OpenChestModule::OnClickClose() {
    KESTROW_PATCHABLE(OpenChestModule, OnClickClose);
    Close();
}

void OpenChestModule::RefreshUI() {
    KESTROW_PATCHABLE(OpenChestModule, RefreshUI);
    Invalidate();
}

void OpenChestModule::OnClosed() {
    // Taken out of m_evt before the callback, so code run by it finds no current chest here, while
    // the local keeps the payload alive until this method ends.
    const data::OpenChestPtr closed = std::move(m_evt);
    m_evt.reset();
    if (closed && closed->onCloseCallback) {
        closed->onCloseCallback();
    }
    StackMediator::OnClosed();
    // The military level-up pop-up's own check belongs to the missions area.
    if (!m_waiting.empty()) {
        // One payload is taken per close, oldest first: with two waiting, the second has to wait
        // until the first has closed.
        const data::OpenChestPtr next = m_waiting.front();
        m_waiting.pop_front();
        Open(framework::Body(next));
    }
}

}  // namespace kestrow::hall
