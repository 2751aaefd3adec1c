#pragma once

#include "page/TPDFPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TPDFAnnotation;
class TPDFListView;

// Removing every annotation of the open document in one step that undo brings back whole. The
// document tab owns one store; it keeps what the last removal found on the pages.
//
// Each removal keeps a list of its own, and each annotation where it stood with its reply
// thread and pop-up: the page's removal takes those along, and an undo puts them back as they
// were, in their places. Two removals are undone in order, the second first.
class ZQPDFViewRemoveAllAnnotationsStore : public std::enable_shared_from_this<ZQPDFViewRemoveAllAnnotationsStore> {
public:
    // What one removal took from the pages, in the order it took it.
    using Entries = std::vector<TPDFPage::RemovedAnnotation>;

    // Empties every page of the view's document (the page's own rule keeps form fields, links,
    // signatures and drawn signatures) and registers the undo. Nothing without a document.
    void removeAllAnnotations(TPDFListView& pdfView);
    // Puts a removal's annotations back where they stood on their pages, with their replies and
    // pop-ups, unless a page already holds them; registers the redo.
    void restoreAnnotations(TPDFListView& pdfView, const std::shared_ptr<Entries>& entries);

    // The annotations the last removal found, page by page in page order.
    std::vector<std::shared_ptr<TPDFAnnotation>> annotations() const;

    // The document tab's command: asks "Yes" or "No" and, after "Yes", removes on a later turn
    // of the main queue. The question answers the index of the button chosen; without one an
    // application-modal alert asks.
    using Question = std::function<int(const QString& message, const QStringList& buttons)>;
    static inline const QString kRemoveAllMessage =
        QStringLiteral("This will permanently remove all annotations. Are you sure to continue?");
    void removeAllAnnotationsAfterAsking(TPDFListView& pdfView, const Question& question = {});

private:
    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
    std::vector<std::shared_ptr<TPDFAnnotation>> m_found;
};
