#include "platform/IniRegistry.h"

#include "base/DownloadFlags.h"
#include "base/UrlUtil.h"
#include "platform/IniDocument.h"

namespace tarnel {

namespace {
struct Seed {
    std::string_view key;
    std::string_view name;
    const char* value;
};
// Pages load images, scripts and media by default, script errors are not shown, the start page is blank.
const Seed kFresh[] = {
    {reg::kBrowserMain, reg::kDisplayInlineImages, "yes"},
    {reg::kBrowserMain, reg::kDisplayInlineVideos, "yes"},
    {reg::kBrowserMain, reg::kPlayBackgroundSounds, "yes"},
    {reg::kBrowserMain, reg::kPlayAnimations, "yes"},
    {reg::kBrowserMain, reg::kDisableScriptDebugger, "yes"},
    {reg::kBrowserMain, reg::kStartPage, url::kAboutBlank.data()},
};
} // namespace

const char* IniRegistry::freshValue(std::string_view key, std::string_view name) {
    for (const auto& s : kFresh)
        if (IniDocument::fold(s.key) == IniDocument::fold(key) &&
            IniDocument::fold(s.name) == IniDocument::fold(name))
            return s.value;
    return nullptr;
}

std::string IniRegistry::readString(std::string_view key, std::string_view name, std::string_view def) const {
    if (file_.hasKey(key, name))
        return file_.readString(key, name);
    const char* fresh = freshValue(key, name);
    return fresh ? std::string(fresh) : std::string(def);
}

void IniRegistry::writeString(std::string_view key, std::string_view name, std::string_view value) {
    file_.writeString(key, name, value);
}

void IniRegistry::deleteValue(std::string_view key, std::string_view name) {
    file_.deleteKey(key, name);
}

int currentDownloadFlags(const Registry& r) {
    auto yes = [&](std::string_view name) { return r.readString(reg::kBrowserMain, name) == "yes"; };
    return download::defaultFlags(yes(reg::kDisplayInlineImages), yes(reg::kDisplayInlineVideos),
                                  yes(reg::kPlayBackgroundSounds));
}

void mirrorSilent(Registry& r, bool silent) {
    std::string now = r.readString(reg::kBrowserMain, reg::kDisableScriptDebugger);
    if (silent && now != "yes")
        r.writeString(reg::kBrowserMain, reg::kDisableScriptDebugger, "yes");
    else if (!silent && now == "yes")
        r.writeString(reg::kBrowserMain, reg::kDisableScriptDebugger, "no");
}

} // namespace tarnel
