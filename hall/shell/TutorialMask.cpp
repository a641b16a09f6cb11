#include "hall/shell/TutorialMask.h"

#include "engine/Object.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::hall {

void TutorialMask::Awake() {
    if (engine::ui::Graphic* own = graphic()) {
        own->SetRaycastTarget(true);
    }
}

void TutorialMask::Update() {
    if (followOnUpdate && m_targetForShow) {
        SetTarget(m_targetForShow.Get(), m_targetForTouch.Get(), false);
    }
}

void TutorialMask::OnDisable() {
    m_targetForShow = {};
}

void TutorialMask::SetTarget(engine::ui::RectTransform* targetForShow,
                             engine::ui::RectTransform* targetForTouch, bool onlyTouchTarget) {
    if (targetForShow == nullptr) {
        // The cut-out closes; the touch target stays as it was.
        m_targetForShow = {};
        return;
    }
    m_onlyTouchTarget = onlyTouchTarget;
    if (graphic() == nullptr || targetForShow == GetComponent<engine::ui::RectTransform>()) {
        return;
    }
    m_targetForShow = engine::Handle<engine::ui::RectTransform>(targetForShow);
    m_targetForTouch =
        engine::Handle<engine::ui::RectTransform>(targetForTouch != nullptr ? targetForTouch : targetForShow);
}

bool TutorialMask::IsRaycastLocationValid(engine::Vector2 screenPoint,
                                          const engine::Camera* eventCamera) const {
    const engine::ui::RectTransform* touch = m_targetForTouch.Get();
    if (touch == nullptr || !(enableClick || enableDrag)) {
        return true;
    }
    const engine::Camera* camera = cam ? cam.Get() : eventCamera;
    return !engine::ui::RectTransformUtility::RectangleContainsScreenPoint(*touch, screenPoint, camera);
}

TutorialViewReuseObject::TutorialViewReuseObject(
    const std::vector<engine::Handle<engine::GameObject>>& objList) {
    for (const auto& obj : objList) {
        if (engine::GameObject* original = obj.Get()) {
            m_reuseDict[original->name()].original = obj;
        }
    }
}

engine::GameObject* TutorialViewReuseObject::GetClone(std::string_view objName, int objID) {
    auto it = m_reuseDict.find(objName);
    if (it == m_reuseDict.end()) {
        return nullptr;
    }
    ReuseObj& entry = it->second;
    if (auto used = entry.usedObjs.find(objID); used != entry.usedObjs.end()) {
        if (engine::GameObject* lent = used->second.Get()) {
            return lent;
        }
        entry.usedObjs.erase(used);  // destroyed with its screen part
    }
    engine::GameObject* clone = nullptr;
    while (clone == nullptr && !entry.clones.empty()) {
        clone = entry.clones.front().Get();
        entry.clones.erase(entry.clones.begin());
    }
    if (clone == nullptr) {
        const engine::GameObject* original = entry.original.Get();
        if (original == nullptr) {
            return nullptr;
        }
        clone = &engine::Object::Instantiate(*original, original->transform().parent());
        clone->SetName(original->name());
        clone->transform().SetLocalPosition({0, 0, 0});
    }
    clone->SetActive(true);
    entry.usedObjs[objID] = engine::Handle<engine::GameObject>(clone);
    return clone;
}

bool TutorialViewReuseObject::ReuseGameObject(std::string_view objName, int objID) {
    auto it = m_reuseDict.find(objName);
    if (it == m_reuseDict.end()) {
        return false;
    }
    ReuseObj& entry = it->second;
    auto used = entry.usedObjs.find(objID);
    if (used == entry.usedObjs.end()) {
        return false;
    }
    if (engine::GameObject* clone = used->second.Get()) {
        clone->SetActive(false);
        entry.clones.push_back(used->second);
    }
    entry.usedObjs.erase(used);
    return true;
}

}  // namespace kestrow::hall
