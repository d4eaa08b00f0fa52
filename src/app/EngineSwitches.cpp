#include "app/EngineSwitches.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace tarnel {

namespace {
constexpr const char* kPerSite = "--process-per-site";
constexpr const char* kDisable = "--disable-features=";
// Without site isolation the engine puts every site into one shared "default" instance, which
// process-per-site would turn into one renderer for all sites.
constexpr const char* kDefaultInstances = "ProcessSharingWithDefaultSiteInstances";

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

std::string withEngineSwitches(const std::string& given) {
    std::vector<std::string> words;
    std::istringstream in(given);
    for (std::string w; in >> w;)
        words.push_back(w);
    std::string* disable = nullptr; // the engine reads the last one only
    if (std::none_of(words.begin(), words.end(), [](const std::string& w) { return w == kPerSite; }))
        words.emplace_back(kPerSite);
    for (std::string& w : words)
        if (startsWith(w, kDisable))
            disable = &w;
    if (!disable) {
        words.push_back(std::string(kDisable) + kDefaultInstances);
    } else {
        std::string list = disable->substr(std::string(kDisable).size());
        bool listed = false;
        std::istringstream items(list);
        for (std::string item; std::getline(items, item, ',');)
            listed = listed || item == kDefaultInstances;
        if (!listed)
            *disable += (list.empty() ? "" : ",") + std::string(kDefaultInstances);
    }
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

} // namespace tarnel
