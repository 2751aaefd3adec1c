/*
 * Provides one shared tool window that shows a thumbnail of a PDF's first page above a title.
 * sharedPreviewPanel() creates it on first use, setPreviewItem() fills it, and
 * makeKeyAndOrderFront() brings it up.
 */
#include "bookmarks/ZQQuickLookPanel.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The pointer turns null when the panel is destroyed, so the next request makes a new one.
QPointer<ZQQuickLookPanel>& panel()
{
    static QPointer<ZQQuickLookPanel> shared;
    return shared;
}
}  // namespace

bool ZQQuickLookPanel::sharedPreviewPanelExists() { return !panel().isNull(); }

ZQQuickLookPanel* ZQQuickLookPanel::sharedPreviewPanel()
{
    if (!panel())
        panel() = new ZQQuickLookPanel;
    return panel();
}

ZQQuickLookPanel::ZQQuickLookPanel() : QWidget(nullptr, Qt::Tool), m_picture(new QLabel(this)), m_title(new QLabel(this))
{
    // An open panel does not keep the program running after the last ordinary window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(appLocalizedString(QStringLiteral("Quick Look")));
    auto* layout = new QVBoxLayout(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(280, 360);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_title);
}

void ZQQuickLookPanel::setPreviewItem(const QString& path, const QString& title)
{
    m_path = path;
    // Reset first, so a missing, locked or empty document clears the previous picture. An empty
    // title falls back to the file name: "/a/b.pdf" shows "b.pdf".
    m_image = QImage();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
        if (document && !document->isLocked() && document->pageCount() > 0)
            if (const std::shared_ptr<TPDFPage> page = document->pageAtIndex(0))
                m_image = page->thumbnailOfSize(QSizeF(280, 360));
    }
    m_picture->setPixmap(m_image.isNull() ? QPixmap() : QPixmap::fromImage(m_image));
    m_title->setText(title.isEmpty() ? QFileInfo(path).fileName() : title);
}

void ZQQuickLookPanel::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}
