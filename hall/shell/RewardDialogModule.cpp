/*
 * Shows one reward payload at a time and queues those that arrive meanwhile. Open either starts
 * the dialog or appends to m_waiting; OnOpen checks the payload, hands it to the view and passes
 * its goods to CurrencyFlyManager; OnClosed runs the payload's callback, plays the effects and
 * opens the next in line. The view draws from the payload it holds, and its size test picks
 * between grid and list.
 */
#include "hall/shell/RewardDialogModule.h"

#include "app/text/LT.h"
#include "framework/log/LogComponent.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shell/GoodsItem.h"

namespace kestrow::hall {
namespace {}  // namespace

void RewardDialogView::SetContent(data::RewardDialogPtr evt) {
    KESTROW_PATCHABLE(RewardDialogView, SetContent, evt);
    m_data = std::move(evt);
    Invalidate();
}

// With the default threshold of 7, seven goods still use the grid and eight switch to the list; no
// payload counts as small.
bool RewardDialogView::IsLarge() const {
    KESTROW_PATCHABLE(RewardDialogView, IsLarge);
    return m_data && static_cast<int>(m_data->data.goods().size()) > bigSizeThreshold;
}

void RewardDialogView::OnRefresh() {
    if (!m_data) {
        return;
    }
    SetText(title,
            m_data->title.empty() ? app::LT::GetText(data::RewardDialog::kDefaultTitle) : m_data->title);
    SetText(subTitle, m_data->subTitle);
    // Tested once, so both radios and the choice of group below agree; index 1 selects the large
    // layout.
    const bool large = IsLarge();
    if (ui::RadioObjects* radio = groupRadio.Get()) {
        radio->Radio(large ? 1 : 0);
    }
    if (ui::RadioRectTransform* frame = bigSizeRadio.Get()) {
        frame->Radio(large ? 1 : 0);
    }
    const auto fill = [](int, GoodsItem& item, const data::GoodsPtr& goods) { item.SetData(goods); };
    const std::vector<data::GoodsPtr>& goods = m_data->data.goods();
    if (large) {
        if (ui::ListLayoutGroup* list = listGroup.Get()) {
            if (GoodsItem* templ = listItemTemplate.Get()) {
                list->SetData<GoodsItem>(*templ, goods, fill);
            } else {
                list->SetData<GoodsItem>(goods, fill);
            }
        }
    } else if (ui::GridLayoutGroup* grid = simpleGroup.Get()) {
        grid->SetData<GoodsItem>(&goods, fill);
    }
}

void RewardDialogModule::OnInit() {
    KESTROW_PATCHABLE(RewardDialogModule, OnInit);
    UIMediator::OnInit();
    RegisterUIHandler("OnClickOK", [this](framework::UIArgs) { OnClickOK(); });
    RegisterUIHandler("OnClickContinue", [this](framework::UIArgs) { OnClickContinue(); });
}

void RewardDialogModule::Open(const framework::Body& data) {
    KESTROW_PATCHABLE(RewardDialogModule, Open, data);
    // A null payload or one of another type is dropped here without a log, since OnOpen, which
    // reports them, is not reached.
    if (IsActive()) {
        if (const auto* payload = std::any_cast<data::RewardDialogPtr>(&data);
            payload != nullptr && *payload) {
            m_waiting.push_back(*payload);
        }
        return;
    }
    UIMediator::Open(data);
}

void RewardDialogModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    // Cleared ahead of the checks, so a rejected payload leaves OnClosed no callback from an
    // earlier reward.
    m_dialogEvt.reset();
    if (!data.has_value()) {
        framework::LogComponent::LogException(nullptr, kNullPayload);
        return;
    }
    const auto* payload = std::any_cast<data::RewardDialogPtr>(&data);
    if (payload == nullptr) {
        framework::LogComponent::LogException(nullptr, kWrongPayload);
        return;
    }
    if (!*payload) {
        framework::LogComponent::LogException(nullptr, kNullPayload);
        return;
    }
    m_dialogEvt = *payload;
    if (RewardDialogView* view = innerView()) {
        view->SetContent(m_dialogEvt);
    }
    CurrencyFlyManager::Add(context(), &m_dialogEvt->data);
}

void RewardDialogModule::OnClosed() {
    // The local keeps the payload alive through the callback while the member is already empty.
    const data::RewardDialogPtr closed = std::move(m_dialogEvt);
    m_dialogEvt.reset();
    if (closed && closed->onCloseCallback) {
        closed->onCloseCallback();
    }
    UIMediator::OnClosed();
    CurrencyFlyManager::Play(context(), nullptr);
    // The military level-up pop-up's own check belongs to the missions area.
    if (!m_waiting.empty()) {
        // Copied out before pop_front destroys the element. One entry is taken per close: with B
        // and C waiting behind A, closing A opens B and leaves C queued.
        const data::RewardDialogPtr next = m_waiting.front();
        m_waiting.pop_front();
        Open(framework::Body(next));
    }
}

void RewardDialogModule::OnClickOK() {
    KESTROW_PATCHABLE(RewardDialogModule, OnClickOK);
    Close();
}

void RewardDialogModule::OnClickContinue() {
    KESTROW_PATCHABLE(RewardDialogModule, OnClickContinue);
    Close();
}

}  // namespace kestrow::hall
