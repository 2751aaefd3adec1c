// The app's commands over the content-editing selection, the values read back from it, and
// replacing and extracting pictures.
#include "pdfview/TPDFListView.h"

#include "pdfview/ZQEditAreaAlignment.h"
#include "pdfview/ZQImageExtraction.h"
#include "document/TPDFDocument.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/model/TPDFEditingConfig.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "preferences/SettingsManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Keeps the areas that are of the given kind or derive from it, in their original order. A null
// entry fails the cast and is dropped. The result still holds base-class pointers, so a caller
// that needs the derived interface has to cast again, as extractSelectedImages does.
template <class Kind>
TPDFEditAreaList areasOfKind(const TPDFEditAreaList& areas)
{
    TPDFEditAreaList kept;
    for (const auto& area : areas)
        if (std::dynamic_pointer_cast<Kind>(area))
            kept.push_back(area);
    return kept;
}

orlo::DocumentPrompts& prompts() { return orlo::DocumentController::shared().prompts(); }

}  // namespace

// These three build a new list on every call. The loops below therefore walk a copy that also
// shares ownership of the areas, and a setter that changes the view's own selection cannot disturb
// the iteration.
TPDFEditAreaList TPDFListView::selectedEditTextAreas() const { return areasOfKind<TPDFEditTextArea>(editingAreas()); }
TPDFEditAreaList TPDFListView::selectedEditImageAreas() const { return areasOfKind<TPDFEditImageArea>(editingAreas()); }
TPDFEditAreaList TPDFListView::selectedEditPathAreas() const { return areasOfKind<TPDFEditPathArea>(editingAreas()); }

void TPDFListView::setupEditingConfig()
{
    // The colour is read when this runs and serves both the hover frame and the selection frame. A
    // later change of the preference reaches the editing config only when this is called again.
    const QColor frame = TPDFListViewConfig::defaultManager().annotationBorderColor;
    const TPDFDashPattern dashes{3, 3, 3};
    editingConfig()->setIsShowMouseAreaHover(true);
    editingConfig()->setIsShowEditingAreaItemHover(false);
    editingConfig()->setZoomPointType(2);
    editingConfig()->setEditingCenterRadius(4);
    editingConfig()->setMouseHoverBorderColor(frame);
    editingConfig()->setEditingSelectionBorderColor(frame);
    editingConfig()->setMouseHoverBorderDashPattern(dashes);
    editingConfig()->setIsShowEditingAreaHover(true);
    editingConfig()->setIsSupportMultipleSelectEditingArea(true);
    editingConfig()->setIsDrawRectWithDot(true);
    editingConfig()->setEditingMouseSelectionBorderWidth(1);
    editingConfig()->setEditingMouseSelectionBorderDashPattern(dashes);
    editingConfig()->setEditAreaMargin(1);
}

// --- text ---

void TPDFListView::setSelectionFontColor(const std::optional<QColor>& color)
{
    // No colour means there is nothing to apply; the text keeps the colour it has.
    if (!color)
        return;
    for (const auto& area : selectedEditTextAreas())
        setEditingSelectionFontColor(color, area);
}

void TPDFListView::setSelectionFont(const TPDFFont& font)
{
    for (const auto& area : selectedEditTextAreas())
        setEditSelectionCFont(font, area);
}

void TPDFListView::setSelectionAlignment(int64_t alignment)
{
    for (const auto& area : selectedEditTextAreas())
        setCurrentSelectionAlignment(alignment, area);
}

void TPDFListView::setSelectionBold(bool bold)
{
    for (const auto& area : selectedEditTextAreas())
        setCurrentSelectionIsBold(bold, area);
}

void TPDFListView::setSelectionItalic(bool italic)
{
    for (const auto& area : selectedEditTextAreas())
        setCurrentSelectionIsItalic(italic, area);
}

// Each area is flipped against its own state, not against a common one: a selection of one bold
// and one regular area ends up as one regular and one bold.
void TPDFListView::toggleSelectionBold()
{
    for (const auto& area : selectedEditTextAreas())
        setCurrentSelectionIsBold(!isBoldCurrentSelectionByRangeEditArea(area), area);
}

void TPDFListView::toggleSelectionItalic()
{
    for (const auto& area : selectedEditTextAreas())
        setCurrentSelectionIsItalic(!isItalicCurrentSelectionByRangeEditArea(area), area);
}

// This only switches the underline on. Unlike the bold and italic toggles, a second call does not
// take it away again.
void TPDFListView::underlineSelection()
{
    for (const auto& area : selectedEditTextAreas())
        setCurrentSelectionShowUnderline(true, area);
}

void TPDFListView::strikeoutSelection()
{
    for (const auto& area : selectedEditTextAreas())
        setCurrentSelectionShowStrikeout(true, area);
}

// The size is read per area, so differences inside the selection survive: 12 and 18 become 13 and
// 19.
void TPDFListView::increaseSelectionFontSize()
{
    for (const auto& area : selectedEditTextAreas())
        setEditingSelectionFontSize(editingSelectionFontSizeByRangeEditArea(area) + 1, area, false);
}

void TPDFListView::decreaseSelectionFontSize()
{
    for (const auto& area : selectedEditTextAreas()) {
        const double size = editingSelectionFontSizeByRangeEditArea(area);
        // The guard keeps the new size above zero: 12 becomes 11 and 1.5 becomes 0.5, while an
        // area at 1 or below is left as it is.
        if (size > 1)
            setEditingSelectionFontSize(size - 1, area, false);
    }
}

// --- images ---

void TPDFListView::enterCropMode()
{
    const TPDFEditAreaList images = selectedEditImageAreas();
    if (images.empty())
        return;
    // Set only once there is at least one picture to crop, so calling this with nothing but text
    // selected changes no state. exitCropMode clears it again.
    m_isEditImage = true;
    for (const auto& area : images)
        enterCropWithEditImageArea(area);
    // A view that sits in a window takes the keyboard focus, so that key presses during cropping
    // arrive here.
    if (window())
        setFocus(Qt::OtherFocusReason);
}

// The crop rectangle has to be used before exitCropMode runs, because that call drops m_cropAreas.
// There is one crop area, and it is applied to the first selected picture; the others just leave
// crop mode.
void TPDFListView::applyCrop()
{
    const TPDFEditAreaList images = selectedEditImageAreas();
    if (!images.empty() && m_cropAreas)
        if (auto crop = std::dynamic_pointer_cast<TPDFEditCropArea>(m_cropAreas))
            cropEditImageArea(images.front(), crop->cropRect());
    exitCropMode();
}

void TPDFListView::exitCropMode()
{
    const TPDFEditAreaList images = selectedEditImageAreas();
    if (images.empty())
        return;
    m_isEditImage = false;
    for (const auto& area : images)
        exitCropWithEditImageArea(area);
    m_cropAreas.reset();
}

void TPDFListView::resetCrop()
{
    const TPDFEditAreaList images = selectedEditImageAreas();
    if (images.empty())
        return;
    for (const auto& area : images)
        resetCropWithEditImageArea(area);
    // The pictures leave crop mode too, or the toolbar would keep offering to confirm.
    exitCropMode();
}

void TPDFListView::rotateSelectedImages(double degrees)
{
    for (const auto& area : selectedEditImageAreas())
        rotateWithEditImageArea(area, degrees);
}

// Sets an absolute angle by way of a relative turn: a picture standing at 30 that should be at 90
// is turned by 60. Pictures already at the angle are skipped, so they receive no edit.
void TPDFListView::setSelectedImagesRotation(double angle)
{
    for (const auto& area : selectedEditImageAreas()) {
        const double turn = angle - getRotateWithEditImageArea(area);
        if (turn != 0)
            rotateWithEditImageArea(area, turn);
    }
}

void TPDFListView::flipSelectedImagesHorizontally()
{
    for (const auto& area : selectedEditImageAreas())
        horizontalMirrorWithEditImageArea(area);
}

void TPDFListView::flipSelectedImagesVertically()
{
    for (const auto& area : selectedEditImageAreas())
        verticalMirrorWithEditImageArea(area);
}

void TPDFListView::alignEditAreas(int64_t code)
{
    const TPDFEditAreaList areas = editingAreaList();
    // Alignment needs at least two areas to compare, and the page of the first one supplies the
    // rotation used for the whole set.
    if (areas.size() < 2 || !areas.front() || !areas.front()->page())
        return;
    // Filled in the same order as the areas, because each returned move names its area by index
    // into this list. Skipping an entry here would shift the later moves onto the wrong areas.
    std::vector<QRectF> bounds;
    for (const auto& area : areas)
        bounds.push_back(area->bounds());
    const auto moves = alignedEditAreaBounds(bounds, code, areas.front()->page()->rotation());
    // Codes 0 to 7 are the known ones. An unknown code that yields no moves ends here, while a
    // known code goes on to the redraw even when nothing had to move.
    if (moves.empty() && (code < 0 || code > 7))
        return;
    for (const ZQEditAreaMove& move : moves)
        setBoundsEditArea(areas[move.index], move.bounds);
    setNeedsDisplayForVisiblePages();
}

// Unites the bounds of the areas that are not null and widens the result on all four sides: with
// an offset of 2, a span from 10 to 110 becomes 8 to 112.
QRectF TPDFListView::selectionMultipleBoundsWithEditArea(const TPDFEditAreaList& areas)
{
    QRectF united;
    for (const auto& area : areas)
        if (area)
            united = united.isNull() ? area->bounds() : united.united(area->bounds());
    const double offset = TPDFListViewConfig::defaultManager().annotationBorderOffset;
    // The widening also applies when there was nothing to unite. An empty list then gives a small
    // rectangle around the origin when the offset is positive, so callers should test the list and
    // not the result for emptiness.
    return united.adjusted(-offset, -offset, offset, offset);
}

// --- values ---

double TPDFListView::opacityOfEditArea(const std::shared_ptr<TPDFEditArea>& area)
{
    // A negative value stands for no opacity found over the text range, and the opacity of the
    // area as a whole is used instead. Zero is a real opacity and is returned as it is.
    const double ranged = opacityByRangeForEditArea(area);
    return ranged < 0 ? opacityForEditArea(area) : ranged;
}

namespace {
// Turns an empty list into no value, so that callers can tell nothing to show from a list of
// values. The list is taken by value and then moved into the result.
template <class T>
std::optional<std::vector<T>> unlessEmpty(std::vector<T> values)
{
    return values.empty() ? std::nullopt : std::optional<std::vector<T>>(std::move(values));
}
// A QStringList is not a std::vector, so the template above cannot match it and it needs its own
// overload.
std::optional<QStringList> unlessEmpty(QStringList values)
{
    return values.isEmpty() ? std::nullopt : std::optional<QStringList>(std::move(values));
}
}  // namespace

std::optional<std::vector<double>> TPDFListView::imageRotations(const TPDFEditAreaList& areas)
{
    std::vector<double> values;
    // The sign is reversed: a picture whose area reports 90 is listed as -90, whereas
    // setSelectedImagesRotation compares with the unreversed angle. Subtracting from 0.0 gives a
    // plain 0 for an unturned picture, where a unary minus would give -0.0.
    for (const auto& area : areas)
        values.push_back(0.0 - getRotateWithEditImageArea(area) + 0.0);
    return unlessEmpty(values);
}

std::optional<std::vector<double>> TPDFListView::opacities(const TPDFEditAreaList& areas)
{
    std::vector<double> values;
    for (const auto& area : areas)
        values.push_back(opacityOfEditArea(area));
    return unlessEmpty(values);
}

// Returns one entry per area in the same order, so the indexes match the list passed in. Having no
// areas gives an empty vector here, not a missing value; italicStates and alignments work the same
// way.
std::vector<bool> TPDFListView::boldStates(const TPDFEditAreaList& areas)
{
    std::vector<bool> values;
    for (const auto& area : areas)
        values.push_back(isBoldCurrentSelectionByRangeEditArea(area));
    return values;
}

std::vector<bool> TPDFListView::italicStates(const TPDFEditAreaList& areas)
{
    std::vector<bool> values;
    for (const auto& area : areas)
        values.push_back(isItalicCurrentSelectionByRangeEditArea(area));
    return values;
}

std::vector<int64_t> TPDFListView::alignments(const TPDFEditAreaList& areas)
{
    std::vector<int64_t> values;
    for (const auto& area : areas)
        values.push_back(currentSelectionAlignmentByRangeEditArea(area));
    return values;
}

// Areas without a font are left out, so the result can be shorter than the input and its indexes
// need not match the areas. If none has a font, there is no value at all.
std::optional<std::vector<TPDFFont>> TPDFListView::fonts(const TPDFEditAreaList& areas)
{
    std::vector<TPDFFont> values;
    for (const auto& area : areas)
        if (const auto font = editingSelectionCFontWithTextArea(area))
            values.push_back(*font);
    return unlessEmpty(values);
}

std::optional<std::vector<double>> TPDFListView::fontSizes(const TPDFEditAreaList& areas)
{
    std::vector<double> values;
    for (const auto& area : areas)
        values.push_back(editingSelectionFontSizeByRangeEditArea(area));
    return unlessEmpty(values);
}

std::optional<std::vector<QColor>> TPDFListView::fontColors(const TPDFEditAreaList& areas)
{
    std::vector<QColor> values;
    for (const auto& area : areas) {
        if (!area)
            continue;
        const auto& selection = area->selection();
        // No selection, no string and an empty string are treated alike: the colour then comes
        // from the text area as a whole.
        const auto text = selection ? selection->string() : std::nullopt;
        // With characters selected, their colour alone counts.
        const auto color = text && !text->isEmpty() ? editingSelectionFontColorByRangeEditArea(area)
                                                    : editingSelectionFontColorWithTextArea(area);
        if (color)
            values.push_back(*color);
    }
    return unlessEmpty(values);
}

std::optional<QStringList> TPDFListView::fontStyleNames(const TPDFEditAreaList& areas)
{
    QStringList values;
    // Areas whose font has no style name are skipped, so the list can be shorter than the one from
    // fontFamilyNames for the same areas.
    for (const auto& area : areas)
        if (const auto font = editingSelectionCFontWithTextArea(area); font && font->styleName())
            values.append(*font->styleName());
    return unlessEmpty(values);
}

std::optional<QStringList> TPDFListView::fontFamilyNames(const TPDFEditAreaList& areas)
{
    QStringList values;
    // A font without a family name still adds an entry, an empty string. Only an area without a
    // font adds none.
    for (const auto& area : areas)
        if (const auto font = editingSelectionCFontWithTextArea(area))
            values.append(font->familyName().value_or(QString()));
    return unlessEmpty(values);
}

// --- replacing and extracting ---

void TPDFListView::replaceSelectedImages()
{
    const TPDFEditAreaList images = selectedEditImageAreas();
    // The active window is preferred as the panel's parent; the view's own window serves when the
    // application has none active.
    QWidget* main = QApplication::activeWindow() ? QApplication::activeWindow() : window();
    if (!main)
        return;
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("png"), QStringLiteral("jpg")};
    request.window = main;
    // The answer arrives through a callback, and the view may be gone by then; the guarded pointer
    // turns null in that case. The pictures are captured by value, so the set chosen now is the
    // one replaced, even if the selection changes meanwhile.
    QPointer<TPDFListView> self = this;
    prompts().runOpenPanel(request, [self, images](std::optional<QStringList> files) {
        if (!self || !files || files->isEmpty())
            return;
        // The first chosen file goes into all the pictures that were selected.
        for (const auto& area : images)
            self->replaceEditImageArea(area, files->first());
    });
}

namespace {

// The comparison is exact and case-sensitive: "pdf" matches, "PDF" does not and would take the
// image-file path.
bool isPDFType(const QString& fileType) { return fileType == QLatin1String("pdf"); }

// The area's full picture in the file: an image file encoded by its extension, or a PDF page of
// the area's size.
bool writeAreaPicture(TPDFListView& view, const std::shared_ptr<TPDFEditArea>& area, const QString& fileType,
                      const QString& path, bool isSaveFontSubset)
{
    // The view extracts into a scratch path supplied by pictureThrough, which hands the result
    // back as an image. Both kinds of output start from that image; the font-subset flag matters
    // only to the PDF branch.
    const QImage picture = ZQImageExtraction::pictureThrough(
        [&](const QString& scratch) { return view.extractImageWithEditImageArea(area, scratch); });
    if (isPDFType(fileType))
        return ZQImageExtraction::writeImagePDF(picture, area->bounds().size(), path, isSaveFontSubset);
    return ZQImageExtraction::writeImageFile(picture, path);
}

}  // namespace

// One picture is saved under a name chosen in a save panel; several go into a new folder inside a
// chosen directory, with generated names. Both ways write through writeAreaPicture and finish with
// reveal.
void TPDFListView::extractSelectedImages(const QString& fileType)
{
    const TPDFEditAreaList images = selectedEditImageAreas();
    if (images.empty() || !window())
        return;
    QPointer<TPDFListView> self = this;
    orlo::FilePanelRequest request;
    request.window = window();
    request.directory = exportFolder();
    // With a handler installed, the whole list goes to it in one call. Without one, or once the
    // view is gone, the files are opened one after the other.
    auto reveal = [self](const QStringList& files) {
        if (self && self->m_revealFiles)
            self->m_revealFiles(files);
        else
            for (const QString& file : files)
                ZQTools::viewFileAt(file);
    };
    if (images.size() == 1) {
        const auto area = images.front();
        if (isPDFType(fileType)) {
            const auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(area);
            // A PDF of a single picture requires a thumbnail. Without it the user hears a beep and
            // no panel opens.
            if (!image || !image->thumbnailImage()) {
                beep();
                return;
            }
            request.allowedExtensions = {QStringLiteral("pdf")};
        } else {
            // For image types the extension comes in through the suggested name, such as
            // "Untitled.png"; the PDF branch restricts the allowed extensions instead.
            request.nameFieldValue = appLocalizedString(QStringLiteral("Untitled")) + u'.' + fileType;
        }
        prompts().runFileSavePanel(request, [self, area, fileType, reveal](std::optional<QString> path) {
            if (!self || !path || path->isEmpty())
                return;
            // The font setting is read when the panel is answered, not when it was opened.
            if (writeAreaPicture(*self, area, fileType, *path, SettingsManager::sharedInstance().embedFonts))
                reveal({*path});
            else
                prompts().runAlert(nullptr,
                                   {orlo::AlertRequest::Style::Warning,
                                    appLocalizedString(QStringLiteral("The picture could not be saved.")),
                                    QDir::toNativeSeparators(*path), {}, nullptr, {}, {}, {}},
                                   [](int) {});
        });
        return;
    }
    request.chooseDirectories = true;
    const QString documentPath = document() ? document()->documentURL().value_or(QString()) : QString();
    // Only the last suffix is removed: "report.v2.pdf" gives "report.v2". A document without a
    // path gives an empty base name.
    const QString baseName = documentPath.isEmpty() ? QString() : QFileInfo(documentPath).completeBaseName();
    // Page indexes start at 0, so the first page is written as 1. The number is taken before the
    // panel opens, and turning pages meanwhile does not alter the file names.
    const int64_t pageNumber = currentPageIndex() + 1;
    prompts().runOpenPanel(request, [self, images, fileType, baseName, pageNumber, reveal](std::optional<QStringList> chosen) {
        if (!self || !chosen || chosen->isEmpty())
            return;
        const QString folder = ZQImageExtraction::uniqueExtractFolder(chosen->first(), baseName);
        QDir().mkdir(folder);
        QStringList written;
        int number = 0;
        for (const auto& area : images) {
            // Counted before the write, so a picture that fails leaves a gap: if the second of
            // three fails, the files end in _1 and _3. For report.pdf on page 5, the first PNG is
            // report_page5_1.png.
            ++number;
            const QString path = QDir(folder).filePath(QStringLiteral("%1_page%2_%3.%4")
                                                           .arg(baseName).arg(pageNumber).arg(number).arg(fileType));
            if (writeAreaPicture(*self, area, fileType, path, false))
                written.append(path);
        }
        reveal(written);
    });
}
