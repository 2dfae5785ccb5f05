// PNG files of surfaces through libpng's simplified interface.
#include "gdi/gdi_surface.h"

#include <png.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace gdi {

bool SavePng(const Surface& surface, const std::string& sPath) {
    if (surface.nWidth <= 0 || surface.nHeight <= 0 ||
        surface.aPixels.size() < (size_t)surface.nWidth * surface.nHeight)
        return false;
    std::vector<uint8_t> aRgb((size_t)surface.nWidth * surface.nHeight * 3);
    for (size_t i = 0; i < (size_t)surface.nWidth * surface.nHeight; ++i) {
        uint32_t px = surface.aPixels[i];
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
    // Through a stream of our own: libpng's own file writer removes the
    // path when a write fails, whatever it named (a device such as
    // /dev/full included). Only a regular file this call made is removed.
    struct stat st;
    const bool bExisted = stat(sPath.c_str(), &st) == 0;
    int fd = open(sPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    FILE* fp = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!fp) {
        if (fd >= 0) close(fd);
        return false;
    }
    bool bOk = png_image_write_to_stdio(&img, fp, 0, aRgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    bOk = std::fflush(fp) == 0 && !std::ferror(fp) && bOk;
    bOk = std::fclose(fp) == 0 && bOk;
    if (!bOk && !bExisted && stat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(sPath.c_str());
    return bOk;
}

bool LoadPng(const std::string& sPath, Surface& surface) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, sPath.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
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
    surface.Resize((int)img.width, (int)img.height);
    for (size_t i = 0; i < surface.aPixels.size(); ++i)
        surface.aPixels[i] = ((uint32_t)aRgb[i * 3] << 16) | ((uint32_t)aRgb[i * 3 + 1] << 8) | aRgb[i * 3 + 2];
    png_image_free(&img);
    return true;
}

}  // namespace gdi
