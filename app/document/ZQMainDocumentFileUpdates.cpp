#include "document/ZQMainDocument.h"

#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "shell/SKFileUpdateChecker.h"

#include <QWidget>

// The checker's view of a main document.
class ZQDocumentFileWatch : public SKFileUpdateChecker::Document {
public:
    explicit ZQDocumentFileWatch(ZQMainDocument& document) : m_document(document), checker(this) {}

    QString fileURL() const override { return m_document.fileURL(); }
    QString fileType() const override { return m_document.fileType(); }
    bool isDocumentEdited() const override { return m_document.isDocumentEdited(); }
    QWidget* windowForSheet() const override
    {
        return const_cast<QWidget*>(static_cast<const QWidget*>(m_document.windowForSheet()));
    }
    bool revertToContentsOfURL(const QString& path, const QString& type, QString* error) override
    {
        orlo::DocumentError failure;
        if (m_document.revertToContentsOfURL(path, type, &failure))
            return true;
        if (error)
            *error = failure.code == 3072 ? QString() : failure.message;
        return false;
    }

private:
    ZQMainDocument& m_document;

public:
    SKFileUpdateChecker checker;
};

void ZQMainDocument::startWatchingFile()
{
    if (fileURL().isEmpty())
        return;
    if (!m_fileWatch)
        m_fileWatch = std::make_shared<ZQDocumentFileWatch>(*this);
    m_fileWatch->checker.didUpdateFromURL(fileURL());
    m_fileWatch->checker.setEnabled(true);
    m_fileWatch->checker.reset();
}

SKFileUpdateChecker* ZQMainDocument::fileUpdateChecker() const
{
    return m_fileWatch ? &m_fileWatch->checker : nullptr;
}

void ZQMainDocument::willWriteOwnFile()
{
    if (m_fileWatch)
        m_fileWatch->checker.pauseForOwnWrite();
}

void ZQMainDocument::didWriteOwnFile(bool written)
{
    if (!m_fileWatch)
        return;
    if (written)
        m_fileWatch->checker.didUpdateFromURL(fileURL());
    else
        m_fileWatch->checker.resumeAfterOwnWrite();
}

bool ZQMainDocument::revertToContentsOfURL(const QString& path, const QString& type, orlo::DocumentError* error)
{
    if (!readFromURL(path, type, error))
        return false;
    const std::shared_ptr<TPDFDocument> reread = std::exchange(m_openedPDF, nullptr);
    if (!m_mainViewController || !reread)
        return true;
    // What was read is another open of the file: a locked one asks the keyring again.
    m_keychainAsked = false;
    tryToUnlockDocument(reread);
    // The same page view shows what was read, so the toolbars, banners and panes that hold it
    // follow; its load tells the tab as the first one did. What could be undone belonged to the
    // document that is gone.
    m_mainViewController->setDocument(reread);
    if (TPDFListView* view = m_mainViewController->listView()) {
        view->updateActiveAnnotations({});
        view->undoManager().removeAllActions();
        view->setDocument(reread);
        m_mainViewController->documentWasReread();
    } else {
        ZQDocumentPageView::attach(*m_mainViewController);
    }
    return true;
}
