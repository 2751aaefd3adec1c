/*
 * Builds the table of annotation defaults. A row ties a list of annotation kinds and a property
 * name to a store key, the form of the value and up to two readings, the first for the annotation
 * model and the second for the kind's own reader. Small helpers make the readings, colours, dash
 * lists and font presets, build() sets them into rows, and table() runs build() once and hands out
 * the same vector from then on. Rows with an empty kind list speak for kinds in general, and the
 * two general sizes close the table, behind the sizes of the kinds named before them.
 */
#include "annotations/defaults/TPDFAnnotationDefaults.h"

#include <QColor>
#include <QVariantMap>

// The keys, letter for letter as the store keeps them (odd spellings included), one a line.

namespace {

using F = TPDFDefaultForm;
using R = TPDFDefaultRule;

// Pairs a rule with the value it may fall back on, wrapped in an optional so that it can stand in
// the same column as no. In the table ZeroOr, BelowOr, Unset, ColourFaintNone and DashUnsetOrEmpty
// carry a fallback, while None, Raw, ColourNoneFaint, ColourFaintClear and LinkKind go without and
// leave it an invalid QVariant. So rd(R::ZeroOr, 2.0) holds 2.0 and rd(R::Raw) holds no value.
// Keep to that split when adding a row.
std::optional<TPDFDefaultReading> rd(R rule, QVariant fallback = {})
{
    // The fallback is a by-value parameter, so moving it empties just the local copy and shared
    // constants such as kHelvetica keep their value. The type of the literal survives inside the
    // QVariant: 11.0 becomes a double and 0LL a long long. Write number fallbacks with a decimal
    // point and integer ones with LL, to match the row's form.
    return TPDFDefaultReading{rule, std::move(fallback)};
}
// Marks a reader that has no reading for the row, which differs from a reading with an empty
// fallback. The text box's dashPattern row, for one, has no in the model's column and a reading in
// the other.
constexpr std::nullopt_t no = std::nullopt;

// Components run from 0 to 255, and leaving out the alpha gives an opaque colour. The QVariant
// comes from QColor's own conversion operator, as QVariant itself belongs to Qt's core module and
// has no constructor for a GUI type.
QVariant rgb(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }
// A dash pattern is a list even when it has a single length, since the model reads it back with
// toList(), which gives an empty list for a bare number. dash(5) is the list {5.0}, which stands
// for 5 on and 5 off once the model's applyDash has doubled it.
QVariant dash(double length) { return QVariantList{length}; }
// A font preset is a small map of two texts. The size is text as well, "36" and not 36, the same
// shape as the entry that TPDFAnnotationModel::defaultFreeTextPropert() writes by hand, so whoever
// takes presets from there has to convert the size of each in the same way.
QVariant preset(const char* font, const char* size)
{
    // The map keys must stay "fontName" and "fontSize", as the hand-written first preset in the
    // model uses the same two. fromLatin1 is enough because the arguments in the table are plain
    // ASCII literals.
    return QVariantMap{{"fontName", QString::fromLatin1(font)}, {"fontSize", QString::fromLatin1(size)}};
}

// The fallback for the border and text colours of measurements (kinds 4, 6, 19 and 20), used in
// the model's column alone. These constants are set up when the program loads, in the order
// written, and build() copies them, so table() must not be called from another source file's
// global initialiser, which may run earlier.
const QVariant kRed = rgb(255, 0, 0);
// A softer red than kRed, and used just in the second column: lines, arrows, rectangles, ellipses,
// strike-outs, the pen and eraser, the distance measurement and the text box border. For the text
// box border the two readers differ on the same key, as the model falls back to kClear and the
// kind's reader to this red.
const QVariant kShapeRed = rgb(252, 31, 31);
// Fallback for the text of text boxes and form fields, for the fill-and-sign marks and for new
// links.
const QVariant kBlack = rgb(0, 0, 0);
// All four channels are zero, not just the alpha. The model's isClear() compares rgba() with 0, so
// this value counts as clear there, while a transparent white such as (255, 255, 255, 0) would
// not. A clear colour is still a value, and differs from having no colour.
const QVariant kClear = rgb(0, 0, 0, 0);
// The family name used as the fallback for text boxes, measurements and form fields. The heading
// presets use "Helvetica-Bold" instead, which is a separate font name and not this family with a
// style.
const QVariant kHelvetica = QStringLiteral("Helvetica");

// Rows may share a store key, and then a write through one shows in the other. The redaction's
// fontSize and measureFontSize use one key; the distance measurement keeps its width under a key
// read as measureLineWidth of kind 4, falling back to 1.0, and as lineWidth of kind 18, falling
// back to 2.0. Before changing a key, search the whole table for it, and before changing a
// fallback, look at both columns: the text box's font size falls back to 11.0 for the model but to
// 12.0 for the kind's reader.
std::vector<TPDFAnnotationDefault> build()
{
    // The columns are kinds, property, store key, form, the model's reading and the kind's own
    // reading. The property is the name the model's getters and setters pass, so renaming one here
    // means renaming it there. A kind and a property may have two rows: the pen's lineStyle has
    // one key for the kind's reader and another for the model, each with no in the opposite
    // column, so a match must look at the reader too. Kinds 3, 15, 200 and 207 have a borderColor
    // but no color row, which the model's colourProperty() relies on.
    std::vector<TPDFAnnotationDefault> t = {
        // Note (1).
        {{1}, "color", "SKAnchoredNoteColor", F::Colour, rd(R::None), no},
        {{1}, "opacity", "CAnchoredNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), no},
        {{1}, "iconType", "SKAnchoredNoteIconType", F::Integer, rd(R::Raw), no},
        {{1}, "noteWidth", "CDefaultAnchoredNoteWidth", F::Number, rd(R::BelowOr, 16.0), no},
        {{1}, "noteHeight", "CDefaultAnchoredNoteHeight", F::Number, rd(R::BelowOr, 16.0), no},

        // Text box (3), and the fill-and-sign texts (200, 207) where they share its keys.
        {{3, 200, 207}, "fontName", "SKFreeTextNoteFontName", F::Text, rd(R::Unset, kHelvetica), rd(R::Unset, kHelvetica)},
        {{3}, "fontStyle", "CFreeTextNoteFontStyleKey", F::Text, no, rd(R::Unset, QStringLiteral("Regular"))},
        {{3, 200, 207}, "fontSize", "SKFreeTextNoteFontSize", F::Number, rd(R::BelowOr, 11.0), rd(R::Unset, 12.0)},
        {{3, 200, 207}, "fontColor", "SKFreeTextNoteFontColor", F::Colour, rd(R::ColourNoneFaint), rd(R::Unset, kBlack)},
        {{3, 200, 207}, "alignment", "SKFreeTextNoteAlignment", F::Integer, rd(R::Raw), rd(R::Unset, 0LL)},
        {{3, 200, 207}, "interiorColor", "SKFreeTextNoteColor", F::Colour, rd(R::ColourNoneFaint), rd(R::Unset, kClear)},
        {{3, 200, 207}, "opacity", "CFreeTextNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        {{3, 207}, "borderColor", "CFreeTextNoteBorderColor", F::Colour, rd(R::Unset, kClear), rd(R::Unset, kShapeRed)},
        {{200}, "borderColor", "CFreeTextNoteBorderColor", F::Colour, rd(R::Unset, rgb(255, 255, 255)), no},
        {{3, 200, 207}, "lineStyle", "SKFreeTextNoteLineStyle", F::Integer, rd(R::Raw), rd(R::Unset, 0LL)},
        {{3}, "lineWidth", "SKFreeTextNoteLineWidth", F::Number, rd(R::Raw), rd(R::Unset, 2.0)},
        {{3}, "dashPattern", "SKFreeTextNoteDashPattern", F::Dash, no, rd(R::DashUnsetOrEmpty, dash(1))},
        {{3}, "fontPresetH1", "TPDFFreeTextDefaultFontObjects_H1", F::FontPreset, rd(R::Unset, preset("Helvetica-Bold", "36")), no},
        {{3}, "fontPresetH2", "TPDFFreeTextDefaultFontObjects_H2", F::FontPreset, rd(R::Unset, preset("Helvetica-Bold", "24")), no},
        {{3}, "fontPresetH3", "TPDFFreeTextDefaultFontObjects_H3", F::FontPreset, rd(R::Unset, preset("Helvetica-Bold", "18")), no},
        {{3}, "fontPresetB1", "TPDFFreeTextDefaultFontObjects_B1", F::FontPreset, rd(R::Unset, preset("Helvetica", "14")), no},
        {{3}, "fontPresetB2", "TPDFFreeTextDefaultFontObjects_B2", F::FontPreset, rd(R::Unset, preset("Helvetica", "12")), no},
        {{3}, "fontPresetB3", "TPDFFreeTextDefaultFontObjects_B3", F::FontPreset, rd(R::Unset, preset("Helvetica", "11")), no},

        // Line (4) and arrow (5).
        {{4}, "color", "SKLineNoteColor", F::Colour, rd(R::None), rd(R::Unset, kShapeRed)},
        {{5}, "color", "CArrowNoteColor", F::Colour, rd(R::None), rd(R::Unset, kShapeRed)},
        {{4}, "opacity", "CLineNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        {{5}, "opacity", "CArrowNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        {{4}, "lineWidth", "SKLineNoteLineWidth", F::Number, rd(R::ZeroOr, 2.0), rd(R::Unset, 2.0)},
        {{5}, "lineWidth", "CArrowNoteLineWidth", F::Number, rd(R::ZeroOr, 2.0), rd(R::Unset, 2.0)},
        {{4}, "lineStyle", "SKLineNoteLineStyle", F::Integer, rd(R::Raw), rd(R::Unset, 0LL)},
        {{5}, "lineStyle", "CArrowNoteLineStyle", F::Integer, rd(R::Raw), rd(R::Unset, 0LL)},
        {{4}, "dashPattern", "SKLineNoteDashPattern", F::Dash, no, rd(R::DashUnsetOrEmpty, dash(1))},
        {{5}, "dashPattern", "CArrowNoteDashPatternKey", F::Dash, no, rd(R::DashUnsetOrEmpty, dash(1))},
        {{4, 19}, "interiorColor", "SKLineNoteInteriorColor", F::Colour, rd(R::ColourNoneFaint), no},
        {{5}, "interiorColor", "CArrowNoteInteriorColor", F::Colour, rd(R::ColourNoneFaint), no},
        {{4}, "interiorOpacity", "CLineNoteInteriorOpacity", F::Number, rd(R::Raw), no},
        {{5}, "interiorOpacity", "CArrowNoteInteriorOpacity", F::Number, rd(R::Raw), no},
        {{5}, "startLineStyle", "CArrowNoteStartStyle", F::Integer, rd(R::Raw), rd(R::Unset, 0LL)},
        {{5}, "endLineStyle", "CArrowNoteEndStyle", F::Integer, rd(R::ZeroOr, 1LL), rd(R::Unset, 1LL)},

        // Distance measurement: the model's measurement properties of kind 4, the line class's
        // defaults of kind 18.
        {{4}, "measureBorderColor", "CMeasureLineBorderColorKey", F::Colour, rd(R::Unset, kRed), no},
        {{18}, "color", "CMeasureLineFontColorKey", F::Colour, no, rd(R::Unset, kShapeRed)},
        {{4}, "measureOpacity", "CMeasureLineOpacityKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{18}, "opacity", "CMeasureLineOpacityKey", F::Number, no, rd(R::Unset, 1.0)},
        {{4}, "measureLineWidth", "CMeasureLineWidthKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{18}, "lineWidth", "CMeasureLineWidthKey", F::Number, no, rd(R::Unset, 2.0)},
        {{4}, "measureLineStyle", "CMeasureLineStyleKey", F::Integer, rd(R::Raw), no},
        {{18}, "lineStyle", "CMeasureLineStyleKey", F::Integer, no, rd(R::Unset, 0LL)},
        {{4}, "measureDashPattern", "CMeasureLineDashPatternKey", F::Dash, rd(R::Unset, dash(5)), no},
        {{18}, "dashPattern", "CMeasureLineDashPatternKey", F::Dash, no, rd(R::DashUnsetOrEmpty, dash(1))},
        {{4}, "measureStartLineStyle", "CMeasureLineStartStyleKey", F::Integer, rd(R::ZeroOr, 1LL), no},
        {{18}, "startLineStyle", "CMeasureLineStartStyleKey", F::Integer, no, rd(R::Unset, 0LL)},
        {{4}, "measureEndLineStyle", "CMeasureLineEndStyleKey", F::Integer, rd(R::ZeroOr, 1LL), no},
        {{18}, "endLineStyle", "CMeasureLineEndStyleKey", F::Integer, no, rd(R::Unset, 1LL)},
        {{4}, "measureFontColor", "CMeasureLineFontColorKey", F::Colour, rd(R::ColourFaintNone, kRed), no},
        {{4}, "measureFontName", "CMeasureLineFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{4}, "measureFontSize", "CMeasureLineFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},

        // Rectangle (6) and ellipse (7).
        {{6}, "color", "SKSquareNoteColor", F::Colour, rd(R::None), rd(R::Unset, kShapeRed)},
        {{7}, "color", "SKCircleNoteColor", F::Colour, rd(R::None), rd(R::Unset, kShapeRed)},
        {{6}, "opacity", "CSquareNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        {{7}, "opacity", "CCircleNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        {{6}, "interiorColor", "SKSquareNoteInteriorColor", F::Colour, rd(R::ColourNoneFaint), rd(R::Unset, kClear)},
        {{7}, "interiorColor", "SKCircleNoteInteriorColor", F::Colour, rd(R::ColourNoneFaint), rd(R::Unset, kClear)},
        {{6}, "interiorOpacity", "CSquareNoteInteriorOpacity", F::Number, rd(R::Raw), rd(R::Unset, 1.0)},
        {{7}, "interiorOpacity", "CCircleNoteInteriorOpacity", F::Number, rd(R::Raw), rd(R::Unset, 1.0)},
        {{6}, "lineWidth", "SKSquareNoteLineWidth", F::Number, rd(R::ZeroOr, 2.0), rd(R::Unset, 2.0)},
        {{7}, "lineWidth", "SKCircleNoteLineWidth", F::Number, rd(R::ZeroOr, 2.0), rd(R::Unset, 2.0)},
        {{6}, "lineStyle", "SKSquareNoteLineStyle", F::Integer, rd(R::Raw), rd(R::Unset, 0LL)},
        {{7}, "lineStyle", "SKCircleNoteLineStyle", F::Integer, rd(R::Raw), rd(R::Unset, 0LL)},
        {{6}, "dashPattern", "SKSquareNoteDashPattern", F::Dash, no, rd(R::DashUnsetOrEmpty, dash(1))},
        {{7}, "dashPattern", "SKCircleNoteDashPattern", F::Dash, no, rd(R::DashUnsetOrEmpty, dash(1))},

        // Text markup (8 to 11): the kind reader is the markup class's colour and the shared
        // configuration's opacity.
        {{8}, "color", "SKHighlightNoteColor", F::Colour, rd(R::None), rd(R::Unset, rgb(255, 229, 0))},
        {{9}, "color", "SKUnderlineNoteColor", F::Colour, rd(R::None), rd(R::Unset, rgb(0, 225, 146))},
        {{10}, "color", "SKSquigglyNoteColor", F::Colour, rd(R::None), rd(R::Unset, rgb(255, 144, 0))},
        {{11}, "color", "SKStrikeOutNoteColor", F::Colour, rd(R::None), rd(R::Unset, kShapeRed)},
        {{8}, "opacity", "CHighlightNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        {{9}, "opacity", "CUnderlineNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        // Written, but neither reader looks at it: both give 1.
        {{10}, "opacity", "SKSquigglyNoteOpacity", F::Number, no, no},
        {{11}, "opacity", "CStrikeOutNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},

        // Pen (14) and eraser (16).
        {{14, 16}, "color", "SKInkNoteColor", F::Colour, rd(R::None), rd(R::Unset, kShapeRed)},
        {{14, 16}, "opacity", "CInkNoteOpacity", F::Number, rd(R::ZeroOr, 1.0), rd(R::Unset, 1.0)},
        {{14}, "lineWidth", "SKInkNoteLineWidth", F::Number, rd(R::ZeroOr, 2.0), rd(R::Unset, 2.0)},
        {{14}, "lineStyle", "SKInkNoteLineStyle", F::Integer, no, rd(R::Unset, 0LL)},
        {{14, 16}, "lineStyle", "CInkNoteLineStyley", F::Integer, rd(R::Raw), no},
        {{14}, "dashPattern", "SKInkNoteDashPattern", F::Dash, rd(R::DashUnsetOrEmpty, dash(5)), rd(R::DashUnsetOrEmpty, dash(1))},
        {{16}, "lineWidth", "CEraserkNoteLineWidth", F::Number, rd(R::ZeroOr, 10.0), no},

        // Redaction (15).
        {{15}, "borderColor", "CAnnotationRedactBorderColor", F::Colour, rd(R::None), no},
        {{15}, "interiorColor", "ZQPDFAnnotationRedactFillColor", F::Colour, rd(R::ColourNoneFaint), no},
        {{15}, "fontColor", "ZQPDFAnnotationRedactFontColor", F::Colour, no, no},
        {{15}, "isOverlayText", "CAnnotationRedactIsOverlayText", F::Flag, rd(R::Raw), no},
        {{15}, "overlayText", "CAnnotationRedactOverlayString", F::Text, rd(R::None), no},
        {{15}, "alignment", "ZQPDFAnnotationRedactTextAlignment", F::Integer, rd(R::Raw), no},
        {{15}, "fontSize", "ZQPDFAnnotationRedactFontSize", F::Number, rd(R::BelowOr, 11.0), no},
        {{15}, "measureFontSize", "ZQPDFAnnotationRedactFontSize", F::Number, rd(R::BelowOr, 11.0), no},

        // Area and perimeter measurements: rectangle (6), polygon area (19), perimeter (20).
        {{6}, "measureBorderColor", "CMeasureRectanglesBorderColorKey", F::Colour, rd(R::Unset, kRed), no},
        {{19}, "measureBorderColor", "CMeasurePolygonalBorderColorKey", F::Colour, rd(R::Unset, kRed), no},
        {{20}, "measureBorderColor", "CMeasureMultilineBorderColorKey", F::Colour, rd(R::Unset, kRed), no},
        {{6}, "measureFillColor", "CMeasureRectanglesLineColorKey", F::Colour, rd(R::None), no},
        {{19}, "measureFillColor", "CMeasurePolygonalLineColorKey", F::Colour, rd(R::None), no},
        {{6}, "measureFontColor", "CMeasureRectanglesFontColorKey", F::Colour, rd(R::ColourFaintNone, kRed), no},
        {{19}, "measureFontColor", "CMeasurePolygonalFontColorKey", F::Colour, rd(R::ColourFaintNone, kRed), no},
        {{20}, "measureFontColor", "CMeasureMultilineFontColorKey", F::Colour, rd(R::ColourFaintNone, kRed), no},
        {{6}, "measureOpacity", "CMeasureRectanglesOpacityKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{19}, "measureOpacity", "CMeasurePolygonalOpacityKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{20}, "measureOpacity", "CMeasureMultilineOpacityKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{6}, "measureLineWidth", "CMeasureRectanglesLineWidthKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{19}, "measureLineWidth", "CMeasurePolygonalLineWidthKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{20}, "measureLineWidth", "CMeasureMultilineLineWidthKey", F::Number, rd(R::ZeroOr, 1.0), no},
        {{6}, "measureLineStyle", "CMeasureRectanglesLineStyleKey", F::Integer, rd(R::Raw), no},
        {{19}, "measureLineStyle", "CMeasurePolygonalLineStyleKey", F::Integer, rd(R::Raw), no},
        {{20}, "measureLineStyle", "CMeasureMultilineLineStyleKey", F::Integer, rd(R::Raw), no},
        {{6}, "measureDashPattern", "CMeasureRectanglesDashPatternKey", F::Dash, rd(R::Unset, dash(5)), no},
        {{19}, "measureDashPattern", "CMeasurePolygonalDashPatternKey", F::Dash, rd(R::Unset, dash(5)), no},
        {{20}, "measureDashPattern", "CMeasureMultilineDashPatternKey", F::Dash, rd(R::Unset, dash(5)), no},
        {{6}, "measureFontName", "CMeasureRectanglesFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{19}, "measureFontName", "CMeasurePolygonalFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{20}, "measureFontName", "CMeasureMultilineFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{6}, "measureFontSize", "CMeasureRectanglesFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},
        {{19}, "measureFontSize", "CMeasurePolygonalFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},
        {{20}, "measureFontSize", "CMeasureMultilineFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},

        // Form fields (100 to 106). The check box shares the combo box's font-family key, and the
        // combo box the push button's background-colour key, both ways.
        {{100}, "lineStyle", "CAnnotationRadioButtonBoxWidgetLineStyle", F::Integer, rd(R::Raw), no},
        {{101}, "lineStyle", "CAnnotationCheckBoxWidgetLineStyleKey", F::Integer, rd(R::Raw), no},
        {{102}, "lineStyle", "CAnnotationTextWidgetLineStyleKey", F::Integer, rd(R::Raw), no},
        {{103}, "lineStyle", "CAnnotationChoiceWidgetLineStyleKey", F::Integer, rd(R::Raw), no},
        {{104}, "lineStyle", "CAnnotationChoiceListWidgetLineStyleKey", F::Integer, rd(R::Raw), no},
        {{105}, "lineStyle", "CAnnotationActionButtonWidgetLineStyleKey", F::Integer, rd(R::Raw), no},
        {{106}, "lineStyle", "CAnnotationSignatureWidgetLineStyle", F::Integer, rd(R::Raw), no},
        {{100}, "lineWidth", "CAnnotationRadioButtonBoxWidgetLineWidth", F::Number, rd(R::ZeroOr, 2.0), no},
        {{101}, "lineWidth", "CAnnotationCheckBoxWidgetLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{102}, "lineWidth", "CAnnotationTextWidgetLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{103}, "lineWidth", "CAnnotationChoiceWidgetLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{104}, "lineWidth", "CAnnotationChoiceListWidgetLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{105}, "lineWidth", "CAnnotationActionButtonWidgetLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{106}, "lineWidth", "CAnnotationSignatureWidgetLineWidth", F::Number, rd(R::ZeroOr, 2.0), no},
        {{102}, "fontColor", "SKAnnotationTextWidgetFontColorKey", F::Colour, rd(R::ColourFaintNone, kBlack), no},
        {{103}, "fontColor", "SKAnnotationChoiceWidgetFontColorKey", F::Colour, rd(R::ColourFaintNone, kBlack), no},
        {{104}, "fontColor", "SKAnnotationChoiceListWidgetFontColorKey", F::Colour, rd(R::ColourFaintNone, kBlack), no},
        {{105}, "fontColor", "SKAnnotationActionButtonWidgetFontColorKey", F::Colour, rd(R::ColourFaintNone, kBlack), no},
        {{102}, "fontSize", "SKAnnotationTextWidgetFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},
        {{103}, "fontSize", "SKAnnotationChoiceWidgetFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},
        {{104}, "fontSize", "SKAnnotationChoiceListWidgetFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},
        {{105}, "fontSize", "SKAnnotationActionButtonWidgetFontSizeKey", F::Number, rd(R::BelowOr, 11.0), no},
        {{100}, "fontName", "SKAnnotationRadioButtonWidgetFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{101, 103}, "fontName", "SKAnnotationChoiceWidgetFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{102}, "fontName", "SKAnnotationTextWidgetFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{104}, "fontName", "SKAnnotationChoiceListWidgetFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{105}, "fontName", "SKAnnotationActionButtonWidgetFontNameKey", F::Text, rd(R::Unset, kHelvetica), no},
        {{100}, "backgroundColor", "SKAnnotationRadioButtonWidgetBackgroundColorKey", F::Colour, rd(R::ColourFaintClear), no},
        {{101}, "backgroundColor", "SKAnnotationCheckBoxWidgetBackgroundColorKey", F::Colour, rd(R::ColourFaintClear), no},
        {{102}, "backgroundColor", "SKAnnotationTextWidgetBackgroundColorKey", F::Colour, rd(R::ColourFaintClear), no},
        {{103, 105}, "backgroundColor", "SKAnnotationActionButtonWidgetBackgroundColorKey", F::Colour, rd(R::ColourFaintClear), no},
        {{104}, "backgroundColor", "SKAnnotationChoiceListWidgetBackgroundColorKey", F::Colour, rd(R::ColourFaintClear), no},
        {{100}, "backgroundOpacity", "CAnnotationRadioButtonWidgetBackgroundOpacity", F::Number, rd(R::Raw), no},
        {{101}, "backgroundOpacity", "CAnnotationCheckBoxWidgetBackgroundOpacity", F::Number, rd(R::Raw), no},
        {{102}, "backgroundOpacity", "CAnnotationTextWidgetBackgroundOpacity", F::Number, rd(R::Raw), no},
        {{103}, "backgroundOpacity", "CAnnotationChoiceWidgetBackgroundOpacity", F::Number, rd(R::Raw), no},
        {{104}, "backgroundOpacity", "CAnnotationChoiceListWidgetBackgroundOpacity", F::Number, rd(R::Raw), no},
        {{105}, "backgroundOpacity", "CAnnotationActionButtonWidgetBackgroundOpacity", F::Number, rd(R::Raw), no},
        {{106}, "backgroundOpacity", "CAnnotationSignatureWidgetBackgroundOpacity", F::Number, rd(R::Raw), no},
        {{100}, "noteWidth", "CDefaultRadioButtonNoteWidth", F::Number, rd(R::Raw), no},
        {{101}, "noteWidth", "CDefaultCheckBoxNoteWidth", F::Number, rd(R::Raw), no},
        {{102}, "noteWidth", "CDefaultTextFieldNoteWidth", F::Number, rd(R::Raw), no},
        {{103}, "noteWidth", "CDefaultComboBoxNoteWidth", F::Number, rd(R::Raw), no},
        {{104}, "noteWidth", "CDefaultListMenuNoteWidth", F::Number, rd(R::Raw), no},
        {{105}, "noteWidth", "CDefaultActionButtonNoteWidth", F::Number, rd(R::Raw), no},
        {{106}, "noteWidth", "CDefaultSignatureNoteWidth", F::Number, rd(R::Raw), no},
        {{100}, "noteHeight", "CDefaultRadioButtonNoteHeight", F::Number, rd(R::Raw), no},
        {{101}, "noteHeight", "CDefaultCheckBoxNoteHeight", F::Number, rd(R::Raw), no},
        {{102}, "noteHeight", "CDefaultTextFieldNoteHeight", F::Number, rd(R::Raw), no},
        {{103}, "noteHeight", "CDefaultComboBoxNoteHeight", F::Number, rd(R::Raw), no},
        {{104}, "noteHeight", "CDefaultListMenuNoteHeight", F::Number, rd(R::Raw), no},
        {{105}, "noteHeight", "CDefaultActionButtonNoteHeight", F::Number, rd(R::Raw), no},
        {{106}, "noteHeight", "CDefaultSignatureNoteHeight", F::Number, rd(R::Raw), no},
        {{102}, "alignment", "SKAnnotationTextWidgetAlignmenKey", F::Integer, rd(R::Raw), no},
        {{102}, "isMultiline", "SKAnnotationTextMultilineKey", F::Flag, rd(R::Raw), no},

        // Fill-and-sign marks (201 to 205).
        {{201}, "color", "SKAnnotationSelfSignFalseColorKey", F::Colour, rd(R::Unset, kBlack), no},
        {{202}, "color", "SKAnnotationSelfSignTureColorKey", F::Colour, rd(R::Unset, kBlack), no},
        {{203}, "color", "SKAnnotationSelfSignCircleColorKey", F::Colour, rd(R::Unset, kBlack), no},
        {{204}, "color", "SKAnnotationSelfSignLineColorKey", F::Colour, rd(R::Unset, kBlack), no},
        {{205}, "color", "SKAnnotationSelfSignDotColorKey", F::Colour, rd(R::Unset, kBlack), no},
        {{201}, "opacity", "CAnnotationSelfSignFalseOpacity", F::Number, rd(R::ZeroOr, 1.0), no},
        {{202}, "opacity", "CAnnotationSelfSignTureOpacity", F::Number, rd(R::ZeroOr, 1.0), no},
        {{203}, "opacity", "CAnnotationSelfSignCircleOpacity", F::Number, rd(R::ZeroOr, 1.0), no},
        {{204}, "opacity", "CAnnotationSelfSignLineOpacity", F::Number, rd(R::ZeroOr, 1.0), no},
        {{205}, "opacity", "CAnnotationSelfSignDotOpacity", F::Number, rd(R::ZeroOr, 1.0), no},
        {{201}, "lineWidth", "SKAnnotationSelfSignFalseLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{202}, "lineWidth", "SKAnnotationSelfSignTureLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{203}, "lineWidth", "SKAnnotationSelfSignCircleLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{204}, "lineWidth", "SKAnnotationSelfSignLineLineWidthKey", F::Number, rd(R::ZeroOr, 2.0), no},
        {{201}, "noteWidth", "CDefaultSignFalseNoteWidth", F::Number, rd(R::BelowOr, 16.0), no},
        {{202}, "noteWidth", "CDefaultSignTureNoteWidth", F::Number, rd(R::BelowOr, 16.0), no},
        {{203}, "noteWidth", "CDefaultSignCircleNoteWidth", F::Number, rd(R::BelowOr, 16.0), no},
        {{204}, "noteWidth", "CDefaultSignLineNoteWidth", F::Number, rd(R::BelowOr, 16.0), no},
        {{205}, "noteWidth", "CDefaultSignDotNoteWidth", F::Number, rd(R::BelowOr, 16.0), no},
        {{201}, "noteHeight", "CDefaultSignFalseNoteHeight", F::Number, rd(R::BelowOr, 16.0), no},
        {{202}, "noteHeight", "CDefaultSignTureNoteHeight", F::Number, rd(R::BelowOr, 16.0), no},
        {{203}, "noteHeight", "CDefaultSignCircleNoteHeight", F::Number, rd(R::BelowOr, 16.0), no},
        {{204}, "noteHeight", "CDefaultSignLineNoteHeight", F::Number, rd(R::BelowOr, 16.0), no},
        {{205}, "noteHeight", "CDefaultSignDotNoteHeight", F::Number, rd(R::BelowOr, 16.0), no},
        // The date format of fill-and-sign dates, alike for every kind; the flag is kept as an
        // integer.
        {{}, "dateFormat", "SKAnnotationSelfSignDateFormatterKey", F::Integer, rd(R::Raw), no},
        {{}, "dateIncludeTime", "SKAnnotationSelfSignDateFormatterIncludeTimeKey", F::Integer, rd(R::Raw), no},

        // Link (2), read by the new-link initialiser.
        {{2}, "linkType", "CLinkNoteTypeKey", F::Integer, no, rd(R::LinkKind)},
        {{2}, "color", "CLinkNoteColorKey", F::Colour, no, rd(R::Unset, kBlack)},
        // A new link is borderless until the user turns its border on: other readers draw a link's
        // border as a heavy box, and the links a document brings have none.
        {{2}, "isBorderOpen", "CLinkNoteOpenKey", F::Flag, no, rd(R::Unset, false)},
        {{2}, "lineWidth", "CLinkNoteLineWidthKey", F::Number, no, rd(R::Unset, 2.0)},
        {{2}, "lineStyle", "CLinkNoteLineStyleKey", F::Integer, no, rd(R::Unset, 0LL)},
        {{2}, "dashPattern", "CLinkNoteDashPatternKey", F::Dash, no, rd(R::DashUnsetOrEmpty, dash(5))},
    };
    // The one-click size of every kind not named above.
    t.push_back({{}, "noteWidth", "SKDefaultNoteWidth", F::Number, rd(R::Raw), no});
    // The general sizes are added after the list so that they stay last: a search from the front
    // meets a kind's own size first. The note (1) finds its own noteHeight with a fallback of
    // 16.0, a push button (105) its own key, and a rectangle (6), which has no size row, comes
    // down to this one. New size rows for a kind belong in the list above.
    t.push_back({{}, "noteHeight", "SKDefaultNoteHeight", F::Number, rd(R::Raw), no});
    // Returning the local vector moves it or builds it in place, so the rows are not copied again
    // on the way into table().
    return t;
}

}  // namespace

// The one way to the rows from outside. The reference is const and the vector is not changed once
// built, so a caller may keep references or pointers to rows for as long as the program runs.
const std::vector<TPDFAnnotationDefault>& TPDFAnnotationDefaults::table()
{
    // Built on the first call and not at load time, which gives the colour constants above time to
    // be set up. The language makes this first call safe to race: when several threads arrive
    // together, one runs build() and the others wait for it.
    static const std::vector<TPDFAnnotationDefault> rows = build();
    // Later calls come straight here and cost no more than a check that the rows exist.
    return rows;
}
