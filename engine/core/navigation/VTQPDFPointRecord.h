#pragma once

// The engine's point record in page space: PDF points, origin at the bottom left, y up.
#ifndef VTQ_POINT_RECORD_DEFINED
#define VTQ_POINT_RECORD_DEFINED
struct _VTQ_POINT {
    float x;
    float y;
};
#endif
