#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The four lists of Filter.ini.
struct FilterLists {
    std::vector<std::string> popFilter;   // [PopFilter] pop1, pop2, ...
    std::vector<std::string> popUnFilter; // [PopUnFilter] pop1, ...
    std::vector<std::string> urlFilter;   // [UrlFilter] url1, ...
    std::vector<std::string> urlUnFilter; // [UrlUnFilter] url1, ...
};

// Filter.ini in the profile folder. A list is read from key 1 up to the first key that is missing or
// empty. The popup pair and the URL pair of sections are each rewritten whole in one atomic replacement
// of the file (through ProfileFile), so a crash leaves either the old or the new lists.
//
// The save functions only read the lists they are given: a worker thread may save a copy taken on the
// user-interface thread.
class FilterFile {
  public:
    explicit FilterFile(std::filesystem::path file) : file_(std::move(file)) {}

    // All four lists from one reading of the file. A missing file gives empty lists.
    FilterLists load() const;

    // Entries that are blank after trimming, or hold a line break or NUL, are not written: a blank one
    // would end the list at the next load, a line break would corrupt the file. False when the file
    // could not be written; it is then unchanged.
    bool savePopupLists(const std::vector<std::string>& popFilter,
                        const std::vector<std::string>& popUnFilter);
    bool saveUrlLists(const std::vector<std::string>& urlFilter, const std::vector<std::string>& urlUnFilter);

  private:
    bool savePair(std::string_view prefix, std::string_view firstSection,
                  const std::vector<std::string>& first, std::string_view secondSection,
                  const std::vector<std::string>& second);

    std::filesystem::path file_;
};

} // namespace tarnel
