#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// The folder of shipped language files ("Resource/lang/*.lng"). The chosen file is remembered by its bare
// name, so a stored choice can only ever name a file of this folder.
class LanguageFolder {
  public:
    static constexpr std::string_view kExtension = ".lng";

    explicit LanguageFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // The names of the regular files with the language extension, sorted; empty when the folder is missing.
    std::vector<std::string> names() const;

    // The file a stored name stands for: a plain file name (no folder part, not "." or ".."), with the
    // language extension, of a regular file in the folder. Nothing for an empty or unusable name.
    std::optional<std::filesystem::path> resolve(std::string_view name) const;

    // Whether name may be stored as a choice at all (the file need not exist).
    static bool isPlainName(std::string_view name);

  private:
    std::filesystem::path folder_;
};

} // namespace tarnel
