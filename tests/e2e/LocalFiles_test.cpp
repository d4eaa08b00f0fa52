// A page opened from a local file reads other local files only when the user allows it.
#include "frame/qt/MainFrame.h"
#include "support/TempDir.h"
#include "support/qt/EngineAppTest.h"

#include <QUrl>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

class LocalFiles : public tarnel::test::EngineAppTest {
  protected:
    // The page tries to read a file beside it and shows what it got in its title.
    QString titleAfterReading() {
        TempDir::writeFile(dir_ / "secret.txt", "the secret");
        TempDir::writeFile(dir_ / "reader.html",
                           "<html><head><title>reading</title></head><body><script>"
                           "fetch('secret.txt').then(r => r.text())"
                           ".then(t => document.title = 'read: ' + t, () => document.title = 'refused');"
                           "</script></body></html>");
        QWebEnginePage* page =
            load(QUrl::fromLocalFile(QString::fromStdString((dir_ / "reader.html").string())).toString());
        if (!page)
            return {};
        waitUntil([&] { return page->title() != QStringLiteral("reading"); }, 10000);
        return page->title();
    }
};

class LocalFilesAllowed : public LocalFiles {
    std::string extraSettings() const override { return "[Safety]\nLocalPagesReadFiles=1\n"; }
};

} // namespace

TEST_F(LocalFiles, ByDefaultALocalPageCannotReadOtherLocalFiles) {
    EXPECT_EQ(titleAfterReading(), QStringLiteral("refused"));
}

TEST_F(LocalFilesAllowed, TheUserMayAllowIt) {
    EXPECT_EQ(titleAfterReading(), QStringLiteral("read: the secret"));
}
