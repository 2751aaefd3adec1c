// Saving a picture or a stamp chosen on the page from the context menu, and turning a stamp.
#include "pdfview/TPDFListView.h"

#include "pdfview/TPDFListViewPlacement.h"
#include "pdfview/ZQImageExport.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQPanelSheets.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "annotations/stamps/ZQAnnotationStamp.h"

#include "annotations/TPDFStampAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>

#include <cmath>

// Exports a picture from the page and turns the active stamp. The Export item saves the selected
// picture as PNG under a name made from the document and page, while its format entries take the
// active stamp first and the selected picture otherwise. Both ways end in ZQImageExport with the
// document's folder. Turning depends on the stamp: one with its own picture gets a new appearance,
// another has its rotation value stepped. Each turn registers its opposite, so undo and redo call
// the same methods in alternation.
QAction* TPDFListView::creatExportItem(QObject* parent)
{
    auto* item = new QAction(appLocalizedString(QStringLiteral("Export")), parent);
    connect(item, &QAction::triggered, this, [this] { menuItemClick_ExportImage(); });
    auto* formats = new QMenu;
    // The submenu goes with its item (a menu cannot be the child of an action).
    connect(item, &QObject::destroyed, [formats] { delete formats; });
    // The numbers are the tags that menuItemClick_StampExport switches on, so the two must change
    // together.
    const std::pair<const char*, int> entries[] = {{"PNG", 0}, {"JPG", 1}, {"PDF", 2}};
    for (const auto& [title, tag] : entries) {
        QAction* format = formats->addAction(appLocalizedString(QString::fromLatin1(title), QStringLiteral("PDFListView")));
        format->setData(tag);
        connect(format, &QAction::triggered, this, [this, format] { menuItemClick_StampExport(format); });
    }
    item->setMenu(formats);
    return item;
}

// Page numbers count from 1: the first page of "Report.v2.pdf" gives "Report.v2-Page(1)", as just
// the last extension is cut. Without a page, or with an index of UINT64_MAX, the number is 0.
QString TPDFListView::exportImageName() const
{
    const auto document = this->document();
    const QString name = document && document->documentURL() ? QFileInfo(*document->documentURL()).completeBaseName()
                                                             : QString();
    const std::shared_ptr<TPDFPage> page = currentPage();
    const int64_t number = page && page->pageIndex() != UINT64_MAX ? int64_t(page->pageIndex()) + 1 : 0;
    return QStringLiteral("%1-Page(%2)").arg(name).arg(number);
}

QString TPDFListView::exportFolder() const
{
    const auto document = this->document();
    return ZQPanelSheets::documentFolder(document ? document->documentURL().value_or(QString()) : QString());
}

void TPDFListView::menuItemClick_ExportImage()
{
    const std::shared_ptr<TPDFSelection> selection = currentSelection();
    const auto document = this->document();
    // Of the selections, just type 1 is exported here; any other leaves the click without effect.
    if (!selection || selection->selectionType() != 1 || !document)
        return;
    const QImage image = document->extractImageFromPage(selection->page(), selection);
    ZQImageExport::save(image, ZQImageExport::Format::PNG, window(), exportFolder(), exportImageName());
}

// Finds the picture to export by priority: the stamp's own image, then a drawing of the stamp,
// then the selected picture. An active stamp settles the matter, even if its bounds are empty and
// the result is a null image. Callers must test for null.
QImage TPDFListView::stampOrImageForExport()
{
    if (const auto stamp = std::dynamic_pointer_cast<TPDFStampAnnotation>(activeAnnotation())) {
        if (const auto own = std::dynamic_pointer_cast<ZQAnnotationStamp>(stamp); own && !own->image().isNull())
            return own->image();
        // Any other stamp is drawn at the size of its bounds.
        const QRectF bounds = stamp->bounds();
        // Rounded up so that a fraction of a unit at the edge is not cut off: 100.2 by 50 becomes
        // 101 by 50.
        const QSize size(int(std::ceil(bounds.width())), int(std::ceil(bounds.height())));
        if (size.isEmpty())
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The annotation draws in page space, y up: flip into the picture's rows.
        painter.translate(0, size.height());
        painter.scale(1, -1);
        // The last transform set is the first applied to a point. With bounds at (20,30), 100 by
        // 50, the corner (20,30) moves to (0,0) and ends at (0,50), the bottom edge; (20,80) ends
        // at (0,0), the top.
        painter.translate(-bounds.x(), -bounds.y());
        stamp->drawWithBox(kTPDFDisplayBoxCropBox, &painter);
        // Painting has to be finished before the image is handed out.
        painter.end();
        return image;
    }
    const std::shared_ptr<TPDFSelection> selection = currentSelection();
    const auto document = this->document();
    if (selection && selection->selectionType() == 1 && document)
        return document->extractImageFromPage(selection->page(), selection);
    return {};
}

void TPDFListView::menuItemClick_StampExport(QAction* sender)
{
    const QImage image = stampOrImageForExport();
    // With nothing to export, the click ends here without a message.
    if (image.isNull() || !sender)
        return;
    switch (sender->data().toInt()) {
    case 0:
        ZQImageExport::save(image, ZQImageExport::Format::PNG, window(), exportFolder());
        break;
    case 1:
        ZQImageExport::save(image, ZQImageExport::Format::JPG, window(), exportFolder());
        break;
    case 2:
        exportPDF(image);
        break;
    default:
        break;
    }
}

void TPDFListView::exportPDF(const QImage& image)
{
    ZQImageExport::save(image, ZQImageExport::Format::PDF, window(), exportFolder());
}

void TPDFListView::rotateLeftStampAnnotation()
{
    const auto stamp = std::dynamic_pointer_cast<TPDFListStampAnnotation>(activeAnnotation());
    if (!stamp)
        return;
    // A picture stamp needs its appearance rebuilt from the picture, so it takes the other route.
    if (!stamp->pImage().isNull())
        rotateImageStampAnnotation(stamp, 90);
    else
        rotateRightForStampAnnotation(stamp);
}

// The counterpart of rotateLeftStampAnnotation, with the angle negated for pictures and the
// opposite step for other stamps.
void TPDFListView::rotateRightStampAnnotation()
{
    const auto stamp = std::dynamic_pointer_cast<TPDFListStampAnnotation>(activeAnnotation());
    if (!stamp)
        return;
    if (!stamp->pImage().isNull())
        rotateImageStampAnnotation(stamp, -90);
    else
        rotateLeftForStampAnnotation(stamp);
}

// Adds a quarter turn, wrapping at the end: 270 becomes 0. A rotation that is not one of the four
// quarter turns stays as it is, and the undo step then changes nothing either.
void TPDFListView::rotateRightForStampAnnotation(const std::shared_ptr<TPDFListStampAnnotation>& stamp)
{
    if (!stamp)
        return;
    const int64_t rotation = stamp->rotation();
    if (rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270)
        stamp->setRotation((rotation + 90) % 360);
    update();
    QPointer<TPDFListView> self(this);
    // The step holds the stamp itself, so the stamp stays alive as long as the step does; the view
    // is held weakly.
    undoManager().registerUndo(this, [self, stamp] {
        if (self)
            self->rotateLeftForStampAnnotation(stamp);
    });
}

void TPDFListView::rotateLeftForStampAnnotation(const std::shared_ptr<TPDFListStampAnnotation>& stamp)
{
    if (!stamp)
        return;
    const int64_t rotation = stamp->rotation();
    // Adding 270 takes off a quarter turn without going below zero: 0 becomes 270 and 90 becomes
    // 0.
    if (rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270)
        stamp->setRotation((rotation + 270) % 360);
    update();
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, stamp] {
        if (self)
            self->rotateRightForStampAnnotation(stamp);
    });
}

void TPDFListView::rotateImageStampAnnotation(const std::shared_ptr<TPDFListStampAnnotation>& stamp, int64_t angle)
{
    if (!stamp || stamp->pImage().isNull())
        return;
    // The remainder of a negative number is negative in C++, hence the added 360. From rotation 0,
    // angle 90 gives -90 and then 270; undoing with -90 gives 360 and then 0.
    const int64_t turned = (((stamp->rotation() - angle) % 360) + 360) % 360;
    // The appearance is made again from the picture: the stamp keeps its opacity.
    const double opacity = stamp->opacity();
    stamp->setRotation(turned);
    stamp->setOpacity(opacity);
    stamp->updateAppearanceStreamWithImage(changeImageAlphaValue(stamp->pImage(), opacity), turned);
    // A stamp that is on no page still turns; there is just nothing to redraw.
    if (const auto page = stamp->page())
        setNeedsDisplayForPage(page);
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, stamp, angle] {
        if (self)
            self->rotateImageStampAnnotation(stamp, -angle);
    });
}
