// Shared by the front-end tests: one QApplication on Qt's offscreen platform
// and screenshots saved in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

inline QApplication& test_app()
{
    static int argc = 1;
    static char name[] = "qtfrontend_test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

inline void save_screenshot(QWidget& widget, const char* name)
{
    QString path = QString(LINTRA_SCREENSHOT_DIR) + "/" + name;
    ASSERT_TRUE(widget.grab().save(path)) << path.toStdString();
}

class QtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test_app(); }
};
