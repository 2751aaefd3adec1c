/*
 * Drives a TPDFView over a small generated PDF and checks how movie and sound annotations hand out
 * their media and how a player opens and goes away. The fixture writes the document, binds it to a
 * shown view and makes sure the first page's annotations are loaded. Tests then either ask an
 * annotation for its media path or send mouse events at page coordinates and look at the view's
 * player. Extracted files land in a folder shared by the tests, so each test starts by emptying
 * it.
 */
#include "KitTestHelpers.h"

#include "annotations/TPDFMovieAnnotation.h"
#include "annotations/TPDFSoundAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"
#include "view/TPDFMoviePlayerView.h"
#include "view/TPDFView.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orlo::test::FixtureFolder;

// Bytes with a zero, line ends and high bytes: any text handling on the way shows.
const QByteArray kMovieBytes = QByteArray("\x00\x00\x00\x18" "ftypmp42\r\n\xff\xfe", 16) + QByteArray(200, 'm');

// The length is counted from the data itself, so kMovieBytes gives /Length 216 (16 + 200), and the
// zero bytes survive because both the array and the string carry their sizes.
std::string stream(const std::string& entries, const QByteArray& data)
{
    return "<<" + entries + "/Length " + std::to_string(data.size()) + ">> stream\n" + data.toStdString() + "\nendstream";
}

// Two pages. The first holds a rich-media annotation 10 points high with an embedded movie, one
// whose asset is only an address, a movie annotation without media and a sound; the second only
// text. Objects: annotations 100-103, movie file 104 and its data 105, sound data 106.
std::filesystem::path movieDocument(const FixtureFolder& folder)
{
    // Left open after /Rect: each use adds its own rectangle and the closing brackets.
    const std::string rich = "<</Type/Annot/Subtype/RichMedia/Rect";
    const std::string text = "/MediaBox[0 0 612 792]/Resources<</Font<</F1 107 0 R>>>>";
    // The objects after the page list are numbered from 100 in the order given, so the font is 107
    // and the page text 108. Inserting one in the middle shifts every reference behind it.
    return kittest::pagesFile(
        folder, "movies.pdf",
        {text + "/Contents 108 0 R/Annots[100 0 R 101 0 R 102 0 R 103 0 R]", text + "/Contents 108 0 R"},
        {rich + "[100 600 300 610]/RichMediaContent<</Assets<</Names[(clip.mp4) 104 0 R]>>>>>>",
         rich + "[100 400 300 500]/RichMediaContent<</Assets<</Names[(far.mov) <</FS/URL/F(http://example.com/far.mov)>>]>>>>>>",
         "<</Type/Annot/Subtype/Movie/Rect[100 200 300 300]>>",
         "<</Type/Annot/Subtype/Sound/Rect[400 200 420 220]/Sound 106 0 R>>",
         "<</Type/Filespec/F(clip.mp4)/EF<</F 105 0 R>>>>", stream("/Type/EmbeddedFile", kMovieBytes),
         stream("/Type/Sound/R 8000", QByteArray("\x80\x7f\x80\x7f", 4)),
         "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
         stream("", "BT /F1 24 Tf 72 700 Td (Some words here) Tj ET")});
}

QString mediaFolder() { return TPDFKitConfig::cacheFolder() + QStringLiteral("/Media"); }

QStringList mediaFiles() { return QDir(mediaFolder()).entryList(QDir::Files); }

class ViewMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Files left by an earlier test would upset the counts of mediaFiles().
        QDir(mediaFolder()).removeRecursively();
        document = TPDFDocument::createWithURL(kittest::qpath(movieDocument(folder)));
        ASSERT_TRUE(document);
        view = std::make_unique<TPDFView>();
        view->resize(700, 900);
        view->show();
        view->setDocument(document);
        kittest::drainMainQueue();
        // annotations() may still be null here; the comma expression then reloads and asks again,
        // because annotation() dereferences the list without a check.
        ASSERT_TRUE(page(0)->annotations() || (page(0)->reloadAnnotations(), page(0)->annotations()));
    }
    std::shared_ptr<TPDFPage> page(int index) { return document->pageAtIndex(uint64_t(index)); }
    template <typename T>
    std::shared_ptr<T> annotation(int index)
    {
        // The index follows the /Annots array. A wrong type gives null, while an index past the
        // end throws.
        return std::dynamic_pointer_cast<T>(page(0)->annotations()->at(size_t(index)));
    }

    void click(int pageIndex, const QPointF& onPage, int count = 1)
    {
        const QPointF at = view->convertPointFromPage(onPage, page(pageIndex));
        for (int i = 0; i < count; ++i) {
            // Separate calls lie ten seconds apart, so they don't join into a double click; clicks
            // within one call are 100 ms apart. The first call with a count of 2 presses at 11000
            // and 11100.
            m_time += i == 0 ? 10000 : 100;
            // Looked up anew for each press, since the click before may have put a player under
            // the point or taken one away.
            QWidget* target = view->childAt(at.toPoint());
            if (!target)
                target = view.get();
            // sendEvent delivers straight to the target, without the window system's mapping, so
            // the position must already be in the target's coordinates.
            const QPointF local = target->mapFrom(view.get(), at);
            // The second press of a pair is sent as a double click, as Qt does it, in place of a
            // plain press.
            QMouseEvent press(i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, local,
                              target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            press.setTimestamp(m_time);
            QApplication::sendEvent(target, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            release.setTimestamp(m_time + 20);
            QApplication::sendEvent(target, &release);
        }
    }
    // Opens the player of the first page's movie and answers it.
    QPointer<TPDFMoviePlayerView> play()
    {
        // The middle of the annotation's rectangle, which runs from (100, 600) to (300, 610).
        click(0, QPointF(200, 605));
        return view->avPlayerView();
    }
    // The player is gone once the deferred deletions have run.
    static bool gone(const QPointer<TPDFMoviePlayerView>& player)
    {
        // deleteLater() only posts an event, so it is delivered here by hand; the QPointer turns
        // null when the widget is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return player.isNull();
    }

    // Members are destroyed in reverse order: the view goes before the document it shows, and the
    // document before the folder that holds its file.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::unique_ptr<TPDFView> view;
    ulong m_time = 1000;
};

TEST_F(ViewMovieTest, MediaIsExtractedOncePerObjectIntoThePrivateCache)
{
    auto movie = annotation<TPDFMovieAnnotation>(0);
    ASSERT_TRUE(movie);
    const auto path = movie->mediaPath();
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).absolutePath(), mediaFolder());
    EXPECT_TRUE(path->endsWith(QStringLiteral(".mp4")));
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kMovieBytes);
    EXPECT_EQ(QFileInfo(mediaFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);

    // Asked again, the same object answers its file without writing, even once the file is gone.
    QFile::remove(*path);
    EXPECT_EQ(movie->mediaPath(), path);
    EXPECT_TRUE(mediaFiles().isEmpty());

    // Another object of the same annotation extracts again, to a new name.
    auto again = std::make_shared<TPDFMovieAnnotation>();
    VTQPDFAnnotation* engineAnnotation = nullptr;
    // The lambda writes to a local by reference, so the task must have finished before the pointer
    // is used below.
    CTaskQueueManager::sharedManager()->submitSyncTask(
        [&] { engineAnnotation = VTQPDFAnnotation::LoadAnnotation(page(0)->page(), 0); });
    again->initWithAnnotation(engineAnnotation);
    const auto second = again->mediaPath();
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *path);
    // The first file was removed above, so the one counted is the second object's.
    EXPECT_EQ(mediaFiles().size(), 1);

    // Nothing to extract: no file, and the answer stays open for a later try.
    EXPECT_FALSE(annotation<TPDFMovieAnnotation>(1)->mediaPath());
    EXPECT_FALSE(annotation<TPDFMovieAnnotation>(2)->mediaPath());
    // An annotation that was never initialised has no engine annotation behind it and must still
    // answer with nothing.
    EXPECT_FALSE(TPDFMovieAnnotation().mediaPath());
    EXPECT_EQ(mediaFiles().size(), 1);

    const auto sound = annotation<TPDFSoundAnnotation>(3);
    ASSERT_TRUE(sound);
    const auto wave = sound->mediaPath();
    ASSERT_TRUE(wave);
    EXPECT_TRUE(wave->endsWith(QStringLiteral(".wav")));
    EXPECT_EQ(QFileInfo(*wave).size(), 4);  // no /B: the bare samples
    EXPECT_EQ(sound->mediaPath(), wave);
    // Each call for a name makes a new one; it is the path that an object keeps.
    EXPECT_NE(sound->mediaName(), sound->mediaName());
}

TEST_F(ViewMovieTest, AClickPlaysTheMovieOverItsBoundsAtLeastFortyPointsHigh)
{
    const QPointer<TPDFMoviePlayerView> player = play();
    ASSERT_TRUE(player);
    TPDFPageView* pageView = view->pageViewForPage(page(0));
    ASSERT_TRUE(pageView);
    EXPECT_EQ(player->parentWidget(), pageView);
    EXPECT_TRUE(player->isVisible());
    // QRectF takes a width and height where the PDF's /Rect takes two corners: [100 600 300 610]
    // becomes 200 by 10.
    const QRectF bounds = pageView->convertRectFromPage(QRectF(100, 600, 200, 10));
    EXPECT_NEAR(player->geometry().x(), bounds.x(), 1);
    EXPECT_NEAR(player->geometry().y(), bounds.y(), 1);
    EXPECT_NEAR(player->geometry().width(), bounds.width(), 1);
    // Ten points come to about 11 pixels at the fitted width, so the minimum applies. The top edge
    // stays where the annotation's is and the extra height goes downwards.
    EXPECT_EQ(player->geometry().height(), 40);
    ASSERT_TRUE(player->player());
    EXPECT_EQ(player->player()->source().toLocalFile(), annotation<TPDFMovieAnnotation>(0)->mediaPath().value_or(QString()));
    EXPECT_FALSE(view->currentSelection());

    // A large annotation keeps its own height.
    const auto movie = annotation<TPDFMovieAnnotation>(0);
    // The new bounds span 500 to 610 in height, so the point play() clicks, at 605, still hits
    // them.
    movie->setBounds(QRectF(100, 500, 200, 110));
    // The open player uses up one click to be dismissed; without this one, play() would only close
    // it.
    click(0, QPointF(500, 100));
    ASSERT_FALSE(view->avPlayerView());
    const QPointer<TPDFMoviePlayerView> tall = play();
    ASSERT_TRUE(tall);
    EXPECT_NEAR(tall->geometry().height(), pageView->convertRectFromPage(QRectF(100, 500, 200, 110)).height(), 1);
}

TEST_F(ViewMovieTest, AnnotationsWithoutMediaOpenNoPlayer)
{
    // The centres of the rich-media annotation with only an address and of the movie annotation
    // without media.
    for (const QPointF at : {QPointF(200, 450), QPointF(200, 250)}) {
        click(0, at, 2);
        EXPECT_FALSE(view->avPlayerView());
        // Also catches a player widget that was created but isn't the one the view answers.
        EXPECT_TRUE(view->findChildren<TPDFMoviePlayerView*>().isEmpty());
    }
}

TEST_F(ViewMovieTest, TheNextClickOnlyPausesAndRemovesThePlayer)
{
    QPointer<TPDFMoviePlayerView> player = play();
    ASSERT_TRUE(player);
    // Taken before the click, as the player widget can't be asked once it is gone.
    QPointer<QMediaPlayer> media = player->player();
    // A click on text only dismisses: it stores no press, so nothing is selected.
    click(0, QPointF(80, 708));
    EXPECT_FALSE(view->avPlayerView());
    // Deletion is deferred, so the media player can still be asked for its state here; gone()
    // below runs the deletion and has to come after.
    ASSERT_TRUE(media);
    EXPECT_NE(media->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_TRUE(gone(player));
    EXPECT_FALSE(view->currentSelection());
    // With the player gone, clicks act again.
    click(0, QPointF(80, 708), 2);
    EXPECT_TRUE(view->currentSelection());
}

TEST_F(ViewMovieTest, AChangeOfPageAndTheViewsTeardownRemoveThePlayer)
{
    QPointer<TPDFMoviePlayerView> player = play();
    ASSERT_TRUE(player);
    view->goToPageIndex(1, false);
    // The page change may not be in effect when goToPageIndex() returns, so the player is checked
    // only once the view reports the new page.
    ASSERT_TRUE(kittest::spinUntil([&] { return view->currentPageIndex() == 1; }));
    EXPECT_FALSE(view->avPlayerView());
    EXPECT_TRUE(gone(player));

    // play() clicks on the first page, so the view goes back there before a second player is
    // opened.
    view->goToPageIndex(0, false);
    ASSERT_TRUE(kittest::spinUntil([&] { return view->currentPageIndex() == 0; }));
    player = play();
    ASSERT_TRUE(player);
    QPointer<QMediaPlayer> media = player->player();
    // Destroying the view with a player still open must take the widget and its media player
    // along; the QPointers outlive both and show it.
    view.reset();
    EXPECT_TRUE(gone(player));
    EXPECT_TRUE(media.isNull());
}

}  // namespace
