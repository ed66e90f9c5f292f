// fof2db — GPL-3.0-or-later
// fof2db [WORKDIR]                    the window, working in WORKDIR
// fof2db --screenshot FILE [WORKDIR]  runs start-up, saves the window as a PNG, exits
// fof2db --help | --version
#include "Unit1.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
const char* const kUsage =
    "Использование: fof2db [--screenshot FILE] [WORKDIR]\n"
    "Окно базы данных fof2: часовые значения foF2 станций и поток F10.7.\n"
    "WORKDIR — рабочая папка с coord.txt и f107.bin (по умолчанию текущая); данные станций\n"
    "лежат в WORKDIR/../../base58/<код>/.\n"
    "  --screenshot FILE  выполнить запуск, сохранить окно в PNG и выйти\n"
    "  --help             эта справка\n"
    "  --version          версия\n";
}

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        std::fputs(std::strcmp(argv[1], "--help") == 0 ? kUsage : "fof2db " FOF2DB_VERSION "\n", stdout);
        return 0;
    }
    QString screenshot;
    std::string workdir;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--screenshot" && i + 1 < argc && screenshot.isEmpty())
            screenshot = QString::fromStdString(std::filesystem::absolute(argv[++i]).string()); // before the chdir
        else if (workdir.empty() && word.rfind("--", 0) != 0)
            workdir = word;
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!workdir.empty()) {
        std::error_code error;
        std::filesystem::current_path(workdir, error);
        if (error) {
            std::fprintf(stderr, "fof2db: не удалось перейти в папку «%s»: %s\n", workdir.c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    if (!screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName("fof2db");
    if (screenshot.isEmpty()) {
        TForm1 form;
        form.show();
        return app.exec();
    }
    TForm1 form([](QWidget*, const QString& message) { std::fprintf(stderr, "%s\n", message.toUtf8().constData()); });
    form.show();
    QApplication::processEvents();
    form.RedrawCharts();
    if (!form.grab().save(screenshot, "PNG")) {
        std::fprintf(stderr, "fof2db: не удалось сохранить снимок «%s»\n", screenshot.toUtf8().constData());
        return 1;
    }
    return 0;
}
