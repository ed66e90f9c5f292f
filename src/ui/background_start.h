// fof2db — GPL-3.0-or-later
// Start-up work that the window's first paint needs from the system but that
// needs nothing from the window: it runs on a thread of its own while Qt and
// the window are set up, instead of at the first text or picture.
#pragma once
#include <thread>

class BackgroundStart {
public:
    // Where no thread can be started, nothing is done here: Qt does the same
    // work itself when it first needs it.
    explicit BackgroundStart(void (*work)());
    ~BackgroundStart(); // waits for the work
    BackgroundStart(const BackgroundStart&) = delete;
    BackgroundStart& operator=(const BackgroundStart&) = delete;
    void Wait();

private:
    std::thread thread_;
};

// Fontconfig's configuration, which Qt reads at the first text it measures:
// parsing its XML files is most of what a first text costs. Needs no Qt.
void ReadFontConfiguration();
// The image-format plugins, which Qt loads all at once at the first image the
// style draws (the frame of a group box). Needs the QApplication, and must end
// before it does.
void LoadImagePlugins();
