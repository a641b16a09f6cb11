#pragma once

// Row classes of the tables no single feature owns. Column n of an asset is the n-th
// field below; an absent cell leaves the field at its type's default.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// The constants table; read only through the constants facades, which parse `value`.
struct TableConst : TableManager::Data<TableConst> {
    static constexpr std::string_view kName = "TableConst";

    std::int32_t id = 0;
    std::string key;
    std::string type;
    std::string value;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, key, type, value);
    }
};

// One offered language, keyed by language id ("EN", "CH", ...), listed in row order.
struct TableLanguage : TableManager::Data<TableLanguage> {
    static constexpr std::string_view kName = "TableLanguage";

    std::string id;
    std::string name;
    std::string text;
    std::string fileName;
    std::string fontStyleName;
    std::string fontName;
    std::string fontBoldName;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, text, fileName, fontStyleName, fontName, fontBoldName);
    }
};

// One text of the current language; its asset has exactly 3 columns (column 1 is dropped).
struct TextData : TableManager::Data<TextData> {
    static constexpr std::string_view kName = "TextData";

    std::string id;
    std::string text;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(3);
        id = FormatHelper::Getstring(mask, 0, reader);
        FormatHelper::Getint(mask, 1, reader);
        text = ExpandLineBreaks(FormatHelper::Getstring(mask, 2, reader));
    }

    // Every backslash followed by 'n' becomes a line feed.
    static std::string ExpandLineBreaks(std::string text);
};

// One font style of the current language's style table; the asset has exactly 4 columns.
struct FontStyleData : TableManager::Data<FontStyleData> {
    static constexpr std::string_view kName = "FontStyleData";

    std::int32_t id = 0;
    std::string name;
    std::int32_t fontSize = 0;
    std::int32_t fontStyle = 0;  // the engine's font style: 0 normal, 1 bold, 2 italic, 3 both

    bool isBold() const { return fontStyle == 1 || fontStyle == 3; }

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(4);
        FormatHelper::ReadRow(mask, reader, id, name, fontSize, fontStyle);
    }
};

// One named text colour; id 1 stands for the template's own colour and is never looked up.
struct TableTextColor : TableManager::Data<TableTextColor> {
    static constexpr std::string_view kName = "TableTextColor";

    std::int32_t id = 0;
    std::string desc;
    std::string name;
    Color value;
    float order = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, desc, name, value, order);
    }
};

// Texts and presentation of a server result code (displayType 1: toast and triggerEvent; else a message box).
struct TableMessageStatus : TableManager::Data<TableMessageStatus> {
    static constexpr std::string_view kName = "TableMessageStatus";

    std::int32_t id = 0;
    std::string nameID;
    std::string titleID;
    std::int32_t displayType = 0;
    std::string triggerEvent;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameID, titleID, displayType, triggerEvent);
    }
};

// A lockable hall function; conditionType 1 locks it below level conditionValue.
struct TableFunctionUnlock : TableManager::Data<TableFunctionUnlock> {
    static constexpr std::string_view kName = "TableFunctionUnlock";

    std::int32_t id = 0;
    std::string name;
    std::string nameID;
    std::string descriptionID;
    std::string image;
    std::int32_t approachID = 0;
    std::int32_t conditionType = 0;
    std::int32_t conditionValue = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, nameID, descriptionID, image, approachID, conditionType,
                              conditionValue);
    }
};

// A UI sound played in the hall when an event of that name is sent; `viewCondition` is read
// with the row and used by nothing.
struct TableEventAction : TableManager::Data<TableEventAction> {
    static constexpr std::string_view kName = "TableEventAction";

    std::int32_t id = 0;
    std::string eventName;
    std::vector<std::string> viewCondition;
    std::int32_t playAudioID = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, eventName, viewCondition, playAudioID);
    }
};

// A where-to-obtain link; `approach` is a module id, optionally followed by '.' and a parameter.
struct TableResourceApproach : TableManager::Data<TableResourceApproach> {
    static constexpr std::string_view kName = "TableResourceApproach";

    std::int32_t id = 0;
    std::string nameId;
    std::string icon;
    std::string approach;

    // The module to open and its parameter: `approach` split at the first '.', unless the
    // '.' is its first character ("Shop.3" is "Shop" and "3"; "Shop" has no parameter).
    std::pair<std::string, std::string> ModuleAndParameter() const;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameId, icon, approach);
    }
};

// A loading-screen tip of a game mode.
struct TableGameplayTips : TableManager::Data<TableGameplayTips> {
    static constexpr std::string_view kName = "TableGameplayTips";

    std::int32_t id = 0;
    std::int32_t gamemode = 0;
    std::string nameID;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, gamemode, nameID);
    }
};

// A property type and how it combines with its related property.
struct TableProperty : TableManager::Data<TableProperty> {
    static constexpr std::string_view kName = "TableProperty";

    std::int32_t id = 0;
    std::int32_t relatedID = 0;
    std::string nameID;
    std::string icon;
    std::int32_t calculateMode = 0;
    std::int32_t displayStyle = 0;
    bool progressBar = false;
    float progressBarMaxValue = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, relatedID, nameID, icon, calculateMode, displayStyle,
                              progressBar, progressBarMaxValue);
    }
};

// One period of the elimination-war activity.
struct TableDeathEliminationWar : TableManager::Data<TableDeathEliminationWar> {
    static constexpr std::string_view kName = "TableDeathEliminationWar";

    std::int32_t id = 0;
    DateTime beginTime;
    DateTime breakTime;
    DateTime endTime;
    std::vector<std::string> description;
    std::int32_t challengeTimes = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, beginTime, breakTime, endTime, description, challengeTimes);
    }
};

// A tutorial step with server-side effects.
struct TableTeachStepData : TableManager::Data<TableTeachStepData> {
    static constexpr std::string_view kName = "TableTeachStepData";

    std::int32_t id = 0;
    std::int32_t segmentId = 0;
    std::string description;
    std::int32_t type = 0;
    std::vector<std::int32_t> gainsType;
    std::vector<std::int32_t> gainsSubType;
    std::vector<std::int32_t> gainsAmount;
    std::int32_t accessoryId = 0;
    std::int32_t actionType = 0;
    std::int32_t jumpStepNum = 0;
    std::string mainTitle;
    std::string subTitle;
    std::vector<std::string> uiHide;
    std::vector<std::string> uiShow;
    std::int32_t jumpStepNumClient = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, segmentId, description, type, gainsType, gainsSubType,
                              gainsAmount, accessoryId, actionType, jumpStepNum, mainTitle, subTitle, uiHide,
                              uiShow, jumpStepNumClient);
    }
};

// A game mode (no reader among the client's own components).
struct TableMode : TableManager::Data<TableMode> {
    static constexpr std::string_view kName = "TableMode";

    std::int32_t id = 0;
    std::string name;
    std::string nameID;
    std::string descriptionID;
    std::int32_t imageID = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, nameID, descriptionID, imageID);
    }
};

// A page (no reader among the client's own components).
struct TablePage : TableManager::Data<TablePage> {
    static constexpr std::string_view kName = "TablePage";

    std::int32_t id = 0;
    std::string name;
    std::string title;
    std::string path;
    std::string prefab;
    std::string prefabName;
    std::string atlasName;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, title, path, prefab, prefabName, atlasName);
    }
};

// A role (no reader among the client's own components).
struct TableRoleData : TableManager::Data<TableRoleData> {
    static constexpr std::string_view kName = "TableRoleData";

    std::int32_t id = 0;
    std::string name;
    std::string nameId;
    std::string descriptionId;
    std::string uiModelPath;
    std::string battleModelPath1P;
    std::string battleModelPath3P;
    std::int32_t imageID = 0;
    std::int32_t audioPath = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, nameId, descriptionId, uiModelPath, battleModelPath1P,
                              battleModelPath3P, imageID, audioPath);
    }
};

// A pocket machine (no reader among the client's own components).
struct TablePocketMachine : TableManager::Data<TablePocketMachine> {
    static constexpr std::string_view kName = "TablePocketMachine";

    std::int32_t id = 0;
    std::string nameID;
    std::string name;
    std::int32_t itemType = 0;
    std::int32_t iconID = 0;
    std::int32_t motionId = 0;
    std::int32_t energy = 0;
    std::int32_t maxHp = 0;
    std::int32_t stayTime = 0;
    std::int32_t workTime = 0;
    std::int32_t workSkillId = 0;
    float triggerRadius = 0.0f;
    float workRadius = 0.0f;
    float perceptionRadius = 0.0f;
    float damageMin = 0.0f;
    float damageMax = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameID, name, itemType, iconID, motionId, energy, maxHp,
                              stayTime, workTime, workSkillId, triggerRadius, workRadius, perceptionRadius,
                              damageMin, damageMax);
    }
};

// Role values per level (no reader among the client's own components).
struct TableRoleLevelData : TableManager::Data<TableRoleLevelData> {
    static constexpr std::string_view kName = "TableRoleLevelData";

    std::int32_t id = 0;
    std::int32_t roleType = 0;
    std::int32_t level = 0;
    float maxHp = 0.0f;
    float hpRecover = 0.0f;
    std::int32_t hpRecoverTime = 0;
    std::int32_t hpRecoverDelayTime = 0;
    float defence = 0.0f;
    float critRate = 0.0f;
    float critDamage = 0.0f;
    float maxHpUpgradeMultiplier = 0.0f;
    float hpRecoverUpgradeMultiplier = 0.0f;
    float hpRecoverDelayTimeUpgradeMultiplier = 0.0f;
    float defenceUpgradeMultiplier = 0.0f;
    float skillCooldownReductionUpgradeMultiplier = 0.0f;
    float critRateUpgradeMultiplier = 0.0f;
    float critDamageUpgradeMultiplier = 0.0f;
    float moveSpeedMultiplier = 0.0f;
    std::int32_t levelUpExp = 0;
    std::int32_t winExp = 0;
    std::int32_t loseExp = 0;
    std::int32_t winFund = 0;
    std::int32_t loseFund = 0;
    std::int32_t levelFund = 0;
    std::int32_t levelDiamond = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, roleType, level, maxHp, hpRecover, hpRecoverTime,
                              hpRecoverDelayTime, defence, critRate, critDamage, maxHpUpgradeMultiplier,
                              hpRecoverUpgradeMultiplier, hpRecoverDelayTimeUpgradeMultiplier,
                              defenceUpgradeMultiplier, skillCooldownReductionUpgradeMultiplier,
                              critRateUpgradeMultiplier, critDamageUpgradeMultiplier, moveSpeedMultiplier,
                              levelUpExp, winExp, loseExp, winFund, loseFund, levelFund, levelDiamond);
    }
};

// Registers every row class above.
void RegisterSharedRows(TableRowRegistry& registry);

}  // namespace kestrow::config
