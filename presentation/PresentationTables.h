/*
 * Declares one row struct per configuration table and registers them with the table system. Each
 * struct names its table in kName and fills itself in Read, which hands its fields to
 * FormatHelper::ReadRow in column order. Loaded rows are then looked up by id, as AudioManager
 * does with TableAudio::Get. The role and gun columns that the player's audio code plays are ids
 * of TableAudio rows, so those tables point into this one and carry no clip or volume of their
 * own.
 */
#pragma once
// The configuration tables of the presentation services; column n of an asset is the n-th field.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::presentation {

struct TableAudio : config::TableManager::Data<TableAudio> {
    static constexpr std::string_view kName = "TableAudio";

    std::int32_t id = 0;
    std::string name;
    std::string path;
    // The base volume: it is multiplied by the effects volume when the sound starts, and it also
    // sets how important the sound is when sources are short.
    float volume = 0.0f;
    float pitch = 1.0f;
    std::int32_t type = 0;  // 1: flat; anything else: positional
    float minDistance = 0.0f;
    // AudioManager::GetPrioity multiplies this by the quality's distance factor; beyond the result
    // the sound is not started.
    float maxDistance = 0.0f;
    // Only the value 1 loops; any other value plays once and ends after timeLength.
    std::int32_t loop = 0;
    // Added to a hundred times the distance-weighted volume, so 10 here weighs as much as 0.1 of
    // volume.
    std::int32_t prioity = 0;
    // Seconds a sound that does not loop keeps its place, counted from the request.
    float timeLength = 0.0f;
    bool forButton = false;

    // The argument order is the column layout, so a field inserted or moved here shifts the later
    // columns into other members unless the asset changes with it.
    void Read(const config::BitArrayMask& mask, config::ByteReader& reader) {
        config::FormatHelper::ReadRow(mask, reader, id, name, path, volume, pitch, type, minDistance,
                                      maxDistance, loop, prioity, timeLength, forButton);
    }
};

struct TableRoleAudio : config::TableManager::Data<TableRoleAudio> {
    static constexpr std::string_view kName = "TableRoleAudio";

    std::int32_t id = 0;
    std::string zhushi;
    // This and the columns below are sound ids; PlayerAudiosBehaviour::PlayAt takes 0 as no sound.
    std::int32_t dead = 0;
    std::int32_t jumpBegin = 0;
    std::int32_t jumpLand = 0;
    std::int32_t hurtFire = 0;
    std::int32_t stepLeftStone = 0;
    std::int32_t stepRightStone = 0;
    std::int32_t stepLeftWood = 0;
    std::int32_t stepRightWood = 0;
    std::int32_t stepLeftMetal = 0;
    std::int32_t stepRightMetal = 0;
    std::int32_t stepLeftGlass = 0;
    std::int32_t stepRightGlass = 0;
    std::int32_t changeGun = 0;
    std::int32_t melee = 0;
    std::int32_t meleeHit = 0;

    void Read(const config::BitArrayMask& mask, config::ByteReader& reader) {
        config::FormatHelper::ReadRow(mask, reader, id, zhushi, dead, jumpBegin, jumpLand, hurtFire,
                                      stepLeftStone, stepRightStone, stepLeftWood, stepRightWood,
                                      stepLeftMetal, stepRightMetal, stepLeftGlass, stepRightGlass, changeGun,
                                      melee, meleeHit);
    }
};

struct TableGunAudio : config::TableManager::Data<TableGunAudio> {
    static constexpr std::string_view kName = "TableGunAudio";

    std::int32_t id = 0;
    std::int32_t fireID = 0;
    std::int32_t headShot = 0;
    std::int32_t bodyShot = 0;
    // The three reload sounds are chosen through a pointer to member in
    // PlayerAudiosBehaviour::PlayReload, so they must keep one common type.
    std::int32_t clipOutID = 0;
    std::int32_t clipInID = 0;
    std::int32_t slideID = 0;

    void Read(const config::BitArrayMask& mask, config::ByteReader& reader) {
        config::FormatHelper::ReadRow(mask, reader, id, fireID, headShot, bodyShot, clipOutID, clipInID,
                                      slideID);
    }
};

struct TableEffectCfg : config::TableManager::Data<TableEffectCfg> {
    static constexpr std::string_view kName = "TableEffectCfg";

    std::int32_t id = 0;
    std::string name;
    std::string prefabPath;
    config::Vector3 offsetVector3;
    float keepTime = 0.0f;  // -1: until given back
    std::string AttachPoint;
    std::string forward;
    std::int32_t loop = 0;
    float radius = 0.0f;
    std::int32_t needScale = 0;
    float scaleFactor = 1.0f;
    std::int32_t preloadInBattle = 0;

    void Read(const config::BitArrayMask& mask, config::ByteReader& reader) {
        // offsetVector3 goes in as one argument and so counts as a single column, the fourth.
        config::FormatHelper::ReadRow(mask, reader, id, name, prefabPath, offsetVector3, keepTime,
                                      AttachPoint, forward, loop, radius, needScale, scaleFactor,
                                      preloadInBattle);
    }
};

struct TableDeviceQuality : config::TableManager::Data<TableDeviceQuality> {
    static constexpr std::string_view kName = "TableDeviceQuality";

    std::int32_t id = 0;
    std::string model;
    std::string gpu;
    // For example, 1920 × 1080 is stored as 2073600.
    std::int32_t resolution = 0;  // the largest render pixel count, width × height
    std::int32_t quality = 0;     // 0: low-memory device at Low; 1 to 3: at most Low, Middle, High

    void Read(const config::BitArrayMask& mask, config::ByteReader& reader) {
        config::FormatHelper::ReadRow(mask, reader, id, model, gpu, resolution, quality);
    }
};

// Adds the tables above to the row classes the table list may name.
inline void RegisterPresentationTables(config::TableRowRegistry& rows) {
    // A row struct added to this header also needs its line here before the table list can name
    // it.
    rows.Register<TableAudio>();
    rows.Register<TableRoleAudio>();
    rows.Register<TableGunAudio>();
    rows.Register<TableEffectCfg>();
    rows.Register<TableDeviceQuality>();
}

}  // namespace kestrow::presentation
