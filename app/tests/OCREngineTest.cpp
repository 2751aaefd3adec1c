/*
 * Checks text recognition at two levels. The first tests call static functions of ZQGOCRManager on
 * drawn pictures or hand-made lines and look at the runs that come back: a result with text opens
 * with a summary run that joins the lines, and one run per line follows. The OCRRunTest cases save
 * pictures to a fixture folder, start a run over their paths and compare the exact sequence of
 * events that reached a recording delegate, including failed images, an empty list and a cancel.
 */
#include "OCRTestSupport.h"

#include "support/FixtureFolder.h"

#include "ocr/engine/ZQGOCRManager.h"
#include "ocr/engine/ZQOCRLanguages.h"

#include "conversionkit/LibraryManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orlo::test {
namespace {

// A failed save marks the test as failed but lets it go on. The picture format follows from the
// ending of the name.
QString savePicture(const FixtureFolder& folder, const QImage& image, const std::string& name)
{
    const QString path = qpath(folder.file(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

// Starts at 1 because run 0 is the summary, which already repeats the text of the lines. Two
// recognised lines give "HELLO WORLD|Searchable text".
QString joinedRunTexts(const ZQGOCRResultList& runs)
{
    QStringList texts;
    for (qsizetype i = 1; i < runs.size(); ++i)
        texts << runs.at(i).text;
    return texts.join(QLatin1Char('|'));
}

TEST(OCRRecognisers, TesseractFindsTheDrawnLinesWhereTheyWereDrawn)
{
    // Filled by wordsPicture with the rectangle of each drawn line, in pixels.
    std::vector<QRect> boxes;
    const QImage image = wordsPicture({"HELLO WORLD", "Searchable text"}, 300, 64, QSize(1400, 500), &boxes);
    const auto outcome = ZQGOCRManager::recognizeWithTesseract(image, {"en-US"});
    ASSERT_FALSE(outcome.error) << outcome.error->message.toStdString();
    // One summary and two lines. A different count stops the test here, as the loop below reads
    // runs 1 and 2.
    ASSERT_EQ(outcome.runs.size(), 3) << joinedRunTexts(outcome.runs).toStdString();

    const ZQGOCRResult& summary = outcome.runs.first();
    EXPECT_EQ(summary.text, "HELLO WORLD\nSearchable text\n");
    EXPECT_EQ(summary.locale, "en-US");
    EXPECT_TRUE(summary.textBounds.isNull());
    // Boxes in points of the image: its pixels × 72 / 300.
    const double toPoints = 72.0 / 300.0;
    for (int line = 0; line < 2; ++line) {
        const ZQGOCRResult& run = outcome.runs.at(line + 1);
        EXPECT_TRUE(run.locale.isEmpty());
        const QRectF drawn(boxes[line].x() * toPoints, boxes[line].y() * toPoints, boxes[line].width() * toPoints,
                           boxes[line].height() * toPoints);
        const QRectF overlap = drawn.intersected(run.textBounds);
        // More than 60 percent of the drawn box must lie inside the found one, which leaves room
        // for small differences in how tightly the letters are framed.
        EXPECT_GT(overlap.width() * overlap.height(), 0.6 * drawn.width() * drawn.height())
            << run.text.toStdString() << " at " << run.textBounds.x() << "," << run.textBounds.y();
    }
    // 1400 × 500 pixels at 300 per inch are 336 × 120 points.
    EXPECT_EQ(ZQGOCRManager::imageSizeInPoints(image), QSizeF(1400 * toPoints, 500 * toPoints));
}

// Chinese entries move to the front, simplified before traditional, and the others keep their
// order; an empty list becomes the two Chinese ones. Tesseract's string is built from the ordered
// list, and a language without a code there gives no string at all.
TEST(OCRRecognisers, TheOnDeviceLanguagesGoChineseFirst)
{
    struct Case {
        QStringList given, ordered;
        std::optional<QString> tesseract;
    };
    const Case cases[] = {
        {{"en-US", "zh-Hant", "zh-Hans"}, {"zh-Hans", "zh-Hant", "en-US"}, "chi_sim+chi_tra+eng"},
        {{}, {"zh-Hans", "zh-Hant"}, "chi_sim+chi_tra"},
        {{"fr-FR", "de-DE"}, {"fr-FR", "de-DE"}, "fra+deu"},
        {{"it-IT", "zh-Hant"}, {"zh-Hant", "it-IT"}, "chi_tra+ita"},
        {{"es-ES", "pt-BR"}, {"es-ES", "pt-BR"}, "spa+por"},
        {{"ja"}, {"ja"}, std::nullopt},  // the document-AI recogniser's language
        {{"eo"}, {"eo"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const QStringList ordered = ZQGOCRManager::requestLanguages(c.given);
        EXPECT_EQ(ordered, c.ordered) << c.given.join(',').toStdString();
        EXPECT_EQ(ZQGOCRManager::tesseractLanguageString(ordered), c.tesseract) << c.given.join(',').toStdString();
    }
}

TEST(OCRRecognisers, EveryOnDeviceLanguageHasItsTesseractData)
{
    for (const QVariantMap& entry : ZQOCRLanguages::appleLanguages()) {
        const QString code = entry.value(ZQGOCRLanguageCodeKey).toString();
        // Runs a real recognition per language, so data that cannot be loaded shows up as an
        // error. What was read is left unchecked.
        const auto outcome = ZQGOCRManager::recognizeWithTesseract(wordsPicture({"Text"}, 300), {code});
        EXPECT_FALSE(outcome.error) << code.toStdString() << ": " << (outcome.error ? outcome.error->message.toStdString() : "");
    }
}

TEST(OCRRecognisers, DocumentAILinesNeedEightNumbersAScoreOfPointEightAndText)
{
    auto line = [](const QString& text, float score, QList<int32_t> rect) {
        COCRResult result;
        result.setText(text);
        result.setScore(score);
        result.setRect(rect);
        return result;
    };
    // Four corners as x, y pairs, slightly tilted. The upright box around them goes from the
    // smallest to the largest of each, x 9 to 110 and y 20 to 52, so it is 101 wide and 32 high.
    const QList<int32_t> quad{10, 20, 110, 22, 108, 52, 9, 50};
    // Two of the five pass: 0.8 is just enough and 0.79 is not, six numbers do not make four
    // corners, and an empty text is dropped however good its score.
    const ZQGOCRResultList runs = ZQGOCRManager::runsFromPagemindLines({
        line("low", 0.79f, quad),
        line("kept", 0.8f, quad),
        line("six", 0.95f, {1, 2, 3, 4, 5, 6}),
        line("", 0.99f, quad),
        line("also", 0.9f, {0, 0, 4, 0, 4, 3, 0, 3}),
    });
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].text, "kept\nalso\n");
    EXPECT_TRUE(runs[0].textBounds.isNull());
    EXPECT_EQ(runs[1].text, "kept");
    EXPECT_EQ(runs[1].textBounds, QRectF(9, 20, 101, 32));
    EXPECT_EQ(runs[2].textBounds, QRectF(0, 0, 4, 3));
    // With no line kept there is no summary either: the list is empty, not a list with one empty
    // run.
    EXPECT_TRUE(ZQGOCRManager::runsFromPagemindLines({line("low", 0.5f, quad)}).isEmpty());
}

class OCRRunTest : public ::testing::Test {
protected:
    // Each call makes a new manager but hands it the same recorder, so the events of several runs
    // in one test add up unless cleared. The manager holds its delegate weakly, so the fixture has
    // to own the recorder.
    std::shared_ptr<ZQGOCRManager> manager(uint64_t type)
    {
        auto made = ZQGOCRManager::create();
        made->OCRType = type;
        made->delegate = recorder;
        return made;
    }

    FixtureFolder folder;
    std::shared_ptr<RecordingOCRDelegate> recorder = std::make_shared<RecordingOCRDelegate>();
};

// A blank page is reported as a failure without an error, a file that cannot be decoded as a
// failure with one. Neither stops the images after it.
TEST_F(OCRRunTest, ABlankOrUnreadablePageFailsAndTheRunGoesOn)
{
    const QString first = savePicture(folder, wordsPicture({"FIRST PAGE"}, 300), "first.png");
    const QString blank = savePicture(folder, wordsPicture({}, 300), "blank.png");
    const QString last = savePicture(folder, wordsPicture({"LAST PAGE"}, 300), "last.png");
    folder.writeFile("broken.png", "not a picture");
    auto ocr = manager(1);
    ocr->recognitionImageFilePaths({first, blank, qpath(folder.file("broken.png")), last}, {"en-US"});
    ASSERT_TRUE(waitUntil([&] { return recorder->ended; }));
    EXPECT_EQ(recorder->events, QStringList({"start 0", "finish 0", "start 1", "failure 1", "start 2", "failure 2 error",
                                             "start 3", "finish 3", "end"}));
    // Only finished images add a list, so index 1 here belongs to image 3.
    ASSERT_EQ(recorder->lists.size(), 2u);
    EXPECT_EQ(recorder->lists[0].first().text, "FIRST PAGE\n");
    EXPECT_EQ(recorder->lists[1].first().text, "LAST PAGE\n");
}

TEST_F(OCRRunTest, AMissingLanguageFailsEachImageAndTheRunEnds)
{
    const QString page = savePicture(folder, wordsPicture({"WORDS"}, 300), "page.png");
    auto ocr = manager(1);
    // The same path twice counts as two images, 0 and 1, each with its own start and failure.
    ocr->recognitionImageFilePaths({page, page}, {"eo"});
    ASSERT_TRUE(waitUntil([&] { return recorder->ended; }));
    EXPECT_EQ(recorder->events, QStringList({"start 0", "failure 0 error", "start 1", "failure 1 error", "end"}));
}

TEST_F(OCRRunTest, AnEmptyListEndsAtOnceOnDeviceAndSaysNothingInTheCloud)
{
    for (uint64_t type : {1, 2}) {
        recorder->events.clear();
        // Checked with no wait in between, so the end has to arrive before the call returns.
        manager(type)->recognitionImageFilePaths({}, {"en-US"});
        EXPECT_EQ(recorder->events, QStringList({"end"})) << type;
    }
    recorder->events.clear();
    manager(0)->recognitionImageFilePaths({}, {"en-US"});
    // Gives a late event time to show up before the silence is checked.
    spinFor(100);
    EXPECT_TRUE(recorder->events.isEmpty());
}

TEST_F(OCRRunTest, CancelDuringTheThirdImageGivesOneCancelAndThenSilence)
{
    const QString page = savePicture(folder, wordsPicture({"SOME TEXT", "MORE TEXT", "AND MORE"}, 300), "page.png");
    auto ocr = manager(1);
    recorder->onStartImage = [&](int index) {
        // Index 2 is the third image. The cancel is queued, so it runs from the event loop after
        // this notification has returned and not inside the manager's own call.
        if (index == 2)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ocr->cancelRecognition(); }, Qt::QueuedConnection);
    };
    ocr->recognitionImageFilePaths({page, page, page, page, page}, {"en-US"});
    ASSERT_TRUE(waitUntil([&] { return recorder->events.contains("cancel 0"); }));
    spinFor(3000);  // what the cancelled image still delivers goes nowhere
    EXPECT_EQ(recorder->events, QStringList({"start 0", "finish 0", "start 1", "finish 1", "start 2", "cancel 0"}));
    EXPECT_TRUE(ocr->imageFilePaths().isEmpty());
    // The fixture still owns the recorder, so an expired pointer means that the manager has let go
    // of its delegate.
    EXPECT_TRUE(ocr->delegate.expired());
}

TEST_F(OCRRunTest, TheDocumentAIRecogniserReadsThroughTheLibraryAndItsModels)
{
    // Set by a static call for the whole process, hence the release after the run. The 3 matches
    // the nimOCRLanguage given to the manager below.
    LibraryManager::setPagemindModel(PAGEMIND_TEST_PACKAGE, {3});
    const QString page = savePicture(folder, wordsPicture({"Page 1"}, 150, 40, QSize(600, 200)), "page.png");
    auto ocr = manager(2);
    ocr->nimOCRLanguage = 3;
    ocr->recognitionImageFilePaths({page, qpath(folder.file("missing.png"))}, {});
    ASSERT_TRUE(waitUntil([&] { return recorder->ended; }));
    LibraryManager::releasePagemindModel();
    EXPECT_EQ(recorder->events, QStringList({"start 0", "finish 0", "start 1", "failure 1 error", "end"}));
    ASSERT_EQ(recorder->lists.size(), 1u);
    // The summary and at least one line, as run 1 is read below; the exact number of lines is left
    // open.
    ASSERT_GE(recorder->lists[0].size(), 2);
    EXPECT_TRUE(recorder->lists[0].first().text.contains("Page 1")) << recorder->lists[0].first().text.toStdString();
    EXPECT_GT(recorder->lists[0].at(1).textBounds.width(), 0);
}

}  // namespace
}  // namespace orlo::test
