// fof2db — GPL-3.0-or-later
// The yardstick of the window's start-up: an empty Qt window of the main
// window's size, shown, and closed once it has been painted; with --screenshot
// FILE it is saved as a PNG, as fof2db --screenshot saves its window; with
// --no-window the process ends once Qt is up (the part of any start that is Qt's
// own); with --text it draws one line in the main window's font (what a first
// text adds: the fonts found, one face loaded, its glyphs drawn). It ends as a
// plain Qt program does, by returning from main; with --end-at-once it ends as
// fof2db's runs without a user do, without taking Qt down.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The quit is queued from the paint, so the paint is done and flushed first.
class EmptyWindow : public QWidget {
public:
    bool text = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (text)
            QPainter(this).drawText(rect(), Qt::AlignCenter, QStringLiteral("База данных fof2"));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

bool g_endAtOnce = false;

int End(int status)
{
    if (g_endAtOnce) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    g_endAtOnce = argc > 1 && std::strcmp(argv[argc - 1], "--end-at-once") == 0;
    const int words = argc - (g_endAtOnce ? 1 : 0);
    const char* screenshot = words == 3 && std::strcmp(argv[1], "--screenshot") == 0 ? argv[2] : nullptr;
    if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (words == 2 && std::strcmp(argv[1], "--no-window") == 0)
        return End(0);
    EmptyWindow window;
    window.setFixedSize(1006, 627);
    if (words == 2 && std::strcmp(argv[1], "--text") == 0) {
        QFont font("Sans Serif");
        font.setPointSize(8);
        window.setFont(font);
        window.text = true;
    }
    window.show();
    if (screenshot)
        return End(window.grab().save(screenshot, "PNG") ? 0 : 1);
    return End(QApplication::exec());
}
