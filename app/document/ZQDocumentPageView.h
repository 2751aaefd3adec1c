#pragma once

#include "pdfview/TPDFListView.h"

#include <QTimer>

#include <functional>
#include <memory>

class TPDFDocument;
class ZQMainViewController;
namespace orlo {
class Document;
}

// The document tab's page view: the app's page view bound to the tab's document, with the
// tab's zoom keys and a report of the first page the kit has drawn. Where the file is being
// read is recorded once scrolling or zooming has settled, so an app that is killed reopens it
// there. Edits made in it are steps of the tab document's undo manager, undone and redone with
// the standard keys.
class ZQDocumentPageView : public TPDFListView {
    Q_OBJECT
public:
    explicit ZQDocumentPageView(std::shared_ptr<TPDFDocument> document, QWidget* parent = nullptr);

    // Puts the page view into the controller's view once, for an unlocked document, set up by
    // the controller; later calls return the view already there. A view put there is announced
    // with the notification below, before anything has been drawn in it.
    static ZQDocumentPageView* attach(ZQMainViewController& controller);
    // Sent by the new view; its user info holds the view (a QObject*) and the path of the tab's
    // document file (of the PDF shown, for a controller outside a tab).
    static inline const QString kDidAttachNotification = QStringLiteral("ZQDocumentPageViewDidAttachNotification");
    static inline const QString kViewUserInfoKey = QStringLiteral("view");
    static inline const QString kFilePathUserInfoKey = QStringLiteral("filePath");

    int pageCount() const;
    // The document whose undo manager takes the view's edits.
    void setUndoDocument(const std::shared_ptr<orlo::Document>& document);
    // Who answers the content-editing reports (held weakly).
    void setContentEditingDelegate(const std::shared_ptr<TPDFViewDelegate>& delegate);
    // Link clicks and URL actions are answered by the tab; unset, the kit opens link addresses itself.
    using LinkAnswer = std::function<void(TPDFView*, const QString&)>;
    void setLinkAnswers(LinkAnswer clickOnLink, LinkAnswer performURL);
    // A push button's Print and Reset Form actions and each change of scale are answered by the
    // tab; unset, they do nothing.
    using ViewAnswer = std::function<void(TPDFView*)>;
    void setViewAnswers(ViewAnswer print, ViewAnswer reset, ViewAnswer scaleChanged);
    // Page contents the kit has finished drawing so far, counted from the first screen: every page
    // in view drawn, which is what the launch waits for (firstPageDrawn).
    int drawnPageCount() const { return m_drawnPages; }

    // Runs once, when the view is first shown, before it binds its document: what lays the tab
    // out around the pages (its toolbar) is made for a tab that is looked at, not for every tab
    // behind it, and the first page is drawn once, at the size it leaves.
    void setBeforeFirstShow(std::function<void()> task) { m_beforeFirstShow = std::move(task); }

signals:
    void firstPageDrawn();
    // The kit has loaded the bound document into the view.
    void documentDidLoad();
    void currentPageChanged();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Delegate;
    void pageContentDrawn();
    void bindDocument();
    void recordReadingPosition();

    // Bound when the view is first shown, laid out at its real size: the kit fits the pages to
    // the width it has when the document is bound.
    std::shared_ptr<TPDFDocument> m_pendingDocument;
    bool m_tilesReleased = false;  // hidden as a tab; shown again, its pages are drawn anew

    // The kit keeps its delegate weakly; the view owns it.
    std::shared_ptr<Delegate> m_delegate;
    int m_drawnPages = 0;
    QTimer m_positionTimer;
    std::function<void()> m_beforeFirstShow;
};
