/*
 * Answers colour requests by finding the accessor's row in a fixed table, asking a replaceable
 * catalogue for that row's catalogue name, and falling back to the row's own colour on a miss. The
 * accessors at the end pass their own name as text to paletteColor, which goes through namedColor
 * and then, if needed, ZQColorText. The catalogue is the shared mutable state, read and replaced
 * under one mutex. It starts empty, so until setCatalogue fills it callers get the fallbacks. A
 * fallback is the same in light and dark; only a catalogue entry can tell the two apart.
 */
#include "tools/ZQAppearance.h"

#include "components/theme/Appearance.h"
#include "tools/ZQColorText.h"

#include <QMutex>

namespace {

// Guards catalogue(). Hold it for as long as a reference or iterator into the table is in use. The
// mutex is not recursive, so code that holds it must not call namedColor or an accessor that leads
// there: the thread would block on itself.
QMutex& catalogueLock()
{
    // Built on the first call, which C++ makes thread-safe, so the lock exists whichever thread
    // asks first.
    static QMutex lock;
    return lock;
}
// Returns the live table, not a copy, so a caller takes catalogueLock() first.
QHash<QString, ZQAppearance::NamedColor>& catalogue()
{
    static QHash<QString, ZQAppearance::NamedColor> colors;
    return colors;
}

// An accessor's catalogue name and fallback: a hexadecimal colour with its alpha (none: built
// opaque from the text alone), or a grey level out of 255.
struct PaletteEntry {
    // The lookup key. It must equal the text that the accessor passes to paletteColor, case
    // included.
    const char* accessor;
    // The key into the catalogue, which may differ from the accessor: "titleColor" is looked up
    // there as "ZQTitleColor".
    const char* name;
    // Null in the grey rows, which paletteColor must therefore settle before it reads this field.
    const char* hex;
    // Without a value the one-argument zq_color is used, which makes the colour opaque; 1.0f gives
    // the same result for the six-digit texts in this table.
    std::optional<float> alpha;
    // -1 marks a row that is not grey. Rows that leave the field out get this default, and 0 stays
    // free to mean black.
    int grey = -1;
};

// In the accessors' declaration order.
const PaletteEntry kPalette[] = {
    {"titleColor", "ZQTitleColor", "#252629", 1.0f},
    {"subtitleColor", "ZQSubtitleColor", "#616469", 1.0f},
    {"view_bg_dis_color", "ZQBackgroundDisableColor", "#EDEEF0", 1.0f},
    {"view_border_dis_color", "ZQBorderDisableColor", "#DFE1E5", 1.0f},
    {"controlBackgroundColor", "ZQControlBackgroundColor", nullptr, std::nullopt, 246},
    {"viewBackgroundColor", "ZQViewBackgroundColor", nullptr, std::nullopt, 250},
    {"PDFViewBackgroundColor", "ZQPDFViewBackgroundColor", "#DADBDE", 1.0f},
    {"toolbarBorderColor", "ZQToolbarBorderColor", nullptr, std::nullopt, 213},
    {"newWindowBackgroundColor", "ZQNewWindowBackgroundColor", "#EEEEEE", 0.85f},
    {"buttonHoverColor", "ZQButtonHoverColor", "#DADBDE", 1.0f},
    {"buttonSelectedColor", "ZQButtonSelectedColor", "#EAF2FB", std::nullopt},
    {"buttonDisabledColor", "ZQButtonDisabledColor", "#DADBDE", std::nullopt},
    {"separatorLineColor", "ZQSeparatorLineColor", "#DADBDE", 1.0f},
    {"ZQ_477EDE_Color15", "ZQ_477EDE_Color15", "#477EDE", 0.15f},
    {"ZQ_D2D1D2_Color", "ZQ_D2D1D2_Color", "#D2D1D2", 1.0f},
    {"ZQ_EDECED_Color", "ZQ_EDECED_Color", "#EDECED", 1.0f},
    {"ZQ_DBDBDB_Color", "ZQ_DBDBDB_Color", "#DBDBDB", 1.0f},
    {"ZQ_FFFFFF_ColorChange01", "ZQ_FFFFFF_ColorChange01", "#FFFFFF", 1.0f},
    {"ZQ_757780_Color", "ZQ_757780_Color", "#757780", 1.0f},
    {"ZQ_FFFFFF_Color35", "ZQ_FFFFFF_Color35", "#FFFFFF", 1.0f},
    {"ZQ_000000_Color15Chang35", "ZQ_000000_Color15Chang35", "#000000", 0.15f},
    {"ZQ_242424_Color", "ZQ_242424_Color", "#242424", 1.0f},
    {"ZQ_242424_Color40", "ZQ_242424_Color40", "#242424", 0.6f},
    {"ZQ_242424_Color75", "ZQ_242424_Color75", "#242424", 1.0f},
    {"ZQ_067DFF_Color", "ZQ_067DFF_Color", "#067DFF", 1.0f},
    {"ZQ_FFF700_Color60", "ZQ_FFF700_Color60", "#FFF700", 0.6f},
    {"ZQ_F6F6F6_Color", "ZQ_F6F6F6_Color", "#F6F6F6", 1.0f},
    {"ZQ_273C62_ColorDarkChanged02", "ZQMainColorDarkChanged02", "#273C62", 1.0f},
    {"ZQ_FFFFFF_ColorDarkChanged06", "ZQ_FFFFFF_ColorDarkChanged06", "#FFFFFF", 1.0f},
    {"ZQ_DADBDE_ColorDarkChange04", "ZQ_DADBDE_ColorDarkChange04", "#DADBDE", 1.0f},
    {"ZQ_273C62_Color80DarkChanged01", "ZQ_273C62_Color80DarkChanged01", "#273C62", 0.8f},
    {"ZQ_477EDE_ColorDarkChange01", "ZQ_477EDE_ColorDarkChange01", "#477EDE", 1.0f},
    {"ZQ_000000_Color5DarkChange01", "ZQ_000000_Color5DarkChange01", "#000000", 0.05f},
    {"ZQColor_Layout_M", "ZQColor_Layout_M", "#273C62", 1.0f},
    {"ZQColor_Layout_M_1", "ZQColor_Layout_M_1", "#273C62", 1.0f},
    {"ZQColor_Layout_BG", "ZQColor_Layout_BG", "#EBECF0", 1.0f},
    {"ZQColor_Layout_BG_Drak", "ZQColor_Layout_BG_Drak", "#DADBDE", 1.0f},
    {"ZQColor_Layout_L_2", "ZQColor_Layout_L_2", "#DADBDE", 1.0f},
    {"ZQColor_Layout_L_1", "ZQColor_Layout_L_1", "#EBECF0", 1.0f},
    {"ZQColor_Layout_L0", "ZQColor_Layout_L0", "#FCFDFF", 1.0f},
    {"ZQColor_Layout_L1", "ZQColor_Layout_L1", "#FFFFFF", 1.0f},
    {"ZQColor_Layout_H0", "ZQColor_Layout_H0", "#0E1114", 1.0f},
    {"ZQColor_Layout_H1", "ZQColor_Layout_H1", "#42464D", 1.0f},
    {"ZQColor_Layout_H2", "ZQColor_Layout_H2", "#757780", 1.0f},
    {"ZQColor_Layout_B80", "ZQColor_Layout_B80", "#000000", 0.8f},
    {"ZQColor_Layout_B30", "ZQColor_Layout_B30", "#000000", 0.3f},
    {"ZQColor_Layout_B15", "ZQColor_Layout_B15", "#000000", 0.15f},
    {"ZQColor_Layout_W0", "ZQColor_Layout_W0", "#FFFFFF", 1.0f},
    {"ZQColor_Layout_W70", "ZQColor_Layout_W70", "#FFFFFF", 0.7f},
    {"ZQColor_Layout_W30", "ZQColor_Layout_W30", "#FFFFFF", 0.3f},
    {"ZQColor_Layout_W15", "ZQColor_Layout_W15", "#FFFFFF", 0.15f},
    {"ZQColor_Layout_B15_1", "ZQColor_Layout_B15_1", "#000000", 0.15f},
    {"ZQColor_Interactive_A_1", "ZQColor_Interactive_A_1", "#3864B0", 1.0f},
    {"ZQColor_Interactive_A0", "ZQColor_Interactive_A0", "#4982E6", 1.0f},
    {"ZQColor_Interactive_A1", "ZQColor_Interactive_A1", "#6B97E4", 1.0f},
    {"ZQColor_Interactive_M_1", "ZQColor_Interactive_M_1", "#1B2944", 1.0f},
    {"ZQColor_Interactive_M0", "ZQColor_Interactive_M0", "#273C62", 1.0f},
    {"ZQColor_Interactive_M1", "ZQColor_Interactive_M1", "#365283", 1.0f},
    {"ZQColor_Interactive_S_1", "ZQColor_Interactive_S_1", "#AEAFB1", 1.0f},
    {"ZQColor_Interactive_S0", "ZQColor_Interactive_S0", "#DADBDE", 1.0f},
    {"ZQColor_Interactive_S1", "ZQColor_Interactive_S1", "#C8C9CC", 1.0f},
    {"ZQColor_Status_Suc", "ZQColor_Status_Suc", "#3CCD75", 1.0f},
    {"ZQColor_Status_Err", "ZQColor_Status_Err", "#FA1E5D", 1.0f},
    {"ZQColor_Status_Err_BG", "ZQColor_Status_Err_BG", "#FA1E5D", 0.12f},
    {"ZQColor_Status_Err_BG_1", "ZQColor_Status_Err_BG_1", "#FA1E5D", 0.12f},
    {"ZQColor_Status_Hov", "ZQColor_Status_Hov", "#000000", 0.05f},
    {"ZQColor_Status_Pre", "ZQColor_Status_Pre", "#000000", 0.1f},
    {"ZQColor_Status_Sel", "ZQColor_Status_Sel", "#4982E6", 0.2f},
    {"ZQColor_Upgrade_Vip_1", "ZQColor_Upgrade_Vip_1", "#D2B58F", 1.0f},
    {"ZQColor_Upgrade_Vip1", "ZQColor_Upgrade_Vip1", "#EFDCC1", 1.0f},
    {"ZQColor_Upgrade_Vip_BG", "ZQColor_Upgrade_Vip_BG", "#1B263A", 1.0f},
    {"ZQColor_Upgrade_Vip_BG_1", "ZQColor_Upgrade_Vip_BG_1", "#273C62", 1.0f},
    {"ZQColor_Else_Search_Highlight", "ZQColor_Else_Search_Highlight", "#FFF700", 0.6f},
    {"ZQColor_Else_Text_Highlight", "ZQColor_Else_Text_Highlight", "#4982E6", 0.3f},
    {"ZQColor_Else_Text_Tag", "ZQColor_Else_Text_Tag", "#000000", 0.15f},
    {"ZQColor_Else_Tips_BG", "ZQColor_Else_Tips_BG", "#DADBDE", 1.0f},
    {"ZQColor_Else_Tipbar", "ZQColor_Else_Tipbar", "#273C62", 0.8f},
};

// The catalogue's colour of the accessor's name, else its fallback made fresh.
QColor paletteColor(const char* accessor)
{
    // A linear search by text, run again on every call. If two rows shared an accessor the first
    // would win.
    for (const PaletteEntry& entry : kPalette) {
        if (qstrcmp(entry.accessor, accessor) != 0)
            continue;
        // The catalogue comes first, so an entry there overrides the row's fallback, including its
        // alpha: the row's alpha is not applied to a catalogue colour.
        if (std::optional<QColor> color = ZQAppearance::namedColor(QString::fromLatin1(entry.name)))
            return *color;
        // Has to come before the hexadecimal branch, because grey rows have no hex text.
        // "toolbarBorderColor" with grey 213 gives the opaque colour (213, 213, 213).
        if (entry.grey >= 0)
            return QColor(entry.grey, entry.grey, entry.grey);
        // For example "#477EDE" with 0.15 becomes red 71, green 126, blue 222 at 15 percent
        // opacity.
        return entry.alpha ? ZQColorText::zq_color(QString::fromLatin1(entry.hex), *entry.alpha)
                           : ZQColorText::zq_color(QString::fromLatin1(entry.hex));
    }
    // Reaching this point is undefined behaviour, not a default colour. A new accessor that calls
    // paletteColor therefore needs its row in kPalette, with exactly the same spelling; the
    // compiler does not check the match.
    Q_UNREACHABLE();
}

}  // namespace

// Replaces the whole table and merges nothing: a name missing from the new one goes back to its
// fallback on the next request. Colours already handed out are copies and do not change, so
// whoever keeps one has to ask again.
void ZQAppearance::setCatalogue(QHash<QString, NamedColor> colors)
{
    // Keeps a namedColor call on another thread from reading the table while it is being swapped.
    QMutexLocker locker(&catalogueLock());
    catalogue() = std::move(colors);
}

// The single reader of the catalogue. The name is matched exactly, case included, and a miss is
// reported as no value so that the caller can choose its own fallback.
std::optional<QColor> ZQAppearance::namedColor(const QString& name)
{
    // Asked before the lock is taken, so the mutex is not held while code outside this class runs.
    const bool dark = isDarkMode();
    QMutexLocker locker(&catalogueLock());
    // constFind keeps the lookup read-only; the iterator is valid only while the lock is held.
    const auto it = catalogue().constFind(name);
    if (it == catalogue().constEnd())
        return std::nullopt;
    // An entry without a dark colour shows its light one in dark mode too. The colour is copied
    // into the result before the locker releases the mutex, so the caller keeps nothing that
    // points into the table.
    return dark && it->dark ? *it->dark : it->light;
}

// Keeps no answer of its own, so a change of appearance shows in the next colour requested.
bool ZQAppearance::isDarkMode()
{
    return ComponentAppearance::isDark();
}

QColor ZQAppearance::ZQColor_Else_00()
{
    // A valid QColor, black with alpha 0, and not the invalid colour that a default-constructed
    // QColor would be. It has no row in kPalette and does not depend on the catalogue.
    return Qt::transparent;
}

// Has no row in kPalette, so it must not be routed through paletteColor, which would run past the
// end of its search. The result is black at alpha 51 of 255 in light and dark alike.
QColor ZQAppearance::ZQ_000000_Color20()
{
    // Never from the catalogue.
    return ZQColorText::zq_color(QStringLiteral("#000000"), 0.2f);
}

// From here on each accessor only passes its own name as the key. Renaming one means changing the
// header, the function and its text here, and the accessor field in kPalette together; the
// catalogue name can stay as it is.
QColor ZQAppearance::titleColor() { return paletteColor("titleColor"); }
QColor ZQAppearance::subtitleColor() { return paletteColor("subtitleColor"); }
QColor ZQAppearance::view_bg_dis_color() { return paletteColor("view_bg_dis_color"); }
QColor ZQAppearance::view_border_dis_color() { return paletteColor("view_border_dis_color"); }
// Falls back to a grey level, 246 of 255 in all three channels, instead of a hexadecimal text.
QColor ZQAppearance::controlBackgroundColor() { return paletteColor("controlBackgroundColor"); }
QColor ZQAppearance::viewBackgroundColor() { return paletteColor("viewBackgroundColor"); }
// Shares the fallback #DADBDE with buttonHoverColor and separatorLineColor, but each has its own
// catalogue name, so a catalogue can set them apart.
QColor ZQAppearance::PDFViewBackgroundColor() { return paletteColor("PDFViewBackgroundColor"); }
QColor ZQAppearance::toolbarBorderColor() { return paletteColor("toolbarBorderColor"); }
// The fallback is translucent, #EEEEEE at alpha 0.85, so what lies beneath shows through by 15
// percent.
QColor ZQAppearance::newWindowBackgroundColor() { return paletteColor("newWindowBackgroundColor"); }
QColor ZQAppearance::buttonHoverColor() { return paletteColor("buttonHoverColor"); }
// This row and buttonDisabledColor give no alpha, so their fallbacks go through the one-argument
// zq_color.
QColor ZQAppearance::buttonSelectedColor() { return paletteColor("buttonSelectedColor"); }
QColor ZQAppearance::buttonDisabledColor() { return paletteColor("buttonDisabledColor"); }
QColor ZQAppearance::separatorLineColor() { return paletteColor("separatorLineColor"); }
// From here on the accessor and the catalogue name are the same text, except for
// ZQ_273C62_ColorDarkChanged02.
QColor ZQAppearance::ZQ_477EDE_Color15() { return paletteColor("ZQ_477EDE_Color15"); }
QColor ZQAppearance::ZQ_D2D1D2_Color() { return paletteColor("ZQ_D2D1D2_Color"); }
QColor ZQAppearance::ZQ_EDECED_Color() { return paletteColor("ZQ_EDECED_Color"); }
QColor ZQAppearance::ZQ_DBDBDB_Color() { return paletteColor("ZQ_DBDBDB_Color"); }
QColor ZQAppearance::ZQ_FFFFFF_ColorChange01() { return paletteColor("ZQ_FFFFFF_ColorChange01"); }
QColor ZQAppearance::ZQ_757780_Color() { return paletteColor("ZQ_757780_Color"); }
QColor ZQAppearance::ZQ_FFFFFF_Color35() { return paletteColor("ZQ_FFFFFF_Color35"); }
QColor ZQAppearance::ZQ_000000_Color15Chang35() { return paletteColor("ZQ_000000_Color15Chang35"); }
QColor ZQAppearance::ZQ_242424_Color() { return paletteColor("ZQ_242424_Color"); }
// The fallback's alpha is 0.6, or 153 of 255. The table decides this, not the digits in the name.
QColor ZQAppearance::ZQ_242424_Color40() { return paletteColor("ZQ_242424_Color40"); }
QColor ZQAppearance::ZQ_242424_Color75() { return paletteColor("ZQ_242424_Color75"); }
QColor ZQAppearance::ZQ_067DFF_Color() { return paletteColor("ZQ_067DFF_Color"); }
QColor ZQAppearance::ZQ_FFF700_Color60() { return paletteColor("ZQ_FFF700_Color60"); }
QColor ZQAppearance::ZQ_F6F6F6_Color() { return paletteColor("ZQ_F6F6F6_Color"); }
// Looked up in the catalogue as "ZQMainColorDarkChanged02"; an entry stored under the accessor's
// own name would not be found.
QColor ZQAppearance::ZQ_273C62_ColorDarkChanged02() { return paletteColor("ZQ_273C62_ColorDarkChanged02"); }
QColor ZQAppearance::ZQ_FFFFFF_ColorDarkChanged06() { return paletteColor("ZQ_FFFFFF_ColorDarkChanged06"); }
QColor ZQAppearance::ZQ_DADBDE_ColorDarkChange04() { return paletteColor("ZQ_DADBDE_ColorDarkChange04"); }
QColor ZQAppearance::ZQ_273C62_Color80DarkChanged01() { return paletteColor("ZQ_273C62_Color80DarkChanged01"); }
QColor ZQAppearance::ZQ_477EDE_ColorDarkChange01() { return paletteColor("ZQ_477EDE_ColorDarkChange01"); }
QColor ZQAppearance::ZQ_000000_Color5DarkChange01() { return paletteColor("ZQ_000000_Color5DarkChange01"); }
// Has the same fallback as ZQColor_Layout_M_1, #273C62, so the two look alike until the catalogue
// gives them different colours.
QColor ZQAppearance::ZQColor_Layout_M() { return paletteColor("ZQColor_Layout_M"); }
QColor ZQAppearance::ZQColor_Layout_M_1() { return paletteColor("ZQColor_Layout_M_1"); }
QColor ZQAppearance::ZQColor_Layout_BG() { return paletteColor("ZQColor_Layout_BG"); }
QColor ZQAppearance::ZQColor_Layout_BG_Drak() { return paletteColor("ZQColor_Layout_BG_Drak"); }
QColor ZQAppearance::ZQColor_Layout_L_2() { return paletteColor("ZQColor_Layout_L_2"); }
QColor ZQAppearance::ZQColor_Layout_L_1() { return paletteColor("ZQColor_Layout_L_1"); }
QColor ZQAppearance::ZQColor_Layout_L0() { return paletteColor("ZQColor_Layout_L0"); }
QColor ZQAppearance::ZQColor_Layout_L1() { return paletteColor("ZQColor_Layout_L1"); }
QColor ZQAppearance::ZQColor_Layout_H0() { return paletteColor("ZQColor_Layout_H0"); }
QColor ZQAppearance::ZQColor_Layout_H1() { return paletteColor("ZQColor_Layout_H1"); }
QColor ZQAppearance::ZQColor_Layout_H2() { return paletteColor("ZQColor_Layout_H2"); }
// This and the next two fall back to black at alpha 0.8, 0.3 and 0.15, so the result on screen
// depends on what they are painted over.
QColor ZQAppearance::ZQColor_Layout_B80() { return paletteColor("ZQColor_Layout_B80"); }
QColor ZQAppearance::ZQColor_Layout_B30() { return paletteColor("ZQColor_Layout_B30"); }
QColor ZQAppearance::ZQColor_Layout_B15() { return paletteColor("ZQColor_Layout_B15"); }
QColor ZQAppearance::ZQColor_Layout_W0() { return paletteColor("ZQColor_Layout_W0"); }
QColor ZQAppearance::ZQColor_Layout_W70() { return paletteColor("ZQColor_Layout_W70"); }
QColor ZQAppearance::ZQColor_Layout_W30() { return paletteColor("ZQColor_Layout_W30"); }
QColor ZQAppearance::ZQColor_Layout_W15() { return paletteColor("ZQColor_Layout_W15"); }
QColor ZQAppearance::ZQColor_Layout_B15_1() { return paletteColor("ZQColor_Layout_B15_1"); }
QColor ZQAppearance::ZQColor_Interactive_A_1() { return paletteColor("ZQColor_Interactive_A_1"); }
QColor ZQAppearance::ZQColor_Interactive_A0() { return paletteColor("ZQColor_Interactive_A0"); }
QColor ZQAppearance::ZQColor_Interactive_A1() { return paletteColor("ZQColor_Interactive_A1"); }
QColor ZQAppearance::ZQColor_Interactive_M_1() { return paletteColor("ZQColor_Interactive_M_1"); }
QColor ZQAppearance::ZQColor_Interactive_M0() { return paletteColor("ZQColor_Interactive_M0"); }
QColor ZQAppearance::ZQColor_Interactive_M1() { return paletteColor("ZQColor_Interactive_M1"); }
QColor ZQAppearance::ZQColor_Interactive_S_1() { return paletteColor("ZQColor_Interactive_S_1"); }
QColor ZQAppearance::ZQColor_Interactive_S0() { return paletteColor("ZQColor_Interactive_S0"); }
QColor ZQAppearance::ZQColor_Interactive_S1() { return paletteColor("ZQColor_Interactive_S1"); }
QColor ZQAppearance::ZQColor_Status_Suc() { return paletteColor("ZQColor_Status_Suc"); }
QColor ZQAppearance::ZQColor_Status_Err() { return paletteColor("ZQColor_Status_Err"); }
// The fallback is the colour of ZQColor_Status_Err at alpha 0.12.
QColor ZQAppearance::ZQColor_Status_Err_BG() { return paletteColor("ZQColor_Status_Err_BG"); }
QColor ZQAppearance::ZQColor_Status_Err_BG_1() { return paletteColor("ZQColor_Status_Err_BG_1"); }
QColor ZQAppearance::ZQColor_Status_Hov() { return paletteColor("ZQColor_Status_Hov"); }
QColor ZQAppearance::ZQColor_Status_Pre() { return paletteColor("ZQColor_Status_Pre"); }
QColor ZQAppearance::ZQColor_Status_Sel() { return paletteColor("ZQColor_Status_Sel"); }
QColor ZQAppearance::ZQColor_Upgrade_Vip_1() { return paletteColor("ZQColor_Upgrade_Vip_1"); }
QColor ZQAppearance::ZQColor_Upgrade_Vip1() { return paletteColor("ZQColor_Upgrade_Vip1"); }
QColor ZQAppearance::ZQColor_Upgrade_Vip_BG() { return paletteColor("ZQColor_Upgrade_Vip_BG"); }
QColor ZQAppearance::ZQColor_Upgrade_Vip_BG_1() { return paletteColor("ZQColor_Upgrade_Vip_BG_1"); }
// The fallback equals that of ZQ_FFF700_Color60, #FFF700 at 0.6, under a separate catalogue name.
QColor ZQAppearance::ZQColor_Else_Search_Highlight() { return paletteColor("ZQColor_Else_Search_Highlight"); }
QColor ZQAppearance::ZQColor_Else_Text_Highlight() { return paletteColor("ZQColor_Else_Text_Highlight"); }
QColor ZQAppearance::ZQColor_Else_Text_Tag() { return paletteColor("ZQColor_Else_Text_Tag"); }
QColor ZQAppearance::ZQColor_Else_Tips_BG() { return paletteColor("ZQColor_Else_Tips_BG"); }
QColor ZQAppearance::ZQColor_Else_Tipbar() { return paletteColor("ZQColor_Else_Tipbar"); }
