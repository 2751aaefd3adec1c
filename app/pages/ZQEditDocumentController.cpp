/*
 * Shows a document in a page view of its own and keeps a floating bar of page number and zoom in
 * step with it. Input from the bar goes through goToPageNumber, applyTypedZoom or
 * chooseZoomPreset, which move the page view and then have updatePagination write the real state
 * back into the fields. Changes that start in the page view come back through ViewOwner, which
 * updates the bar and passes page changes on to the delegate. The owner sets pdfDocument and
 * pdfViewCurrentIndex first and then calls refreshPreview, which does its work later from the
 * event loop.
 */
#include "pages/ZQEditDocumentController.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "page/TPDFPage.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQLocalNumbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {
constexpr int kBarWidth = 232;
constexpr int kBarHeight = 32;
constexpr int kBarBottomGap = 16;
// A scale factor, not a percentage: a typed 1 gives 1 / 100 = 0.01 and is just accepted.
constexpr double kSmallestZoom = 0.01;
}  // namespace

void ZQEditPaginationView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Taking the focus away makes a QLineEdit emit editingFinished, the signal the page and zoom
    // fields are connected to, so a half-typed value is applied or reset.
    if (QWidget* focused = window() ? window()->focusWidget() : nullptr)
        focused->clearFocus();
}

// The page view's owner: page and scale changes, and the Apply/Exit context menu.
class ZQEditDocumentController::ViewOwner : public TPDFViewDelegate, public TPDFListViewDelegate {
public:
    explicit ViewOwner(ZQEditDocumentController* preview) : m_preview(preview) {}

    // Page changes go through currentPageChanged, so the delegate hears of them; the scale and
    // load callbacks below only refresh the bar.
    void PDFViewCurrentPageDidChanged(TPDFView*) override
    {
        if (m_preview)
            m_preview->currentPageChanged();
    }
    void PDFViewScaleDidChanged(TPDFView*) override { updateBar(); }
    void PDFViewDocumentDidLoaded(TPDFView*) override { updateBar(); }
    bool PDFListViewIsSupportSelectActiveAnnotations(TPDFListView*) override { return false; }

    bool PDFListViewMenuForEvent(TPDFListView*, QMouseEvent* event, QMenu* menu, bool) override
    {
        ZQEditDocumentController* preview = m_preview;
        if (!preview || !menu)
            return false;
        ZQEditDocumentControllerDelegate* owner = preview->delegate;
        // The menu arrives from the page view; clearing it first leaves Apply and Exit as its only
        // entries.
        menu->clear();
        QAction* apply = menu->addAction(appLocalizedString(QStringLiteral("Apply")));
        QAction* exit = menu->addAction(appLocalizedString(QStringLiteral("Exit")));
        // The delegate is asked each time the menu opens, so the items follow its present state.
        // With no delegate both stay disabled.
        apply->setEnabled(owner && owner->editControllerDidApplyEnable(preview));
        exit->setEnabled(owner && owner->editControllerDidExitEnable(preview));
        QPointer<ZQEditDocumentController> alive = preview;
        // The preview is the context object, so the connection ends with it. The delegate is
        // looked up when the item is chosen, not when the menu is built, so a delegate replaced or
        // cleared meanwhile is respected.
        QObject::connect(apply, &QAction::triggered, preview, [alive] {
            if (alive && alive->delegate)
                alive->delegate->editControllerDidApplyClicked(alive);
        });
        QObject::connect(exit, &QAction::triggered, preview, [alive] {
            if (alive && alive->delegate)
                alive->delegate->editControllerDidExitClicked(alive);
        });
        // exec blocks until the menu closes, and the chosen action runs inside it. Nothing after
        // it touches the preview, which the action may have caused to go away. Without an event
        // there is no position, so the filled menu is not opened here.
        if (event)
            menu->exec(event->globalPosition().toPoint());
        return true;
    }

private:
    void updateBar()
    {
        if (m_preview)
            m_preview->updatePagination();
    }
    QPointer<ZQEditDocumentController> m_preview;
};

ZQEditDocumentController::ZQEditDocumentController(QWidget* parent) : ZQEditDocumentController(new TPDFListView, parent) {}

// Takes over the given page view as a child widget, sets it up, and builds the bar on top of it.
// The public constructor comes here with a plain TPDFListView.
ZQEditDocumentController::ZQEditDocumentController(TPDFListView* pdfView, QWidget* parent) : QWidget(parent)
{
    m_pdfView = pdfView;
    m_pdfView->setParent(this);
    m_pdfView->setRenderMode(1);
    m_pdfView->setDisplayMode(0);
    m_pdfView->setToolMode(0);
    m_pdfView->setAutoScales(true);
    // One object serves as both delegates of the page view, and this widget holds a reference to
    // it for its own lifetime.
    m_viewOwner = std::make_shared<ViewOwner>(this);
    m_pdfView->setDelegate(m_viewOwner);
    m_pdfView->setPdfListViewDelegate(m_viewOwner);
    const bool dark = ZQAppearance::isDarkMode();
    m_pdfView->setStyleSheet(QStringLiteral("background: %1;").arg(dark ? QColor(16, 24, 40).name() : QColor(226, 227, 229).name()));

    m_paginationBGView = new ZQEditPaginationView(this);
    m_paginationBGView->setObjectName(QStringLiteral("paginationBGView"));
    // A QWidget subclass paints a style sheet background only with this attribute set. The object
    // name in the selector keeps the border off the child widgets.
    m_paginationBGView->setAttribute(Qt::WA_StyledBackground);
    auto* library = ComponentLibrary::shared();
    m_paginationBGView->setStyleSheet(
        QStringLiteral("#paginationBGView { background: %1; border: 1px solid %2; border-radius: 6px; }")
            .arg(library->getComponentColorFromKey(QStringLiteral("colorBg/popup")).name(QColor::HexArgb),
                 library->getComponentColorFromKey(QStringLiteral("colorBorder/3-default")).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(m_paginationBGView);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    m_previous = new QToolButton(m_paginationBGView);
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAutoRaise(true);
    m_pageField = new QLineEdit(m_paginationBGView);
    m_pageField->setObjectName(QStringLiteral("pageField"));
    m_pageField->setFixedWidth(40);
    m_pageField->setAlignment(Qt::AlignCenter);
    m_pageTotal = new QLabel(m_paginationBGView);
    m_next = new QToolButton(m_paginationBGView);
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAutoRaise(true);
    auto* divider = new QWidget(m_paginationBGView);
    divider->setFixedSize(1, 18);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(
        library->getComponentColorFromKey(QStringLiteral("colorBorder/3-default")).name(QColor::HexArgb)));
    m_zoomField = new QLineEdit(m_paginationBGView);
    m_zoomField->setObjectName(QStringLiteral("zoomField"));
    m_zoomField->setFixedWidth(56);
    m_zoomField->setAlignment(Qt::AlignCenter);
    // QLineEdit withholds editingFinished while its validator rejects the text, so the pattern
    // must admit what updatePagination writes: local number characters and the percent sign. The
    // local characters are escaped because they stand inside a character class. Empty text also
    // passes, and applyTypedZoom then restores the current zoom.
    m_zoomField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9%") + QRegularExpression::escape(localNumberCharacters()) + QStringLiteral("]*")),
        m_zoomField));
    m_zoomPresets = new QToolButton(m_paginationBGView);
    m_zoomPresets->setArrowType(Qt::DownArrow);
    m_zoomPresets->setAutoRaise(true);
    m_zoomPresets->setPopupMode(QToolButton::InstantPopup);
    auto* presets = new QMenu(m_zoomPresets);
    for (const auto& item : ZQPDFToolbarConfig::zoomMenuItemProperties()) {
        const auto entry = std::dynamic_pointer_cast<ComponentMenuitemProperty>(item);
        // An entry of another kind, or one without an identifier, could not be acted on by
        // chooseZoomPreset and becomes a separator.
        if (!entry || entry->identifier.isEmpty()) {
            presets->addSeparator();
            continue;
        }
        const QString identifier = entry->identifier;
        presets->addAction(entry->text, this, [this, identifier] { chooseZoomPreset(identifier); });
    }
    m_zoomPresets->setMenu(presets);
    for (QWidget* part : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_pageField),
                          static_cast<QWidget*>(m_pageTotal), static_cast<QWidget*>(m_next), divider,
                          static_cast<QWidget*>(m_zoomField), static_cast<QWidget*>(m_zoomPresets)})
        layout->addWidget(part);
    // goToPageNumber counts from one and currentPageIndex from zero. On page 5 the index is 4, so
    // Previous asks for 4 and Next for 4 + 2 = 6. At either end the number falls outside the
    // document and is refused there.
    connect(m_previous, &QToolButton::clicked, this, [this] { goToPageNumber(m_pdfView->currentPageIndex()); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPageNumber(m_pdfView->currentPageIndex() + 2); });
    connect(m_pageField, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int64_t number = m_pageField->text().trimmed().toLongLong(&ok);
        if (ok)
            goToPageNumber(number);
        // Also runs after text that is no number or a page the document lacks, so the field
        // returns to the page really shown.
        updatePagination();
    });
    connect(m_zoomField, &QLineEdit::editingFinished, this, [this] { applyTypedZoom(m_zoomField->text()); });
    // The bar overlaps the page view and has to lie above it to be seen and clicked.
    m_paginationBGView->raise();
}

ZQEditDocumentController::~ZQEditDocumentController() = default;

void ZQEditDocumentController::refreshPreview()
{
    if (!pdfDocument)
        return;
    // The queued call reads pdfDocument and pdfViewCurrentIndex when it runs, so values set after
    // refreshPreview but before the event loop turns still count. The document is checked again
    // because it may have been cleared by then. Having this widget as context drops the call if
    // the widget is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!pdfDocument)
                return;
            m_pdfView->setDocument(pdfDocument);
            m_pdfView->layoutDocumentView();
            // The page can be reached only after the document is set and laid out, so this step
            // comes after both.
            m_pdfView->goToPageIndex(pdfViewCurrentIndex, false);
            updatePagination();
        },
        Qt::QueuedConnection);
}

void ZQEditDocumentController::redrawPreview()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Works on the document the view holds, not on pdfDocument, and does not move to
            // another page. Page data is refreshed before the layout and the repaint so that both
            // use the new data.
            const auto document = m_pdfView->document();
            if (!document)
                return;
            document->refreshPageData();
            m_pdfView->layoutDocumentView();
            m_pdfView->setNeedsDisplayForVisiblePages();
        },
        Qt::QueuedConnection);
}

void ZQEditDocumentController::updatePagination()
{
    const auto document = m_pdfView->document();
    if (!document)
        return;
    // With index 2 of 10 pages at scale 1.25 the bar reads 3, / 10 and 125%. setText does not emit
    // editingFinished, so writing the fields does not call back into the navigation.
    m_pageField->setText(QString::number(m_pdfView->currentPageIndex() + 1));
    m_pageTotal->setText(QStringLiteral("/ %1").arg(document->pageCount()));
    m_zoomField->setText(localNumberText(m_pdfView->scaleFactor() * 100, 0) + QLatin1Char('%'));
}

void ZQEditDocumentController::goToPageNumber(int64_t number)
{
    const auto document = m_pdfView->document();
    if (!document || number < 1 || number > int64_t(document->pageCount()))
        return;
    m_pdfView->goToPageIndex(number - 1, false);
    updatePagination();
}

void ZQEditDocumentController::applyTypedZoom(const QString& text)
{
    // Reads only the number at the start, so a percent sign or other text after it is ignored. The
    // local number format is tried first; if it fails, a comma is taken as the decimal point, so
    // 12,5 becomes 12.5 and a factor of 0.125. Text without a leading number counts as 0 and is
    // refused.
    static const QRegularExpression leading(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]*)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    const double percent = match.hasMatch() ? localNumberFromText(match.captured(1)).value_or(
                                                  match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble())
                                            : 0;
    const double factor = percent / 100;
    if (factor >= kSmallestZoom) {
        // Automatic scaling is switched off before a fixed factor is set, here and in the presets,
        // so that the view does not go on choosing its own scale.
        m_pdfView->setAutoScales(false);
        m_pdfView->setScaleFactor(factor);
    }
    updatePagination();
}

void ZQEditDocumentController::chooseZoomPreset(const QString& identifier)
{
    static const QString head = QStringLiteral("ZQPDFToolbar_Zoom_");
    static const QString tail = QStringLiteral("_Identifier");
    if (!identifier.startsWith(head) || !identifier.endsWith(tail))
        return;
    // Cuts out the part between head and tail: ZQPDFToolbar_Zoom_150_Identifier leaves 150, which
    // ends as a factor of 1.5.
    const QString name = identifier.mid(head.size(), identifier.size() - head.size() - tail.size());
    if (name == QLatin1String("AdapWidth")) {
        m_pdfView->setAutoScales(true);
    } else if (name == QLatin1String("AdapPage")) {
        const auto page = m_pdfView->currentPage();
        const double height = page ? page->bounds().height() : 0;
        const TPDFEdgeInsets margins = m_pdfView->pageBreakMargins();
        if (height > 0) {
            m_pdfView->setAutoScales(false);
            // Fits one page by height alone: a view 820 high with margins of 10 above and below
            // and a page 800 high gives 800 / 800 = 1. Without a page, or with a page of no
            // height, the scale stays as it is.
            m_pdfView->setScaleFactor((m_pdfView->height() - margins.top - margins.bottom) / height);
        }
    } else if (name == QLatin1String("ActualSize")) {
        m_pdfView->setAutoScales(false);
        m_pdfView->setScaleFactor(1);
    } else {
        bool ok = false;
        const int percent = name.toInt(&ok);
        // A name that is neither a known word nor a positive whole number leaves the scale and the
        // bar alone.
        if (!ok || percent <= 0)
            return;
        m_pdfView->setAutoScales(false);
        m_pdfView->setScaleFactor(percent / 100.0);
    }
    updatePagination();
}

void ZQEditDocumentController::currentPageChanged()
{
    // The bar is updated first, so the delegate finds it already showing the new page.
    updatePagination();
    if (delegate)
        delegate->editControllerDidCurrentPageChanged(this);
}

void ZQEditDocumentController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pdfView->setGeometry(rect());
    placePaginationBar();
}

void ZQEditDocumentController::placePaginationBar()
{
    // Centred, with a fixed gap below: in a 1000 by 800 preview the bar starts at x = (1000 - 232)
    // / 2 = 384 and y = 800 - 32 - 16 = 752.
    m_paginationBGView->setGeometry((width() - kBarWidth) / 2, height() - kBarHeight - kBarBottomGap, kBarWidth,
                                    kBarHeight);
}
