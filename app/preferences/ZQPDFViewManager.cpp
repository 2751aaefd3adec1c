#include "preferences/ZQPDFViewManager.h"

#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <array>

namespace {

// The identifiers of the sub-tools 1 to 40, in value order.
const std::array<QString, 40>& subToolIdentifiers()
{
    static const std::array<QString, 40> identifiers = {
        QStringLiteral("ZQPDFToolbar_highlight_Identifier"),
        QStringLiteral("ZQPDFToolbar_underline_Identifier"),
        QStringLiteral("ZQPDFToolbar_waveline_Identifier"),
        QStringLiteral("ZQPDFToolbar_strikethrough_Identifier"),
        QStringLiteral("ZQPDFToolbar_text_Identifier"),
        QStringLiteral("ZQPDFToolbar_note_Identifier"),
        QStringLiteral("ZQPDFToolbar_pen_Identifier"),
        QStringLiteral("ZQPDFToolbar_eraser_Identifier"),
        QStringLiteral("ZQPDFToolbar_rectangle_Identifier"),
        QStringLiteral("ZQPDFToolbar_circle_Identifier"),
        QStringLiteral("ZQPDFToolbar_arrow_Identifier"),
        QStringLiteral("ZQPDFToolbar_line_Identifier"),
        QStringLiteral("ZQPDFToolbar_measure_Identifier"),
        QStringLiteral("ZQPDFToolbar_stamp_Identifier"),
        QStringLiteral("ZQPDFToolbar_sign_Identifier"),
        QStringLiteral("ZQPDFToolbar_edit_text_Identifier"),
        QStringLiteral("ZQPDFToolbar_edit_image_Identifier"),
        QStringLiteral("ZQPDFToolbar_edit_link_Identifier"),
        QStringLiteral("ZQPDFToolbar_edit_crop_Identifier"),
        QStringLiteral("ZQPDFToolbar_form_text_Identifier"),
        QStringLiteral("ZQPDFToolbar_form_checkbox_Identifier"),
        QStringLiteral("ZQPDFToolbar_form_radio_Identifier"),
        QStringLiteral("ZQPDFToolbar_form_list_Identifier"),
        QStringLiteral("ZQPDFToolbar_form_dropdown_Identifier"),
        QStringLiteral("ZQPDFToolbar_form_OK_Identifier"),
        QStringLiteral("ZQPDFToolbar_form_digitalSign_Identifier"),
        QStringLiteral("ZQPDFToolbar_fill_tick_Identifier"),
        QStringLiteral("ZQPDFToolbar_fill_fork_Identifier"),
        QStringLiteral("ZQPDFToolbar_fill_rectangle_Identifier"),
        QStringLiteral("ZQPDFToolbar_fill_line_Identifier"),
        QStringLiteral("ZQPDFToolbar_fill_dot_Identifier"),
        QStringLiteral("ZQPDFToolbar_fill_date_Identifier"),
        QStringLiteral("ZQPDFToolbar_fill_sign_Identifier"),
        QStringLiteral("ZQPDFToolbar_protect_redact_Identifier"),
        QStringLiteral("ZQPDFToolbar_protect_digitalSign_Identifier"),
        QStringLiteral("ZQPDFToolbar_tools_OCR_Identifier"),
        QStringLiteral("ZQPDFToolbar_tools_ExtractText_Identifier"),
        QStringLiteral("ZQPDFToolbar_scan_extractText_Identifier"),
        QStringLiteral("ZQPDFToolbar_scan_imageCorrection_Identifier"),
        QStringLiteral("ZQPDFToolbar_scan_OCR_Identifier"),
    };
    return identifiers;
}

// The annotation types of the sub-tools 1 to 12: highlight, underline, squiggly, strike-out,
// free text, note, ink, eraser, square, circle, arrow, line.
constexpr std::array<int64_t, 12> kAnnotationTypes = {8, 9, 10, 11, 3, 1, 14, 16, 6, 7, 5, 4};

}  // namespace

namespace ZQPDFSubTool {

ZQPDFSubToolMode fromIdentifier(const QString& identifier)
{
    const auto& identifiers = subToolIdentifiers();
    for (size_t i = 0; i < identifiers.size(); ++i)
        if (identifiers[i] == identifier)
            return ZQPDFSubToolMode(int64_t(i) + 1);
    return ZQPDFSubToolMode::none;
}

QString identifier(ZQPDFSubToolMode mode)
{
    const int64_t value = int64_t(mode);
    if (value < 1 || value > int64_t(subToolIdentifiers().size()))
        return {};
    return subToolIdentifiers()[size_t(value - 1)];
}

int64_t annotationType(std::optional<ZQPDFSubToolMode> mode)
{
    if (!mode)
        return 0;
    const int64_t value = int64_t(*mode);
    if (value < 1 || value > int64_t(kAnnotationTypes.size()))
        return 0;
    return kAnnotationTypes[size_t(value - 1)];
}

}  // namespace ZQPDFSubTool

ZQPDFViewManager::ZQPDFViewManager()
{
    // A virtual call from the constructor runs this class's version, as the base initialiser
    // of the platform would; subclasses that read the setting differently call theirs again.
    ZQPDFViewManager::loadMarkupContinueState();
}

void ZQPDFViewManager::loadMarkupContinueState()
{
    const std::optional<bool> stored = userDefaultsBool(kMarkupIsContinueKey);
    m_markupIsContinue = stored.value_or(true);
    // Every tab's manager reads it as it opens: the file is written only the first time, not
    // flushed to disk on the GUI thread for every document opened.
    if (stored)
        return;
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kMarkupIsContinueKey, m_markupIsContinue);
    store.synchronize();
}

void ZQPDFViewManager::setPdfSideBarType(ZQPDFSidebarType value)
{
    m_pdfSideBarType = value;
    orlo::SettingsStore::standard().setValue(kSidebarTypeKey, qlonglong(value));
}
