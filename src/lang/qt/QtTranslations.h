#pragma once

#include "lang/InterfaceLocale.h"

#include <QString>

#include <memory>
#include <vector>

#include <QTranslator>

namespace tarnel {

// The toolkit's and the engine's own texts in the interface language: standard buttons, file and input
// dialogs, the page windows' system menu and the engine's page menu. Installed at start, before any window
// exists (the toolkit translates those texts once, when it makes them), and removed again on destruction.
class QtTranslations {
  public:
    // The toolkit's translation catalogues this program uses.
    static constexpr const char* kCatalogues[] = {"qtbase", "qtwebengine"};

    QtTranslations() = default;
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;
    ~QtTranslations();

    // Makes locale the default locale and installs the catalogues found for it in folder (the toolkit's
    // translations folder when empty), with the page menu's own texts under them.
    void install(const InterfaceLocale& locale, const QString& folder = {});

    // The catalogues that were found and installed ("qtbase", ...).
    const std::vector<QString>& loaded() const { return loaded_; }

    static QString defaultFolder();

  private:
    void remove();

    std::vector<std::unique_ptr<QTranslator>> translators_;
    std::vector<QString> loaded_;
};

} // namespace tarnel
