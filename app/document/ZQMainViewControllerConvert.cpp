#include "document/ZQMainViewController.h"

#include "convert/ZQConvertBaseWindowController.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "preferences/SettingsManager.h"
#include "tools/ZQSmallUtilities.h"

#include <QDir>
#include <QFileInfo>

void ZQMainViewController::showConvertWindow(int type)
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    if (!shown || shown->isLocked() || shown->pageCount() == 0 || !url || url->isEmpty())
        return;
    if (m_convertWindowController)
        return;  // one convert sheet per tab
    ZQConvertBaseWindowController* controller = makeConvertWindowController(type, m_deferred.get());
    if (!controller)
        return;
    auto model = std::make_shared<ZQDocumentModel>();
    model->_documentURL = *url;
    model->_password = shown->password();
    if (const std::shared_ptr<TPDFPage> page = pages->currentPage())
        model->currentIndex = int64_t(shown->indexForPage(page));
    // Unsaved changes are converted too: from a copy in a folder of its own, removed with the sheet.
    if (shown->isModified()) {
        const QString folder = ZQSmallUtilities::uniqueFolderURL();
        const QString copy = QDir(folder).filePath(QFileInfo(*url).fileName());
        if (!folder.isEmpty() && shown->writeCopyToURL(copy, SettingsManager::sharedInstance().embedFonts)) {
            model->_documentURL = copy;
            model->isTemporaryDirectory = true;
        } else if (!folder.isEmpty()) {
            QDir(folder).removeRecursively();
        }
    }
    controller->documentModel = model;
    m_convertWindowController = controller;
    QPointer<ZQConvertBaseWindowController> sheet = controller;
    controller->own_beginSheetModalFor(view()->window(), [sheet](const std::optional<QString>&) {
        if (!sheet)
            return;
        sheet->removeTemporaryFiles();
        sheet->deleteLater();
    });
    if (auto* image = qobject_cast<ZQConvertImageSettingView*>(controller->settingView()))
        image->selectFormat(type);
}
