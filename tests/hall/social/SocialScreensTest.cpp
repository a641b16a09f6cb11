// The social screens over the social services of a login rig, their views built in code: the
// mail screen's requests and confirmation, the chat strip's queue and cuts, the announcement
// links, the ranking rows and wait, and a profile that keeps its own player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Avatar.pb.h"
#include "Common.pb.h"
#include "Friend.pb.h"
#include "Mail.pb.h"
#include "Reddot.pb.h"
#include "common/Const.pb.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Utf16.h"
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
#include "hall/social/ChatHint.h"
#include "hall/social/ChatModule.h"
#include "hall/social/MailModule.h"
#include "hall/social/PersonalInfoModule.h"
#include "hall/social/RankingListModule.h"
#include "net/manager/NetworkManager.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

using engine::ui::RectTransform;
using message::Const;

// Tests the social screens and their helpers in isolation, with a scripted gateway standing in for
// the server. Screen builds a view and registers its closed module, OpenOffStack opens it, and
// Step lets time and frames pass so that requests go out. The gateway's counts and last bodies
// then show what was sent, and Answer or Push feeds a reply back. Answer replies to the latest
// request of a kind, whereas Push with a saved request id can serve an older one. Helpers that
// need no screen, such as the link scan or the rank text, are called directly, and ChatHintTest
// adds a wired chat strip to the same fixture.
message::MailInfo ScreenMail(std::int64_t id, Const::MailType type, Const::MailStatus status,
                             std::int64_t created = 0, std::int64_t remainMs = 86'400'000) {
    message::MailInfo mail;
    mail.set_mailid(id);
    mail.set_mailtype(type);
    mail.set_status(status);
    mail.set_createtime(created);
    mail.set_remaintime(remainMs);
    return mail;
}

// The rig's constructor has already logged in and registered the social proxies when a test body
// starts, so tests begin with the screen itself.
class SocialScreensTest : public ::testing::Test, protected SocialRig {
protected:
    // A screen's root on a fresh object, and its module registered closed under `id`.
    template <class M, class V>
    std::pair<std::shared_ptr<M>, V*> Screen(const std::string& id) {
        auto& root = RectTransform::Create(id + "View");
        // The size is set before the view is added, so anything the view works out from its root
        // starts from the same 1400 by 800.
        root.SetSizeDelta({1400, 800});
        auto& view = root.gameObject().AddComponent<V>();
        auto module = framework::MediatorBase::Create<M>(&view);
        facade->RegisterLogicController(id, module, 0);
        view.gameObject().SetActive(false);
        return {module, &view};
    }
    template <class M>
    static void OpenOffStack(M& module, const framework::Body& data = framework::Body()) {
        // The flag has to be cleared before Open, which would otherwise put the screen on the
        // screen stack.
        module.enableUIStack = false;
        module.Open(data);
    }
    // Hands the list straight to the proxy without going through the gateway, so filling the
    // mailbox adds nothing to the request counts that the tests compare.
    void ApplyMails(std::initializer_list<message::MailInfo> mails) {
        message::MailInfoReply reply;
        for (const auto& mail : mails) {
            *reply.add_mails() = mail;
        }
        Mail().UpdateData(reply);
    }
    // The width is the part the callers choose, since it bounds the text; the height is the same
    // 100 for each of them.
    static engine::ui::Text& MeasureText(const std::string& name, float width) {
        auto& rect = RectTransform::Create(name);
        rect.SetSizeDelta({width, 100});
        return rect.gameObject().AddComponent<engine::ui::Text>();
    }
};

// --- mail ---

TEST_F(SocialScreensTest, MailRowsShowTheUtcDateAndTheIconOfTheirState) {
    auto& row = RectTransform::Create("Row").gameObject().AddComponent<MailTitleItem>();
    auto& date = RectTransform::Create("Date").gameObject().AddComponent<engine::ui::Text>();
    row.date = &date;
    auto mail = std::make_shared<data::MailData>();
    // The time is in milliseconds: 1'700'000'000'000 is 2023-11-14 22:13:20 UTC, of which the row
    // shows the date alone. The id 9 ends up in the name of the row's object.
    mail->SetData(ScreenMail(9, Const::NOTICE, Const::NOT_READ, 1'700'000'000'000));
    row.SetData(mail, false, nullptr);
    EXPECT_EQ(date.text(), "2023/11/14");
    EXPECT_EQ(row.gameObject().name(), "mail_9");

    struct Case {
        Const::MailType type;
        Const::MailStatus status;
        std::string_view sprite;
    };
    // A notice has two looks, open and closed. A reward mail has three, because one that was read
    // but not collected must differ both from an unread one and from a collected one.
    const Case cases[] = {
        {Const::NOTICE, Const::READ, "icon_mail_open"},
        {Const::NOTICE, Const::NOT_READ, "icon_mail_close"},
        {Const::REWARD, Const::NOT_READ, "icon_mail_close_with_reward"},
        {Const::REWARD, Const::NOT_RECEIVE_REWARD, "icon_mail_close_read_with_reward"},
        {Const::REWARD, Const::RECEIVE_REWARD, "icon_mail_open_with_reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite));
        message::MailInfo info = ScreenMail(1, c.type, c.status);
        // Reward mails also get a reward entry, so the data matches the type when the icon is
        // chosen.
        if (c.type == Const::REWARD) {
            info.add_mailrewards()->mutable_reward()->set_amount(100);
        }
        data::MailData shown;
        shown.SetData(info);
        EXPECT_EQ(MailTitleItem::IconOf(shown), c.sprite);
    }
}

TEST_F(SocialScreensTest, TheMailScreenSendsOneReadPerMailAndAsksForTheListAtMostEveryTenSeconds) {
    auto [module, view] = Screen<MailModule, MailView>("Mail");
    ApplyMails({ScreenMail(1, Const::NOTICE, Const::NOT_READ, 100)});
    // Two more announced and not fetched: the list is asked for on open, then throttled.
    message::ReddotReply push;
    push.set_type(Const::REDDOT_TYPE_MAIL);
    push.set_count(2);
    Push(ids::ReddotReply, push);
    // Lists may have been asked for before the screen opens, so the checks below count from this
    // number and not from zero.
    const int listsBefore = Gateway().Count(ids::MailInfoRequest);
    OpenOffStack(*module);
    Step(0.1);
    EXPECT_EQ(Gateway().Count(ids::MailInfoRequest), listsBefore + 1);
    // Redraws before the reply send no second read; every tenth frame asks for the list only
    // once the interval has passed.
    for (int i = 0; i < 5; ++i) {
        view->Invalidate();
        Step(0.1);
    }
    EXPECT_EQ(Gateway().Count(ids::MailReadRequest), 1);
    // This reaches 5.6 s after the opening, still inside the ten seconds. The 5.5 s below lead to
    // 11.1 s, just past the check at 11.
    Step(5.0);
    EXPECT_EQ(Gateway().Count(ids::MailInfoRequest), listsBefore + 1);
    // The checks run on whole seconds here: the first past ten seconds from the open is at 11.
    Step(5.5);
    EXPECT_EQ(Gateway().Count(ids::MailInfoRequest), listsBefore + 2);
    // Unanswered, the read goes again after its time-out.
    view->Invalidate();
    Step(0.1);
    EXPECT_EQ(Gateway().Count(ids::MailReadRequest), 2);
}

TEST_F(SocialScreensTest, DeleteAllAsksFirstAndSendsOnlyOnOk) {
    auto [module, view] = Screen<MailModule, MailView>("Mail");
    ApplyMails({ScreenMail(1, Const::NOTICE, Const::READ, 100)});
    OpenOffStack(*module);
    Step(0.1);
    // Cancel has to come first. The check for zero requests in the second round then also proves
    // that the cancelled first round sent nothing.
    for (const auto answer : {app::event::EMessageBoxResult::Cancel, app::event::EMessageBoxResult::OK}) {
        const std::size_t shown = boxes.size();
        module->OnClickDeleteAll();
        ASSERT_EQ(boxes.size(), shown + 1);
        EXPECT_EQ(Gateway().Count(ids::MailDeleteRequest), 0);
        // The box is answered by calling its callback directly, as a press on one of its buttons
        // would.
        boxes.back().callback(app::event::MessageBoxResult(0, answer));
    }
    ASSERT_EQ(Gateway().Count(ids::MailDeleteRequest), 1);
    // Deleting all is one request with a flag, not one request per mail.
    EXPECT_TRUE(BodyOf<message::MailDeleteRequest>(*Gateway().Last(ids::MailDeleteRequest)).all());
}

// --- chat strip ---

class ChatHintTest : public SocialScreensTest {
protected:
    // The strip needs two texts: a wide one of 2000 for measuring a line and one of 500 that shows
    // it. Both are wired before the Step, so that a frame has run on the complete strip ahead of
    // the first line sent.
    ChatHintTest() {
        auto& root = RectTransform::Create("ChatHint");
        hint = &root.gameObject().AddComponent<ChatHint>();
        measure = &MeasureText("Template", 2000);
        measure->transform().SetParent(&root.transform(), false);
        hint->msgTemplate = measure;
        shown = &MeasureText("Content", 500);
        hint->msgContent = shown;
        Step(0.1);
    }
    static data::ChatMessageData Line(std::string name, std::string text) {
        data::ChatMessageData msg;
        // The sender differs from the rig's own account, so these are lines of another player.
        msg.senderUID = 2001;
        msg.senderName = std::move(name);
        msg.content = std::move(text);
        return msg;
    }
    // The strip is fed over the event bus, so no chat request or gateway reply is involved.
    void Send(const data::ChatMessageData& msg) {
        bus().SendT<data::ChatMessageData>(app::event::names::Chat::NEW_WORLD_MESSAGE, msg);
    }
    ChatHint* hint = nullptr;
    engine::ui::Text* measure = nullptr;
    engine::ui::Text* shown = nullptr;
};

TEST_F(ChatHintTest, ALongLineIsCutInProportionAndNeverInsideACharacter) {
    const std::string forty(40, 'w');
    measure->SetText(forty);
    // Measured at twice the width allowed: floor(0.5 x 40 x 0.9) = 18 units and the ellipsis.
    hint->preferredWidth = measure->preferredWidth() / 2.0f;
    EXPECT_EQ(hint->GetPreferText(forty), std::string(18, 'w') + "...");

    // Twenty faces of two units each: 18 units is nine faces, whole.
    std::string faces;
    // Each face is four bytes in UTF-8 and two units in UTF-16. Twenty of them make 40 units, the
    // same length as the line above, so the same sum gives 18.
    for (int i = 0; i < 20; ++i) {
        faces += "\xF0\x9F\x98\x80";
    }
    measure->SetText(faces);
    hint->preferredWidth = measure->preferredWidth() / 2.0f;
    const std::string cut = hint->GetPreferText(faces);
    // The three characters are the dots. Without this check, size() - 3 on a shorter string would
    // wrap round to a huge unsigned number.
    ASSERT_GE(cut.size(), 3u);
    const std::string kept = cut.substr(0, cut.size() - 3);
    EXPECT_EQ(engine::FromUtf16(engine::ToUtf16(kept)), kept);  // no lone surrogate half
    // An even number of units means that whole pairs were kept; a cut after 17 units would fail
    // here.
    EXPECT_EQ(engine::Utf16Length(kept) % 2, 0u);
    EXPECT_EQ(hint->GetPreferText("short"), "short");
}

TEST_F(ChatHintTest, LinesQueueUpToTheCapAndPlayForTheirLifetimeEach) {
    for (int i = 0; i < 25; ++i) {
        Send(Line("P", "line " + std::to_string(i)));
    }
    ASSERT_EQ(hint->messages().size(), ChatHint::kMaxQueued);
    EXPECT_EQ(hint->messages().front(), "P: line 5");  // the five oldest gave way
    // Empties the strip so that the counts below start from zero.
    hint->ResetAll();

    Send(Line("<b>Ann</b>", "hi <color=red>all</color>"));
    EXPECT_EQ(hint->messages().front().find("<b>"), std::string::npos);  // escaped markup
    Send(Line("Bob", "two"));
    // A tick of zero length is enough to take Ann's line off the queue and play it, which leaves
    // Bob's waiting. At 2.9 s hers is still on; at 3.1 s its time is over and Bob's takes its
    // place.
    hint->Tick(0.0f);
    EXPECT_EQ(hint->messages().size(), 1u);
    hint->Tick(2.9f);
    EXPECT_EQ(hint->messages().size(), 1u);
    hint->Tick(0.2f);
    EXPECT_EQ(shown->text(), "Bob: two");
    EXPECT_TRUE(hint->isShown());
    // Another 3.1 s ends Bob's line as well, and with nothing queued behind it the strip hides.
    hint->Tick(3.1f);
    EXPECT_FALSE(hint->isShown());

    // Closing another screen empties it; closing the chat screen does not.
    Send(Line("Cy", "three"));
    // The close is reported by hand with the name of the screen, as no screen is really closed in
    // this test.
    hint->OnModuleClose("Chat");
    EXPECT_EQ(hint->messages().size(), 1u);
    hint->OnModuleClose("Mail");
    EXPECT_TRUE(hint->messages().empty());
}

TEST_F(ChatHintTest, ThePrivateButtonOpensAConversationWithUnreadLines) {
    auto [module, view] = Screen<ChatModule, ChatView>("Chat");
    // Two conversations held, only the second with unread lines.
    Chat().GetPrivateChat(2001);
    message::ChatMessageInfo line;
    line.mutable_sender()->set_senderuid(2002);
    line.set_content("hello");
    Chat().GetPrivateChat(2002).AddData(line);
    // Makes sure that there is an unread line to find; otherwise the click would be tested on the
    // wrong ground.
    ASSERT_GT(Chat().notReadPrivateMsgCount(), 0);
    hint->OnClickPrivate();
    EXPECT_TRUE(module->IsActive());
    EXPECT_EQ(view->channel, Const::P2PChat);
    EXPECT_EQ(view->privateChatTargetUID, 2002);
}

TEST_F(ChatHintTest, TheStripsButtonsReachItByName) {
    auto [module, view] = Screen<ChatModule, ChatView>("Chat");
    // The buttons are bound by handler name, so renaming a handler breaks them without a compile
    // error; a true result means that the name was found.
    EXPECT_TRUE(hint->OnEvent("OnClickMessage", {}));
    EXPECT_TRUE(module->IsActive());
    // No private line is unread in this test, so the result tells that the name was handled and
    // nothing about a conversation.
    EXPECT_TRUE(hint->OnEvent("OnClickPrivate", {}));
}

// --- chat screen ---

TEST_F(SocialScreensTest, ChatTextsMeasureWithinTheirBoundsAndBubblesAddTheirPadding) {
    auto [module, view] = Screen<ChatModule, ChatView>("Chat");
    engine::ui::Text& measure = MeasureText("Measure", 600);
    view->forCalculateMsgSize = &measure;
    // 300 wide letters need far more than 600, so the width stops at the bound and the text is
    // aligned to the top.
    const engine::Vector2 wide = view->GetTextSize(600, std::string(300, 'w'));
    EXPECT_FLOAT_EQ(wide.x, 600.0f);
    EXPECT_EQ(ChatView::AlignFor(wide, 600), engine::ui::TextAnchor::UpperLeft);
    // A single letter is raised to the smallest size, 100 by 55, and centred vertically instead.
    const engine::Vector2 tiny = view->GetTextSize(600, "a");
    EXPECT_FLOAT_EQ(tiny.x, 100.0f);
    EXPECT_FLOAT_EQ(tiny.y, 55.0f);
    EXPECT_EQ(ChatView::AlignFor(tiny, 600), engine::ui::TextAnchor::MiddleLeft);

    auto& item = RectTransform::Create("Row").gameObject().AddComponent<ChatMessageItem>();
    auto& bubble = RectTransform::Create("Bubble");
    item.otherMsgBgTrans = &bubble;
    // The bubble is larger than its text by 38 in width and 22 in height: 120 + 38 = 158 and 55 +
    // 22 = 77.
    item.SetMsgTransSize({120, 55});
    EXPECT_EQ(bubble.sizeDelta(), (engine::Vector2{158, 77}));
}

// --- battle records ---

TEST_F(SocialScreensTest, ARecordsTimeIsShownInTheDevicesZone) {
    message::BattleRecordMsg msg;
    msg.set_battletime(1'700'000'000'000);  // 2023-11-14 22:13:20 UTC
    data::RecordBattleData record;
    record.SetData(msg);
    // Offsets are in minutes. 120 moves 22:13:20 past midnight, so the date changes too; -570 is
    // nine and a half hours back, which gives 12:43:20 and covers a zone that is not on the full
    // hour.
    const std::pair<int, const char*> zones[] = {
        {0, "2023/11/14 22:13:20"}, {120, "2023/11/15 00:13:20"}, {-570, "2023/11/14 12:43:20"}};
    for (const auto& [minutes, shown] : zones) {
        clock->SetZoneOffset(std::chrono::minutes(minutes));
        EXPECT_EQ(RecordItem::DateOf(record), shown) << minutes;
    }
    // Takes the fixed offset off the clock again.
    clock->SetZoneOffset(std::nullopt);
}

// --- announcements ---

TEST_F(SocialScreensTest, LinksBecomeColouredTextWithTheirVertexRange) {
    struct Case {
        const char* what;
        const char* text;
        const char* output;
        std::vector<std::pair<int, int>> ranges;
        std::vector<std::string> targets;
    };
    // A range counts four vertices for each character of the output, tags included, from the
    // label's first vertex to its last. In the first case "Go " is 3 characters and the colour tag
    // 17, so "here" covers characters 20 to 23 and vertices 80 to 95. In the last case the second
    // label sits at 47: 17 for the tag, 1 for the label, 8 for the closing tag, 4 for the stray
    // "</a>" and 17 for the next tag.
    const Case cases[] = {
        {"one link",
         "Go <a href=Mail>here</a>!",
         "Go <color=#47fcfeff>here</color>!",
         {{4 * 20, 4 * 24 - 1}},
         {"Mail"}},
        {"over a line break",
         "<a href=x>a\nb</a>",
         "<color=#47fcfeff>a\nb</color>",
         {{4 * 17, 4 * 20 - 1}},
         {"x"}},
        {"a space in the target: no link", "<a href=a b>t</a>", "<a href=a b>t</a>", {}, {}},
        {"unclosed: no link", "<a href=a>t", "<a href=a>t", {}, {}},
        {"an opening that fails, then a link",
         "<a href=<a href=x>y</a>",
         "<a href=<color=#47fcfeff>y</color>",
         {{4 * 25, 4 * 26 - 1}},
         {"x"}},
        {"two links, the label the shortest",
         "<a href=a>b</a></a><a href=c>d</a>",
         "<color=#47fcfeff>b</color></a><color=#47fcfeff>d</color>",
         {{4 * 17, 4 * 18 - 1}, {4 * 47, 4 * 48 - 1}},
         {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ScanLinks gives back the text to draw and fills the list it is handed, so each case
        // starts with an empty one.
        std::vector<AnnounceLinkedImageText::HrefInfo> links;
        EXPECT_EQ(AnnounceLinkedImageText::ScanLinks(c.text, links), c.output);
        // An ASSERT, because the loop below indexes the expected ranges and targets by the number
        // of links found.
        ASSERT_EQ(links.size(), c.ranges.size());
        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].startIndex, c.ranges[i].first);
            EXPECT_EQ(links[i].endIndex, c.ranges[i].second);
            EXPECT_EQ(links[i].name, c.targets[i]);
        }
    }
}

TEST_F(SocialScreensTest, LinksKeepTheirBoundsOnTargetAndLabel) {
    using Text = AnnounceLinkedImageText;
    const std::string target(Text::kMaxTarget, 't');
    const std::string label(Text::kMaxLinkText, 'l');
    struct Case {
        std::string text;
        std::size_t links;
    };
    // Both bounds are inclusive: a target and a label of exactly the greatest length still make a
    // link, and one character more on either makes none. The last case shows that a label that is
    // too long does not stop the link after it from being found.
    const Case cases[] = {
        {"<a href=" + target + ">" + label + "</a>", 1},
        {"<a href=" + target + "t>x</a>", 0},
        {"<a href=x>" + label + "l</a>", 0},
        {"<a href=x>" + label + "l</a><a href=y>z</a>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::vector<Text::HrefInfo> links;
        const std::string drawn = Text::ScanLinks(c.text, links);
        EXPECT_EQ(links.size(), c.links);
        // Where no link is made, the text has to come through unchanged, its tags included.
        if (c.links == 0) {
            EXPECT_EQ(drawn, c.text);
        }
    }
}

TEST_F(SocialScreensTest, LinksOpenListedScreensAndAllowedHttpsAddressesOnly) {
    net::UrlPolicy policy;
    policy.hosts = {"news.example.com"};
    // The policy sits on the shared network manager and has to be set before Classify is asked,
    // because it decides which hosts count as allowed.
    net::NetworkManager::sharedInstance()->SetUrlPolicy(policy);
    using Target = AnnounceView::LinkTarget;
    // An address has to pass on scheme and host together: the allowed host is refused over http,
    // and https is refused for another host. A name that is no address passes if it is a listed
    // screen, as Mail is and Hacks is not.
    const std::pair<const char*, Target> cases[] = {
        {"Mail", Target::Module},
        {"Hacks", Target::Refused},
        {"https://news.example.com/a", Target::Address},
        {"http://news.example.com/a", Target::Refused},
        {"https://evil.example.net/", Target::Refused},
        {"javascript:alert(1)", Target::Refused},
    };
    for (const auto& [name, target] : cases) {
        EXPECT_EQ(AnnounceView::Classify(name, net::NetworkManager::sharedInstance().get()), target) << name;
    }
    auto& urls = engine::Engine::Current().application().openedURLs;
    // The record belongs to the application, so it is cleared to leave just the two calls below.
    // The file address must not show up in it.
    urls.clear();
    engine::Application::OpenURL("file:///etc/passwd");
    engine::Application::OpenURL("https://news.example.com/a");
    EXPECT_EQ(urls, (std::vector<std::string>{"https://news.example.com/a"}));
}

TEST_F(SocialScreensTest, TitlesAreCutAtTheirLanguagesLengthAndUnknownTypesTakeTheNoticeTab) {
    const std::string ten(10, 't');
    // In English ten characters are kept although 5 is passed in; for French the 5 applies. The
    // blanks are trimmed before the cut, otherwise two of the five French characters would be
    // spaces.
    EXPECT_EQ(AnnounceItem::CutTitle(ten, "EN", 5), ten);
    EXPECT_EQ(AnnounceItem::CutTitle(ten + "u", "EN", 5), ten);
    EXPECT_EQ(AnnounceItem::CutTitle("  " + ten + "  ", "FR", 5), std::string(5, 't'));
    // TypeSlot turns the type into an index that exists in the key table: 5 has no tab of its own
    // and falls back to the notice, while 2 has one.
    EXPECT_EQ(AnnounceView::announceTypeKey[AnnounceView::TypeSlot(5)], "GENRAL_NOTICE");
    EXPECT_EQ(AnnounceView::announceTypeKey[AnnounceView::TypeSlot(2)], "GENRAL_UPDATE");
}

// --- ranking ---

TEST_F(SocialScreensTest, RankingRowsTakeTheirStageAndTheOwnRowItsShare) {
    // Groups share a background in pairs: 1 and 2 take the first, 3 and 4 the second.
    const std::pair<int, std::string> stages[] = {
        {1, "top_rank_stage_1"}, {2, "top_rank_stage_1"}, {3, "top_rank_stage_2"}, {4, "top_rank_stage_2"}};
    for (const auto& [group, sprite] : stages) {
        EXPECT_EQ(RankingListPlayerInfoItem::GetDanBg(group), sprite);
    }
    message::RankElement element;
    element.set_uuid(kUid);
    element.set_rank(150);
    data::RankingItemData own;
    own.SetData(element);
    // The same element is used again with another id, so the two rows differ in nothing but the
    // player, and the last check shows that the share is for the own row alone.
    element.set_uuid(9);
    data::RankingItemData other;
    other.SetData(element);
    // The arguments after the row are the number of players and the last rank shown as a plain
    // number. Rank 150 lies past 100, so it becomes 150 / 600 = 25.00 %; with a limit of 200 it
    // stays a number. A count of 0 also keeps the number, as there is nothing to divide by.
    EXPECT_EQ(RankingListPlayerInfoItem::RankText(own, 600, 100), "25.00 %");
    EXPECT_EQ(RankingListPlayerInfoItem::RankText(own, 0, 100), "150");  // no count yet
    EXPECT_EQ(RankingListPlayerInfoItem::RankText(own, 600, 200), "150");
    EXPECT_EQ(RankingListPlayerInfoItem::RankText(other, 600, 100), "150");
}

TEST_F(SocialScreensTest, TheRankingWaitEndsOnlyOnTheKindAskedFor) {
    // Registered before the module is created, so it is in the facade by the time the screen is
    // created and opened.
    facade->RegisterProxy(std::make_shared<SeasonProxy>());
    auto [module, view] = Screen<RankingListModule, RankingListView>("RankingList");
    OpenOffStack(*module, framework::Body(RankingType::Friends));
    ASSERT_TRUE(view->m_isWaitForData);
    EXPECT_EQ(BodyOf<message::RankRequest>(*Gateway().Last(ids::RankRequest)).ranktype(), Const::FRIEND_RANK);
    // The replies are reported to the module directly. The season ranking was not asked for, so it
    // must not end the wait for the friends' one.
    module->OnRankingReply(Const::SEASON_PLAYER_RANK);
    EXPECT_TRUE(view->m_isWaitForData);
    module->OnRankingReply(Const::FRIEND_RANK);
    EXPECT_FALSE(view->m_isWaitForData);
}

// --- profile ---

TEST_F(SocialScreensTest, AProfileKeepsItsPlayerWhenALookUpForAnotherScreenIsAnswered) {
    auto [module, view] = Screen<PersonalInfoModule, PersonalInfoView>("PersonalInfo");
    OpenOffStack(*module, framework::Body(PersonalInfoModule::OpenData{2001, "gs-1"}));
    // Saved now, because the next look-up becomes the latest request and Last would then return
    // that one.
    const auto mine = Gateway().Last(ids::LookUpPlayerInfoRequest);
    ASSERT_TRUE(mine.has_value());
    Friends().SendLookUpPlayerInfo(2002, "gs-2");
    message::LookUpPlayerInfoReply other;
    other.set_playeruid(2002);
    other.set_name("Other");
    // Answer takes the latest request, the one for 2002, so the replies arrive in the reverse
    // order of the requests and the screen first sees a player it did not ask for.
    Answer(ids::LookUpPlayerInfoRequest, ids::LookUpPlayerInfoReply, other);
    EXPECT_TRUE(view->isWaitData);
    EXPECT_FALSE(view->shownData.has_value());
    message::LookUpPlayerInfoReply asked;
    asked.set_playeruid(2001);
    asked.set_name("Asked");
    // Sent with the saved id, so it answers the screen's own, older request.
    Push(ids::LookUpPlayerInfoReply, asked, mine->requestId);
    EXPECT_FALSE(view->isWaitData);
    ASSERT_TRUE(view->shownData.has_value());
    EXPECT_EQ(view->shownData->name, "Asked");
    // A later look-up for someone else leaves the shown copy as it is.
    Friends().SendLookUpPlayerInfo(2002, "gs-2");
    Answer(ids::LookUpPlayerInfoRequest, ids::LookUpPlayerInfoReply, other);
    EXPECT_EQ(view->shownData->name, "Asked");
}

// --- name and avatar ---

TEST_F(SocialScreensTest, TheNameScreenClosesOnlyOnceTheServerTookTheName) {
    auto [module, view] = Screen<ChangeNameModule, ChangeNameView>("ChangeName");
    auto& field = RectTransform::Create("Input").gameObject().AddComponent<engine::ui::InputField>();
    auto& button = RectTransform::Create("OK").gameObject().AddComponent<engine::ui::Button>();
    auto& label = RectTransform::Create("Label").gameObject().AddComponent<engine::ui::Text>();
    view->nameInputField = &field;
    view->btnOK = &button;
    view->btnText = &label;
    OpenOffStack(*module);
    // FINISH_LOGIN is recorded from here on; the size of trace therefore counts how often the
    // renaming below sends it.
    Trace({app::event::names::BattleTutorialEvent::FINISH_LOGIN});
    auto* account = facade->GetProxy<MainPlayerProxy>();
    const std::string before = account->data().name();

    // Empty: the button is off and greyed, and a confirm sends nothing.
    Step(0.1);
    EXPECT_FALSE(button.interactable());
    EXPECT_FLOAT_EQ(label.color().r, 0.5f);
    module->OnClickConfirm();
    EXPECT_EQ(Gateway().Count(ids::ChangeNameRequest), 0);

    field.SetText("Nova");
    Step(0.1);
    EXPECT_TRUE(button.interactable());
    // The refusal, 3, has to come before the 0, because the accepted name closes the screen and
    // the second round needs it open.
    for (const int result : {3, 0}) {
        SCOPED_TRACE(result);
        module->OnClickConfirm();
        EXPECT_EQ(BodyOf<message::ChangeNameRequest>(*Gateway().Last(ids::ChangeNameRequest)).name(), "Nova");
        message::ChangeNameReply reply;
        reply.set_result(result);
        // The name is in the refused reply too, so an unchanged account shows that the result was
        // looked at and not just the name.
        reply.set_name("Nova");
        reply.set_changenametimes(1);
        Answer(ids::ChangeNameRequest, ids::ChangeNameReply, reply);
        EXPECT_EQ(module->IsActive(), result != 0);
        EXPECT_EQ(account->data().name(), result != 0 ? before : "Nova");
        // FINISH_LOGIN must not go out on a refusal and goes out once for the accepted name.
        EXPECT_EQ(trace.size(), result != 0 ? 0u : 1u);
    }
}

TEST_F(SocialScreensTest, TheAvatarScreenListsTheSelectedFirstAndClosesOnTheAccountsAnswer) {
    auto [module, view] = Screen<AvatarModule, AvatarView>("Avatar");
    auto* account = facade->GetProxy<MainPlayerProxy>();
    message::AvatarReply owned;
    // The ids are given out of order on purpose: with 9 selected the screen has to show 9 first
    // and then the others ascending, 2 and 5.
    for (const int id : {5, 2, 9}) {
        owned.add_id(id);
    }
    owned.set_selectedid(9);
    account->UpdateAvatarData(owned);
    module->Open(framework::Body());
    // Draws at once instead of on the next frame, so shownItems can be read without a Step.
    view->InvalidateNow();
    std::vector<std::int32_t> shown;
    for (const auto& item : view->shownItems()) {
        shown.push_back(item.id());
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{9, 2, 5}));

    // The selected one again: closes, asks nothing.
    view->OnSelectItem(view->shownItems()[0]);
    EXPECT_FALSE(module->IsActive());
    EXPECT_EQ(Gateway().Count(ids::AvatarSelectRequest), 0);

    // Another: open until the answer; a second opening closed by hand drops the wait.
    module->Open(framework::Body());
    view->OnSelectItem(view->shownItems()[1]);
    ASSERT_EQ(Gateway().Count(ids::AvatarSelectRequest), 1);
    EXPECT_EQ(BodyOf<message::AvatarSelectRequest>(*Gateway().Last(ids::AvatarSelectRequest)).id(), 2);
    // A frame passes without an answer, to show that the choice alone does not close the screen.
    Step(0.1);
    EXPECT_TRUE(module->IsActive());
    message::AvatarSelectReply picked;
    picked.set_id(2);
    Answer(ids::AvatarSelectRequest, ids::AvatarSelectReply, picked);
    EXPECT_FALSE(module->IsActive());
    EXPECT_EQ(account->avatar().selectedID(), 2);

    // The order is choose, close, open, answer. The reply thus arrives while a second opening is
    // on screen that has chosen nothing itself, and it must stay open.
    module->Open(framework::Body());
    view->OnSelectItem(view->shownItems()[1]);
    module->Close();
    module->Open(framework::Body());
    picked.set_id(9);
    Answer(ids::AvatarSelectRequest, ids::AvatarSelectReply, picked);
    EXPECT_TRUE(module->IsActive()) << "the wait of a closed screen closed a later opening";
}

}  // namespace
}  // namespace kestrow::hall::testing
