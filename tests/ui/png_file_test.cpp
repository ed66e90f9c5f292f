// fof2db — GPL-3.0-or-later
// A window's picture comes back from its PNG pixel for pixel.
#include "ui/png_file.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(Png, PicturesComeBackPixelForPixel)
{
    // An odd size, every channel varying, and a picture with (ignored) alpha.
    QImage opaque(333, 101, QImage::Format_RGB32);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(x % 256, (y * 7) % 256, (x * y) % 256));
    QImage translucent(64, 48, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(Qt::white);
    QPainter(&translucent).fillRect(10, 10, 20, 20, QColor(200, 30, 40));
    for (const QImage& image : {opaque, translucent}) {
        const std::string png = PngOf(image);
        ASSERT_FALSE(png.empty());
        QImage back;
        ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_TRUE(PngOf(QImage()).empty());
}
