#pragma once

#include "core/pageobjects/VTQPageObject.h"
#include "standards/ToPDFA1.h"

#include <cstdint>
#include <functional>
#include <vector>

// The page steps the PDF/A and PDF/E converters share. They work on the page-object model of one
// page (or form) and leave the objects they change dirty; the content generator writes them.
// Walks go from the last object to the first and into forms, down to kMaxFormDepth.

constexpr int kMaxFormDepth = 64;

// Marks every object dirty, inside forms too, so that the content generator writes it again.
void SetHolderDirty(VTQPageObjectList& objects);

// Fill and stroke colours in CMYK, separation or DeviceN spaces become device RGB (their
// equivalent through the space's own conversion); under a CMYK output intent (`toCMYK`),
// grey and RGB colours become device CMYK instead.
void UpdateColorSpace(VTQPageObjectList& objects, bool toCMYK = false);

// Images PDF/A does not take as they are (CMYK, separation or DeviceN samples under an RGB
// intent, JPEG 2000 at PDF/A-1, /Alternates, /OPI) are re-created as device RGB samples. An image
// that cannot be decoded keeps its data: the answer is then false, since the file would not be
// PDF/A either with that picture dropped or kept.
bool UpdateImageColorSpace(pdf_document* document, VTQPageObjectList& objects, bool jpeg2000Allowed);

// Inline images PDF/A does not take as they are (LZW data, interpolation, and with `toRGB` CMYK,
// separation or DeviceN samples) are decoded and stored again as device RGB samples, which the
// content generator writes as image objects of their own. Stencil masks take the fill colour
// and stay. An image that cannot be decoded keeps its data and the answer is false.
bool UpdateInlineImages(VTQPageObjectList& objects, bool toRGB);

// /Alternates and /OPI leave the image dictionary, /Interpolate and /I become false; the same
// for its soft mask.
void UpdateImageDict(pdf_obj* image);
// The image step, over the page, its forms and the tiling patterns its objects paint with
// (patterns inside patterns too): image dictionaries lose /Metadata and go through
// UpdateImageDict; an image without samples leaves the page. The objects of each pattern cell
// also go through `cellImages` (the colour steps, whose changes to image objects stay); false
// when it answered false.
bool SetImage(pdf_document* document, VTQPageObjectList& objects,
              const std::function<bool(VTQPageObjectList&)>& cellImages = {});
// The form step, before the page is read: the page's transparency group goes, and in the forms
// its resources reach a reference XObject becomes an ordinary form (the reference goes; its own
// content, which a reader shows in the referenced page's place, stays), and /OPI, /PS and
// /Subtype2 /PS go, so that the form is drawn and kept. With `dropPageGroup` the page's "Group"
// goes too (PDF/A-2); PDF/A-1 leaves it to the transparency step, which drops only a
// transparency group.
void SetForm(pdf_obj* page, bool dropPageGroup = true);
// Transparency groups leave the forms on the page, except where the group decides the look (the
// form is painted with transparency, or the group is a knockout group).
void RemoveFormGroups(VTQPageObjectList& objects);

// Records the fonts of the text objects, with the codes shown in each, into `fonts`, one record
// per font dictionary.
void GetFont(const VTQPageObjectList& objects, std::vector<ToPDFA1::FontRange>& fonts);

// Takes out of the text objects every character whose code the font's embedded program has no
// glyph for (PDF/A-2 forbids showing .notdef); the characters after it stay where they were drawn,
// through a position adjustment. Fonts that are not embedded are left alone: the glyphs of the
// program embedded for them later are not known yet. Returns the number of characters removed.
int RemoveMissingGlyphs(VTQPageObjectList& objects);

// Whether painting the object involves transparency: constant alpha below 1, a soft mask, a
// blend mode other than Normal, an image with a soft mask, or such an object inside a form.
bool HasTransparency(const VTQPageObject& object, int depth = 0);

// Replaces every top-level object of the page that has transparency by a cut-out of the page
// rendered at 144 dpi on white (a form as a whole); a text object stays, invisible, above its
// cut-out so that the page keeps its text. Transparency groups of the page and of the remaining
// forms are taken out. False when the page could not be rendered (nothing is changed then).
bool TransparencyPageXobject(pdf_document* document, int pageIndex, VTQPageObjectList& objects);

// Replaces every top-level object that `flatten` picks by a cut-out of the page rendered at
// 144 dpi on white, in its place; a text object stays, invisible, above its cut-out. False when
// the page could not be rendered (nothing is changed then).
bool FlattenObjects(pdf_document* document, int pageIndex, VTQPageObjectList& objects,
                    const std::function<bool(const VTQPageObject&)>& flatten);

// Shadings painted in a space the output intent does not take (four or more components, or a
// separation, under an RGB intent; fewer than four under a CMYK one) are flattened, so that the
// page keeps its look instead of losing the shading.
bool UpdateShadingColorSpace(pdf_document* document, int pageIndex, VTQPageObjectList& objects, bool toCMYK);

// Colours, images and shadings brought after the output intent's colour space (VTQPDFICC's
// code: RGB or CMYK; any other changes nothing). False when a picture could not be re-created or
// the page could not be rendered.
bool FollowOutputIntent(pdf_document* document, int pageIndex, VTQPageObjectList& objects, uint8_t colorKind);

// Overprinting switched off (stroke, fill, and mode 0) for every object, inside forms too: under
// an RGB output intent it has nothing to act on.
void ClearOverprint(VTQPageObjectList& objects);
// Under a CMYK output intent, images in device RGB are stored again as device CMYK samples. An
// image that cannot be decoded keeps its data and the answer is false.
bool UpdateImageCMYK(pdf_document* document, VTQPageObjectList& objects);

// Removes transfer functions (/TR, /TR2) from the graphics states of the page's resources.
void RemoveExtended(pdf_obj* page);

// Whether the font, or its descendant, carries an embedded program (Type 3 fonts always do).
bool VTQFontIsEmbedded(pdf_obj* font);
