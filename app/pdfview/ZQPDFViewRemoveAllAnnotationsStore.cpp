/*
 * Empties the pages of a list view's document in one undoable step and puts back what was taken.
 * removeAllAnnotations() and restoreAnnotations() each register the other with the view's undo
 * manager, so undo and redo alternate between them. Each undo carries the list of its own removal,
 * which later removals do not touch. The asking variant reaches the removal only through a queued
 * call, once the answer is 0.
 */
#include "pdfview/ZQPDFViewRemoveAllAnnotationsStore.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/MainQueue.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

// Compares by pointer, so an equal copy of the annotation does not count. A page without an
// annotation list holds nothing.
bool holds(const TPDFPage& page, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    const auto& list = page.annotations();
    return list && std::find(list->begin(), list->end(), annotation) != list->end();
}

}  // namespace

std::vector<std::shared_ptr<TPDFAnnotation>> ZQPDFViewRemoveAllAnnotationsStore::annotations() const
{
    return m_found;
}

void ZQPDFViewRemoveAllAnnotationsStore::removeAllAnnotations(TPDFListView& pdfView)
{
    // A new list instead of clearing the old one: the undo of an earlier removal still shares that
    // one and needs its contents.
    m_entries = std::make_shared<Entries>();
    m_found.clear();
    const auto document = pdfView.document();
    if (!document)
        return;
    for (uint64_t i = 0; i < document->pageCount(); ++i) {
        const auto page = document->pageAtIndex(i);
        if (!page)
            continue;
        // Collected before the page is emptied, so m_found also has the annotations that the page
        // then keeps and that never reach m_entries.
        for (const auto& annotation : page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
            if (annotation)
                m_found.push_back(annotation);
        for (auto& entry : page->removeAllAnnotations())
            m_entries->push_back(std::move(entry));
    }
    // A removed annotation is no longer selected.
    TPDFListView::AnnotationList kept;
    for (const auto& active : pdfView.activeAnnotations())
        if (active && active->page() && holds(*active->page(), active))
            kept.push_back(active);
    // kept is a subset of the active ones, so a different size is enough to tell that something
    // dropped out. With 3 active and 1 kept the selection is updated; with 3 and 3 it is left
    // alone.
    if (kept.size() != pdfView.activeAnnotations().size())
        pdfView.updateActiveAnnotations(kept);
    pdfView.setNeedsDisplayForVisiblePages();
    const std::weak_ptr<ZQPDFViewRemoveAllAnnotationsStore> weak = weak_from_this();
    // The undo holds this list itself and does not read m_entries later, which by then may belong
    // to another removal.
    const std::shared_ptr<Entries> entries = m_entries;
    QPointer<TPDFListView> view(&pdfView);
    // The undo manager may keep this longer than the store or the view lives; with either gone the
    // step does nothing.
    pdfView.undoManager().registerUndo(this, [weak, entries, view] {
        if (auto store = weak.lock(); store && view)
            store->restoreAnnotations(*view, entries);
    });
}

void ZQPDFViewRemoveAllAnnotationsStore::restoreAnnotations(TPDFListView& pdfView, const std::shared_ptr<Entries>& entries)
{
    // The last one removed goes back first: each then finds the page as its removal left it.
    static const Entries none;
    const Entries& removed = entries ? *entries : none;
    for (auto entry = removed.rbegin(); entry != removed.rend(); ++entry) {
        const auto page = entry->annotation ? entry->annotation->page() : nullptr;
        if (page)
            page->restoreAnnotation(entry->annotation, entry->places);
    }
    pdfView.setNeedsDisplayForVisiblePages();
    // Only undoing the latest removal resets what the store reports. After two removals, the
    // second undo step finds another list here and changes neither field.
    if (entries == m_entries) {
        m_entries = std::make_shared<Entries>();
        m_found.clear();
    }
    const std::weak_ptr<ZQPDFViewRemoveAllAnnotationsStore> weak = weak_from_this();
    QPointer<TPDFListView> view(&pdfView);
    // Redo does not replay the old entries: it removes afresh from the pages as they then are, and
    // so registers a new undo with a new list.
    pdfView.undoManager().registerUndo(this, [weak, view] {
        if (auto store = weak.lock(); store && view)
            store->removeAllAnnotations(*view);
    });
}

void ZQPDFViewRemoveAllAnnotationsStore::removeAllAnnotationsAfterAsking(TPDFListView& pdfView, const Question& question)
{
    const QString message = appLocalizedString(kRemoveAllMessage);
    const QStringList buttons = {appLocalizedString(QStringLiteral("Yes")), appLocalizedString(QStringLiteral("No"))};
    int answer = -1;
    if (question) {
        answer = question(message, buttons);
    } else {
        QMessageBox alert(QMessageBox::NoIcon, QString(), message, QMessageBox::NoButton);
        alert.setWindowModality(Qt::ApplicationModal);
        QPushButton* yes = alert.addButton(buttons[0], QMessageBox::AcceptRole);
        alert.addButton(buttons[1], QMessageBox::RejectRole);
        alert.setDefaultButton(yes);
        alert.exec();
        // Closing the alert by any way other than the first button counts as "No".
        answer = alert.clickedButton() == yes ? 0 : 1;
    }
    if (answer != 0)
        return;
    const std::weak_ptr<ZQPDFViewRemoveAllAnnotationsStore> weak = weak_from_this();
    QPointer<TPDFListView> view(&pdfView);
    // The view may be destroyed before the queued call runs, hence the guarded pointers instead of
    // the reference.
    orlo::MainQueue::async([weak, view] {
        if (auto store = weak.lock(); store && view)
            store->removeAllAnnotations(*view);
    });
}
