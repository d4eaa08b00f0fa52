// GoogleTest main for tests that need a QApplication (offscreen unless a display is set).
#include "app/qt/TarnelApp.h"
#include "main/qt/Composition.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No GPU where the tests run: software drawing, started the same way every time.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    ::testing::InitGoogleTest(&argc, argv);
    tarnel::prepareTarnelProcess();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
