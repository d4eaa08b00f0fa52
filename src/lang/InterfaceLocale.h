#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// The language the interface speaks, beyond the program's own texts: the toolkit's standard buttons and
// dialogs, the engine's page menu and the languages pages are asked for. The built-in texts are Chinese;
// a language file may name another locale in its "Language" section ("Locale=en_US").
class InterfaceLocale {
  public:
    // The locale of the built-in texts.
    static InterfaceLocale builtin();

    // A locale name as a language file writes it: a language of 2 or 3 letters, optionally "_" or "-" and a
    // region of 2 letters or 3 digits ("zh_CN", "en", "pt-BR", "es_419"). Anything else is refused, since the
    // name becomes part of file names and of the engine's command line.
    static std::optional<InterfaceLocale> parse(std::string_view name);

    // The file's locale when it names a usable one, else the built-in locale.
    static InterfaceLocale choose(std::string_view named);

    const std::string& language() const { return language_; }
    const std::string& region() const { return region_; }

    // "zh_CN": the suffix of the toolkit's translation files.
    std::string posixName() const;
    // "zh-CN": the engine's --lang value.
    std::string bcp47Name() const;
    // "zh-CN,zh": the Accept-Language pages are asked for with.
    std::string acceptLanguage() const;

    bool operator==(const InterfaceLocale&) const = default;

  private:
    InterfaceLocale(std::string language, std::string region)
        : language_(std::move(language)), region_(std::move(region)) {}

    std::string language_; // lower case
    std::string region_;   // upper case or digits; may be empty
};

} // namespace tarnel
