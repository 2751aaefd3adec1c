#pragma once

#include "ocr/correction/ZQImageCorrectionModel.h"
#include "ocr/correction/ZQScannedDocumentOperation.h"

#include "components/navigation/ComponentPagination.h"
#include "pages/ZQEditDocumentController.h"
#include "pages/ZQNThumbnailBaseViewController.h"
#include "widgets/base/ZQNBaseViewController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <set>

class ComponentProgressWindowController;
class DebounceManager;
class TPDFListView;
class ZQImageCorrectionBottomBar;
class ZQImageCorrectionLeftController;
class ZQImageCorrectionPDFView;

// The correction mode's preview: the edit-mode preview showing its pages through the
// correction view.
class ZQImageCorrectionEditDocumentController : public ZQEditDocumentController {
    Q_OBJECT
public:
    explicit ZQImageCorrectionEditDocumentController(QWidget* parent = nullptr);
    ZQImageCorrectionPDFView* correctionView() const;
    // Scales the view so that the whole page at `index` (turned as shown) lies inside it with
    // the page margins: the corners at the page's foot must be reachable without scrolling.
    // Nothing for an index without a page.
    void fitWholePage(int64_t index);

protected:
    // A new size fits the page last fitted again (the page the view reckons current while it
    // is being resized can be a neighbour).
    void resizeEvent(QResizeEvent* event) override;

private:
    int64_t m_fittedPage = -1;
};

// The scanned-page correction mode of a document tab: thumbnails on the left, the page with
// its corners in the middle, the page control with Cancel and Apply under it. Apply straightens
// the page shown and puts the result in place of that page, in the mode's document and in the
// tab's. The mode's document is a written copy of the tab's document as it is now, so that its
// pages are the tab's pages at the same indexes.
class ZQImageCorrectionController : public ZQNBaseViewController,
                                    public ZQNThumbnailBaseViewDelegate,
                                    public ComponentPaginationDelegate {
    Q_OBJECT
public:
    explicit ZQImageCorrectionController(QObject* parent = nullptr);
    ~ZQImageCorrectionController() override;

    // The tab's page view, whose document also receives the corrected pages.
    QPointer<TPDFListView> listView;
    std::shared_ptr<TPDFDocument> pdfDocument;
    int64_t selectPageIndex = 0;
    // Leaves the mode; set by the tab.
    std::function<void()> cancelBlock;
    // Marks the tab's document edited for an applied page that could not be made an undo step of
    // the tab's view (with one, the view's undo history tells); by default the document of the
    // controller's window.
    std::function<void()> recordChange;
    // Told the tab's pages put in place of others at `indexes`: by Apply, and by the undo and
    // redo of its step.
    std::function<void(const QList<int64_t>& indexes)> pagesExchanged;
    // The document-AI functions the operations call (tests hand in their own).
    ZQScannedPagemind pagemind = ZQScannedPagemind::library();
    // Shows an alert: message, buttons, and the answer (0 for the first button). Modal by
    // default, through the app's alerts.
    std::function<void(const QString& message, const QStringList& buttons, std::function<void(int)> answer)> alertPresenter;
    // Every toast shown, for whoever listens (its text, already translated).
    std::function<void(const QString& text)> toastShown;

    ZQImageCorrectionEditDocumentController* documentPreview() const { return m_documentPreview; }
    ZQImageCorrectionPDFView* previewView() const;
    ZQImageCorrectionLeftController* leftC();
    ZQImageCorrectionBottomBar* bottomBar();
    const ZQImageCorrectionModels& datas() const { return m_datas; }

    // Puts the mode in place of the tab's page view, inside `contentBox` and sized with it: the
    // view's undo history is cleared and the view hidden, the mode's document opened and the
    // tab's current page shown. `leave` is what Cancel runs. False, changing nothing, when the
    // tab's document cannot be copied.
    bool showInTab(TPDFListView* tabView, QWidget* contentBox, std::function<void()> leave);
    // Takes the mode out and shows the tab's page view again; corrected pages stay.
    void removeFromTab();

    // Opens the mode's document from the tab's document as it is now (unlocked with its
    // password) and shows it; false when it cannot be written or read.
    bool openFromTabDocument();
    void reloadDocument();
    void selectInitialPage();
    void cancelAction();
    void applyAction();
    void closeProgress();
    void updateApplyButton();
    bool isApplyEnabled() const;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    void viewDidLoad() override;

    // ZQNThumbnailBaseViewDelegate
    void changeIndexPathsThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                              const std::set<int64_t>& selectionIndexPaths,
                                                              const QString& selectionStrings) override;
    // ComponentPaginationDelegate
    void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ViewOwner;
    friend class ViewOwner;
    void documentDidLoad();
    void currentPageChanged();
    void checkPage(int64_t index, std::function<void(bool)> completion);
    void checkAndDetect(int64_t index, bool initial);
    void detectCorners(int64_t index, bool initial);
    // Asks first when a signature lies on the tab's page, then corrects the page.
    void applyCorrection();
    void correctPage(int64_t index);
    void replacePage(int64_t index, const std::shared_ptr<ZQImageCorrectionModel>& model,
                     const std::shared_ptr<TPDFDocument>& result, bool success,
                     const std::optional<ZQScannedDocumentError>& error);
    void afterCorrection(int64_t index, const std::shared_ptr<ZQImageCorrectionModel>& model);
    // An undo or redo in the tab while the mode is shown exchanged the tab's pages at `indexes`:
    // the mode's copy takes them again, and their corners are found anew.
    void tabPagesExchanged(const QList<int64_t>& indexes);
    void showFailure(bool withRetry);
    void showMessage(const QString& key, int type);
    void resetSelectionRect();
    void showLoading(bool shown);
    void goToPage(int64_t index, bool animated);
    int64_t currentIndex() const;

    QPointer<QWidget> m_contentBox;
    QWidget* m_centerView = nullptr;
    QWidget* m_preInfoView = nullptr;
    QWidget* m_propertyInfoView = nullptr;
    QWidget* m_leftView = nullptr;
    QWidget* m_bottomBarBox = nullptr;
    QWidget* m_loading = nullptr;
    ZQImageCorrectionEditDocumentController* m_documentPreview = nullptr;
    ZQImageCorrectionLeftController* m_leftC = nullptr;
    ZQImageCorrectionBottomBar* m_bottomBar = nullptr;
    QRectF m_selectionRect;
    ZQImageCorrectionModels m_datas;
    bool m_documentDidLoaded = false;
    std::unique_ptr<DebounceManager> m_debounceManager;
    std::unique_ptr<ComponentProgressWindowController> m_progressWindow;
    std::shared_ptr<ViewOwner> m_viewOwner;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
