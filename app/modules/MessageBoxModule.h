#pragma once
// The message box module: the client's modal dialogs. Any code asks for a box with the show
// event and the shared request (event::MessageBox); the answer comes through the request's
// callback. Boxes are pooled: a box's id is its index in the view's list, and a hidden box is
// reused by a later request, lowest index first. Every set-up of a box gives it a new generation;
// a hide or update that names the id with another generation was meant for an earlier request
// and does nothing.

#include <any>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/events/MessageBox.h"
#include "app/events/TutorialQueryPayloads.h"
#include "app/modules/View.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "framework/registry/UIMediator.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

class ResourceManager;
class MessageBoxView;

// One box, made from the box template.
class MessageBox final : public engine::Cloneable<MessageBox> {
public:
    using Style = event::EMessageBoxStyle;
    using Result = event::EMessageBoxResult;

    static constexpr float showDuration = 0.2f;

    MessageBox() = default;

    std::int32_t id = -1;
    // Set anew at every set-up of the box; requests that name the box by id must carry it.
    std::uint32_t generation = 0;

    // References set in the template.
    engine::Handle<engine::ui::RectTransform> boxTrans;  // the panel that scales in and out
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Image> image;
    engine::Handle<engine::ui::RectTransform> messageRootTrans;
    engine::Handle<engine::ui::ScrollRect> messageScrollRect;
    engine::Handle<engine::ui::RectTransform> messageContentTrans;
    engine::Handle<engine::ui::Text> message;
    engine::Handle<engine::ui::Text> btnOKText;
    engine::Handle<engine::ui::Text> btnOKDesc;
    engine::Handle<engine::ui::Text> btnCancelText;
    engine::Handle<engine::ui::Text> btnCancelDesc;
    engine::Handle<engine::GameObject> gainsGroup;
    engine::Handle<engine::ui::Button> okEventTrigger;
    engine::Handle<engine::ui::Button> cancelEventTrigger;
    engine::Handle<engine::ui::Button> closeEventTrigger;
    engine::Handle<engine::ui::Button> btnBuy;
    engine::Handle<engine::GameObject> btnOK;
    engine::Handle<engine::GameObject> btnCancel;
    engine::Handle<engine::GameObject> btnClose;

    Style style() const { return m_style; }
    // Shows exactly the buttons the flags name.
    void SetStyle(Style style);
    // Some flag of `s` is set.
    bool HasStyle(Style s) const {
        return (static_cast<std::int32_t>(m_style) & static_cast<std::int32_t>(s)) != 0;
    }
    bool isSystem() const { return m_isSystem; }
    bool isShowing() const { return m_isShowing; }
    // Showing at its full size, its grow-in over: as a player reads it.
    bool isShownWhole() const;
    // The request said no way on is left after this box (see event::MessageBox::endsRun).
    bool endsRun() const { return m_endsRun; }
    const std::string& strMessage() const { return m_strMessage; }

    void SetTitle(std::string_view titleKey);
    void SetMessage(std::string_view messageKey, const std::vector<std::any>& param);
    void SetBtnOKText(std::string_view text);
    void SetBtnCancelText(std::string_view text);
    void SetBtnOKDesc(std::string_view desc);
    void SetBtnCancelDesc(std::string_view desc);
    void SetImage(std::string_view imageName);
    // With goods the message leaves room for them and the goods list on the gains group shows
    // them; without, the list is hidden.
    void SetGains(std::span<const message::GainModel> gains);
    void SetTextArea(bool isTop);
    void SetTextAlignment(engine::ui::TextAnchor alignment);
    void SetBuyContent(std::int32_t priceType, std::int64_t price);

    // A new or reused box takes the whole request and shows.
    void SetUp(const event::MessageBox& request, MessageBoxView& owner);
    // An existing box takes the request's non-empty texts; nothing else changes.
    void UpdateTexts(const event::MessageBox& request);

    void Show();
    void Hide();

    // The press handlers of the three buttons (and of the buy button when the player can pay).
    void OnOK();
    void OnCancel();
    void OnClose();

    engine::ui::UIEvent<> onShow;
    engine::ui::UIEvent<> onHide;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void AttachListeners();
    // A system box pauses the tutorial of its owner's client while it shows.
    void TellTutorialPaused(bool paused) const;
    void ReleaseImage();
    void OnBuy();
    void OnBuyNotEnough(std::int32_t priceType);
    void Answer(Result result);
    // Own canvas and hit tester above the loading layer and every other showing system box.
    void SortAsSystemBox();
    void DropOwnCanvas();
    void ShowSeconds(int seconds);
    // The context of the view that set it up (its services: sprites, toast, purse).
    framework::Context OwnerContext() const;

    Style m_style = Style::None;
    std::string m_strMessage;
    float startTime = 0.0f;
    float lastTime = 0.0f;
    bool m_isSystem = false;
    bool m_endsRun = false;
    bool m_isShowing = false;
    bool m_init = false;
    std::int64_t m_scrollTopFrame = -1;  // the frame on which the message scrolls to its top
    std::int32_t m_priceType = 0;
    std::int64_t m_price = 0;
    event::MessageBox::ResultCallback callBackHandler;
    engine::Handle<MessageBoxView> m_owner;
    // The image's sprite as held at the sprite service; a late answer for an older name is
    // told apart by generation.
    std::string m_imageName;
    std::uint32_t m_imageGeneration = 0;
};

class MessageBoxView final : public engine::Cloneable<MessageBoxView, View> {
public:
    static constexpr std::string_view MESSAGE_BOX_PATH = "UI/Prefabs/Others/Items/MessageBox";
    // The UI layer whose canvas system boxes are sorted above.
    static constexpr int kLoadingLayer = 2;
    static constexpr int kSystemSortingLift = 1000;

    MessageBoxView() { KESTROW_PATCHABLE_CONSTRUCTOR(MessageBoxView); }

    // Loads the box template as an inactive child of the view.
    void Init(ResourceManager& loader);
    bool IsReady() const override {
        KESTROW_PATCHABLE(MessageBoxView, IsReady);
        return static_cast<bool>(m_template);
    }
    KESTROW_BASE_CALL(View, IsReady)

    // The box at index `id`, or null.
    MessageBox* GetMessageBox(std::int32_t id) const;
    std::vector<MessageBox*> GetAllMessageBox() const;

    void Show(const event::MessageBox& request);
    // Hides the box the request names (id and generation).
    void Hide(const event::MessageBox& request);
    void HideAll();

    // The sorting order of the loading layer's canvas (0 without one).
    int LoadingLayerOrder() const;

private:
    // The first box not showing, or a new one made from the template.
    MessageBox& CreateMsgBox();
    // A box by id for a hide or an update: null, with a log line, when the generation is not its own.
    MessageBox* CurrentBox(const event::MessageBox& request, std::string_view what) const;

    engine::Handle<MessageBox> m_template;
    std::vector<engine::Handle<MessageBox>> m_messageBoxList;
    std::uint32_t m_lastGeneration = 0;
};

class MessageBoxModule final : public framework::UIMediator<MessageBoxView> {
public:
    explicit MessageBoxModule(MessageBoxView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(MessageBoxModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<MessageBoxView>, OnInit)
    // The step tutorial's question to the message boxes: the OK button of the box at the list
    // position `param`.
    void OnTutorialTargetQuery(const event::TutorialObjectQuery& query);

private:
    void OnShow(const framework::Body& body);
    void OnHide(const framework::Body& body);
    void OnHideAll();
};

}  // namespace kestrow::app
