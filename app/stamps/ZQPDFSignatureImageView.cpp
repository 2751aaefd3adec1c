/*
 * Turns one chosen file into a signature picture. A file arrives through selectPhoto or a direct
 * loadFile call; loadFile examines it, shows a refusal if needed, and puts the outcome in
 * picImage, which the preview, the buttons and the result methods read. Whoever changes picImage
 * has to call reloadData afterwards, since the widgets do not follow it by themselves. resultImage
 * builds the output on request: signatureImage sets the print size, then makeImageTransparent runs
 * if the check box is ticked at that moment.
 */
#include "stamps/ZQPDFSignatureImageView.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQImageAccessoryController.h"

#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "theme/ComponentLibrary.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The box a result is fitted into, in points; signatureImage takes the smaller of the two ratios
// so that both sides stay inside.
constexpr double kFitWidth = 400, kFitHeight = 300;

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// Whether the picture can be written again in the form its file had (PNG for ".png", JPEG
// otherwise): a picture that cannot is taken for damaged.
bool reencodes(const QImage& image, const QString& path)
{
    // The trial copy goes to memory, so nothing is written to disk and the source file is left
    // alone.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The suffix is compared in lower case, so "A.PNG" is tried as PNG, while "a.bmp" is tried as
    // JPEG.
    const bool png = QFileInfo(path).suffix().toLower() == QLatin1String("png");
    return image.save(&buffer, png ? "PNG" : "JPEG") && !data.isEmpty();
}

}  // namespace

const QStringList& ZQPDFSignatureImageView::supportedImageTypes()
{
    return ZQImageAccessoryController::supportedImageTypes();
}

ZQPDFSignatureImageView::ZQPDFSignatureImageView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    infoContendView = new QWidget(this);
    // framedStyle selects the frame by this name, so it has to be set before updateUIThemeColor
    // runs at the end of the constructor.
    infoContendView->setObjectName(QStringLiteral("signatureImageFrame"));
    auto* frame = new QVBoxLayout(infoContendView);
    frame->setContentsMargins(8, 8, 8, 8);
    // The preview and the add area share the frame with equal stretch; reloadData shows one and
    // hides the other, so the visible one gets the room.
    preImageView = new QLabel(infoContendView);
    preImageView->setAlignment(Qt::AlignCenter);
    preImageView->setMinimumSize(200, 120);
    frame->addWidget(preImageView, 1);
    emptyView = new ComponentEmpty(infoContendView);
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(componentEmptyType::add, ComponentState::normal,
                                                                      std::nullopt, std::nullopt, std::nullopt,
                                                                      text("Select File"), QString(), 108));
    // The area is put back to its normal state after the panel is asked for, whether or not a file
    // comes of it.
    emptyView->setTarget(this, [this](ComponentEmpty* empty) {
        selectPhoto();
        if (empty->properties()) {
            empty->properties()->state = ComponentState::normal;
            empty->reloadData();
        }
    });
    frame->addWidget(emptyView, 1);
    clearButton = new ComponentButton(infoContendView);
    clearButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        text("Clear"), std::nullopt, false, QString()));
    // clearImage does not tell the listener itself, so the button does it here; code that calls
    // clearImage directly gets no callback.
    clearButton->setTarget(this, [this](ComponentButton*) {
        clearImage();
        if (changeSignatureImageCallback)
            changeSignatureImageCallback(false);
    });
    frame->addWidget(clearButton, 0, Qt::AlignRight);
    layout->addWidget(infoContendView, 1);

    clearBGCheckBox = new ComponentCheckBox(this);
    clearBGCheckBox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::m, ComponentState::normal, false, true, text("Remove Background"),
        componentCheckboxType::unselected));
    clearBGCheckBox->setToolTip(std::optional<QString>(text("Remove white background from image")));
    clearBGCheckBox->setFixedHeight(24);
    layout->addWidget(clearBGCheckBox);
    // Both calls reach into the child widgets, so they come after all of them are made.
    updateUIThemeColor();
    reloadData();
}

// The "#name" selector keeps the border on the one widget with that object name; without it the
// children would be framed too. The background goes into the sheet as it stands, so it must be a
// valid style sheet colour. A theme radius of zero or less falls back to 8 pixels.
QString ZQPDFSignatureImageView::framedStyle(const QString& objectName, const QString& background)
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    const float radius = theme->cornerRadius(QStringLiteral("radius/m"));
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
        .arg(objectName, background, theme->getComponentColorFromKey(QStringLiteral("colorBorder/4")).name())
        .arg(radius > 0 ? double(radius) : 8.0);
}

void ZQPDFSignatureImageView::updateUIThemeColor()
{
    infoContendView->setStyleSheet(framedStyle(infoContendView->objectName(), QStringLiteral("white")));
}

// Brings the preview, the Clear button and the add area in line with picImage. Only the pixmap is
// scaled down; picImage keeps its full size for the result.
void ZQPDFSignatureImageView::reloadData()
{
    const bool shown = picImage.has_value();
    if (shown) {
        // Before the first layout the label's size says little, so the room is taken as at least
        // 200 × 120, the label's minimum.
        const QSize room = preImageView->size().expandedTo(QSize(200, 120));
        QPixmap preview = QPixmap::fromImage(*picImage);
        // Only shrinks: 800 × 600 in a room of 200 × 120 becomes 160 × 120, while a 100 × 50
        // picture is shown as it is.
        if (preview.width() > room.width() || preview.height() > room.height())
            preview = preview.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        preImageView->setPixmap(preview);
    } else {
        preImageView->clear();
    }
    preImageView->setVisible(shown);
    clearButton->setVisible(shown);
    emptyView->setVisible(!shown);
}

void ZQPDFSignatureImageView::clearImage()
{
    picImage.reset();
    reloadData();
}

// Counts as not ticked when the check box has no properties.
bool ZQPDFSignatureImageView::removeBGColor() const
{
    return clearBGCheckBox->properties()
           && clearBGCheckBox->properties()->checkboxType == componentCheckboxType::selected;
}

void ZQPDFSignatureImageView::selectPhoto()
{
    orlo::FilePanelRequest request;
    // The panel's callbacks may run after this view is gone; the guarded pointer is null by then
    // and they do nothing.
    QPointer<ZQPDFSignatureImageView> self = this;
    // Ticking the panel's check button is ticking this view's own one.
    ZQImageAccessoryController::configure(request, [self](bool ticked) {
        // Only ticking is carried over: unticking in the panel leaves this view's check box as it
        // was.
        if (!self || !ticked || !self->clearBGCheckBox->properties())
            return;
        self->clearBGCheckBox->properties()->checkboxType = componentCheckboxType::selected;
        self->clearBGCheckBox->reloadData();
    });
    request.window = window();
    // A cancelled or empty choice leaves the present picture in place; of several files the first
    // is taken.
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [self](std::optional<QStringList> files) {
        if (self && files && !files->isEmpty())
            self->loadFile(files->first());
    });
}

// The alert is given no window, and its answer is ignored because there is nothing to choose.
void ZQPDFSignatureImageView::showRefusal(const QString& message, const QString& informative)
{
    orlo::DocumentController::shared().prompts().runAlert(
        nullptr, {orlo::AlertRequest::Style::Critical, message, informative, {text("Cancel")}, nullptr, {}, {}, {}},
        [](int) {});
}

void ZQPDFSignatureImageView::showCouldNotBeOpened(const QString& path)
{
    QString message = text("The file \"%@\" could not be opened.");
    message.replace(QStringLiteral("%@"), QFileInfo(path).fileName());
    showRefusal(message, text("It may be damaged or use a file format that OrloPDF doesn’t recognize."));
}

// A refused file also removes the picture shown before, because picture starts empty and replaces
// picImage in every case. The callback comes last, when the widgets already match the new state.
bool ZQPDFSignatureImageView::loadFile(const QString& path)
{
    resultImagePath = path;
    std::optional<QImage> picture;
    if (QFileInfo(path).suffix().toLower() != QLatin1String("pdf")) {
        const std::optional<QImage> read = loadImageViewPath(path);
        if (!read || !reencodes(*read, path))
            showCouldNotBeOpened(path);
        else
            picture = read;
    } else {
        // The document is opened here to pick the right message, as loadImageViewPath gives the
        // same empty answer for a damaged file and a protected one.
        const auto document = TPDFDocument::createWithURL(path);
        if (!document || document->pageCount() == 0) {
            showRefusal(text("An error occurred while opening this document. The file is damaged and could not be repaired."),
                        QString());
        } else if (document->isEncrypted() || document->isLocked()) {
            showRefusal(text("This PDF has password protect."), QString());
        } else {
            // Opens the file again and draws its first page; this can still fail, for instance
            // when the page draws to a null image.
            picture = loadImageViewPath(path);
            if (!picture)
                showRefusal(text("An error occurred while opening this document. The file is damaged and could not be repaired."),
                            QString());
        }
    }
    picImage = picture;
    reloadData();
    if (changeSignatureImageCallback)
        changeSignatureImageCallback(picImage.has_value());
    return picImage.has_value();
}

std::optional<QImage> ZQPDFSignatureImageView::loadImageViewPath(const QString& path)
{
    if (QFileInfo(path).suffix().toLower() != QLatin1String("pdf")) {
        QImageReader reader(path);
        // Applies the orientation stored in the file, so a photo taken sideways comes out upright.
        reader.setAutoTransform(true);
        const QImage read = reader.read();
        return read.isNull() ? std::nullopt : std::optional(read);
    }
    const auto document = TPDFDocument::createWithURL(path);
    // Repeated here because this method is public and static, and can be called without loadFile's
    // checks.
    if (!document || document->isEncrypted() || document->isLocked() || document->pageCount() == 0)
        return std::nullopt;
    const auto page = document->pageAtIndex(0);
    if (!page)
        return std::nullopt;
    // The size asked for is that of the page's bounds, so the page keeps its proportions.
    const QImage drawn = page->thumbnailOfSize(page->bounds().size());
    return drawn.isNull() ? std::nullopt : std::optional(drawn);
}

std::optional<QImage> ZQPDFSignatureImageView::signatureImage() const
{
    if (!picImage || picImage->isNull())
        return std::nullopt;
    // The picture keeps its own pixels, so that it prints as sharp as its file; the fit into
    // 400 × 300 points is its pixel ratio and resolution.
    QImage fitted = picImage->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // For 1600 × 900 pixels the ratios are 0.25 and 0.33, so k is 0.25: the pixel ratio becomes 4
    // and the picture measures 400 × 225 points with all its pixels. At k of 1 or more it already
    // fits and is left alone.
    const double k = std::min(kFitWidth / fitted.width(), kFitHeight / fitted.height());
    if (k < 1) {
        fitted.setDevicePixelRatio(1 / k);
        // A point is 1/72 inch and an inch 0.0254 m, so k = 0.25 gives 288 dots per inch, or 11339
        // per metre.
        const int dotsPerMeter = int(std::lround(72 / k / 0.0254));
        fitted.setDotsPerMeterX(dotsPerMeter);
        fitted.setDotsPerMeterY(dotsPerMeter);
    }
    return fitted;
}

std::optional<QImage> ZQPDFSignatureImageView::resultImage() const
{
    std::optional<QImage> fitted = signatureImage();
    if (!fitted || !removeBGColor())
        return fitted;
    if (auto clear = makeImageTransparent(*fitted))
        return clear;
    return picImage;
}

// Works on a copy, so the caller's image is unchanged. The test is strict: 241, 241, 241 is
// cleared, but 240, 255, 255 stays.
std::optional<QImage> ZQPDFSignatureImageView::makeImageTransparent(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Needs the format without premultiplied alpha: there a half-transparent white still reads 255
    // and is cleared, whereas premultiplied it would read about 128 and be missed. It also makes
    // each pixel one QRgb, which the row cast relies on.
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = row[x];
            if (qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240)
                row[x] = qRgba(qRed(p), qGreen(p), qBlue(p), 0);
        }
    }
    return pixels;
}
