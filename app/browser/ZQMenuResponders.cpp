/*
 * Each class here stands in for a widget or a tab's document in the responder chain, matching menu
 * commands by their action string. adapterFor picks one by a widget's type, documentResponderFor
 * by the active tab of a window. A link first says whether it answers an action, then whether the
 * action is enabled now, and then carries it out by calling its widget or document. The performing
 * methods end in a catch-all branch, so they count on the two earlier answers having filtered the
 * action. Widgets are held weakly, documents are shared.
 */
#include "browser/ZQMenuResponders.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "document/ZQMenuTargets.h"
#include "tabs/HBBrowser.h"
#include "browser/HBBrowserWindowController.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace ZQMenuResponders {

namespace {

// The match is exact and includes the trailing colon, so "copy" does not match "copy:".
bool isOneOf(const QString& action, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (action == QLatin1String(name))
            return true;
    return false;
}

// A text field keeps its own editing commands, from the menu as from the keyboard; Undo and
// Redo while it has typing to take back or put again, after that they are the document's.
class LineEditResponder : public orlo::Responder {
public:
    // A weak pointer: the field may be destroyed while the link still exists, and then reads as
    // null.
    explicit LineEditResponder(QLineEdit& field) : m_field(&field) {}
    bool respondsToAction(const orlo::MenuItemRef& item) const override
    {
        if (item.action == QLatin1String("undo:"))
            return m_field && m_field->isUndoAvailable();
        if (item.action == QLatin1String("redo:"))
            return m_field && m_field->isRedoAvailable();
        // These are claimed whatever the field's state. Copy with nothing selected is therefore
        // still the field's to refuse in validateAction, while undo: and redo: without a step are
        // not claimed at all.
        return isOneOf(item.action, {"copy:", "cut:", "paste:", "selectAll:"});
    }
    // Copy and Cut also need the Normal echo mode, so text that is shown masked, as in a password
    // field, cannot reach the clipboard. The last return is for selectAll:, the one claimed action
    // that is not named, and needs some text in the field.
    bool validateAction(QAction& action) override
    {
        const QString name = orlo::MenuValidation::itemOf(action).action;
        if (!m_field)
            return false;
        if (name == QLatin1String("copy:"))
            return m_field->hasSelectedText() && m_field->echoMode() == QLineEdit::Normal;
        if (name == QLatin1String("cut:"))
            return m_field->hasSelectedText() && !m_field->isReadOnly() && m_field->echoMode() == QLineEdit::Normal;
        if (name == QLatin1String("paste:"))
            return !m_field->isReadOnly();
        if (name == QLatin1String("undo:"))
            return m_field->isUndoAvailable();
        if (name == QLatin1String("redo:"))
            return m_field->isRedoAvailable();
        return !m_field->text().isEmpty();
    }
    // Needs a live field, which a true answer from validateAction has just established. A new
    // action added to respondsToAction needs its own branch here too, or it would select all.
    void performAction(QAction& action) override
    {
        const QString name = orlo::MenuValidation::itemOf(action).action;
        if (name == QLatin1String("copy:"))
            m_field->copy();
        else if (name == QLatin1String("cut:"))
            m_field->cut();
        else if (name == QLatin1String("paste:"))
            m_field->paste();
        else if (name == QLatin1String("undo:"))
            m_field->undo();
        else if (name == QLatin1String("redo:"))
            m_field->redo();
        else
            m_field->selectAll();
    }

private:
    QPointer<QLineEdit> m_field;
};

// QTextEdit and QPlainTextEdit share no base class with these editing methods but name them alike,
// so one template serves both. Unlike the line field, it claims undo: and redo: even when it has
// no step, so the items are then disabled here and are not the document's.
template <class Edit>
class TextEditResponder : public orlo::Responder {
public:
    explicit TextEditResponder(Edit& edit) : m_edit(&edit) {}
    bool respondsToAction(const orlo::MenuItemRef& item) const override
    {
        return isOneOf(item.action, {"copy:", "cut:", "paste:", "selectAll:", "undo:", "redo:"});
    }
    bool validateAction(QAction& action) override
    {
        if (!m_edit)
            return false;
        const QString name = orlo::MenuValidation::itemOf(action).action;
        // Read once for Copy and Cut; Cut additionally needs an editable text, Copy does not.
        const bool selected = m_edit->textCursor().hasSelection();
        if (name == QLatin1String("copy:"))
            return selected;
        if (name == QLatin1String("cut:"))
            return selected && !m_edit->isReadOnly();
        // canPaste looks at what the clipboard holds, so Paste is also off when its content is of
        // no use to this editor.
        if (name == QLatin1String("paste:"))
            return !m_edit->isReadOnly() && m_edit->canPaste();
        if (name == QLatin1String("undo:"))
            return m_edit->document()->isUndoAvailable();
        if (name == QLatin1String("redo:"))
            return m_edit->document()->isRedoAvailable();
        // Only selectAll: is left at this point; an empty text has nothing to select.
        return !m_edit->document()->isEmpty();
    }
    void performAction(QAction& action) override
    {
        const QString name = orlo::MenuValidation::itemOf(action).action;
        if (name == QLatin1String("copy:"))
            m_edit->copy();
        else if (name == QLatin1String("cut:"))
            m_edit->cut();
        else if (name == QLatin1String("paste:"))
            m_edit->paste();
        else if (name == QLatin1String("undo:"))
            m_edit->undo();
        else if (name == QLatin1String("redo:"))
            m_edit->redo();
        else
            m_edit->selectAll();
    }

private:
    QPointer<Edit> m_edit;
};

// The page view copies its selection and selects all; cut and paste move annotations.
class PageViewResponder : public orlo::Responder {
public:
    explicit PageViewResponder(TPDFListView& view) : m_view(&view) {}
    bool respondsToAction(const orlo::MenuItemRef& item) const override
    {
        return isOneOf(item.action, {"copy:", "cut:", "paste:", "selectAll:"});
    }
    bool validateAction(QAction& action) override
    {
        // A view without a document enables none of its four commands; otherwise the view itself
        // decides, from the same QAction.
        if (!m_view || !m_view->document())
            return false;
        return m_view->validateMenuItem(&action);
    }
    // The view must still exist, as validateAction has checked. The final branch is selectAll:,
    // the only claimed action not named above it.
    void performAction(QAction& action) override
    {
        const QString name = orlo::MenuValidation::itemOf(action).action;
        if (name == QLatin1String("copy:"))
            m_view->copy();
        else if (name == QLatin1String("cut:"))
            m_view->cut();
        else if (name == QLatin1String("paste:"))
            m_view->paste();
        else
            m_view->selectAll();
    }

private:
    QPointer<TPDFListView> m_view;
};

// The active tab's document: saving, export, its undo steps and its bookmarks.
class DocumentResponder : public orlo::Responder {
public:
    explicit DocumentResponder(std::shared_ptr<ZQMainDocument> document) : m_document(std::move(document)) {}
    bool respondsToAction(const orlo::MenuItemRef& item) const override
    {
        // In page-edit mode the clipboard commands are the organiser's.
        if (isOneOf(item.action, {"cut:", "copy:", "paste:", "delete:"})) {
            // All three conditions are needed: a controller, its page-edit mode and an existing
            // page-edit controller. When one fails the document does not claim the command at all,
            // rather than claiming and disabling it.
            const std::shared_ptr<ZQMainViewController> controller = m_document->mainViewControllerObject();
            return controller && controller->viewManager()->isPageEditMode() && controller->pageEditViewController();
        }
        // Select All reaches the pages also while the keyboard is elsewhere in the window (the
        // toolbar, the sidebar): a focused page view or text field answers before the document.
        return isOneOf(item.action, {"saveDocument:", "saveDocumentAs:", "saveDocumentTo:", "undo:", "redo:", "addBookmark:",
                                     "selectAll:"});
    }
    // The checks go from the general to the particular: sheet and lock first, then content
    // editing, then the document's own steps. Besides answering, it rewrites the text of Undo and
    // Redo, so each validation also refreshes those titles.
    bool validateAction(QAction& action) override
    {
        const orlo::MenuItemRef item = orlo::MenuValidation::itemOf(action);
        const std::shared_ptr<ZQMainViewController> controller = m_document->mainViewControllerObject();
        // Nothing of a document while a sheet hangs on it or it still waits for its password.
        if (m_document->hasSheet() || !controller || !controller->document() || controller->document()->isLocked())
            return false;
        // In content editing the steps are the edited page's own (when its editing view has not
        // the focus, which answers first).
        if (TPDFListView* view = controller->listView(); view && view->isEditing()) {
            // The plain title is set here because the item may still carry the name of a document
            // step from an earlier validation.
            if (item.action == QLatin1String("undo:")) {
                action.setText(appLocalizedString(QStringLiteral("Undo")));
                return view->canEditTextUndo();
            }
            if (item.action == QLatin1String("redo:")) {
                action.setText(appLocalizedString(QStringLiteral("Redo")));
                return view->canEditTextRedo();
            }
        }
        // Outside content editing, Undo and Redo follow the document's undo manager, and their
        // titles name the step that would be taken.
        orlo::UndoManager& undo = m_document->undoManager();
        if (item.action == QLatin1String("undo:")) {
            action.setText(undoTitle(QStringLiteral("Undo"), undo.undoActionName()));
            return undo.canUndo();
        }
        if (item.action == QLatin1String("redo:")) {
            action.setText(undoTitle(QStringLiteral("Redo"), undo.redoActionName()));
            return undo.canRedo();
        }
        // The tag picks the bookmark call, and the item is enabled only when ZQMenuTargets has a
        // target for that call.
        if (item.action == QLatin1String("addBookmark:"))
            return ZQMenuTargets::shared().hasTarget(bookmarkCall(item.tag));
        // The organiser's grid hides the pages' text.
        if (item.action == QLatin1String("selectAll:"))
            return controller->listView() && !controller->viewManager()->isPageEditMode();
        // What remains are the three save commands and the organiser's clipboard commands; once
        // past the sheet and lock checks they are enabled, whether or not the document has
        // changes.
        return true;
    }
    // The controller is fetched anew instead of being kept from validation, since it belongs to
    // the document and this link holds only the document.
    void performAction(QAction& action) override
    {
        const orlo::MenuItemRef item = orlo::MenuValidation::itemOf(action);
        const std::shared_ptr<ZQMainViewController> controller = m_document->mainViewControllerObject();
        if (controller && item.action == QLatin1String("cut:")) {
            controller->pageEditCut();
        } else if (controller && item.action == QLatin1String("copy:")) {
            controller->pageEditCopy();
        } else if (controller && item.action == QLatin1String("paste:")) {
            controller->pageEditPaste();
        } else if (controller && item.action == QLatin1String("delete:")) {
            controller->pageEditDelete();
        } else if (item.action == QLatin1String("selectAll:")) {
            if (TPDFListView* view = controller ? controller->listView() : nullptr)
                view->selectAll();
        } else if (item.action == QLatin1String("saveDocument:")) {
            m_document->saveDocument();
        } else if (item.action == QLatin1String("saveDocumentAs:")) {
            m_document->saveDocumentAs();
        } else if (item.action == QLatin1String("saveDocumentTo:")) {
            m_document->saveDocumentTo(std::nullopt);
        } else if (item.action == QLatin1String("undo:") || item.action == QLatin1String("redo:")) {
            const bool undoing = item.action == QLatin1String("undo:");
            TPDFListView* view = controller ? controller->listView() : nullptr;
            // This test must mirror the one in validateAction, so that the step taken is the one
            // the title offered. The return keeps the document's undo manager out of it: the
            // edited page has its own steps.
            if (view && view->isEditing()) {
                undoing ? view->editTextUndo() : view->editTextRedo();
                return;
            }
            // A text being typed on the page is a step of its own before it is undone.
            if (view)
                view->commitEditing();
            if (undoing)
                m_document->undoManager().undo();
            else
                m_document->undoManager().redo();
            // Told after the step, for Undo and Redo alike, so the controller sees the document as
            // the step left it.
            if (controller)
                controller->undoManagerDidStep();
        } else {
            // Only addBookmark: gets this far. Its tag selects the call by name and is also passed
            // on to the target.
            ZQMenuTargets::shared().perform(bookmarkCall(item.tag), controller.get(), item.tag);
        }
    }

private:
    // With the step name "Rotate" the title becomes "Undo Rotate"; without a name it is the
    // localised verb alone, with no trailing space.
    static QString undoTitle(const QString& verb, const QString& name)
    {
        const QString localized = appLocalizedString(verb);
        return name.isEmpty() ? localized : localized + QLatin1Char(' ') + name;
    }
    // Tag 3 edits the bookmarks and tag 2 adds them for the tabs; every other tag adds a single
    // one. Validation and performing both go through here, so they cannot disagree about the call.
    static QString bookmarkCall(int tag)
    {
        return tag == 3 ? QStringLiteral("editBookmarks") : tag == 2 ? QStringLiteral("addBookmarksForTabs") : QStringLiteral("addBookmark");
    }
    // Shared, so the document outlives an action that closes its tab while this link is still in
    // use.
    std::shared_ptr<ZQMainDocument> m_document;
};

// The home tab answers one document command: Edit Bookmarks opens the bookmarks window.
class HomeDocumentResponder : public orlo::Responder {
public:
    explicit HomeDocumentResponder(std::shared_ptr<ZQMainDocument> document) : m_document(std::move(document)) {}
    bool respondsToAction(const orlo::MenuItemRef& item) const override
    {
        // Tag 3 is the same number that bookmarkCall turns into "editBookmarks"; addBookmark: with
        // another tag is not claimed on the home tab.
        return item.action == QLatin1String("addBookmark:") && item.tag == 3;
    }
    bool validateAction(QAction&) override { return !m_document->hasSheet(); }
    void performAction(QAction& action) override { m_document->addBookmark(orlo::MenuValidation::itemOf(action).tag); }

private:
    std::shared_ptr<ZQMainDocument> m_document;
};

}  // namespace

// The cast goes by the widget's real class, so subclasses of these types get a link as well. The
// caller owns the link, and null means the widget adds nothing to the chain.
std::unique_ptr<orlo::Responder> adapterFor(QWidget& widget)
{
    if (auto* field = qobject_cast<QLineEdit*>(&widget))
        return std::make_unique<LineEditResponder>(*field);
    if (auto* edit = qobject_cast<QTextEdit*>(&widget))
        return std::make_unique<TextEditResponder<QTextEdit>>(*edit);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget))
        return std::make_unique<TextEditResponder<QPlainTextEdit>>(*edit);
    if (auto* view = qobject_cast<TPDFListView*>(&widget))
        return std::make_unique<PageViewResponder>(*view);
    return nullptr;
}

// Without a window the main window's controller is meant. The first controller that fits settles
// the answer, even when that answer is null. A home tab does get a link, but the smaller one that
// knows only Edit Bookmarks.
std::unique_ptr<orlo::Responder> documentResponderFor(QWidget* window)
{
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : ZQBrowserWindowList::shared().windowControllers()) {
        if (window && controller->window() != window)
            continue;
        if (!window && controller != ZQBrowserWindowList::shared().mainWindowController())
            continue;
        const std::shared_ptr<HBBrowser> browser = controller->browser();
        // A missing browser, an empty tab and contents of another class all end as null here, so
        // one test below covers them.
        const auto document = std::dynamic_pointer_cast<ZQMainDocument>(browser ? browser->activeTabContents() : nullptr);
        if (document && !document->isHome())
            return std::make_unique<DocumentResponder>(document);
        if (document)
            return std::make_unique<HomeDocumentResponder>(document);
        return nullptr;
    }
    return nullptr;
}

}  // namespace ZQMenuResponders
