#pragma once
// Every kind of battle time, from one clock. The client's reads its game timer and its battle
// ping; a test hands one it moves. Battle objects read it through their battle context; the mode
// data below the battle read it here.

namespace kestrow::data {

class IBattleClock {
public:
    virtual ~IBattleClock() = default;
    // The battle server's clock, seconds.
    virtual float ServerTime() const = 0;
    // The shared delay the moving objects of others are shown behind the clock, seconds.
    virtual float DelayTime() const = 0;
    // The local player's one-way delay to the battle server, seconds.
    virtual float MainPlayerDelay() const = 0;
    // The delay one remote player is drawn behind the clock, seconds.
    virtual float PlayerDelay(int playerID) const = 0;
};

}  // namespace kestrow::data
