#pragma once

#include "menus/ComponentGroup.h"
#include "pdfview/TPDFListViewDelegate.h"

#include <QObject>
#include <QPointer>

class ZQMainViewController;

// The tab's side of its page view and of its page-menu list: the right clicks, the annotation
// reports and permission questions of the view, and the rows chosen in the list, passed to the
// controller. Held by the controller; the view and the list reach it weakly.
class ZQMainPageViewAnswers : public QObject, public TPDFListViewDelegate, public ComponentGroupDelegate {
public:
    explicit ZQMainPageViewAnswers(ZQMainViewController& tab) : m_tab(tab) {}
    ~ZQMainPageViewAnswers() override;

    // The tab's one pop-up list of page menus.
    QPointer<ComponentGroup> group;

    // TPDFListViewDelegate
    bool PDFListViewMenuForEvent(TPDFListView* view, QMouseEvent* event, QMenu*, bool isMoveSelectAnno) override;
    std::optional<std::vector<QAction*>> PDFListViewMenuItemsEditingAtPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page,
                                                                           const std::vector<QAction*>&) override;
    void PDFListViewAddAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                   const std::shared_ptr<TPDFPage>& page) override;
    void PDFListViewRemoveAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                      const std::shared_ptr<TPDFPage>& page) override;
    void PDFListViewAnnotationChangeColor(const QColor&, const std::shared_ptr<TPDFAnnotation>& annotation) override;
    bool PDFListViewIsSupportSelecton(QMouseEvent*, int64_t mouseType) override;
    void PDFListViewChangedAnnotationType(TPDFListView*, int64_t annotationType) override;
    bool PDFListViewIsSupportSelectActiveAnnotations(TPDFListView* view) override;
    bool PDFListViewIsSupportClickFormAnnotations(TPDFListView* view) override;
    // The keys, passed to the tab's key table.
    bool PDFListViewKeyDownIsContinue(TPDFListView* view, QKeyEvent* event) override;
    void PDFListViewCancelKeyDownContinue(TPDFListView* view) override;
    void PDFListViewMeasureCancel(TPDFListView*) override;
    // The selection reports the floating annotation toolbar follows, passed to it.
    void PDFListViewChangeatioActiveAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                bool isChanged) override;
    void PDFListViewChangedMagnification(TPDFListView* view) override;
    void PDFListViewChangedSelectionOrMagnification(TPDFListView* view) override;
    bool PDFListViewShowTipView() override;
    void PDFListViewMobileAnnotationBegan(const QPointF& point, TPDFListView* view,
                                          const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations) override;
    void PDFListViewMobileAnnotationEnd(const QPointF& point, TPDFListView* view,
                                        const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations) override;
    void PDFListViewMobileAnnotationMove(const QPointF& point, TPDFListView* view,
                                         const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations) override;
    // The rest of the view's reports the tab follows (ZQMainViewControllerFollow.cpp).
    void PDFListViewDidSelectionEnd(TPDFListView* view) override;
    void PDFListViewChangedToolMode(TPDFListView* view, int64_t toolMode) override;
    void PDFListViewAnnotationEditModeChange(TPDFListView* view, const std::shared_ptr<TPDFAnnotation>& annotation) override;
    // A signature field to edit: its state panel, or the digital-ID wizard when unsigned.
    void PDFListViewEditAnnotation(TPDFListView* view, const std::shared_ptr<TPDFAnnotation>& annotation) override;
    bool PDFListViewMenuValidate(TPDFListView* view, QAction* item, bool* takesEffect) override;
    bool PDFListViewSplitModeShowBar() override;
    bool PDFListViewSyncSplitView() override;
    bool PDFListViewHaveDocumentAttribute(const QVariantMap& attribute) override;
    void PDFListViewInkAnnotationInfoChanged(TPDFListView* view) override;
    void PDFListViewAnnotationMeasureInfoChange(TPDFListView* view, const std::shared_ptr<TPDFAnnotation>& annotation) override;
    void PDFListViewAddEditAreaTypeChanged(TPDFListView* view) override;

    // ComponentGroupDelegate
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;

private:
    ZQMainViewController& m_tab;
};
