// Taking the watermarks or the background off the pages of the shown document, as one undo step
// of the document after a question; taking off its header and footer or its Bates numbers.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFWatermark.h"
#include "pages/ZQPageTextMarks.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "widgets/CustomAlertView.h"

namespace {

// Holds the wording that differs between the two kinds of mark, so that removeMarks can run one
// flow for both. The strings are the English source texts, and the question is translated where it
// is shown.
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

// What the document has none of that the command could take off; a mark made by another program
// is not found.
enum class Missing { watermark, headerFooter, bates };

// The alert has a single button and its answer is ignored, because there is nothing to decide: the
// callers return right after it.
void sayNoneFound(Missing kind)
{
    const QString message =
        kind == Missing::watermark
            ? QStringLiteral("Could not find a removable watermark in this document. If you see a watermark, it was "
                             "not added with OrloPDF and therefore cannot be detected.")
        : kind == Missing::headerFooter
            ? QStringLiteral("Could not find a removable header or footer in this document. If you see a header or "
                             "footer, it was not added with OrloPDF and therefore cannot be detected.")
            : QStringLiteral("Could not find removable Bates numbers in this document. If you see Bates numbers, they "
                             "were not added with OrloPDF and therefore cannot be detected.");
    ZQAlertTool::runModel(ZQAlertTool::Warning, appLocalizedString(message), QString(),
                          {appLocalizedString(QStringLiteral("Confirm"))}, [](int) {});
}

void sayNotRemoved()
{
    ZQAlertTool::runModel(ZQAlertTool::Critical,
                          appLocalizedString(QStringLiteral("The mark could not be removed from the document.")),
                          QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
}

}  // namespace

void ZQMainViewController::removeWatermark()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown)
        return;
    // The lookup comes before the permission check and the question in removeMarks, so a document
    // without watermarks gets only the notice. An empty optional is what counts as none here.
    if (!TPDFDocumentMarks::watermarks(shown)) {
        sayNoneFound(Missing::watermark);
        return;
    }
    removeMarks(true);
}

void ZQMainViewController::removeHeaderFooter()
{
    removePageTexts(false);
}

void ZQMainViewController::removeBates()
{
    removePageTexts(true);
}

void ZQMainViewController::removePageTexts(bool bates)
{
    const std::shared_ptr<TPDFDocument> shown = document();
    // While a mark edit mode is open this does nothing, without a message: that mode works on its
    // own copy, made before the removal.
    if (m_markEditMode || !shown)
        return;
    // Nothing to take off is said, and leaves the document, its history and content editing
    // as they are.
    if (!ZQPageTextMarks::has(shown, bates)) {
        sayNoneFound(bates ? Missing::bates : Missing::headerFooter);
        return;
    }
    leaveContentEditingForMarks();
    // Must come after content editing has ended and before clear(): taken earlier, the states
    // would miss the last text edits, and taken later, Undo would have nothing to bring back.
    TPDFDocument::PageStates before = shown->currentPageStates();
    if (!ZQPageTextMarks::clear(shown, bates)) {
        sayNotRemoved();
        return;
    }
    recordMarkChange(std::move(before), appLocalizedString(bates ? QStringLiteral("Remove Bates Numbers")
                                                                 : QStringLiteral("Remove Header & Footer")));
}

void ZQMainViewController::removeBackground()
{
    if (listView() && listView()->document())
        removeMarks(false);
}

// Runs in up to three stages: permission, question, removal. The first two may answer later
// through callbacks, so the removal itself sits in the last lambda and looks everything up again.
void ZQMainViewController::removeMarks(bool watermark)
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown)
        return;
    // The callbacks capture this as a bare pointer. The weak flag tells them whether the tab still
    // exists before they touch it.
    const std::weak_ptr<bool> alive = m_alive;
    // When checkPermissionThen returns true it has taken over, and this call ends. A granted
    // answer starts removeMarks again from the top, so the shown document is fetched anew.
    if (!shown->allowsDocumentChanges()
        && checkPermissionThen(PermissionKind::documentChanges, [this, alive, watermark](bool granted, const QString&) {
               if (granted && !alive.expired())
                   removeMarks(watermark);
           }))
        return;
    const Removal texts = removalTexts(watermark);
    // The document is captured weakly, so an open question does not keep a closed document alive.
    ZQAlertTool::runModel(
        ZQAlertTool::Warning, appLocalizedString(texts.question), QString(),
        {appLocalizedString(QStringLiteral("Delete")), appLocalizedString(QStringLiteral("Cancel"))},
        [this, alive, watermark, texts, weak = std::weak_ptr<TPDFDocument>(shown)](int answer) {
            const std::shared_ptr<TPDFDocument> document = weak.lock();
            // The flag is tested before listView(), which needs a living tab. The next check then
            // drops the answer if another document is shown by now.
            TPDFListView* pages = alive.expired() ? nullptr : listView();
            if (answer != ZQAlertTool::kFirstButton || !document || !pages || pages->document() != document)
                return;
            leaveContentEditingForMarks();
            TPDFPageStates before = document->currentPageStates();
            bool removed = false;
            if (watermark) {
                // The call stands left of || on purpose: with the operands swapped, the first
                // success would skip the remaining watermarks. The loop walks a vector of its own,
                // so removing marks does not disturb it.
                for (const auto& mark : TPDFDocumentMarks::watermarks(document).value_or(
                         std::vector<std::shared_ptr<TPDFWatermark>>{}))
                    removed = TPDFDocumentMarks::removeWatermark(document, mark) || removed;
            } else if (const auto background = TPDFDocumentMarks::background(document)) {
                removed = background->clear();
                document->refreshPageData();
            }
            // One success is enough: if one of three watermarks comes off, the change is still
            // recorded and can be undone. A background that is not found also ends here, as
            // removed stays false.
            if (!removed) {
                sayNotRemoved();
                return;
            }
            recordMarkChange(std::move(before), appLocalizedString(watermark ? QStringLiteral("Remove Watermark")
                                                                             : QStringLiteral("Remove Background")));
            CustomAlertView::showToast(texts.done, pages);
        });
}
