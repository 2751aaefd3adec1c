/*
 * Runs a sheet in which a stamp is composed on a one-page canvas document and handed back as a
 * picture with a transparent margin. The left toolbar's choice arms a tool or a picture on the
 * canvas; the canvas answers through its delegate and a notification, which lead back to
 * refreshSelectionState, where toolbars and the add button are brought in line with the selection
 * and page. Property views reload later, through a timer. addStamp commits open text, crops the
 * page, renders it and passes the picture to clickHandle. initContentView must have built the
 * widgets before the other steps run.
 */
#include "stamps/ZQCustomStampWindowController.h"

#include "pdfview/TPDFListView.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "pdfview/ZQCropTools.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "stamps/ZQCustomStampLists.h"
#include "stamps/ZQCustomStampPropertyViews.h"
#include "widgets/ZQSharedPanels.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "controls/ComponentButtonProperty.h"
#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <vector>

namespace {

// The English wording serves as the lookup key, so changing a literal here also changes which
// translation is found.
QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// Grows a rectangle outwards to whole units: x 10.3 with width 5.2 ends at 15.5, so it becomes x
// 10 with width 6. A null rectangle at the origin stays empty, which cropCurrentPage relies on for
// its fallback.
QRectF integral(const QRectF& r)
{
    const double x = std::floor(r.x()), y = std::floor(r.y());
    return {x, y, std::ceil(r.x() + r.width()) - x, std::ceil(r.y() + r.height()) - y};
}

// The page drawn with or without its annotations at the painter's scale.
TPDFPageDrawOptions pageDrawing(bool annotations)
{
    TPDFPageDrawOptions options;
    options.drawAnnotation = annotations;
    return options;
}

// The white ground the page is drawn on, made transparent from the picture's edges inwards, so
// the stamp has no white margin; white enclosed by the drawing stays.
QImage withoutWhiteMargin(const QImage& drawn)
{
    // This format stores alpha apart from the colour, so a pixel can later be set to 0 to make it
    // fully transparent.
    QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // Without this the border walk below would read row or column -1 of an empty picture.
    if (w == 0 || h == 0)
        return image;
    // One flag per pixel keeps a pixel from being queued twice, which bounds the work and makes
    // the loop end. The factors are widened before multiplying so a large picture does not
    // overflow int.
    std::vector<bool> seen(size_t(w) * size_t(h), false);
    std::vector<QPoint> todo;
    const auto visit = [&](int x, int y) {
        const size_t at = size_t(y) * size_t(w) + size_t(x);
        if (seen[at])
            return;
        seen[at] = true;
        // Alpha is masked off, so only pure white counts: 0xFFFFFFFF is queued, while the nearly
        // white 0xFFFEFEFE stops the fill, and so does a transparent black pixel.
        if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
            todo.emplace_back(x, y);
    };
    // The fill starts from the four borders. Corners are visited twice, and the seen flag absorbs
    // the repeat.
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    // An explicit stack replaces recursion, which a large white area could drive too deep. Only
    // the four direct neighbours are tried, so a one-pixel diagonal line still holds the fill
    // back.
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        image.setPixel(p, 0);
        if (p.x() > 0)
            visit(p.x() - 1, p.y());
        if (p.x() + 1 < w)
            visit(p.x() + 1, p.y());
        if (p.y() > 0)
            visit(p.x(), p.y() - 1);
        if (p.y() + 1 < h)
            visit(p.x(), p.y() + 1);
    }
    return image;
}

}  // namespace

// The one instance is built on the first call and lives until the program ends.
CustomStampManager& CustomStampManager::manager()
{
    static CustomStampManager shared;
    return shared;
}

// The canvas reports to the editor through the page view's delegates; the editor may be gone.
struct CustomStampWindowController::CanvasDelegate : TPDFListViewDelegate, TPDFViewDelegate {
    // Becomes null by itself when the controller is destroyed, so each callback tests it first.
    QPointer<CustomStampWindowController> owner;

    // Keeps the zoom text right when the scale changes by some way other than the toolbar, such as
    // Alt and the wheel.
    void PDFViewScaleDidChanged(TPDFView*) override
    {
        if (owner && owner->topToolbar)
            owner->topToolbar->reloadZoomValue();
    }
    // Selection changes arrive here and through the notification set up in setupPDFView. Handling
    // both is harmless, since the state is simply read again and the timer restarted.
    void PDFListViewChangeatioActiveAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                                bool) override
    {
        if (owner && view == owner->pdfView)
            owner->selectionDidChange();
    }
    void PDFListViewAddAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                   const std::shared_ptr<TPDFPage>&) override
    {
        if (owner && view == owner->pdfView)
            owner->elementsAdded();
    }
    std::optional<QColor> PDFListViewBackgroundColor() override
    {
        // Lightness runs from 0 to 255, so the middle of the range separates dark from light. The
        // palette is read on each request, so a theme change is picked up.
        const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
        return dark ? QColor(16, 24, 39) : QColor(183, 186, 191);
    }
};

CustomStampWindowController::CustomStampWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
    // Restarting a running single-shot timer pushes its end back, so a burst of selection changes
    // costs one reload: changes at 0 and 100 ms give a single reload at about 250 ms.
    m_propertyReload = new QTimer(this);
    m_propertyReload->setSingleShot(true);
    m_propertyReload->setInterval(150);
    connect(m_propertyReload, &QTimer::timeout, this, [this] { reloadPropertyViews(); });
}

CustomStampWindowController::~CustomStampWindowController()
{
    // The observer is released before the canvas is touched, and then the canvas is made to drop
    // any stamp still waiting to be placed.
    m_selectionObserver = {};
    if (pdfView)
        pdfView->setAddStampObject(nullptr, false);
}

// Keeps the wanted types that Qt's image plugins can read on this machine, in the listed order, so
// the result can differ between installations. PDF is added regardless, because imagePathForSource
// renders it without a plugin.
QStringList CustomStampWindowController::allowedFileTypes()
{
    static const QStringList wanted{QStringLiteral("jpg"), QStringLiteral("cur"), QStringLiteral("bmp"),
                                    QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("png"),
                                    QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("ico"),
                                    QStringLiteral("icns"), QStringLiteral("tga"), QStringLiteral("psd"),
                                    QStringLiteral("eps"), QStringLiteral("hdr"), QStringLiteral("jp2"),
                                    QStringLiteral("jpc"), QStringLiteral("pict"), QStringLiteral("sgi")};
    QStringList readable;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QString& type : wanted)
        if (formats.contains(type.toLatin1()))
            readable.append(type);
    readable.append(QStringLiteral("pdf"));
    return readable;
}

// Gives a path that can be read as an image: other files pass through unchanged, and a PDF is
// rendered to a temporary PNG. An empty string means failure, which armImageStamp turns into a
// refusal.
QString CustomStampWindowController::imagePathForSource(const QString& path)
{
    // The suffix is lowered first, so "Plan.PDF" is also treated as a PDF.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("pdf"))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto source = TPDFDocument::createWithData(file.readAll());
    // Encrypted documents are refused even when they are not locked.
    if (!source || source->isEncrypted() || source->isLocked() || source->pageCount() == 0)
        return {};
    const auto page = source->pageAtIndex(0);
    if (!page)
        return {};
    // The first page at twice its size, transparent where it draws nothing.
    const QRectF box = page->boundsForBox(kTPDFDisplayBoxCropBox);
    // Fractions are cut, so a box of 100.4 by 50 gives 200 by 100 pixels. The minimum of 1 keeps a
    // very small box from producing a null image that could not be painted.
    QImage picture(QSize(qMax(1, int(box.width() * 2)), qMax(1, int(box.height() * 2))), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is read and saved.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        page->drawWithBox(kTPDFDisplayBoxCropBox, &painter, pageDrawing(false));
    }
    const QString scratch = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".png"));
    // An empty scratch path is tested first, which spares the margin work when there is nowhere to
    // save.
    if (scratch.isEmpty() || !withoutWhiteMargin(picture).save(scratch, "PNG"))
        return {};
    return scratch;
}

// Builds the widgets, then the canvas, then the links between them. The reloads come last because
// refreshSelectionState uses the canvas, both side toolbars and the add button.
void CustomStampWindowController::initContentView()
{
    QWidget* content = csSheetContent(*this);
    window()->setWindowTitle(text("Create Custom Stamp"));
    window()->resize(1000, 680);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    titleLabel = new QLabel(text("Create Custom Stamp"), content);
    layout->addWidget(titleLabel);

    topToolbar = new CustomStampTopToolbar(content);
    topToolbar->delegate = this;
    layout->addWidget(topToolbar);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    leftToolbar = new CustomStampLeftToolbar(content);
    middle->addWidget(leftToolbar);
    pdfContendView = new QWidget(content);
    pdfContendView->setObjectName(QStringLiteral("customStampCanvasHost"));
    middle->addWidget(pdfContendView, 1);
    rightToolbar = new CustomStampRightToolbar(content);
    middle->addWidget(rightToolbar);
    layout->addLayout(middle, 1);

    // The top toolbar must exist by now, as the canvas delegate installed here reports scale
    // changes to it; the toolbars can take the canvas only afterwards.
    setupPDFView(pdfContendView);
    topToolbar->pdfView = pdfView;
    topToolbar->scaleDidChange = [this] { topToolbar->reloadZoomValue(); };
    rightToolbar->pdfView = pdfView;
    QPointer<CustomStampWindowController> self = this;
    leftToolbar->clickHandle = [self](CustomStampLeftToolbar*, CSToolbarType kind, const QString& value) {
        if (self)
            self->chooseKind(kind, value);
    };
    // An edit in the image pane can change what the toolbars should show, so the shared state is
    // read again.
    rightToolbar->imagePropertyView->updateHandle = [self](const std::shared_ptr<TPDFAnnotation>&) {
        if (self)
            self->refreshSelectionState();
    };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [&](componentButtonType type, const char* title) {
        auto* made = csSheetButton(content, type, text(title), QSize(100, 32));
        buttons->addWidget(made);
        return made;
    };
    cancelButton = button(componentButtonType::default_, "Cancel");
    // Character 27 is Escape.
    cancelButton->setKeyEquivalent(QString(QChar(27)));
    addStampButton = button(componentButtonType::primary, "Add Stamp");
    cancelButton->setTarget(this, [this](ComponentButton*) { cancel(); });
    addStampButton->setTarget(this, [this](ComponentButton*) { addStamp(); });
    layout->addLayout(buttons);

    topToolbar->reloadData();
    topToolbar->reloadZoomValue();
    leftToolbar->reloadData();
    rightToolbar->reloadData();
    refreshSelectionState();
    pdfView->setFocus(Qt::OtherFocusReason);
}

// Creates the square one-page document that serves as the canvas. Emptiness checks, clearing and
// export read page 0, so that page must stay in place.
void CustomStampWindowController::setupPDFView(QWidget* host)
{
    document = TPDFDocument::create();
    document->insertPage(QSizeF(kCanvasSize, kCanvasSize), 0);
    pdfView = new TPDFListView(host);
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(pdfView);
    pdfView->setIsCustomStampType(QStringLiteral("1"));
    pdfView->setDocument(document);
    pdfView->setAutoScales(false);
    // Matches the "100%" the top toolbar starts with.
    pdfView->setScaleFactor(1);
    m_canvasDelegate = std::make_shared<CanvasDelegate>();
    m_canvasDelegate->owner = this;
    pdfView->setDelegate(m_canvasDelegate);
    pdfView->setPdfListViewDelegate(m_canvasDelegate);
    QPointer<CustomStampWindowController> self = this;
    m_selectionObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        TPDFListView::kActiveAnnotationsChangeNotification, pdfView, [self](const orlo::Notification&) {
            if (self)
                self->selectionDidChange();
        });
    // Alt and the wheel zoom the canvas; the filter sits on the canvas and its viewport.
    pdfView->installEventFilter(this);
    // The search is recursive but covers only the widgets that exist now, so one added to the
    // canvas later would need the filter installed separately.
    for (QWidget* child : pdfView->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// A wheel event with Alt is consumed for zooming, and a plain one is let through for normal
// scrolling. Neither reaches the base filter; wheel events of the window itself and other event
// types do.
bool CustomStampWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && pdfView && watched != window()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::AltModifier) {
            magnifyWheel(*pdfView, wheel);
            return true;
        }
        return false;
    }
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void CustomStampWindowController::updateUIThemeColor()
{
    fillWithThemeColor(csSheetContent(*this), QStringLiteral("colorBg/popup"));
    ComponentLibrary* theme = ComponentLibrary::shared();
    // Starting from the label's own palette changes the text colour and leaves the other roles
    // alone.
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/1")));
    titleLabel->setPalette(palette);
    titleLabel->setFont(theme->font(QStringLiteral("mac/body-m-medium")));
    leftToolbar->updateTextsAndColors();
    topToolbar->updateTextsAndColors();
    rightToolbar->updateTextsAndColors();
}

void CustomStampWindowController::updateUILanguage()
{
    titleLabel->setText(text("Create Custom Stamp"));
    // The caption lives in the button's properties and needs the following reloadData to show.
    cancelButton->properties()->buttonText = text("Cancel");
    cancelButton->reloadData();
    addStampButton->properties()->buttonText = text("Add Stamp");
    addStampButton->reloadData();
    leftToolbar->updateTextsAndColors();
    topToolbar->updateTextsAndColors();
    rightToolbar->updateTextsAndColors();
}

// A missing canvas, document, page or annotation list counts as empty, so the add button stays
// disabled in these cases too.
bool CustomStampWindowController::isCanvasEmpty() const
{
    if (!pdfView || !document || document->pageCount() == 0)
        return true;
    const auto page = document->pageAtIndex(0);
    return !page || !page->annotations() || page->annotations()->empty();
}

void CustomStampWindowController::refreshSelectionState()
{
    window();
    // The list is checked first, so an empty selection yields null whatever activeAnnotation would
    // return.
    const auto active = pdfView->activeAnnotations().empty() ? nullptr : pdfView->activeAnnotation();
    rightToolbar->_currentAnnotation = active;
    topToolbar->currentAnnotation = active;
    rightToolbar->reloadData();
    const bool empty = isCanvasEmpty();
    addStampButton->properties()->isDisabled = empty;
    addStampButton->reloadData();
    // The property above drives the button's own state, while this call makes Qt withhold mouse
    // and key input.
    addStampButton->setEnabled(!empty);
    topToolbar->reloadData();
}

// Passes the choice on to the canvas and prepares the matching tool. The kind travels as decimal
// text, so date is sent as "3".
void CustomStampWindowController::chooseKind(CSToolbarType kind, const QString& value)
{
    const auto raw = int64_t(kind);
    pdfView->setCustomStampAnnotationType(QString::number(raw));
    // The none kind has already been sent as "0" and stops here, leaving the current tool as it
    // was.
    if (raw < 1 || raw > 6)
        return;
    switch (kind) {
    case CSToolbarType::arrow: pdfView->setAnnotationType(0); break;
    case CSToolbarType::text:
    case CSToolbarType::date:
    case CSToolbarType::people:
        // Text, date and people share one tool and differ only in the value given. An empty value
        // is not sent on, so nothing overwrites the text value set before.
        pdfView->setToolMode(4);
        pdfView->setAnnotationType(3);
        if (!value.isEmpty())
            pdfView->setCustomStampTextValue(value);
        break;
    case CSToolbarType::image:
        // The tool is set before the dialog opens, because armImageStamp supplies only the
        // picture.
        pdfView->setToolMode(4);
        pdfView->setAnnotationType(12);
        chooseImageFile();
        break;
    case CSToolbarType::stamp:
        // The annotation type is left until a template is confirmed in the sheet's handler.
        pdfView->setToolMode(4);
        showStampTemplates();
        break;
    case CSToolbarType::none: break;
    }
}

void CustomStampWindowController::chooseImageFile()
{
    QStringList patterns;
    for (const QString& type : allowedFileTypes())
        patterns.append(QStringLiteral("*.") + type);
    // Builds one filter entry of the form "Images (*.jpg *.png *.pdf)", with the word translated.
    const QStringList filters{text("Images") + QStringLiteral(" (") + patterns.join(u' ') + u')'};
    QString chosen;
    // A chooseFile callback, when set, takes the place of the system dialog.
    if (chooseFile) {
        chosen = chooseFile(window(), filters);
    } else {
        // The dialog runs its own event loop, in which this controller may be destroyed, so the
        // pointer is tested before members are used again.
        QPointer<CustomStampWindowController> self = this;
        chosen = QFileDialog::getOpenFileName(window(), text("Choose Image"), QString(), filters.join(QStringLiteral(";;")));
        if (!self)
            return;
    }
    // A cancelled choice returns the left toolbar to the arrow, so it does not show an image tool
    // with no picture to place.
    if (chosen.isEmpty()) {
        leftToolbar->toolbarType = CSToolbarType::arrow;
        leftToolbar->reloadData();
        return;
    }
    if (!armImageStamp(chosen))
        QApplication::beep();
}

// Hands the canvas a stamp made from the file. On failure it returns false with the canvas
// untouched, and the callers beep.
bool CustomStampWindowController::armImageStamp(const QString& path)
{
    const QString picture = imagePathForSource(path);
    // The reader's size is invalid, and so counts as empty, for a file it cannot read; for many
    // formats this needs no full decoding.
    if (picture.isEmpty() || QImageReader(picture).size().isEmpty())
        return false;
    const auto stamp = CStampObject::initWithImageStampFilePath(picture);
    if (!stamp)
        return false;
    pdfView->setAddStampObject(stamp, true);
    refreshSelectionState();
    return true;
}

void CustomStampWindowController::showStampTemplates()
{
    // The sheet is created once and reused, with this controller as its parent.
    if (!m_stampListWC)
        m_stampListWC = new CSStampListWindowController(this);
    QPointer<CustomStampWindowController> self = this;
    m_stampListWC->clickHandle = [self](CSStampListWindowController* sheet, bool confirmed,
                                        const std::optional<QString>& path) {
        if (!self)
            return;
        // A confirmation without a path is handled like a cancel.
        if (confirmed && path) {
            self->pdfView->setAnnotationType(12);
            if (!self->armImageStamp(*path))
                QApplication::beep();
        } else {
            self->leftToolbar->toolbarType = CSToolbarType::arrow;
            self->leftToolbar->reloadData();
        }
        sheet->endOwnSheet();
        // The sheet is kept, so its selection is cleared for the next opening.
        sheet->deselectAll();
    };
    // The completion callback is empty because the result is handled in clickHandle above.
    m_stampListWC->own_beginSheetModalFor(window(), [](const std::optional<QString>&) {});
}

// Updates buttons and panes at once but leaves the property fields to the timer. The colour flag
// stays false until reloadPropertyViews restores it, 150 ms after the last change.
void CustomStampWindowController::selectionDidChange()
{
    topToolbar->updateColorEnable = false;
    refreshSelectionState();
    m_propertyReload->start();
}

void CustomStampWindowController::reloadPropertyViews()
{
    topToolbar->updateColorEnable = true;
    const auto active = pdfView->activeAnnotation();
    // With nothing selected both casts give null and neither view is reloaded.
    if (std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(active))
        rightToolbar->textPropertyView->reloadData();
    else if (std::dynamic_pointer_cast<TPDFStampAnnotation>(active))
        rightToolbar->imagePropertyView->reloadData();
}

// Returns to the arrow once an element has been placed, so a tool serves for one placement. The
// toolbar is reloaded only if its kind really changes.
void CustomStampWindowController::elementsAdded()
{
    if (leftToolbar->toolbarType != CSToolbarType::arrow) {
        leftToolbar->toolbarType = CSToolbarType::arrow;
        leftToolbar->reloadData();
    }
    refreshSelectionState();
}

// Ends text editing only if this annotation is the one being edited; null is accepted. It has to
// run before the annotation is removed or drawn for export.
void CustomStampWindowController::commitEditing(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (annotation && pdfView->isEditWithCurrentFreeText(annotation))
        pdfView->commitEditAnnotationFreeText(annotation);
}

// Leaves the annotation type alone while another tool is chosen, so deleting or clearing does not
// disarm it.
void CustomStampWindowController::resetAnnotationTypeForArrow()
{
    if (leftToolbar->toolbarType == CSToolbarType::arrow)
        pdfView->setAnnotationType(0);
}

// Open text is committed before the crop, so the page is measured with the finished text.
void CustomStampWindowController::topToolbarCropBorder()
{
    if (const auto page = document->pageAtIndex(0); page && page->annotations()) {
        for (const auto& annotation : *page->annotations()) {
            if (pdfView->isEditWithCurrentFreeText(annotation)) {
                pdfView->commitEditAnnotationFreeText(annotation);
                pdfView->setAnnotationType(0);
            }
            pdfView->setNeedsDisplayAnnotation(annotation);
        }
    }
    cropCurrentPage();
}

void CustomStampWindowController::topToolbarDelete()
{
    for (const auto& annotation : pdfView->activeAnnotations()) {
        commitEditing(annotation);
        pdfView->removeAnnotation(annotation);
    }
    // Empties the selection once its annotations are gone. The calls below then refresh the
    // toolbars directly instead of waiting for a selection report.
    pdfView->updateActiveAnnotationsWithoutDelegate({});
    topToolbar->reloadData();
    leftToolbar->reloadData();
    rightToolbar->reloadData();
    refreshSelectionState();
    resetAnnotationTypeForArrow();
}

// Commits the open text and drops the selection before the page is emptied, so the canvas holds no
// selected element that has left the page.
void CustomStampWindowController::topToolbarClear()
{
    commitEditing(pdfView->activeAnnotation());
    pdfView->updateActiveAnnotationsWithoutDelegate({});
    if (const auto page = document->pageAtIndex(0))
        page->removeAllAnnotations();
    pdfView->setNeedsDisplayAnnotationViewForVisiblePages();
    resetAnnotationTypeForArrow();
    topToolbar->reloadData();
    leftToolbar->reloadData();
    rightToolbar->reloadData();
    refreshSelectionState();
}

// Crops to the selection rectangle if there is one, otherwise to the area the page's content
// covers. The selection's page is preferred, then the current page.
void CustomStampWindowController::cropCurrentPage()
{
    QRectF rect = integral(pdfView->currentSelectionRect());
    std::shared_ptr<TPDFPage> page = pdfView->currentSelectionPage();
    if (!page)
        page = pdfView->currentPage();
    if (rect.isEmpty() && page)
        rect = ZQCropTools::getPageForegroundBoxForCustomStamp(*page);
    _cropPageAt(page ? document->indexForPage(page) : 0, rect);
}

void CustomStampWindowController::_cropPageAt(uint64_t index, const QRectF& rect)
{
    const auto page = document->pageAtIndex(index);
    if (!page)
        return;
    // Must be read before the new box is set, since undo restores it.
    const QRectF previous = page->boundsForBox(kTPDFDisplayBoxCropBox);
    QPointer<CustomStampWindowController> self = this;
    // Undo calls this same method with the old box, which registers the opposite step in turn;
    // that is how redo comes about.
    pdfView->undoManager().registerUndo(this, [self, index, previous] {
        if (self)
            self->_cropPageAt(index, previous);
    });
    // The crop cannot reach beyond the page: on a media box 500 wide, a rectangle from 480 with
    // width 40 is cut to width 20.
    page->setBoundsForBox(rect.intersected(page->boundsForBox(kTPDFDisplayBoxMediaBox)), kTPDFDisplayBoxCropBox);
    pdfView->layoutDocumentView();
    pdfView->setDisplayBox(kTPDFDisplayBoxCropBox);
}

// Reports 0 and no picture. Nothing is closed here; that is left to the handler.
void CustomStampWindowController::cancel()
{
    if (clickHandle)
        clickHandle(this, 0, std::nullopt);
}

// Renders the canvas and reports it with 1. Without a page or a usable picture size it returns
// nothing and the handler is not called.
std::optional<QImage> CustomStampWindowController::addStamp()
{
    window();
    const auto page = document ? document->pageAtIndex(0) : nullptr;
    if (!page)
        return std::nullopt;
    if (page->annotations())
        for (const auto& annotation : *page->annotations())
            pdfView->setNeedsDisplayAnnotation(annotation);
    // Text still being typed must be committed before the crop measures the page and the drawing
    // reads the annotations.
    commitEditing(pdfView->activeAnnotation());
    cropCurrentPage();
    // Four times the cropped page.
    const QRectF box = page->boundsForBox(kTPDFDisplayBoxCropBox);
    // A box of 120.5 by 40 gives 482 by 160 pixels. A side that comes to less than one pixel is
    // cut to 0, which makes the image null and ends the export below.
    QImage picture(QSize(int(box.width() * 4), int(box.height() * 4)), QImage::Format_ARGB32);
    if (picture.isNull())
        return std::nullopt;
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(4, 4);
        // Annotations are drawn here, unlike for an imported PDF, because they are the stamp's
        // content.
        page->drawWithBox(kTPDFDisplayBoxCropBox, &painter, pageDrawing(true));
    }
    // Only the pixels' transparency changes; the picture keeps the size of the crop.
    picture = withoutWhiteMargin(picture);
    if (clickHandle)
        clickHandle(this, 1, picture);
    return picture;
}

void CustomStampWindowController::cleanUpBeforeClose()
{
    m_selectionObserver = {};
    // Keeps a pending reload from running against views that are being closed.
    m_propertyReload->stop();
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    // The colour panel is shared and not part of this window, so it would otherwise stay open
    // after the editor closes.
    if (panel.isVisible())
        panel.close();
}
