/*
 * Connects the shell's general document handling to ZQMainDocument. install puts two objects in
 * place: the page target through which bookmarks reach pages, and the kind that the shared
 * document controller works with. The kind keeps no state; its methods pass each request to a
 * static function of ZQMainDocument or, after a cast, to the document handed in.
 */
#include "document/ZQMainDocumentKind.h"

#include "bookmarks/ZQBookmark.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQReadingPosition.h"
#include "shell/ZQDocumentController.h"

#include <algorithm>
#include <cstdint>

namespace {

// Every document the kind is handed is one it made.
ZQMainDocument& mainDocument(orlo::Document& document) { return dynamic_cast<ZQMainDocument&>(document); }

// A bookmark's page: gone to in an open document, and remembered as the reading position of a
// file about to open, which opens there once its pages are laid out.
class ZQMainDocumentPageTarget : public ZQBookmark::PageTarget {
public:
    void showPage(const std::shared_ptr<orlo::Document>& opened, uint64_t pageIndex) override
    {
        const auto document = std::dynamic_pointer_cast<ZQMainDocument>(opened);
        // Bookmarks count pages from zero and setPageNumber from one, so index 4 shows page 5. A
        // document of another class, or one without a view controller, is left as it is.
        if (const std::shared_ptr<ZQMainViewController> controller = document ? document->mainViewControllerObject() : nullptr)
            controller->setPageNumber(pageIndex + 1);
    }

    void rememberPage(const QString& path, uint64_t pageIndex) override
    {
        // The stored position is loaded first so that saving changes only its page index; a path
        // with none starts from zeros.
        ZQReadingPosition position = ZQReadingPosition::load(path).value_or(ZQReadingPosition{0, 0});
        // Clamped before the cast, since a larger unsigned index would turn negative.
        position.pageIndex = int64_t(std::min<uint64_t>(pageIndex, uint64_t(INT64_MAX)));
        ZQReadingPosition::save(path, position);
    }
};

}  // namespace

std::shared_ptr<orlo::Document> ZQMainDocumentKind::makeDocument() const { return ZQMainDocument::create(); }

std::optional<orlo::DocumentError> ZQMainDocumentKind::errorBeforeOpening(const QString& path) const
{
    if (const std::optional<ZQMainDocument::OpenFailure> failure = ZQMainDocument::failureBeforeOpening(path))
        return ZQMainDocument::openError(path, *failure);
    return std::nullopt;
}

orlo::DocumentError ZQMainDocumentKind::damagedFileError(const QString& path) const
{
    return ZQMainDocument::openError(path, ZQMainDocument::OpenFailure::Damaged);
}

void ZQMainDocumentKind::readInBackground(orlo::Document& document, ReadCompletion completion) const
{
    mainDocument(document).readFromURLInBackground(std::move(completion));
}

void ZQMainDocumentKind::setLoadingTabShown(orlo::Document& document, bool shown) const
{
    if (shown)
        mainDocument(document).showLoadingTab();
    else
        mainDocument(document).removeLoadingTab();
}

void ZQMainDocumentKind::setNewCreated(orlo::Document& document, bool created) const
{
    // A pointer cast, unlike the reference cast in mainDocument: another class is passed over
    // here, where mainDocument would throw std::bad_cast.
    if (auto* main = dynamic_cast<ZQMainDocument*>(&document))
        main->setIsNewCreated(created);
}

QString ZQMainDocumentKind::extensionForType(const QString& type) const { return ZQMainDocument::extensionForType(type); }

bool ZQMainDocumentKind::install()
{
    // The page target is replaced even if the controller is then refused; the result speaks only
    // for the controller.
    ZQBookmark::setPageTarget(std::make_shared<ZQMainDocumentPageTarget>());
    return ZQDocumentController::install(std::make_shared<ZQMainDocumentKind>());
}
