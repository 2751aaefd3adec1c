#pragma once

#include "pdfview/TPDFListViewConfig.h"
#include "view/TPDFView.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TPDFAnnotation;
class TPDFPage;

// The length in page units of one view point on the page (the view rectangle (0, 0, 1, 1)
// converted to it): frames and handles drawn with it keep their screen size at every zoom. 0
// when the page is not laid out in the view.
double unitWidthOnPage(TPDFView& view, const std::shared_ptr<TPDFPage>& page);
// The page rectangle taken to the view and back, unrounded.
QRectF integralRect(TPDFView& view, const QRectF& rect, const std::shared_ptr<TPDFPage>& page);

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

    // No page index; the platform's "not found".
    static constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());

    explicit TPDFListView(QWidget* parent = nullptr);

    // --- annotations under work ---
    // The selected annotations in selection order; the view holds them weakly, so one that is
    // gone drops out.
    std::vector<std::shared_ptr<TPDFAnnotation>> activeAnnotations() const;
    // The last of them; null when none.
    std::shared_ptr<TPDFAnnotation> activeAnnotation() const;
    // Caught by a rubber-band selection.
    const std::vector<std::shared_ptr<TPDFAnnotation>>& selectAnnotations() const { return m_selectAnnotations; }
    void setSelectAnnotations(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations)
    {
        m_selectAnnotations = annotations;
    }
    std::shared_ptr<TPDFAnnotation> hoverAnnotation() const { return m_hoverAnnotation.lock(); }
    void setHoverAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation) { m_hoverAnnotation = annotation; }
    std::shared_ptr<TPDFAnnotation> editAnnotation() const { return m_editAnnotation.lock(); }
    const std::vector<std::shared_ptr<TPDFAnnotation>>& aCopyAnnotations() const { return m_aCopyAnnotations; }
    void clearCopyAnnotation() { m_aCopyAnnotations.clear(); }
    int64_t copyCount() const { return m_copyCount; }

    // --- the area selection, read and written under the view's lock ---
    struct AreaSelection {
        QRectF rect;
        uint64_t pageIndex = kNotFound;
    };
    AreaSelection areaSelection() const;
    void setAreaSelection(const QRectF& rect, uint64_t pageIndex);
    QRectF selectionRect() const { return areaSelection().rect; }
    uint64_t selectionPageIndex() const { return areaSelection().pageIndex; }

    // --- a rubber band and a group drag in progress ---
    QRectF multiplSelectBounds() const;
    std::shared_ptr<TPDFPage> multiplSelectPage() const { return m_multiplSelectPage.lock(); }
    void setMultiplSelect(const QRectF& bounds, const std::shared_ptr<TPDFPage>& page);
    const std::optional<TPDFListViewDragObject>& multiplAnnotationObject() const { return m_multiplAnnotationObject; }
    void setMultiplAnnotationObject(const std::optional<TPDFListViewDragObject>& object)
    {
        m_multiplAnnotationObject = object;
    }
    QPointF lastAddAnnotationPoint() const { return m_lastAddAnnotationPoint; }
    bool isResizeFinish() const { return m_isResizeFinish; }
    bool isClickNotSelection() const { return m_isClickNotSelection; }
    void setIsClickNotSelection(bool value) { m_isClickNotSelection = value; }
    bool isSetLinkDestinationArea() const { return m_isSetLinkDestinationArea; }
    void setIsSetLinkDestinationArea(bool value) { m_isSetLinkDestinationArea = value; }
    bool isStampModel() const { return m_isStampModel; }
    void setIsStampModel(bool value) { m_isStampModel = value; }
    bool selectZoomToolModeZoomOut() const { return m_selectZoomToolModeZoomOut; }
    double magnification() const { return m_magnification; }
    void setMagnification(double value) { m_magnification = value; }
    int64_t radioButtonGroupIndex() const { return m_radioButtonGroupIndex; }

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

protected:
    std::vector<std::weak_ptr<TPDFAnnotation>> m_activeAnnotations;
    std::vector<std::shared_ptr<TPDFAnnotation>> m_selectAnnotations;
    std::vector<std::shared_ptr<TPDFAnnotation>> m_aCopyAnnotations;
    std::weak_ptr<TPDFAnnotation> m_hoverAnnotation;
    std::weak_ptr<TPDFAnnotation> m_editAnnotation;
    int64_t m_copyCount = 0;

private:
    // Guards the area selection and the rubber band, which drawing reads together.
    mutable std::mutex m_lock;
    AreaSelection m_areaSelection;
    QRectF m_multiplSelectBounds;
    std::weak_ptr<TPDFPage> m_multiplSelectPage;
    std::optional<TPDFListViewDragObject> m_multiplAnnotationObject;
    QPointF m_lastAddAnnotationPoint;
    bool m_isResizeFinish = true;
    bool m_isClickNotSelection = false;
    bool m_isSetLinkDestinationArea = false;
    bool m_isStampModel = false;
    bool m_selectZoomToolModeZoomOut = false;
    double m_magnification = 1;
    int64_t m_radioButtonGroupIndex = 1;
    int64_t m_toolMode = 0;
    int64_t m_annotationType = 0;
    bool m_continueAddAnnotation = true;
    uint64_t m_viewMode = 0;
    int64_t m_viewSplitMode = 0;
    bool m_hideNotes = false;
    bool m_showFormFieldName = false;
    QString m_isCustomStampType = QStringLiteral("0");
};
