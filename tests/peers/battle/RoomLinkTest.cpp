// The link between the loopback servers: the room's end and the room's announcement written and
// read back, malformed lines refused, and both ends over the loopback interface.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/peers/battle/RoomLink.h"

namespace kestrow::testing {
namespace {

TEST(RoomLink, AnEndAndAnAnnouncementReadBackAsWritten) {
    RoomEnd end;
    end.winTeam = 2;
    end.seconds = 61.5f;
    end.exp = 90;
    end.fund = 110;
    end.metal = 25;
    end.cups = -3;
    end.players = {{1, 1, 2, 4, 200}, {2, 2, 5, 1, 500}};
    const auto read = ParseRoomEnd(FormatRoomEnd(end));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->winTeam, 2);
    EXPECT_FLOAT_EQ(read->seconds, 61.5f);
    EXPECT_EQ(read->cups, -3);
    ASSERT_EQ(read->players.size(), 2u);
    EXPECT_EQ(read->players[1].kills, 5);
    EXPECT_EQ(read->players[1].score, 500);
    const auto room = ParseRoomAnnounce(FormatRoomAnnounce({3, 2}));
    ASSERT_TRUE(room.has_value());
    EXPECT_EQ(room->mapId, 3);
    EXPECT_EQ(room->roomType, 2);
}

TEST(RoomLink, MalformedLinesAreRefused) {
    const char* const lines[] = {
        "",
        "end",
        "end 1 60.0 10 20 30",                         // a change missing
        "end 3 60.0 10 20 30 40",                      // no such team
        "end 1 -1 10 20 30 40",                        // a negative length
        "end 1 nan 10 20 30 40",                       // not a length
        "end 1 60.0 10 20 30 40 1:1:2:3",              // a player's field missing
        "end 1 60.0 10 20 30 40 1:1:2:3:4:5",          // one too many
        "end 1 60.0 10 20 30 40 1:1:x:3:4",            // not a number
        "end 1 60.0 10 20 30 40 99999999999:1:2:3:4",  // out of range
        "end 1 60.0 10 20 30 40  1:1:2:3:4",           // an empty word
        "room 3",
        "room 3 2 1",
        "room 3 two",
        "END 1 60.0 10 20 30 40",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseRoomEnd(line).has_value());
        EXPECT_FALSE(ParseRoomAnnounce(line).has_value());
    }
    EXPECT_FALSE(ParseRoomEnd(std::string("end 1 60.0 10 20 30 40") + std::string(kMaxRoomLinkLine, ' ')));
}

TEST(RoomLink, TheHallEndHearsTheRoomAndItsEndAndSkipsBadLines) {
    RoomLinkServer server;
    ASSERT_GT(server.Port(), 0);
    server.SetGreeting(FormatRoomAnnounce({3, 2}));
    std::mutex lock;
    std::optional<RoomAnnounce> room;
    std::vector<RoomEnd> ends;
    std::vector<std::string> bad;
    RoomLinkClient::Callbacks callbacks;
    callbacks.onRoom = [&](const RoomAnnounce& announced) {
        std::lock_guard guard(lock);
        room = announced;
    };
    callbacks.onEnd = [&](const RoomEnd& end) {
        std::lock_guard guard(lock);
        ends.push_back(end);
    };
    callbacks.onBad = [&](const std::string& line) {
        std::lock_guard guard(lock);
        bad.push_back(line);
    };
    RoomLinkClient client("127.0.0.1", server.Port(), callbacks);
    const auto waitFor = [&](auto done) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard guard(lock);
                if (done()) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(waitFor([&] { return room.has_value(); }));
    EXPECT_EQ(room->mapId, 3);
    RoomEnd end;
    end.winTeam = 1;
    end.seconds = 60;
    end.players = {{1, 1, 3, 1, 300}};
    server.Send("garbage");
    server.Send(FormatRoomEnd(end));
    ASSERT_TRUE(waitFor([&] { return !ends.empty(); }));
    std::lock_guard guard(lock);
    EXPECT_EQ(ends[0].players[0].kills, 3);
    EXPECT_EQ(bad, std::vector<std::string>{"garbage"});
}

}  // namespace
}  // namespace kestrow::testing
