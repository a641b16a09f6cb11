/*
 * Shows modal dialogs on request: the module turns show and hide events into calls on its view,
 * and the view picks or creates a box and fills it from the request. A press travels back the
 * other way, from button listener to press handler to the request's callback, and then usually
 * shrinks the box away. Boxes stay in the view's list when hidden, so id and generation together
 * tell which request a box is serving. A box reaches sprites, toasts, currency pages and the
 * tutorial through the view that set it up, so that owner has to be in place before the rest of
 * the request is applied. Nothing can be shown until the box template has arrived.
 */
#include "app/modules/MessageBoxModule.h"

#include "app/base/TutorialPause.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "app/base/CurrencyPages.h"
#include "app/events/EventNames.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/GoodsList.h"
#include "app/ui/PriceButton.h"
#include "app/ui/Purse.h"
#include "app/ui/SpriteProxy.h"
#include "app/ui/Toast.h"
#include "app/ui/UIQualityTables.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/text/Format.h"

namespace kestrow::app {
namespace {

using engine::ui::TextAnchor;

// Text keys, not display text: the button setters pass them through LT::GetText when the request
// names no text of its own.
constexpr std::string_view kDefaultOK = "GENRAL_OK";
constexpr std::string_view kDefaultCancel = "GENRAL_CANCEL";

// A placeholder value as the text formatter takes it; a value of another type shows empty.
framework::FormatArg ToFormatArg(const std::any& value) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // the exact type without conversions. An unsigned int or a std::string_view therefore falls
    // through to the empty argument at the end, so a new placeholder type needs its own branch
    // here.
    if (const auto* s = std::any_cast<std::string>(&value)) {
        return framework::FormatArg(*s);
    }
    if (const auto* c = std::any_cast<const char*>(&value)) {
        return framework::FormatArg(*c);
    }
    if (const auto* i = std::any_cast<int>(&value)) {
        return framework::FormatArg(*i);
    }
    if (const auto* l = std::any_cast<std::int64_t>(&value)) {
        return framework::FormatArg(*l);
    }
    if (const auto* f = std::any_cast<float>(&value)) {
        return framework::FormatArg(*f);
    }
    if (const auto* d = std::any_cast<double>(&value)) {
        return framework::FormatArg(*d);
    }
    if (const auto* b = std::any_cast<bool>(&value)) {
        return framework::FormatArg(*b);
    }
    return framework::FormatArg();
}

// A button's description: shown only with a text.
void SetDescription(const engine::Handle<engine::ui::Text>& text, std::string_view desc) {
    if (engine::ui::Text* t = text.Get()) {
        t->gameObject().SetActive(!desc.empty());
        // A hidden description keeps its old text; the next non-empty key replaces it before
        // anyone sees it.
        if (!desc.empty()) {
            t->SetText(LT::GetText(desc));
        }
    }
}

// The request a show or hide event carries; null for any other body.
const event::MessageBox* RequestOf(const framework::Body& body) {
    // The body must hold a non-const event::MessageBox*. A request stored by value or as a pointer
    // to const does not match and gives null, which the module's handlers ignore.
    auto* const* request = std::any_cast<event::MessageBox*>(&body);
    return request != nullptr ? *request : nullptr;
}

// Decides the pivot of the message content: upper alignments hang it from its top edge, all others
// centre it.
bool IsUpper(TextAnchor alignment) {
    return alignment == TextAnchor::UpperLeft || alignment == TextAnchor::UpperCenter ||
           alignment == TextAnchor::UpperRight;
}

}  // namespace

// ---- MessageBox ----

framework::Context MessageBox::OwnerContext() const {
    // The handle is empty before the first SetUp, and it is looked up afresh on each call rather
    // than kept as a context.
    if (const MessageBoxView* owner = m_owner.Get()) {
        return owner->context();
    }
    return framework::ContextOf(*this);  // not set up yet: its client's
}

// Needs m_owner set first, since the buy button depends on the owner's purse. It also has to run
// before SetMessage, which reads the Seconds flag from m_style.
void MessageBox::SetStyle(Style style) {
    m_style = style;
    SetShown(btnClose.Get(), HasStyle(Style::Close));
    SetShown(btnCancel.Get(), HasStyle(Style::Cancel));
    SetShown(btnOK.Get(), HasStyle(Style::OK));
    // Without a purse a buy button could never succeed.
    SetShown(btnBuy ? &btnBuy->gameObject() : nullptr,
             HasStyle(Style::Buy) && Purse(OwnerContext().registryOrNull()) != nullptr);
}

void MessageBox::SetTitle(std::string_view titleKey) {
    engine::ui::SetText(title, titleKey.empty() ? std::string() : LT::GetText(titleKey));
}

// An empty key clears the message, which matters for a reused box that still holds the previous
// request's text.
void MessageBox::SetMessage(std::string_view messageKey, const std::vector<std::any>& param) {
    if (messageKey.empty()) {
        m_strMessage.clear();
    } else {
        std::vector<framework::FormatArg> args;
        args.reserve(param.size());
        for (const std::any& value : param) {
            args.push_back(ToFormatArg(value));
        }
        m_strMessage = LT::GetText(messageKey, std::span<const framework::FormatArg>(args));
    }
    // A new message restarts the count of seconds, also when it comes through UpdateTexts on a box
    // already showing.
    startTime = lastTime = engine::Time::time();
    if (HasStyle(Style::Seconds)) {
        ShowSeconds(0);
    } else {
        engine::ui::SetText(message, m_strMessage);
    }
}

// Builds on the stored m_strMessage rather than on the label's text, so the suffix is replaced and
// does not pile up: "Wait(1s)" is followed by "Wait(2s)".
void MessageBox::ShowSeconds(int seconds) {
    engine::ui::SetText(message, m_strMessage + fmt::format("({}s)", seconds));
}

// An empty key selects the default label, so a reused box does not keep the previous request's
// button text.
void MessageBox::SetBtnOKText(std::string_view text) {
    engine::ui::SetText(btnOKText, LT::GetText(text.empty() ? kDefaultOK : text));
}

void MessageBox::SetBtnCancelText(std::string_view text) {
    engine::ui::SetText(btnCancelText, LT::GetText(text.empty() ? kDefaultCancel : text));
}

void MessageBox::SetBtnOKDesc(std::string_view desc) {
    SetDescription(btnOKDesc, desc);
}

void MessageBox::SetBtnCancelDesc(std::string_view desc) {
    SetDescription(btnCancelDesc, desc);
}

void MessageBox::SetImage(std::string_view imageName) {
    SetShown(image ? &image->gameObject() : nullptr, !imageName.empty());
    // The same name keeps the sprite already held or still on its way. After a release m_imageName
    // is empty, so asking for no image twice also ends here.
    if (imageName == m_imageName) {
        return;
    }
    // The old sprite is given back under its old name, so this must come before m_imageName
    // changes.
    ReleaseImage();
    SpriteProxy* sprites = OwnerContext().get<SpriteProxy>();
    if (imageName.empty() || !image || sprites == nullptr) {
        return;
    }
    // Set only once a request is really made, so a non-empty m_imageName means there is something
    // to give back. If the sprite service was absent, the name stays empty and a later call with
    // the same name tries again.
    m_imageName = std::string(imageName);
    image->SetEnabled(false);  // hidden until the sprite arrives
    // Taken after ReleaseImage has raised the counter. If "A" is asked for at generation 1 and "B"
    // at generation 2, a late answer for "A" compares 1 with 2 and is dropped instead of covering
    // "B".
    const std::uint32_t generation = m_imageGeneration;
    sprites->GetSprite(
        this, m_imageName,
        [this, generation](const engine::ui::SpritePtr& sprite) {
            if (generation != m_imageGeneration || !image) {
                return;
            }
            image->SetSprite(sprite);
            // A null sprite leaves the image disabled instead of drawing an empty one.
            image->SetEnabled(sprite != nullptr);
        },
        0);
}

void MessageBox::ReleaseImage() {
    // Raised even when no name is held, so any answer still on its way is outdated from here on.
    ++m_imageGeneration;
    if (m_imageName.empty()) {
        return;
    }
    if (SpriteProxy* sprites = OwnerContext().get<SpriteProxy>()) {
        // Owner, name and last argument are the same as in the GetSprite call, so m_imageName may
        // only be cleared afterwards.
        sprites->RemoveSprite(this, m_imageName, 0);
    }
    m_imageName.clear();
    if (image) {
        image->SetSprite(nullptr);
    }
}

// Gives the sprite back when the box goes away, as no later SetImage will do it.
void MessageBox::OnDestroy() {
    ReleaseImage();
}

void MessageBox::SetGains(std::span<const message::GainModel> gains) {
    const bool hasGains = !gains.empty();
    SetTextArea(hasGains);
    SetShown(gainsGroup.Get(), hasGains);
    if (engine::GameObject* group = gainsGroup.Get()) {
        // An empty span is passed on as well, so the list is told when a reused box has no goods
        // this time.
        if (IGoodsList* list = FindGoodsList(*group)) {
            list->SetGains(gains);
        }
    }
}

void MessageBox::SetTextArea(bool isTop) {
    if (engine::ui::RectTransform* area = messageRootTrans.Get()) {
        // With goods the lower edge sits at 460 instead of 200, which frees 260 units below the
        // message for the goods list. The other three edges are the same in both cases.
        area->SetOffsetMin(isTop ? engine::Vector2(50, 460) : engine::Vector2(50, 200));
        area->SetOffsetMax(engine::Vector2(-50, -150));
    }
}

void MessageBox::SetTextAlignment(TextAnchor alignment) {
    if (engine::ui::Text* t = message.Get()) {
        t->SetAlignment(alignment);
    }
    if (engine::ui::RectTransform* content = messageContentTrans.Get()) {
        content->SetPivot(IsUpper(alignment) ? engine::Vector2(0.5f, 1.0f) : engine::Vector2(0.5f, 0.5f));
    }
    // The scroll waits for a later frame and is done in Update, because the content's size follows
    // from text that was only just set.
    m_scrollTopFrame = engine::Time::frameCount() + 1;
}

// Both values are kept in the box because the press comes later: OnBuy needs them when the buy
// button has no price component of its own.
void MessageBox::SetBuyContent(std::int32_t priceType, std::int64_t price) {
    m_priceType = priceType;
    m_price = price;
    // A buy button that shows its price also answers its press: OK when the player can pay.
    if (IPriceButton* button = btnBuy ? FindPriceButton(btnBuy->gameObject()) : nullptr) {
        button->ShowPrice(
            static_cast<CurrencyType>(priceType), price, [this] { OnOK(); },
            [this] { OnBuyNotEnough(m_priceType); });
    }
}

// The order counts. The owner comes first because the style and the image use its services, the
// style comes before the message and the buy content, and isSystem comes before Show, which sorts
// the box by it.
void MessageBox::SetUp(const event::MessageBox& request, MessageBoxView& owner) {
    m_owner = engine::Handle<MessageBoxView>(&owner);
    callBackHandler = request.callback;
    m_endsRun = request.endsRun;
    SetStyle(request.style);
    SetImage(request.imageName);
    m_isSystem = request.isSystem;
    SetTitle(request.title);
    SetMessage(request.message, request.placeHolder);
    SetBtnOKText(request.btnOKText);
    SetBtnCancelText(request.btnCancelText);
    SetBtnOKDesc(request.btnOKDesc);
    SetBtnCancelDesc(request.btnCancelDesc);
    // Without the Buy flag the previous price stays in the box, out of reach behind the hidden buy
    // button.
    if (HasStyle(Style::Buy)) {
        SetBuyContent(request.priceType, request.price);
    }
    Show();
    SetGains(request.gains);
    SetTextAlignment(request.textAlignment);
}

// Empty means "leave as it is" here, while in SetUp it means "clear" or "use the default". An
// update can therefore replace a text but not remove it.
void MessageBox::UpdateTexts(const event::MessageBox& request) {
    if (!request.title.empty()) {
        SetTitle(request.title);
    }
    if (!request.message.empty()) {
        SetMessage(request.message, request.placeHolder);
    }
    if (!request.btnOKText.empty()) {
        SetBtnOKText(request.btnOKText);
    }
    if (!request.btnCancelText.empty()) {
        SetBtnCancelText(request.btnCancelText);
    }
    if (!request.btnOKDesc.empty()) {
        SetBtnOKDesc(request.btnOKDesc);
    }
    if (!request.btnCancelDesc.empty()) {
        SetBtnCancelDesc(request.btnCancelDesc);
    }
}

void MessageBox::TellTutorialPaused(bool paused) const {
    const MessageBoxView* owner = m_owner.Get();
    if (ITutorialPause* tutorial =
            owner != nullptr ? TutorialPause(owner->context().registryOrNull()) : nullptr) {
        tutorial->Pause_Resume_MessageBox(paused);
    }
}

// Also copes with a box whose shrink is still running, since such a box already counts as not
// showing and may be picked for a new request.
void MessageBox::Show() {
    AttachListeners();
    if (boxTrans) {
        // Ends a running tween before the scale is reset and the object activated. Left running,
        // an old shrink would work against the new growth.
        engine::tween::Complete(boxTrans->transform());
        // A box already showing keeps its size; only one coming from hidden starts at zero.
        if (!m_isShowing) {
            boxTrans->transform().SetLocalScale(engine::Vector3(0, 0, 0));  // grows in from nothing
        }
    }
    gameObject().SetActive(true);
    if (m_isSystem) {
        SortAsSystemBox();
        TellTutorialPaused(true);
    } else {
        // A reused box may still carry the canvas it had as a system box, which would keep it
        // sorted above the others.
        DropOwnCanvas();
    }
    if (boxTrans) {
        engine::tween::Scale(boxTrans->transform(), 1.0f, showDuration).OnComplete([this] {
            onShow.Invoke();
        });
    }
    m_isShowing = true;
    // With ReturnID the caller gets id and generation at once, without a press, and can use them
    // to update or hide this box later. The generation is already set by then, because the view
    // assigns it before SetUp.
    if (HasStyle(Style::ReturnID)) {
        Answer(Result::ID);
    }
}

// Closes the box without calling the request's callback; only the press handlers answer. A second
// call while the box shrinks does nothing.
void MessageBox::Hide() {
    if (!m_isShowing) {
        return;
    }
    if (boxTrans) {
        engine::tween::Complete(boxTrans->transform());
    }
    // Cleared before the shrink begins, so from this moment CreateMsgBox may hand the box to
    // another request.
    m_isShowing = false;
    if (m_isSystem) {
        TellTutorialPaused(false);
    }
    if (boxTrans) {
        engine::tween::Scale(boxTrans->transform(), 0.0f, showDuration).OnComplete([this] {
            onHide.Invoke();
            // The box may have been shown again by the time this runs, for instance from an onHide
            // listener, and must then stay active.
            if (!m_isShowing) {
                gameObject().SetActive(false);
            }
        });
    } else {
        gameObject().SetActive(false);
    }
}

// Needs both checks on the panel: no tween running, and a scale of exactly one. A box without a
// panel has no growth to wait for and counts as whole once active.
bool MessageBox::isShownWhole() const {
    if (!m_isShowing || !gameObject().activeInHierarchy()) {
        return false;
    }
    const engine::ui::RectTransform* panel = boxTrans.Get();
    return panel == nullptr || (!engine::tween::IsTweening(panel->transform()) &&
                                panel->transform().localScale() == engine::Vector3::one());
}

void MessageBox::SortAsSystemBox() {
    auto* canvas = gameObject().GetComponent<engine::ui::Canvas>();
    if (canvas == nullptr) {
        canvas = &gameObject().AddComponent<engine::ui::Canvas>();
    }
    // A nested canvas needs its own raycaster, or the buttons under it would get no clicks.
    if (gameObject().GetComponent<engine::ui::GraphicRaycaster>() == nullptr) {
        gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    }
    // Starts from the lift plus the loading layer's order and rises to the highest showing box.
    // With the layer at 20 the base is 1020, so the first system box gets 1021 and a second one on
    // top of it gets 1022.
    int highest = MessageBoxView::kSystemSortingLift;
    if (MessageBoxView* owner = m_owner.Get()) {
        highest += owner->LoadingLayerOrder();
        for (MessageBox* other : owner->GetAllMessageBox()) {
            if (other == this || !other->isShowing()) {
                continue;
            }
            if (auto* otherCanvas = other->gameObject().GetComponent<engine::ui::Canvas>()) {
                highest = std::max(highest, otherCanvas->sortingOrder());
            }
        }
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(highest + 1);
}

// The raycaster goes first because it depends on the canvas. Both are destroyed at once rather
// than at the end of the frame, so a GetComponent later in the same frame does not find a
// component about to vanish.
void MessageBox::DropOwnCanvas() {
    if (auto* raycaster = gameObject().GetComponent<engine::ui::GraphicRaycaster>()) {
        engine::Object::DestroyImmediate(raycaster);
    }
    if (auto* canvas = gameObject().GetComponent<engine::ui::Canvas>()) {
        engine::Object::DestroyImmediate(canvas);
    }
}

void MessageBox::AttachListeners() {
    // Boxes are reused, and Show runs for every request. Adding the listeners again would make one
    // press answer twice.
    if (m_init) {
        return;
    }
    m_init = true;
    // The buttons are parts of this box and go with it.
    if (okEventTrigger) {
        okEventTrigger->onClick().AddListener([this] { OnOK(); });
    }
    if (cancelEventTrigger) {
        cancelEventTrigger->onClick().AddListener([this] { OnCancel(); });
    }
    if (closeEventTrigger) {
        closeEventTrigger->onClick().AddListener([this] { OnClose(); });
    }
    // A buy button with a price component gets its press actions from SetBuyContent, so a listener
    // here would handle the press a second time.
    if (btnBuy && FindPriceButton(btnBuy->gameObject()) == nullptr) {
        btnBuy->onClick().AddListener([this] { OnBuy(); });
    }
}

// A request without a callback is allowed; its buttons then just close the box.
void MessageBox::Answer(Result result) {
    if (callBackHandler) {
        const event::MessageBox::ResultCallback callback = callBackHandler;  // may set this box anew
        callback(event::MessageBoxResult(id, result, generation));
    }
}

void MessageBox::OnOK() {
    // The answer goes out while the box still counts as showing, so a new box requested inside the
    // callback does not take this one's place in the list.
    Answer(Result::OK);
    if (!HasStyle(Style::DontCloseByButton)) {
        Hide();
    }
}

void MessageBox::OnCancel() {
    Answer(Result::Cancel);
    if (!HasStyle(Style::DontCloseByButton)) {
        Hide();
    }
}

// Works only with the Close flag, which also covers the call from OnBuyNotEnough. Unlike OK and
// Cancel, it hides the box even when DontCloseByButton is set.
void MessageBox::OnClose() {
    if (!HasStyle(Style::Close)) {
        return;
    }
    Answer(Result::Close);
    Hide();
}

// The press of a plain buy button. A successful check reports OK to the caller; nothing is paid
// here.
void MessageBox::OnBuy() {
    if (CanAfford(OwnerContext().registryOrNull(), static_cast<CurrencyType>(m_priceType), m_price)) {
        OnOK();
    } else {
        OnBuyNotEnough(m_priceType);
    }
}

void MessageBox::OnBuyNotEnough(std::int32_t priceType) {
    // In the hall the box gives way to the page that sells the currency.
    if (ICurrencyPages* pages = CurrencyPages(OwnerContext().registryOrNull());
        pages != nullptr && pages->HasCurrencyPage(priceType)) {
        OnClose();
        pages->ShowCurrencyPage(priceType);
    }
    // The toast does not depend on the page: it appears whether or not a currency page was opened.
    if (Toast* toast = OwnerContext().get<Toast>()) {
        const std::string name = UIQualityTables::GetCurrencyName(priceType);
        const framework::FormatArg arg(name);
        toast->Show("TOAST_CURRENCY_NOT_ENOUGH", std::span<const framework::FormatArg>(&arg, 1));
    }
}

void MessageBox::Update() {
    // -1 means no scroll is waiting. Comparing with >= still catches the request if the exact
    // frame passed while the box was inactive and got no updates.
    if (m_scrollTopFrame >= 0 && engine::Time::frameCount() >= m_scrollTopFrame) {
        m_scrollTopFrame = -1;
        if (engine::ui::ScrollRect* scroll = messageScrollRect.Get()) {
            scroll->SetVerticalNormalizedPosition(1.0f);
        }
    }
    if (!HasStyle(Style::Seconds)) {
        return;
    }
    const float now = engine::Time::time();
    if (now - lastTime >= 1.0f) {
        // The number is taken from startTime, not counted up, so late frames do not add up to an
        // error. Started at 10.0, a frame at 11.02 shows 1s; if the next comes only at 15.3, it
        // shows 5s.
        ShowSeconds(static_cast<int>(now - startTime));
        lastTime = now;
    }
}

// ---- MessageBoxView ----

void MessageBoxView::Init(ResourceManager& loader) {
    KESTROW_PATCHABLE(MessageBoxView, Init, loader);
    // The template arrives later through the callback. Until then m_template is empty, IsReady is
    // false and Show refuses requests.
    SceneObjectHelper::AddChildAsync<MessageBox>(
        loader, engine::Handle<engine::Transform>(&transform()), MESSAGE_BOX_PATH,
        framework::Callback<MessageBox*>([this,
                                          watch = engine::Handle<MessageBoxView>(this)](MessageBox* box) {
            // The view may be gone when the load ends, so the handle is tested before any member
            // is touched.
            if (!watch) {
                return;
            }
            if (box == nullptr) {
                engine::LogError(std::string("MessageBox: the box template ") +
                                 std::string(MESSAGE_BOX_PATH) + " could not be made; no box can be shown");
                return;
            }
            m_template = engine::Handle<MessageBox>(box);
        }),
        /*active=*/false);
}

MessageBox* MessageBoxView::GetMessageBox(std::int32_t id) const {
    KESTROW_PATCHABLE(MessageBoxView, GetMessageBox, id);
    // A negative id, such as the -1 of a box not yet listed, and an id past the end both give
    // null. With three boxes in the list, 0 to 2 are valid.
    if (id < 0 || id >= static_cast<std::int32_t>(m_messageBoxList.size())) {
        return nullptr;
    }
    return m_messageBoxList[static_cast<std::size_t>(id)].Get();
}

// Returns a separate list, so callers can loop over it even if a box is added meanwhile. It
// includes hidden boxes and skips destroyed ones, so a position in it is not a box id.
std::vector<MessageBox*> MessageBoxView::GetAllMessageBox() const {
    KESTROW_PATCHABLE(MessageBoxView, GetAllMessageBox);
    std::vector<MessageBox*> boxes;
    boxes.reserve(m_messageBoxList.size());
    for (const auto& box : m_messageBoxList) {
        if (MessageBox* b = box.Get()) {
            boxes.push_back(b);
        }
    }
    return boxes;
}

int MessageBoxView::LoadingLayerOrder() const {
    KESTROW_PATCHABLE(MessageBoxView, LoadingLayerOrder);
    ModuleInfoProxy* catalogue = context().get<ModuleInfoProxy>();
    if (catalogue == nullptr || !catalogue->services().uiLayer) {
        return 0;
    }
    engine::Transform* layer = catalogue->services().uiLayer(kLoadingLayer);
    engine::ui::Canvas* canvas =
        layer != nullptr ? engine::ui::Canvas::GetNearest(layer->gameObject()) : nullptr;
    return canvas != nullptr ? canvas->sortingOrder() : 0;
}

// Null covers two cases: no box at that id, which passes silently, and a box since given to
// another request, which is logged. If box 0 now serves generation 5, a hide for generation 3 is
// dropped and the newer dialog stays up.
MessageBox* MessageBoxView::CurrentBox(const event::MessageBox& request, std::string_view what) const {
    MessageBox* box = GetMessageBox(request.id);
    if (box != nullptr && box->generation != request.generation) {
        engine::LogInfo(fmt::format("MessageBox: {} of box {} for generation {} ignored (the box is at {})",
                                    what, request.id, request.generation, box->generation));
        return nullptr;
    }
    return box;
}

// The caller must have checked m_template, which is dereferenced here when no hidden box is left.
MessageBox& MessageBoxView::CreateMsgBox() {
    for (std::size_t i = 0; i < m_messageBoxList.size(); ++i) {
        MessageBox* box = m_messageBoxList[i].Get();
        // A destroyed box keeps its empty entry in the list, since removing it would shift the ids
        // of the boxes behind it.
        if (box != nullptr && !box->isShowing()) {
            box->id = static_cast<std::int32_t>(i);
            return *box;
        }
    }
    MessageBox& box = SceneObjectHelper::AddChild(&transform(), *m_template);
    box.transform().SetAsLastSibling();
    box.id = static_cast<std::int32_t>(m_messageBoxList.size());
    m_messageBoxList.emplace_back(&box);
    return box;
}

void MessageBoxView::Show(const event::MessageBox& request) {
    KESTROW_PATCHABLE(MessageBoxView, Show, request);
    // An id that names an existing box makes this an update, never a new box. That holds for an
    // outdated generation too: the request is then ignored rather than shown elsewhere.
    if (GetMessageBox(request.id) != nullptr) {
        if (MessageBox* box = CurrentBox(request, "update")) {
            box->UpdateTexts(request);
        }
        return;
    }
    if (!m_template) {
        engine::LogError("MessageBox: no box template; request \"" + request.message + "\" not shown");
        return;
    }
    MessageBox& box = CreateMsgBox();
    // One counter serves all boxes and is raised before use, so the first set-up gets 1 and
    // differs from the 0 a fresh box starts with. It must be assigned before SetUp, which may
    // already answer with it.
    box.generation = ++m_lastGeneration;
    box.SetUp(request, *this);
}

void MessageBoxView::Hide(const event::MessageBox& request) {
    KESTROW_PATCHABLE(MessageBoxView, Hide, request);
    if (MessageBox* box = CurrentBox(request, "hide")) {
        box->Hide();
    }
}

// Goes through Hide of each box, so the requests' callbacks get no answer and boxes already hidden
// are left alone.
void MessageBoxView::HideAll() {
    KESTROW_PATCHABLE(MessageBoxView, HideAll);
    for (MessageBox* box : GetAllMessageBox()) {
        box->Hide();
    }
}

// ---- MessageBoxModule ----

void MessageBoxModule::OnInit() {
    KESTROW_PATCHABLE(MessageBoxModule, OnInit);
    MessageBoxView* view = innerView();
    ModuleInfoProxy* catalogue = context().get<ModuleInfoProxy>();
    if (view != nullptr && catalogue != nullptr && catalogue->services().loader != nullptr) {
        view->Init(*catalogue->services().loader);
    } else {
        // Not fatal: the events are still registered below, and each later request for a new box
        // is then refused with its own log line.
        engine::LogError("MessageBox: no asset loader; the box template is not loaded");
    }
    if (framework::IEventObserver* observer = eventObserver()) {
        observer->Register(
            event::MessageBox::EVENT_SHOW,
            framework::Callback<const framework::Body&>::Bind<&MessageBoxModule::OnShow>(this));
        observer->Register(
            event::MessageBox::EVENT_HIDE,
            framework::Callback<const framework::Body&>::Bind<&MessageBoxModule::OnHide>(this));
        observer->Register(event::MessageBox::EVENT_HIDE_ALL,
                           framework::Callback<>::Bind<&MessageBoxModule::OnHideAll>(this));
        observer->RegisterT<event::TutorialObjectQuery>(
            event::names::BattleTutorialEvent::GET_GO_IN_MODULE,
            framework::Callback<const event::TutorialObjectQuery&>::Bind<
                &MessageBoxModule::OnTutorialTargetQuery>(this));
    }
    Open();
}

// The query goes out to modules by id, so one meant for another module is left untouched. The
// answer is written into the query's TargetGameObj, which stays as it was when no box is found.
void MessageBoxModule::OnTutorialTargetQuery(const event::TutorialObjectQuery& query) {
    KESTROW_PATCHABLE(MessageBoxModule, OnTutorialTargetQuery, query);
    const MessageBoxView* view = innerView();
    if (query.targetModuleID != Modules::MessageBox || view == nullptr) {
        return;
    }
    std::int32_t position = 0;
    const auto [end, error] =
        std::from_chars(query.param.data(), query.param.data() + query.param.size(), position);
    // The whole parameter has to be a number: "1" is taken, while "1a" stops early and an empty
    // text gives an error, and both are ignored.
    if (error != std::errc() || end != query.param.data() + query.param.size()) {
        return;  // an authored position that is no number points at nothing
    }
    if (const MessageBox* box = view->GetMessageBox(position)) {
        query.TargetGameObj = box->btnOK;
    }
}

void MessageBoxModule::OnShow(const framework::Body& body) {
    const event::MessageBox* request = RequestOf(body);
    if (MessageBoxView* view = innerView(); view != nullptr && request != nullptr) {
        view->Show(*request);
    }
}

void MessageBoxModule::OnHide(const framework::Body& body) {
    const event::MessageBox* request = RequestOf(body);
    if (MessageBoxView* view = innerView(); view != nullptr && request != nullptr) {
        view->Hide(*request);
    }
}

void MessageBoxModule::OnHideAll() {
    if (MessageBoxView* view = innerView()) {
        view->HideAll();
    }
}

}  // namespace kestrow::app
