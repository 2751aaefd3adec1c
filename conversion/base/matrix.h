#pragma once

namespace nimbra::base {

// An affine page transform; conversions hand the page parser the identity.
struct Matrix {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float e = 0;
    float f = 0;
};

}  // namespace nimbra::base
