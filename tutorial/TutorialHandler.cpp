/*
 * Moves a set of followers once per update and lets them join or leave between updates. Requests
 * collect in an add list and a remove list, and UpdatePos applies both before it moves anyone. The
 * three lists hold plain pointers without owning them, so a follower must be taken out with Forget
 * before it is destroyed.
 */
#include "tutorial/TutorialHandler.h"

#include <algorithm>

#include "engine/Transform.h"

namespace kestrow::tutorial {

void TutorialHandler::AddUpdatePos(IPositionFollower* op) {
    if (op == nullptr || std::find(m_addPosList.begin(), m_addPosList.end(), op) != m_addPosList.end()) {
        return;
    }
    m_addPosList.push_back(op);
}

void TutorialHandler::RemoveUpdatePos(const engine::GameObject* selfObj) {
    if (selfObj == nullptr) {
        return;
    }
    for (IPositionFollower* op : m_updatePosList) {
        if (op->isMatch(selfObj)) {
            m_removePosList.push_back(op);
        }
    }
}

void TutorialHandler::ApplyRemovals() {
    for (IPositionFollower* op : m_removePosList) {
        // StopUpdatePos must not queue another removal, because growing m_removePosList would
        // invalidate this loop.
        op->StopUpdatePos();
        auto it = std::find(m_updatePosList.begin(), m_updatePosList.end(), op);
        // A follower queued for removal twice is already gone from the list on the second pass.
        if (it != m_updatePosList.end()) {
            m_updatePosList.erase(it);
        }
    }
    m_removePosList.clear();
}

void TutorialHandler::ApplyAdditions() {
    m_updatePosList.insert(m_updatePosList.end(), m_addPosList.begin(), m_addPosList.end());
    m_addPosList.clear();
}

void TutorialHandler::UpdatePos() {
    // Leavers go first: a follower that was removed and then added again is stopped, erased and
    // put back at the end of the order.
    ApplyRemovals();
    ApplyAdditions();
    // By index: a follower may queue changes from inside its move, which wait for the next update.
    for (std::size_t i = 0; i < m_updatePosList.size(); ++i) {
        // The size is read again on each pass, so a Forget from inside a move cannot leave the
        // index past the end.
        m_updatePosList[i]->UpdatePos();
    }
}

void TutorialHandler::GameStateChanged() {
    ApplyRemovals();
    // Waiting joiners are brought in first so that the loop below stops them as well.
    ApplyAdditions();
    for (IPositionFollower* op : m_updatePosList) {
        op->StopUpdatePos();
    }
    m_updatePosList.clear();
}

void TutorialHandler::Reset() {
    ApplyRemovals();
    for (IPositionFollower* op : m_addPosList) {
        op->StopUpdatePos();
    }
    m_addPosList.clear();
    for (IPositionFollower* op : m_updatePosList) {
        op->StopUpdatePos();
    }
    m_updatePosList.clear();
}

void TutorialHandler::Forget(const IPositionFollower* op) {
    for (auto* list : {&m_updatePosList, &m_addPosList, &m_removePosList}) {
        // Pointers are only compared here and StopUpdatePos is not called, so this also works from
        // a destructor.
        list->erase(std::remove(list->begin(), list->end(), op), list->end());
    }
}

engine::GameObject* TutorialHandler::GetFirstActiveChild(engine::GameObject* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (engine::Transform* child : parent->transform().children()) {
        // Only direct children are looked at, and the parent's own active state plays no part.
        if (child->gameObject().activeSelf()) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

}  // namespace kestrow::tutorial
