#pragma once

#include <QString>
#include <QTransform>

#include <cstdint>

class TPDFPage;

// The page's one-based number as decimal text.
QString zq_sequentialLabel(const TPDFPage& page);
// The label shown for the page: its sequential label.
QString zq_displayLabel(const TPDFPage& page);
// From the box (page points, origin at the lower left) onto the page as displayed, with the
// box's lower-left corner as shown at the origin: rotated by minus the page's rotation.
QTransform zq_affineTransformFor(const TPDFPage& page, int64_t box);
