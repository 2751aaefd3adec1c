/*
 * Runs the pop-up for a selected page area, which shows either a row of crop tools or a pair of
 * recognition buttons. loadView builds both rows, initContentView gives the crop tools their icons
 * and handlers, and updateOperationView puts the row that popType asks for into the box. Export,
 * copy and print each render the area through imageOfArea and pass the picture on. Cropping,
 * recognition and the follow-up to closing go out through callbacks that may be unset. The list
 * view supplies the selection, and most handlers cope with its absence.
 */
#include "pdfview/ZQNPopOperationViewController.h"

#include "pdfview/TPDFListView.h"
#include "pdfview/ZQImageExport.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "tools/images/ZQDrawnImages.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQPopToolbarFrame.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "feedback/ComponentMessage.h"
#include "theme/ComponentLibrary.h"

#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "page/TPDFPage.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTimer>

#include <cmath>

namespace {

constexpr qreal kMenuWidth = 72;
constexpr qreal kMenuRowHeight = 36;

// The toolbar's line icons, drawn at twice their 20-point size.
QImage drawnIcon(const QString& name)
{
    // The end of the name picks the drawing, on a canvas of 40 by 40 units. The export icon's name
    // matches none of the endings and takes the last branch, an arrow pointing into a tray.
    return ZQDrawnImages::lineIcon([&name](QPainter& painter) {
        if (name.endsWith(QLatin1String("Close"))) {
            painter.drawLine(QPointF(12, 12), QPointF(28, 28));
            painter.drawLine(QPointF(28, 12), QPointF(12, 28));
        } else if (name.endsWith(QLatin1String("Print"))) {
            painter.drawRect(QRectF(13, 6, 14, 8));
            painter.drawRoundedRect(QRectF(6, 14, 28, 13), 2, 2);
            painter.drawRect(QRectF(13, 23, 14, 11));
        } else if (name.endsWith(QLatin1String("Add"))) {
            painter.drawRoundedRect(QRectF(13, 6, 19, 22), 2, 2);
            painter.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(8, 12), QPointF(8, 34), QPointF(26, 34), QPointF(26, 32)}));
        } else if (name.endsWith(QLatin1String("Rest"))) {
            painter.drawPolyline(QPolygonF({QPointF(12, 4), QPointF(12, 28), QPointF(36, 28)}));
            painter.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(28, 12), QPointF(28, 36)}));
        } else {
            painter.drawLine(QPointF(20, 8), QPointF(20, 24));
            painter.drawPolyline(QPolygonF({QPointF(14, 18), QPointF(20, 24), QPointF(26, 18)}));
            painter.drawPolyline(QPolygonF({QPointF(8, 26), QPointF(8, 32), QPointF(32, 32), QPointF(32, 26)}));
        }
    });
}

std::shared_ptr<ComponentButtonProperty> iconButtonRecord(const char* icon)
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::s,
                                                     ComponentState::normal, false, true, false, false, std::nullopt,
                                                     drawnIcon(QString::fromLatin1(icon)), false, QString());
}

// The text starts empty; setRecognitionTexts fills it in later, in the current language.
std::shared_ptr<ComponentButtonProperty> textButtonRecord(componentButtonType type)
{
    return std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal, false, false,
                                                     false, false, std::nullopt, std::nullopt, false, QString());
}

}  // namespace

namespace {
// A guarded pointer, so that it reads as null after releaseShared and the next shared() call
// starts afresh.
QPointer<ZQNPopOperationViewController>& sharedInstance()
{
    static QPointer<ZQNPopOperationViewController> instance;
    return instance;
}
}  // namespace

ZQNPopOperationViewController* ZQNPopOperationViewController::shared()
{
    QPointer<ZQNPopOperationViewController>& instance = sharedInstance();
    if (!instance) {
        instance = new ZQNPopOperationViewController;
        // Its widgets must go while the application still runs.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance, [] { releaseShared(); });
    }
    return instance;
}

void ZQNPopOperationViewController::releaseShared()
{
    delete sharedInstance().data();
}

ZQNPopOperationViewController::ZQNPopOperationViewController(QObject* parent)
    : ZQNBaseViewController(parent)
{
}

ZQNPopOperationViewController::~ZQNPopOperationViewController()
{
    // The menu is created without a parent, so no widget deletes it and it has to be taken down
    // and freed here.
    if (extractGroupView) {
        extractGroupView->removeGroupView();
        delete extractGroupView;
    }
}

// Builds the widget tree and returns its root without a parent. The crop tools still lack records
// and handlers afterwards; initContentView adds those, while the recognition buttons are complete
// here except for their texts.
QWidget* ZQNPopOperationViewController::loadView()
{
    auto* root = new QWidget;
    auto* rootLayout = new QHBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    contentBox = new ZQPopToolbarBox(root);
    rootLayout->addWidget(contentBox);
    auto* boxLayout = new QHBoxLayout(contentBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    operationBox = new QWidget(contentBox);
    boxLayout->addWidget(operationBox);
    // Passing the widget to the constructor installs the layout on it, which is why
    // operationBox->layout() can be used from the next line on.
    new QHBoxLayout(operationBox);
    operationBox->layout()->setContentsMargins(0, 0, 0, 0);

    extractSelect = new ComponentCSelector;
    printButton = new ComponentButton;
    addButton = new ComponentButton;
    resetButton = new ComponentButton;
    closeButton = new ComponentButton;
    // The controls have no size of their own: each takes a toolbar button's square.
    for (QWidget* control : std::initializer_list<QWidget*>{extractSelect, printButton, addButton, resetButton, closeButton})
        control->setFixedSize(28, 28);
    cropView = popToolbarRow(operationBox, {extractSelect, printButton, addButton, resetButton, closeButton});
    cancelButton = new ComponentButton;
    ocrButton = new ComponentButton;
    ocrView = popToolbarRow(operationBox, {cancelButton, ocrButton});
    // Both rows start hidden, as popType decides later which one is shown.
    cropView->hide();
    ocrView->hide();
    // What the interface file gives the two recognition buttons as it loads.
    cancelButton->setProperties(textButtonRecord(componentButtonType::default_));
    ocrButton->setProperties(textButtonRecord(componentButtonType::primary));
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonClicked(); });
    ocrButton->setTarget(this, [this](ComponentButton*) { ocrButtonClicked(); });
    return root;
}

// Works on the controls that loadView created and uses them unchecked, so the view has to be
// loaded first.
void ZQNPopOperationViewController::initContentView()
{
    extractSelect->setProperties(std::make_shared<ComponentCSelectorProperty>(
        ComponentSize::m, ComponentState::normal, true, std::nullopt,
        drawnIcon(QStringLiteral("ZQNImageNameListViewCropExport")), std::nullopt, QString()));
    extractSelect->setTarget(this, [this](ComponentCSelector* sender) { extractButtonClicked(sender); });
    const std::pair<ComponentButton*, const char*> buttons[] = {{closeButton, "ZQNImageNameListViewCropClose"},
                                                                {printButton, "ZQNImageNameListViewCropPrint"},
                                                                {addButton, "ZQNImageNameListViewCropAdd"},
                                                                {resetButton, "ZQNImageNameListViewCropRest"}};
    for (const auto& [button, icon] : buttons)
        button->setProperties(iconButtonRecord(icon));
    closeButton->setTarget(this, [this](ComponentButton*) { closeButtonClicked(); });
    printButton->setTarget(this, [this](ComponentButton*) { printButtonClicked(); });
    addButton->setTarget(this, [this](ComponentButton*) { addButtonClicked(); });
    resetButton->setTarget(this, [this](ComponentButton*) { restButtonClicked(); });
}

// Swaps the visible row to match popType and shrinks the box and the view to it. For the none type
// the current row is left as it is.
void ZQNPopOperationViewController::updateOperationView()
{
    if (popType == OperationType::none)
        return;
    // cropView and ocrView are set in loadView, so the view is asked for before either is read.
    view();
    QWidget* shown = popType == OperationType::crop ? cropView : ocrView;
    QWidget* other = popType == OperationType::crop ? ocrView : cropView;
    other->hide();
    // The hidden row leaves the layout, so that it has no part in the size of the box.
    operationBox->layout()->removeWidget(other);
    operationBox->layout()->addWidget(shown);
    if (popType == OperationType::ocr) {
        // The order matters: setting the texts configures the records again, and the sizes in the
        // next step are read from them.
        setRecognitionTexts();
        sizeRecognitionButtons();
    }
    shown->adjustSize();
    shown->show();
    operationWidthConstraint = shown->sizeHint().width();
    // The fixed width must be set before the view adjusts its size below, or the view would still
    // be measured with the previous row's width.
    operationBox->setFixedWidth(int(operationWidthConstraint));
    view()->adjustSize();
    view()->update();
}

void ZQNPopOperationViewController::updateUIThemeColor()
{
    // The cast relies on loadView having put a ZQPopToolbarBox here. Before the view exists the
    // pointer is null and nothing is done.
    if (auto* box = static_cast<ZQPopToolbarBox*>(contentBox.data()))
        box->applyTheme();
}

// Also runs each time the toolbar is placed, since ZQNOperationPopToolbarWindow::updateFrame calls
// it. The tooltips are set for both types, as the crop tools exist even while their row is hidden.
void ZQNPopOperationViewController::updateUILanguage()
{
    if (!isViewLoaded())
        return;
    if (popType == OperationType::ocr) {
        setRecognitionTexts();
        QPointer<ZQNPopOperationViewController> self(this);
        // The refit waits for the next turn of the event loop, so the toolbar has been moved by
        // then and is resized from its final position.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->fitRecognitionView();
        });
    }
    extractSelect->setToolTip(appLocalizedString(QStringLiteral("Export")));
    printButton->setToolTip(appLocalizedString(QStringLiteral("Print")));
    addButton->setToolTip(appLocalizedString(QStringLiteral("Copy")));
    resetButton->setToolTip(appLocalizedString(QStringLiteral("Crop")));
    closeButton->setToolTip(appLocalizedString(QStringLiteral("Close")));
}

// Writes the texts into the existing records and configures both buttons again. Both records must
// be set already, which loadView sees to.
void ZQNPopOperationViewController::setRecognitionTexts()
{
    cancelButton->properties()->buttonText = appLocalizedString(QStringLiteral("Cancel"));
    ocrButton->properties()->buttonText = appLocalizedString(QStringLiteral("Extract"));
    cancelButton->configProperty(true);
    ocrButton->configProperty(true);
}

void ZQNPopOperationViewController::sizeRecognitionButtons()
{
    // Text buttons take the size their record measured for their text.
    for (ComponentButton* button : {cancelButton.data(), ocrButton.data()}) {
        const auto& info = *button->properties()->propertyInfo;
        // Sizes are rounded up so that text is not clipped, and the height is at least 28, like
        // the crop tools. A measured 47.3 by 24 becomes 48 by 28.
        button->setFixedSize(int(std::ceil(info.viewWidth)), int(std::ceil(std::max<qreal>(info.viewHeight, 28))));
    }
}

// Fits the row, the box and the carrying toolbar to the measured texts. It reads propertyInfo
// directly, so setRecognitionTexts has to come first, as it does in updateUILanguage.
void ZQNPopOperationViewController::fitRecognitionView()
{
    const qreal width = cancelButton->properties()->propertyInfo->viewWidth +
                        ocrButton->properties()->propertyInfo->viewWidth + 4;
    operationWidthConstraint = width;
    cancelButton->reloadData();
    ocrButton->reloadData();
    sizeRecognitionButtons();
    ocrView->adjustSize();
    // The larger of the two is taken because each button was rounded up on its own, so the
    // laid-out row can be wider than the sum of the raw widths.
    operationBox->setFixedWidth(std::max(int(std::ceil(width)), ocrView->sizeHint().width()));
    // The window keeps its right edge: it grows or shrinks to the left.
    if (QWidget* window = view()->parentWidget()) {
        const QRect frame = window->geometry();
        const int newWidth = int(std::ceil(width + 16));
        // Placement lined up the right edges of toolbar and area, and this keeps them so. With
        // text widths 47.3 and 52.6, width is 103.9 and newWidth 120; a frame at x 500 and 400
        // wide then moves to x 780, and its right edge stays at 900.
        window->setGeometry(frame.x() + frame.width() - newWidth, frame.y(), newWidth, frame.height());
    }
}

// Works as a toggle: a click while the menu is open closes it. The menu object is created once and
// reused, but its items are rebuilt on each opening, so they follow the current language.
void ZQNPopOperationViewController::extractButtonClicked(QWidget* sender)
{
    if (extractGroupView && extractGroupView->isShown()) {
        hideExportMenu();
        return;
    }
    MenuItems items;
    // The order must match the formats array in componentGroupDidSelect, which finds the format by
    // position and not by text.
    for (const char* key : {"JPG", "PNG", "PDF"})
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, appLocalizedString(QString::fromLatin1(key)),
                                                                 QString(), QVariant()));
    if (!extractGroupView)
        extractGroupView = new ComponentGroup;
    extractGroupView->groupDelegate = this;
    // With three items the height is 8 + 36 * 3 = 116, and the point below is raised by that
    // height so that the list ends at the selector's top edge.
    extractGroupView->setGeometry(310, 0, int(kMenuWidth), int(8 + kMenuRowHeight * items.size()));
    extractGroupView->updateGroupInfo(items, true);
    QWidget* anchor = sender ? sender : static_cast<QWidget*>(extractSelect.data());
    const QRect frame = anchor->geometry();
    // Over the selector: its bottom-left corner at the selector's middle, as high as the list.
    extractGroupView->showWithPoint(QPointF(frame.x() + frame.width() / 2.0, frame.y() - extractGroupView->height()),
                                    anchor, ComponentGroupPositionType::below);
    extractSelect->properties()->state = ComponentState::pressed;
    extractSelect->reloadData();
}

// Takes the menu down and returns the selector from pressed to normal. Choosing an item,
// dismissing the menu and clicking the selector again all come through here, so the button does
// not stay pressed.
void ZQNPopOperationViewController::hideExportMenu()
{
    if (extractGroupView)
        extractGroupView->removeGroupView();
    if (extractSelect) {
        extractSelect->properties()->state = ComponentState::normal;
        extractSelect->reloadData();
    }
}

void ZQNPopOperationViewController::componentGroupDidDismiss(ComponentGroup*)
{
    hideExportMenu();
}

// Renders one area of a page by making it the crop box of a copy and taking a thumbnail of that
// box's size. A missing page, a failed copy or an empty area gives a null image, which callers
// have to check.
QImage ZQNPopOperationViewController::imageOfArea(const std::shared_ptr<TPDFPage>& page, const QRectF& rect)
{
    if (!page)
        return {};
    // The crop box is changed on a copy because changing it on the page itself would crop the page
    // in the open document.
    const std::shared_ptr<TPDFPage> copy = page->copy();
    if (!copy)
        return {};
    copy->setBoundsForBox(rect, kTPDFDisplayBoxCropBox);
    const QSizeF size = copy->boundsForBox(kTPDFDisplayBoxCropBox).size();
    if (size.isEmpty())
        return {};
    return copy->thumbnailOfSize(size);
}

// The area is widened to whole units: x 10.4 with width 99.2 and y 20.6 with height 50.1 becomes x
// 10, width 100 and y 20, height 51. Without a list view the page is null, and so is the image.
QImage ZQNPopOperationViewController::selectedAreaImage() const
{
    const QRectF rect = listView ? QRectF(listView->currentSelectionRect().toAlignedRect()) : QRectF();
    std::shared_ptr<TPDFPage> page = listView ? listView->currentSelectionPage() : nullptr;
    return imageOfArea(page, rect);
}

void ZQNPopOperationViewController::componentGroupDidSelect(ComponentGroup* group,
                                                            std::shared_ptr<ComponentMenuitemProperty> item)
{
    // Selections from a group other than the export menu are ignored.
    if (!group || group != extractGroupView || !item)
        return;
    const int position = int(group->menuItemArr.indexOf(item));
    hideExportMenu();
    const ZQImageExport::Format formats[] = {ZQImageExport::Format::JPG, ZQImageExport::Format::PNG,
                                             ZQImageExport::Format::PDF};
    // An item that is not in the list gives -1, and the upper bound keeps the index inside the
    // three formats.
    if (position < 0 || position > 2)
        return;
    const QImage image = selectedAreaImage();
    if (image.isNull())
        return;
    ZQImageExport::save(image, formats[position], listView ? listView->window() : nullptr,
                        listView ? listView->exportFolder() : QString());
}

void ZQNPopOperationViewController::addButtonClicked()
{
    const QImage image = selectedAreaImage();
    auto* data = new QMimeData;
    QByteArray tiff;
    {
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull())
            image.save(&buffer, "TIFF");
    }
    // The bytes are filled in by the block above, whose end closes the buffer before they are
    // handed over.
    data->setData(TPDFListView::kPasteboardTypeTIFF, tiff);
    // Programs here paste pictures from the common image type too.
    if (!image.isNull())
        data->setImageData(image);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);

    QWidget* host = listView ? static_cast<QWidget*>(listView.data()) : view();
    QWidget* toolbar = view()->parentWidget();
    QPointF point = host->rect().center();
    if (toolbar && toolbar->parentWidget()) {
        const QPointF inParent = copiedMessagePoint(toolbar->geometry(), view()->width());
        // The toolbar's geometry is in its parent's coordinates while the message is placed in the
        // host's, so the point is converted. Without a placed toolbar the message stays at the
        // host's centre.
        point = host->mapFrom(toolbar->parentWidget(), inParent.toPoint());
    }
    ZQNCustomAlertView::showComponentToast(ComponentMessageType::text, appLocalizedString(QStringLiteral("Copied")), host, point);
}

// For a toolbar at (600, 300) and a view 200 wide, the point is (310, 275).
QPointF ZQNPopOperationViewController::copiedMessagePoint(const QRectF& toolbarFrame, qreal viewWidth)
{
    // To the left of the toolbar, a little above its top edge.
    return {toolbarFrame.x() - viewWidth - 90, toolbarFrame.y() - 25};
}

// Wraps the picture in a one-page PDF and prints that from a temporary file. False means that the
// document or file could not be made, or that the print run itself reported failure.
bool ZQNPopOperationViewController::printImage(const QImage& image, QPrinter& printer)
{
    const std::shared_ptr<TPDFDocument> document = ZQImageExport::documentWithImage(image);
    if (!document)
        return false;
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("printArea-XXXXXX.pdf")));
    if (!file.open())
        return false;
    // Opening was needed to create the file and fix its unique name. It is closed so that the
    // document can write to that path, and the object stays in scope so that the file lasts until
    // the print run returns.
    file.close();
    if (!document->writeToURL(file.fileName()))
        return false;
    TPDFPrintOperation operation(file.fileName(), std::nullopt, TPDFPrintScaleDownToFit, true);
    return operation.runOperation(printer);
}

void ZQNPopOperationViewController::printButtonClicked()
{
    if (!listView)
        return;
    // The page shown now, where the area's own page is meant: print the page the area is on.
    std::shared_ptr<TPDFPage> page = listView->currentSelectionPage();
    if (!page)
        page = listView->currentPage();
    // The selection goes in as it is here, not widened to whole units as for export and copy.
    const QImage image = imageOfArea(page, listView->currentSelectionRect());
    if (image.isNull())
        return;
    // open() returns at once and the dialog does not own the printer, so the shared pointer held
    // by the handler keeps it alive for as long as the dialog can use it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto* panel = new QPrintDialog(printer.get(), listView->window());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    // The picture was taken at the click, so changing the selection while the dialog is open does
    // not change what is printed.
    QObject::connect(panel, &QDialog::finished, panel, [printer, image](int result) {
        if (result == QDialog::Accepted)
            printImage(image, *printer);
    });
    panel->open();
}

void ZQNPopOperationViewController::restButtonClicked()
{
    if (cropCurrentCallback)
        cropCurrentCallback();
}

// Clears the selection before the callback runs, so the callback finds the list view already
// without an area. The callback runs even when there is no list view.
void ZQNPopOperationViewController::closeButtonClicked()
{
    if (listView) {
        listView->setAreaSelection(QRectF(), TPDFListView::kNotFound);
        listView->areaSelectionChanged();
    }
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

// Does all that closing does, its callback included, before cancelAction is told.
void ZQNPopOperationViewController::cancelButtonClicked()
{
    closeButtonClicked();
    if (cancelAction)
        cancelAction();
}

// The selection is left in place, so the action can still read the area.
void ZQNPopOperationViewController::ocrButtonClicked()
{
    if (OCRAction)
        OCRAction();
}
