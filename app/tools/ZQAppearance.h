#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>

// The app's palette: named colours of the app's colour catalogue, each with a fixed fallback for
// a catalogue that lacks the name. Nothing is cached: every call asks the catalogue again. Any
// thread may ask; the catalogue is replaced on the GUI thread.
class ZQAppearance {
public:
    // A catalogue entry: its light colour and, where it differs, its dark one.
    struct NamedColor {
        QColor light;
        std::optional<QColor> dark;
    };
    // The app's catalogue; empty unless the app or a test fills it.
    static void setCatalogue(QHash<QString, NamedColor> catalogue);
    // The catalogue's colour of the name in the app's current appearance; none when it lacks it.
    static std::optional<QColor> namedColor(const QString& name);

    // The look the app shows: its own choice when it made one, else the desktop's.
    static bool isDarkMode();
    static bool isSupportNewColor() { return true; }

    static QColor titleColor();
    static QColor subtitleColor();
    static QColor view_bg_dis_color();
    static QColor view_border_dis_color();
    static QColor controlBackgroundColor();
    static QColor viewBackgroundColor();
    static QColor PDFViewBackgroundColor();
    static QColor toolbarBorderColor();
    static QColor newWindowBackgroundColor();
    static QColor buttonHoverColor();
    static QColor buttonSelectedColor();
    static QColor buttonDisabledColor();
    static QColor separatorLineColor();

    static QColor ZQ_477EDE_Color15();
    static QColor ZQ_D2D1D2_Color();
    static QColor ZQ_EDECED_Color();
    static QColor ZQ_DBDBDB_Color();
    static QColor ZQ_FFFFFF_ColorChange01();
    static QColor ZQ_757780_Color();
    static QColor ZQ_FFFFFF_Color35();
    static QColor ZQ_000000_Color15Chang35();
    static QColor ZQ_000000_Color20();
    static QColor ZQ_242424_Color();
    static QColor ZQ_242424_Color40();
    static QColor ZQ_242424_Color75();
    static QColor ZQ_067DFF_Color();
    static QColor ZQ_FFF700_Color60();
    static QColor ZQ_F6F6F6_Color();
    static QColor ZQ_273C62_ColorDarkChanged02();
    static QColor ZQ_FFFFFF_ColorDarkChanged06();
    static QColor ZQ_DADBDE_ColorDarkChange04();
    static QColor ZQ_273C62_Color80DarkChanged01();
    static QColor ZQ_477EDE_ColorDarkChange01();
    static QColor ZQ_000000_Color5DarkChange01();

    static QColor ZQColor_Layout_M();
    static QColor ZQColor_Layout_M_1();
    static QColor ZQColor_Layout_BG();
    static QColor ZQColor_Layout_BG_Drak();
    static QColor ZQColor_Layout_L_2();
    static QColor ZQColor_Layout_L_1();
    static QColor ZQColor_Layout_L0();
    static QColor ZQColor_Layout_L1();
    static QColor ZQColor_Layout_H0();
    static QColor ZQColor_Layout_H1();
    static QColor ZQColor_Layout_H2();
    static QColor ZQColor_Layout_B80();
    static QColor ZQColor_Layout_B30();
    static QColor ZQColor_Layout_B15();
    static QColor ZQColor_Layout_W0();
    static QColor ZQColor_Layout_W70();
    static QColor ZQColor_Layout_W30();
    static QColor ZQColor_Layout_W15();
    static QColor ZQColor_Layout_B15_1();
    static QColor ZQColor_Interactive_A_1();
    static QColor ZQColor_Interactive_A0();
    static QColor ZQColor_Interactive_A1();
    static QColor ZQColor_Interactive_M_1();
    static QColor ZQColor_Interactive_M0();
    static QColor ZQColor_Interactive_M1();
    static QColor ZQColor_Interactive_S_1();
    static QColor ZQColor_Interactive_S0();
    static QColor ZQColor_Interactive_S1();
    static QColor ZQColor_Status_Suc();
    static QColor ZQColor_Status_Err();
    static QColor ZQColor_Status_Err_BG();
    static QColor ZQColor_Status_Err_BG_1();
    static QColor ZQColor_Status_Hov();
    static QColor ZQColor_Status_Pre();
    static QColor ZQColor_Status_Sel();
    static QColor ZQColor_Upgrade_Vip_1();
    static QColor ZQColor_Upgrade_Vip1();
    static QColor ZQColor_Upgrade_Vip_BG();
    static QColor ZQColor_Upgrade_Vip_BG_1();
    static QColor ZQColor_Else_00();
    static QColor ZQColor_Else_Search_Highlight();
    static QColor ZQColor_Else_Text_Highlight();
    static QColor ZQColor_Else_Text_Tag();
    static QColor ZQColor_Else_Tips_BG();
    static QColor ZQColor_Else_Tipbar();
};
