#pragma once

#include "core/appearance/VTQAPEntries.h"
#include "core/page/VTQPDFTypes.h"

#include <vector>

class VTQAPContent;

// One point of an outline: a move, a line or one of a Bezier curve's three points.
struct VTQPathPoint {
    enum Kind : int { Move, Line, Bezier };
    float x = 0;
    float y = 0;
    Kind kind = Move;
    bool close = false;
};
using VTQCloudPath = std::vector<VTQPathPoint>;

// The scalloped outline of a cloudy Square (5), Circle (6) or Polygon (7) border; made for one
// appearance and thrown away.
class VTQPDFCloudyBorder {
public:
    VTQPDFCloudyBorder(const VTQBorderEffect& effect, const _VTQ_RECT& rect, const std::vector<_VTQ_POINT>& vertices,
                       const float& lineWidth, const int& annotationType);

    // Builds the outline and writes it as path operators; false when nothing could be built.
    bool GetResultStream(VTQAPContent& out);
    // Builds the outline into `path`; false for another kind or when building fails.
    bool GetResult(VTQCloudPath& path);
    int GetIntensity() const;
    float getEllipseCloudRadius() const;
    float getPolygonCloudRadius() const;

    bool createCloudyEllipse(VTQCloudPath* path);
    bool createCloudyPolygon(VTQCloudPath* path);

private:
    VTQBorderEffect m_effect;
    _VTQ_RECT m_rect;
    std::vector<_VTQ_POINT> m_vertices;
    float m_lineWidth;
    int m_type;
};
