/*
 * Keeps input records in arrival order and hands them out by type or all at once, copying each
 * into the caller's list before its node is removed.
 */
#include "battle/player/InputManager.h"

namespace kestrow::battle {

void InputManager::Push(const InputState& input) {
    m_inputStateQueue.AddLast(input);
}

void InputManager::Pop(EInputType type, InputList* list) {
    if (list == nullptr) {
        return;
    }
    auto* node = m_inputStateQueue.First();
    while (node != nullptr) {
        // The next node is fetched first, because Remove may recycle this one.
        auto* next = node->Next();
        if (node->Value().inputType == type) {
            list->push_back(node->Value());
            m_inputStateQueue.Remove(node);
        }
        node = next;
    }
}

void InputManager::PopAll(InputList* list) {
    if (list != nullptr) {
        for (auto* node = m_inputStateQueue.First(); node != nullptr; node = node->Next()) {
            list->push_back(node->Value());
        }
    }
    // Runs without a list too, so PopAll(nullptr) simply discards the queue.
    m_inputStateQueue.Clear();
}

void InputManager::RemoveByInputType(EInputType type) {
    auto* node = m_inputStateQueue.First();
    while (node != nullptr) {
        auto* next = node->Next();
        if (node->Value().inputType == type) {
            m_inputStateQueue.Remove(node);
        }
        node = next;
    }
}

void InputManager::Clear() {
    m_inputStateQueue.Clear();
}

}  // namespace kestrow::battle
