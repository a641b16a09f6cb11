#pragma once
// Facts and requests of the running application: platform, folders, target frame rate, quit.

#include <string>
#include <string_view>
#include <vector>

#include "engine/EnumText.h"

namespace kestrow::engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, LinuxEditor };

// The platform's name as the platform layer spells it.
inline constexpr EnumText<RuntimePlatform> kRuntimePlatformNames[] = {
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},   {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"}, {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},       {RuntimePlatform::LinuxEditor, "LinuxEditor"},
};

struct ApplicationInfo {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string persistentDataPath;   // writable, survives runs
    std::string streamingAssetsPath;  // read-only packaged assets (the content folder)
    std::string version = "0.1.0";
    std::string productName = "Kestrow";
    std::string identifier = "com.kestrow.client";  // the package identifier
    // Pages the application asked the platform to open, oldest first (a headless run opens none).
    std::vector<std::string> openedURLs;
};

// Facade over the current engine's application state.
struct Application {
    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool isQuitRequested();
    // Frames per second the loop aims at; 0 or less runs unpaced.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isEditor();
    static const std::string& persistentDataPath();
    static const std::string& streamingAssetsPath();
    static const std::string& version();
    static const std::string& identifier();
    // Asks the platform to open a web page (the store page, a help page).
    static void OpenURL(std::string_view url);
    static bool isPlaying();
};

}  // namespace kestrow::engine
