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
        id = FormatHelper::Getint(mask, 0, reader);
        key = FormatHelper::Getstring(mask, 1, reader);
        type = FormatHelper::Getstring(mask, 2, reader);
        value = FormatHelper::Getstring(mask, 3, reader);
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
        id = FormatHelper::Getstring(mask, 0, reader);
        name = FormatHelper::Getstring(mask, 1, reader);
        text = FormatHelper::Getstring(mask, 2, reader);
        fileName = FormatHelper::Getstring(mask, 3, reader);
        fontStyleName = FormatHelper::Getstring(mask, 4, reader);
        fontName = FormatHelper::Getstring(mask, 5, reader);
        fontBoldName = FormatHelper::Getstring(mask, 6, reader);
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

// Texts and presentation of a server result code (displayType 1: toast and triggerEvent; else a message box).
struct TableMessageStatus : TableManager::Data<TableMessageStatus> {
    static constexpr std::string_view kName = "TableMessageStatus";

    std::int32_t id = 0;
    std::string nameID;
    std::string titleID;
    std::int32_t displayType = 0;
    std::string triggerEvent;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        id = FormatHelper::Getint(mask, 0, reader);
        nameID = FormatHelper::Getstring(mask, 1, reader);
        titleID = FormatHelper::Getstring(mask, 2, reader);
        displayType = FormatHelper::Getint(mask, 3, reader);
        triggerEvent = FormatHelper::Getstring(mask, 4, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        name = FormatHelper::Getstring(mask, 1, reader);
        nameID = FormatHelper::Getstring(mask, 2, reader);
        descriptionID = FormatHelper::Getstring(mask, 3, reader);
        image = FormatHelper::Getstring(mask, 4, reader);
        approachID = FormatHelper::Getint(mask, 5, reader);
        conditionType = FormatHelper::Getint(mask, 6, reader);
        conditionValue = FormatHelper::Getint(mask, 7, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        nameId = FormatHelper::Getstring(mask, 1, reader);
        icon = FormatHelper::Getstring(mask, 2, reader);
        approach = FormatHelper::Getstring(mask, 3, reader);
    }
};

// A loading-screen tip of a game mode.
struct TableGameplayTips : TableManager::Data<TableGameplayTips> {
    static constexpr std::string_view kName = "TableGameplayTips";

    std::int32_t id = 0;
    std::int32_t gamemode = 0;
    std::string nameID;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        id = FormatHelper::Getint(mask, 0, reader);
        gamemode = FormatHelper::Getint(mask, 1, reader);
        nameID = FormatHelper::Getstring(mask, 2, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        relatedID = FormatHelper::Getint(mask, 1, reader);
        nameID = FormatHelper::Getstring(mask, 2, reader);
        icon = FormatHelper::Getstring(mask, 3, reader);
        calculateMode = FormatHelper::Getint(mask, 4, reader);
        displayStyle = FormatHelper::Getint(mask, 5, reader);
        progressBar = FormatHelper::Getbool(mask, 6, reader);
        progressBarMaxValue = FormatHelper::Getfloat(mask, 7, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        beginTime = FormatHelper::Getdatetime(mask, 1, reader);
        breakTime = FormatHelper::Getdatetime(mask, 2, reader);
        endTime = FormatHelper::Getdatetime(mask, 3, reader);
        description = FormatHelper::GetArraystring(mask, 4, reader);
        challengeTimes = FormatHelper::Getint(mask, 5, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        segmentId = FormatHelper::Getint(mask, 1, reader);
        description = FormatHelper::Getstring(mask, 2, reader);
        type = FormatHelper::Getint(mask, 3, reader);
        gainsType = FormatHelper::GetArrayint(mask, 4, reader);
        gainsSubType = FormatHelper::GetArrayint(mask, 5, reader);
        gainsAmount = FormatHelper::GetArrayint(mask, 6, reader);
        accessoryId = FormatHelper::Getint(mask, 7, reader);
        actionType = FormatHelper::Getint(mask, 8, reader);
        jumpStepNum = FormatHelper::Getint(mask, 9, reader);
        mainTitle = FormatHelper::Getstring(mask, 10, reader);
        subTitle = FormatHelper::Getstring(mask, 11, reader);
        uiHide = FormatHelper::GetArraystring(mask, 12, reader);
        uiShow = FormatHelper::GetArraystring(mask, 13, reader);
        jumpStepNumClient = FormatHelper::Getint(mask, 14, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        name = FormatHelper::Getstring(mask, 1, reader);
        nameID = FormatHelper::Getstring(mask, 2, reader);
        descriptionID = FormatHelper::Getstring(mask, 3, reader);
        imageID = FormatHelper::Getint(mask, 4, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        name = FormatHelper::Getstring(mask, 1, reader);
        title = FormatHelper::Getstring(mask, 2, reader);
        path = FormatHelper::Getstring(mask, 3, reader);
        prefab = FormatHelper::Getstring(mask, 4, reader);
        prefabName = FormatHelper::Getstring(mask, 5, reader);
        atlasName = FormatHelper::Getstring(mask, 6, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        name = FormatHelper::Getstring(mask, 1, reader);
        nameId = FormatHelper::Getstring(mask, 2, reader);
        descriptionId = FormatHelper::Getstring(mask, 3, reader);
        uiModelPath = FormatHelper::Getstring(mask, 4, reader);
        battleModelPath1P = FormatHelper::Getstring(mask, 5, reader);
        battleModelPath3P = FormatHelper::Getstring(mask, 6, reader);
        imageID = FormatHelper::Getint(mask, 7, reader);
        audioPath = FormatHelper::Getint(mask, 8, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        nameID = FormatHelper::Getstring(mask, 1, reader);
        name = FormatHelper::Getstring(mask, 2, reader);
        itemType = FormatHelper::Getint(mask, 3, reader);
        iconID = FormatHelper::Getint(mask, 4, reader);
        motionId = FormatHelper::Getint(mask, 5, reader);
        energy = FormatHelper::Getint(mask, 6, reader);
        maxHp = FormatHelper::Getint(mask, 7, reader);
        stayTime = FormatHelper::Getint(mask, 8, reader);
        workTime = FormatHelper::Getint(mask, 9, reader);
        workSkillId = FormatHelper::Getint(mask, 10, reader);
        triggerRadius = FormatHelper::Getfloat(mask, 11, reader);
        workRadius = FormatHelper::Getfloat(mask, 12, reader);
        perceptionRadius = FormatHelper::Getfloat(mask, 13, reader);
        damageMin = FormatHelper::Getfloat(mask, 14, reader);
        damageMax = FormatHelper::Getfloat(mask, 15, reader);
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
        id = FormatHelper::Getint(mask, 0, reader);
        roleType = FormatHelper::Getint(mask, 1, reader);
        level = FormatHelper::Getint(mask, 2, reader);
        maxHp = FormatHelper::Getfloat(mask, 3, reader);
        hpRecover = FormatHelper::Getfloat(mask, 4, reader);
        hpRecoverTime = FormatHelper::Getint(mask, 5, reader);
        hpRecoverDelayTime = FormatHelper::Getint(mask, 6, reader);
        defence = FormatHelper::Getfloat(mask, 7, reader);
        critRate = FormatHelper::Getfloat(mask, 8, reader);
        critDamage = FormatHelper::Getfloat(mask, 9, reader);
        maxHpUpgradeMultiplier = FormatHelper::Getfloat(mask, 10, reader);
        hpRecoverUpgradeMultiplier = FormatHelper::Getfloat(mask, 11, reader);
        hpRecoverDelayTimeUpgradeMultiplier = FormatHelper::Getfloat(mask, 12, reader);
        defenceUpgradeMultiplier = FormatHelper::Getfloat(mask, 13, reader);
        skillCooldownReductionUpgradeMultiplier = FormatHelper::Getfloat(mask, 14, reader);
        critRateUpgradeMultiplier = FormatHelper::Getfloat(mask, 15, reader);
        critDamageUpgradeMultiplier = FormatHelper::Getfloat(mask, 16, reader);
        moveSpeedMultiplier = FormatHelper::Getfloat(mask, 17, reader);
        levelUpExp = FormatHelper::Getint(mask, 18, reader);
        winExp = FormatHelper::Getint(mask, 19, reader);
        loseExp = FormatHelper::Getint(mask, 20, reader);
        winFund = FormatHelper::Getint(mask, 21, reader);
        loseFund = FormatHelper::Getint(mask, 22, reader);
        levelFund = FormatHelper::Getint(mask, 23, reader);
        levelDiamond = FormatHelper::Getint(mask, 24, reader);
    }
};

// Registers every row class above.
void RegisterSharedRows(TableRowRegistry& registry);

}  // namespace kestrow::config
