#pragma once
#include "support/TempDir.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class QColor;
class QWebEnginePage;
class QWidget;

namespace tarnel {
class CMainFrame;
class CTarnelApp;
} // namespace tarnel

namespace tarnel::test {

// Runs events (so the engine and a test's server make progress) until cond holds or the time is up.
bool waitUntil(const std::function<bool()>& cond, int ms = 20000);
// Runs script in the page's own world and waits for its result.
QVariant evalMainWorld(QWebEnginePage* page, const QString& js);

// A picture of one colour as PNG bytes, for pages to serve.
QByteArray pngImage(const QColor& colour, int width = 40, int height = 30);
// Saves a picture of w as NAME.png into the folder TARNEL_SHOTS names (runs under Xvfb to look at the
// windows); nothing without it.
void shot(QWidget* w, const char* name);

// A real left click in the active page at the middle of an element: press and release on the engine's
// widget.
void clickElement(CMainFrame* frame, const QString& elementId);

// The whole program in this process on a temporary profile, with the real engine.
class EngineAppTest : public ::testing::Test {
  protected:
    EngineAppTest();
    ~EngineAppTest() override;
    void SetUp() override;
    void TearDown() override;
    // Lines added to Tarnel.ini after the "[Settings]" that turns the exit questions off.
    virtual std::string extraSettings() const { return {}; }
    // The whole Tarnel.ini the program starts with.
    virtual std::string settingsText() const;
    // Opens a URL in the active page and waits until it has loaded.
    QWebEnginePage* load(const QString& url);

    TempDir dir_;
    std::unique_ptr<CTarnelApp> app_;
    CMainFrame* frame_ = nullptr;
};

} // namespace tarnel::test
