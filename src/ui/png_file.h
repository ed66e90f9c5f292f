// fof2db — GPL-3.0-or-later
#pragma once
#include <QImage>
#include <string>

// The image as an 8-bit RGB PNG (a window has no transparency), written with
// no row filter and zlib level 3: a window's flat colours compress as well that
// way as with the adaptive filters, in a fifth of the time. Empty on failure.
std::string PngOf(const QImage& image);
