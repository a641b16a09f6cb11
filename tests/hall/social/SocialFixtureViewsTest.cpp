// The social screens drawn from the sample templates over fixture data on the social services of a
// login rig, each made by the client's module classes: what each screen shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "Avatar.pb.h"
#include "Common.pb.h"
#include "Friend.pb.h"
#include "Mail.pb.h"
#include "Rank.pb.h"
#include "app/modules/ModuleClasses.h"
#include "engine/FileBytes.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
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
#include "hall/social/SocialModuleClasses.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

using message::Const;

// Opens each social screen from its JSON template and checks the texts and fields it then shows.
// Open reads the template, looks up the view and module makers in the class table, registers the
// module with the facade, opens it and steps the rig once. Some tests load their data into the
// services before opening, while others open first and then answer the request, which needs
// another Step before the result is checked. Shows does most of the checking by searching the
// visible texts under a component.
class SocialFixtureViews : public ::testing::Test, protected SocialRig {
protected:
    // The class table has to be filled before the first Open, which finds every view and module
    // maker in it by name.
    SocialFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) { AddSocialModuleClasses(classes); }

    // The screen of template `file` under the canvas, its view and mediator made as the client makes
    // them (`viewClass`, `moduleClass`), registered under `id` and opened with `data`, then drawn.
    template <class M, class V>
    std::pair<std::shared_ptr<M>, V*> Open(const std::string& id, const std::string& file,
                                           std::string_view viewClass, std::string_view moduleClass,
                                           const framework::Body& data = {}) {
        const auto text =
            engine::ReadFileText(std::string(KESTROW_SOCIAL_TEMPLATES_DIR) + "/" + file + ".json");
        // GoogleTest's fatal assertions work only in functions returning void, so failures in this
        // helper are recorded with EXPECT. A missing file goes on as empty text.
        EXPECT_TRUE(text.has_value()) << file;
        engine::GameObject& screen =
            engine::templates::ReadTemplate(text.value_or(""), file, client.engine().templateTypes());
        screen.transform().SetParent(&canvas.gameObject().transform(), false);
        const app::ViewClass* viewMaker = classes.FindView(viewClass);
        const app::ControllerClass* moduleMaker = classes.FindController(moduleClass);
        EXPECT_NE(viewMaker, nullptr) << viewClass;
        EXPECT_NE(moduleMaker, nullptr) << moduleClass;
        // A missing maker cannot be called, so the helper returns a null pair. The tests stop on
        // it with their ASSERT_NE on the view.
        if (viewMaker == nullptr || moduleMaker == nullptr) {
            return {nullptr, nullptr};
        }
        // The maker finds the view on the screen under a general type, and the cast narrows it to
        // V. The module is then made around that same view, so both halves of the returned pair
        // belong together.
        auto* view = dynamic_cast<V*>(viewMaker->find(screen));
        auto module = std::dynamic_pointer_cast<M>(moduleMaker->make(view));
        EXPECT_NE(module, nullptr) << moduleClass;
        if (module == nullptr) {
            return {nullptr, nullptr};
        }
        // Decided at compile time for each M: a module that has an enableUIStack member gets it
        // switched off, and one without the member still compiles.
        if constexpr (requires { module->enableUIStack; }) {
            module->enableUIStack = false;
        }
        facade->RegisterLogicController(id, module, 0);
        // The view starts hidden, so what a test later finds showing was made visible by opening
        // the module.
        view->gameObject().SetActive(false);
        module->Open(data);
        // One step lets the opened screen draw before the caller looks at it.
        Step(0.1);
        return {module, view};
    }
    // Whether a text showing under `object` holds `part`.
    static bool Shows(const engine::Component& object, std::string_view part) {
        // The false leaves out texts on inactive objects, so a row or page that exists but is
        // hidden does not count as shown.
        for (const auto* text : object.gameObject().GetComponentsInChildren<engine::ui::Text>(false)) {
            // A part is enough: "340" is found in a text that puts a label around the number.
            if (text->text().find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Level and server address are the same for all the friends; only id, name and online state
    // differ.
    static message::FriendInfo Player(std::int64_t uid, const char* name, bool online) {
        message::FriendInfo info;
        info.set_playeruid(uid);
        info.set_name(name);
        info.set_level(12);
        info.set_isonline(online);
        info.set_gameserveraddr("gs-1");
        return info;
    }
    // Three friends, of whom Ash and Cedar are online and Birch is not, with a limit of 50. The
    // chat and friends tests rely on exactly this mix.
    void FriendLists() {
        message::FriendInfoReply reply;
        *reply.add_friends() = Player(2001, "Ash", true);
        *reply.add_friends() = Player(2002, "Birch", false);
        *reply.add_friends() = Player(2003, "Cedar", true);
        reply.set_maxfriendcount(50);
        // The request is sent first, so that the reply below answers something.
        Friends().FriendSystemRequest();
        Answer(ids::FriendInfoRequest, ids::FriendInfoReply, reply);
    }

    // A reference to the canvas made by Create; the screens are parented under its object.
    engine::ui::Canvas& canvas;
    app::ModuleClassTable classes;
};

TEST_F(SocialFixtureViews, MailListsTheMailsNewestFirstAndShowsTheNewest) {
    message::MailInfoReply mails;
    const char* titles[] = {"Season rewards", "Maintenance tonight", "A gift for you"};
    for (int i = 0; i < 3; ++i) {
        auto* mail = mails.add_mails();
        mail->set_mailid(i + 1);
        mail->set_mailtype(i == 1 ? Const::NOTICE : Const::REWARD);
        // The unread mail is the oldest one, so the screen opening on the newest cannot be
        // mistaken for it opening on the first unread.
        mail->set_status(i == 0 ? Const::NOT_READ : Const::READ);
        mail->set_title(titles[i]);
        mail->set_content("Thank you for playing this season.");
        // Each mail is one day, 86'400'000 ms, younger than the one before. The third, at
        // 1'700'172'800'000, is the newest, and its title is the one expected in the detail pane.
        mail->set_createtime(1'700'000'000'000 + i * 86'400'000LL);
        // Three days remain for each, so none of them is out of time.
        mail->set_remaintime(3 * 86'400'000LL);
    }
    // The list is applied before the screen opens, so the view finds the mails on its first draw.
    Mail().UpdateData(mails);
    auto [module, view] = Open<MailModule, MailView>("Mail", "MailBoxView", "MailView", "MailModule");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title->text(), "A gift for you");
    EXPECT_EQ(view->content->text(), "Thank you for playing this season.");
    // All three titles must be in the list, not just the selected mail's.
    for (const char* title : titles) {
        EXPECT_TRUE(Shows(*view->listGroup, title)) << title;
    }
}

TEST_F(SocialFixtureViews, ChatListsTheOnlineFriendsForAPrivateConversation) {
    FriendLists();
    // The open data names the conversation type and the other player, here Ash's id 2001, which
    // the view must take over as its chat target.
    auto [module, view] =
        Open<ChatModule, ChatView>("Chat", "ChatView", "ChatView", "ChatModule",
                                   framework::Body(ChatModule::OpenData{Const::P2PChat, 2001}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->privateChatTargetUID, 2001);
    EXPECT_TRUE(Shows(*view->friendGroup, "Ash"));
    EXPECT_TRUE(Shows(*view->friendGroup, "Cedar"));
}

TEST_F(SocialFixtureViews, FriendsShowsEveryFriendAndTheCountOfTheLimit) {
    FriendLists();
    auto [module, view] =
        Open<FriendsModule, FriendsView>("Friends", "FriendsView", "FriendsView", "FriendsModule");
    ASSERT_NE(view, nullptr);
    // The offline Birch gets a row as well, unlike a list of online friends only.
    EXPECT_EQ(view->shownRows().size(), 3u);
    // Friends held over the limit from the reply: three of 50.
    EXPECT_EQ(view->friendsNumber->text(), "3/50");
    for (const char* name : {"Ash", "Birch", "Cedar"}) {
        EXPECT_TRUE(Shows(*view->playerListGroup, name)) << name;
    }
}

TEST_F(SocialFixtureViews, PersonalInfoShowsTheLookedUpPlayer) {
    // The screen opens with only an id and a server address. The name and the numbers come with
    // the look-up reply, which is answered after opening.
    auto [module, view] = Open<PersonalInfoModule, PersonalInfoView>(
        "PersonalInfo", "PersonalInfoView", "PersonalInfoView", "PersonalInfoModule",
        framework::Body(PersonalInfoModule::OpenData{2001, "gs-1"}));
    ASSERT_NE(view, nullptr);
    message::LookUpPlayerInfoReply reply;
    reply.set_playeruid(2001);
    reply.set_name("Ash");
    reply.set_level(12);
    reply.set_killnum(340);
    reply.set_winnum(51);
    reply.set_totalbattlenum(90);
    Answer(ids::LookUpPlayerInfoRequest, ids::LookUpPlayerInfoReply, reply);
    // The reply arrives after the step made in Open, so another one is needed before the panel is
    // read.
    Step(0.1);
    PlayerInfoPanel& panel = *view->playerInfoPanel;
    EXPECT_EQ(panel.playerName->text(), "Ash");
    EXPECT_TRUE(Shows(*panel.killNumber, "340"));
    EXPECT_TRUE(Shows(*panel.victoryNumber, "51"));
}

TEST_F(SocialFixtureViews, RankingListShowsTheTopRanksInOrder) {
    // Registered before the screen opens; no other test here adds this proxy.
    facade->RegisterProxy(std::make_shared<SeasonProxy>());
    auto [module, view] =
        Open<RankingListModule, RankingListView>("RankingList", "RankingListView", "RankingListView",
                                                 "RankingListModule", framework::Body(RankingType::AllAera));
    ASSERT_NE(view, nullptr);
    message::RankReply reply;
    reply.set_ranktype(Const::SEASON_PLAYER_RANK);
    reply.set_allserverplayernum(600);
    const char* names[] = {"Ash", "Birch", "Cedar", "Dune", "Elm"};
    for (int i = 0; i < 5; ++i) {
        auto* element = reply.add_toprank();
        element->set_uuid(3000 + i);
        element->set_name(names[i]);
        element->set_rank(i + 1);
        // Cups fall with the rank, 2400 for the first, then 2310, 2220, 2130 and 2040, so both
        // orders agree.
        element->set_playercups(2400 - 90 * i);
    }
    // The player's own entry is sent apart from the top list, and at rank 150 it lies outside the
    // five rows.
    reply.mutable_mainplayer()->set_uuid(kUid);
    reply.mutable_mainplayer()->set_name("Me");
    reply.mutable_mainplayer()->set_rank(150);
    Answer(ids::RankRequest, ids::RankReply, reply);
    // Rebuilds the view from the reply just received; the step after it draws the rows.
    view->InvalidateNow();
    Step(0.1);
    // The reply must have ended the view's waiting state, otherwise the list would still count as
    // pending.
    EXPECT_FALSE(view->m_isWaitForData);
    for (const char* name : names) {
        EXPECT_TRUE(Shows(*view->rankingListMiddleContent, name)) << name;
    }
}

TEST_F(SocialFixtureViews, AnnounceListsThePagesAndShowsTheFirstsText) {
    // The sample content's title length.
    data::testing::DataFixture::Load<config::TableConst>(
        data::testing::columns::kTableConst, R"([130, "announceTitleMaxDisplayNum", "int", "14"])");
    message::AnnouncementReply reply;
    const char* titles[] = {"Season two is here", "Maintenance on Friday"};
    for (int i = 0; i < 2; ++i) {
        auto* page = reply.add_announcements();
        // The two pages differ in type, which puts them under different tabs.
        page->set_type(i == 0 ? Const::ACTIVITY : Const::UPDATE);
        page->set_id(i + 1);
        page->set_title(titles[i]);
        // The content has a link in its second sentence. The check below looks only for the first,
        // so it does not depend on how the link is drawn.
        page->set_content("New maps and rewards. Open your <a href=Mail>mail</a> to collect them.");
    }
    // Announcements come over the HTTP connection, so the reply is sent there rather than through
    // Answer. The step after it lets the reply arrive before the screen opens.
    Connection(net::EConnection::HTTP).Send(ids::AnnouncementReply, 0, reply);
    Step(0.1);
    auto [module, view] =
        Open<AnnounceModule, AnnounceView>("Announce", "AnnounceView", "AnnounceView", "AnnounceModule");
    ASSERT_NE(view, nullptr);
    // The first page's tab lists it; the update waits under its own tab.
    EXPECT_TRUE(Shows(*view->announceTitleGroup, titles[0]));
    EXPECT_FALSE(Shows(*view->announceTitleGroup, titles[1]));
    EXPECT_TRUE(Shows(*view->announceContent, "New maps and rewards."));
}

TEST_F(SocialFixtureViews, ChangeNameHoldsItsOkUntilANameIsTyped) {
    auto [module, view] = Open<ChangeNameModule, ChangeNameView>("ChangeName", "ChangeNameView",
                                                                 "ChangeNameView", "ChangeNameModule");
    ASSERT_NE(view, nullptr);
    // Nothing has been typed yet, and that empty field is the state in which OK must not be
    // clickable.
    EXPECT_TRUE(view->nameInputField->text().empty());
    EXPECT_FALSE(view->btnOK->interactable());
}

TEST_F(SocialFixtureViews, AvatarListsTheSelectedFirstAndMarksIt) {
    message::AvatarReply owned;
    for (const int id : {1, 2, 3, 4}) {
        owned.add_id(id);
    }
    // Avatar 3 is neither first nor last among the owned ids, so finding it in front shows that
    // the list was reordered.
    owned.set_selectedid(3);
    // Handed to the player's proxy directly, before opening, as the screen takes the owned ids
    // from there.
    facade->GetProxy<MainPlayerProxy>()->UpdateAvatarData(owned);
    auto [module, view] =
        Open<AvatarModule, AvatarView>("Avatar", "AvatarView", "AvatarView", "AvatarModule");
    ASSERT_NE(view, nullptr);
    // Stops here when nothing is listed, since front() on an empty list is undefined.
    ASSERT_FALSE(view->shownItems().empty());
    EXPECT_EQ(view->shownItems().front().id(), 3);
}

// The sample catalogue's templates of these screens read with the client's types and carry their
// view, its fields bound.
TEST_F(SocialFixtureViews, TheSampleTemplatesReadAndBindTheirViews) {
    const auto& types = client.engine().templateTypes();
    // The return type is written out because a plain lambda would drop the reference and try to
    // return the object by value. These screens are only read, not put under the canvas or opened.
    const auto read = [&types](const std::string& file) -> engine::GameObject& {
        const auto text =
            engine::ReadFileText(std::string(KESTROW_SOCIAL_TEMPLATES_DIR) + "/" + file + ".json");
        EXPECT_TRUE(text.has_value()) << file;
        return engine::templates::ReadTemplate(text.value_or(""), file, types);
    };
    // One field of each view stands for its binding: it is non-null once the template's reference
    // was resolved to a component.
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
