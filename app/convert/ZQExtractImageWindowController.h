#pragma once

#include "inputs/ComponentInput.h"
#include "navigation/ComponentPagination.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include "conversion/PDFConvertObject.h"
#include "platform/NotificationCenter.h"
#include "tools/ZQDocumentModel.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class ComponentButton;
class ComponentRadio;
class QFrame;
class QLabel;
class TPDFDocument;
class TPDFView;
class ZQBookletMaskView;
class ZQNFileAttribute;

// The sheet that writes every picture of the chosen pages of a document into a new folder, one
// file per image. Pages: all, odd, even, the current one or a typed range; the folder's name and
// place come from a save panel; afterwards the sheet closes and the folder is shown.
class ZQExtractImageWindowController : public ZQNBaseWindowController,
                                       public ComponentInputDelegate,
                                       public ComponentPaginationDelegate {
    Q_OBJECT
public:
    explicit ZQExtractImageWindowController(QObject* parent = nullptr);
    ~ZQExtractImageWindowController() override;

    // Set before the window loads.
    QString docPath;
    QString password;
    int64_t currentPage = 0;
    // Set when `docPath` is a temporary copy of a changed document: the copy goes with the sheet.
    std::optional<ZQDocumentModel> documentModel;
    // The folder the save panel opens in, the document's; none: the folder of `docPath` unless
    // that is a temporary copy's.
    QString saveFolder;

    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    ComponentRadio* allPageButton = nullptr;
    ComponentRadio* oddPageButton = nullptr;
    ComponentRadio* evenPageButton = nullptr;
    ComponentRadio* currentPageButton = nullptr;
    ComponentRadio* customPageButton = nullptr;
    ComponentInput* customInput = nullptr;
    ComponentButton* extractImageButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentPagination* paginationView = nullptr;
    TPDFView* preViewPDFView = nullptr;
    QFrame* pdfViewBG = nullptr;

    // 0 all pages, 1 odd pages, 2 even pages, 3 custom range, 4 current page.
    int64_t selectPagesIndex = 0;

    // Shows the written folder; the desktop's file manager by default.
    std::function<void(const QString&)> revealFolder;
    // Told the folder and the number of pictures written, once some are.
    std::function<void(const QString&, uint64_t)> extractionFinished;

    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void windowDidLoad() override;

    void customPageButton_Action(ComponentRadio* sender);
    void extractImageButton_Action();
    void cancleButton_Action();

    // The chosen zero-based pages; an alert and none for a range that names no page.
    std::set<uint64_t> selectedPageIndexes();
    bool isCustomRangeValid();
    // Writes the pictures of the pages into the folder (made when missing), then closes the sheet
    // and shows the folder. A folder that cannot be made, a document that does not open or pages
    // without pictures are reported and the sheet stays; returns the number of pictures written.
    uint64_t extractImages(const QString& folderPath, const std::set<uint64_t>& pageIndexes);

    // `path` itself when nothing is there, else the first free "path(1)", "path(2)" ...
    static QString uniqueSavePath(const QString& path);
    // Makes the folder with its missing parents when nothing is at `path`; whether a folder is
    // there afterwards.
    static bool createFolder(const QString& path);

    void componentInputDidEndEditing(ComponentInput* inputView) override;
    void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination) override;
    void pageChangeNotification();

private:
    std::shared_ptr<TPDFDocument> openDocument() const;
    std::shared_ptr<TPDFDocument> document();
    ZQNFileAttribute& fileAttribute();
    QString invalidRangeMessage(const QString& path) const;
    void showMaskView();
    void finishExtraction(const QString& folderPath, uint64_t written);
    void failExtraction(const char* message);
    void removeTemporaryDocument();

    std::shared_ptr<TPDFDocument> m_pdfDocument;
    bool m_documentTried = false;
    PDFConvertObject m_pdfConverter;
    std::unique_ptr<ZQNFileAttribute> m_fileAttri;
    QPointer<ZQBookletMaskView> m_maskView;
    std::vector<orlo::ObserverToken> m_observers;
};
