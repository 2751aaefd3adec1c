#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The swatch rows of the property panels: one palette per key, kept in the settings store as
// "#RRGGBBAA" texts (older "#RRGGBB" ones read as opaque), the built-in palette while nothing is
// stored. A position in a built-in palette is what "Restore Default Colors" puts back, so the
// order is fixed.
class ZQAnnotationPropertiesColorManager {
public:
    static ZQAnnotationPropertiesColorManager& manager();
    virtual ~ZQAnnotationPropertiesColorManager() = default;

    // The built-in palette of the key, made afresh; empty for a key that has none.
    virtual QList<QColor> defaultColorsWithKey(const QString& key) const;
    // Stores the list for a palette key; the anchored-note and link-appearance keys and keys
    // outside the table are left alone.
    void updateDefaultColors(const QList<QColor>& colors, const QString& key) const;
    // What is stored under the key when it is a list of texts (an empty list is an empty
    // palette); otherwise the built-in palette.
    QList<QColor> storedColors(const QString& key) const;
    // Replaces the stored palette with the colours' texts and synchronises the store.
    void saveColors(const QList<QColor>& colors, const QString& key) const;

    // Every palette key that has a built-in palette.
    static QStringList paletteKeys();

#define ZQ_PALETTE(getter, setter, key)                                                                             \
    static inline const QString getter##Key = QStringLiteral(key);                                                   \
    QList<QColor> getter() const { return storedColors(getter##Key); }                                              \
    void setter(const QList<QColor>& colors) const { saveColors(colors, getter##Key); }
    ZQ_PALETTE(markHighlightColors, setMarkHighlightColors, "ZQMarkupTypeHighlightColorsKey")
    ZQ_PALETTE(markHighlight_Underline_Colors, setMarkHighlight_Underline_Colors, "ZQMarkupTypeUnderlineColorsKey")
    ZQ_PALETTE(markHighlight_Wavyline_Colors, setMarkHighlight_Wavyline_Colors, "ZQMarkupTypeWavylineColorsKey")
    ZQ_PALETTE(markHighlight_StrikeThrough_Colors, setMarkHighlight_StrikeThrough_Colors, "ZQMarkupTypeStrikeThroughColorsKey")
    ZQ_PALETTE(markOtherColors, setMarkOtherColors, "ZQMarkupTypeOtherColorsKey")
    ZQ_PALETTE(noteColors, setNoteColors, "ZQNoteColorsKey")
    ZQ_PALETTE(rectangle_Colors, setRectangle_Colors, "ZQRectangle_DefaultColorsKey")
    ZQ_PALETTE(rectangle_Fill_Colors, setRectangle_Fill_Colors, "ZQRectangle_Default_FillColorsKey")
    ZQ_PALETTE(circle_Colors, setCircle_Colors, "ZQCircle_DefaultColorsKey")
    ZQ_PALETTE(circle_Fill_Colors, setCircle_Fill_Colors, "ZQCircle_Default_FillColorsKey")
    ZQ_PALETTE(lineColors, setLineColors, "ZQLinePropertColorsKey")
    ZQ_PALETTE(arrowColors, setArrowColors, "ZQArrowPropertColorsKey")
    ZQ_PALETTE(inkColors, setInkColors, "ZQInkPropertColorsKey")
    ZQ_PALETTE(freeTextColors, setFreeTextColors, "ZQFreeTextPropertColorsKey")
    ZQ_PALETTE(freeText_BorderColors, setFreeText_BorderColors, "ZQFreeText_BorderColorsKey")
    ZQ_PALETTE(freeText_FillColors, setFreeText_FillColors, "ZQFreeText_FillColorsKey")
    ZQ_PALETTE(measureFontColors, setMeasureFontColors, "ZQMeasureNotePropertColorsKey")
    ZQ_PALETTE(measure_Border_Colors, setMeasure_Border_Colors, "ZQMeasureNote_Border_ColorsKey")
    ZQ_PALETTE(measure_Fill_Colors, setMeasure_Fill_Colors, "ZQMeasureNote_Fill_ColorsKey")
    ZQ_PALETTE(form_Text_Font_Colors, setForm_Text_Font_Colors, "ZQ_Form_Text_Font_ColorsKey")
    ZQ_PALETTE(form_Text_BorderColors, setForm_Text_BorderColors, "ZQ_Form_Text_Border_ColorsKey")
    ZQ_PALETTE(form_Text_Fill_Colors, setForm_Text_Fill_Colors, "ZQ_Form_Text_Fill_ColorsKey")
    ZQ_PALETTE(form_Check_Font_Colors, setForm_Check_Font_Colors, "ZQ_Form_Check_Font_ColorsKey")
    ZQ_PALETTE(form_Check_BorderColors, setForm_Check_BorderColors, "ZQ_Form_Check_Border_ColorsKey")
    ZQ_PALETTE(form_Check_Fill_Colors, setForm_Check_Fill_Colors, "ZQ_Form_Check_Fill_ColorsKey")
    ZQ_PALETTE(form_Radio_Font_Colors, setForm_Radio_Font_Colors, "ZQ_Form_Radio_Font_ColorsKey")
    ZQ_PALETTE(form_Radio_BorderColors, setForm_Radio_BorderColors, "ZQ_Form_Radio_Border_ColorsKey")
    ZQ_PALETTE(form_Radio_Fill_Colors, setForm_Radio_Fill_Colors, "ZQ_Form_Radio_Fill_ColorsKey")
    ZQ_PALETTE(form_Button_Font_Colors, setForm_Button_Font_Colors, "ZQ_Form_Button_Font_ColorsKey")
    ZQ_PALETTE(form_Button_BorderColors, setForm_Button_BorderColors, "ZQ_Form_Button_Border_ColorsKey")
    ZQ_PALETTE(form_Button_Fill_Colors, setForm_Button_Fill_Colors, "ZQ_Form_Button_Fill_ColorsKey")
    ZQ_PALETTE(form_ChoiceList_Font_Colors, setForm_ChoiceList_Font_Colors, "ZQ_Form_ChoiceList_Font_ColorsKey")
    ZQ_PALETTE(form_ChoiceList_BorderColors, setForm_ChoiceList_BorderColors, "ZQ_Form_ChoiceList_Border_ColorsKey")
    ZQ_PALETTE(form_ChoiceList_Fill_Colors, setForm_ChoiceList_Fill_Colors, "ZQ_Form_ChoiceList_Fill_ColorsKey")
    ZQ_PALETTE(form_Dropdown_Font_Colors, setForm_Dropdown_Font_Colors, "ZQ_Form_Dropdown_Font_ColorsKey")
    ZQ_PALETTE(form_Dropdown_BorderColors, setForm_Dropdown_BorderColors, "ZQ_Form_Dropdown_Border_ColorsKey")
    ZQ_PALETTE(form_Dropdown_Fill_Colors, setForm_Dropdown_Fill_Colors, "ZQ_Form_Dropdown_Fill_ColorsKey")
    ZQ_PALETTE(fill_tickColors, setFill_tickColors, "ZQ_Fill_TickColorsKey")
    ZQ_PALETTE(selfSign_Date_Colors, setSelfSign_Date_Colors, "ZQ_SelfSign_Date_ColorsKey")
    ZQ_PALETTE(selfSign_Date_Fill_Colors, setSelfSign_Date_Fill_Colors, "ZQ_SelfSign_Date_Fill_ColorsKey")
    ZQ_PALETTE(createSignDrawColors, setCreateSignDrawColors, "ZQCreateSignDrawColorsKey")
    ZQ_PALETTE(backgroundColors, setBackgroundColors, "ZQ_Background_default_ColorsKey")
    ZQ_PALETTE(watermark_Colors, setWatermark_Colors, "ZQ_Watermark_default_ColorsKey")
    ZQ_PALETTE(edit_Text_Colors, setEdit_Text_Colors, "ZQ_Edit_Text_default_ColorsKey")
    ZQ_PALETTE(otherColors, setOtherColors, "ZQOtherColorsPropertColorsKey")
    ZQ_PALETTE(pptColors, setPptColors, "ZQ_PPT_ColorsKey")
    ZQ_PALETTE(linkAppearanceColors, setLinkAppearanceColors, "ZQ_LinkAppearance_ColorsKey")
#undef ZQ_PALETTE
    // Built-in only: no property and no stored palette.
    static inline const QString anchoredNoteColorsKey = QStringLiteral("ZQAnchoredNoteColorsPropertColorsKey");
};
