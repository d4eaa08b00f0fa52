#include "app/ProfilePaths.h"

#include "platform/ProfileFile.h"

#include <fstream>

namespace tarnel {

namespace fs = std::filesystem;

ProfileLayout chooseProfile(const ProfileInputs& in) {
    ProfileLayout p;
    fs::path besideExe = in.exeDir / "Resource";
    std::error_code ec;
    // A copy that carries its Resource/ folder is portable and keeps its profile beside itself; an installed
    // program (its files under share/) keeps one profile per user, even where its own folder is writable.
    const bool portable = fs::is_directory(besideExe, ec);
    p.resourceDir = portable ? besideExe : in.installedResourceDir;
    if (in.profileOverride) {
        p.root = fs::absolute(*in.profileOverride, ec);
    } else if (portable && in.exeDirWritable) {
        p.root = in.exeDir;
    } else {
        fs::path config =
            !in.xdgConfigHome.empty() ? fs::path(in.xdgConfigHome) : fs::path(in.home) / ".config";
        p.root = config / "tarnel";
    }
    p.userDir = p.root / "User";
    p.settingsFile = p.userDir / "Tarnel.ini";
    p.formDataFile = p.userDir / "FormData.ini";
    p.groupsDir = p.root / "groups";
    p.skinDir = p.root / "skin";
    return p;
}

std::string resolveProfilePath(const std::string& value, const fs::path& root) {
    if (value.size() >= 2 && value[0] == '.' && (value[1] == '\\' || value[1] == '/')) {
        std::string rest = value.substr(2);
        for (char& c : rest)
            if (c == '\\')
                c = '/';
        std::string base = root.string();
        if (base.empty() || base.back() != '/')
            base += '/';
        return base + rest;
    }
    return value;
}

std::string withTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

bool ensureFolderPath(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return true;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool seedDefaultFile(const ProfileLayout& layout, const std::string& name) {
    fs::path user = layout.userDir / name;
    if (std::ifstream(user, std::ios::binary))
        return false; // readable: never overwritten
    bool ok = false;
    std::string bytes = readWholeFile(layout.resourceDir / (name + ".default"), &ok);
    if (!ok)
        return false; // the owner works with an empty file and its built-in defaults
    std::error_code ec;
    if (fs::exists(user, ec))
        return false; // present but unreadable: leave it to the user
    return writeFileAtomic(user, bytes);
}

} // namespace tarnel
