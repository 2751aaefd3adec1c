/*
 * Shows one reply and lets its text be edited in place. A model comes in through
 * setAnnotationReplyModel(), its facts pass through showFacts() into the labels, and
 * reloadContentEditView() then swaps the text label for the editor according to the model's
 * isReplyEditing. Buttons and text area report back here; the view updates the model's editing
 * state and heights first, then tells its delegate. The text label is the source the editor is
 * refilled from, so an accepted edit has to reach the label before the next reload.
 */
#include "sidebar/annotationlist/ZQAnnotationListReplyView.h"

#include "annotations/list/ZQAnnotationReplyModel.h"
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"
#include "sidebar/annotationlist/ZQAnnotationListRowFacts.h"
#include "sidebar/annotationlist/ZQAnnotationListText.h"
#include "controls/ComponentButton.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "annotations/TPDFAnnotation.h"
#include "queues/CTaskQueueManager.h"

#include <QLabel>
#include <QMouseEvent>

ZQAnnotationListReplyView::ZQAnnotationListReplyView(QWidget* parent)
    : QWidget(parent)
{
    contendView = new QWidget(this);
    authorLabel = new QLabel(contendView);
    timeLabel = new QLabel(contendView);
    timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    infoLabel = new QLabel(contendView);
    infoLabel->setWordWrap(true);
    infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Holds the editor, so showing or hiding this one widget switches the whole editing area.
    editBGView = new QWidget(contendView);
    editBGView->hide();
    contentEditView = new ZQAnnotItemEditBaseView(editBGView);
    contentEditView->editTextarea->delegate = this;
    contentEditView->editCancelBtn->setTarget(this, [this](ComponentButton* b) { componentButtonAction(b); });
    contentEditView->editConfirmBtn->setTarget(this, [this](ComponentButton* b) { componentButtonAction(b); });
    setUpUI();
}

void ZQAnnotationListReplyView::setUpUI()
{
    ZQAnnotationListText::style(authorLabel, QStringLiteral("mac/body-s-medium"), QStringLiteral("colorText/1"));
    ZQAnnotationListText::style(timeLabel, QStringLiteral("mac/body-xs-regular"), QStringLiteral("colorText/3"));
    ZQAnnotationListText::style(infoLabel, QStringLiteral("mac/body-s-regular"), QStringLiteral("colorText/2"));
}

// Facts the caller has already read are shown as they are; a null pointer makes the view read them
// itself through the task queue.
void ZQAnnotationListReplyView::setAnnotationReplyModel(const std::shared_ptr<ZQAnnotationReplyModel>& model,
                                                         const ZQAnnotationListReplyFacts* facts)
{
    m_model = model;
    if (facts)
        showFacts(*facts);
    else
        reloadData();
}

void ZQAnnotationListReplyView::reloadData()
{
    const auto reply = m_model ? m_model->annotation : nullptr;
    ZQAnnotationListReplyFacts facts;
    // The engine reads in one task.
    if (reply)
        CTaskQueueManager::sharedManager()->submitSyncTask([&] {
            facts = ZQAnnotationListReplyFacts::read(*reply);
        });
    showFacts(facts);
}

void ZQAnnotationListReplyView::showFacts(const ZQAnnotationListReplyFacts& facts)
{
    const bool shown = m_model && m_model->annotation;
    authorLabel->setText(facts.author);
    timeLabel->setText(shown ? ZQAnnotationListText::timeText(facts.modified) : QString());
    infoLabel->setText(shown ? facts.contents : QString());
    reloadContentEditView();
    layoutParts();
}

// Brings the widgets in line with isReplyEditing. The editor is refilled from the label in both
// modes, which is how a cancel drops typed text; calling this in the middle of an edit drops it
// too.
void ZQAnnotationListReplyView::reloadContentEditView()
{
    if (!m_model)
        return;
    contentEditView->setText(infoLabel->text());
    if (m_model->isReplyEditing) {
        editBGView->show();
        infoLabel->hide();
        contentEditView->setEditString(appLocalizedString(QStringLiteral("Done")));
        contentEditView->reloadButtonState();
    } else {
        editBGView->hide();
        infoLabel->show();
    }
    // Measured after the refill, so the height belongs to the text now in the editor.
    m_model->editingContentHeight = ZQAnnotationListText::usedTextHeight(contentEditView->editTextarea);
    layoutParts();
}

void ZQAnnotationListReplyView::clearContentEditView()
{
    contentEditView->setText(QString());
}

void ZQAnnotationListReplyView::beginEditingContentEditView()
{
    contentEditView->editTextarea->beginEditing();
}

// Needs a model: both callers check for one first.
void ZQAnnotationListReplyView::confirm()
{
    // Through the delegate the edit is an undo step of the page view's.
    const QString text = contentEditView->text();
    // The contents are set here only when there is no delegate or it returns false; a true return
    // leaves the writing to the delegate.
    if (m_model->annotation && !(delegate && delegate->listReplyViewDidConfirmText(this, text)))
        m_model->annotation->setContents(text);
    m_model->isReplyEditing = false;
    m_model->updateItemHeight();
    setFocus();
    // Has to come before the reload, which copies the label into the editor and would otherwise
    // bring the old text back.
    infoLabel->setText(contentEditView->text());
    reloadContentEditView();
}

void ZQAnnotationListReplyView::componentButtonAction(ComponentButton* sender)
{
    if (!m_model)
        return;
    if (sender == contentEditView->editCancelBtn) {
        // Set before the focus moves, so that an end-of-editing report caused by the move does not
        // confirm the text being cancelled.
        isCancelEditing = true;
        m_model->isReplyEditing = false;
        setFocus();
        reloadContentEditView();
        // Each report may have the row rebuild its replies and drop this view's delegate.
        if (delegate)
            delegate->listReplyViewDidTextareaTextChanged(this);
        if (delegate)
            delegate->listReplyViewDidAnnotationContentsUpdated(this, false);
    } else if (sender == contentEditView->editConfirmBtn) {
        confirm();
        if (delegate)
            delegate->listReplyViewDidAnnotationContentsUpdated(this, true);
    }
}

void ZQAnnotationListReplyView::componentTextareaTextDidChange(ComponentTextarea* textarea)
{
    if (!m_model || textarea != contentEditView->editTextarea)
        return;
    contentEditView->reloadButtonState();
    m_model->editingContentHeight = ZQAnnotationListText::usedTextHeight(textarea);
    // The item height is updated before the delegate hears of the change, so a row that lays
    // itself out in response finds the new value.
    m_model->updateItemHeight();
    if (delegate)
        delegate->listReplyViewDidTextareaTextChanged(this);
}

// Leaving the text area counts as accepting the text, unless a cancel is under way.
void ZQAnnotationListReplyView::componentTextareaTextDidEndEditing(ComponentTextarea* textarea)
{
    if (m_model && textarea == contentEditView->editTextarea) {
        if (!isCancelEditing)
            confirm();
        m_model->isReplyEditing = false;
        m_model->updateItemHeight();
        reloadContentEditView();
        if (delegate)
            delegate->listReplyViewDidAnnotationContentsUpdated(this, true);
        if (delegate)
            delegate->listReplyViewDidTextareaTextDidEndEditing(this);
    }
    // Cleared even when the report was ignored above, so one cancel cannot suppress the confirm of
    // a later edit.
    isCancelEditing = false;
}

void ZQAnnotationListReplyView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && delegate)
        delegate->listReplyViewDidRightMouseUp(this, event);
}

void ZQAnnotationListReplyView::layoutParts()
{
    contendView->setGeometry(rect());
    const int w = width();
    // The name takes its own width plus 8, up to half the view, and the time follows it. With a
    // width of 300 and a name 60 wide, the author gets 68 and the time starts at 76 with 216,
    // ending 8 short of the edge.
    const int authorWidth = std::min(w / 2, authorLabel->fontMetrics().horizontalAdvance(authorLabel->text()) + 8);
    authorLabel->setGeometry(8, 4, authorWidth, 18);
    timeLabel->setGeometry(8 + authorWidth, 4, std::max(0, w - 16 - authorWidth), 18);
    // Label and editor share the area below the first line; under a height of 30 it becomes zero,
    // not negative.
    infoLabel->setGeometry(8, 26, w - 16, std::max(0, height() - 30));
    editBGView->setGeometry(0, 26, w, std::max(0, height() - 30));
    contentEditView->setGeometry(editBGView->rect());
}

void ZQAnnotationListReplyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}
