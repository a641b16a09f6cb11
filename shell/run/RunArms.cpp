#include "shell/run/RunArms.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/events/EventNames.h"
#include "app/modules/RunPresses.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerEvents.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

namespace {

// A sniper's press outlasts its scope's rise and the lock's delay; a launcher's its fire delay.
constexpr int kSniperPressFrames = 35;
constexpr int kLauncherPressFrames = 20;
// The longest a launcher's press is held without an enemy in the crosshair.
constexpr int kLaunchHoldFrames = 45;
// A rocket's picture a few frames after the launch, once it is clear of the muzzle.
constexpr int kRocketPictureFrames = 4;
// The thumb's short drag on the touch pad: pixels and seconds.
constexpr float kDragPixels = 30.0f;
constexpr double kDragSeconds = 0.3;
// A thumb's flick across the switcher's cards, well past its switch threshold; and a tap.
constexpr float kSwitchDragPixels = -140.0f;
constexpr double kSwitchDragSeconds = 0.3;
constexpr double kTapSeconds = 0.05;

}  // namespace

int RunArms::PressFrames(const data::battle::GunData* gun, int usual) {
    if (gun == nullptr) {
        return usual;
    }
    return gun->isSniper() ? kSniperPressFrames : gun->isRpg() ? kLauncherPressFrames : usual;
}

bool RunArms::Low(const data::battle::GunData& gun) {
    return gun.remainMagazineBullets() * 3 <= gun.magazineCapacity() &&
           gun.remainMagazineBullets() < gun.magazineCapacity();
}

bool RunArms::launching() const {
    return m_launchHeld > 0 && m_launchHeld < kLaunchHoldFrames;
}

RunArms::~RunArms() {
    if (framework::EventManager* bus = m_listening ? m_client.events() : nullptr) {
        bus->RemoveSendHook(framework::EventManager::SentObserver::Bind<&RunArms::OnSent>(this));
    }
}

void RunArms::Listen(const framework::Context& client) {
    if (m_listening) {
        return;
    }
    if (framework::EventManager* bus = client.events()) {
        m_client = client;
        m_listening = true;
        bus->AddSendHook(framework::EventManager::SentObserver::Bind<&RunArms::OnSent>(this));
    }
}

// The room's answer to a launch: the rocket event of the own player.
void RunArms::OnSent(const framework::DispatchableKeyView& key) {
    if (key.key == battle::kPlayerEventKind && key.subKey == m_ownId &&
        key.eventName == app::event::names::Battle::PlayerInternal::RPG_FIRESYNC.name) {
        ++m_answered;
    }
}

void RunArms::Reset() {
    m_launchHeld = 0;
    m_lifeStart = true;
    m_dragged = false;
    m_reloading = false;
    m_switchWait = kSwitchPressFrames;
    m_reloadWait = kReloadPressFrames;
}

bool RunArms::Press(engine::GameObject& driver, std::string_view path, engine::Vector2 move) {
    if (!CheckPressTarget(path).refusal.empty()) {
        return false;
    }
    auto& press = ReplaceDriverPress(driver, m_press);
    // A tap is a drag that does not move: down and up through the control's own listener.
    press.SetDrags({TimedDrag{TimedPress{std::string(path), engine::Time::realtimeSinceStartupAsDouble()},
                              move, move == engine::Vector2{} ? kTapSeconds : kSwitchDragSeconds}});
    return true;
}

void RunArms::Try(const data::battle::GunData& gun) {
    m_wanted = gun.weaponID();
    m_handed = m_wanted;
    m_keep = kKeepFrames;
    // A launcher waits for an enemy in the crosshair with nothing else in the player's hands; the
    // others are tried through their reload or bolt, which comes soon. A gun handed again after a
    // hero change goes on with what was left of its time, so it cannot keep the next one waiting.
    m_untriedLeft.try_emplace(m_wanted, gun.isRpg() ? kUntriedFrames : kKeepFrames);
}

void RunArms::Tried(std::int32_t gun) {
    const auto it = std::find(m_untried.begin(), m_untried.end(), gun);
    if (it == m_untried.end()) {
        return;
    }
    m_untried.erase(it);
    m_tried.push_back(gun);
    m_keep = std::min(m_keep, kTriedFrames);
}

void RunArms::Frame(engine::GameObject& driver, const data::PlayerData& own,
                    const battle::MainPlayerState* state, bool seen, bool onEnemy, bool firing,
                    std::mt19937_64& random, const std::function<void(std::string_view)>& report,
                    const std::function<void(std::string_view)>& picture) {
    const auto& guns = own.carriedGunDatas();
    const auto carries = [&guns](std::int32_t id) {
        return std::any_of(guns.begin(), guns.end(),
                           [id](const auto& carried) { return carried && carried->weaponID() == id; });
    };
    // The guns a life starts with are its hero's; one that shows up later was handed over.
    if (m_lifeStart) {
        m_lifeStart = false;
        m_known.clear();
        for (const auto& carried : guns) {
            if (carried) {
                m_known.push_back(carried->weaponID());
            }
        }
    }
    for (const auto& carried : guns) {
        if (!carried || std::find(m_known.begin(), m_known.end(), carried->weaponID()) != m_known.end()) {
            continue;
        }
        m_known.push_back(carried->weaponID());
        // One handed again (a hero change took it) is tried again only if it never was.
        const auto has = [id = carried->weaponID()](const std::vector<std::int32_t>& list) {
            return std::find(list.begin(), list.end(), id) != list.end();
        };
        // A launcher goes first: its one rocket is tried in a moment, while a player who dies
        // often might never reach it behind the others.
        if (!has(m_untried) && !has(m_tried)) {
            m_untried.insert(carried->isRpg() ? m_untried.begin() : m_untried.end(), carried->weaponID());
        }
        report(fmt::format("play: handed gun {}", carried->weaponID()));
    }
    const std::int32_t held = own.currentUseGunID;
    if (m_wanted == 0) {
        m_wanted = held;
        m_keep = std::uniform_int_distribution<int>(300, 650)(random);
    }
    if (held != m_held) {
        if (m_held != 0) {
            report(fmt::format("play: switch to gun {}", held));
        }
        m_held = held;
    }
    // A handed gun is tried at once, or once the one handed before it was: it stays wanted until
    // tried, or for a while at most. One that went with a life waits until it comes back.
    const auto untried = std::find_if(m_untried.begin(), m_untried.end(), carries);
    if (untried != m_untried.end()) {
        if (m_wanted != *untried) {
            const auto row = std::find_if(guns.begin(), guns.end(), [id = *untried](const auto& carried) {
                return carried && carried->weaponID() == id;
            });
            Try(**row);
        } else if (--m_untriedLeft[*untried] <= 0) {
            report(fmt::format("play: gun {} set aside untried", *untried));
            Tried(*untried);
        }
    } else if (--m_keep <= 0 || !carries(m_wanted)) {
        // Now and then the other gun, as a player tries its guns: the first one again after another.
        m_keep = std::uniform_int_distribution<int>(300, 650)(random);
        std::vector<std::int32_t> others;
        for (const auto& carried : guns) {
            if (carried && carried->weaponID() != held) {
                others.push_back(carried->weaponID());
            }
        }
        const bool onFirst = !guns.empty() && guns.front() && guns.front()->weaponID() == held;
        if (!onFirst && !guns.empty() && guns.front()) {
            m_wanted = guns.front()->weaponID();
        } else if (!others.empty()) {
            m_wanted = others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(random)];
        }
    }
    const battle::EActionState action =
        state != nullptr ? state->actionStateType() : battle::EActionState::Idle;
    const bool busy = action == battle::EActionState::Reload || action == battle::EActionState::Drawout ||
                      action == battle::EActionState::Chambering;
    m_reloading = action == battle::EActionState::Reload;
    // A shot under way is seen through (a sniper's bolt follows its shot) before the gun changes.
    const bool shooting = action == battle::EActionState::AimRotate ||
                          action == battle::EActionState::PutupGun || action == battle::EActionState::Aim ||
                          action == battle::EActionState::Fire;
    // The reload and the bolt as the player sees them: the gun's magazine and its animation.
    if (busy != m_wasBusy && action != battle::EActionState::Drawout) {
        m_wasBusy = busy;
        if (!busy && m_handed == held) {
            // A handed gun tried through its reload or its bolt: back to the others soon.
            m_keep = std::min(m_keep, kTriedFrames);
            Tried(held);
        }
        if (busy) {
            report(fmt::format("play: {} gun {}",
                               action == battle::EActionState::Reload ? "reloading" : "chambering", held));
        }
    }
    // Each drag brings the next card up; the room's answer moves the held gun (logged above), and
    // the next drag follows until the wanted gun is in hand.
    if (m_wanted != held && !firing && !busy && !shooting && --m_switchWait <= 0 &&
        Press(driver, kSwitcher, {kSwitchDragPixels, 0.0f})) {
        m_switchWait = kSwitchPressFrames;
    }
    // The first enemy of a life: a short drag toward it, as a thumb finds it on the pad.
    if (!m_dragged && seen && CheckDragTarget(kTouchPad).refusal.empty()) {
        m_dragged = true;
        if (RunPresses* last = m_drag.Get()) {
            last->SetEnabled(false);
            engine::Object::Destroy(last);
        }
        auto& drag = driver.AddComponent<RunPresses>();
        drag.SetLetGo(true);
        drag.SetDrags(
            {TimedDrag{TimedPress{std::string(kTouchPad), engine::Time::realtimeSinceStartupAsDouble()},
                       engine::Vector2{kDragPixels, 0.0f}, kDragSeconds}});
        m_drag = engine::Handle<RunPresses>(&drag);
        report("play: drag the touch pad");
    }
    const data::battle::GunData* gun = own.GetCurrentWeaponData();
    // The new sights and shells in the run's pictures.
    if (!m_scopeTaken && gun != nullptr && gun->isSniper() && state != nullptr && state->isAimMode()) {
        m_scopeTaken = true;
        picture("scope");
    }
    // A launcher's press, once made, is held through the raise of the launcher to its release,
    // even as the crosshair slips off the enemy: a rocket hits around where it lands.
    m_launchHeld =
        gun != nullptr && gun->isRpg() && firing && !gun->isCurrentMagazineIsEmpty() ? m_launchHeld + 1 : 0;
    // A launcher's magazine going down is a rocket away (a switch to it is no launch).
    const std::int32_t rounds = gun != nullptr ? gun->remainMagazineBullets() : -1;
    const bool launched =
        gun != nullptr && gun->isRpg() && gun->weaponID() == m_lastRoundsGun && rounds < m_lastRounds;
    if (launched) {
        m_unanswered.push_back(gun->weaponID());
        Tried(gun->weaponID());
    }
    m_ownId = own.id;
    for (; m_answered > 0 && !m_unanswered.empty(); --m_answered) {
        report(fmt::format("play: rocket away from gun {}", m_unanswered.front()));
        m_unanswered.erase(m_unanswered.begin());
    }
    m_answered = 0;
    if (!m_rocketTaken && launched) {
        m_rocketTaken = true;
        m_rocketPicture = kRocketPictureFrames;
    }
    m_lastRounds = rounds;
    m_lastRoundsGun = gun != nullptr ? gun->weaponID() : 0;
    if (m_rocketPicture > 0 && --m_rocketPicture == 0) {
        picture("rocket");
    }
    // Low, or used and no enemy in the crosshair for a while: a lull is the time to reload.
    m_quiet = onEnemy || (seen && firing) ? 0 : m_quiet + 1;
    const bool used = gun != nullptr && gun->remainMagazineBullets() < gun->magazineCapacity();
    if (gun != nullptr && (Low(*gun) || (used && m_quiet >= kQuietFrames)) && !gun->isBulletEmpty() &&
        (!firing || gun->isCurrentMagazineIsEmpty()) && !onEnemy && !busy && --m_reloadWait <= 0 &&
        Press(driver, kSwitcher)) {
        m_reloadWait = kReloadPressFrames;
    }
}

}  // namespace kestrow::app
