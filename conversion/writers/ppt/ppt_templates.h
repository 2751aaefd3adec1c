#pragma once

// The fixed texts of the PowerPoint package: the parts every presentation of the library has
// in the same form, parsed once per package, and the namespace and type names they use.

namespace nimppt::templates {

inline constexpr const char* kPresentationNs = "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr const char* kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kPackageRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* kDrawing2014Ns = "http://schemas.microsoft.com/office/drawing/2014/main";
inline constexpr const char* kTableUri = "http://schemas.openxmlformats.org/drawingml/2006/table";
// officeDocument relationship types are this followed by their last segment ("image", "slide").
inline constexpr const char* kRelationshipTypeBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr const char* kSlideContentType =
    "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
inline constexpr const char* kTableStyleId = "{2D5ABB26-0587-4C30-8999-92F81FD0307C}";

extern const char* const kPresentation;
extern const char* const kPresentationRels;
extern const char* const kPackageRels;
extern const char* const kCoreProps;
extern const char* const kAppProps;
extern const char* const kContentTypes;
extern const char* const kSlideMaster;
extern const char* const kSlideMasterRels;
extern const char* const kSlideLayout;
extern const char* const kSlideLayoutRels;
extern const char* const kPresProps;
extern const char* const kViewProps;
extern const char* const kTableStyles;
extern const char* const kSlideRels;
// Written as it stands, with its own declaration.
extern const char* const kTheme;

}  // namespace nimppt::templates
