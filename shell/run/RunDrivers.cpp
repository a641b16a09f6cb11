/*
 * Turns the start-up settings into components on the entry object: each setting that was given
 * adds its driver and hands it the context and callbacks it needs. The callbacks hold the start-up
 * services weakly, so a driver that outlives them reports to nobody instead of keeping them alive.
 * The blocks run in a fixed order because later ones use handles made by earlier ones: the battle
 * and teaching drivers take the picture taker, and the unattended boxes take the login and timed
 * presses.
 */
#include "shell/run/RunDrivers.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/account/SocialButtons.h"
#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "diagnostics/ModuleTest.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "shell/GameManager.h"
#include "shell/Startup.h"
#include "shell/run/PlayBattle.h"
#include "shell/run/PlayNewAccount.h"
#include "shell/run/PlayQuick.h"
#include "shell/run/PlayTeach.h"
#include "shell/run/RunPictures.h"

namespace kestrow::app {
namespace {

using Services = std::weak_ptr<StartupServices>;

// The run's failure: the first one told is the one the run ends with.
std::function<void(std::string)> FailureOf(Services services) {
    // With two drivers failing in turn, the second finds the failure already set and its line is
    // dropped.
    return [services = std::move(services)](std::string line) {
        if (auto live = services.lock(); live && !live->failure) {
            live->failure = std::move(line);
        }
    };
}

// A driver's line in the run's log.
std::function<void(std::string_view)> ReportTo(Services services) {
    // Locked anew for each line, so a line told after the services are gone is dropped.
    return [services = std::move(services)](std::string_view line) {
        if (auto live = services.lock()) {
            live->Report(line);
        }
    };
}

// A picture of that screen once it shows, when the run takes pictures.
std::function<void(std::string_view)> PictureOf(engine::Handle<RunPictures> pictures) {
    // The handle is resolved at each request, not here; when it yields no picture taker the
    // request does nothing, so drivers may ask without knowing whether the run takes pictures.
    return [pictures](std::string_view screen) {
        if (RunPictures* taker = pictures.Get()) {
            taker->Request(screen);
        }
    };
}

// Dereferences the battle frame count, so it may be called only when that setting is present.
void AttachPlayBattle(engine::GameObject& entry, const framework::Context& context,
                      const StartupSettings& settings, const Services& services,
                      engine::Handle<RunPictures> pictures) {
    PlayBattleSettings play;
    play.frames = *settings.playBattle;
    play.seed = settings.playSeed;
    play.pictures = pictures;
    play.context = context;
    play.report = ReportTo(services);
    play.fail = FailureOf(services);
    auto& battle = entry.AddComponent<PlayBattle>();
    // The seed travels in these settings, so they go in before the draws below.
    battle.SetSettings(std::move(play));
    // A new account's road to home comes first, its answers from the battle's generator (the
    // teaching battle first, or straight home); an account past it is home at once.
    PlayNewAccount::Choices choices;
    // Two separate statements keep the order of the draws fixed: the character takes the first,
    // the teaching battle the second. Swapping them would give the same seed a different run.
    choices.character = battle.Choose(2);
    choices.teachingBattle = battle.Choose(2) == 1;
    // Shared because the callback below must be copyable and is what keeps the road alive after
    // this function returns.
    auto road = std::make_shared<PlayNewAccount>(context, entry, std::move(choices), ReportTo(services),
                                                 PictureOf(pictures));
    road->SetFail(FailureOf(services));
    // Steps before asking, so the call that finishes the road already answers true.
    battle.SetRoadToHome([road] {
        road->Step();
        return road->done();
    });
}

}  // namespace

// Needs a non-null `startup`. The settings are read by reference during this call only; no
// callback captures them.
void AttachRunDrivers(engine::GameObject& entry, const framework::Context& context,
                      const std::shared_ptr<StartupServices>& startup) {
    const StartupSettings& settings = startup->settings;
    const Services services = startup;
    engine::Handle<AutoLogin> press;
    if (settings.autoLogin) {
        auto& login = entry.AddComponent<AutoLogin>();
        login.SetKind(*settings.autoLogin);
        press = engine::Handle<AutoLogin>(&login);
    }
    // Stays empty without a snapshot folder, and is still passed on to the drivers below.
    engine::Handle<RunPictures> pictures;
    if (!settings.snapshots.empty()) {
        auto& taker = entry.AddComponent<RunPictures>();
        taker.SetFolder(settings.snapshots);
        taker.SetContext(context);
        taker.SetReport(ReportTo(services));
        pictures = engine::Handle<RunPictures>(&taker);
    }
    engine::Handle<RunPresses> timed;
    // One component serves both lists, so either one alone is enough to add it.
    if (!settings.presses.empty() || !settings.drags.empty()) {
        auto& presses = entry.AddComponent<RunPresses>();
        presses.SetPresses(settings.presses);
        presses.SetDrags(settings.drags);
        // The entry must already carry its GameManager here. The states are locked at each
        // question, and once they are gone the answer is "not in battle".
        presses.SetInBattle([states = entry.GetComponent<GameManager>()->states()] {
            const auto live = states.lock();
            return live != nullptr && live->isInBattle();
        });
        // The context is captured by value, since the callback outlives this call.
        presses.SetAtHome([context] { return HomeShowsAlone(context); });
        presses.SetReport(ReportTo(services));
        presses.SetOnRefused(FailureOf(services));
        timed = engine::Handle<RunPresses>(&presses);
    }
    // Tests that a count was given, not its size: a count of 0 still adds the driver.
    if (settings.playQuick) {
        auto& quick = entry.AddComponent<PlayQuick>();
        quick.SetBattleFrames(*settings.playQuick);
        quick.SetFight(settings.playFight);
        quick.SetSkills(settings.playSkills);
        quick.SetContext(context);
        quick.SetReport(ReportTo(services));
        quick.SetFail(FailureOf(services));
    }
    if (settings.playBattle) {
        AttachPlayBattle(entry, context, settings, services, pictures);
    }
    if (settings.playTeach) {
        auto& teach = entry.AddComponent<PlayTeach>();
        teach.SetBattleFrames(*settings.playTeach);
        teach.SetContext(context);
        teach.SetOnSight(PictureOf(pictures));
        teach.SetReport(ReportTo(services));
        teach.SetFail(FailureOf(services));
    }
#if KESTROW_DEVELOPER_TOOLS
    // The harness alone also adds the key driver, then with an empty key list.
    if (settings.keyboardHarness || !settings.keys.empty()) {
        auto& keys = entry.AddComponent<RunKeys>();
        keys.SetKeys(settings.keys);
        keys.anchors().SetInBattle([states = entry.GetComponent<GameManager>()->states()] {
            const auto live = states.lock();
            return live != nullptr && live->isInBattle();
        });
        keys.anchors().SetAtHome([context] { return HomeShowsAlone(context); });
        entry.AddComponent<ModuleTest>().SetContext(context, entry.GetComponent<GameManager>()->states());
    }
#endif
    // Comes last because the callback copies both handles as they stand now; moved above their
    // blocks it would copy empty ones.
    if (settings.unattended) {
        auto& boxes = entry.AddComponent<UnattendedBoxes>();
        // A driver that was not added or is gone counts as not pending: with only a login asked
        // for, the login's answer decides alone.
        boxes.SetPressPending([press, timed] {
            return (press.Get() != nullptr && press.Get()->pressingBoxes()) ||
                   (timed.Get() != nullptr && timed.Get()->pending());
        });
        boxes.SetReport(ReportTo(services));
        // The line told at the end becomes the run's failure, unless an earlier one is already
        // there.
        boxes.SetOnEnd(FailureOf(services));
    }
}

}  // namespace kestrow::app
