#pragma once

// Every private key and value the engine stores in PDF dictionaries, in one place. Keys begin
// "VTQKEY_", values "VTQVAL_"; the few others are older or shared forms that files hold.
namespace vtq::keys {

// The stamp sub-dictionary of a stamp annotation and its entries.
inline constexpr char kStamp[] = "VTQKEY_VTQSTAMP";
inline constexpr char kStampType[] = "VTQKEY_STAMPTYPE";
inline constexpr char kStampTypeStandard[] = "VTQVAL_STAMPTYPE_STANDARD";
inline constexpr char kStampTypeImage[] = "VTQVAL_STAMPTYPE_IMAGE";
inline constexpr char kStampTypeImageC[] = "VTQVAL_STAMPTYPE_IMAGE_C";
inline constexpr char kStampTypeText[] = "VTQVAL_STAMPTYPE_TEXT";
inline constexpr char kStampTypeDigital[] = "VTQVAL_STAMPTYPE_DIGITAL";
inline constexpr char kStampShape[] = "VTQKEY_STAMPSHAPE";
inline constexpr char kStampColor[] = "VTQKEY_STAMPCOLOR";  // read only: an older colour index
inline constexpr char kStampCreateDate[] = "VTQKEY_STAMPCREATEDATE";
inline constexpr char kStampDigitalFirst[] = "VTQVAL_STAMP_DIGITAL_FIRST";
inline constexpr char kStampDigitalSecond[] = "VTQVAL_STAMP_DIGITAL_SECOND";
inline constexpr char kStampDigitalThird[] = "VTQVAL_STAMP_DIGITAL_THIRD";
// A name equal to the key marks a signature stamp.
inline constexpr char kStampSignature[] = "VTQ_STAMP_SIGNATURE";

// Text markups: a reference to an indirect string with the covered text in UTF-8.
inline constexpr char kMarkupText[] = "VTQKEY_VTQMARKUP_TEXT";
// Ink: the kit's stroke kind, and its older form.
inline constexpr char kInkType[] = "vtqhandwriteType";
inline constexpr char kInkTypeOld[] = "handwriteType";
// Links: present when the action was set by the engine.
inline constexpr char kLinkMark[] = "Vtq";
// Free texts drawn with a shape or as a barcode.
inline constexpr char kFreetextStyle[] = "VTQKEY_FREETEXT_STYLE";
// A box that replaces /Rect for appearance forms that page objects are appended to.
inline constexpr char kSRectPrivate[] = "VTQKEY_SRECT";
// Check boxes and text fields.
inline constexpr char kCheckBoxStyle[] = "VTQKEY_CHECKBOX_STYLE";
inline constexpr char kTextFieldSpe[] = "VTQKEY_TEXTFIELD_SPE";
inline constexpr char kTextFieldDate[] = "VTQVAL_TEXTFIELD_DATE";
inline constexpr char kTextFieldSpeOld[] = "VTQKEY_TEXTFILED_SPE";
inline constexpr char kTextFieldDateOld[] = "VTQVAL_TEXTFILED_DATE";
// Any annotation: the kit caller's extension text (UTF-8); markups: a translation note.
inline constexpr char kExtensionInfo[] = "VTQKEY_EXTENSION_INFO";
inline constexpr char kMarkupTranslation[] = "VTQKEY_MARKUP_TRANSLATION";
// Perimeter measurements: one distance label per segment.
inline constexpr char kPerimeterDistances[] = "VTQPDFPERIMETERMEASURE_DISTANCE";
// The unturned rectangle of a turned annotation.
inline constexpr char kSourceRect[] = "SRect";
// The kit's link rotation, as decimal text.
inline constexpr char kLinkRotation[] = "TPDFLinkAnnotationRotationKey";
// Polygons: the fill opacity of the engine's polygon appearance.
inline constexpr char kFillOpacity[] = "FillOpacity";
// Measurements: the caption-type bit set.
inline constexpr char kMeasurementTypes[] = "MeasurementTypes";
// Engine bookmarks: the bookmark's date.
inline constexpr char kBookmarkTime[] = "Vtq_Time";

}  // namespace vtq::keys
