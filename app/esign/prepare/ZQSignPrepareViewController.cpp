/*
 * Runs the step in which the owner of a signing request places fields on its first document: a
 * column of panels beside a page view, both working on one shared ZQSignTask. A tile click travels
 * from the column through formFieldsAddHandle to armFieldKind, which sets the kind in the request
 * and in the page view. Once a field is placed, fieldChanged records it in placedFields with its
 * kind, signer, page and rectangle, and signTaskPDFViewDidAddAnnotation disarms the kind. Call
 * setSignTask before loadFirstDocument, since without a request there is nothing to open.
 */
#include "esign/prepare/ZQSignPrepareViewController.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskManager.h"
#include "esign/create/ZQSignTaskEditSheets.h"
#include "esign/prepare/ZQSignPropertyWindows.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/widgets/WidgetTools.h"
#include "shell/AppLocalizedString.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include "theme/ComponentLibrary.h"

#include <algorithm>

#include <QEvent>
#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

// --- the column ---

ZQSignPrepareLeftController::ZQSignPrepareLeftController(QWidget* parent)
    : QWidget(parent),
      editFileWC(std::make_unique<ZQSignTaskEditFilesWindowController>()),
      editSignerWC(std::make_unique<ZQSignTaskEditSignerWindowController>())
{
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollView = new QScrollArea(this);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setWidgetResizable(true);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->viewport()->setAutoFillBackground(false);
    layout->addWidget(scrollView);
    collectionView = new QWidget;
    collectionView->setAutoFillBackground(false);
    auto* items = new QVBoxLayout(collectionView);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(16);
    infoItem = new ZQSignPrepareInfoItem(collectionView);
    fileItem = new ZQSignPrepareFileItem(collectionView);
    signerItem = new ZQSignPrepareSignerItem(collectionView);
    formFieldItem = new ZQSignPrepareFormFieldItem(collectionView);
    for (QWidget* item : std::initializer_list<QWidget*>{infoItem, fileItem, signerItem, formFieldItem})
        items->addWidget(item);
    // The stretch takes the spare height, so the fixed-size panels stay packed at the top.
    items->addStretch();
    scrollView->setWidget(collectionView);
    // 276 for the panels plus 4 makes the column 280 wide.
    setFixedWidth(int(kItemWidth) + 4);
    paintBackground();
    // No request is set yet, so this first pass gives the panels heights of 72, 72, 32 and 32.
    reloadData();
}

// Defined here because the header only forward-declares the edit sheets' classes, and unique_ptr
// needs the complete types to delete them.
ZQSignPrepareLeftController::~ZQSignPrepareLeftController() = default;

// A folded panel is 32 high, its header alone. Three signers unfolded give 24 * 3 + 40 = 112; an
// unfolded panel without signers stays at 32. A null task counts as folded and empty.
QSizeF ZQSignPrepareLeftController::sizeForItem(const ZQSignTask* task, int row)
{
    switch (row) {
    case 0:
    case 1: return QSizeF(kItemWidth, 72);
    case 2: {
        const qsizetype count = task ? task->signers.size() : 0;
        // A count above zero implies a task, so the flag is read without a null check of its own.
        return QSizeF(kItemWidth, count > 0 && task->signerIsExpand ? 24.0 * double(count) + 40 : 32);
    }
    case 3: return QSizeF(kItemWidth, task && task->formFieldsIsExpand ? 232 : 32);
    default: return QSizeF(0, 0.1);
    }
}

// Safe to repeat: the panels take the request anew and keep their fold states in it. Runs after a
// fold, an edit sheet, a change of the armed kind or a new request, so a change in the request
// shows only once this has run.
void ZQSignPrepareLeftController::reloadData()
{
    infoItem->signTask = signTask;
    infoItem->reloadData();
    fileItem->signTask = signTask;
    fileItem->reloadData();
    fileItem->delegate = this;
    signerItem->signTask = signTask;
    signerItem->delegate = this;
    signerItem->reloadData();
    formFieldItem->signTask = signTask;
    formFieldItem->reloadSigners();
    formFieldItem->delegate = this;
    formFieldItem->refreshUI();
    // The order must match both the rows of sizeForItem and the order in which the constructor
    // stacked the panels.
    QWidget* items[] = {infoItem, fileItem, signerItem, formFieldItem};
    for (int row = 0; row < 4; ++row)
        items[row]->setFixedSize(sizeForItem(signTask.get(), row).toSize());
}

void ZQSignPrepareLeftController::prepareFormFieldItemDidClicked(ZQSignPrepareFormFieldItem*, int kind)
{
    if (formFieldsAddHandle)
        formFieldsAddHandle(kind);
}

// The sheet works on the request itself, or on a fresh empty one when none is set, so it is handed
// a non-null pointer. The callback may come after the column is gone, hence the QPointer. The
// panels are reloaded before the handler runs, so the step finds the column up to date.
void ZQSignPrepareLeftController::editFiles()
{
    const std::shared_ptr<ZQSignTask> task = signTask ? signTask : std::make_shared<ZQSignTask>();
    QPointer<ZQSignPrepareLeftController> self = this;
    editFileWC->editFilesOf(task, window(), [self] {
        if (!self)
            return;
        self->reloadData();
        if (self->filesDidChangeHandle)
            self->filesDidChangeHandle();
    });
}

// Same path as editFiles, with the signers' sheet and handler. The reload also resizes the signer
// panel and refills the signer select of the field panel.
void ZQSignPrepareLeftController::editSigners()
{
    const std::shared_ptr<ZQSignTask> task = signTask ? signTask : std::make_shared<ZQSignTask>();
    QPointer<ZQSignPrepareLeftController> self = this;
    editSignerWC->editSignersOf(task, window(), [self] {
        if (!self)
            return;
        self->reloadData();
        if (self->signersDidChangeHandle)
            self->signersDidChangeHandle();
    });
}

void ZQSignPrepareLeftController::paintBackground()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    setPalette(palette);
}

// setPalette in paintBackground sends another PaletteChange here. Comparing the colours first ends
// that loop: on the second pass they are equal and nothing is set.
void ZQSignPrepareLeftController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LanguageChange) {
        if (palette().color(QPalette::Window) !=
            ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")))
            paintBackground();
    }
}

// --- the step ---

QString ZQSignPrepareViewController::placeholderFor(const ZQSignPlacedField& field) const
{
    // Indexed by the number of the kind, so the order must follow ZQSignFormFieldType: 1
    // signature, 2 text, 3 date, 4 image. The words are translation keys.
    static const char* const kinds[] = {"", "Signature", "Text", "Date", "Image"};
    const int kind = int(field.kind);
    QString text = appLocalizedString(QString::fromLatin1(kind >= 0 && kind <= 4 ? kinds[kind] : ""));
    // The signer's part is added only for an index inside the current list. A text field for index
    // 1 of two signers reads "Text", a middle dot and the second signer's name; with index -1 it
    // reads just "Text".
    if (m_signTask && field.signerIndex >= 0 && field.signerIndex < m_signTask->signers.size())
        text += QStringLiteral(" \u00B7 ") + m_signTask->signers[field.signerIndex]->name;
    return text;
}

ZQSignPrepareViewController::ZQSignPrepareViewController(QWidget* parent)
    : QWidget(parent),
      signPropertyWC(std::make_unique<ZQSignPropertyWindowController>()),
      textPropertyWC(std::make_unique<ZQTextPropertyWindowController>()),
      datePropertyWC(std::make_unique<ZQDatePropertyWindowController>()),
      imagePropertyWC(std::make_unique<ZQImagePropertyWindowController>())
{
    pdfView = new ZQSignTaskPDFView;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    leftContendView = new QWidget(this);
    infoContendView = new QWidget(this);
    layout->addWidget(leftContendView);
    layout->addWidget(infoContendView, 1);

    leftController = new ZQSignPrepareLeftController(leftContendView);
    auto* left = new QVBoxLayout(leftContendView);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(leftController);
    // The handlers below hold a QPointer rather than a bare this, so a call arriving after the
    // step is destroyed does nothing.
    QPointer<ZQSignPrepareViewController> self = this;
    leftController->formFieldsAddHandle = [self](int kind) {
        if (self)
            self->armFieldKind(kind);
    };
    // A new first document replaces the one shown; the fields placed on the old one go with it.
    leftController->filesDidChangeHandle = [self] {
        if (self)
            self->loadFirstDocument();
    };

    auto* right = new QVBoxLayout(infoContendView);
    right->setContentsMargins(0, 0, 0, 0);
    pdfView->setParent(infoContendView);
    right->addWidget(pdfView);
    pdfView->setDisplayViewMode(1);
    pdfView->setAutoScales(true);
    pdfView->pdfviewDelegate = this;
    pdfView->fieldChangeHandle = [self](const std::shared_ptr<TPDFAnnotation>& field, ZQSignTaskPDFView::FieldChange change) {
        if (self)
            self->fieldChanged(field, change);
    };
    pdfView->fieldDoubleClickHandle = [self](const std::shared_ptr<TPDFAnnotation>& field) {
        if (self)
            self->showPropertySheet(field);
    };
}

// The page view is a child widget and outlives this body, being deleted by the QWidget base. It is
// cut off first, so that it cannot report back to a step whose members are already gone.
ZQSignPrepareViewController::~ZQSignPrepareViewController()
{
    pdfView->pdfviewDelegate = nullptr;
    pdfView->fieldChangeHandle = nullptr;
    // Only sheets whose window was loaded are hidden; the others have nothing on screen.
    for (ZQNBaseWindowController* sheet : std::initializer_list<ZQNBaseWindowController*>{
             signPropertyWC.get(), textPropertyWC.get(), datePropertyWC.get(), imagePropertyWC.get()})
        if (sheet->isWindowLoaded())
            sheet->window()->hide();
}

// Hands the request to the column but leaves the page view alone; loadFirstDocument opens the
// document.
void ZQSignPrepareViewController::setSignTask(const std::shared_ptr<ZQSignTask>& task)
{
    m_signTask = task;
    leftController->signTask = task;
    leftController->reloadData();
}

void ZQSignPrepareViewController::loadFirstDocument()
{
    leftController->reloadData();
    if (!m_signTask || m_signTask->files.isEmpty() || !m_signTask->files.first()->path)
        return;
    const QString path = *m_signTask->files.first()->path;
    // The edit sheet may return with the first file unchanged. Reopening it would drop the placed
    // fields, so the shown document stays.
    if (path == m_loadedPath && pdfView->document())
        return;
    // The step's own document: not registered with the document controller, never saved.
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    // Checked before anything is cleared: a file that does not open, is locked or has no pages
    // leaves the shown document, its fields and m_loadedPath as they were.
    if (!document || document->isLocked() || document->pageCount() == 0)
        return;
    // Both lists refer to annotations of the document being replaced, so the fields kept for redo
    // go as well. The handler is called last, when lists, path and view agree again.
    m_signTask->placedFields.clear();
    m_removedFields.clear();
    m_loadedPath = path;
    pdfView->setDocument(document);
    if (fieldsDidChangeHandle)
        fieldsDidChangeHandle();
}

void ZQSignPrepareViewController::armFieldKind(int kind)
{
    if (kind >= 1 && kind <= 4 && m_signTask)
        m_signTask->formFieldType = ZQSignFormFieldType(kind);
    leftController->reloadData();
    // The view holds its own copy of the armed kind and must be set whenever the request's
    // changes. Tile 2 puts 2 in both; without a request the view gets 0.
    pdfView->formFieldType = m_signTask ? int64_t(m_signTask->formFieldType) : 0;
}

// Disarms after one placement, so the next field needs another tile click. fieldChanged reads the
// armed kind from the view and therefore has to see it before this resets it.
void ZQSignPrepareViewController::signTaskPDFViewDidAddAnnotation(ZQSignTaskPDFView*, const std::shared_ptr<TPDFAnnotation>&)
{
    if (m_signTask)
        m_signTask->formFieldType = ZQSignFormFieldType::none;
    leftController->reloadData();
    pdfView->formFieldType = m_signTask ? int64_t(m_signTask->formFieldType) : 0;
}

void ZQSignPrepareViewController::fieldChanged(const std::shared_ptr<TPDFAnnotation>& field,
                                               ZQSignTaskPDFView::FieldChange change)
{
    if (!m_signTask || !field)
        return;
    QList<ZQSignPlacedField>& fields = m_signTask->placedFields;
    // Fields are matched by annotation identity, not by position or kind, so two equal-looking
    // fields stay separate entries.
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& entry) { return entry.widget == field; });
    const std::shared_ptr<TPDFPage> page = field->page();
    const std::shared_ptr<TPDFDocument> document = pdfView->document();
    switch (change) {
    case ZQSignTaskPDFView::FieldChange::added: {
        // A field already listed is not recorded twice, and nothing is announced.
        if (found != fields.end())
            return;
        ZQSignPlacedField entry;
        entry.widget = field;
        // A field put back by redo comes back with what it was for.
        const auto removed = std::find_if(m_removedFields.begin(), m_removedFields.end(),
                                          [&](const auto& earlier) { return earlier.widget == field; });
        if (removed != m_removedFields.end()) {
            entry = *removed;
            m_removedFields.erase(removed);
        } else {
            // A new field takes the kind armed in the view and the signer selected in the column
            // at this moment; the signer is -1 when there are none. The placeholder is built from
            // both, so they are set first.
            entry.kind = ZQSignFormFieldType(pdfView->formFieldType);
            entry.signerIndex = leftController->formFieldItem->signerIndex();
            WidgetTools::setSignTaskPlaceholderString(*field, placeholderFor(entry));
        }
        // Page and rectangle are read afresh for a restored field too, since the kept record may
        // hold older values. The index falls back to 0 without a page or document.
        entry.pageIndex = page && document ? int(document->indexForPage(page)) : 0;
        entry.rect = field->bounds();
        fields.append(entry);
        break;
    }
    case ZQSignTaskPDFView::FieldChange::removed:
        if (found != fields.end()) {
            // The record is copied before erase, which invalidates the iterator.
            m_removedFields.append(*found);
            fields.erase(found);
        }
        break;
    case ZQSignTaskPDFView::FieldChange::bounds:
        if (found != fields.end())
            found->rect = field->bounds();
        // Moving or resizing returns here without calling fieldsDidChangeHandle, because the set
        // of fields is the same.
        return;
    }
    if (fieldsDidChangeHandle)
        fieldsDidChangeHandle();
}

// Returns the sheet it opened, or null without a request, for a field not in placedFields, or for
// one of kind none. The sheet is chosen by the recorded kind, not by the kind now armed.
ZQSignFieldPropertyWindowController* ZQSignPrepareViewController::showPropertySheet(const std::shared_ptr<TPDFAnnotation>& field)
{
    if (!m_signTask)
        return nullptr;
    const auto found = std::find_if(m_signTask->placedFields.begin(), m_signTask->placedFields.end(),
                                    [&](const auto& entry) { return entry.widget == field; });
    if (found == m_signTask->placedFields.end())
        return nullptr;
    ZQSignFieldPropertyWindowController* sheet = nullptr;
    switch (found->kind) {
    case ZQSignFormFieldType::signature: sheet = signPropertyWC.get(); break;
    case ZQSignFormFieldType::text: sheet = textPropertyWC.get(); break;
    case ZQSignFormFieldType::date: sheet = datePropertyWC.get(); break;
    case ZQSignFormFieldType::image: sheet = imagePropertyWC.get(); break;
    case ZQSignFormFieldType::none: return nullptr;
    }
    // Names keep the order of the request's signers, so a position in the select equals the
    // signer's index.
    QStringList names;
    for (const std::shared_ptr<ZQSigner>& signer : m_signTask->signers)
        names.append(signer->name);
    sheet->showFor(window(), names);
    return sheet;
}
