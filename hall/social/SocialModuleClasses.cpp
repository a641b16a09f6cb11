/*
 * Ties the social screens' classes to names in two tables. AddSocialModuleClasses enters each view
 * and the mediator that drives it, while RegisterSocialTemplateTypes enters the views again,
 * together with the rows and panels inside them, and names their fields. The two functions share
 * no state and do not call each other, but the eleven views appear in both under the same
 * spelling. Class and member references are checked by the compiler; the strings beside them are
 * not, so a rename has to be carried through both by hand.
 */
#include "hall/social/SocialModuleClasses.h"

#include "app/modules/ModuleClasses.h"
#include "app/text/GameText.h"
#include "engine/templates/TemplateTypes.h"
#include "hall/social/AnnounceModule.h"
#include "hall/social/AvatarModule.h"
#include "hall/social/BattleRecordItem.h"
#include "hall/social/ChangeNameModule.h"
#include "hall/social/ChatHint.h"
#include "hall/social/ChatModule.h"
#include "hall/social/FriendsModule.h"
#include "hall/social/MailModule.h"
#include "hall/social/PersonalInfoModule.h"
#include "hall/social/RankingListModule.h"
#include "hall/social/TeamModule.h"

namespace kestrow::hall {

// Works in pairs: a view is added, then the mediator whose second type argument is that same view.
// A new screen needs both lines here, and an entry in RegisterSocialTemplateTypes if its view has
// fields to be named.
void AddSocialModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<MailView>("MailView");
    classes.AddMediator<MailModule, MailView>("MailModule");
    classes.AddView<ChatView>("ChatView");
    classes.AddMediator<ChatModule, ChatView>("ChatModule");
    classes.AddView<AnnounceView>("AnnounceView");
    classes.AddMediator<AnnounceModule, AnnounceView>("AnnounceModule");
    classes.AddView<RankingListView>("RankingListView");
    classes.AddMediator<RankingListModule, RankingListView>("RankingListModule");
    // This module is also opened from the squad screen: TeamPlayerItem::OnClickItem shows it by
    // PersonalInfoModule::kModuleId with an OpenData body. The literal on the mediator's line and
    // that constant have to name the same module.
    classes.AddView<PersonalInfoView>("PersonalInfoView");
    classes.AddMediator<PersonalInfoModule, PersonalInfoView>("PersonalInfoModule");
    classes.AddView<ChangeNameView>("ChangeNameView");
    classes.AddMediator<ChangeNameModule, ChangeNameView>("ChangeNameModule");
    classes.AddView<AvatarView>("AvatarView");
    classes.AddMediator<AvatarModule, AvatarView>("AvatarModule");
    classes.AddView<FriendsView>("FriendsView");
    classes.AddMediator<FriendsModule, FriendsView>("FriendsModule");
    // ReportView and ReportModule have no header of their own name in the include list; they
    // arrive through one of the other social headers. Dropping an include that seems to serve one
    // screen can therefore break this pair.
    classes.AddView<ReportView>("ReportView");
    classes.AddMediator<ReportModule, ReportView>("ReportModule");
    // TeamInviteModule::OnAgreeInvite opens the squad screen by TeamModule::kModuleId and compares
    // the top of the stack with it, so the mediator's name here has to stay equal to that id.
    classes.AddView<TeamView>("TeamView");
    classes.AddMediator<TeamModule, TeamView>("TeamModule");
    // The invitation pop-up is a module of its own, apart from TeamModule, because it has to work
    // while the squad screen is closed. Both pairs come from TeamModule.h.
    classes.AddView<TeamInviteView>("TeamInviteView");
    classes.AddMediator<TeamInviteModule, TeamInviteView>("TeamInviteModule");
}

// Each Add opens an entry for one class and the chained Field calls pair a string with a pointer
// to one of its members. Renaming a member breaks the build here, but a mistyped string compiles,
// so the string is the part to check by eye. The strings repeat the members' spelling exactly, odd
// spellings included. A chain ends at its semicolon; a Field placed after it belongs to no entry.
void RegisterSocialTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<MailView>("MailView")
        .Field("mailPanelRadio", &MailView::mailPanelRadio)
        .Field("contentObj", &MailView::contentObj)
        .Field("rewardObj", &MailView::rewardObj)
        .Field("listGroup", &MailView::listGroup)
        .Field("rewardGroup", &MailView::rewardGroup)
        .Field("title", &MailView::title)
        .Field("content", &MailView::content)
        .Field("notRead", &MailView::notRead)
        .Field("total", &MailView::total)
        .Field("deleteHint", &MailView::deleteHint)
        .Field("mailCountHint", &MailView::mailCountHint)
        .Field("receiveRadio", &MailView::receiveRadio)
        .Field("receiveAllRadio", &MailView::receiveAllRadio);
    // The spelling selcetedObj is shared by the string and the member. Changing the string alone
    // would still compile but would register the field under another name.
    types.Add<MailTitleItem>("MailTitleItem")
        .Field("title", &MailTitleItem::title)
        .Field("date", &MailTitleItem::date)
        .Field("icon", &MailTitleItem::icon)
        .Field("selcetedObj", &MailTitleItem::selcetedObj);
    // The chat screen's entry covers the view itself only. The message rows, friend rows and popup
    // menu are classes with entries of their own below, so a field added to one of them does not
    // belong in this chain.
    types.Add<ChatView>("ChatView")
        .Field("input", &ChatView::input)
        .Field("msgAreaRoot", &ChatView::msgAreaRoot)
        .Field("msgPanel", &ChatView::msgPanel)
        .Field("msgTemplate", &ChatView::msgTemplate)
        .Field("friendSelectionRoot", &ChatView::friendSelectionRoot)
        .Field("friendGroup", &ChatView::friendGroup)
        .Field("channelGroup", &ChatView::channelGroup)
        .Field("popupMenu", &ChatView::popupMenu)
        .Field("forCalculateMsgSize", &ChatView::forCalculateMsgSize)
        .Field("onlineFriends", &ChatView::onlineFriends)
        .Field("noMsgTag", &ChatView::noMsgTag);
    // The fields form two mirrored sets of five, self and other, with matching endings:
    // selfContent has otherContent, selfMsgBgTrans has otherMsgBgTrans. A part added for one side
    // normally needs its counterpart, and a pointer pasted from the wrong side would compile
    // whenever the types agree.
    types.Add<ChatMessageItem>("ChatMessageItem")
        .Field("selfObj", &ChatMessageItem::selfObj)
        .Field("selfPlayerName", &ChatMessageItem::selfPlayerName)
        .Field("selfContent", &ChatMessageItem::selfContent)
        .Field("selfHeadIcon", &ChatMessageItem::selfHeadIcon)
        .Field("selfMsgBgTrans", &ChatMessageItem::selfMsgBgTrans)
        .Field("otherObj", &ChatMessageItem::otherObj)
        .Field("otherPlayerName", &ChatMessageItem::otherPlayerName)
        .Field("otherContent", &ChatMessageItem::otherContent)
        .Field("otherHeadIcon", &ChatMessageItem::otherHeadIcon)
        .Field("otherMsgBgTrans", &ChatMessageItem::otherMsgBgTrans);
    types.Add<ChatFriendItem>("ChatFriendItem")
        .Field("playerName", &ChatFriendItem::playerName)
        .Field("headIcon", &ChatFriendItem::headIcon)
        .Field("headBg", &ChatFriendItem::headBg)
        .Field("selectedTag", &ChatFriendItem::selectedTag)
        .Field("changeColor", &ChatFriendItem::changeColor);
    // Only the class name is entered, with no fields. The line is still needed for the type to be
    // known by name, and it is separate from ChatView's popupMenu field.
    types.Add<ChatPopupMenu>("ChatPopupMenu");
    // Has no view or mediator entry in AddSocialModuleClasses, so this line is the only place in
    // these two tables where the class is named.
    types.Add<ChatHint>("ChatHint")
        .Field("fadeShow", &ChatHint::fadeShow)
        .Field("msgLifeTime", &ChatHint::msgLifeTime)
        .Field("msgTemplate", &ChatHint::msgTemplate)
        .Field("msgContent", &ChatHint::msgContent)
        .Field("preferredWidth", &ChatHint::preferredWidth);
    // The entry mixes the view's content parts with its menu parts: menuHolder, menu and menuRoot
    // are three different members, so the strings must not be swapped among them. The compiler
    // would notice a swap only if it were made in the pointers and the types differed.
    types.Add<AnnounceView>("AnnounceView")
        .Field("invalidateOnOpenMode", &AnnounceView::invalidateOnOpenMode)
        .Field("menuHolder", &AnnounceView::menuHolder)
        .Field("menu", &AnnounceView::menu)
        .Field("announceTitleGroup", &AnnounceView::announceTitleGroup)
        .Field("announceContent", &AnnounceView::announceContent)
        .Field("noAnnounceObj", &AnnounceView::noAnnounceObj)
        .Field("menuRoot", &AnnounceView::menuRoot)
        .Field("announcesRoot", &AnnounceView::announcesRoot)
        .Field("itemScrollRect", &AnnounceView::itemScrollRect)
        .Field("contentScrollRect", &AnnounceView::contentScrollRect);
    types.Add<AnnounceItem>("AnnounceItem")
        .Field("selectedImage", &AnnounceItem::selectedImage)
        .Field("newSign", &AnnounceItem::newSign)
        .Field("dot", &AnnounceItem::dot)
        .Field("line", &AnnounceItem::line)
        .Field("content", &AnnounceItem::content);
    // GameTextFields receives the new entry first and the chain goes on from what it returns, so
    // imagePos and spriteSizeRate are added after whatever it contributes. Calling Add directly,
    // as the other entries do, would leave that step out.
    app::GameTextFields(types.Add<AnnounceLinkedImageText>("AnnounceLinkedImageText"))
        .Field("imagePos", &AnnounceLinkedImageText::imagePos)
        .Field("spriteSizeRate", &AnnounceLinkedImageText::spriteSizeRate);
    // A class apart from AnnounceLinkedImageText above: it has a single field and does not pass
    // through GameTextFields.
    types.Add<AnnounceText>("AnnounceText").Field("text", &AnnounceText::text);
    // The spelling mainPlayerAllAera belongs to the member as well, and the buttons panel below
    // uses the same Aera in allAeraRankCommon and allAeraRankSelected.
    types.Add<RankingListView>("RankingListView")
        .Field("rankingListMiddleContent", &RankingListView::rankingListMiddleContent)
        .Field("buttonControl", &RankingListView::buttonControl)
        .Field("mainPlayerAllAera", &RankingListView::mainPlayerAllAera)
        .Field("noRankListHint", &RankingListView::noRankListHint);
    // One row of the ranking. Its danIcon string also occurs under PlayerInfoPanel, BattleInfoItem
    // and others; a field name is paired with the class whose chain it stands in, so such repeats
    // do not clash.
    types.Add<RankingListPlayerInfoItem>("RankingListPlayerInfoItem")
        .Field("signImage", &RankingListPlayerInfoItem::signImage)
        .Field("sortText", &RankingListPlayerInfoItem::sortText)
        .Field("playerImage", &RankingListPlayerInfoItem::playerImage)
        .Field("playerNameText", &RankingListPlayerInfoItem::playerNameText)
        .Field("playerLevelText", &RankingListPlayerInfoItem::playerLevelText)
        .Field("danText", &RankingListPlayerInfoItem::danText)
        .Field("integralText", &RankingListPlayerInfoItem::integralText)
        .Field("danIcon", &RankingListPlayerInfoItem::danIcon)
        .Field("danGroup", &RankingListPlayerInfoItem::danGroup)
        .Field("danBg", &RankingListPlayerInfoItem::danBg)
        .Field("bg", &RankingListPlayerInfoItem::bg)
        .Field("highLight", &RankingListPlayerInfoItem::highLight)
        .Field("countryImage", &RankingListPlayerInfoItem::countryImage);
    // The friend and whole halves are not named alike: friSelectedBg stands beside wholeSlectedBg,
    // and friendRankCommon beside allAeraRankCommon. One name cannot be derived from the other, so
    // copy each from the member.
    types.Add<RankingListButtonsControlPanel>("RankingListButtonsControlPanel")
        .Field("friSelectedBg", &RankingListButtonsControlPanel::friSelectedBg)
        .Field("wholeSlectedBg", &RankingListButtonsControlPanel::wholeSlectedBg)
        .Field("friendHighLight", &RankingListButtonsControlPanel::friendHighLight)
        .Field("wholeHighLight", &RankingListButtonsControlPanel::wholeHighLight)
        .Field("friendRankCommon", &RankingListButtonsControlPanel::friendRankCommon)
        .Field("friendRankSelected", &RankingListButtonsControlPanel::friendRankSelected)
        .Field("allAeraRankCommon", &RankingListButtonsControlPanel::allAeraRankCommon)
        .Field("allAeraRankSelected", &RankingListButtonsControlPanel::allAeraRankSelected);
    types.Add<PersonalInfoView>("PersonalInfoView")
        .Field("playerInfoPanel", &PersonalInfoView::playerInfoPanel)
        .Field("menu", &PersonalInfoView::menu)
        .Field("view", &PersonalInfoView::view);
    // PentaKillNumber starts with a capital, unlike tripleKillNumber and quadraKillNumber around
    // it, in the string and the member alike. Bringing it into line means changing both, along
    // with whatever refers to the field by that name.
    types.Add<PlayerInfoPanel>("PlayerInfoPanel")
        .Field("winProbabilityNumber", &PlayerInfoPanel::winProbabilityNumber)
        .Field("victoryNumber", &PlayerInfoPanel::victoryNumber)
        .Field("killNumber", &PlayerInfoPanel::killNumber)
        .Field("getMVPNumber", &PlayerInfoPanel::getMVPNumber)
        .Field("tripleKillNumber", &PlayerInfoPanel::tripleKillNumber)
        .Field("quadraKillNumber", &PlayerInfoPanel::quadraKillNumber)
        .Field("PentaKillNumber", &PlayerInfoPanel::PentaKillNumber)
        .Field("legendaryKillNumber", &PlayerInfoPanel::legendaryKillNumber)
        .Field("playerName", &PlayerInfoPanel::playerName)
        .Field("playerLevel", &PlayerInfoPanel::playerLevel)
        .Field("playerID", &PlayerInfoPanel::playerID)
        .Field("seasonLevelName", &PlayerInfoPanel::seasonLevelName)
        .Field("seasonLevelScore", &PlayerInfoPanel::seasonLevelScore)
        .Field("playerIcon", &PlayerInfoPanel::playerIcon)
        .Field("danIcon", &PlayerInfoPanel::danIcon)
        .Field("seasonLevelIcon", &PlayerInfoPanel::seasonLevelIcon)
        .Field("lookupRewardObj", &PlayerInfoPanel::lookupRewardObj)
        .Field("addFriendButton", &PlayerInfoPanel::addFriendButton)
        .Field("addToBlackListButton", &PlayerInfoPanel::addToBlackListButton)
        .Field("addToWriteList", &PlayerInfoPanel::addToWriteList)
        .Field("messageBoxPanel", &PlayerInfoPanel::messageBoxPanel);
    // The class name has a small i in info, unlike PersonalInfoView. FriendsMessagePanel further
    // down uses this class's member pointers too, so renaming either member touches two entries.
    types.Add<PersonalinfoMessagePanel>("PersonalinfoMessagePanel")
        .Field("isAgree", &PersonalinfoMessagePanel::isAgree)
        .Field("agreeToggle", &PersonalinfoMessagePanel::agreeToggle);
    // Despite its name it is not among the views added with a mediator above; here it is entered
    // as a part, with battleInfoPanel among its fields.
    types.Add<RecordPanelView>("RecordPanelView")
        .Field("battles", &RecordPanelView::battles)
        .Field("battleInfoPanel", &RecordPanelView::battleInfoPanel);
    // ShowBattleInfoPanel reads these through handles. If teammateRoot or enemyRoot is left unset,
    // SetContent skips that team's list and still goes on to the totals, so a wrong string here
    // shows up as an empty column and not as an error.
    types.Add<ShowBattleInfoPanel>("ShowBattleInfoPanel")
        .Field("teammateRoot", &ShowBattleInfoPanel::teammateRoot)
        .Field("enemyRoot", &ShowBattleInfoPanel::enemyRoot)
        .Field("blueTeamTotalKillNum", &ShowBattleInfoPanel::blueTeamTotalKillNum)
        .Field("redTeamTotalKillNum", &ShowBattleInfoPanel::redTeamTotalKillNum)
        .Field("battleModeImage", &ShowBattleInfoPanel::battleModeImage)
        .Field("battleModeText", &ShowBattleInfoPanel::battleModeText);
    // The row type that ShowBattleInfoPanel::SetContent binds to both lists. SetData fills all
    // seven fields, skipping image handles that are unset.
    types.Add<BattleInfoItem>("BattleInfoItem")
        .Field("selfBG", &BattleInfoItem::selfBG)
        .Field("danIcon", &BattleInfoItem::danIcon)
        .Field("mvpImage", &BattleInfoItem::mvpImage)
        .Field("playerName", &BattleInfoItem::playerName)
        .Field("killNum", &BattleInfoItem::killNum)
        .Field("deathNum", &BattleInfoItem::deathNum)
        .Field("assistNum", &BattleInfoItem::assistNum);
    // The two player lists are called teamA and teamB here, whereas ShowBattleInfoPanel names its
    // sides teammate and enemy, so entries cannot be copied between the two without renaming.
    types.Add<BattleRecordItem>("BattleRecordItem")
        .Field("cacheTransform", &BattleRecordItem::cacheTransform)
        .Field("teamAPlayerinfo", &BattleRecordItem::teamAPlayerinfo)
        .Field("teamBPlayerinfo", &BattleRecordItem::teamBPlayerinfo);
    // Close to BattleInfoItem but not interchangeable with it: this class has killNumText and
    // selfImage where the other has killNum and selfBG.
    types.Add<BattleRecordPlayerInfo>("BattleRecordPlayerInfo")
        .Field("bg", &BattleRecordPlayerInfo::bg)
        .Field("playerIcon", &BattleRecordPlayerInfo::playerIcon)
        .Field("danIcon", &BattleRecordPlayerInfo::danIcon)
        .Field("mvpImage", &BattleRecordPlayerInfo::mvpImage)
        .Field("selfImage", &BattleRecordPlayerInfo::selfImage)
        .Field("playerNameText", &BattleRecordPlayerInfo::playerNameText)
        .Field("killNumText", &BattleRecordPlayerInfo::killNumText)
        .Field("deathNumText", &BattleRecordPlayerInfo::deathNumText)
        .Field("assistNumText", &BattleRecordPlayerInfo::assistNumText);
    // Capitals differ between the sides: blueTeamkillNumText has a small k and
    // orangeTeamKillNumText a large one. The doubled t in the class name is likewise part of the
    // name.
    types.Add<BattleRecordTittlePanel>("BattleRecordTittlePanel")
        .Field("battleModeIcon", &BattleRecordTittlePanel::battleModeIcon)
        .Field("battleModeText", &BattleRecordTittlePanel::battleModeText)
        .Field("blueTeamkillNumText", &BattleRecordTittlePanel::blueTeamkillNumText)
        .Field("orangeTeamKillNumText", &BattleRecordTittlePanel::orangeTeamKillNumText);
    // The result is carried by three separate objects, winObj, loseObj and drawObj, and selection
    // by selected, normalState and selectedState. A new result would need its own member and its
    // own Field here.
    types.Add<RecordItem>("RecordItem")
        .Field("selected", &RecordItem::selected)
        .Field("winObj", &RecordItem::winObj)
        .Field("loseObj", &RecordItem::loseObj)
        .Field("drawObj", &RecordItem::drawObj)
        .Field("normalState", &RecordItem::normalState)
        .Field("selectedState", &RecordItem::selectedState)
        .Field("dateText", &RecordItem::dateText)
        .Field("dot", &RecordItem::dot)
        .Field("itemLine", &RecordItem::itemLine);
    types.Add<ChangeNameView>("ChangeNameView")
        .Field("nameInputField", &ChangeNameView::nameInputField)
        .Field("btnOK", &ChangeNameView::btnOK)
        .Field("btnText", &ChangeNameView::btnText)
        .Field("bgImage", &ChangeNameView::bgImage);
    // The view registers only the group; the parts of a single avatar belong to AvatarItem below.
    types.Add<AvatarView>("AvatarView").Field("avatarGroup", &AvatarView::avatarGroup);
    types.Add<AvatarItem>("AvatarItem")
        .Field("icon", &AvatarItem::icon)
        .Field("selectedObj", &AvatarItem::selectedObj);
    types.Add<FriendsView>("FriendsView")
        .Field("playerListGroup", &FriendsView::playerListGroup)
        .Field("bottomPanel", &FriendsView::bottomPanel)
        .Field("leftPanel", &FriendsView::leftPanel)
        .Field("friendsNumber", &FriendsView::friendsNumber)
        .Field("myID", &FriendsView::myID)
        .Field("noFriendHint", &FriendsView::noFriendHint)
        .Field("noFriend", &FriendsView::noFriend)
        .Field("tipsText", &FriendsView::tipsText)
        .Field("messageBoxFriends", &FriendsView::messageBoxFriends);
    // Has refuseBtn and agreeBtn just as FriendsBottomPanel does. Each chain must take the
    // pointers from its own class.
    types.Add<FriendInfoItem>("FriendInfoItem")
        .Field("playerIcon", &FriendInfoItem::playerIcon)
        .Field("playerName", &FriendInfoItem::playerName)
        .Field("playerNameFix", &FriendInfoItem::playerNameFix)
        .Field("playerLevel", &FriendInfoItem::playerLevel)
        .Field("playerDan", &FriendInfoItem::playerDan)
        .Field("danIcon", &FriendInfoItem::danIcon)
        .Field("playerState", &FriendInfoItem::playerState)
        .Field("stateImage", &FriendInfoItem::stateImage)
        .Field("refuseBG", &FriendInfoItem::refuseBG)
        .Field("agreeBG", &FriendInfoItem::agreeBG)
        .Field("deleteBtn", &FriendInfoItem::deleteBtn)
        .Field("chatBtn", &FriendInfoItem::chatBtn)
        .Field("refuseBtn", &FriendInfoItem::refuseBtn)
        .Field("agreeBtn", &FriendInfoItem::agreeBtn)
        .Field("writeBtn", &FriendInfoItem::writeBtn)
        .Field("danLevelGroup", &FriendInfoItem::danLevelGroup);
    // Three tabs with four fields each: a selected background, a highlight, and a common and a
    // selected part. The middle tab changes its name along the way, from addFriend to addFri to
    // friendApplication, so a search for one spelling finds only some of its fields.
    types.Add<FriendsLeftPanel>("FriendsLeftPanel")
        .Field("listSelectedBg", &FriendsLeftPanel::listSelectedBg)
        .Field("addFriendSelectedBg", &FriendsLeftPanel::addFriendSelectedBg)
        .Field("blackListSelectedBg", &FriendsLeftPanel::blackListSelectedBg)
        .Field("listSelectHighLight", &FriendsLeftPanel::listSelectHighLight)
        .Field("addFriSelectHighLight", &FriendsLeftPanel::addFriSelectHighLight)
        .Field("blackListSelectHighLight", &FriendsLeftPanel::blackListSelectHighLight)
        .Field("friendListCommon", &FriendsLeftPanel::friendListCommon)
        .Field("friendListSelected", &FriendsLeftPanel::friendListSelected)
        .Field("friendApplicationCommon", &FriendsLeftPanel::friendApplicationCommon)
        .Field("friendApplicationSelected", &FriendsLeftPanel::friendApplicationSelected)
        .Field("blackListCommon", &FriendsLeftPanel::blackListCommon)
        .Field("blackListSelected", &FriendsLeftPanel::blackListSelected);
    types.Add<FriendsBottomPanel>("FriendsBottomPanel")
        .Field("input", &FriendsBottomPanel::input)
        .Field("signImage", &FriendsBottomPanel::signImage)
        .Field("signBG", &FriendsBottomPanel::signBG)
        .Field("searchBtn", &FriendsBottomPanel::searchBtn)
        .Field("refuseBtn", &FriendsBottomPanel::refuseBtn)
        .Field("agreeBtn", &FriendsBottomPanel::agreeBtn);
    // Both pointers are taken from PersonalinfoMessagePanel although the entry is for
    // FriendsMessagePanel, so the two classes share these members and a change to them there is a
    // change here.
    types.Add<FriendsMessagePanel>("FriendsMessagePanel")
        .Field("isAgree", &PersonalinfoMessagePanel::isAgree)
        .Field("agreeToggle", &PersonalinfoMessagePanel::agreeToggle);
    types.Add<ReportView>("ReportView").Field("toggles", &ReportView::toggles);
    // The order of teamPlayers matters: SetPlayers gives slot 0 to the own player and the
    // following slots to the others by join time. btnStartRaido, spelled so in both places, is the
    // radio that SetButtons switches, and backgroundMoveDist is a distance, not a reference to an
    // object.
    types.Add<TeamView>("TeamView")
        .Field("btnStartRaido", &TeamView::btnStartRaido)
        .Field("leaveBtn", &TeamView::leaveBtn)
        .Field("teamPlayers", &TeamView::teamPlayers)
        .Field("friendPanel", &TeamView::friendPanel)
        .Field("backgroundMoveDist", &TeamView::backgroundMoveDist);
    // RefreshUI passes its badge number straight to stateRadio, so the radio's objects have to be
    // arranged in the order of the badge values.
    types.Add<TeamPlayerItem>("TeamPlayerItem")
        .Field("selectableBox", &TeamPlayerItem::selectableBox)
        .Field("floorCircle", &TeamPlayerItem::floorCircle)
        .Field("organiserTag", &TeamPlayerItem::organiserTag)
        .Field("danImage", &TeamPlayerItem::danImage)
        .Field("model", &TeamPlayerItem::model)
        .Field("wait4JoinInEffect", &TeamPlayerItem::wait4JoinInEffect)
        .Field("stateRadio", &TeamPlayerItem::stateRadio);
    // fadeGroup is what folding switches on and off. It is distinct from friendListViewObj, which
    // SetPanelInfo switches according to whether there are friends at all.
    types.Add<TeamFriendPanel>("TeamFriendPanel")
        .Field("fadeGroup", &TeamFriendPanel::fadeGroup)
        .Field("friendFoldTagIcon", &TeamFriendPanel::friendFoldTagIcon)
        .Field("friendListViewObj", &TeamFriendPanel::friendListViewObj)
        .Field("friendInviteTitleObj", &TeamFriendPanel::friendInviteTitleObj)
        .Field("noFriendHintObj", &TeamFriendPanel::noFriendHintObj)
        .Field("friendList", &TeamFriendPanel::friendList);
    // UpdateState shows exactly one of addBtn, alreadyInvited, offlineTag and inTeamTag, so all
    // four have to be bound for every state to be visible. The spelling seaonLevelIcon is the
    // member's own.
    types.Add<TeamFriendListItem>("TeamFriendListItem")
        .Field("playerName", &TeamFriendListItem::playerName)
        .Field("addBtn", &TeamFriendListItem::addBtn)
        .Field("alreadyInvited", &TeamFriendListItem::alreadyInvited)
        .Field("addIcon", &TeamFriendListItem::addIcon)
        .Field("selectBorder", &TeamFriendListItem::selectBorder)
        .Field("seaonLevelIcon", &TeamFriendListItem::seaonLevelIcon)
        .Field("offlineTag", &TeamFriendListItem::offlineTag)
        .Field("inTeamTag", &TeamFriendListItem::inTeamTag);
    // invitingName is written when the view refreshes, timeRemain on each update, so the countdown
    // moves without a refresh.
    types.Add<TeamInviteView>("TeamInviteView")
        .Field("invitingName", &TeamInviteView::invitingName)
        .Field("timeRemain", &TeamInviteView::timeRemain);
}

}  // namespace kestrow::hall
