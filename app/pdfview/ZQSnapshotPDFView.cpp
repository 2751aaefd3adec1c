/*
 * A page list view that either zooms along a fixed table of scales or keeps a recorded page region
 * fitted as it is resized. m_autoFits tells which mode holds; recordAutoFitRegion() stores the
 * region that fitRegion() later scales and scrolls to, and turnAutoOff() drops both. Ctrl+wheel
 * and pinch events pass on to the base class, and a timer afterwards snaps the scale to a step of
 * the table. Copy, export and print each work on a fresh picture of the viewport from
 * snapshotImage().
 */
#include "pdfview/ZQSnapshotPDFView.h"

#include "pdfview/ZQImageExport.h"
#include "pdfview/ZQNPopOperationViewController.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// How long after the last Ctrl+wheel step the zoom counts as ended.
constexpr int kPinchEndMs = 300;
}  // namespace

ZQSnapshotPDFView::ZQSnapshotPDFView(QWidget* parent) : TPDFListView(parent)
{
    m_pinchEnd.setSingleShot(true);
    m_pinchEnd.setInterval(kPinchEndMs);
    // Snaps the scale the gesture left to the nearest step: 1.33 becomes 1.41. The lower bound is
    // applied first because nearestStep() answers 0 for scales below 0.05, and step 0 has the
    // factor 0.
    connect(&m_pinchEnd, &QTimer::timeout, this, [this] {
        setScaleFactorAdjustPopup(std::max(scaleFactor(), kMinDefaultScaleMenuFactor), true);
    });
}

bool ZQSnapshotPDFView::event(QEvent* event)
{
    // Wheel and gesture events go to the viewport and not to this widget, so a filter has to sit
    // there. It is installed once, at the first polished child for which the viewport exists.
    if (event->type() == QEvent::ChildPolished && !m_watchedViewport && documentView() && documentView()->viewport()) {
        m_watchedViewport = documentView()->viewport();
        m_watchedViewport->installEventFilter(this);
    }
    return TPDFListView::event(event);
}

// Entry 0 is the place of "Auto" and not a usable scale; real scales start at step 1. lowerStep()
// and upperStep() rely on the ascending order.
const std::array<double, ZQSnapshotPDFView::kScaleStepCount>& ZQSnapshotPDFView::scaleFactors()
{
    static const std::array<double, kScaleStepCount> factors{0,   0.1, 0.2, 0.25, 0.35, 0.5,  0.6,  0.71,
                                                             0.85, 1.0, 1.2, 1.41, 1.7,  2.0,  3.0,  4.0,
                                                             6.0,  8.0, 10.0, 12.0, 14.0, 17.0, 20.0};
    return factors;
}

QString ZQSnapshotPDFView::scaleLabel(int step)
{
    if (step <= 0)
        return QStringLiteral("Auto");
    // Rounded, because a product such as 0.71 * 100 need not be a whole number in floating point.
    return QString::number(std::lround(scaleFactors()[size_t(step)] * 100)) + QLatin1Char('%');
}

// The highest step not above the scale, with one percent of slack so that a scale a hair under a
// step counts as on it: 0.995 gives the step of 1.0. A positive scale below about 0.099 gives step
// 0; only zero or less falls through to 1.
int ZQSnapshotPDFView::lowerStep(double scale)
{
    for (int at = kScaleStepCount - 1; at >= 0; --at)
        if (1.01 * scale > scaleFactors()[size_t(at)])
            return at;
    return 1;
}

// The mirror of lowerStep(): the first step not below the scale, with the same slack. A scale
// beyond the table gives the last step.
int ZQSnapshotPDFView::upperStep(double scale)
{
    for (int at = 1; at < kScaleStepCount; ++at)
        if (0.99 * scale < scaleFactors()[size_t(at)])
            return at;
    return kScaleStepCount - 1;
}

int ZQSnapshotPDFView::nearestStep(double scale)
{
    const int lower = lowerStep(scale), upper = upperStep(scale);
    // On a step both searches agree. Otherwise the midpoint decides: 1.33 lies between 1.2 and
    // 1.41, above their middle of 1.305, and goes up.
    if (lower >= upper)
        return upper;
    return scale < (scaleFactors()[size_t(lower)] + scaleFactors()[size_t(upper)]) / 2 ? lower : upper;
}

QComboBox* ZQSnapshotPDFView::scalePopUpButton()
{
    if (m_scalePopUp)
        return m_scalePopUp;
    // Built at the first request and without a parent; the caller puts it into a layout.
    auto* popUp = new QComboBox;
    popUp->setObjectName(QStringLiteral("snapshotScalePopUp"));
    popUp->setFocusPolicy(Qt::NoFocus);
    QFont font = popUp->font();
    font.setPointSizeF(10);
    popUp->setFont(font);
    // "Auto" carries an invalid value, by which scalePopUpAction() tells it from the scales.
    for (int step = 0; step < kScaleStepCount; ++step)
        popUp->addItem(appLocalizedString(scaleLabel(step)), step == 0 ? QVariant() : QVariant(scaleFactors()[size_t(step)]));
    popUp->setFixedHeight(22);
    // activated comes only from the user's choice, so setCurrentIndex() in showScaleInPopUp() does
    // not set the scale again.
    connect(popUp, &QComboBox::activated, this, &ZQSnapshotPDFView::scalePopUpAction);
    m_scalePopUp = popUp;
    showScaleInPopUp(m_autoFits ? 0 : nearestStep(scaleFactor()));
    return popUp;
}

void ZQSnapshotPDFView::showScaleInPopUp(int step)
{
    if (m_scalePopUp)
        m_scalePopUp->setCurrentIndex(step);
}

void ZQSnapshotPDFView::turnAutoOff()
{
    m_autoFits = false;
    // -1 means that no region is recorded; fitRegion() then does nothing.
    m_fittedPage = -1;
    m_fittedRect = QRectF();
}

// With adjustPopup the scale is snapped to the nearest step and the pop-up, made if needed, shows
// it. Without it the scale is applied exactly and the pop-up keeps its entry.
void ZQSnapshotPDFView::setScaleFactorAdjustPopup(double scale, bool adjustPopup)
{
    if (adjustPopup) {
        const int step = nearestStep(scale);
        scale = scaleFactors()[size_t(step)];
        scalePopUpButton();
        showScaleInPopUp(step);
    }
    // Left on, the automatic fit would replace this scale at the next resize.
    if (m_autoFits)
        turnAutoOff();
    TPDFListView::setScaleFactor(scale);
}

void ZQSnapshotPDFView::zoomIn()
{
    // A fitted scale can lie anywhere between steps, so the base class zooms first and the result
    // is then snapped.
    if (m_autoFits) {
        TPDFListView::zoomIn();
        turnAutoOff();
        setScaleFactorAdjustPopup(scaleFactor(), true);
        return;
    }
    // One step above the lower neighbour: 1.0 goes to 1.2, and 1.3 goes to 1.41. At the last step
    // it stays there.
    setScaleFactorAdjustPopup(scaleFactors()[size_t(std::min(lowerStep(scaleFactor()) + 1, kScaleStepCount - 1))], true);
}

void ZQSnapshotPDFView::zoomOut()
{
    if (m_autoFits) {
        TPDFListView::zoomOut();
        turnAutoOff();
        setScaleFactorAdjustPopup(scaleFactor(), true);
        return;
    }
    // From 1.3 the upper neighbour is 1.41, so this goes to 1.2. The floor of 1 keeps it off the
    // "Auto" entry.
    setScaleFactorAdjustPopup(scaleFactors()[size_t(std::max(upperStep(scaleFactor()) - 1, 1))], true);
}

bool ZQSnapshotPDFView::canZoomIn() const
{
    // Both the base class and the table must leave room. The slack applies here too: 19.9 already
    // counts as the last step, 20.
    return TPDFListView::canZoomIn() && lowerStep(scaleFactor()) < kScaleStepCount - 1;
}

bool ZQSnapshotPDFView::canZoomOut() const
{
    return TPDFListView::canZoomOut() && upperStep(scaleFactor()) > 1;
}

void ZQSnapshotPDFView::goToPage(const std::shared_ptr<TPDFPage>& page)
{
    TPDFListView::goToPage(page);
    // Without a new region the next resize would scroll back to the page left behind.
    if (m_autoFits)
        recordAutoFitRegion();
}

void ZQSnapshotPDFView::scalePopUpAction(int index)
{
    if (!m_scalePopUp || index < 0 || index >= m_scalePopUp->count())
        return;
    const QVariant factor = m_scalePopUp->itemData(index);
    if (factor.isValid()) {
        turnAutoOff();
        // The entries hold exact table values, so no snapping is needed, and the pop-up already
        // shows the choice.
        TPDFListView::setScaleFactor(factor.toDouble());
        return;
    }
    // Choosing "Auto" again while it is on keeps the region already recorded.
    if (!m_autoFits)
        setAutoFits(true);
}

void ZQSnapshotPDFView::setAutoFits(bool on)
{
    // Drops the old region even when switching on: if recordAutoFitRegion() then finds no page, no
    // outdated region is fitted.
    turnAutoOff();
    m_autoFits = on;
    if (!on)
        return;
    setAutoScales(false);
    recordAutoFitRegion();
    showScaleInPopUp(0);
}

void ZQSnapshotPDFView::recordAutoFitRegion()
{
    // What is in view now is what stays in view.
    const std::shared_ptr<TPDFPage> page = currentPage();
    if (!page || !document())
        return;
    // The whole widget's rectangle in page coordinates; it can reach beyond the page's own edges.
    m_fittedRect = convertRectToPage(QRectF(QPointF(0, 0), QSizeF(size())), page);
    m_fittedPage = int64_t(document()->indexForPage(page));
}

void ZQSnapshotPDFView::doAutoFit()
{
    setAutoFits(true);
}

void ZQSnapshotPDFView::doActualSize()
{
    TPDFListView::setScaleFactor(1.0);
}

void ZQSnapshotPDFView::doPhysicalSize()
{
    const QScreen* shown = screen();
    if (!shown)
        return;
    // A scale of 1 draws a point of the page as a pixel of the desktop's own size.
    setScaleFactorAdjustPopup(shown->physicalDotsPerInch() / (shown->devicePixelRatio() * 72.0), false);
}

void ZQSnapshotPDFView::fitRegion()
{
    if (!m_autoFits || m_fittedPage < 0 || !document() || m_fittedRect.width() <= 0 || m_fittedRect.height() <= 0)
        return;
    // The smaller ratio lets the whole region fit: 400 by 300 in a view of 800 by 450 gives min(2,
    // 1.5) = 1.5.
    const double fit = std::min(width() / m_fittedRect.width(), height() / m_fittedRect.height());
    if (fit <= 0 || !std::isfinite(fit))
        return;
    // Calls the base class directly, because setScaleFactorAdjustPopup() would switch the
    // automatic fit off.
    TPDFListView::setScaleFactor(std::clamp(fit, minimumScaleFactor(), maximumScaleFactor()));
    if (const std::shared_ptr<TPDFPage> page = document()->pageAtIndex(uint64_t(m_fittedPage)))
        goToRect(m_fittedRect, page, false);
}

void ZQSnapshotPDFView::resizeEvent(QResizeEvent* event)
{
    TPDFListView::resizeEvent(event);
    fitRegion();
    if (!m_autoFits)
        showScaleInPopUp(nearestStep(scaleFactor()));
}

bool ZQSnapshotPDFView::eventFilter(QObject* watched, QEvent* event)
{
    const bool ctrlWheel = event->type() == QEvent::Wheel && (static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier);
    const bool pinch = event->type() == QEvent::NativeGesture
                       && static_cast<QNativeGestureEvent*>(event)->gestureType() == Qt::ZoomNativeGesture;
    if (ctrlWheel || pinch) {
        // Answering true consumes the event, so neither the viewport nor the base class's filter
        // sees it.
        if (orlo::SettingsStore::standard().value(kDisablePinchZoomKey).toBool())
            return true;
        // Starting a running timer restarts it, so it fires once after the last event of a
        // gesture.
        m_pinchEnd.start();
    }
    return TPDFListView::eventFilter(watched, event);
}

// A null image means that there is nothing to show; the commands below then end without doing
// anything.
QImage ZQSnapshotPDFView::snapshotImage()
{
    QWidget* shown = documentView() ? documentView()->viewport() : nullptr;
    if (!shown || shown->size().isEmpty())
        return QImage();
    return shown->grab().toImage();
}

void ZQSnapshotPDFView::menuItemClick_Copy()
{
    const QImage image = snapshotImage();
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    // The clipboard takes ownership of the data object.
    QApplication::clipboard()->setMimeData(data);
}

void ZQSnapshotPDFView::menuItemClick_ExportPNG()
{
    const QImage image = snapshotImage();
    if (!image.isNull())
        ZQImageExport::save(image, ZQImageExport::Format::PNG, window(), exportFolder());
}

void ZQSnapshotPDFView::menuItemClick_ExportJPG()
{
    const QImage image = snapshotImage();
    if (!image.isNull())
        ZQImageExport::save(image, ZQImageExport::Format::JPG, window(), exportFolder());
}

void ZQSnapshotPDFView::menuItemClick_ExportPDF()
{
    const QImage image = snapshotImage();
    if (!image.isNull())
        ZQImageExport::save(image, ZQImageExport::Format::PDF, window(), exportFolder());
}

void ZQSnapshotPDFView::menuItemClick_Print()
{
    const QImage image = snapshotImage();
    if (image.isNull())
        return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto* panel = new QPrintDialog(printer.get(), window());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    // The dialog has only a raw pointer to the printer. The captured shared pointer keeps it alive
    // as long as this connection, which ends with the dialog. open() returns at once, so a local
    // printer would be gone too early.
    connect(panel, &QDialog::finished, panel, [printer, image](int result) {
        if (result == QDialog::Accepted)
            ZQNPopOperationViewController::printImage(image, *printer);
    });
    panel->open();
}

// Enabled and checked states are read once while building, so each menu is good for a single
// showing.
std::unique_ptr<QMenu> ZQSnapshotPDFView::snapshotMenu()
{
    auto menu = std::make_unique<QMenu>();
    const auto add = [this](QMenu* into, const char* title, void (ZQSnapshotPDFView::*action)()) {
        QAction* item = into->addAction(appLocalizedString(QString::fromLatin1(title)));
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    add(menu.get(), "Copy", &ZQSnapshotPDFView::menuItemClick_Copy);
    menu->addSeparator();
    QMenu* exports = menu->addMenu(appLocalizedString(QStringLiteral("Export")));
    add(exports, "PNG", &ZQSnapshotPDFView::menuItemClick_ExportPNG);
    add(exports, "JPG", &ZQSnapshotPDFView::menuItemClick_ExportJPG);
    add(exports, "PDF", &ZQSnapshotPDFView::menuItemClick_ExportPDF);
    add(menu.get(), "Print", &ZQSnapshotPDFView::menuItemClick_Print);
    menu->addSeparator();
    add(menu.get(), "Zoom In", &ZQSnapshotPDFView::zoomIn)->setEnabled(canZoomIn());
    add(menu.get(), "Zoom Out", &ZQSnapshotPDFView::zoomOut)->setEnabled(canZoomOut());
    QAction* autoFit = add(menu.get(), "Automatically Resize", &ZQSnapshotPDFView::doAutoFit);
    autoFit->setCheckable(true);
    autoFit->setChecked(m_autoFits);
    QAction* actual = add(menu.get(), "Actual Size", &ZQSnapshotPDFView::doActualSize);
    actual->setCheckable(true);
    // A scale within 0.1 of 1 counts as actual size: 0.95 is checked, 0.85 is not.
    actual->setChecked(std::abs(scaleFactor() - 1.0) < 0.1);
    add(menu.get(), "Physical Size", &ZQSnapshotPDFView::doPhysicalSize);
    return menu;
}

void ZQSnapshotPDFView::contextMenuEvent(QContextMenuEvent* event)
{
    // What the menu acts on is the view as a whole, not a selection in it.
    setCurrentSelection(nullptr);
    const std::unique_ptr<QMenu> menu = snapshotMenu();
    // exec() returns only when the menu has closed, so the local menu outlives its use.
    menu->exec(event->globalPos());
    event->accept();
}
