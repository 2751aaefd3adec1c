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

// Reply chains deeper than this are not followed (a file may loop them).
constexpr int kMaxReplyDepth = 64;

void gatherReplies(const TPDFAnnotation& annotation, int depth, std::vector<std::shared_ptr<TPDFAnnotation>>& out)
{
    if (depth >= kMaxReplyDepth)
        return;
    for (const auto& reply : annotation.replyAnnotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})) {
        if (!reply)
            continue;
        out.push_back(reply);
        gatherReplies(*reply, depth + 1, out);
    }
}

bool holds(const TPDFPage& page, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    const auto& list = page.annotations();
    return list && std::find(list->begin(), list->end(), annotation) != list->end();
}

}  // namespace

std::vector<std::shared_ptr<TPDFAnnotation>> ZQPDFViewRemoveAllAnnotationsStore::annotations() const
{
    std::vector<std::shared_ptr<TPDFAnnotation>> list;
    for (const Entry& entry : *m_entries)
        list.push_back(entry.annotation);
    return list;
}

void ZQPDFViewRemoveAllAnnotationsStore::removeAllAnnotations(TPDFListView& pdfView)
{
    m_entries = std::make_shared<Entries>();
    const auto document = pdfView.document();
    if (!document)
        return;
    for (uint64_t i = 0; i < document->pageCount(); ++i) {
        const auto page = document->pageAtIndex(i);
        if (!page)
            continue;
        for (const auto& annotation : page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})) {
            if (!annotation)
                continue;
            Entry entry{annotation, {}};
            gatherReplies(*annotation, 0, entry.replies);
            m_entries->push_back(std::move(entry));
        }
        page->removeAllAnnotations();
    }
    // A removed annotation is no longer selected.
    TPDFListView::AnnotationList kept;
    for (const auto& active : pdfView.activeAnnotations())
        if (active && active->page() && holds(*active->page(), active))
            kept.push_back(active);
    if (kept.size() != pdfView.activeAnnotations().size())
        pdfView.updateActiveAnnotations(kept);
    pdfView.setNeedsDisplayForVisiblePages();
    const std::weak_ptr<ZQPDFViewRemoveAllAnnotationsStore> weak = weak_from_this();
    const std::shared_ptr<Entries> entries = m_entries;
    QPointer<TPDFListView> view(&pdfView);
    pdfView.undoManager().registerUndo(this, [weak, entries, view] {
        if (auto store = weak.lock(); store && view)
            store->restoreAnnotations(*view, entries);
    });
}

void ZQPDFViewRemoveAllAnnotationsStore::restoreAnnotations(TPDFListView& pdfView, const std::shared_ptr<Entries>& entries)
{
    for (const Entry& entry : entries ? *entries : Entries{}) {
        const auto page = entry.annotation ? entry.annotation->page() : nullptr;
        if (!page || holds(*page, entry.annotation))
            continue;
        page->addAnnotation(entry.annotation);
        if (holds(*page, entry.annotation))
            page->restoreRepliesAndPopups(entry.annotation, entry.replies);
    }
    pdfView.setNeedsDisplayForVisiblePages();
    if (entries == m_entries)
        m_entries = std::make_shared<Entries>();
    const std::weak_ptr<ZQPDFViewRemoveAllAnnotationsStore> weak = weak_from_this();
    QPointer<TPDFListView> view(&pdfView);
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
        answer = alert.clickedButton() == yes ? 0 : 1;
    }
    if (answer != 0)
        return;
    const std::weak_ptr<ZQPDFViewRemoveAllAnnotationsStore> weak = weak_from_this();
    QPointer<TPDFListView> view(&pdfView);
    orlo::MainQueue::async([weak, view] {
        if (auto store = weak.lock(); store && view)
            store->removeAllAnnotations(*view);
    });
}
