#pragma once

// A page view in content editing over a page with two paragraphs of different sizes, three
// pictures and a filled rectangle, and its areas as the user would select them.
#include "SavingTestSupport.h"

#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace contentedittest {

inline QString qs(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

inline void drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Pages of 400 x 360 points: "Hello world" in Helvetica 16 and "Second line" in Helvetica 12;
// a 100 x 50 picture at (50, 150), a 60 x 30 one at (200, 150) and a 40 x 20 one at (300, 250),
// each of 80 x 40 pixels (left half red, right half blue); a blue 60 x 40 rectangle at (250, 40).
inline std::filesystem::path contentFixture(const orlo::test::FixtureFolder& folder, const std::string& name,
                                            int pages = 1, int rotation = 0)
{
    QImage halves(80, 40, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            halves.setPixelColor(x, y, Qt::red);
    const std::string picture = folder.file("halves.png").string();
    halves.save(QString::fromStdString(picture));
    std::string page = "%%MediaBox 0 0 400 360\n";
    if (rotation)
        page += "%%Rotate " + std::to_string(rotation) + "\n";
    page += "%%Font F1 Helvetica\n%%Image Im0 " + picture + "\n";
    page += "BT /F1 16 Tf 40 320 Td (Hello world) Tj ET\n";
    page += "BT /F1 12 Tf 40 240 Td (Second line) Tj ET\n";
    page += "q 100 0 0 50 50 150 cm /Im0 Do Q\n";
    page += "q 60 0 0 30 200 150 cm /Im0 Do Q\n";
    page += "q 40 0 0 20 300 250 cm /Im0 Do Q\n";
    page += "0 0 1 rg 250 40 60 40 re f\n";
    return folder.makePdfFromPages(name, std::vector<std::string>(size_t(pages), page));
}

// A single click at a point of the page, as the user makes it: after the double-click interval,
// so that it counts alone, and handed by the window to the widget under the pointer.
inline void clickOnPage(TPDFListView& view, const std::shared_ptr<TPDFPage>& page, const QPointF& onPage)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= QApplication::doubleClickInterval() + 20)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QPoint inView = view.convertPointFromPage(onPage, page).toPoint();
    QWidget* under = view.childAt(inView);
    ASSERT_TRUE(under);
    const QPointF local = under->mapFrom(&view, inView);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, local, under->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(under, &event);
    }
}

class ContentEditFixture : public ::testing::Test {
public:
    void open(const std::string& name = "content.pdf", int pages = 1, int rotation = 0)
    {
        file = contentFixture(folder, name, pages, rotation);
        document = TPDFDocument::createWithURL(qs(file));
        ASSERT_TRUE(document);
        view.resize(800, 800);
        view.show();
        view.setDocument(document);
        drain();
        view.setScaleFactor(1);
        view.beginEditingLoadType(7);
        drain();
        ASSERT_EQ(count(&TPDFEditAreaRecord::image), 3u);
        ASSERT_EQ(count(&TPDFEditAreaRecord::text), 2u);
    }
    void SetUp() override
    {
        prompts = std::make_shared<savingtest::PanelPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        view.setBeeper([this] { ++beeps; });
        view.setRevealFilesHandler([this](const QStringList& files) { revealed.append(files); });
        open();
    }
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    std::shared_ptr<TPDFPage> page(int index = 0) { return document->pageAtIndex(index); }
    size_t count(bool TPDFEditAreaRecord::*kind)
    {
        size_t n = 0;
        for (const TPDFEditAreaRecord& record : editAreaRecords(page()))
            n += record.*kind ? 1 : 0;
        return n;
    }
    // A fresh wrapper of the n-th area of a kind, as a click would select it.
    std::shared_ptr<TPDFEditArea> areaOf(bool TPDFEditAreaRecord::*kind, size_t n = 0, int index = 0)
    {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page(index)))
            if (record.*kind && n-- == 0)
                return wrapEditAreaRecord(page(index), record, record.text ? record.frame : record.clip);
        return nullptr;
    }
    std::shared_ptr<TPDFEditArea> paragraph(size_t n = 0) { return areaOf(&TPDFEditAreaRecord::text, n); }
    std::shared_ptr<TPDFEditArea> picture(size_t n = 0) { return areaOf(&TPDFEditAreaRecord::image, n); }
    // The picture whose bounds hold the point; replacing a picture may change the areas' order.
    std::shared_ptr<TPDFEditImageArea> pictureAt(const QPointF& point)
    {
        for (size_t n = 0; n < count(&TPDFEditAreaRecord::image); ++n)
            if (auto area = std::dynamic_pointer_cast<TPDFEditImageArea>(picture(n)); area && area->bounds().contains(point))
                return area;
        return nullptr;
    }
    std::shared_ptr<TPDFEditArea> rectangle() { return areaOf(&TPDFEditAreaRecord::path); }
    void select(const TPDFEditAreaList& areas)
    {
        view.updateEditingAreas(areas);
        drain();
    }
    // The areas the kit shows now, found again by their place.
    QRectF boundsOfPicture(size_t n) { return picture(n)->bounds(); }

    orlo::test::FixtureFolder folder;
    std::filesystem::path file;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::shared_ptr<savingtest::PanelPrompts> prompts;
    QStringList revealed;
    int beeps = 0;
};

// What `identify` says a file holds ("PNG", "JPEG", "PDF").
inline QString identifiedFormat(const QString& path)
{
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m\\n"), path});
    identify.waitForFinished(30000);
    return QString::fromLatin1(identify.readAllStandardOutput()).split(u'\n').value(0).trimmed();
}

inline ::testing::AssertionResult near(const QRectF& a, const QRectF& b, double tolerance = 0.6)
{
    if (std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
        std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height()
                                         << ") is not near (" << b.x() << ", " << b.y() << ", " << b.width() << ", "
                                         << b.height() << ")";
}

// Whether the file holds a picture whose left edge is at `left`, as content editing reads it.
inline bool pictureAtLeft(const QString& path, double left)
{
    const auto saved = TPDFDocument::createWithURL(path);
    if (!saved)
        return false;
    TPDFListView reader;
    reader.resize(600, 600);
    reader.show();
    reader.setDocument(saved);
    savingtest::waitFor(20);
    reader.beginEditingLoadType(7);
    savingtest::waitFor(20);
    for (const TPDFEditAreaRecord& record : editAreaRecords(saved->pageAtIndex(0)))
        if (record.image && std::abs(record.clip.left() - left) < 0.6)
            return true;
    return false;
}

}  // namespace contentedittest
