#pragma once
// Who the headless player sees leave the battle: each player the battle's world knew who is gone
// from it while the local player plays on is told once, by name; and its own link to the room
// lost and rebuilt.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

class RunRoster {
public:
    using Report = std::function<void(std::string_view)>;
    // Room player ids looked at.
    static constexpr int kMostPlayerId = 32;

    // Once a battle frame.
    void Watch(const framework::Context& client, const Report& report);

private:
    std::map<int, std::string> m_known;
    bool m_reconnecting = false;
};

}  // namespace kestrow::app
