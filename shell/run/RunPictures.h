#pragma once
// The pictures of a run (`--snapshots DIR`): one PNG of each screen as a player sees it, taken once
// the screen is drawn, that is open, in front (on top of the navigation stack when it is a full
// screen, no loading screen over it) and so for a few frames, by which its layout and its texts are
// in, and once nothing shown is fading in or out. A screen closed or covered before it is drawn gets no
// picture, and the run says so. It watches by itself every new top of the navigation stack and every pop-up
// that opens in the hall; the run drivers ask for more by name (the HUD mid-battle, the screens of a new
// account's road). Each message box is pictured once it has grown in ("MessageBox"), before a run
// nobody attends closes it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/UiChangeWatch.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

class MessageBox;

class RunPictures final : public engine::Component {
public:
    // Frames a screen shows in front before its picture is taken: the frame it opens in lays it
    // out only at its end.
    static constexpr int kDrawnFrames = 2;
    // The name of a message box's picture.
    static constexpr std::string_view kBoxPicture = "MessageBox";
    // Frames a picture waits for its screen to be drawn before it is given up.
    static constexpr int kGiveUpFrames = 600;
    // Frames a drawn screen waits for the fades in front (a screen's, the top bar's) to end; one
    // that fades for longer is pictured as it is then.
    static constexpr int kFadeFrames = 30;
    // Frames a drawn screen waits for its counting numbers (a reward's amounts) to reach their
    // values.
    static constexpr int kCountFrames = 120;

    ~RunPictures() override;

    void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    void SetReport(std::function<void(std::string_view)> report) { m_report = std::move(report); }
    // The client whose screens it pictures.
    void SetContext(framework::Context context);

    // A picture named `what` once it is drawn: the screen of that module id, or for another name
    // whatever shows once nothing loads over it. A picture of that name still waiting is kept, and
    // the screen last pictured is not pictured again while it stays open.
    void Request(std::string_view what);
    // Pictures still waiting for their screens.
    bool pending() const { return !m_wanted.empty(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Wanted {
        std::string what;
        int drawnFrames = 0;
        int waitedFrames = 0;
        // Its screen has shown (a module open, or an object of that name).
        bool seen = false;
    };
    // Its screen shows now; false for a name that is no screen at all.
    bool Shows(std::string_view what) const;
    // Drawn now: open and in front (for a module id), nothing loading over it.
    bool InFront(std::string_view what) const;
    bool InFront(const MessageBox& box) const;
    // Each box set up since the last look is followed until it is pictured or gone.
    void WatchBoxes();
    bool IsModule(std::string_view what) const;
    void Write(std::string_view what);
    bool WriteFile(std::string_view what);
    void OnModuleOpen(const std::string& module);
    void Unregister();
    void Report(std::string_view line) const;

    std::filesystem::path m_folder;
    std::function<void(std::string_view)> m_report;
    framework::Context m_context;
    framework::Callback<const std::string&> m_onModuleOpen;
    bool m_registered = false;
    std::vector<Wanted> m_wanted;
    // The hall's pop-ups seen opening: a full screen is not in front while one of them shows.
    std::vector<std::string> m_popUps;
    std::string m_lastTop;
    std::string m_lastWritten;
    int m_pictures = 0;
    struct BoxPicture {
        engine::Handle<MessageBox> box;
        std::uint32_t generation = 0;
        int drawnFrames = 0;
        bool taken = false;
    };
    std::vector<BoxPicture> m_boxes;
    UiChangeWatch m_boxWatch;
};

}  // namespace kestrow::app
