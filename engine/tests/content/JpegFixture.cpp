// Kept apart: the encoder's bitmap record and the page bitmap record share a name.
#include "core/optimize/VTQImageCodecs.h"

#include <string>

namespace orlo::test {

std::string makeJpeg(int width, int height)
{
    VTQRasterImage bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.components = 3;
    bitmap.pixels.assign((size_t)width * height * 3, 0);
    for (size_t i = 0; i < bitmap.pixels.size(); i += 3)
        bitmap.pixels[i] = 220;  // red
    std::string out;
    JpegEncode(bitmap, out);
    return out;
}

}  // namespace orlo::test
