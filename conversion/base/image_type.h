#pragma once

#include <cstdint>

namespace nimbra::base {

// The file format of image output.
enum ImageType : int32_t {
    kImageJpg = 0,
    kImageJpeg = 1,
    kImageJp2 = 2,
    kImagePng = 3,
    kImageBmp = 4,
    kImageTiff = 5,
    kImageTga = 6,
    kImageGif = 7,
    kImageWebp = 8,
};

}  // namespace nimbra::base
