/*
 * Drives signature widgets of a two-field form through signing with images and configurations,
 * drawing, removal, reset and restored edit states. Most tests open a form through `OpenForm`,
 * change a field, then check either the widget's own answers or a written PDF seen through
 * external tools. Pictures are judged by the share of pixels near a colour, saved files by object
 * text and by which objects were written after the signed bytes. Several tests compare against a
 * snapshot (temporary files, edit state, object text), which has to be taken before the step under
 * test.
 */
#include "SignatureTestSupport.h"

#include "AnnotationTestSupport.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "signature/TPDFSignatureConfig.h"

#include "core/forms/VTQPDFFieldState.h"
#include "core/forms/VTQPDFWidgetSignature.h"

#include "support/RecordingFaces.h"

#include <QPainter>

#include <functional>
#include <thread>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using sigtest::qpath;

namespace {

// Keeps the document beside its widgets for the length of a test. A widget the page lacks stays
// null, so tests assert the ones they use before touching them. Whatever signature widget is not
// called "Approval" lands in `second`, and with several of those the last one wins.
struct OpenForm {
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFSignatureWidgetAnnotation> approval;
    std::shared_ptr<TPDFSignatureWidgetAnnotation> second;

    explicit OpenForm(const std::filesystem::path& file) : document(TPDFDocument::createWithURL(qpath(file)))
    {
        auto page = document->pageAtIndex(0);
        // Both arms yield a vector by value, which the loop keeps alive until it ends; a missing
        // page or an empty optional gives no iterations.
        for (const auto& annotation : page ? page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})
                                           : std::vector<std::shared_ptr<TPDFAnnotation>>{})
            if (auto widget = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation))
                (widget->fieldName() == "Approval" ? approval : second) = widget;
    }
};

// Hidden files count too, while subfolders do not. QDir sorts by name unless told otherwise, so
// two lists taken at different times compare equal when the same names are there.
QStringList temporaryFiles()
{
    return QDir(TPDFTemporaryFolder::path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The share of pixels of the colour in a region of a page picture.
double shareOf(const QImage& picture, const QRect& region, QRgb colour)
{
    // The edges of a QRect are inclusive, so `<=` visits exactly width x height pixels: 76 x 16
    // gives 1216. The region must lie inside the picture.
    int hits = 0, all = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x, ++all) {
            // A pixel hits when each channel is less than 40 from the wanted one, which lets
            // through small differences from JPEG coding and smoothing but tells red from green
            // and white.
            const QRgb p = picture.pixel(x, y);
            hits += std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40
                    && std::abs(qBlue(p) - qBlue(colour)) < 40;
        }
    // An empty region gives 0 rather than a division by zero.
    return all ? double(hits) / all : 0;
}

}  // namespace

// Signs one field with a transparent-capable image and the other with an opaque one, then has two
// independent renderers draw the result, so that an appearance one of them merely tolerates still
// fails.
TEST(SignatureWidget, ImageSignaturesBothRoutesLeaveNoFileAndRender)
{
    FixtureFolder dir;
    const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
    OpenForm open(form);
    ASSERT_TRUE(open.approval && open.second);
    EXPECT_FALSE(open.approval->isSigned());
    // Taken after the form is opened, so that a file made by opening it would not count against
    // the signing.
    const QStringList before = temporaryFiles();

    QImage withAlpha(80, 20, QImage::Format_ARGB32_Premultiplied);
    withAlpha.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is handed to the widget.
    QPainter(&withAlpha).fillRect(0, 0, 80, 20, QColor(220, 0, 0));
    open.approval->signWithImage(withAlpha);
    EXPECT_TRUE(open.approval->isSigned());
    EXPECT_EQ(open.approval->signImage(), withAlpha);

    QImage opaque(80, 20, QImage::Format_RGB32);
    opaque.fill(QColor(0, 160, 0));
    open.second->signWithImage(opaque);
    EXPECT_TRUE(open.second->isSigned());
    EXPECT_EQ(temporaryFiles(), before) << "the JPEG goes once the appearance is built";

    const auto saved = dir.file("images.pdf");
    ASSERT_TRUE(open.document->writeToURL(qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    // The fields: Approval at (20, 200)-(220, 250), the second at (20, 100)-(220, 150), on a page
    // of 300 points drawn at 1 pixel a point; each 80 x 20 image is centred and not enlarged.
    const auto mutool = runTool({"mutool", "draw", "-r", "72", "-o", dir.file("mutool.png").string(), saved.string()});
    ASSERT_EQ(mutool.exitCode, 0) << mutool.output;
    // With -singlefile pdftoppm adds no page number and appends the extension itself: the name
    // "poppler" becomes the "poppler.png" read below.
    const auto poppler = runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", saved.string(),
                                  dir.file("poppler").string()});
    ASSERT_EQ(poppler.exitCode, 0) << poppler.output;
    for (const char* name : {"mutool.png", "poppler.png"}) {
        SCOPED_TRACE(name);
        const QImage page(qpath(dir.file(name)));
        ASSERT_EQ(page.size(), QSize(300, 300));
        // Across, the image starts at 20 + (200 - 80) / 2 = 80 and ends at 160. Upwards it spans
        // 215 to 235, which is rows 65 to 85 from the top of a 300 pixel page. The region is that
        // box less 2 pixels on each side, which keeps blurred edges out of the count.
        EXPECT_GT(shareOf(page, QRect(82, 67, 76, 16), qRgb(220, 0, 0)), 0.9);
        // The part of the field left of the image, columns 22 to 71: red here would mean the image
        // was stretched or moved.
        EXPECT_LT(shareOf(page, QRect(22, 52, 50, 46), qRgb(220, 0, 0)), 0.01);
        // The second field sits 100 points lower, so its region is the first one's moved down 100
        // rows.
        EXPECT_GT(shareOf(page, QRect(82, 167, 76, 16), qRgb(0, 160, 0)), 0.9);
    }

    // Signing with nothing keeps nothing; a reset clears the signed state and the image.
    open.second->signWithImage(QImage());
    EXPECT_TRUE(open.second->signImage().isNull());
    open.approval->reset();
    EXPECT_FALSE(open.approval->isSigned());
    EXPECT_TRUE(open.approval->signImage().isNull());
}

// Puts a recorder in place of the appearance engine and checks which call each signing method
// makes, with what text and images, and on which thread.
TEST(SignatureWidget, ConfigurationLinesReachTheAppearanceEngine)
{
    FixtureFolder dir;
    OpenForm open(signtest::twoWidgetPdf(dir, "form.pdf", "Second", {}));
    ASSERT_TRUE(open.approval);
    auto* engine = dynamic_cast<VTQPDFWidgetSignature*>(open.approval->annotation());
    ASSERT_TRUE(engine);
    auto faces = std::make_shared<orlo::test::RecordingFaces>();
    // Has to come before the first signing, or that call would reach the real engine and be
    // missing from the record.
    engine->SetAppearanceEngine(faces);

    TPDFSignatureConfig config;
    config.contents = {{"Name", "A"}, {"Date", "B"}};
    config.text = QString("Ann");
    config.isDrawLogo = true;
    config.logo = QImage(8, 8, QImage::Format_RGB32);
    config.logo.fill(Qt::blue);
    const QStringList before = temporaryFiles();
    // With the key drawn a line reads "Name: A"; without it just "A". This is the sole difference
    // between the first two recorded entries.
    config.isDrawKey = true;
    open.approval->signAppearanceConfig(config);
    config.isDrawKey = false;
    open.approval->signWithSignatureConfig(config);
    open.approval->signDynamicAppearanceConfig(config);
    open.approval->signAppearanceConfig(TPDFSignatureConfig());
    // The record keeps the order of the calls. The first two go out as "digital" with the logo as
    // the one image present, the dynamic one as "sign" without an image part, and the default
    // configuration as "digital" with no text and no images.
    EXPECT_EQ(faces->calls, (std::vector<std::string>{"digital Name: A\nDate: B|Ann 001 images", "digital A\nB|Ann 001 images",
                                                      "sign A\nB|Ann", "digital | 000 images"}));
    // The last call passed an empty configuration, and the field still counts as signed.
    EXPECT_TRUE(open.approval->isSigned());
    EXPECT_EQ(temporaryFiles(), before) << "the opaque logo's JPEG is gone";
    // The task runs synchronously, so the id is set by the time it is compared; all four recorded
    // calls must carry it.
    std::thread::id engineThread;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { engineThread = std::this_thread::get_id(); });
    EXPECT_EQ(faces->threads, std::vector<std::thread::id>(4, engineThread)) << "built on the engine queue";
}

// Draws an unsigned field at four rotations and looks for the tag's orange in the corners of the
// picture.
TEST(SignatureWidget, TheEmptyFieldsTagSitsInItsVisualTopLeft)
{
    FixtureFolder dir;
    OpenForm open(signtest::twoWidgetPdf(dir, "form.pdf", "Second", {}));
    ASSERT_TRUE(open.approval);
    // `left` and `top` name the corner in the unturned page picture, not as the reader sees the
    // turned field. The tag therefore walks around the picture as the rotation grows: top left at
    // 0, bottom left at 90, bottom right at 180, top right at 270.
    struct Case {
        int rotation;
        bool left;
        bool top;
    } cases[] = {{0, true, true}, {90, true, false}, {180, false, false}, {270, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        open.approval->setAnnotationRotation(c.rotation);
        const QRectF field = open.approval->bounds().normalized();
        const double scale = 2;
        QImage picture(int(field.width() * scale), int(field.height() * scale), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        {
            // The block ends the painter before the picture is saved and its pixels are read.
            QPainter painter(&picture);
            // Page space, y up, onto the picture.
            painter.translate(0, picture.height());
            painter.scale(scale, -scale);
            // The transform added last applies first. On a normalized box in page space `top()` is
            // the smaller y, the lower edge, so a field at (20, 200)-(220, 250) puts (20, 200) at
            // pixel (0, 100) and (220, 250) at (400, 0).
            painter.translate(-field.left(), -field.top());
            open.approval->drawWithBox(0, &painter);
        }
        picture.save(qpath(dir.file("tag-" + std::to_string(c.rotation) + ".png")));
        const int w = picture.width(), h = picture.height();
        // Indexed by column, then row. For a 400 x 100 picture each corner is 133 x 33 pixels, and
        // the right and bottom ones are measured back from the edge so that all have the same
        // size.
        const QRect corners[2][2] = {{QRect(0, 0, w / 3, h / 3), QRect(0, h - h / 3, w / 3, h / 3)},
                                     {QRect(w - w / 3, 0, w / 3, h / 3), QRect(w - w / 3, h - h / 3, w / 3, h / 3)}};
        const QRect& expected = corners[c.left ? 0 : 1][c.top ? 0 : 1];
        // The tag covers just part of its corner, hence the low bound; the other corners may show
        // next to nothing of its colour.
        EXPECT_GT(shareOf(picture, expected, qRgb(0xE8, 0x73, 0x1A)), 0.15);
        for (const auto& column : corners)
            for (const QRect& corner : column)
                if (corner != expected) {
                    EXPECT_LT(shareOf(picture, corner, qRgb(0xE8, 0x73, 0x1A)), 0.02);
                }
    }
}

// Asks for the dynamic appearance in states -1, 0 and 1. State 0 is checked for a picture of the
// right size, while -1 and 1 must also differ from each other.
TEST(SignatureWidget, TheValidityAppearanceIsDrawnInEachState)
{
    FixtureFolder dir;
    OpenForm open(signtest::twoWidgetPdf(dir, "form.pdf", "Second", {}));
    ASSERT_TRUE(open.approval);
    TPDFSignatureConfig config;
    config.contents = {{"Name", "Ann"}};
    config.text = QString("Ann");
    open.approval->signDynamicAppearanceConfig(config);
    std::vector<QImage> states;
    for (int64_t state : {-1, 0, 1}) {
        open.approval->setDynamicState(state);
        const QImage image = open.approval->getDynamicSignAppearance();
        ASSERT_FALSE(image.isNull()) << state;
        // Measured free of the device pixel ratio, so a denser picture of the 200 x 50 field
        // passes as well.
        EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(200, 50));
        states.push_back(image);
    }
    EXPECT_NE(states[0], states[2]) << "invalid and valid differ";
    // A box no picture can hold, as a damaged file may give, draws nothing.
    open.approval->setBounds(QRectF(0, 0, 3e9, 50));
    // 3e9 is beyond the largest 32-bit int, 2147483647, and so no possible QImage width.
    EXPECT_TRUE(open.approval->getDynamicSignAppearance().isNull());
}

// Follows a signature from the widget to the document's list and back, then removes it and
// examines the saved file's objects.
TEST(SignatureWidget, TheFieldFindsItsSignatureAndRemovesIt)
{
    FixtureFolder dir;
    const auto file = sigtest::signedByUs(dir, "signed.pdf");
    OpenForm open(file);
    ASSERT_TRUE(open.approval && open.second);
    EXPECT_FALSE(open.approval->signature()) << "before the document lists its signatures";
    // This call does more than count: the widget's lookup above found nothing, and the one below
    // succeeds after it.
    ASSERT_EQ(open.document->signatures().value().size(), 1u);
    auto signature = open.approval->signature();
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->fieldName(), QString("Approval"));
    EXPECT_EQ(open.approval->anSignature(), signature);
    EXPECT_FALSE(open.second->signature());
    // Built from the widget alone rather than taken from the document's list, yet it must lead
    // back to the same widget object.
    auto own = TPDFSignature::initWithAnnotation(open.approval);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->signers().size(), 1u);
    EXPECT_EQ(own->signatureWidgetAnnotationWithDocument(open.document), open.approval);

    open.approval->removeSignature();
    EXPECT_FALSE(open.approval->isSigned());
    const auto saved = dir.file("removed.pdf");
    ASSERT_TRUE(open.document->writeToURL(qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    const QJsonObject objects = kittest::objectsInFile(saved);
    QJsonObject approval;
    QJsonArray fields;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // In qpdf's JSON a text string carries the prefix "u:", and an object is keyed as "obj:"
        // followed by its reference, such as "obj:12 0 R".
        const QJsonObject dict = it.value().toObject().value("value").toObject();
        if (dict.value("/T").toString() == "u:Approval")
            approval = dict;
        if (dict.contains("/AcroForm"))
            fields = dict.value("/AcroForm").toObject().value("/Fields").toArray();
    }
    // Without this an "Approval" that was not found would pass the next check, since an empty
    // object has no /V either.
    ASSERT_FALSE(approval.isEmpty());
    EXPECT_FALSE(approval.contains("/V"));
    // The widget's dictionary is still in the file, but the form's field list must no longer refer
    // to it.
    for (const auto& field : fields)
        EXPECT_NE(objects.value("obj:" + field.toString()).toObject().value("value").toObject().value("/T").toString(),
                  "u:Approval");
    auto reopened = TPDFDocument::createWithURL(qpath(saved));
    EXPECT_TRUE(reopened->signatures().value().empty());
}

// A signed field reset and put back from the state kept before it (an undo) is signed again:
// it answers and draws as signed, and a reset after it clears the value as the first did. Put
// back in its reset state (a redo), it is unsigned.
TEST(SignatureWidget, AResetPutBackLeavesTheFieldSigned)
{
    FixtureFolder dir;
    OpenForm open(sigtest::signedByUs(dir, "signed.pdf"));
    ASSERT_TRUE(open.approval && open.approval->isSigned());
    const auto before = open.approval->editState();
    open.approval->reset();
    ASSERT_FALSE(open.approval->isSigned());
    const auto after = open.approval->editState();
    // The two states have to differ, or putting one back would prove nothing.
    ASSERT_TRUE(before && after && !(*before == *after));

    ASSERT_TRUE(open.approval->restoreEditState(before));
    EXPECT_TRUE(open.approval->isSigned());
    ASSERT_TRUE(open.approval->restoreEditState(after));
    EXPECT_FALSE(open.approval->isSigned());
    // The same kept state is restored a second time, so restoring must not use it up.
    ASSERT_TRUE(open.approval->restoreEditState(before));
    open.approval->reset();
    // Compares the states by value, not by pointer: each call to `editState` may hand out a new
    // object.
    EXPECT_TRUE(*open.approval->editState() == *after) << "the second reset took the value off";
}

// Undone, a reset gives the signed widget back as the file held it: its value the signature
// dictionary, its appearance the file's own (none for an invisible signature, else its object with
// its bytes), so that a copy written then carries nothing of the field after the signed bytes.
// Redone, it clears the field again.
TEST(SignatureWidget, AResetPutBackGivesTheFieldItsOwnAppearance)
{
    const std::pair<const char*, std::function<std::filesystem::path(const FixtureFolder&)>> fixtures[] = {
        {"without a face", [](const FixtureFolder& dir) { return sigtest::signedByUs(dir, "signed.pdf"); }},
        {"with a face", [](const FixtureFolder& dir) { return sigtest::signedWithFace(dir); }},
    };
    for (const auto& [shape, make] : fixtures) {
        SCOPED_TRACE(shape);
        FixtureFolder dir;
        const auto file = make(dir);
        // The length of the signed file is the dividing line: an object placed at or past it in a
        // copy was written after signing.
        const size_t signedBytes = std::filesystem::file_size(file);
        int number = 0;
        const QJsonObject objects = kittest::objectsInFile(file);
        // Finds the widget's object number: the key "obj:12 0 R" loses its first four characters,
        // and the part before the first space is 12.
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if (it.value().toObject().value("value").toObject().value("/T").toString() == "u:Approval")
                number = it.key().mid(4).section(' ', 0, 0).toInt();
        const std::string widget = sigtest::shownObject(file, number);
        // Stays 0 for the fixture without a face, which turns off the appearance checks below; a
        // missing value, in contrast, stops the test.
        const int appearance = sigtest::referenceAfter(widget, "/N ");
        const int value = sigtest::referenceAfter(widget, "/V ");
        ASSERT_GT(value, 0) << widget;
        // The stream's bytes as stored, not decoded, so that even a recompressed but otherwise
        // equal appearance would be noticed.
        const std::string face = appearance ? sigtest::shownObject(file, appearance, true) : std::string();
        OpenForm open(file);
        ASSERT_TRUE(open.approval && open.approval->isSigned());
        const auto before = open.approval->editState();
        open.approval->reset();
        const auto after = open.approval->editState();

        // The steps run on one open document, each starting from the state the previous one left,
        // and `before` is used twice.
        const struct {
            const char* name;
            std::shared_ptr<const VTQPDFFieldState> state;
            bool isSigned;
        } steps[] = {{"undone", before, true}, {"redone", after, false}, {"undone again", before, true}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            ASSERT_TRUE(open.approval->restoreEditState(step.state));
            EXPECT_EQ(open.approval->isSigned(), step.isSigned);
            const auto copy = dir.file(std::string(step.name) + ".pdf");
            ASSERT_TRUE(open.document->writeCopyToURL(qpath(copy), true));
            const std::string shown = sigtest::shownObject(copy, number);
            // A cleared field is held to having no value; the comparisons with the signed file
            // apply to the undone steps.
            if (!step.isSigned) {
                EXPECT_EQ(shown.find("/V "), std::string::npos) << shown;
                continue;
            }
            // The whole dictionary must print as it did, not just its /V.
            EXPECT_EQ(shown, widget);
            const std::set<int> updated = sigtest::objectsWrittenAfter(copy, signedBytes);
            // An absent appearance is 0 here, which is no object in use and so passes.
            for (const int object : {number, appearance, value})
                EXPECT_FALSE(updated.count(object)) << object;
            if (appearance) {
                EXPECT_EQ(sigtest::shownObject(copy, appearance, true), face);
                EXPECT_NE(sigtest::drawnText(copy).find("Zebedee"), std::string::npos);
            }
        }
    }
}

// A signed field's reset draws the blank look of an unsigned one, which shows no text: the form's
// resources gain no font for it, and undone, a copy written then holds nothing after the signed
// bytes. pdfsig's field names a font of its own face's resources in its default appearance.
TEST(SignatureWidget, AResetOfASignedFieldAddsNoFontToTheForm)
{
    FixtureFolder dir;
    const auto file = sigtest::signedByPoppler(dir, signtest::twoWidgetPdf(dir, "form.pdf", "Second", {}), "pdfsig.pdf");
    const size_t signedBytes = std::filesystem::file_size(file);
    // The trailer's "/Root 1 0 R" would give 1, the number of the catalog.
    const int root = sigtest::referenceAfter(runTool({"qpdf", "--show-object=trailer", file.string()}).output, "/Root ");
    ASSERT_GT(root, 0);
    const std::string catalog = sigtest::shownObject(file, root);
    OpenForm open(file);
    // Looked up by name because the form now has three signature widgets, and `OpenForm` would
    // keep either "Second" or "Other" in `second`.
    std::shared_ptr<TPDFSignatureWidgetAnnotation> other;
    for (const auto& annotation : open.document->pageAtIndex(0)->annotations().value())
        if (auto widget = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation);
            widget && widget->fieldName() == "Other")
            other = widget;
    ASSERT_TRUE(other && other->isSigned());
    const auto before = other->editState();
    other->reset();
    ASSERT_FALSE(other->isSigned());
    const auto reset = dir.file("reset.pdf");
    ASSERT_TRUE(open.document->writeCopyToURL(qpath(reset), true));
    // The reset changes the field, but the catalog must print exactly as before it.
    EXPECT_EQ(sigtest::shownObject(reset, root), catalog);

    ASSERT_TRUE(other->restoreEditState(before));
    ASSERT_TRUE(other->isSigned());
    const auto undone = dir.file("undone.pdf");
    ASSERT_TRUE(open.document->writeCopyToURL(qpath(undone), true));
    EXPECT_EQ(sigtest::shownObject(undone, root), catalog);
    // Passes when the set is empty; otherwise each object written after the signed bytes is
    // reported with its content, which shows what the undo left behind.
    for (const int object : sigtest::objectsWrittenAfter(undone, signedBytes))
        ADD_FAILURE() << object << ": " << sigtest::shownObject(undone, object);
}
