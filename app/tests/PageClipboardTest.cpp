// Paste in the page view of what has a kind of its own: tables, stamps of the stamp list, form
// fields and pictures; and the paste limits on a page whose crop box does not begin at 0.
#include "PageViewTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "support/FixtureFolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

using namespace pageviewtest;

namespace {

using AnnotationList = std::vector<std::shared_ptr<TPDFAnnotation>>;

AnnotationList annotationsOf(const std::shared_ptr<TPDFPage>& page)
{
    return page->annotations().value_or(AnnotationList());
}

// Copies the annotations in the view and pastes them, at the point or (without one) plainly;
// the new annotations are the answer.
AnnotationList copyAndPaste(ShownView& shown, const AnnotationList& sources, std::optional<QPointF> at = std::nullopt)
{
    shown.view.updateActiveAnnotations(sources);
    shown.view.copy();
    const size_t before = annotationsOf(shown.page()).size();
    if (at)
        shown.view.menuPointPaste(*at, shown.page(), true);
    else
        shown.view.paste();
    const AnnotationList all = annotationsOf(shown.page());
    return AnnotationList(all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end());
}

QImage twoColours(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, w / 2, h, Qt::red);
    return image;
}

std::vector<QPainterPath> pathsOf(TPDFInkAnnotation& ink)
{
    const auto paths = ink.bezierPaths();
    return std::vector<QPainterPath>(paths.begin(), paths.end());
}

}  // namespace

// A pasted table lies exactly on its source, selected, with strokes of its own: resizing it
// leaves the source's grid as it was.
TEST(PageClipboardTest, ATableComesBackOnItsSourceWithItsOwnGrid)
{
    ShownView shown;
    const auto source = shown.view.addTableAnnotation({40, 200, 200, 100}, shown.page());
    ASSERT_TRUE(source);
    source->setCellString(QStringLiteral("kept"), 1, 2);
    source->writeFormDataToContents();
    const QRectF sourceBounds = source->bounds();
    const auto sourcePaths = pathsOf(*source);

    const AnnotationList pasted = copyAndPaste(shown, {source});
    ASSERT_EQ(pasted.size(), 1u);
    const auto table = std::dynamic_pointer_cast<ZQTableAnnotation>(pasted.front());
    ASSERT_TRUE(table) << "a table, not a plain ink annotation";
    EXPECT_EQ(table->bounds(), sourceBounds) << "no cascade for tables";
    EXPECT_EQ(table->rowNumber(), source->rowNumber());
    EXPECT_EQ(table->columnNumber(), source->columnNumber());
    EXPECT_EQ(table->getCellStringWithRow(1, 2), QStringLiteral("kept"));
    EXPECT_TRUE(table->modificationDate()) << "stamped as the user's";
    const auto active = shown.view.activeAnnotations();
    EXPECT_NE(std::find(active.begin(), active.end(), pasted.front()), active.end());

    table->fitGridToBounds(QRectF(sourceBounds.topLeft(), sourceBounds.size() * 1.5));
    table->refreshDocumentStrokes();
    EXPECT_NE(table->bounds(), sourceBounds);
    EXPECT_EQ(source->bounds(), sourceBounds);
    EXPECT_EQ(pathsOf(*source), sourcePaths);
}

// Stamps of the stamp list are made again from their picture or their stamp entry: an image
// stamp 10 points right of and below its unturned rectangle, a stamp of the list centred on the
// clicked point and 10 points lower.
TEST(PageClipboardTest, ListStampsAreMadeAgainFromWhatTheyCameFrom)
{
    ShownView shown;
    const QImage picture = twoColours(40, 20);
    auto image = std::make_shared<TPDFListStampAnnotation>();
    ASSERT_TRUE(image->initWithDocument(shown.document, picture));
    image->setBounds({60, 250, 80, 40});
    image->setBorderBoundsWithImage(picture);
    shown.view.addAnnotation(image, shown.page());
    const QRectF imageSaved = image->saveSourceRect().isEmpty() ? image->bounds() : image->saveSourceRect();

    auto standard = std::make_shared<TPDFListStampAnnotation>();
    ASSERT_TRUE(standard->initWithDocument(shown.document, int64_t(1)));
    standard->setRect({60, 100, 90, 30});
    standard->setStamp(CStampSignatureObject::initWithStandardStampType(1));
    shown.view.addAnnotation(standard, shown.page());
    const QRectF standardSaved = standard->saveSourceRect().isEmpty() ? standard->bounds() : standard->saveSourceRect();

    AnnotationList pasted = copyAndPaste(shown, {image});
    ASSERT_EQ(pasted.size(), 1u);
    auto stamp = std::dynamic_pointer_cast<TPDFListStampAnnotation>(pasted.front());
    ASSERT_TRUE(stamp);
    EXPECT_FALSE(stamp->pImage().isNull()) << "the copy is drawn from the picture";
    EXPECT_NEAR(stamp->bounds().x(), imageSaved.x() + 10, 0.01);
    EXPECT_NEAR(stamp->bounds().y(), imageSaved.y() - 10, 0.5);
    EXPECT_NEAR(stamp->bounds().width() / stamp->bounds().height(), 2, 0.05) << "fitted to the picture";

    pasted = copyAndPaste(shown, {standard}, QPointF(150, 200));
    ASSERT_EQ(pasted.size(), 1u);
    stamp = std::dynamic_pointer_cast<TPDFListStampAnnotation>(pasted.front());
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->stamp(), standard->stamp()) << "the same entry of the list";
    EXPECT_EQ(stamp->stampType(), standard->stampType());
    const QRectF s = standard->bounds();
    EXPECT_NEAR(stamp->bounds().x(), 150 - s.width() / 2, 0.01);
    EXPECT_NEAR(stamp->bounds().y(), 200 - s.height() / 2 - 10, 0.01);
    EXPECT_NEAR(stamp->bounds().width(), standardSaved.width(), 0.01);
}

// A pasted field is a field of its own: text fields and check boxes get a name no field of the
// form has, radio buttons join the view's group with a state name of their own.
TEST(PageClipboardTest, PastedFieldsGetNamesOfTheirOwn)
{
    ShownView shown;
    auto text = TextWidgetTools::initWithZQNoteBounds({40, 300, 100, 20}, shown.document);
    ASSERT_TRUE(text);
    shown.view.addAnnotation(text, shown.page());
    text->setFieldName(QStringLiteral("Text1"));
    auto check = ButtonWidgetTools::initWithPDFListViewNoteWith(shown.document, {40, 250, 20, 20}, 2);
    ASSERT_TRUE(check);
    shown.view.addAnnotation(check, shown.page());
    check->setFieldName(QStringLiteral("Check Box1"));
    auto radio = ButtonWidgetTools::initWithPDFListViewNoteWith(shown.document, {40, 200, 20, 20}, 1);
    ASSERT_TRUE(radio);
    shown.view.addAnnotation(radio, shown.page());
    const QString group = QStringLiteral("Group%1").arg(shown.view.radioButtonGroupIndex());
    radio->setFieldName(group);
    radio->setButtonWidgetStateString(QStringLiteral("Radio1"));

    for (const auto& source : AnnotationList{text, check}) {
        const auto widget = std::static_pointer_cast<TPDFWidgetAnnotation>(source);
        SCOPED_TRACE(widget->fieldName().toStdString());
        const AnnotationList pasted = copyAndPaste(shown, {source});
        ASSERT_EQ(pasted.size(), 1u);
        const auto copy = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(pasted.front());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->widgetType(), widget->widgetType());
        EXPECT_FALSE(copy->fieldName().isEmpty());
        EXPECT_NE(copy->fieldName(), widget->fieldName());
    }
    std::set<QString> names;
    for (const auto& annotation : annotationsOf(shown.page())) {
        const auto widget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation);
        if (widget && widget != radio) {
            EXPECT_TRUE(names.insert(widget->fieldName()).second) << widget->fieldName().toStdString();
        }
    }

    const AnnotationList pasted = copyAndPaste(shown, {radio}, QPointF(150, 150));
    ASSERT_EQ(pasted.size(), 1u);
    const auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(pasted.front());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->controlType(), 1);
    EXPECT_EQ(button->fieldName(), group);
    EXPECT_FALSE(button->buttonWidgetStateString().isEmpty());
    EXPECT_NE(button->buttonWidgetStateString(), radio->buttonWidgetStateString());

    // Other readers see five fields: the radio group is one of them, with two buttons.
    orlo::test::FixtureFolder folder;
    const auto saved = folder.file("fields.pdf");
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    const auto json = QJsonDocument::fromJson(QByteArray::fromStdString(
        orlo::test::runTool({"qpdf", "--json", "--json-key=acroform", saved.string()}).output));
    std::multiset<QString> fullNames;
    for (const auto& field : json.object().value("acroform").toObject().value("fields").toArray())
        fullNames.insert(field.toObject().value("fullname").toString());
    EXPECT_EQ(fullNames.size(), 6u);
    EXPECT_EQ(fullNames.count(group), 2u);
    EXPECT_EQ(std::set<QString>(fullNames.begin(), fullNames.end()).size(), 5u);
}

// Without remembered annotations a picture on the clipboard becomes an image stamp; an empty
// clipboard pastes nothing.
TEST(PageClipboardTest, APictureOnTheClipboardBecomesAnImageStamp)
{
    ShownView shown;
    shown.view.clearCopyAnnotation();
    QGuiApplication::clipboard()->setImage(twoColours(60, 30));
    shown.view.paste();
    AnnotationList annotations = annotationsOf(shown.page());
    ASSERT_EQ(annotations.size(), 1u);
    const auto stamp = std::dynamic_pointer_cast<TPDFStampAnnotation>(annotations.front());
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(shown.page()->bounds().contains(stamp->bounds()));

    QGuiApplication::clipboard()->clear();
    shown.view.paste();
    EXPECT_EQ(annotationsOf(shown.page()).size(), 1u);
}

// On a page cropped to [100 150 500 700] a paste at the point stays its height above the crop
// box's bottom edge, and text pasted near the right edge wraps into the room left of it.
TEST(PageClipboardTest, PasteLimitsFollowTheCropBoxWhereverItBegins)
{
    ShownView shown(TPDFDocument::createWithData(QByteArray::fromStdString(orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 700] /CropBox [100 150 500 700] >>",
    }))));
    const QRectF crop = shown.page()->boundsForBox(1);
    ASSERT_NEAR(crop.y(), 150, 0.01);
    auto square = annotest::make<TPDFSquareAnnotation>(shown.document, QRectF(200, 400, 40, 40), false);
    shown.view.addAnnotation(square, shown.page());
    const AnnotationList pasted = copyAndPaste(shown, {square}, QPointF(120, 170));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NEAR(pasted.front()->bounds().y(), crop.y() + 40, 0.01);
    EXPECT_GE(pasted.front()->bounds().x(), crop.x());

    shown.view.clearCopyAnnotation();
    shown.view.updateActiveAnnotations({});
    QGuiApplication::clipboard()->setText(QStringLiteral("several words of text to wrap"));
    const size_t before = annotationsOf(shown.page()).size();
    shown.view.menuPointPaste({430, 500}, shown.page(), true);
    const AnnotationList all = annotationsOf(shown.page());
    ASSERT_EQ(all.size(), before + 1);
    const auto box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(all.back());
    ASSERT_TRUE(box);
    const QRectF b = box->bounds();
    EXPECT_LE(b.right(), crop.right() + 0.01);
    EXPECT_GE(b.x(), 400);
    EXPECT_GT(b.height(), 2 * QFontMetricsF(box->font()).height()) << "wrapped into the room left";
}
