#pragma once

// What the season objects read of the season proxy: its current season. The proxy implements
// it and sets itself in the registry while it is registered.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class SeasonData;

class ICurrentSeason {
public:
    // Valid within the call.
    virtual const SeasonData& currentSeason() const = 0;

protected:
    ~ICurrentSeason() = default;
};

// The current season, or null after reporting the missing service once. Within the call.
const SeasonData* CurrentSeason();

inline void SetCurrentSeason(std::weak_ptr<const ICurrentSeason> season) {
    app::SetFace<const ICurrentSeason>(std::move(season));
}

}  // namespace kestrow::data

namespace kestrow::data {

class SeasonRewardsData;

// The season's end as the home pop-up queue reads it: the rewards of the season that ended, and
// whether their screen is still to be shown. The season proxy implements it.
class ISeasonEndNotice {
public:
    virtual const SeasonRewardsData& seasonEndRewards() const = 0;
    virtual bool needShowSeasonEnd() const = 0;
    // The queue has taken the screen: the flag falls until the next season end.
    virtual void TakeSeasonEnd() = 0;

protected:
    ~ISeasonEndNotice() = default;
};

inline ISeasonEndNotice* SeasonEndNotice() {
    return app::FindFace<ISeasonEndNotice>();
}
inline void SetSeasonEndNotice(std::weak_ptr<ISeasonEndNotice> notice) {
    app::SetFace<ISeasonEndNotice>(std::move(notice));
}

}  // namespace kestrow::data

namespace kestrow::data {

// The season rank bonus entry on the hall's top bar, as the bar drives it: the component on the
// entry's object implements it (the season screens' entrance), so the bar needs no season screen.
class ISeasonRankBonusEntry {
public:
    // Shows the milestone that matters most now, with its look and highlight.
    virtual void SetData() = 0;
    // The milestone shown can be claimed.
    virtual bool CanReceive() const = 0;
    virtual void HideRewardEffect() = 0;

protected:
    ~ISeasonRankBonusEntry() = default;
};

}  // namespace kestrow::data
