/*
 * Puts stamps and signatures on one-page documents and checks them as objects in memory and, in
 * most tests, as a written file too. Adding an annotation to the page builds its appearance, so
 * several checks stand on both sides of that step. BlankDocument::save writes out.pdf and hands
 * back the dictionaries as qpdf reads them, in the order of adding, which lets results be matched
 * by index. Image encoding and drawn colours are then taken from the same out.pdf with pdfimages
 * and mutool.
 */
#include "AnnotationTestSupport.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace kittest;
using orlo::test::FixtureFolder;

// The number alone gives a standard stamp its name and size: no rectangle is set here, so number 1
// must come back as /Approved with /Rect 0 0 164 50.
TEST(AnnotationStamp, StandardStampsByNumber)
{
    const struct {
        int64_t number;
        const char* name;
        double w, h;
    } cases[] = {
        {1, "Approved", 164, 50},          {2, "NotApproved", 219, 50},       {3, "Draft", 113, 50},
        {4, "Final", 98, 50},              {5, "Completed", 176, 50},         {6, "Confidential", 210, 50},
        {7, "ForPublicRelease", 290, 50},  {8, "NotForPublicRelease", 346, 50}, {9, "ForComment", 212, 50},
        {10, "Void", 91, 50},              {11, "PreliminaryResults", 304, 50}, {12, "InformationOnly", 275, 50},
        {13, "Witness", 100, 30},          {14, "InitialHere", 100, 30},      {15, "SignHere", 100, 30},
        {16, "revised", 130, 50},          {17, "Accepted", 23, 23},          {18, "Rejected", 23, 23},
        {19, "PrivateMark#1", 23, 23},     {20, "PrivateMark#2", 23, 23},     {21, "PrivateMark#3", 23, 23},
    };
    BlankDocument file;
    ASSERT_TRUE(file.page);
    for (const auto& c : cases) {
        auto stamp = std::make_shared<TPDFStampAnnotation>();
        ASSERT_TRUE(stamp->initWithDocument(file.document, c.number));
        EXPECT_EQ(stamp->stampType(), TPDFStampTypeStandard) << c.name;
        file.page->addAnnotation(stamp);
    }
    // Numbers outside the table change nothing.
    auto plain = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(plain->initWithDocument(file.document));
    plain->setBounds(QRectF(300, 300, 50, 20));
    // 0 and 22 lie right beside the ends of the range 1 to 21, and -1 is the negative case.
    for (int64_t bad : {0, 22, -1})
        plain->setStandardType(bad);
    EXPECT_EQ(plain->stampType(), TPDFStampTypeNone);
    file.page->addAnnotation(plain);
    // No init call is made for this one: the type must be readable before a document is known. It
    // stays off the page and out of the saved count.
    TPDFStampAnnotation unbound;
    EXPECT_EQ(unbound.stampType(), TPDFStampTypeNone);

    const auto annots = file.save();
    ASSERT_EQ(annots.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(annots[i].dict.value("/Name").toString().toStdString(), std::string("/") + cases[i].name);
        EXPECT_EQ(numbersOf(annots[i].dict.value("/Rect")), (std::vector<double>{0, 0, cases[i].w, cases[i].h}));
        EXPECT_TRUE(annots[i].dict.contains("/AP"));
    }
    EXPECT_FALSE(annots.back().dict.contains("/Name"));
}

TEST(AnnotationStamp, TextDigitalAndImageStamps)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto text = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(text->initWithDocument(file.document, QStringLiteral("PAID"), QStringLiteral("19 Dec 2026"),
                                       TPDFStampStyleGreen, TPDFStampShapeArrowRight));
    EXPECT_EQ(text->stampType(), TPDFStampTypeText);
    file.page->addAnnotation(text);

    auto digital = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(digital->initWithDocument(file.document, QString(), QString(), QString(), std::nullopt));
    EXPECT_EQ(digital->stampType(), TPDFStampTypeDigital);
    digital->setRect(QRectF(300, 300, 120, 40));
    file.page->addAnnotation(digital);

    // Pictures: the rectangle takes the size, at most 240 a side; the kind is recorded when the
    // appearance is built from the picture.
    const struct {
        // The longer side sets the scale: 480 x 120 shrinks by 240 / 480 = 0.5 to 240 x 60. 200 x
        // 100 is under the limit and isn't enlarged, and 240 x 240 sits exactly on it.
        QSize size;
        QRectF rect;
    } pictures[] = {{{480, 120}, {0, 0, 240, 60}}, {{200, 100}, {0, 0, 200, 100}}, {{240, 240}, {0, 0, 240, 240}}};
    std::vector<std::shared_ptr<TPDFStampAnnotation>> images;
    for (const auto& p : pictures) {
        QImage picture(p.size, QImage::Format_ARGB32);
        // Alpha 128 makes the picture half clear, so its transparency has to go into the PDF as a
        // separate soft mask; the smask row looked for at the end depends on it.
        picture.fill(QColor(0, 128, 0, 128));
        auto stamp = std::make_shared<TPDFStampAnnotation>();
        ASSERT_TRUE(stamp->initWithDocument(file.document, picture));
        expectRect(stamp->bounds(), p.rect, "picture rectangle");
        EXPECT_EQ(stamp->stampType(), TPDFStampTypeNone);
        file.page->addAnnotation(stamp);
        EXPECT_EQ(stamp->stampType(), TPDFStampTypeImage);
        images.push_back(stamp);
    }
    // The copy has no picture to give, and making it must not take the picture from the original.
    // It isn't added to the page, so five annotations are saved.
    auto copy = std::dynamic_pointer_cast<TPDFStampAnnotation>(images[0]->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->createImage().isNull());
    EXPECT_FALSE(images[0]->stampImage().isNull());

    const auto out = file.folder.file("out.pdf");
    const auto annots = file.save();
    ASSERT_EQ(annots.size(), 5u);
    const QJsonObject& t = annots[0].dict;
    EXPECT_EQ(t.value("/Name").toString(), "/PAID");
    const std::vector<double> green = numbersOf(t.value("/C"));
    ASSERT_EQ(green.size(), 3u);
    EXPECT_NEAR(green[0], 0.25, 1e-3);
    EXPECT_NEAR(green[1], 0.42, 1e-3);
    EXPECT_NEAR(green[2], 0.13, 1e-3);
    const QJsonObject& d = annots[1].dict;
    EXPECT_EQ(numbersOf(d.value("/C")), (std::vector<double>{1, 0, 0}));
    // setRect takes origin and size, while /Rect holds two corners: 300 + 120 = 420 and 300 + 40 =
    // 340.
    EXPECT_EQ(numbersOf(d.value("/Rect")), (std::vector<double>{300, 300, 420, 340}));
    for (const char* key : {"/VTQVAL_STAMP_DIGITAL_FIRST", "/VTQVAL_STAMP_DIGITAL_SECOND", "/VTQVAL_STAMP_DIGITAL_THIRD"}) {
        // The stamp dictionary may stand in the annotation itself or be a reference such as 12 0
        // R, which has to be looked up in the saved file first.
        const QJsonValue stampDict = d.value("/VTQKEY_VTQSTAMP");
        const QJsonObject entries = stampDict.isObject() ? stampDict.toObject() : referredDict(out, stampDict);
        EXPECT_FALSE(entries.contains(key)) << key;
    }
    const auto list = orlo::test::runTool({"pdfimages", "-list", out.string()});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find(" smask "), std::string::npos) << list.output;
}

// A picture that came as a JPEG goes into the file as its own bytes at its own size in pixels;
// bytes that are no JPEG are not taken for one, and the picture is encoded as before.
TEST(AnnotationStamp, AJpegPictureKeepsItsOwnBytes)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5) & 255, (x ^ y) & 255));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPEG", 92));
    }
    // The picture is the same in the three cases; only the bytes passed along with it differ, so
    // they alone decide what is kept.
    const struct {
        const char* what;
        QByteArray given;
        bool kept;
    } cases[] = {{"its JPEG", jpeg, true}, {"no bytes", {}, false}, {"bytes of no JPEG", "not a picture", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BlankDocument file;
        ASSERT_TRUE(file.page);
        auto stamp = std::make_shared<TPDFStampAnnotation>();
        ASSERT_TRUE(stamp->initWithDocument(file.document, QImage::fromData(jpeg, "JPEG")));
        // Set before the stamp is added, because the add builds the appearance from the picture
        // and bytes held at that moment.
        stamp->setImage(QImage::fromData(jpeg, "JPEG"), c.given);
        file.page->addAnnotation(stamp);
        file.save();
        const std::string saved = file.folder.readFile("out.pdf");
        // The JPEG must stand in the file as one unbroken run of bytes, which a second encoding or
        // a further filter on the stream would break up.
        EXPECT_EQ(saved.find(jpeg.toStdString()) != std::string::npos, c.kept);
        const auto list = orlo::test::runTool({"pdfimages", "-list", file.folder.file("out.pdf").string()});
        // Expected in each case, since a picture encoded anew becomes a JPEG too. The 240 limit
        // applies to the rectangle and leaves the pixel count alone.
        EXPECT_NE(list.output.find("  640   480  rgb     3   8  jpeg"), std::string::npos) << list.output;
    }
}

TEST(AnnotationStamp, NoRotateStampOnATurnedPageIsTurnedOnce)
{
    BlankDocument file({}, "/Rotate 90");
    ASSERT_TRUE(file.page);
    auto stamp = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(stamp->initWithDocument(file.document, 1));
    stamp->setIsNoRotate(true);
    stamp->setRect(QRectF(10, 10, 100, 40));
    // This stamp isn't added to the page, so the page is set by hand. It must be known before the
    // appearance is built, since the turn depends on its /Rotate.
    stamp->setPage(file.page);
    stamp->createAppearanceStream();
    // The centre of the 100 x 40 box at 10, 10 is 60, 30. The sides swap to 40 x 100 about it: x =
    // 60 - 20 = 40, y = 30 - 50 = -20.
    expectRect(stamp->bounds(), QRectF(40, -20, 40, 100), "turned about its centre");
    EXPECT_TRUE(stamp->hasAppearanceStream());
    stamp->createAppearanceStream();
    expectRect(stamp->bounds(), QRectF(40, -20, 40, 100), "not turned again");

    // The page makes the appearance on every add: one that has an appearance keeps its box.
    auto placed = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(placed->initWithDocument(file.document, 1));
    placed->setIsNoRotate(true);
    placed->setRect(QRectF(10, 200, 100, 40));
    file.page->addAnnotation(placed);
    const QRectF first = placed->bounds();
    const int64_t turned = placed->annotationRotation();
    placed->createAppearanceStream();
    expectRect(placed->bounds(), first, "made again");
    // Removed and added back, as undoing the removal does: not turned by the page again.
    file.page->removeAnnotation(placed);
    file.page->addAnnotation(placed);
    expectRect(placed->bounds(), first, "added back");
    EXPECT_EQ(placed->annotationRotation(), turned);
}

TEST(AnnotationStamp, SignaturePictures)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto signature = std::make_shared<TPDFSignatureAnnotation>();
    ASSERT_TRUE(signature->initWithDocument(file.document));
    QImage red(600, 200, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0, 255));
    signature->setImage(red);
    // 600 x 200 shrinks by 240 / 600 = 0.4. The 300 x 100 picture set later shrinks by 0.8 to the
    // same box.
    expectRect(signature->bounds(), QRectF(0, 0, 240, 80), "picture rectangle");
    EXPECT_FALSE(signature->hasAppearanceStream()) << "the page makes the first appearance";
    file.page->addAnnotation(signature);
    EXPECT_TRUE(signature->hasAppearanceStream());
    // A placed signature shows a new picture at once: a half-clear blue one.
    QImage blue(300, 100, QImage::Format_ARGB32);
    blue.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            blue.setPixel(x, y, qRgba(0, 0, 255, 255));
    signature->setImage(blue);
    expectRect(signature->bounds(), QRectF(0, 0, 240, 80), "second picture");
    // Called for its effect, not its result: afterwards the annotation must be read-only.
    signature->signature();
    EXPECT_TRUE(signature->isReadOnly());

    const auto out = file.folder.file("out.pdf");
    const auto annots = file.save();
    ASSERT_EQ(annots.size(), 1u);
    EXPECT_EQ(annots[0].dict.value("/VTQ_STAMP_SIGNATURE").toString(), "/VTQ_STAMP_SIGNATURE");
    const auto list = orlo::test::runTool({"pdfimages", "-list", out.string()});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find(" smask "), std::string::npos) << list.output;
    const auto png = file.folder.file("out.png");
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", png.string(), out.string()}).exitCode, 0);
    const QImage drawn(QString::fromStdString(png.string()));
    // At 72 dpi one pixel is one point, and image rows count from the top, so row 792 - 40 is
    // height 40 on the page. The box is 240 wide: x = 60 falls in the opaque left half, x = 180 in
    // the clear right half, where the white page shows.
    EXPECT_EQ(QColor(drawn.pixel(60, 792 - 40)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(drawn.pixel(180, 792 - 40)), QColor(255, 255, 255));

    // Read back: a signature, with no picture until one is set, its appearance rendered.
    auto reopened = TPDFDocument::createWithURL(qpath(out));
    ASSERT_TRUE(reopened);
    const auto again = *reopened->pageAtIndex(0)->annotations();
    ASSERT_EQ(again.size(), 1u);
    auto read = std::dynamic_pointer_cast<TPDFSignatureAnnotation>(again[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), QString());
    // The picture handed to setImage isn't restored from a file; what can be shown comes from the
    // saved appearance.
    EXPECT_TRUE(read->signImage().isNull());
    EXPECT_FALSE(read->apImage().isNull());
}

// A stamp and an attachment that only name their look, as TeX writes them: shown from the
// first load of the page on, which is no edit; a save writes their look for other readers.
TEST(AnnotationStamp, NamedLooksShowFromTheFirstLoadWithoutAnEdit)
{
    BlankDocument file({"/Subtype/Stamp/Name/Approved/Rect[20 200 170 250]",
                        "/Subtype/FileAttachment/Name/PushPin/C[0.8 0.2 0.2]/FS(a.txt)/Rect[200 200 210 220]"});
    ASSERT_TRUE(file.page);
    const auto list = file.page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    ASSERT_EQ(list.size(), 2u);
    // Checked after annotations() has wrapped the entries, so the flag covers the loading of the
    // page and not just the opening of the file.
    EXPECT_FALSE(file.document->isModified());
    const struct {
        QPointF inside;
        QColor ink;
    } looks[] = {{{95, 225}, QColor(0x40, 0x6B, 0x21)}, {{205, 210}, QColor(0xCC, 0x33, 0x33)}};
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        Canvas canvas;
        list[i]->drawWithBox(0, &canvas.painter);
        canvas.painter.end();
        bool found = false;
        const QRectF box = list[i]->bounds();
        // Canvas draws 4 pixels per point, so steps of 0.25 visit each pixel of the box. In page
        // space y grows upwards, which makes top() the lower edge.
        for (double y = box.top(); y < box.bottom() && !found; y += 0.25)
            for (double x = box.left(); x < box.right() && !found; x += 0.25)
                found = near(canvas.at({x, y}), looks[i].ink);
        EXPECT_TRUE(found) << "no ink of " << describe(looks[i].ink);
    }

    const auto saved = file.save();
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& annotation : saved)
        EXPECT_TRUE(annotation.dict.contains("/AP"));
    const auto png = file.folder.file("out.png");
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", png.string(), file.folder.file("out.pdf").string()}).exitCode, 0);
    const QImage drawn(QString::fromStdString(png.string()));
    bool green = false;
    // The stamp's box, heights 200 to 250 and x from 20 to 170, in image rows counted from the
    // top: 542 up to 591.
    for (int y = 792 - 250; y < 792 - 200; ++y)
        for (int x = 20; x < 170; ++x)
            green = green || near(QColor(drawn.pixel(x, y)), looks[0].ink);
    EXPECT_TRUE(green) << "mutool draws its own stamp in black";
}
