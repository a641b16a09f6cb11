#pragma once
// The first screens of a new account: the first-character choice (module "ChooseCharacter": the
// tutorial's starting heroes, the chosen one's lock panel and model, a confirm that unlocks it)
// and the novice choice (module "NoviceChoice": new to such games, or experienced).

#include <cstdint>
#include <functional>
#include <vector>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/ProfessionLockPanel.h"
#include "scripting/PatchSlot.h"
#include "ui/Button.h"
#include "ui/UIImage.h"
#include "ui/UIModel.h"

namespace kestrow::data {
class MainPlayerData;
class ProfessionData;
class SkillData;
}  // namespace kestrow::data

namespace kestrow::hall {

// A starting hero's icon, marked while it is the chosen one.
class ChooseProfessionItem final : public engine::Cloneable<ChooseProfessionItem> {
public:
    ChooseProfessionItem() = default;

    engine::Handle<ui::Image> professionIcon;
    engine::Handle<engine::GameObject> selection;

    void SetContent(std::int32_t professionID, bool isSelected);
    std::int32_t id() const { return m_id; }

private:
    std::int32_t m_id = 0;
};

// A skill icon with a selection mark; a press tells the owner and shows the description.
class ChooseProfessionSkillItem final
    : public engine::Cloneable<ChooseProfessionSkillItem, app::EventHandleItem> {
public:
    ChooseProfessionSkillItem() { KESTROW_PATCHABLE_CONSTRUCTOR(ChooseProfessionSkillItem); }

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::GameObject> selectTag;
    engine::Handle<ui::Button> bgBtn;

    void SetData(const data::SkillData& skill, bool isSelected, std::function<void(std::int32_t)> onTouch);
    void Select(std::int32_t skillID);
    void OnTouchSkill();
    std::int32_t skillID() const {
        KESTROW_PATCHABLE(ChooseProfessionSkillItem, skillID);
        return m_skillID;
    }

protected:
    void Awake() override;

private:
    std::int32_t m_skillID{0};
    std::string m_description;
    std::function<void(std::int32_t)> m_onTouch;
    framework::Callback<> m_onPress;
};

class ChooseCharacterView final : public engine::Cloneable<ChooseCharacterView, app::View> {
public:
    static constexpr std::string_view kStagePath = "UI/Prefabs/AfterLoading/ChooseCharacterModelShow";
    static constexpr std::string_view kStageName = "ChooseCharacterModelShow";

    ChooseCharacterView();

    engine::Handle<ui::UIModel> avatarModel;
    std::vector<engine::Handle<ChooseProfessionItem>> items;
    engine::Handle<ProfessionLockPanel> lockPanel;
    engine::Handle<engine::ui::Text> selectedProfName;
    engine::Handle<ui::Image> selectedProfIcon;
    // The stage of the model, made from its template once it has loaded.
    engine::Handle<engine::GameObject> chooseCharacterModelShow;

    // The starting professions the tutorial offers, in display order.
    static std::vector<std::int32_t> StartingProfessionIDs();

    const std::vector<std::int32_t>& professionIDs() const;
    std::int32_t curProfessionID() const;
    // The profession store's profession of curProfessionID, or null.
    const data::ProfessionData* selectedProfession() const;

    void OnClickChooseChar(std::int32_t index);
    void OnClickSureBtn();
    void RefreshUI();
    void RefreshChracterShow();
    // Makes the stage from a loaded template (the loader's callback; tests call it directly).
    void CreateStage(engine::GameObject& stageTemplate);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRefresh() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void OfferStartingProfessions();
    void RequestStage();

    std::vector<std::int32_t> m_professionIDs;
    std::int32_t m_curProfessionID{-1};
    bool m_stageRequested{false};
};

class ChooseCharacterModule final : public framework::StackMediator<ChooseCharacterView> {
public:
    explicit ChooseCharacterModule(ChooseCharacterView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ChooseCharacterModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ChooseCharacterView>, OnInit)
    void OnProfessionUnlock();
    void SyncInfo();
    void OnClickChooseChar1();
    void OnClickChooseChar2();
    void OnClickSureBtn();

protected:
    void OnOpen(const framework::Body& data) override;
};

class NoviceChoiceView final : public engine::Cloneable<NoviceChoiceView, app::View> {
public:
    NoviceChoiceView() { KESTROW_PATCHABLE_CONSTRUCTOR(NoviceChoiceView); }
};

class NoviceChoiceModule final : public framework::StackMediator<NoviceChoiceView> {
public:
    explicit NoviceChoiceModule(NoviceChoiceView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(NoviceChoiceModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<NoviceChoiceView>, OnInit)
    // The answer goes to the server through the tutorial driver.
    void OnClickNewSoldier();
    void OnClickOldSoldier();

protected:
    // The view draws its question and buttons' texts on opening.
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::hall
