// The held grenade's trajectory line as the aim assist runs it: shown when a grenade skill's hold
// begins, hidden after the cast's event time once the throw leaves the hand, at once when the
// hold is given up; other skills leave it alone.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "battle/actions/Assist.h"
#include "battle/actions/IGrenadeTrackLine.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerSummoned.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/actions/AssistWorld.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {
namespace {

// Drives the assist by sending framework events and checks which calls it makes on the trajectory
// line. The maker handed over in the assist's services builds lines that write each call as text
// into a journal; the journal belongs to the maker, so one list keeps the order of calls across
// lines. The fixture loads skill rows and the summoned rows they point to, which decide whether a
// skill gets a line. No frame is run: the effects are expected as soon as an event is sent.
class RecordingTrackLine final : public IGrenadeTrackLine {
public:
    explicit RecordingTrackLine(std::vector<std::string>& journal) : m_journal(journal) {}
    void SetTableData(const SummonedRow& row) override {
        m_journal.push_back("rows " + std::to_string(row.id));
    }
    void SetStart(bool start) override {
        m_start = start;
        m_journal.push_back(start ? "show" : "stop");
    }
    // std::to_string prints a float with six decimals, so a delay of half a second reads "hide
    // 0.500000" in the journal.
    void HideTrackLine(float delay) override { m_journal.push_back("hide " + std::to_string(delay)); }
    bool isStart() const override { return m_start; }
    bool isInited() const override { return true; }
    engine::Vector3 landPosition() const override { return {}; }

private:
    // Refers to the maker's list, so the maker has to outlive its lines.
    std::vector<std::string>& m_journal;
    bool m_start = false;
};

class RecordingTrackLineMaker final : public IGrenadeTrackLineMaker {
public:
    std::unique_ptr<IGrenadeTrackLine> Make() override {
        ++made;
        return std::make_unique<RecordingTrackLine>(journal);
    }
    int made = 0;
    std::vector<std::string> journal;
};

class GrenadeTrackAssistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 601 leads to summoned row 701 with itemType 1, a grenade; 602 leads to 702 with itemType
        // 2; 603 names no summoned row. The event time is in milliseconds: 500 becomes a hide
        // delay of 0.5 s.
        data::testing::DataFixture::Load<config::TableSkill>(
            data::testing::columns::kTableSkill,
            R"({"id": 601, "summonedId": 701, "castAnimationTimeEvent": 500},)"
            R"({"id": 602, "summonedId": 702, "castAnimationTimeEvent": 500},)"
            R"({"id": 603})");
        data::testing::DataFixture::Load<config::TableSummoned>(data::testing::columns::kTableSummoned,
                                                                R"({"id": 701, "itemType": 1},)"
                                                                R"({"id": 702, "itemType": 2})");
        // The world's own assist was made without a track maker, so the fixture makes another with
        // one. Tests use the fixture's pointer, not the one in `world`.
        AssistServices services;
        services.grenadeTracks = maker;
        assist = &Assist::MakeIn(*framework::GameFacade::instance(), std::move(services));
        assist->Init();
    }
    void Send(framework::EventId<framework::NoBody> name) { events()->Send(name); }
    void Send(framework::EventId<std::int32_t> name, std::int32_t skillID) {
        events()->SendT<std::int32_t>(name, skillID);
    }
    framework::EventManager* events() { return framework::GameFacade::instance()->context().events(); }

    AssistWorld world;
    std::shared_ptr<RecordingTrackLineMaker> maker = std::make_shared<RecordingTrackLineMaker>();
    Assist* assist = nullptr;
};

TEST_F(GrenadeTrackAssistTest, OnlyGrenadeSkillsNeedTheLine) {
    EXPECT_TRUE(Assist::NeedShowGrenadeTrack(601));
    EXPECT_FALSE(Assist::NeedShowGrenadeTrack(602));  // a mine
    EXPECT_FALSE(Assist::NeedShowGrenadeTrack(603));  // no summoned object
    // An id without a table row answers false as well.
    EXPECT_FALSE(Assist::NeedShowGrenadeTrack(999));
}

TEST_F(GrenadeTrackAssistTest, HoldShowsAndTheThrowOrTheCancelHides) {
    Send(MessageDefine::mainPlayerUseSkillSucess, 602);
    EXPECT_EQ(maker->made, 0);

    Send(MessageDefine::mainPlayerUseSkillSucess, 601);
    ASSERT_EQ(maker->made, 1);
    // The throw hides the line after 500 / 1000 = 0.5 s. The second hold then adds just "show":
    // the line is kept and its row is not set again, so `made` stays at 1. The cancel hides it
    // with delay 0.
    Send(MessageDefine::OnGrenadeThrowOut);
    Send(MessageDefine::mainPlayerUseSkillSucess, 601);
    Send(MessageDefine::cancleHoldItem);
    EXPECT_EQ(maker->made, 1);
    EXPECT_EQ(maker->journal,
              (std::vector<std::string>{"rows 701", "show", "hide 0.500000", "show", "hide 0.000000"}));
    EXPECT_NE(assist->grenadeTrack(), nullptr);
}

}  // namespace
}  // namespace kestrow::battle::testing
