#pragma once

#include "core/pageobjects/VTQPageObject.h"

class VTQPDFAPTextFX;

#include <memory>
#include <string>

// Page objects drawn into an appearance: made in the form's own space and written as content
// text by the content generator, which enters the resources they need (images, graphics states)
// in the appearance's /Resources.
namespace vtq::ap {

// The /Matrix of an appearance turned by `rotation` quarter turns (identity for other values).
fz_matrix quarterTurnMatrix(int rotation);
// A DeviceRGB colour of the page-object model.
VTQColor rgbColor(float r, float g, float b);
// A path object holding the one rectangle, neither filled nor stroked yet.
std::unique_ptr<VTQPathObject> rectanglePath(const fz_rect& rect);
// The content text of `objects` over the stream's resources (made when missing); empty when
// nothing was written.
std::string objectsText(pdf_document* doc, pdf_obj* stream, VTQPageObjectList& objects);
std::string objectText(pdf_document* doc, pdf_obj* stream, std::unique_ptr<VTQPageObject> object);

// The layout's text operators at `offset`; empty when it holds no character at all.
std::string textOperators(VTQPDFAPTextFX& layout, const fz_point& offset);

}  // namespace vtq::ap
