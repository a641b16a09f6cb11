// The social screens opened on fixture data over the social services of a login rig, their
// views built in code: what each binding shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Avatar.pb.h"
#include "Common.pb.h"
#include "Friend.pb.h"
#include "Mail.pb.h"
#include "Rank.pb.h"
#include "engine/FileBytes.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/social/AnnounceModule.h"
#include "hall/social/AvatarModule.h"
#include "hall/social/ChangeNameModule.h"
#include "hall/social/ChatModule.h"
#include "hall/social/FriendsModule.h"
#include "hall/social/MailModule.h"
#include "hall/social/PersonalInfoModule.h"
#include "hall/social/RankingListModule.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using message::Const;

RectTransform& RectOf(const engine::Component& component) {
    return *component.gameObject().GetComponent<RectTransform>();
}

class SocialFixtureViews : public ::testing::Test, protected SocialRig {
protected:
    SocialFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) {}

    RectTransform& Box(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                       engine::Color color) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>().SetColor(color);
        return rect;
    }
    engine::ui::Text& Label(const std::string& name, RectTransform& parent, Vector2 at,
                            Vector2 size = {600, 50}) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return rect.gameObject().AddComponent<engine::ui::Text>();
    }
    RectTransform& Screen(const std::string& name) {
        RectTransform& root = RectTransform::Create(name, &canvas.rectTransform());
        root.SetSizeDelta({1400, 800});
        root.gameObject().AddComponent<engine::ui::Image>().SetColor({0.15f, 0.2f, 0.3f, 1.0f});
        return root;
    }
    // A vertical recycling list of `cell` rows in a scroll view at `at`.
    ui::ListLayoutGroup& List(RectTransform& parent, Vector2 at, Vector2 size, Vector2 cell) {
        RectTransform& view = RectTransform::Create("List", &parent);
        view.SetAnchoredPosition(at);
        view.SetSizeDelta(size);
        auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
        RectTransform& content = RectTransform::Create("Content", &view);
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        content.SetSizeDelta(size);
        scroll.SetContent(&content);
        scroll.horizontal = false;
        auto& list = content.gameObject().AddComponent<ui::ListLayoutGroup>();
        list.SetCellSize(cell);
        list.SetConstraintCount(1);
        return list;
    }
    // A row template (kept under the list, hidden) with a background.
    template <class T>
    T& Row(ui::ListLayoutGroup& list, Vector2 size) {
        RectTransform& templates = RectTransform::Create("Templates", &canvas.rectTransform());
        templates.gameObject().SetActive(false);
        RectTransform& row = Box("Row", templates, {0, 0}, size, {0.25f, 0.3f, 0.45f, 1.0f});
        auto& item = row.gameObject().AddComponent<T>();
        list.SetObjectTemplate(&item);
        return item;
    }
    template <class M, class V>
    std::shared_ptr<M> Register(const std::string& id, V& view) {
        auto module = framework::MediatorBase::Create<M>(&view);
        if constexpr (requires { module->enableUIStack; }) {
            module->enableUIStack = false;
        }
        facade->RegisterLogicController(id, module, 0);
        view.gameObject().SetActive(false);
        return module;
    }
    void Draw(std::string_view moduleID) { Step(0.1); }
    static message::FriendInfo Player(std::int64_t uid, const char* name, bool online) {
        message::FriendInfo info;
        info.set_playeruid(uid);
        info.set_name(name);
        info.set_level(12);
        info.set_isonline(online);
        info.set_gameserveraddr("gs-1");
        return info;
    }
    void FriendLists() {
        message::FriendInfoReply reply;
        *reply.add_friends() = Player(2001, "Ash", true);
        *reply.add_friends() = Player(2002, "Birch", false);
        *reply.add_friends() = Player(2003, "<b>Cedar</b>", true);
        reply.set_maxfriendcount(50);
        Friends().FriendSystemRequest();
        Answer(ids::FriendInfoRequest, ids::FriendInfoReply, reply);
    }

    engine::ui::Canvas& canvas;
};

TEST_F(SocialFixtureViews, Mail) {
    message::MailInfoReply mails;
    const char* titles[] = {"Season rewards", "Maintenance tonight", "A gift for you"};
    for (int i = 0; i < 3; ++i) {
        auto* mail = mails.add_mails();
        mail->set_mailid(i + 1);
        mail->set_mailtype(i == 1 ? Const::NOTICE : Const::REWARD);
        mail->set_status(i == 0 ? Const::NOT_READ : Const::READ);
        mail->set_title(titles[i]);
        mail->set_content("Thank you for playing this season.");
        mail->set_createtime(1'700'000'000'000 + i * 86'400'000LL);
        mail->set_remaintime(3 * 86'400'000LL);
    }
    Mail().UpdateData(mails);
    RectTransform& root = Screen("MailView");
    auto& view = root.gameObject().AddComponent<MailView>();
    ui::ListLayoutGroup& list = List(root, {-400, 0}, {500, 700}, {480, 90});
    auto& row = Row<MailTitleItem>(list, {480, 90});
    row.title = &Label("Title", RectOf(row), {0, 15}, {440, 40});
    row.date = &Label("Date", RectOf(row), {0, -25}, {440, 30});
    view.listGroup = &list;
    view.title = &Label("Title", root, {250, 300});
    view.content = &Label("Content", root, {250, 150}, {700, 200});
    view.notRead = &Label("NotRead", root, {100, -330}, {200, 50});
    view.total = &Label("Total", root, {300, -330}, {200, 50});
    auto module = Register<MailModule>("Mail", view);
    module->Open(framework::Body());
    Draw("Mail");
    ASSERT_NE(view.curMail(), nullptr);
    EXPECT_EQ(view.title->text(), "A gift for you");  // newest first
}

TEST_F(SocialFixtureViews, Chat) {
    FriendLists();
    RectTransform& root = Screen("ChatView");
    auto& view = root.gameObject().AddComponent<ChatView>();
    ui::ListLayoutGroup& list = List(root, {-450, 0}, {400, 700}, {380, 90});
    auto& row = Row<ChatFriendItem>(list, {380, 90});
    row.playerName = &Label("Name", RectOf(row), {0, 0}, {340, 40});
    view.friendGroup = &list;
    view.friendSelectionRoot = &list.gameObject();
    view.onlineFriends = &Label("Online", root, {-450, 370}, {400, 40});
    Box("Input", root, {200, -340}, {800, 70}, {0.3f, 0.3f, 0.35f, 1.0f});
    view.input =
        &Label("InputText", root, {200, -340}, {780, 60}).gameObject().AddComponent<engine::ui::InputField>();
    auto module = Register<ChatModule>("Chat", view);
    module->Open(framework::Body(ChatModule::OpenData{Const::P2PChat, 2001}));
    Draw("Chat");
    EXPECT_EQ(view.privateChatTargetUID, 2001);
}

TEST_F(SocialFixtureViews, Friends) {
    FriendLists();
    RectTransform& root = Screen("FriendsView");
    auto& view = root.gameObject().AddComponent<FriendsView>();
    ui::ListLayoutGroup& list = List(root, {100, -20}, {1000, 620}, {980, 110});
    auto& row = Row<FriendInfoItem>(list, {980, 110});
    row.playerName = &Label("Name", RectOf(row), {-250, 15}, {400, 40});
    row.playerNameFix = &Label("NameFix", RectOf(row), {-250, 15}, {400, 40});
    row.playerLevel = &Label("Level", RectOf(row), {-250, -25}, {400, 30});
    row.playerState = &Label("State", RectOf(row), {250, 0}, {300, 40});
    view.playerListGroup = &list;
    view.friendsNumber = &Label("Count", root, {-500, 340}, {300, 50});
    view.myID = &Label("MyId", root, {300, 340}, {500, 50});
    auto module = Register<FriendsModule>("Friends", view);
    module->Open(framework::Body());
    Draw("Friends");
    EXPECT_EQ(view.shownRows().size(), 3u);
    EXPECT_EQ(view.friendsNumber->text(), "3/50");
}

TEST_F(SocialFixtureViews, PersonalInfo) {
    RectTransform& root = Screen("PersonalInfoView");
    auto& view = root.gameObject().AddComponent<PersonalInfoView>();
    RectTransform& panelRoot = Box("Panel", root, {0, 0}, {1200, 700}, {0.2f, 0.25f, 0.35f, 1.0f});
    auto& panel = panelRoot.gameObject().AddComponent<PlayerInfoPanel>();
    panel.playerName = &Label("Name", panelRoot, {-300, 280});
    panel.playerLevel = &Label("Level", panelRoot, {-300, 220});
    panel.playerID = &Label("Id", panelRoot, {-300, 160});
    panel.killNumber = &Label("Kills", panelRoot, {300, 100}, {300, 50});
    panel.victoryNumber = &Label("Wins", panelRoot, {300, 40}, {300, 50});
    panel.winProbabilityNumber = &Label("WinRate", panelRoot, {300, -20}, {300, 50});
    view.playerInfoPanel = &panel;
    auto module = Register<PersonalInfoModule>("PersonalInfo", view);
    module->Open(framework::Body(PersonalInfoModule::OpenData{2001, "gs-1"}));
    message::LookUpPlayerInfoReply reply;
    reply.set_playeruid(2001);
    reply.set_name("Ash");
    reply.set_level(12);
    reply.set_killnum(340);
    reply.set_winnum(51);
    reply.set_totalbattlenum(90);
    Answer(ids::LookUpPlayerInfoRequest, ids::LookUpPlayerInfoReply, reply);
    Draw("PersonalInfo");
    ASSERT_TRUE(view.shownData.has_value());
    EXPECT_EQ(view.shownData->name, "Ash");
}

TEST_F(SocialFixtureViews, RankingList) {
    facade->RegisterProxy(std::make_shared<SeasonProxy>());
    RectTransform& root = Screen("RankingListView");
    auto& view = root.gameObject().AddComponent<RankingListView>();
    ui::ListLayoutGroup& list = List(root, {0, 40}, {1100, 600}, {1080, 90});
    auto& row = Row<RankingListPlayerInfoItem>(list, {1080, 90});
    row.sortText = &Label("Rank", RectOf(row), {-440, 0}, {150, 40});
    row.playerNameText = &Label("Name", RectOf(row), {-100, 0}, {400, 40});
    row.integralText = &Label("Cups", RectOf(row), {400, 0}, {200, 40});
    view.rankingListMiddleContent = &list;
    auto module = Register<RankingListModule>("RankingList", view);
    module->Open(framework::Body(RankingType::AllAera));
    message::RankReply reply;
    reply.set_ranktype(Const::SEASON_PLAYER_RANK);
    reply.set_allserverplayernum(600);
    const char* names[] = {"Ash", "Birch", "<i>Cedar</i>", "Dune", "Elm"};
    for (int i = 0; i < 5; ++i) {
        auto* element = reply.add_toprank();
        element->set_uuid(3000 + i);
        element->set_name(names[i]);
        element->set_rank(i + 1);
        element->set_playercups(2400 - 90 * i);
    }
    reply.mutable_mainplayer()->set_uuid(kUid);
    reply.mutable_mainplayer()->set_name("Me");
    reply.mutable_mainplayer()->set_rank(150);
    Answer(ids::RankRequest, ids::RankReply, reply);
    view.InvalidateNow();
    Draw("RankingList");
    EXPECT_FALSE(view.m_isWaitForData);
}

TEST_F(SocialFixtureViews, Announce) {
    message::AnnouncementReply reply;
    const char* titles[] = {"Season two is here", "Maintenance on Friday"};
    for (int i = 0; i < 2; ++i) {
        auto* page = reply.add_announcements();
        page->set_type(i == 0 ? Const::ACTIVITY : Const::UPDATE);
        page->set_id(i + 1);
        page->set_title(titles[i]);
        page->set_content("New maps and rewards. Open your <a href=Mail>mail</a> to collect them.");
    }
    Connection(net::EConnection::HTTP).Send(ids::AnnouncementReply, 0, reply);
    Step(0.1);
    RectTransform& root = Screen("AnnounceView");
    auto& view = root.gameObject().AddComponent<AnnounceView>();
    ui::ListLayoutGroup& list = List(root, {-450, 0}, {400, 700}, {380, 90});
    auto& row = Row<AnnounceItem>(list, {380, 90});
    row.content = &Label("Title", RectOf(row), {0, 0}, {340, 40});
    view.announceTitleGroup = &list;
    RectTransform& body = RectTransform::Create("Body", &root);
    body.SetAnchoredPosition({200, 0});
    body.SetSizeDelta({800, 600});
    auto& text = body.gameObject().AddComponent<AnnounceText>();
    RectTransform& textRect = RectTransform::Create("Text", &body);
    textRect.SetSizeDelta({780, 580});
    text.text = &textRect.gameObject().AddComponent<AnnounceLinkedImageText>();
    view.announceContent = &text;
    auto module = Register<AnnounceModule>("Announce", view);
    module->Open(framework::Body());
    Draw("Announce");
}

TEST_F(SocialFixtureViews, ChangeName) {
    RectTransform& root = Screen("ChangeNameView");
    auto& view = root.gameObject().AddComponent<ChangeNameView>();
    Box("InputBox", root, {0, 40}, {700, 90}, {0.3f, 0.3f, 0.35f, 1.0f});
    view.nameInputField =
        &Label("Input", root, {0, 40}, {680, 80}).gameObject().AddComponent<engine::ui::InputField>();
    RectTransform& button = Box("OK", root, {0, -120}, {300, 90}, {0.2f, 0.55f, 0.35f, 1.0f});
    view.btnOK = &button.gameObject().AddComponent<engine::ui::Button>();
    view.btnText = &Label("OKText", button, {0, 0}, {280, 60});
    view.btnText->SetText("OK");
    auto module = Register<ChangeNameModule>("ChangeName", view);
    module->Open(framework::Body());
    Draw("ChangeName");
    EXPECT_FALSE(view.btnOK->interactable());
}

TEST_F(SocialFixtureViews, Avatar) {
    message::AvatarReply owned;
    for (const int id : {1, 2, 3, 4}) {
        owned.add_id(id);
    }
    owned.set_selectedid(3);
    facade->GetProxy<MainPlayerProxy>()->UpdateAvatarData(owned);
    RectTransform& root = Screen("AvatarView");
    auto& view = root.gameObject().AddComponent<AvatarView>();
    ui::ListLayoutGroup& list = List(root, {0, 0}, {600, 700}, {580, 120});
    auto& row = Row<AvatarItem>(list, {580, 120});
    RectTransform& marker = Box("Selected", RectOf(row), {-240, 0}, {40, 40}, {0.95f, 0.8f, 0.3f, 1.0f});
    row.selectedObj = &marker.gameObject();
    view.avatarGroup = &list;
    auto module = Register<AvatarModule>("Avatar", view);
    module->Open(framework::Body());
    Draw("Avatar");
    ASSERT_FALSE(view.shownItems().empty());
    EXPECT_EQ(view.shownItems().front().id(), 3);
}

// The sample catalogue's templates of these screens read with the client's types and carry their
// view, its fields bound.
TEST_F(SocialFixtureViews, TheSampleTemplatesReadAndBindTheirViews) {
    const auto& types = client.engine().templateTypes();
    const auto read = [&types](const std::string& file) -> engine::GameObject& {
        const auto text =
            engine::ReadFileText(std::string(KESTROW_SOCIAL_TEMPLATES_DIR) + "/" + file + ".json");
        EXPECT_TRUE(text.has_value()) << file;
        return engine::templates::ReadTemplate(text.value_or(""), file, types);
    };
    EXPECT_TRUE(read("MailBoxView").GetComponent<MailView>()->listGroup.Get() != nullptr);
    EXPECT_TRUE(read("ChatView").GetComponent<ChatView>()->input.Get() != nullptr);
    EXPECT_TRUE(read("FriendsView").GetComponent<FriendsView>()->playerListGroup.Get() != nullptr);
    EXPECT_TRUE(read("PersonalInfoView").GetComponent<PersonalInfoView>()->playerInfoPanel.Get() != nullptr);
    EXPECT_TRUE(read("RankingListView").GetComponent<RankingListView>()->rankingListMiddleContent.Get() !=
                nullptr);
    EXPECT_TRUE(read("AnnounceView").GetComponent<AnnounceView>()->announceContent.Get() != nullptr);
    EXPECT_TRUE(read("ChangeNameView").GetComponent<ChangeNameView>()->btnOK.Get() != nullptr);
    EXPECT_TRUE(read("AvatarView").GetComponent<AvatarView>()->avatarGroup.Get() != nullptr);
}

}  // namespace
}  // namespace kestrow::hall::testing
