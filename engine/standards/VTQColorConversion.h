#pragma once

#include <cstddef>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
typedef struct fz_colorspace fz_colorspace;
struct VTQColor;
class VTQImageObject;
class VTQPageObject;

// Colours and images of page content brought into the colour space of an RGB or CMYK output
// intent. The page content is written again by the caller.

// Sets the colour to `n` values of the device space `space`, written by its device name.
void VTQSetDeviceColor(VTQColor& color, fz_colorspace* space, const char* name, const float* values, int n);
// C, M, Y, K (0 to 1) of an RGB colour (0 to 1): K = 1 − max, the others relative to 1 − K;
// black gives 0, 0, 0, 1.
void VTQRGBToCMYK(float r, float g, float b, float cmyk[4]);
// One pixel given blue, green, red: C, M, Y, K bytes, each truncated.
void GetCMYK(const unsigned char bgr[3], unsigned char cmyk[4]);

// The colour's device RGB equivalent, 0 to 1; false for no colour or one without a value.
bool GetColor(const VTQColor& color, float& r, float& g, float& b);
// Device CMYK, and one-component separation and DeviceN colours, become device RGB; for device
// CMYK the resources reachable from `holder` first have their /ColorSpace /DeviceCMYK renamed.
void UpdateRGBColor(VTQColor& color, pdf_obj* holder, size_t visitedSize);
void UpdateRGB(VTQPageObject& object, pdf_obj* holder, size_t visitedSize);
// One- and three-component colours other than separation and DeviceN become device CMYK.
void UpdateCMYKColor(VTQColor& color);
void UpdateCMYK(VTQPageObject& object);
// Renames /ColorSpace /DeviceCMYK to /DeviceRGB in the indirect dictionaries and streams
// reachable from `object`, each visited once (`visited` is indexed by object number and grows).
void GetCMYKVaule(pdf_obj* object, std::vector<bool>& visited);

// Whether the image XObject's colour space is (or is based on) device CMYK or device RGB.
bool IsCMYKImage(const VTQPageObject* object);
bool IsRGBImage(const VTQPageObject* object);
// Replaces the image's samples by device RGB (UpdateImage) or device CMYK (UpdateCMYK) ones,
// 8 bits a component, unfiltered, in its own stream, so every use of the stream changes. Any
// decoded format is first brought to RGB. An image that cannot be decoded keeps its data.
// True when the samples were replaced.
bool UpdateImage(VTQImageObject* object, pdf_document* document);
bool UpdateCMYK(VTQImageObject* object, pdf_document* document);
// Replaces an inline image by one of its decoded samples in device RGB, without filter or
// interpolation; the content generator writes it as an image object. An image that cannot be
// decoded keeps its data. True when the samples were replaced.
bool UpdateInlineImage(VTQImageObject* object);
