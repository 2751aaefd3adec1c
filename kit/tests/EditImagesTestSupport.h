#pragma once

// A page in content editing with two paragraphs, a picture and a filled rectangle, the picture
// files a user places on it, and counts of what the view tells its delegate.
#include "EditCellTestSupport.h"

#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditUndo.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>

namespace editingtest {

class ImagesRecorder : public CellRecorder {
public:
    int cropChanges = 0, imageExits = 0, pathExits = 0, selections = 0;
    std::optional<bool> pasteAnswer;
    void PDFViewEditingCropBoundsDidChanged(TPDFView*, const std::shared_ptr<TPDFEditArea>&) override { ++cropChanges; }
    void PDFViewEditingExitCropModeForEditingArea(TPDFView*, const std::shared_ptr<TPDFEditArea>&) override { ++imageExits; }
    void PDFViewEditingExitCropModeForPathEditingArea(TPDFView*, const std::shared_ptr<TPDFEditArea>&) override
    {
        ++pathExits;
    }
    void PDFViewEditingAreaDidChanged(TPDFView*) override { ++selections; }
    std::optional<bool> PDFViewEditingPasteAction() override { return pasteAnswer; }
};

// Pages of 400 x 360 points: "Hello world" and "Second line" in Helvetica 16, a picture of
// 100 x 50 points at (50, 150) whose left half is red and right half blue, and a blue rectangle
// of 60 x 40 at (250, 40).
inline std::filesystem::path imagesFixture(const orlo::test::FixtureFolder& folder, int rotation = 0, int pages = 1)
{
    QImage halves(40, 20, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            halves.setPixelColor(x, y, Qt::red);
    const std::string picture = folder.file("halves.png").string();
    halves.save(QString::fromStdString(picture));
    std::string page = "%%MediaBox 0 0 400 360\n";
    if (rotation)
        page += "%%Rotate " + std::to_string(rotation) + "\n";
    page += "%%Font F1 Helvetica\n%%Image Im0 " + picture + "\n";
    page += "BT /F1 16 Tf 40 320 Td (Hello world) Tj ET\n";
    page += "BT /F1 16 Tf 40 240 Td (Second line) Tj ET\n";
    page += "q 100 0 0 50 50 150 cm /Im0 Do Q\n";
    page += "0 0 1 rg 250 40 60 40 re f\n";
    return folder.makePdfFromPages("images" + std::to_string(rotation) + "-" + std::to_string(pages) + ".pdf",
                                   std::vector<std::string>(size_t(pages), page));
}

// A picture of 20 x 10 pixels: its left half red at half opacity, its right half opaque green.
inline QImage halfTransparent()
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(QColor(0, 255, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0, 128));
    return image;
}

inline QImage opaquePhoto(int width = 20, int height = 10)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 40));
    return image;
}

class EditImagesFixture : public ::testing::Test {
public:
    void open(int rotation = 0, int pages = 1)
    {
        file = imagesFixture(folder, rotation, pages);
        document = openInContentEditing(view, recorder, file);
        ASSERT_TRUE(document);
        text = textOf(0);
        ASSERT_TRUE(text);
        png = folder.file("half.png").string();
        jpeg = folder.file("photo.jpg").string();
        ASSERT_TRUE(halfTransparent().save(QString::fromStdString(png)));
        ASSERT_TRUE(opaquePhoto().save(QString::fromStdString(jpeg), "JPEG", 95));
        if (!hooked)
            previousBeep = TPDFEditBeep::setHook([this] { ++beeps; });
        hooked = true;
        QGuiApplication::clipboard()->clear();
    }
    void SetUp() override { open(); }
    void TearDown() override
    {
        if (hooked)
            TPDFEditBeep::setHook(previousBeep);
    }

    std::shared_ptr<TPDFPage> page(int index = 0) { return document->pageAtIndex(index); }
    TPDFEditPageTextWidget* textOf(int index)
    {
        TPDFEditPageCell* cell = shownEditCell(view, page(index));
        return cell ? cell->textWidget() : nullptr;
    }
    std::vector<TPDFEditAreaRecord> records(int index = 0) { return editAreaRecords(page(index)); }
    // A fresh wrapper of the n-th area of a kind, with the rectangle it shows as bounds.
    std::shared_ptr<TPDFEditArea> areaOf(bool TPDFEditAreaRecord::*kind, size_t n = 0, int index = 0)
    {
        for (const TPDFEditAreaRecord& record : records(index))
            if (record.*kind && n-- == 0)
                return wrapEditAreaRecord(page(index), record, record.text ? record.frame : record.clip);
        return nullptr;
    }
    std::shared_ptr<TPDFEditArea> paragraph(size_t n = 0) { return areaOf(&TPDFEditAreaRecord::text, n); }
    std::shared_ptr<TPDFEditArea> picture(size_t n = 0) { return areaOf(&TPDFEditAreaRecord::image, n); }
    std::shared_ptr<TPDFEditArea> rectangle() { return areaOf(&TPDFEditAreaRecord::path); }
    size_t countOf(bool TPDFEditAreaRecord::*kind, int index = 0)
    {
        size_t count = 0;
        for (const TPDFEditAreaRecord& record : records(index))
            count += record.*kind ? 1 : 0;
        return count;
    }
    size_t pictures(int index = 0) { return countOf(&TPDFEditAreaRecord::image, index); }
    size_t paragraphs(int index = 0) { return countOf(&TPDFEditAreaRecord::text, index); }
    // The engine steps recorded so far on the page.
    size_t undoPosition(int index = 0)
    {
        size_t position = 0;
        onEngine([&] { position = page(index)->editPage()->GetUndo()->GetPosition(); });
        return position;
    }
    void select(const TPDFEditAreaList& areas) { view.updateEditingAreas(areas); }
    // The caret at the start of the first paragraph, placed as the mouse would leave it.
    void caretInFirstParagraph(bool atEnd = false)
    {
        const auto area = paragraph();
        select({area});
        VTQPDFEditTextArea* engineText = area->editArea()->AsTextArea();
        VTQPDFEditCharItem item;
        onEngine([&] { item = atEnd ? engineText->GetEndCharPlace() : engineText->GetBeginCharPlace(); });
        text->setSelectCharItem(item);
    }
    // The first n characters of the first paragraph selected.
    void selectCharacters(int begin, int end)
    {
        caretInFirstParagraph();
        VTQPDFEditTextArea* engineText = view.editingArea()->editArea()->AsTextArea();
        VTQPDFEditCharRange range;
        onEngine([&] {
            VTQPDFEditCharPlace a = engineText->GetBeginCharPlace().place, b = a;
            for (int i = 0; i < begin; ++i)
                a = engineText->GetNextCharPlace(a).place;
            for (int i = 0; i < end; ++i)
                b = engineText->GetNextCharPlace(b).place;
            range = VTQPDFEditCharRange(a, b);
        });
        text->setSelectCharRange(range);
    }
    QString firstParagraphText()
    {
        auto area = std::dynamic_pointer_cast<TPDFEditTextArea>(paragraph());
        return area ? area->editTextAreaString() : QString();
    }
    // The action ends as the event that made it would: the main queue turns.
    void endAction() { kittest::drainMainQueue(); }

    orlo::test::FixtureFolder folder;
    std::filesystem::path file;
    std::string png, jpeg;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<ImagesRecorder> recorder = std::make_shared<ImagesRecorder>();
    TPDFView view;
    TPDFEditPageTextWidget* text = nullptr;
    int beeps = 0;
    TPDFEditBeep::Hook previousBeep;
    bool hooked = false;
};

inline ::testing::AssertionResult near(const QRectF& a, const QRectF& b, double tolerance = 0.6)
{
    if (std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
        std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height()
                                         << ") is not near (" << b.x() << ", " << b.y() << ", " << b.width() << ", "
                                         << b.height() << ")";
}

}  // namespace editingtest
