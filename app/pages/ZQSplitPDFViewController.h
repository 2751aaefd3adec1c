#pragma once

#include "pdfview/TPDFListView.h"
#include "pdfview/ZQPageNumberPromptView.h"
#include "platform/NotificationCenter.h"
#include "preferences/ZQPDFViewManager.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ComponentEmpty;
class ZQSplitPDFViewController;

// Every method is optional.
class ZQSplitPDFViewControllerDelegate {
public:
    virtual ~ZQSplitPDFViewControllerDelegate() = default;
    virtual void splitPDFViewControllerDidUpdateFilePath(ZQSplitPDFViewController*) {}
    virtual void splitPDFViewControllerDidUpdatePDFPageIndex(ZQSplitPDFViewController*) {}
    virtual void splitPDFViewControllerDidUpdatePDFScale(ZQSplitPDFViewController*) {}
};

// The drop area of the empty second pane: takes PDF files dropped on it, one report a file.
class ZQSplitDropArea : public QWidget {
    Q_OBJECT
public:
    explicit ZQSplitDropArea(QWidget* parent = nullptr);
    bool onlySupportPDF = true;
    std::function<void(const QString& path)> fileDropped;
    // Whether a drag of these local files is taken.
    bool accepts(const QList<QUrl>& urls) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The second pane of a split tab: another PDF file beside the tab's own, with a page-number bar
// below it; an empty state with an open action and a drop area until a file is chosen. While
// scrolling and zoom are in step, the first zoom change of a burst marks which view leads.
class ZQSplitPDFViewController : public QWidget, public ZQPageNumberPromptViewDelegate {
    Q_OBJECT
public:
    static constexpr int kScaleBurstMs = 1000;

    explicit ZQSplitPDFViewController(QWidget* parent = nullptr);
    ~ZQSplitPDFViewController() override;

    QWidget* contendView = nullptr;
    ComponentEmpty* emptyView = nullptr;
    ZQPageNumberPromptView* splitToolbar = nullptr;
    QWidget* dragBGView = nullptr;
    ZQSplitDropArea* dragView = nullptr;
    TPDFListView* pdfView() const { return m_pdfView; }
    std::shared_ptr<ZQPDFViewManager> viewManager;
    bool inPDFFirst = false;
    bool outPDFFirst = false;
    // An object that is also a ZQSplitPDFViewControllerDelegate; held weakly.
    QPointer<QObject> delegate;
    // Chooses a file for the empty state's open action; an open panel unless a test answers.
    std::function<void(QWidget* window, std::function<void(std::optional<QString>)> answer)> fileChooser;

    void reloadData();
    void updateBottomBar();
    void emptyViewAddFileClicked();
    // Opens the file as the second document; a damaged file is refused with an alert.
    void openFile(const QString& path);
    void pdfUpdatedFinish();
    void applyAppearance();

    // Reports of the second page view.
    void PDFViewScaleDidChanged();
    void PDFViewCurrentPageDidChanged();
    void PDFViewDocumentDidLoaded();

    void pageNumberPromptDidUpdateScaleFinish(ZQPageNumberPromptView*) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class ViewDelegate;
    ZQSplitPDFViewControllerDelegate* splitDelegate() const;
    void placeParts();

    QPointer<TPDFListView> m_pdfView;
    std::shared_ptr<ViewDelegate> m_viewDelegate;
    std::function<void()> m_cancelFinish;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    orlo::ObserverToken m_appearanceObserver;
};
