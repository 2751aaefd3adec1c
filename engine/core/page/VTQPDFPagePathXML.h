#pragma once

#include "core/page/VTQPDFTypes.h"
#include "core/pageobjects/VTQPageObject.h"

#include <string>
#include <vector>

// The paths of a rectangle of a page as XML, and the test whether a page still holds paths of
// the same shapes wherever they lie. Used by VTQPDFPage::GetPathXML and ReadPathXML.

using VTQPathPoints = std::vector<fz_point>;
using VTQPathSet = std::vector<VTQPathPoints>;

// The points of a path object in its own space.
VTQPathPoints GetPathPoint(const VTQPathObject& path);
// Collects, depth first through forms, the paths whose box in their holder's space lies inside
// `rect`, with their points mapped by `matrix` followed by each path's own matrix.
void GetPathPoint(const VTQPageObjectList& holder, fz_matrix holderCtm, _VTQ_RECT rect, VTQPathSet& out,
                  fz_matrix matrix);
std::string GeneratePathsXml(const VTQPathSet& paths);
// False (the set unchanged) for text that does not parse or has no top-level Paths element.
bool ParsePathsXml(const std::string& text, VTQPathSet& out);
void CenterPath(VTQPathPoints& points);
bool ArePathsSimilar(const VTQPathPoints& a, const VTQPathPoints& b, float tolerance);
bool ComparePathPoint(const VTQPageObjectList& holder, fz_matrix holderCtm, _VTQ_RECT rect,
                      const VTQPathPoints& reference, fz_matrix matrix);
