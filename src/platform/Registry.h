#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// The few system-browser values the program reads and writes (start page, save folder, content switches,
// typed addresses, proxy). Keys are paths such as "Browser\Main"; names are the value names.
class Registry {
  public:
    virtual ~Registry() = default;
    virtual std::string readString(std::string_view key, std::string_view name,
                                   std::string_view def = {}) const = 0;
    virtual void writeString(std::string_view key, std::string_view name, std::string_view value) = 0;
    virtual void deleteValue(std::string_view key, std::string_view name) = 0;
    // A key with every key below it; and the same tree moved under another name (values kept).
    virtual void deleteTree(std::string_view key) = 0;
    virtual void moveTree(std::string_view from, std::string_view to) = 0;
};

namespace reg {
// The system browser's main settings key.
inline constexpr std::string_view kBrowserMain = "Browser\\Main";
inline constexpr std::string_view kDisableScriptDebugger = "Disable Script Debugger";
inline constexpr std::string_view kSaveDirectory = "Save Directory";
inline constexpr std::string_view kStartPage = "Start Page";
inline constexpr std::string_view kDisplayInlineImages = "Display Inline Images";
inline constexpr std::string_view kDisplayInlineVideos = "Display Inline Videos";
inline constexpr std::string_view kPlayBackgroundSounds = "Play_Background_Sounds";
inline constexpr std::string_view kPlayAnimations = "Play_Animations";
// The kill-bit key of the old Flash control; "Compatibility Flags" 1024 forbids it.
inline constexpr std::string_view kFlashCompatibility =
    "Browser\\ActiveX Compatibility\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";
inline constexpr std::string_view kCompatibilityFlags = "Compatibility Flags";
} // namespace reg

// The download-control flags the engine uses now (images 0x10, videos 0x20, sounds 0x40 when "yes").
int currentDownloadFlags(const Registry& r);
// Keeps "Disable Script Debugger" equal to the "Silent" setting.
void mirrorSilent(Registry& r, bool silent);

} // namespace tarnel
