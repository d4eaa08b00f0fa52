/*
 * Owns the translators that localise toolkit and engine texts, installing them into the
 * application together and removing all of them before a reinstall and on destruction. install
 * sets the default locale, registers the page-menu translator, then adds each catalogue that loads
 * for the locale's name.
 */
#include "lang/qt/QtTranslations.h"

#include "lang/qt/PageMenuTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarnel {

QtTranslations::~QtTranslations() {
    remove();
}

QString QtTranslations::defaultFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtTranslations::install(const InterfaceLocale& locale, const QString& folder) {
    // Clears any earlier install first, so calling install again replaces the translators instead
    // of stacking them.
    remove();
    const QString name = QString::fromStdString(locale.posixName());
    QLocale::setDefault(QLocale(name));
    // Translators installed later are asked first: the page menu's own texts go in first, so they only fill
    // what the toolkit's catalogues leave out.
    auto own = std::make_unique<PageMenuTranslator>(locale == InterfaceLocale::builtin());
    QCoreApplication::installTranslator(own.get());
    translators_.push_back(std::move(own));
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    for (const char* catalogue : kCatalogues) {
        auto translator = std::make_unique<QTranslator>();
        // Looks for a file such as "qtbase_zh_CN" in dir when the name is "zh_CN". A catalogue
        // that does not load is dropped here and never appears in loaded_.
        if (!translator->load(QStringLiteral("%1_%2").arg(QLatin1String(catalogue), name), dir))
            continue;
        QCoreApplication::installTranslator(translator.get());
        translators_.push_back(std::move(translator));
        loaded_.push_back(QLatin1String(catalogue));
    }
}

void QtTranslations::remove() {
    for (auto& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
    translators_.clear();
    loaded_.clear();
}

} // namespace tarnel
