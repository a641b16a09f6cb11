#pragma once

// What the home screen and the tutorial read of the sign-in bonuses; the hall's bonus proxy
// implements it and sets itself in the registry while it is registered.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class LoginBonusData;
class SevenDaysBonusData;

class ISignInBonuses {
public:
    // Valid while the implementer lives.
    virtual const LoginBonusData& loginBonus() const = 0;
    virtual const SevenDaysBonusData& sevenDaysBonus() const = 0;

protected:
    ~ISignInBonuses() = default;
};

inline const ISignInBonuses* SignInBonuses() {
    return app::FindFace<const ISignInBonuses>();
}
inline void SetSignInBonuses(std::weak_ptr<const ISignInBonuses> bonuses) {
    app::SetFace<const ISignInBonuses>(std::move(bonuses));
}

}  // namespace kestrow::data
