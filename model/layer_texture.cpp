#include "model/layer_texture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "image/image.h"
#include "image/image_scaling.h"
#include "platform/message_box.h"

namespace {

const char* const bitmapFolder = "data/";

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text after the first '.', at most 5 characters, in lower case.
std::string extensionOf(const char* name)
{
    std::string extension;
    if (const char* dot = std::strchr(name, '.'))
        for (const char* c = dot + 1; *c != '\0' && extension.size() < 5; ++c)
            extension += lowerAscii(*c);
    return extension;
}

bool hasPathSeparator(const char* name) { return std::strpbrk(name, "/\\") != nullptr; }

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// The path of the layer's bitmap: data/ and the name itself when such a
// file exists, or else the file in data/ whose name matches without regard
// to case (the first in byte order if several do), or else the name itself.
std::string findLayerBitmap(const char* name)
{
    const std::string exact = bitmapFolder + std::string(name);
    std::error_code error;
    if (std::filesystem::exists(exact, error) || error)
        return exact;

    std::string found;
    std::filesystem::directory_iterator entry(bitmapFolder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string fileName = entry->path().filename().string();
        std::error_code typeError;
        if (equalsIgnoringCase(fileName, name) && entry->is_regular_file(typeError) &&
            (found.empty() || fileName < found))
            found = fileName;
    }
    return found.empty() ? exact : bitmapFolder + found;
}

void reportBitmapFailure(const char* path)
{
    showMessageBox("Chyba načítania obrázka.", path, MessageButtons::Ok, MessageIcon::Error);
}

} // namespace

bool loadLayerTexture(const char* name, GLuint& texture)
{
    const std::string extension = extensionOf(name);
    if (extension == "jpg" || extension == "jpeg")
        return loadJpegTexture((bitmapFolder + std::string(name)).c_str(), texture);
    if (extension != "bmp")
        return false;
    if (hasPathSeparator(name)) {
        reportBitmapFailure((bitmapFolder + std::string(name)).c_str());
        return false;
    }
    return loadBmpMipmaps(findLayerBitmap(name).c_str(), texture);
}

bool loadBmpMipmaps(const char* path, GLuint& texture)
{
    const std::unique_ptr<ImageRGB> image = loadBmpImage(path);
    if (image == nullptr) {
        reportBitmapFailure(path);
        return false;
    }
    // Scaled here to sides the driver takes, so that GLU never scales (see
    // image_scaling.h). OpenGL guarantees at least 64.
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    largestSide = std::max(largestSide, 64);
    const int width = std::min(nearestPowerOfTwo(image->width), largestSide);
    const int height = std::min(nearestPowerOfTwo(image->height), largestSide);
    try {
        if (width != image->width || height != image->height)
            *image = scaleImage(*image, width, height);
    } catch (const std::bad_alloc&) {
        reportBitmapFailure(path);
        return false;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // The rows are packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, image->width, image->height, GL_RGB, GL_UNSIGNED_BYTE,
                      image->pixels.data());
    return true;
}

bool loadJpegTexture(const char*, GLuint&) { return false; }
