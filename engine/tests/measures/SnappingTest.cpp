/*
 * Draws short paths on a 100 by 100 page and checks which point a position near them snaps to. A
 * snapshot first collects the line segments of the page; SnapToNearest then searches them for the
 * wanted kinds within a threshold. The snapshot is reached through static calls and not through an
 * object, so a test keeps one Snapshot alive while it snaps and lets it go before drawing the next
 * page.
 */
#include "../appearance/AppearanceFixture.h"
#include "../page/PageFixtures.h"

#include "core/measures/VTQPDFRuler.h"

#include <cmath>

using namespace orlo::test;

namespace {

struct Snap {
    bool ok;
    _VTQ_POINT point;
    int mode;
};

// SnapToNearest overwrites the point and the mode in place. Both start from the arguments, so a
// test can also tell when they were left untouched.
Snap snap(float x, float y, int mode, double threshold)
{
    Snap s{false, {x, y}, mode};
    SnappingMode m = SnappingMode(mode);
    s.ok = VTQPDFRuler::SnapToNearest(&s.point, &m, threshold);
    s.mode = m;
    return s;
}

// A snapshot of one page drawn from `content`, closed again when the object goes.
class Snapshot {
public:
    Snapshot(const std::string& content, int times = 1)
    {
        const auto file = makeContentPdf(m_folder, "lines.pdf", "%%MediaBox 0 0 100 100", content);
        m_doc = openDocument(file);
        // Repeated snapshots are taken without closing in between, while the destructor closes
        // once.
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(VTQPDFRuler::InitSnapShotForPage(m_doc.get(), 0, SNAPPING_NONE));
    }
    // The body runs before the members are destroyed, so the snapshot is closed while the document
    // still exists.
    ~Snapshot() { VTQPDFRuler::CloseSnapShot(); }

private:
    // Members are destroyed in reverse order: the document goes first, then the folder that holds
    // its file.
    FixtureFolder m_folder;
    std::unique_ptr<VTQPDFDocument> m_doc;
};

}  // namespace

TEST(MeasureSnapping, KindsOnOneSegment)
{
    Snapshot page("0 12 m 20 12 l S");
    // From (10, 10) the segment is 2 away at (10, 12), which is also its midpoint, while its ends
    // are 10 away sideways. When several kinds are wanted, the mode comes back as the one kind
    // that matched. A search that finds nothing returns the point (-1, -1).
    const struct {
        int wanted;
        bool ok;
        _VTQ_POINT point;
        int kind;
    } cases[] = {
        {SNAPPING_NEAREST, true, {10, 12}, SNAPPING_NEAREST},
        {SNAPPING_MIDPOINT | SNAPPING_ENDPOINT, true, {10, 12}, SNAPPING_MIDPOINT},
        {SNAPPING_ENDPOINT, false, {-1, -1}, SNAPPING_NONE},  // both ends outside the search square
    };
    for (const auto& c : cases) {
        const Snap s = snap(10, 10, c.wanted, 5);
        EXPECT_EQ(s.ok, c.ok) << c.wanted;
        EXPECT_FLOAT_EQ(s.point.x, c.point.x) << c.wanted;
        EXPECT_FLOAT_EQ(s.point.y, c.point.y) << c.wanted;
        EXPECT_EQ(s.mode, c.kind) << c.wanted;
    }
}

TEST(MeasureSnapping, IntersectionsEndsAndVerticalSegments)
{
    {
        Snapshot page("0 0 m 20 20 l S 0 20 m 20 0 l S");
        Snap s = snap(11, 10, SNAPPING_INTERSECTION, 3);
        EXPECT_TRUE(s.ok);
        EXPECT_NEAR(s.point.x, 10, 1e-4);
        EXPECT_NEAR(s.point.y, 10, 1e-4);
        EXPECT_EQ(s.mode, SNAPPING_INTERSECTION);
        // The foot of the perpendicular, (10.5, 10.5), is about 0.71 away and the crossing is 1
        // away, so the nearest point wins. The other diagonal offers (10.5, 9.5) at the same
        // distance; the line drawn first is the one expected.
        s = snap(11, 10, SNAPPING_NEAREST | SNAPPING_INTERSECTION, 3);
        EXPECT_NEAR(s.point.x, 10.5, 1e-4);
        EXPECT_NEAR(s.point.y, 10.5, 1e-4);
        EXPECT_EQ(s.mode, SNAPPING_NEAREST);
    }
    {
        Snapshot page("14 14 m 30 30 l S");
        const Snap s = snap(10, 10, SNAPPING_ENDPOINT, 5);  // in the square but about 5.66 away
        // The candidate is written to the point and the mode although the call fails, so callers
        // must look at the result before using them.
        EXPECT_FALSE(s.ok);
        EXPECT_FLOAT_EQ(s.point.x, 14);
        EXPECT_FLOAT_EQ(s.point.y, 14);
        EXPECT_EQ(s.mode, SNAPPING_ENDPOINT);
    }
    {
        // A vertical segment has no finite slope, so the projection has to work without one.
        Snapshot page("3 0 m 3 10 l S");
        const Snap s = snap(5, 5, SNAPPING_NEAREST, 4);
        EXPECT_TRUE(s.ok);
        EXPECT_FLOAT_EQ(s.point.x, 3);
        EXPECT_FLOAT_EQ(s.point.y, 5);
    }
}

TEST(MeasureSnapping, SegmentsComeFromLinesOfTopLevelPathsInPageSpace)
{
    {
        // The closing edge of a triangle and a curve give no segment.
        Snapshot page("0 0 m 20 0 l 20 20 l h S 50 50 m 60 90 70 90 80 50 c S");
        // The position (10, 10) lies exactly on the closing edge and (65, 80) exactly on the top
        // of the curve, so a segment made from either would be hit. The third call shows that the
        // drawn base of the triangle was collected.
        EXPECT_FALSE(snap(10, 10, SNAPPING_NEAREST, 1).ok);
        EXPECT_FALSE(snap(65, 80, SNAPPING_NEAREST | SNAPPING_ENDPOINT, 5).ok);
        EXPECT_TRUE(snap(10, 1, SNAPPING_NEAREST, 2).ok);
    }
    {
        // The object's matrix applies; a snapshot taken twice snaps the same.
        Snapshot page("q 2 0 0 2 0 0 cm 0 10 m 20 10 l S Q", 2);
        // Scaled by 2, the line runs from (0, 20) to (40, 20). Unscaled it would end at x = 20 and
        // lie 11 below, out of reach.
        const Snap s = snap(30, 21, SNAPPING_NEAREST, 3);
        EXPECT_TRUE(s.ok);
        EXPECT_FLOAT_EQ(s.point.x, 30);
        EXPECT_FLOAT_EQ(s.point.y, 20);
    }
    // An empty snapshot leaves the point and the mode alone.
    const Snap none = snap(1, 2, SNAPPING_NEAREST, 5);
    EXPECT_FALSE(none.ok);
    EXPECT_FLOAT_EQ(none.point.x, 1);
    EXPECT_EQ(none.mode, SNAPPING_NEAREST);
    fz_rect box;
    // The corners may come in any order: these two give x from 2 to 5 and y from 1 to 4. A single
    // point is refused.
    EXPECT_TRUE(VTQPDFRuler::GetAABBBox({{5, 1}, {2, 4}}, box));
    EXPECT_EQ(box.x0, 2);
    EXPECT_EQ(box.y1, 4);
    EXPECT_FALSE(VTQPDFRuler::GetAABBBox({{5, 1}}, box));
}
