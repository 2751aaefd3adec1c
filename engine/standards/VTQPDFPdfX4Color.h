#pragma once

#include "core/pageobjects/VTQPageObject.h"

#include <cstddef>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// The colour steps of the PDF/X-4 conversion. `transform` is a Little CMS transform from 8-bit
// RGB to CMYK doubles (0 to 100). What the page content itself writes is converted by the
// content generator; these steps change the objects it names.

// Appends the C, M, Y, K bytes of the first three bytes of `rgb`; black is 0 0 0 255 whatever
// the profile.
void VTQPdfX4RGBToCMYK(void* transform, const unsigned char* rgb, std::vector<unsigned char>& out);
// The same for a row of `pixels` RGB triples, through one call of the transform.
void VTQPdfX4RowToCMYK(void* transform, const unsigned char* rgb, size_t pixels, std::vector<unsigned char>& out);
// The same for one colour of 0 to 1 values, as the content generator takes it.
bool VTQPdfX4ColorToCMYK(void* transform, const float rgb[3], float cmyk[4]);

// Images, palettes, separations and shadings the objects use (inside forms too) become CMYK; the
// objects are left dirty so that the page content is written again.
void VTQPdfX4ConvertImage(void* transform, VTQPageObjectList& objects, pdf_document* document);
// One shading dictionary: an RGB shading whose functions can be sampled gets CMYK functions and
// /ColorSpace /DeviceCMYK together; any other is left as it was. True when it is CMYK now, or
// has an array colour space (left alone).
bool VTQPdfX4ConvertShading(void* transform, pdf_document* document, pdf_obj* shading);
// A sampled tint transform with 8-bit RGB samples gets 8-bit CMYK samples. False, with the
// stream unchanged, for any other.
bool VTQPdfX4ConvertSeparation(void* transform, pdf_obj* function);
