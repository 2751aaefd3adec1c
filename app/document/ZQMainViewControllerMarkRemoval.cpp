// Taking the watermarks or the background off the pages of the shown document, as one undo step
// of the document after a question.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFWatermark.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "widgets/CustomAlertView.h"

namespace {

struct Removal {
    QString question;
    QString done;
};

Removal removalTexts(bool watermark)
{
    return watermark ? Removal{QStringLiteral("Are you sure you want to remove the watermark?"), QStringLiteral("Watermark removed")}
                     : Removal{QStringLiteral("Do you want to remove the background you have added to the document?"),
                               QStringLiteral("Background removed")};
}

}  // namespace

void ZQMainViewController::removeWatermark()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown)
        return;
    if (!TPDFDocumentMarks::watermarks(shown)) {
        ZQAlertTool::runModel(ZQAlertTool::Warning,
                              appLocalizedString(QStringLiteral(
                                  "Could not find a removable watermark in this document. If you see a watermark, it was "
                                  "not added with OrloPDF and therefore cannot be detected.")),
                              QString(), {appLocalizedString(QStringLiteral("Confirm"))}, [](int) {});
        return;
    }
    removeMarks(true);
}

void ZQMainViewController::removeBackground()
{
    if (listView() && listView()->document())
        removeMarks(false);
}

void ZQMainViewController::removeMarks(bool watermark)
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    if (!shown->allowsDocumentChanges()
        && checkPermissionThen(PermissionKind::documentChanges, [this, alive, watermark](bool granted, const QString&) {
               if (granted && !alive.expired())
                   removeMarks(watermark);
           }))
        return;
    const Removal texts = removalTexts(watermark);
    ZQAlertTool::runModel(
        ZQAlertTool::Warning, appLocalizedString(texts.question), QString(),
        {appLocalizedString(QStringLiteral("Delete")), appLocalizedString(QStringLiteral("Cancel"))},
        [this, alive, watermark, texts, weak = std::weak_ptr<TPDFDocument>(shown)](int answer) {
            const std::shared_ptr<TPDFDocument> document = weak.lock();
            TPDFListView* pages = alive.expired() ? nullptr : listView();
            if (answer != ZQAlertTool::kFirstButton || !document || !pages || pages->document() != document)
                return;
            leaveContentEditingForMarks();
            TPDFPageStates before = document->currentPageStates();
            bool removed = false;
            if (watermark) {
                for (const auto& mark : TPDFDocumentMarks::watermarks(document).value_or(
                         std::vector<std::shared_ptr<TPDFWatermark>>{}))
                    removed = TPDFDocumentMarks::removeWatermark(document, mark) || removed;
            } else if (const auto background = TPDFDocumentMarks::background(document)) {
                removed = background->clear();
                document->refreshPageData();
            }
            if (!removed) {
                ZQAlertTool::runModel(ZQAlertTool::Critical,
                                      appLocalizedString(QStringLiteral("The mark could not be removed from the document.")),
                                      QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
                return;
            }
            recordMarkChange(std::move(before), appLocalizedString(watermark ? QStringLiteral("Remove Watermark")
                                                                             : QStringLiteral("Remove Background")));
            CustomAlertView::showToast(texts.done, pages);
        });
}
