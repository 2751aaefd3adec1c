#pragma once

#include "view/TPDFView.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>

// The app's page view of one document tab: the kit's page view with the display settings the
// tab keeps (page colour modes, split mode, hidden notes, form-field names) and the tool state
// the annotation tools will work on.
class TPDFListView : public TPDFView {
    Q_OBJECT
public:
    static inline const QString kViewModeKey = QStringLiteral("kPDFViewModeKey");
    static inline const QString kViewModeThemesKey = QStringLiteral("kZQPDFViewModeThemesArray");
    static inline const QString kViewModeColorKey = QStringLiteral("kPDFViewModeColorKey");
    static inline const QString kShowFormFieldNameKey = QStringLiteral("kPDFViewShowFormFieldNameKey");

    explicit TPDFListView(QWidget* parent = nullptr);

    int64_t toolMode() const { return m_toolMode; }
    int64_t annotationType() const { return m_annotationType; }
    bool continueAddAnnotation() const { return m_continueAddAnnotation; }
    void setContinueAddAnnotation(bool value) { m_continueAddAnnotation = value; }

    // The app's page colour mode: 0 normal, 1 and 2 the kit's modes 2 and 1, 3 the kit's 3,
    // anything else the given colour.
    uint64_t viewMode() const { return m_viewMode; }
    void setPageBackgroundColorWithColor(const QColor& color, uint64_t viewMode);
    // The colour a stored mode stands for: the themes' colour for it (white past their end); mode
    // 8 takes the stored custom colour when there is one.
    static QColor pageColorForStoredMode(int64_t mode);
    static QList<QColor> defaultModeThemes();
    // The kit's display mode for an app mode.
    static int64_t kitDisplayModeFor(uint64_t viewMode);

    int64_t viewSplitMode() const { return m_viewSplitMode; }
    void setViewSplitMode(int64_t mode);

    // Notes are not drawn by the view itself yet: the kit's renderer puts every annotation's
    // appearance into the page, so the flag is kept for the tools and the toolbar.
    bool hideNotes() const { return m_hideNotes; }
    void setHideNotes(bool value) { m_hideNotes = value; }
    bool showFormFieldName() const { return m_showFormFieldName; }
    // Kept in the settings store at once; the next tab starts with it.
    void setShowFormFieldName(bool value);

    // Custom stamp editors mark their preview views with "1"; those do not store their mode.
    QString isCustomStampType() const { return m_isCustomStampType; }
    void setIsCustomStampType(const QString& value) { m_isCustomStampType = value; }

private:
    int64_t m_toolMode = 0;
    int64_t m_annotationType = 0;
    bool m_continueAddAnnotation = true;
    uint64_t m_viewMode = 0;
    int64_t m_viewSplitMode = 0;
    bool m_hideNotes = false;
    bool m_showFormFieldName = false;
    QString m_isCustomStampType = QStringLiteral("0");
};
