// fof2db — GPL-3.0-or-later
#include "background_start.h"

#include <QImageReader>
#include <fontconfig/fontconfig.h>
#include <system_error>

// Runs one function on its own thread and joins it at the latest on destruction.
BackgroundStart::BackgroundStart(void (*work)())
{
    try {
        thread_ = std::thread(work);
    } catch (const std::system_error&) {
    }
}

BackgroundStart::~BackgroundStart() { Wait(); }

void BackgroundStart::Wait()
{
    // Not joinable if never started or already joined, so Wait may be repeated.
    if (thread_.joinable())
        thread_.join();
}

void ReadFontConfiguration() { FcInit(); }

void LoadImagePlugins() { QImageReader::supportedImageFormats(); }
