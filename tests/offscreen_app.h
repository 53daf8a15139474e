// The one application object of a test program that shows Qt widgets:
// offscreen unless the environment names another platform.
#pragma once

#include <QApplication>
#include <QByteArray>

#include <string>

inline QApplication& offscreen_app(const char* programName)
{
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}
