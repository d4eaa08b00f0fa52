#pragma once
#include "platform/ProfileFile.h"
#include "platform/Registry.h"

namespace tarnel {

// The registry stand-in: one INI file in the profile, a section per key. A missing value reads as what a
// freshly installed system browser has.
class IniRegistry : public Registry {
  public:
    explicit IniRegistry(ProfileFile file) : file_(std::move(file)) {}

    std::string readString(std::string_view key, std::string_view name,
                           std::string_view def = {}) const override;
    void writeString(std::string_view key, std::string_view name, std::string_view value) override;
    void deleteValue(std::string_view key, std::string_view name) override;
    void deleteTree(std::string_view key) override;
    void moveTree(std::string_view from, std::string_view to) override;

    // What a fresh system browser holds for a value, if anything.
    static const char* freshValue(std::string_view key, std::string_view name);

  private:
    ProfileFile file_;
};

} // namespace tarnel
