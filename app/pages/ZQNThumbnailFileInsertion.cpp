// Inserting files into the page organiser: one run takes the files in order, each at the running
// position, waiting for a password or a conversion where a file needs one, and ends with one
// follow-up that selects every page placed and registers their removal, with what their imports
// brought, as one undo step.

#include "pages/ZQNThumbnailBaseViewController.h"

#include "pages/ZQNOrganiserServices.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "tools/ZQNConvertTool.h"
#include "tools/ZQTools.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// One insertion run. It owns the position and the selection across its waits, so that every
// step, wherever it resumes, places pages after those already placed.
class InsertFilesRun : public std::enable_shared_from_this<InsertFilesRun> {
public:
    InsertFilesRun(ZQNThumbnailBaseViewController& grid, QStringList paths, int64_t position)
        : m_grid(&grid), m_paths(std::move(paths)), m_position(position)
    {
    }

    void handle(qsizetype k)
    {
        if (!m_grid)
            return;
        if (k >= m_paths.size()) {
            finish();
            return;
        }
        const QString path = m_paths[k];
        const QString extension = QFileInfo(path).suffix().toLower();
        if (extension == QLatin1String("pdf")) {
            auto document = TPDFDocument::createWithURL(path);
            if (document && document->pageCount() > 0 && !document->isLocked()) {
                place(document);
                handle(k + 1);
            } else if (document && document->isLocked()) {
                askPassword(k, document);
            } else {
                convert(k);
            }
        } else if (ZQNThumbnailBaseViewController::imageExtensions().contains(extension)) {
            if (m_grid->insertImageFile(path, m_position))
                m_selection.insert(m_position++);
            handle(k + 1);
        } else if (ZQNConvertTool::isOfficeType(extension)) {
            convert(k);
        } else {
            // A file of no kind the organiser takes ends the run with what it placed.
            finish();
        }
    }

private:
    void place(const std::shared_ptr<TPDFDocument>& document)
    {
        const auto& target = m_grid->currentDocument;
        const TPDFDocument::ImportRun run(target, document);
        for (uint64_t i = 0; i < document->pageCount(); ++i) {
            const auto page = document->pageAtIndex(i);
            // Only the pages the kit took count: undo must remove nothing the user had.
            if (page && target && m_position >= 0 && target->insertPageObject(page, uint64_t(m_position), &m_brought))
                m_selection.insert(m_position++);
        }
        ZQNThumbnailManager::manager().keptDocuments.push_back(document);
        if (m_grid->thumbnailBaseViewDelegate)
            m_grid->thumbnailBaseViewDelegate->insertPDFThumbnailViewControlleWithPageEditVC(m_grid, document);
    }

    void askPassword(qsizetype k, const std::shared_ptr<TPDFDocument>& document)
    {
        if (!document->isEncrypted() || document->permissionsStatus() == 2) {
            finish();
            return;
        }
        auto self = shared_from_this();
        auto prompt = m_grid->filePasswordPrompt ? m_grid->filePasswordPrompt : askFilePassword;
        QWidget* window = m_grid->isViewLoaded() ? m_grid->view()->window() : nullptr;
        prompt(window, m_paths[k], kOwnerPasswordKind, [self, k, document](bool ok, const QString& password) {
            if (!ok) {
                self->finish();
                return true;
            }
            if (!document->unlockWithPassword(password))
                return false;
            if (self->m_grid) {
                self->place(document);
                self->handle(k + 1);
            }
            return true;
        });
    }

    void convert(qsizetype k)
    {
        const QString target = uniqueConvertedPath(m_paths[k]);
        if (target.isEmpty()) {
            finish();
            return;
        }
        auto self = shared_from_this();
        ZQNOrganiserServices::shared()->convertToPDF(m_paths[k], target, [self, k](std::optional<QString> made) {
            if (!self->m_grid)
                return;
            auto document = made && QFileInfo(*made).suffix().toLower() == QLatin1String("pdf")
                                ? TPDFDocument::createWithURL(*made)
                                : nullptr;
            if (!document || document->isLocked() || document->pageCount() == 0) {
                self->finish();
                return;
            }
            self->place(document);
            self->handle(k + 1);
        });
    }

    void finish()
    {
        if (m_finished || !m_grid)
            return;
        m_finished = true;
        m_grid->didInsertFiles(m_selection, m_brought);
    }

    QPointer<ZQNThumbnailBaseViewController> m_grid;
    QStringList m_paths;
    int64_t m_position = 0;
    std::set<int64_t> m_selection;
    TPDFDocument::ImportedNavigation m_brought;
    bool m_finished = false;
};

}  // namespace

bool ZQNThumbnailBaseViewController::insertFiles(const QStringList& paths, int64_t fileIndex, int64_t destination)
{
    if (!currentDocument || fileIndex < 0 || fileIndex >= paths.size())
        return false;
    const int64_t at = std::clamp<int64_t>(destination, 0, int64_t(currentDocument->pageCount()));
    std::make_shared<InsertFilesRun>(*this, paths, at)->handle(fileIndex);
    return true;
}

bool ZQNThumbnailBaseViewController::insertImageFile(const QString& path, int64_t index)
{
    if (!QFileInfo::exists(path) || !currentDocument || index < 0)
        return false;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || !reader.canRead())
        return false;
    return currentDocument->insertPage(QSizeF(size), path, uint64_t(index));
}
