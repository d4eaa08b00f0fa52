#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tarnel {

// Where the profile lives. "root" plays the part of the program folder for every relative folder setting:
// User/, groups/ and skin/ sit below it.
struct ProfileLayout {
    std::filesystem::path root;
    std::filesystem::path userDir;     // root/User
    std::filesystem::path resourceDir; // shipped defaults and data
    std::filesystem::path settingsFile;
    std::filesystem::path formDataFile;
    std::filesystem::path groupsDir;
    std::filesystem::path skinDir;
};

struct ProfileInputs {
    std::filesystem::path exeDir;
    std::optional<std::filesystem::path> profileOverride; // --profile DIR
    bool exeDirWritable = false;
    std::string xdgConfigHome; // may be empty
    std::string home;
    std::filesystem::path installedResourceDir; // used when no Resource/ sits beside the executable
};

ProfileLayout chooseProfile(const ProfileInputs& in);

// A folder setting: ".\name" (or "./name") is relative to the profile root, any other non-empty value is
// used as it is. Backslashes of the relative part become "/".
std::string resolveProfilePath(const std::string& value, const std::filesystem::path& root);
// The folder settings that name a folder to write into end with a separator.
std::string withTrailingSeparator(std::string folder);

// Creates every missing folder of the path; a failure stops quietly. True when the folder exists after.
bool ensureFolderPath(const std::filesystem::path& path);

// Copies Resource/<name>.default to User/<name> when the user file cannot be read; never overwrites.
bool seedDefaultFile(const ProfileLayout& layout, const std::string& name);

} // namespace tarnel
