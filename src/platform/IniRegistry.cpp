/*
 * Registry reads and writes are served from an INI file, with sections standing for keys and key
 * names inside them for value names. A value missing from the file falls back to the table kFresh,
 * then to the caller's default, so a fresh profile starts with those settings without writing
 * them. Tree operations work on every section whose name is the key or lies below it after a
 * backslash.
 */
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
    // The file wins even when it holds a value other than kFresh's, such as "no" for inline
    // images.
    const char* fresh = freshValue(key, name);
    return fresh ? std::string(fresh) : std::string(def);
}

void IniRegistry::writeString(std::string_view key, std::string_view name, std::string_view value) {
    file_.writeString(key, name, value);
}

void IniRegistry::deleteValue(std::string_view key, std::string_view name) {
    file_.deleteKey(key, name);
}

namespace {
// Whether section names key or a key below it; the rest of the name (with its separator) goes to rest.
bool inTree(std::string_view section, std::string_view key, std::string* rest) {
    const std::string s = IniDocument::fold(section), k = IniDocument::fold(key);
    if (s == k) {
        *rest = {};
        return true;
    }
    // Section "software\\a\\B" is below key "Software\\A" and yields rest "\\B", taken from the
    // section as written; "Software\\Ab" is not, since the next character must be a backslash.
    if (s.size() > k.size() && s.compare(0, k.size(), k) == 0 && s[k.size()] == '\\') {
        *rest = std::string(section.substr(k.size()));
        return true;
    }
    return false;
}
} // namespace

void IniRegistry::deleteTree(std::string_view key) {
    file_.edit([&](IniDocument& doc) {
        std::string rest;
        bool any = false;
        // sectionNames returns a list made before any removal, and removeSection drops every
        // duplicate of a name.
        for (const std::string& name : doc.sectionNames())
            if (inTree(name, key, &rest))
                any = doc.removeSection(name) || any;
        return any;
    });
}

void IniRegistry::moveTree(std::string_view from, std::string_view to) {
    file_.edit([&](IniDocument& doc) {
        std::string rest;
        bool any = false;
        for (const std::string& name : doc.sectionNames()) {
            if (!inTree(name, from, &rest))
                continue;
            // Moving "A" to "B" sends section "A\\x" to "B\\x"; set replaces keys already at the
            // target and appends the rest.
            const std::string target = std::string(to) + rest;
            for (const std::string& k : doc.keys(name))
                doc.set(target, k, doc.value(name, k).value_or(""));
            doc.removeSection(name);
            any = true;
        }
        return any;
    });
}

int currentDownloadFlags(const Registry& r) {
    // When r is an IniRegistry its kFresh values count, so a fresh profile yields images, videos
    // and sounds on.
    auto yes = [&](std::string_view name) { return r.readString(reg::kBrowserMain, name) == "yes"; };
    return download::defaultFlags(yes(reg::kDisplayInlineImages), yes(reg::kDisplayInlineVideos),
                                  yes(reg::kPlayBackgroundSounds));
}

void mirrorSilent(Registry& r, bool silent) {
    std::string now = r.readString(reg::kBrowserMain, reg::kDisableScriptDebugger);
    // Writes only when the stored answer differs, so calling it with an unchanged setting writes
    // nothing.
    if (silent && now != "yes")
        r.writeString(reg::kBrowserMain, reg::kDisableScriptDebugger, "yes");
    else if (!silent && now == "yes")
        r.writeString(reg::kBrowserMain, reg::kDisableScriptDebugger, "no");
}

} // namespace tarnel
