// fof2db — GPL-3.0-or-later
#include "png_file.h"

#include <bit>
#include <csetjmp>
#include <png.h>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length)
{
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (...) { // no exception may cross libpng
        png_error(png, "out of memory");
    }
}

void Flush(png_structp) { }

// libpng reports a failure by a long jump back into this frame, which therefore
// holds nothing with a destructor. The rows are QImage's 32-bit 0xffRRGGBB words,
// which libpng takes apart itself: no converted copy of the picture is made.
bool Encode(png_structp png, png_infop info, const QImage& rgb32, std::string* bytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, bytes, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb32.width()), static_cast<png_uint_32>(rgb32.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    if constexpr (std::endian::native == std::endian::little) { // the bytes B, G, R, 0xff
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else { // 0xff, R, G, B
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < rgb32.height(); ++y)
        png_write_row(png, rgb32.constScanLine(y));
    png_write_end(png, info);
    return true;
}

} // namespace

std::string PngOf(const QImage& image)
{
    const QImage rgb32 = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rgb32.isNull())
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    const bool written = info && Encode(png, info, rgb32, &bytes);
    png_destroy_write_struct(&png, &info);
    return written ? bytes : std::string();
}
