#pragma once
// Facts about the device and its screen; plain settable values so tests choose them.

#include <string>

#include "engine/Math.h"

namespace kestrow::engine {

// How the device reaches the internet now.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

struct DeviceInfo {
    std::string deviceUniqueIdentifier;  // empty: the engine makes a stable one (see Engine)
    std::string deviceName = "kestrow-headless";
    std::string deviceModel = "Headless";
    std::string deviceType = "Desktop";
    std::string operatingSystem = "Linux";
    std::string processorType = "unknown";
    int processorFrequency = 0;  // MHz
    int processorCount = 1;
    int systemMemorySize = 0;    // MB
    int graphicsMemorySize = 0;  // MB
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceVendor = "none";
    std::string graphicsDeviceType = "Null";
    std::string graphicsDeviceVersion = "NULL 1.0";
    int graphicsShaderLevel = 0;
    bool supportsInstancing = false;
    bool supportsMultithreadedRendering = false;
    bool supportsETC2RGBA8 = false;  // the ETC2 RGBA8 texture format
    std::string systemLanguage = "English";
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // 0 (empty) to 1 (full); -1 when the device does not know.
    float batteryLevel = -1.0f;

    // The record of the machine the client runs on: its memory and processor count, with the
    // headless renderer's capabilities (a desktop-class device that batches and instances).
    // Everything else keeps the defaults above; tests set their own record.
    static DeviceInfo OfThisMachine();
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

struct ScreenInfo {
    int width = 1920;
    int height = 1080;
    float dpi = 320.0f;
    int refreshRate = 60;  // Hz of the current mode
    // In pixels, origin bottom-left; an empty rectangle means the whole screen.
    Rect safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

// Facade over the current engine's device facts.
struct Device {
    static const DeviceInfo& info();
    static const std::string& deviceUniqueIdentifier();
    static const std::string& deviceModel();
    static const std::string& deviceName();
    static const std::string& operatingSystem();
    static int systemMemorySize();
    static int processorCount();
    static NetworkReachability internetReachability();
    static float batteryLevel();
    // Setters for tests and the command line (a device reports these itself).
    static void SetInternetReachability(NetworkReachability reachability);
    static void SetBatteryLevel(float level);
};

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static int refreshRate();
    // The part of the screen clear of notches and rounded corners (the whole screen when none is set).
    static Rect safeArea();
    static ScreenOrientation orientation();
    static void SetResolution(int width, int height);
    // Setters for tests and the command line (a device reports these itself).
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    static void SetOrientation(ScreenOrientation orientation);
};

}  // namespace kestrow::engine
