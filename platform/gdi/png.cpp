// PNG files of surfaces through libpng's simplified interface.
#include "gdi/gdi_surface.h"
#include "gdi/gdi_internal.h"

#include "crt/replacement_file.h"

#include <png.h>

#include <cstring>
#include <string_view>

namespace gdi {

// Converts between surfaces of 32-bit pixels, red in bits 16 to 23 and blue lowest, and PNG files,
// with a packed 8-bit RGB buffer between the two. Saving a bitmap copies it into a surface and
// takes the same path as saving a surface. The top byte of a pixel is dropped on saving and is
// zero after loading.
bool SavePng(const Surface& surface, const std::string& sPath) {
    if (surface.nWidth <= 0 || surface.nHeight <= 0 ||
        surface.aPixels.size() < (size_t)surface.nWidth * surface.nHeight)
        return false;
    std::vector<uint8_t> aRgb((size_t)surface.nWidth * surface.nHeight * 3);
    for (size_t i = 0; i < (size_t)surface.nWidth * surface.nHeight; ++i) {
        uint32_t px = surface.aPixels[i];
        // 0x00FF8040 becomes the bytes FF, 80, 40.
        aRgb[i * 3] = (uint8_t)(px >> 16);
        aRgb[i * 3 + 1] = (uint8_t)(px >> 8);
        aRgb[i * 3 + 2] = (uint8_t)px;
    }
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)surface.nWidth;
    img.height = (png_uint_32)surface.nHeight;
    img.format = PNG_FORMAT_RGB;
    // Made in memory and written whole by the one writer: a link of the
    // name is replaced, a FIFO or device refused, and a failed write
    // leaves the earlier file.
    png_alloc_size_t cb = 0;
    // A pass without an output buffer only sets cb to the size needed; the row stride 0 means rows
    // packed without padding.
    bool bOk = png_image_write_get_memory_size(img, cb, 0, aRgb.data(), 0, nullptr) != 0;
    std::vector<uint8_t> aPng(bOk ? cb : 0);
    bOk = bOk && png_image_write_to_memory(&img, aPng.data(), &cb, 0, aRgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return bOk && crt::ReplaceWholeFile(sPath, std::string_view(reinterpret_cast<const char*>(aPng.data()), cb));
}

bool SaveBitmapPng(HBITMAP hbm, const std::string& sPath) {
    const BitmapObj* bm = GetBitmap(hbm);
    if (!bm || bm->bMono) return false;
    Surface surface;
    surface.nWidth = bm->nWidth;
    surface.nHeight = bm->nHeight;
    surface.aPixels = bm->aPixels;
    return SavePng(surface, sPath);
}

bool LoadPng(const std::string& sPath, Surface& surface) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, sPath.c_str())) return false;
    // Set after the header is read, which fills in the file's own format; PNG_IMAGE_SIZE below
    // depends on it.
    img.format = PNG_FORMAT_RGB;
    // At the limit the buffer takes 32767 * 32767 * 3 = 3221028867 bytes, which still fits 32
    // bits.
    if (img.width > 32767 || img.height > 32767) {
        png_image_free(&img);
        return false;
    }
    std::vector<uint8_t> aRgb(PNG_IMAGE_SIZE(img));
    // Transparent pixels are composed on white.
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&img, &white, aRgb.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    // Resized only once decoding has succeeded, so a failed load leaves the caller's surface as it
    // was.
    surface.Resize((int)img.width, (int)img.height);
    for (size_t i = 0; i < surface.aPixels.size(); ++i)
        surface.aPixels[i] = ((uint32_t)aRgb[i * 3] << 16) | ((uint32_t)aRgb[i * 3 + 1] << 8) | aRgb[i * 3 + 2];
    png_image_free(&img);
    return true;
}

}  // namespace gdi
