// fof2db — GPL-3.0-or-later
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("fof2db");
    std::setlocale(LC_NUMERIC, "C"); // as the program's main does

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
