/*
 * Fills the tip popup's panels from a piece of goods or from text keys. On the goods side, SetData
 * in the base fills the goods cell and the where-to-obtain line, and each derived panel calls it
 * first before filling its own fields. Panels for one kind of goods then cast the goods through As
 * and stop there when the cast fails, so their own fields keep what they showed before. Most lists
 * become sprite and text pairs that FillCells hands to a grid. The plain text panel shares none of
 * this and only looks up texts by key.
 */
#include "hall/shell/TipsPanels.h"

#include <cmath>

#include <fmt/format.h>

#include <array>
#include <functional>

#include "app/text/LT.h"
#include "config/rows/AccessoryRows.h"
#include "config/rows/ArsenalRows.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionSkillData.h"
#include "framework/log/LogComponent.h"
#include "hall/shell/PowerText.h"

namespace kestrow::hall {
namespace {

// One grid cell: a sprite and a text.
struct Cell {
    std::string sprite;
    std::string text;
};

// Does nothing without a grid. An empty sprite name or text is still written to its holder, so a
// cell with no icon or label is filled like the others.
void FillCells(const engine::Handle<ui::GridLayoutGroup>& grid, const std::vector<Cell>& cells) {
    if (ui::GridLayoutGroup* shown = grid.Get()) {
        shown->SetData<ui::ImageTextHolder>(&cells, [](int, ui::ImageTextHolder& holder, const Cell& cell) {
            if (ui::Image* picture = holder.image.Get()) {
                picture->SetSprite(cell.sprite, true);
            }
            if (engine::ui::Text* label = holder.text.Get()) {
                label->SetText(cell.text);
            }
        });
    }
}

// A panel given goods of another kind than its own shows the base part only, with one line.
template <class T>
const T* As(const data::GoodsPtr& goods, std::string_view panel) {
    // A null goods gives null here without a log line; only goods that exist but are of another
    // kind are reported. The result points into the goods, so it is good only while the caller
    // holds them.
    const T* typed = dynamic_cast<const T*>(goods.get());
    if (typed == nullptr && goods) {
        framework::LogComponent::LogException(nullptr, "{0}: goods {1} of kind {2} is not its kind", panel,
                                              goods->id(), static_cast<int>(goods->goodsType()));
    }
    return typed;
}

using ApproachTest = std::function<bool(const config::TableGoodsApproach&)>;

}  // namespace

// Tries the tests in order and returns the first row found. For an item with big type 1, id 20 and
// item type 3 the order is (1, 20, 3), then big 1 with item type 3, then big 1 with id 20, then
// big 1 alone. Other goods have no item type and use just the id test and the big type test.
config::TableGoodsApproach::RowPtr TipsPanelGoodsBase::GetApproach(const data::GoodsData& goods) {
    const std::int32_t big = static_cast<std::int32_t>(goods.goodsType());
    const std::int32_t small = goods.id();
    std::vector<ApproachTest> tests;
    if (const auto* item = dynamic_cast<const data::ItemData*>(&goods)) {
        const std::int32_t itemType = static_cast<std::int32_t>(item->type());
        // The order is the priority: a row for the whole item type wins over a row that matches
        // the id but not the item type. Moving a wider test up would hide the narrower rows behind
        // it.
        tests = {
            [=](const config::TableGoodsApproach& r) {
                return r.bigType == big && r.smallType == small && r.itemType == itemType;
            },
            [=](const config::TableGoodsApproach& r) { return r.bigType == big && r.itemType == itemType; },
            [=](const config::TableGoodsApproach& r) { return r.bigType == big && r.smallType == small; },
            [=](const config::TableGoodsApproach& r) { return r.bigType == big; },
        };
    } else {
        tests = {
            [=](const config::TableGoodsApproach& r) { return r.bigType == big && r.smallType == small; },
            [=](const config::TableGoodsApproach& r) { return r.bigType == big; },
        };
    }
    for (const ApproachTest& test : tests) {
        if (auto row = config::TableGoodsApproach::Get(test)) {
            return row;
        }
    }
    return nullptr;
}

// Texts "Shop" and "Arena" give "Shop, Arena.". The separator depends on the line so far, so a
// first key with an empty text leaves no leading comma.
std::string TipsPanelGoodsBase::ApproachText(const config::TableGoodsApproach* row) {
    if (row == nullptr) {
        return {};
    }
    std::string line;
    for (const std::string& key : row->approachNameID) {
        const std::string text = app::LT::GetText(key);
        line += line.empty() ? text : fmt::format(", {}", text);
    }
    return line + ".";
}

// Null goods leave the cell and the approach line untouched. Goods without a row get an empty
// approach line, which wipes the one of the goods shown before.
void TipsPanelGoodsBase::SetData(const data::GoodsPtr& goods) {
    if (!goods) {
        return;
    }
    if (GoodsItem* cell = goodsItem.Get()) {
        cell->SetData(goods);
    }
    const auto row = GetApproach(*goods);
    SetText(approach, ApproachText(row.get()));
}

void TipsPanelGoods::SetData(const data::GoodsPtr& goods) {
    TipsPanelGoodsBase::SetData(goods);
    // The base returns early on null for itself only, so the goods must be tested again before
    // they are read.
    if (goods) {
        SetText(description, goods->description());
    }
}

void TipsPanelGun::SetData(const data::GoodsPtr& goods) {
    TipsPanelGoodsBase::SetData(goods);
    const auto* gun = As<data::GunData>(goods, "TipsPanelGun");
    if (gun == nullptr) {
        return;
    }
    SetText(powerText, GunPowerText(gun->GetPower()));
    std::vector<Cell> professions;
    const data::IProfessionStore* store = data::ProfessionStore();
    for (const std::int32_t id : gun->canUseProfessions()) {
        const data::ProfessionData* profession = store != nullptr ? store->GetData(id) : nullptr;
        // An unknown profession, or no store at all, still adds a cell with an empty icon, so the
        // grid has one cell for each id the gun lists.
        professions.push_back({profession != nullptr ? profession->icon() : std::string(), {}});
    }
    FillCells(carryableProfessions, professions);
    if (PropertyPanelSimple* panel = propertyPanel.Get()) {
        panel->SetDataForGun(&gun->property());
    }
    std::vector<Cell> skills;
    bool shown = false;
    // A gun with skills shows their icons and names. Otherwise the output row tells how many it
    // can have: a group of 3 gives three question marks without names. With neither, the block is
    // hidden and its grid is not refilled.
    if (!gun->skills().empty()) {
        shown = true;
        for (const auto& skill : gun->skills()) {
            skills.push_back({skill->icon(), skill->name()});
        }
    } else if (const auto output = config::TableGunOutput::Get(gun->outputID());
               output && !output->skillGroup.empty()) {
        shown = true;
        skills.assign(output->skillGroup.size(), Cell{"icon_question_mark", {}});
    }
    SetShown(randomSkillsObj.Get(), shown);
    if (shown) {
        FillCells(randomSkills, skills);
    }
}

void TipsPanelGunPartFragment::SetData(const data::GoodsPtr& goods) {
    TipsPanelGoodsBase::SetData(goods);
    const auto* fragment = As<data::GunPartFragmentData>(goods, "TipsPanelGunPartFragment");
    if (fragment == nullptr) {
        return;
    }
    if (PropertyPanelSimple* panel = propertyPanel.Get()) {
        panel->SetData(&fragment->property());
    }
}

void TipsPanelAccessory::SetData(const data::GoodsPtr& goods) {
    TipsPanelGoodsBase::SetData(goods);
    const auto* chip = As<data::AccessoryData>(goods, "TipsPanelAccessory");
    if (chip == nullptr) {
        return;
    }
    if (PropertyPanelSimple* panel = propertyPanel.Get()) {
        panel->SetData(&chip->properties());
    }
    // The number follows the looked-up text directly, so any space between them has to be in the
    // text itself.
    SetText(carryingLevel, app::LT::GetText("CHIP_HERO_LV") + std::to_string(chip->professionLevel()));
    const auto skill = chip->suitSkillData();
    // A chip without a suit skill writes an empty text, or the description of the chip shown
    // before would stay.
    SetText(suitSkillDesc, skill ? skill->description() : std::string());
    std::vector<Cell> pieces;
    for (const auto& row : SuitPieces(chip->suitID())) {
        pieces.push_back({row->image, app::LT::GetText(row->nameID)});
    }
    FillCells(suitSkills, pieces);
}

// Looks up slots 0 to 2 one by one. A place in the result is not a slot number: with rows for
// slots 0 and 2 only, slot 2 comes back at index 1.
std::vector<config::TableProfessionAccessory::RowPtr> TipsPanelAccessory::SuitPieces(std::int32_t suitID) {
    std::vector<config::TableProfessionAccessory::RowPtr> pieces;
    for (int slot = 0; slot < kSuitSlots; ++slot) {
        if (auto row = config::TableProfessionAccessory::Get([&](const config::TableProfessionAccessory& r) {
                return r.suitId == suitID && r.slotId == slot;
            })) {
            pieces.push_back(std::move(row));
        }
    }
    return pieces;
}

void TipsPanelChest::SetData(const data::GoodsPtr& goods) {
    TipsPanelGoodsBase::SetData(goods);
    const auto* chest = As<data::ChestData>(goods, "TipsPanelChest");
    if (chest == nullptr) {
        return;
    }
    if (ui::GridLayoutGroup* grid = chestGroup.Get()) {
        // The grid reads the chest's own preview list, and each item fills itself from one
        // preview.
        grid->SetData<ChestPreviewItem>(
            &chest->previews(), [](int, ChestPreviewItem& item, const data::ChestPreviewData& preview) {
                item.SetData(preview);
            });
    }
}

void TipsPanelNormal::SetData(std::string_view titleKey, std::string_view contentKey) {
    if (engine::ui::Text* line = title.Get()) {
        // The overload without a title switches this object off, so it has to be switched on again
        // here.
        line->gameObject().SetActive(true);
        line->SetText(app::LT::GetText(titleKey));
    }
    SetText(content, app::LT::GetText(contentKey));
}

void TipsPanelNormal::SetData(std::string_view contentKey) {
    if (engine::ui::Text* line = title.Get()) {
        line->gameObject().SetActive(false);
    }
    SetText(content, app::LT::GetText(contentKey));
}

// Without a title, titleKey is ignored and never looked up.
void TipsPanelNormal::ShowText(std::string_view titleKey, std::string_view contentKey, bool hasTitle) {
    if (hasTitle) {
        SetData(titleKey, contentKey);
    } else {
        SetData(contentKey);
    }
}

}  // namespace kestrow::hall
