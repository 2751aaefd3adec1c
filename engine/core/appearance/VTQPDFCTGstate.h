#pragma once

// The graphics state of a document mark: its opacity, written unclamped.
struct VTQPDFCTGstate {
    float opacity = 1.0f;
};
