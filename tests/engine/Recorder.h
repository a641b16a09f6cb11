#pragma once
// A component that writes every callback it receives into a shared journal as "name.Callback",
// with hooks to act inside a callback.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace kestrow::testing {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Lines written since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string label) : m_journal(&journal), m_label(std::move(label)) {}

    // Runs `action` inside the named callback ("Update", "Awake", ...), every time it is called.
    std::map<std::string, std::function<void(Recorder&)>> on;
    bool recordUpdates = true;  // false: leave FixedUpdate/Update/LateUpdate out of the journal

protected:
    // A copy writes to the same journal under the same label; its hooks start empty.
    std::unique_ptr<engine::Component> MakeFresh() const override {
        return engine::MakeComponent<Recorder>(*m_journal, m_label);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate", recordUpdates); }
    void Update() override { Note("Update", recordUpdates); }
    void LateUpdate() override { Note("LateUpdate", recordUpdates); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const std::string& callback, bool record = true) {
        if (record) {
            m_journal->Add(m_label + "." + callback);
        }
        if (auto it = on.find(callback); it != on.end()) {
            it->second(*this);
        }
    }

    Journal* m_journal;
    std::string m_label;
};

}  // namespace kestrow::testing
