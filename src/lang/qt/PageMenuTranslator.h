#pragma once

#include <QTranslator>

namespace tarnel {

// The entries of the engine's page menu (and the page actions behind it) in the program's own string
// table, installed before the toolkit's translations so it answers only what those lack. A language
// file's text for an entry is always used; the built-in Chinese only while the interface is Chinese, so an
// English interface without the file's text keeps the engine's English.
class PageMenuTranslator : public QTranslator {
    Q_OBJECT
  public:
    explicit PageMenuTranslator(bool builtinLanguage, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // The string id of an entry of the page menu; 0 when the entry is not one of them.
    static int stringIdFor(const char* context, const char* sourceText);

  private:
    bool builtinLanguage_;
};

} // namespace tarnel
