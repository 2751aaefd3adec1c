// The note icons: fixed drawings in a 20 by 20 box at the rectangle's lower-left corner.

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQIconAppearance.h"
#include "core/appearance/VTQPDFAPEngineFX.h"

#include <cstring>

namespace {

// The rounded square of the comment icon, counter-clockwise from its top edge.
#define ORLO_COMMENT_SQUARE                                                                                       \
    "7.74 12.616 m -7.74 12.616 l -8.274 12.616 -8.707 12.183 -8.707 11.649 c -8.707 -3.831 l -8.707 -4.365 "     \
    "-8.274 -4.798 -7.74 -4.798 c 7.74 -4.798 l 8.274 -4.798 8.707 -4.365 8.707 -3.831 c 8.707 11.649 l 8.707 "   \
    "12.183 8.274 12.616 7.74 12.616 c"

// The key: a round head and a notched shaft ending in a point, counter-clockwise from the top.
#define ORLO_KEY_OUTLINE                                                                                           \
    "0.001 5.138 m -2.543 5.138 -4.604 3.077 -4.604 0.534 c -4.604 -1.349 -3.47 -2.967 -1.85 -3.68 c -1.85 -11 l " \
    "0 -12.483 l 1.85 -11 l 1.85 -9.8 l 3.4 -9.8 l 3.4 -8.2 l 1.85 -8.2 l 1.85 -7.3 l 3 -7.3 l 3 -5.9 l 1.85 "      \
    "-5.9 l 1.85 -3.68 l 3.47 -2.967 4.604 -1.349 4.604 0.534 c 4.604 3.077 2.544 5.138 0.001 5.138 c h"

// The disc of the help icon, counter-clockwise from its top.
#define ORLO_HELP_DISC                                                                                             \
    "-2.146 9.403 m -7.589 9.403 -12.001 4.99 -12.001 -0.453 c -12.001 -5.896 -7.589 -10.309 -2.146 -10.309 c "    \
    "3.297 -10.309 7.709 -5.896 7.709 -0.453 c 7.709 4.99 3.297 9.403 -2.146 9.403 c"

// The disc of the paragraph icon, from its right edge.
#define ORLO_PARAGRAPH_DISC                                                                                        \
    "0 0 m 0 -5.336 -4.326 -9.662 -9.663 -9.662 c -15 -9.662 -19.325 -5.336 -19.325 0 c -19.325 5.336 -15 9.662 "  \
    "-9.663 9.662 c -4.326 9.662 0 5.336 0 0 c"

// Two passes: the first paints the whole square white, and Q then drops its matrix, which is why
// cm is repeated. In the second pass the direction of the paths matters. The speech bubble runs
// clockwise inside the counter-clockwise square, so under the nonzero winding rule it is a hole
// that shows the white. The two text bars run counter-clockwise and are filled again.
const char kComment[] =
    "q 1 1 1 rg 0 i 1 w 4 M 1 j 0 J []0 d /GS0 gs 1 0 0 1 9 5.0908 cm " ORLO_COMMENT_SQUARE
    " h f Q 0 G 1 0.819611 0 rg 0 i 0.60 w 4 M 1 j 0 J [0 100]1 d  1 0 0 1 9 5.0908 cm 1 0 m -2.325 -2.81 l  "
    "-2.325 0 l  -5.72 0 l  -5.72 8.94 l  5.51 8.94 l  5.51 0 l  1 0 l h -3.5 5.01 m 3.29 5.01 l 3.29 5.59 l -3.5 "
    "5.59 l h -3.5 3.34 m 2.27 3.34 l 2.27 3.92 l -3.5 3.92 l h " ORLO_COMMENT_SQUARE " h b";

// The eye of the key runs clockwise against the outline, so the second pass leaves it open and the
// white of the first shows through. Reversing either path would fill the eye.
const char kKey[] = "q 1 1 1 rg 0 i 1 w 4 M 1 j 0 J []0 d /GS0 gs 1 0 0 1 6.5 12.6729 cm " ORLO_KEY_OUTLINE
                    " f Q 1 0.819611 0 rg 0 G 0 i 0.59 w 4 M 1 j 0 J []0 d  1 0 0 1 6.5 12.6729 cm 0 0 m -1.076 0 "
                    "-1.95 0.874 -1.95 1.95 c -1.95 2.7 -1.076 3.3 0 3.3 c 1.076 3.3 1.95 2.7 1.95 1.95 c 1.95 0.874 "
                    "1.076 0 0 0 c h " ORLO_KEY_OUTLINE " b";

// The question mark and its dot run clockwise inside the disc and are therefore holes in the
// coloured fill, with the white of the first pass behind them.
const char kHelp[] =
    "q 1 1 1 rg 0 i 1 w 4 M 1 j 0 J []0 d /GS0 gs 1 0 0 1 12.1465 10.5137 cm " ORLO_HELP_DISC
    " h f Q 1 0.819611 0 rg 0 G 0 i 0.59 w 4 M 1 j 0 J []0 d  1 0 0 1 12.1465 10.5137 cm 0 0 m -0.682 -0.756 "
    "-0.958 -1.472 -0.938 -2.302 c -3.1 -2.302 l -3.1 -0.9 -2.55 0.35 -1.35 1.25 c -0.6 1.8 -0.4 2.4 -0.4 3.1 c "
    "-0.4 4.05 -1.2 4.75 -2.146 4.75 c -3.1 4.75 -3.85 4.1 -3.95 3.2 c -5.9 3.45 l -5.7 5.35 -4.1 6.75 -2.146 "
    "6.75 c -0.05 6.75 1.65 5.2 1.65 3.15 c 1.65 1.8 0.95 0.85 0 0 c h -2.227 -6.863 m -2.92 -6.863 -3.48 -6.3 "
    "-3.48 -5.61 c -3.48 -4.92 -2.92 -4.36 -2.227 -4.36 c -1.53 -4.36 -0.97 -4.92 -0.97 -5.61 c -0.97 -6.3 -1.53 "
    "-6.863 -2.227 -6.863 c h " ORLO_HELP_DISC " b";

// Has no white pass, so it does not name the state "GS0". The matrix is not enclosed in q and Q
// and stays in force to the end of the text, so anything appended after this icon would be moved
// too.
const char kCheck[] =
    "1 0.819611 0 rg 0 G 0 i 0.59 w 4 M 1 j 0 J []0 d  1 0 0 1 7.1836 1.2061 cm 0 0 m 6.691 11.152 11.31 14.196 v "
    "10.773 15.201 9.626 16.892 8.155 17.587 c 2.293 10.706 -0.255 4.205 y -4.525 9.177 l -6.883 5.608 l h b";

// The triangle and the letters N and P each stand between their own q and Q, since their offsets
// are measured from the box and not from one another. The letters are filled without an outline.
// The yellow is set twice here, and VTQNoteIcon has to replace both.
const char kNewParagraph[] =
    "1 0.819611 0 rg 0 G 0 i 0.58 w 4 M 0 j 0 J []0 d  1 0.819611 0 rg 0 G 0 i 0.59 w 4 M 1 j 0 J []0 d  q 1 0 0 "
    "1 6.4995 20 cm 0 0 m -6.205 -12.713 l 6.205 -12.713 l h b Q q 1 0 0 1 1.1909 6.2949 cm 0 0 m 1.278 0 l 4.2 "
    "-3.9 l 4.2 0 l 5.2 0 l 5.2 -5.5 l 3.922 -5.5 l 1 -1.6 l 1 -5.5 l 0 -5.5 l h f Q q 1 0 0 1 9.1367 3.0273 cm 0 "
    "0 m 0.075 0 0.215 -0.008 0.645 -0.008 c 2.4 -0.008 3.6 0.7 3.6 1.63 c 3.6 2.56 2.4 3.27 0.645 3.27 c -1.2 "
    "3.27 l -1.2 -2.2 l 0 -2.2 l h 0 0.95 m 0 2.32 l 0.6 2.32 l 1.7 2.32 2.35 2.05 2.35 1.63 c 2.35 1.2 1.7 0.95 "
    "0.6 0.95 c h f Q";

// The disc is only outlined in the second pass and keeps its white inside; the yellow goes to the
// paragraph sign alone.
const char kParagraph[] =
    "q 1 1 1 rg 0 i 1 w 4 M 1 j 0 J []0 d /GS0 gs 1 0 0 1 19.6973 10.0005 cm " ORLO_PARAGRAPH_DISC
    " h f Q 1 0.819611 0 rg 0 G 0 i 0.59 w 4 M 1 j 0 J []0 d  q 1 0 0 1 19.6973 10.0005 cm " ORLO_PARAGRAPH_DISC
    " h S Q q 1 0 0 1 11.6787 2.6582 cm 0 0 m -1.141 0 l -1.141 13.4 l -2.2 13.4 l -2.2 0 l -3.341 0 l -3.341 7.3 "
    "l -5.5 7.3 -7.24 8.93 -7.24 10.95 c -7.24 12.97 -5.5 14.6 -3.341 14.6 c 0 14.6 l h b Q";

const char kInsert[] = "0 G 1 0.819611 0 rg 0 i 0.59 w 4 M 0 j 0 J []0 d  1 0 0 1 8.5386 19.8545 cm 0 0 m -8.39 "
                       "-19.719 l 8.388 -19.719 l h B";

// The sheet spans about 1.26 to 16.96 across and 0.58 to 19.42 up, inside the 20 by 20 box, with
// four ruled lines some 2.7 apart. Line breaks separate the operators here, but the yellow is
// spelled as in the other icons.
const char kNoteSheet[] =
    "1 0.819611 0 rg\n0 G\n0 i\n0.61 w\n4 M\n0 j\n0 J\n[]0 d\nq\n1 0 0 1 16.959 1.3672 cm\n0 0 m\n"
    "0 -0.434 -0.352 -0.785 -0.784 -0.785 c\n-14.911 -0.785 l\n-15.345 -0.785 -15.696 -0.434 -15.696 0 c\n"
    "-15.696 17.266 l\n-15.696 17.699 -15.345 18.051 -14.911 18.051 c\n-0.784 18.051 l\n"
    "-0.352 18.051 0 17.699 0 17.266 c\nh b Q q\n"
    "1 0 0 1 4.4023 13.9243 cm\n0 0 m\n9.418 0 l\nS Q q\n"
    "1 0 0 1 4.4019 11.2207 cm\n0 0 m\n9.418 0 l\nS Q q\n"
    "1 0 0 1 4.4023 8.5176 cm\n0 0 m\n9.418 0 l\nS Q q\n"
    "1 0 0 1 4.4023 5.8135 cm\n0 0 m\n9.418 0 l\nS Q";

#undef ORLO_COMMENT_SQUARE
#undef ORLO_KEY_OUTLINE
#undef ORLO_HELP_DISC
#undef ORLO_PARAGRAPH_DISC

// The icon of a name: exact, case-sensitive; anything else is the note sheet.
const char* iconTemplate(const std::string& name)
{
    static const struct {
        const char* name;
        const char* text;
    } kIcons[] = {
        {"Key", kKey},         {"Help", kHelp},           {"Check", kCheck},   {"Comment", kComment},
        {"NewParagraph", kNewParagraph}, {"Paragraph", kParagraph}, {"Insert", kInsert},
    };
    for (const auto& icon : kIcons)
        if (name == icon.name)
            return icon.text;
    return kNoteSheet;
}

}  // namespace

// Returns the icon's drawing with its yellow exchanged for `fill`, which has to be a complete
// colour operator such as "0 1 0 rg", as it is put into the content unchecked. An empty `fill`
// keeps the yellow. White backgrounds and black outlines are not touched.
std::string VTQNoteIcon(const std::string& name, const std::string& fill)
{
    std::string icon = iconTemplate(name);
    if (fill.empty())
        return icon;
    // The search is for this exact text, so an icon that spelled the same colour differently would
    // keep its yellow.
    static const std::string yellow = "1 0.819611 0 rg";
    // The search goes on behind the inserted text. Starting again at `at` would loop forever if
    // `fill` itself contained the yellow.
    for (size_t at = icon.find(yellow); at != std::string::npos; at = icon.find(yellow, at + fill.size()))
        icon.replace(at, yellow.size(), fill);
    return icon;
}

// Stores the named icon, in its own yellow, at the rectangle's lower-left corner. The rotation
// argument is ignored. Returns 0 without a dictionary, rectangle, stream or resources, or when
// storing fails.
int VTQPDFAPEngineFX::UpdateNoteAP(int)
{
    const std::string name = m_entries.GetIconName();
    _VTQ_RECT rect;
    if (!m_dict || !m_entries.GetRect(&rect))
        return 0;
    pdf_obj* stream = vtq::ap::lookupAppearance(m_doc, m_dict);
    if (!stream || !vtq::ap::resourcesOf(m_doc, stream))
        return 0;
    const char* icon = iconTemplate(name);
    // Several icons paint their background under the state "GS0": it is defined, empty.
    if (std::strstr(icon, "/GS0 gs"))
        vtq::ap::ensureEmptyState(m_doc, stream, "GS0");
    VTQAPContent out;
    // The matrix only moves and does not scale: a corner at (100, 200) gives "1 0 0 1 100 200 cm",
    // and the icon keeps its size in a larger rectangle. No q is needed around it, since the icon
    // is the last thing in the stream.
    out << 1 << " " << 0 << " " << 0 << " " << 1 << " " << rect.left << " " << rect.bottom << " cm\n" << icon;
    return vtq::ap::storeContent(m_doc, stream, out.str()) ? 1 : 0;
}
