// TPDFView's in-place editors of free texts and form fields, and the refresh of the platform
// copy after edits.

#include "view/TPDFView.h"

#include "annotations/TPDFAnnotationReference.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "editors/TPDFChoiceWidgetComboxView.h"
#include "editors/TPDFChoiceWidgetView.h"
#include "editors/TPDFFreeTextView.h"
#include "editors/TPDFTextFieldView.h"
#include "editors/TPDFTextView.h"
#include "queues/CTaskQueueManager.h"

#include "platform/DispatchQueue.h"
#include "platform/MainQueue.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/UndoManager.h"

#include "core/forms/VTQPDFFieldState.h"

#include <QFile>
#include <QKeyEvent>

#include <algorithm>
#include <set>

// --- editors ---

TPDFFreeTextView* TPDFView::freeTextView() const { return m_freeTextView; }
TPDFTextView* TPDFView::textWidgetView() const { return m_textWidgetView; }
TPDFTextFieldView* TPDFView::textWidgetField() const { return m_textWidgetField; }
TPDFChoiceWidgetView* TPDFView::choiceWidgetView() const { return m_choiceWidgetView; }
TPDFChoiceWidgetComboxView* TPDFView::choiceWidgetDavBoxView() const { return m_choiceWidgetDavBoxView; }

// Finds the visible cell that shows the page, so that an editor can be placed in it. If there is
// none, it scrolls the page into view and looks once more. The result can still be null, and
// callers must check it.
TPDFPageView* TPDFView::editorPageViewForPage(const std::shared_ptr<TPDFPage>& page)
{
    if (!page || !m_document || !m_scrollView)
        return nullptr;
    // UINT64_MAX means that the page does not belong to this document, so there is nothing to
    // scroll to.
    const uint64_t index = m_document->indexForPage(page);
    if (index == UINT64_MAX)
        return nullptr;
    auto find = [&]() -> TPDFPageView* {
        for (TPDFScrollViewCell* cell : m_scrollView->visibleCells())
            if (auto* pageView = qobject_cast<TPDFPageView*>(cell))
                if (pageView->page() == page || uint64_t(pageView->pageIndex()) == index)
                    return pageView;
        return nullptr;
    };
    if (TPDFPageView* pageView = find())
        return pageView;
    m_scrollView->scrollIndexToVisible(int64_t(index), false);
    return find();
}

// Opens the free text editor over the annotation's page. The host cell is looked up before the
// open editor is committed, so when no cell can be found the editor already open stays as it is.
void TPDFView::editAnnotationFreeText(const std::shared_ptr<TPDFFreeTextAnnotation>& annotation)
{
    if (!annotation)
        return;
    TPDFPageView* host = editorPageViewForPage(annotation->page());
    if (!host)
        return;
    commitEditAnnotationFreeText(nullptr);
    auto* editor = new TPDFFreeTextView(host);
    editor->setPdfView(this);
    editor->setFreeText(annotation);
    m_freeTextView = editor;
    // The signal of an editor that was already replaced must not clear the pointer to its
    // successor, hence the comparison with the captured editor.
    connect(editor, &TPDFEditorHost::editorRemoved, this, [this, editor] {
        if (m_freeTextView == editor)
            m_freeTextView = nullptr;
    });
    editor->showInPageView(host, true);
}

// Guards the forwarding methods below: true means that m_freeTextView is set and edits exactly
// this annotation, so they can dereference it without a check of their own. A null annotation
// fails the cast and gives false.
bool TPDFView::isEditWithCurrentFreeText(const std::shared_ptr<TPDFAnnotation>& annotation) const
{
    return std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(annotation) && m_freeTextView &&
           m_freeTextView->freeText() == annotation;
}

// Closes whichever free text editor is open; the argument is ignored, so callers may pass null.
void TPDFView::commitEditAnnotationFreeText(const std::shared_ptr<TPDFAnnotation>&)
{
    if (TPDFFreeTextView* editor = m_freeTextView) {
        // The member is cleared before the removal, so that code run by the removal already sees
        // no open editor and a nested call does nothing.
        m_freeTextView = nullptr;
        editor->removeFromSuperview();
    }
}

// Like the setters that follow, this passes the change to the open editor alone. When another
// annotation or none is being edited, the call has no effect.
void TPDFView::updateAnnotationFreeTextBounds(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (isEditWithCurrentFreeText(annotation))
        m_freeTextView->updateAnnotationFreeTextBounds(annotation);
}

void TPDFView::updateAnnotationFreeTextFont(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (isEditWithCurrentFreeText(annotation))
        m_freeTextView->updateAnnotationFreeTextFont(annotation);
}

void TPDFView::setEditAnnotationFreeTextBackgroundColor(const std::optional<QColor>& color,
                                                        const std::shared_ptr<TPDFAnnotation>& freeText)
{
    if (isEditWithCurrentFreeText(freeText))
        m_freeTextView->setEditAnnotationFreeTextBackgroundColor(color);
}

void TPDFView::setEditAnnotationFreeTextColor(const std::optional<QColor>& color, const std::shared_ptr<TPDFAnnotation>& freeText)
{
    if (isEditWithCurrentFreeText(freeText))
        m_freeTextView->setEditAnnotationFreeTextColor(color);
}

void TPDFView::setEditAnnotationFreeTextBorderColor(const std::optional<QColor>& color,
                                                    const std::shared_ptr<TPDFAnnotation>& freeText)
{
    if (isEditWithCurrentFreeText(freeText))
        m_freeTextView->setEditAnnotationFreeTextBorderColor(color);
}

void TPDFView::setEditAnnotationFreeTextBorder(const TPDFBorder& border, const std::shared_ptr<TPDFAnnotation>& freeText)
{
    if (isEditWithCurrentFreeText(freeText))
        m_freeTextView->setEditAnnotationFreeTextBorder(border);
}

void TPDFView::setEditAnnotationFreeAlignment(int64_t alignment, const std::shared_ptr<TPDFAnnotation>& freeText)
{
    if (isEditWithCurrentFreeText(freeText))
        m_freeTextView->setEditAnnotationFreeAlignment(alignment);
}

namespace {

// Keeps the view's reference to an editor until the editor leaves by itself.
template <class Editor>
void track(TPDFView* view, QPointer<Editor>& slot, Editor* editor)
{
    // The lambda holds the slot by reference, so the slot must be a member of the view and not a
    // local variable. The view is also the connection's context object, which ends the connection
    // when the view is destroyed.
    slot = editor;
    QObject::connect(editor, &TPDFEditorHost::editorRemoved, view, [&slot, editor] {
        if (slot == editor)
            slot = nullptr;
    });
}

}  // namespace

// Opens a multi-line or a single-line editor, depending on the field. Unlike the free text case,
// the open form editors are committed before the host is checked, so they close even when the new
// editor finds no cell.
void TPDFView::editAnnotationTextWidget(const std::shared_ptr<TPDFTextWidgetAnnotation>& widget)
{
    if (!widget)
        return;
    TPDFPageView* host = editorPageViewForPage(widget->page());
    commitEditFormText();
    if (!host)
        return;
    if (widget->isMultiline()) {
        auto* editor = new TPDFTextView(host);
        editor->setPdfView(this);
        editor->setWidget(widget);
        track(this, m_textWidgetView, editor);
        editor->showInPageView(host, true);
        editor->setVerticallyResizable(widget->isScrollFlag());
    } else {
        auto* editor = new TPDFTextFieldView(host);
        editor->setWidget(widget);
        editor->setPdfView(this);
        track(this, m_textWidgetField, editor);
        editor->showInPageView(host, true);
    }
}

// Replaces an open choice editor of either kind with a new one for this field. Text field editors
// are not closed here: a caller that may have one open commits it first, as editNextField does.
void TPDFView::editAnnotationChoiceWidget(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget)
{
    if (!widget)
        return;
    TPDFPageView* host = editorPageViewForPage(widget->page());
    for (TPDFEditorHost* open : {static_cast<TPDFEditorHost*>(m_choiceWidgetView.data()),
                                 static_cast<TPDFEditorHost*>(m_choiceWidgetDavBoxView.data())})
        if (open)
            open->hide();
    if (TPDFChoiceWidgetView* open = m_choiceWidgetView) {
        m_choiceWidgetView = nullptr;
        open->removeFromSuperview();
    }
    if (TPDFChoiceWidgetComboxView* open = m_choiceWidgetDavBoxView) {
        m_choiceWidgetDavBoxView = nullptr;
        open->removeFromSuperview();
    }
    // By now the earlier choice editors are gone, so a missing host leaves no choice editor open.
    if (!host)
        return;
    auto* editor = new TPDFChoiceWidgetView(host);
    editor->setPdfView(this);
    editor->setWidget(widget);
    track(this, m_choiceWidgetView, editor);
    editor->showInPageView(host, widget->isListChoice(), true);
}

void TPDFView::editAnnotationChoiceWidgetInComboBox(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget)
{
    if (!widget)
        return;
    TPDFPageView* host = editorPageViewForPage(widget->page());
    // All form editors are closed here, the text ones included, which editAnnotationChoiceWidget
    // does not do.
    commitEditFormText();
    if (!host)
        return;
    auto* editor = new TPDFChoiceWidgetComboxView(host);
    editor->setPdfView(this);
    editor->setWidget(widget);
    track(this, m_choiceWidgetDavBoxView, editor);
    editor->showInPageView(host, true);
}

// Covers the four form field editors. An open free text editor does not count; it is tracked by
// m_freeTextView alone.
bool TPDFView::isEditFormText() const
{
    return m_textWidgetView || m_textWidgetField || m_choiceWidgetView || m_choiceWidgetDavBoxView;
}

// Closes every open form editor. Each slot is emptied before its editor is removed, so
// isEditFormText no longer counts that editor while its removal runs.
void TPDFView::commitEditFormText()
{
    if (TPDFTextView* editor = m_textWidgetView) {
        m_textWidgetView = nullptr;
        editor->removeFromSuperview();
    }
    if (TPDFTextFieldView* editor = m_textWidgetField) {
        m_textWidgetField = nullptr;
        editor->removeFromSuperview();
    }
    if (TPDFChoiceWidgetView* editor = m_choiceWidgetView) {
        m_choiceWidgetView = nullptr;
        editor->removeFromSuperview();
    }
    if (TPDFChoiceWidgetComboxView* editor = m_choiceWidgetDavBoxView) {
        m_choiceWidgetDavBoxView = nullptr;
        editor->removeFromSuperview();
    }
}

namespace {

// Every kit object of a widget of the field, on the loaded pages, is drawn again from its state:
// a radio group's buttons show the state an undo put back. A state of the field tree may have
// changed any button's group and state: all buttons are drawn again.
void dropFieldImages(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFAnnotation>& annotation,
                     const std::shared_ptr<const VTQPDFFieldState>& restored)
{
    auto widget = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(annotation);
    if (!document || !widget)
        return;
    const bool every = restored && restored->HoldsFieldTree();
    const QString name = widget->fieldName();
    for (uint64_t i = 0; i < document->pageCount(); ++i) {
        auto page = document->pageAtIndex(i);
        if (!page || !page->annotations())
            continue;
        for (const auto& other : *page->annotations())
            if (auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(other);
                button && (every || button->fieldName() == name))
                button->setApImage({}, 0);
    }
}

}  // namespace

// Selects the item whose index is the tag. Tags outside the list are ignored: with three items, 0
// to 2 are accepted, -1 and 3 are not.
void TPDFView::choiceWidgetMenuItemClick(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget, int64_t tag)
{
    if (!widget || !widget->items() || tag < 0 || tag >= int64_t(widget->items()->size()))
        return;
    // The state must be read before the selection changes, since it is what undo puts back. The
    // edit is recorded after the appearance is rebuilt, so that the comparison sees the finished
    // change.
    const auto before = widget->editState();
    widget->setSelectItemAtIndex(tag);
    widget->updateAppearanceStream();
    recordAnnotationEdit(widget, before);
    if (auto page = widget->page()) {
        setNeedsDisplayAnnotationViewForPage(page);
        setNeedsDisplayForPage(page);
    }
}

// Turns the button on and brings the rest of its group, found by field name on all pages, in line
// with it. It never turns the given button off, and it records no undo step: toggleButtonWidget
// does that around the call.
void TPDFView::updateStateWithRadioButton(const std::shared_ptr<TPDFButtonWidgetAnnotation>& button)
{
    if (!button || !m_document)
        return;
    if (button->state() == 0)
        button->setState(1);
    const QString fieldName = button->fieldName();
    const QString onState = button->buttonWidgetStateString();
    // With this flag, buttons that share the on-state string switch together. For a group with the
    // strings A, A and B, turning on the first A also turns on the second and turns B off; without
    // the flag, both others go off.
    const bool unison = button->selcetSameNameFlag();
    std::vector<std::shared_ptr<TPDFPage>> shown;
    for (uint64_t i = 0; i < m_document->pageCount(); ++i) {
        auto page = m_document->pageAtIndex(i);
        if (!page || !page->annotations())
            continue;
        for (const auto& annotation : *page->annotations()) {
            auto other = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(annotation);
            if (!other || other->controlType() != 1 || other->fieldName() != fieldName)
                continue;
            // A page with several buttons of the group is listed once, so it is redrawn once at
            // the end.
            if (std::find(shown.begin(), shown.end(), page) == shown.end())
                shown.push_back(page);
            // Turning one button on turns the group's others off in the file already: every
            // button of the group is drawn again from its state.
            other->setApImage({}, 0);
            if (other == button)
                continue;
            // setState is called just where the state differs from the wanted one, so buttons that
            // are already right are not written again.
            const int64_t before = other->state();
            const bool turnOn = unison && other->buttonWidgetStateString() == onState;
            if (turnOn && before == 0)
                other->setState(1);
            else if (!turnOn && before == 1)
                other->setState(0);
        }
    }
    for (const auto& page : shown) {
        setNeedsDisplayAnnotationViewForPage(page);
        setNeedsDisplayForPage(page);
    }
}

// --- edits for undo ---

void TPDFView::recordAnnotationEdit(const std::shared_ptr<TPDFAnnotation>& annotation,
                                    const std::shared_ptr<const VTQPDFFieldState>& before)
{
    // Nothing is registered when the edit changed nothing, so undo has no empty steps.
    // editStateLike takes the present state in the form of the earlier one, so that like is
    // compared with like.
    if (!annotation || !before || TPDFAnnotation::isSameEditState(before, annotation->editStateLike(before)))
        return;
    const auto delegate = m_delegate.lock();
    orlo::UndoManager* undo = delegate ? delegate->PDFViewUndoManager(this) : nullptr;
    // Without a delegate or an undo manager the edit itself stands; it just cannot be undone.
    if (!undo)
        return;
    // The undo step holds a reference that is resolved when it runs, not the annotation itself. If
    // it no longer resolves by then, or the view is gone, the step does nothing.
    const TPDFAnnotationReference reference(annotation);
    const QPointer<TPDFView> self(this);
    undo->beginUndoGrouping();
    undo->registerUndo(this, [reference, self, before] {
        const auto edited = reference.resolve();
        if (!edited || !self)
            return;
        // Read before the restore overwrites it: this is the state that redo must bring back.
        const auto current = edited->editStateLike(before);
        edited->restoreEditState(before);
        dropFieldImages(self->m_document, edited, before);
        if (auto page = edited->page()) {
            self->setNeedsDisplayAnnotationViewForPage(page);
            self->setNeedsDisplayForPage(page);
        }
        // What the undo registers is the redo step.
        self->recordAnnotationEdit(edited, current);
    });
    undo->endUndoGrouping();
}

// Runs several edits inside one undo group; the groups that recordAnnotationEdit opens for each
// edit lie within it. The edits must happen during the call, as the group is closed when the
// function returns. They also run when there is no undo manager.
void TPDFView::recordAnnotationEdits(const std::function<void()>& edits)
{
    const auto delegate = m_delegate.lock();
    orlo::UndoManager* undo = delegate ? delegate->PDFViewUndoManager(this) : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    edits();
    if (undo)
        undo->endUndoGrouping();
}

void TPDFView::commitEditing()
{
    commitEditAnnotationFreeText(nullptr);
    commitEditFormText();
    commitContentEditing();
}

// Lists the fields that Tab can reach, page by page and in each page's tab order. Buttons count
// only with control type 1 or 2; type 0, which runs an action when clicked, is left out.
std::vector<std::shared_ptr<TPDFWidgetAnnotation>> TPDFView::inputFieldsInTabOrder(const std::shared_ptr<TPDFAnnotation>& from) const
{
    std::vector<std::shared_ptr<TPDFWidgetAnnotation>> order;
    if (!m_document)
        return order;
    constexpr int kFlagReadOnly = 1;
    const auto takesInput = [](const std::shared_ptr<TPDFWidgetAnnotation>& widget) {
        if (auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(widget))
            return button->controlType() == 1 || button->controlType() == 2;
        return std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(widget) ||
               std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(widget);
    };
    for (uint64_t i = 0; i < m_document->pageCount(); ++i)
        if (auto page = m_document->pageAtIndex(i))
            for (auto& widget : page->widgetsInTabOrder())
                if (takesInput(widget) &&
                    (widget == from || (!(widget->fieldFlags() & kFlagReadOnly) && !widget->isHidden())))
                    order.push_back(widget);
    return order;
}

// Moves editing from one field to the next or the previous one, wrapping at the ends of the
// document. It returns false, with the open editors untouched, when the field is not in the list
// or has no other to go to.
bool TPDFView::editNextField(const std::shared_ptr<TPDFAnnotation>& from, bool forward)
{
    if (!m_document || !from)
        return false;
    const auto order = inputFieldsInTabOrder(from);
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end() || order.size() < 2)
        return false;
    const size_t here = size_t(at - order.begin());
    // The size is added before the subtraction because size_t cannot go below zero. With five
    // fields, forward from 4 gives 5 % 5 = 0, and backward from 0 gives 4 % 5 = 4.
    const size_t next = forward ? (here + 1) % order.size() : (here + order.size() - 1) % order.size();
    // The open editors are committed before the view moves to the target's page, where the next
    // editor is opened.
    commitEditing();
    const auto target = order[next];
    if (auto page = target->page(); page && m_document)
        goToPageIndex(int64_t(m_document->indexForPage(page)), false);
    const auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(target);
    // For a text or choice field the cast gives null, which takes the keyboard field away from a
    // button that had it; those fields get an editor instead.
    focusFormField(button);
    if (auto text = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(target))
        editAnnotationTextWidget(text);
    else if (auto choice = std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(target))
        editAnnotationChoiceWidget(choice);
    return true;
}

std::shared_ptr<TPDFButtonWidgetAnnotation> TPDFView::focusedButtonWidget() const
{
    return std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(m_keyboardField.lock());
}

// Makes the field the one that receives the view's key presses; null releases it. The view takes
// the Qt focus only when there is a field, so a release does not pull the focus to the view.
void TPDFView::focusFormField(const std::shared_ptr<TPDFWidgetAnnotation>& field)
{
    const auto previous = m_keyboardField.lock();
    m_keyboardField = field;
    // The focus ring is drawn over the page: both pages show the change.
    for (const auto& shown : {previous, field})
        if (auto page = shown ? shown->page() : nullptr)
            setNeedsDisplayForPage(page);
    if (field)
        setFocus(Qt::TabFocusReason);
}

// Moves to the neighbouring button of the same field, wrapping round at the ends, and turns it on.
// The button must not be null, as its field name is read for the comparison.
void TPDFView::chooseNextRadioButton(const std::shared_ptr<TPDFButtonWidgetAnnotation>& button, bool forward)
{
    std::vector<std::shared_ptr<TPDFButtonWidgetAnnotation>> group;
    for (const auto& widget : inputFieldsInTabOrder(button))
        if (auto other = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(widget);
            other && other->controlType() == 1 && other->fieldName() == button->fieldName())
            group.push_back(other);
    const auto at = std::find(group.begin(), group.end(), button);
    if (at == group.end() || group.size() < 2)
        return;
    const size_t here = size_t(at - group.begin());
    const auto target = group[forward ? (here + 1) % group.size() : (here + group.size() - 1) % group.size()];
    // A group may spread over several pages. The view jumps only when the page changes, so
    // stepping within one page leaves the scroll position alone.
    if (auto page = target->page(); page && m_document && page != button->page())
        goToPageIndex(int64_t(m_document->indexForPage(page)), false);
    toggleButtonWidget(target);
    focusFormField(target);
}

// Handles keys for the button or choice field that has the keyboard. False leaves the event to
// keyPressEvent, which then tries the copy, select-all and scrolling keys.
bool TPDFView::keyboardFieldKeyPress(QKeyEvent* event)
{
    const auto field = keyboardField();
    if (!field)
        return false;
    const int key = event->key();
    // The keypad flag is dropped so that keys from the numeric keypad, Enter among them, still
    // count as pressed without modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool up = key == Qt::Key_Up || key == Qt::Key_Left;
    const bool down = key == Qt::Key_Down || key == Qt::Key_Right;
    if (const auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(field)) {
        if (plain && key == Qt::Key_Space)
            toggleButtonWidget(button);
        else if (plain && (up || down) && button->controlType() == 1)
            chooseNextRadioButton(button, down);
        else
            return false;
        event->accept();
        return true;
    }
    const auto choice = std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(field);
    // List boxes and text fields are not operated from here; the rest of the method serves
    // drop-down choices.
    if (!choice || choice->isListChoice())
        return false;
    const bool opens = (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F4)) ||
                       (modifiers == Qt::AltModifier && key == Qt::Key_Down);
    if (opens) {
        focusFormField(nullptr);
        editAnnotationChoiceWidget(choice);
    } else if (plain && (up || down)) {
        const int64_t count = choice->items() ? int64_t(choice->items()->size()) : 0;
        // With nothing selected, -1 stands for no current item, and either arrow then picks the
        // first one.
        const int64_t current = choice->hasSelectedItem() ? choice->selectItemAtIndex() : -1;
        const int64_t next = std::clamp<int64_t>(current < 0 ? 0 : current + (down ? 1 : -1), 0, count - 1);
        // At the last item the down arrow gives the same index again, as does the up arrow at the
        // first, so no edit is made. The key is still accepted and does not scroll the page.
        if (count > 0 && next != current)
            choiceWidgetMenuItemClick(choice, next);
    } else {
        return false;
    }
    event->accept();
    return true;
}

// The common path for clicks and keys. A control of type 2 flips between 0 and 1, while one of
// type 1 can only be turned on; if it already was and nothing changes, recordAnnotationEdit drops
// the step.
void TPDFView::toggleButtonWidget(const std::shared_ptr<TPDFButtonWidgetAnnotation>& button)
{
    if (!button || (button->controlType() != 1 && button->controlType() != 2))
        return;
    const auto before = button->editState();
    if (button->controlType() == 1) {
        updateStateWithRadioButton(button);
    } else {
        button->setState(button->state() == 0 ? 1 : 0);
    }
    if (auto page = button->page()) {
        setNeedsDisplayAnnotationViewForPage(page);
        setNeedsDisplayForPage(page);
    }
    recordAnnotationEdit(button, before);
}

// --- the platform copy ---

namespace {

// The refresh copy: a complete save of the document into a new file of the user's own
// temporary folder, read back into memory and removed. Nothing of the document's own file or
// change state is touched, and nothing but that one new file is ever removed.
std::shared_ptr<orlo::PDFDocument> refreshedCopy(const std::shared_ptr<TPDFDocument>& document, bool isSaveFontSubset)
{
    const QString path = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (path.isEmpty())
        return nullptr;
    std::shared_ptr<orlo::PDFDocument> copy;
    if (document->writeCopyToURL(path, isSaveFontSubset)) {
        QFile file(path);
        // The bytes are read into memory, so the copy does not depend on the file, which is
        // removed below.
        if (file.open(QIODevice::ReadOnly))
            copy = orlo::PDFDocument::openData(file.readAll());
        if (copy && copy->isLocked() && document->password())
            copy->unlockWithPassword(*document->password());
        // A copy that stays locked cannot be drawn from, so it is reported like a failed save:
        // callers get an unlocked document or null.
        if (copy && copy->isLocked())
            copy = nullptr;
    }
    // This runs after a failed write too, and the QFile above has been closed by the end of its
    // scope.
    QFile::remove(path);
    return copy;
}

}  // namespace

// Saves and reopens the whole document on the reload queue, then swaps the new copy in on the main
// queue. The completion receives false if there was no document or no copy could be made.
void TPDFView::reloadPDFDocumentWithIsSaveFontSubset(bool isSaveFontSubset, std::function<void(bool)> completion)
{
    auto document = m_document;
    QPointer<TPDFView> self(this);
    auto finish = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!document) {
        // The result is posted rather than delivered directly, so callers get it through the main
        // queue in every case.
        orlo::MainQueue::async([finish] { finish(false); });
        return;
    }
    CTaskQueueManager::pdfReloadQueue()->async([self, document, isSaveFontSubset, finish] {
        auto copy = refreshedCopy(document, isSaveFontSubset);
        orlo::MainQueue::async([self, document, copy, finish] {
            if (!copy) {
                finish(false);
                return;
            }
            // The document takes the new copy even if the view has gone or shows another document
            // by now; only the view's own update below depends on that.
            document->setPdfDocument(copy);
            // The pages made so far keep the platform pages of the old copy: thumbnails and
            // anything else drawn from them would show the content as it was.
            for (const std::shared_ptr<TPDFPage>& page : document->madePages())
                if (page)
                    page->setPdfPage(copy->pageAtIndex(int64_t(document->indexForPage(page))));
            if (self && self->m_document == document) {
                self->m_pdfDocument = copy;
                self->layoutDocumentView();
            }
            finish(true);
        });
    });
}

// Refreshes just the pages on screen, which spares saving the whole document. The completion
// receives true in every case, so it tells that the attempt has ended, not that pages were
// replaced.
void TPDFView::reloadPDFVisiblePagesWithIsSaveFontSubset(bool isSaveFontSubset, std::function<void(bool)> completion)
{
    auto document = m_document;
    QPointer<TPDFView> self(this);
    auto finish = [completion] {
        if (completion)
            completion(true);
    };
    std::set<uint64_t> indexes;
    if (m_scrollView)
        for (TPDFScrollViewCell* cell : m_scrollView->visibleCells()) {
            if (auto* edit = dynamic_cast<TPDFEditPageView*>(cell)) {
                if (auto page = edit->page(); page && document)
                    indexes.insert(document->indexForPage(page));
            } else if (auto* pageView = qobject_cast<TPDFPageView*>(cell)) {
                indexes.insert(uint64_t(pageView->pageIndex()));
            }
        }
    // This is the value for a page that is not in the document, and also what a page index of -1
    // becomes when cast to uint64_t.
    indexes.erase(UINT64_MAX);
    if (!document || indexes.empty()) {
        orlo::MainQueue::async(finish);
        return;
    }
    CTaskQueueManager::pdfReloadQueue()->async([self, document, indexes, isSaveFontSubset, finish] {
        std::shared_ptr<orlo::PDFDocument> copy;
        // The visible pages are gathered in a temporary document, and that small document is what
        // gets saved and read back.
        auto pages = TPDFDocument::create();
        if (pages->importPages(indexes, document, 0))
            copy = refreshedCopy(pages, isSaveFontSubset);
        orlo::MainQueue::async([self, document, indexes, copy, finish] {
            // The view may have closed or changed its document while the copy was made; the pages
            // would then go into the wrong one.
            if (copy && self && self->m_document == document && self->m_pdfDocument) {
                int64_t rank = 0;
                for (uint64_t index : indexes) {
                    // The set is sorted, so its n-th index matches page n of the copy: for pages
                    // 4, 5 and 7 the copy's pages are 0, 1 and 2. The rank advances for skipped
                    // pages too, which keeps the rest aligned.
                    auto page = copy->pageAtIndex(rank++);
                    if (!page || int64_t(index) >= self->m_pdfDocument->pageCount())
                        continue;
                    // Removing and inserting at the same index keeps the page count, so the
                    // indexes still to come remain valid.
                    self->m_pdfDocument->removePageAtIndex(int64_t(index));
                    self->m_pdfDocument->insertPage(page, int64_t(index));
                }
                document->setPdfDocument(self->m_pdfDocument);
                self->layoutDocumentView();
            }
            finish();
        });
    });
}
