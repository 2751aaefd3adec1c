#pragma once

#include <string>

typedef struct pdf_obj pdf_obj;
class VTQPDFAnnotation;

// The normal appearance of a text, combo-box or list-box widget, drawn as other readers draw
// it: the /MK background and border (width, dashes, bevel, inset or underline of /BS), the value
// in the /DA font, size and colour, placed by /Q, and a list box's options with the chosen ones
// marked. Text that the standard font of /DA (WinAnsi) cannot show is shown in installed
// TrueType faces that have its characters, embedded as composite fonts (Type0, Identity-H, with
// widths and ToUnicode), right-to-left runs in their visual order.
struct VTQWidgetAppearance {
    std::string content;
    float width = 0;
    float height = 0;
    pdf_obj* resources = nullptr;  // a new reference the caller drops
};

// False for other kinds of annotation and when the document cannot be read or written.
bool VTQBuildWidgetAppearance(const VTQPDFAnnotation& widget, VTQWidgetAppearance* appearance);

// Whether a widget about to be shown needs its appearance made: a text or choice widget without
// a normal appearance, or any text or choice widget of a form that sets /NeedAppearances; a
// check box or radio button without normal appearances.
bool VTQWidgetNeedsAppearance(const VTQPDFAnnotation& widget);

// The normal appearances of a check box or radio button that has none, as other readers draw
// them: /MK background and border, and for the on state the /MK /CA character of ZapfDingbats
// (a check mark, a dot for radio buttons) in the /DA colour. The on state is named by /AS or the
// field's value when either names one, else "Yes"; /AS is set when missing. 1 when written.
int VTQMakeButtonAppearances(const VTQPDFAnnotation& widget);

// Makes the appearance VTQWidgetNeedsAppearance asks for; 1 when one was written.
int VTQMakeMissingAppearance(VTQPDFAnnotation& widget);

// Text in the order it is drawn in a left-to-right field: on each line every run that starts
// and ends with a right-to-left character (neutrals between) is reversed, so that readers that
// copy the drawn text read it in its typed order.
std::string VTQVisualOrder(const std::string& utf8);
