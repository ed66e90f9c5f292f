// fof2db — GPL-3.0-or-later
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window remembers the folder it opened; each test process keeps that to itself.
    char settings[] = "/tmp/fof2db-settings-XXXXXX";
    if (mkdtemp(settings))
        qputenv("XDG_CONFIG_HOME", settings);
    QApplication app(argc, argv);
    QApplication::setApplicationName("fof2db");
    QApplication::setOrganizationName("fof2db");
    std::setlocale(LC_NUMERIC, "C"); // as the program's main does

    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::filesystem::remove_all(settings);
    return status;
}
