/*
 * Writes the paths in a rectangle of a page as XML and later tests whether the page still has
 * paths of those shapes. GetPathXML walks the page's objects, going into forms, and writes out the
 * points it collects; ReadPathXML parses such text and walks the page again for each parsed path.
 * Both use the same walk with the same matrices, so the points compared lie in the same space.
 * Shapes are centred before the comparison, so a path that was only moved still matches.
 */
#include "core/page/VTQPDFPagePathXML.h"

#include "core/content/VTQNumberText.h"
#include "core/page/VTQPDFPage.h"

#include <tinyxml2.h>

#include <cmath>

namespace {

// The page's own objects are depth 0, so forms nested 32 deep are still read and deeper ones are
// skipped.
constexpr int kMaxFormDepth = 32;

// A path object's matrix relative to the holder it sits in: the model keeps full CTMs.
fz_matrix ownMatrix(const VTQPageObject& object, fz_matrix holderCtm)
{
    // fz_concat applies its left matrix first, so the holder's part is cancelled on the right: a
    // CTM scaling by 6 in a holder scaling by 2 leaves 3.
    return fz_concat(object.matrix, fz_invert_matrix(holderCtm));
}

bool inside(fz_rect box, _VTQ_RECT rect)
{
    return box.x0 >= rect.left && box.y0 >= rect.bottom && box.x1 <= rect.right && box.y1 <= rect.top;
}

fz_rect holderBox(const VTQPathObject& path, fz_matrix own)
{
    fz_rect box = path.path.bounds(own);
    // A stroke reaches half its width past the outline: width 2 at scale 3 adds 3 on each side. A
    // box without area is not widened.
    if (path.stroke && !fz_is_empty_rect(box))
        box = fz_expand_rect(box, path.graphState.lineWidth * fz_matrix_expansion(own) / 2);
    return box;
}

// Ends with true as soon as `visit` returns true. `rect` goes down into forms unchanged and is
// compared in each holder's own space, while `matrix` gathers the form matrices on the way.
template <typename Visit>
bool walk(const VTQPageObjectList& holder, fz_matrix holderCtm, _VTQ_RECT rect, fz_matrix matrix, Visit&& visit,
          int depth)
{
    if (depth > kMaxFormDepth)
        return false;
    for (const auto& object : holder) {
        fz_matrix own = ownMatrix(*object, holderCtm);
        if (object->type() == VTQPageObjectForm) {
            const auto& form = static_cast<const VTQFormObject&>(*object);
            fz_matrix formMatrix = fz_concat(form.formMatrix, own);
            // The objects inside carry full CTMs, so their holder's CTM must include the form
            // matrix for ownMatrix to cancel it.
            fz_matrix innerCtm = fz_concat(form.formMatrix, form.matrix);
            if (walk(form.objects, innerCtm, rect, fz_concat(matrix, formMatrix), visit, depth + 1))
                return true;
        } else if (object->type() == VTQPageObjectPath) {
            const auto& path = static_cast<const VTQPathObject&>(*object);
            if (!inside(holderBox(path, own), rect))
                continue;
            VTQPathPoints points = GetPathPoint(path);
            fz_matrix m = fz_concat(matrix, own);
            for (fz_point& p : points)
                p = fz_transform_point(p, m);
            if (visit(points))
                return true;
        }
    }
    return false;
}

}  // namespace

VTQPathPoints GetPathPoint(const VTQPathObject& path)
{
    return path.path.points();
}

void GetPathPoint(const VTQPageObjectList& holder, fz_matrix holderCtm, _VTQ_RECT rect, VTQPathSet& out,
                  fz_matrix matrix)
{
    walk(holder, holderCtm, rect, matrix, [&](VTQPathPoints& points) {
        out.push_back(std::move(points));
        return false;
    }, 0);
}

std::string GeneratePathsXml(const VTQPathSet& paths)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root = doc.NewElement("Paths");
    doc.InsertFirstChild(root);
    for (const VTQPathPoints& path : paths) {
        tinyxml2::XMLElement* element = doc.NewElement("Path");
        for (const fz_point& p : path) {
            tinyxml2::XMLElement* point = doc.NewElement("Point");
            // As TinyXML-2 writes a float ("%.8g"), whatever the process locale.
            point->SetAttribute("x", vtq::generalText(p.x, 8).c_str());
            point->SetAttribute("y", vtq::generalText(p.y, 8).c_str());
            element->InsertEndChild(point);
        }
        root->InsertEndChild(element);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

bool ParsePathsXml(const std::string& text, VTQPathSet& out)
{
    tinyxml2::XMLDocument doc;
    // Read as a C string: bytes after an embedded NUL are not part of the text.
    if (doc.Parse(text.c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Paths");
    if (!root)
        return false;
    out.clear();
    for (const tinyxml2::XMLElement* path = root->FirstChildElement("Path"); path;
         path = path->NextSiblingElement("Path")) {
        VTQPathPoints points;
        for (const tinyxml2::XMLElement* point = path->FirstChildElement("Point"); point;
             point = point->NextSiblingElement("Point")) {
            // A missing attribute reads as 0 and does not fail the parse.
            const auto coordinate = [&](const char* name) {
                const char* text = point->Attribute(name);
                return text ? (float)vtq::readNumber(text) : 0.0f;
            };
            points.push_back({coordinate("x"), coordinate("y")});
        }
        out.push_back(std::move(points));
    }
    return true;
}

// Moves the mean of the points to the origin: (0,0) and (10,4) become (-5,-2) and (5,2).
void CenterPath(VTQPathPoints& points)
{
    if (points.empty())
        return;
    float sx = 0, sy = 0;
    for (const fz_point& p : points)
        sx += p.x, sy += p.y;
    float mx = sx / (float)points.size(), my = sy / (float)points.size();
    for (fz_point& p : points)
        p.x -= mx, p.y -= my;
}

// Points are compared pair by pair in their order, so the same outline begun at another corner
// does not match.
bool ArePathsSimilar(const VTQPathPoints& a, const VTQPathPoints& b, float tolerance)
{
    if (a.size() != b.size())
        return false;
    VTQPathPoints ca = a, cb = b;
    CenterPath(ca);
    CenterPath(cb);
    for (size_t i = 0; i < ca.size(); ++i) {
        float dx = ca[i].x - cb[i].x, dy = ca[i].y - cb[i].y;
        if (std::sqrt(dx * dx + dy * dy) > tolerance)
            return false;
    }
    return true;
}

bool ComparePathPoint(const VTQPageObjectList& holder, fz_matrix holderCtm, _VTQ_RECT rect,
                      const VTQPathPoints& reference, fz_matrix matrix)
{
    return walk(holder, holderCtm, rect, matrix,
                [&](VTQPathPoints& points) { return ArePathsSimilar(reference, points, 0.05f); }, 0);
}

std::string VTQPDFPage::GetPathXML(_VTQ_RECT rect) const
{
    if (!m_pPage)
        return {};
    VTQPathSet paths;
    GetPathPoint(objects(), fz_identity, rect, paths, fz_identity);
    return GeneratePathsXml(paths);
}

bool VTQPDFPage::ReadPathXML(_VTQ_RECT rect, const char* text, size_t length) const
{
    if (!m_pPage || !text)
        return false;
    VTQPathSet paths;
    // The result is not needed: a failed parse leaves the set empty, and an empty set is refused
    // below, as is a Paths element with no path in it.
    ParsePathsXml(std::string(text, length), paths);
    if (paths.empty())
        return false;
    // Each parsed path is searched for on its own, so two equal ones can be met by a single path
    // of the page.
    for (const VTQPathPoints& path : paths)
        if (!ComparePathPoint(objects(), fz_identity, rect, path, fz_identity))
            return false;
    return true;
}
