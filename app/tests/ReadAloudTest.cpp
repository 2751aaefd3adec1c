// Reading aloud with the real espeak-ng engine and no audio device: the words of a page reported
// in order with their places, the highlight following them, continuous reading, pause, resume
// and stop, the settings the window keeps, and the speed controls' arithmetic.
#include "PageViewTestSupport.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"
#include "view/TPDFViewHighlightedSelectionView.h"
#include "speech/ZQSpeechOutput.h"
#include "speech/ZQSpeechSynthesizer.h"
#include "speech/ZQTTSManager.h"
#include "speech/ZQTTSWindowController.h"
#include "widgets/CustomAlertView.h"

#include "controls/ComponentButton.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orlo::test::FixtureFolder;

// Pages of one line each in Helvetica with the Latin-1 letters of WinAnsi.
std::string linePages(const std::vector<std::string>& lines, const std::string& language = std::string())
{
    // Objects are referred to by their place in this list, counted from 1: catalog 1, page tree 2,
    // font 3, then a page and its content stream for every line. Inserting an object before the
    // loop shifts the numbers written as text below.
    std::vector<std::string> objects = {language.empty() ? "<< /Type /Catalog /Pages 2 0 R >>"
                                                         : "<< /Type /Catalog /Pages 2 0 R /Lang (" + language + ") >>"};
    std::string kids;
    // Page i is object 4 + 2i and its content 5 + 2i, so three lines give the kids 4, 6 and 8 with
    // contents 5, 7 and 9. The push order in the second loop must match this.
    for (size_t i = 0; i < lines.size(); ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(lines.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (size_t i = 0; i < lines.size(); ++i) {
        // The line goes into a PDF literal string as it is, so an octal escape in it is decoded by
        // the PDF reader, and a lone parenthesis or backslash would need escaping by the caller.
        const std::string content = "BT /F1 14 Tf 30 200 Td (" + lines[i] + ") Tj ET";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents " + std::to_string(5 + 2 * i) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        // The length counts the content alone, without the line breaks that set it off from the
        // stream keywords.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    return orlo::test::pdfFromObjects(objects);
}

// The words of a text: letters and digits, as a listener hears them.
QStringList wordsOf(const QString& text)
{
    // With Unicode properties on, \w takes in accented letters. Without them "Café" would be cut
    // at the é and the comparison of the second page would lose letters.
    static const QRegularExpression between(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
    // The closing full stop leaves an empty part after the last word, which is dropped: "Hello
    // world, reading aloud." gives four words.
    return text.split(between, Qt::SkipEmptyParts);
}

// The locale a voice speaks ("en_US"), empty for no voice.
QString localeOfVoice(const QString& identifier)
{
    for (const ZQSpeechVoice& voice : ZQSpeechSynthesizer::availableVoices())
        if (voice.identifier == identifier)
            return voice.localeIdentifier;
    // An identifier that no voice has ends here too, so an empty result stands for both an empty
    // and an unknown identifier.
    return QString();
}

// An English voice, whatever the locale the tests run in.
QString englishVoice()
{
    for (const ZQSpeechVoice& voice : ZQSpeechSynthesizer::availableVoices())
        if (voice.localeIdentifier == QLatin1String("en_US"))
            return voice.identifier;
    // Without an en_US voice the tests still get a voice to speak with, though then it depends on
    // the locale.
    return ZQSpeechSynthesizer::defaultVoice();
}

// The test machines have no audio device: a clock takes the samples as fast as a device plays
// them, or stands for a machine without an output (`opens` false), or for one whose sound server
// goes away that many milliseconds after it opened: from then on it plays nothing.
class ClockOutput final : public ZQSpeechOutput {
public:
    // A negative failsAfterMs means the output does not fail, since failed() needs a limit of zero
    // or more.
    explicit ClockOutput(bool opens = true, qint64 failsAfterMs = -1) : m_opens(opens), m_failsAfter(failsAfterMs) {}
    // A suspended or stopped output has an invalid clock and so does not count as failed. The
    // clock is tested first because elapsed() has no defined value on an invalid timer.
    bool failed() const override { return m_failsAfter >= 0 && m_clock.isValid() && m_clock.elapsed() >= m_failsAfter; }
    bool start(const QAudioFormat&) override
    {
        if (!m_opens)
            return false;
        m_before = 0;
        m_clock.start();
        return true;
    }
    // The room left does not depend on what was written: a working output offers 1 MiB at every
    // call and write() accepts the whole size. Timing therefore comes from playedUSecs() alone,
    // while a failed output takes nothing.
    qint64 bytesFree() const override { return failed() ? 0 : 1 << 20; }
    qint64 write(const char*, qint64 size) override { return failed() ? 0 : size; }
    qint64 playedUSecs() const override
    {
        const qint64 running = m_clock.isValid() ? m_clock.elapsed() : 0;
        // Milliseconds from before the last suspend plus those of the current run, turned into
        // microseconds: 200 ms, a pause and then 50 ms give 250000. With a failure time set, the
        // current run is capped there, so the position stands still once the output has failed.
        return (m_before + (m_failsAfter >= 0 ? std::min(running, m_failsAfter) : running)) * 1000;
    }
    void suspend() override
    {
        // A second suspend, or one before start, must leave the total alone, because there is no
        // running time to add.
        if (!m_clock.isValid())
            return;
        // The run is added before the clock is invalidated, which would lose it. playedUSecs()
        // then keeps returning the same position until resume().
        m_before += m_clock.elapsed();
        m_clock.invalidate();
    }
    void resume() override
    {
        // Restarting a clock that already runs would throw away the time since its start, and the
        // playing position would jump back.
        if (!m_clock.isValid())
            m_clock.start();
    }
    void stop() override
    {
        m_clock.invalidate();
        m_before = 0;
    }

private:
    bool m_opens;
    // Milliseconds of the running clock, not of the total across suspends; negative for no
    // failure.
    qint64 m_failsAfter;
    // Valid exactly while the output plays, so its validity also serves as the playing state.
    QElapsedTimer m_clock;
    // Milliseconds played in runs that a suspend has ended; start() and stop() set it back to
    // zero.
    qint64 m_before = 0;
};

// A manager of its own that speaks on the clock.
struct ClockManager : ZQTTSManager {
    // The clock is put in place during construction, so whatever a test speaks through this
    // manager already goes to it.
    ClockManager() { speechSynthesizer()->setOutput(std::make_unique<ClockOutput>()); }
};

// Keeps what the manager tells its delegate: the text of the selection for each word about to be
// spoken, and how often speech has finished. The tests wait on the finish count and then compare
// the texts.
struct Recorder : ZQTTSManagerDelegate {
    QStringList spoken;
    int finished = 0;
    void ttsManangerWillSpeak(ZQTTSManager*, const std::shared_ptr<TPDFSelection>& selection) override
    {
        spoken << selection->string().value_or(QString()).trimmed();
    }
    bool ttsManangerDidFinishSpeech(ZQTTSManager*) override
    {
        ++finished;
        return true;
    }
};

// Gives each test a three-page document, the shared manager speaking on a clock, and a settings
// store without the three speech keys. The shared manager itself lives on between tests, so state
// set directly on it has to be put back by the test that changed it.
class ReadAloudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ZQSpeechSynthesizer::availableVoices().isEmpty()) << "espeak-ng and its voices are installed";
        ZQTTSManager::shared().speechSynthesizer()->setOutput(std::make_unique<ClockOutput>());
        // Values left by an earlier test or run would otherwise be taken for the defaults.
        for (const QString& key : {ZQTTSManager::kLanguageKey, ZQTTSManager::kSpeechSpeedKey, ZQTTSManager::kIsContinueKey})
            orlo::SettingsStore::standard().remove(key);
        // The doubled backslashes leave octal escapes for the PDF: \351 is 233, which is é in
        // WinAnsi. The second page thus reads "Café über naïve crème façade." and tests word
        // places with letters outside ASCII.
        folder.writeFile("read.pdf", linePages({"Hello world, reading aloud.", "Caf\\351 \\374ber na\\357ve cr\\350me fa\\347ade.",
                                                "The last page."}));
        document = TPDFDocument::createWithURL(QString::fromStdString(folder.file("read.pdf").string()));
        ASSERT_TRUE(document);
    }
    void TearDown() override
    {
        for (const QString& key : {ZQTTSManager::kLanguageKey, ZQTTSManager::kSpeechSpeedKey, ZQTTSManager::kIsContinueKey})
            orlo::SettingsStore::standard().remove(key);
        ZQTTSManager::shared().speechSynthesizer()->setOutput(nullptr);
        // The default locale belongs to the whole process, and two of the tests change it.
        QLocale::setDefault(QLocale::system());
    }

    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
};

TEST_F(ReadAloudTest, FreshManagerHasTheDefaults)
{
    ZQTTSManager manager;
    EXPECT_FLOAT_EQ(manager.speechSynthesizer()->rate(), 175.0f);
    EXPECT_FALSE(manager.isContinue);
    EXPECT_EQ(manager.speechSynthesizer()->voice(), ZQSpeechSynthesizer::defaultVoice());

    // A voice the engine does not have gives way to the default one.
    orlo::SettingsStore::standard().setValue(ZQTTSManager::kLanguageKey, QStringLiteral("no/such-voice"));
    orlo::SettingsStore::standard().setValue(ZQTTSManager::kSpeechSpeedKey, 350.0f);
    orlo::SettingsStore::standard().setValue(ZQTTSManager::kIsContinueKey, true);
    // The stored values are expected right after construction, with no further call, so a new
    // manager is made after they are written. The rate 350 is twice the default of 175, and can't
    // be mistaken for it.
    ZQTTSManager stored;
    EXPECT_EQ(stored.speechSynthesizer()->voice(), ZQSpeechSynthesizer::defaultVoice());
    EXPECT_FLOAT_EQ(stored.speechSynthesizer()->rate(), 350.0f);
    EXPECT_TRUE(stored.isContinue);
}

TEST_F(ReadAloudTest, AVoiceIsChosenByLanguageTagAndNeverTheEnginesFirst)
{
    // The table covers tags in either letter case, with a hyphen or an underscore, and with a
    // region no voice has: "es-MX" falls back to plain "es". A tag with an unknown language gives
    // no voice rather than the default one.
    const struct {
        const char* tag;
        const char* locale;  // of the voice chosen; empty: none
    } cases[] = {
        {"en-US", "en_US"}, {"EN-gb", "en_GB"}, {"de-DE", "de"}, {"de", "de"}, {"fr_FR", "fr_FR"},
        {"pt-BR", "pt_BR"}, {"es-MX", "es"}, {"xx-YY", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(localeOfVoice(ZQSpeechSynthesizer::voiceForLanguage(QString::fromLatin1(c.tag))), QString::fromLatin1(c.locale));
    }
    // The user's language, else English: the engine lists Afrikaans first.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(localeOfVoice(ZQSpeechSynthesizer::defaultVoice()), QStringLiteral("de"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(localeOfVoice(ZQSpeechSynthesizer::defaultVoice()), QStringLiteral("en_US"));
}

TEST_F(ReadAloudTest, TheWindowReadsInTheDocumentsLanguageElseTheUsers)
{
    // French differs from the languages the documents name and from the English fallback, so an
    // fr_FR voice shows that the user's locale was used.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const struct {
        const char* lang;
        const char* locale;
    } cases[] = {{"en-GB", "en_GB"}, {"de-DE", "de"}, {"", "fr_FR"}, {"zz", "fr_FR"}};
    ZQTTSWindowController& window = ZQTTSWindowController::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // An empty language makes linePages leave out /Lang altogether, so that case is a document
        // without a language, while "zz" is one whose language has no voice. Both must end at the
        // French voice.
        folder.writeFile("lang.pdf", linePages({"Hello world."}, c.lang));
        const auto tagged = TPDFDocument::createWithURL(QString::fromStdString(folder.file("lang.pdf").string()));
        ASSERT_TRUE(tagged);
        EXPECT_EQ(tagged->language(), QString::fromLatin1(c.lang));
        pageviewtest::ShownView shown(tagged);
        window.pdfView = &shown.view;
        window.showWindow();
        window.buttonItemClick_Play();
        EXPECT_TRUE(ZQTTSManager::shared().speechSynthesizer()->isSpeaking());
        // The voice the menu shows is the one heard.
        EXPECT_EQ(localeOfVoice(ZQTTSManager::shared().speechSynthesizer()->voice()), QString::fromLatin1(c.locale));
        window.stopReading();
        // The window is shared and outlives this round's view, so it must let go of the pointer
        // before the view is destroyed at the closing brace.
        window.pdfView = nullptr;
    }
    window.window()->hide();
}

TEST_F(ReadAloudTest, WithoutAnAudioOutputTheUserIsToldAndTheReadingStops)
{
    const struct {
        const char* why;
        bool opens;
        qint64 failsAfterMs;
    } cases[] = {{"no output to open", false, -1}, {"an output that goes away while speaking", true, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ZQTTSManager::shared().speechSynthesizer()->setOutput(std::make_unique<ClockOutput>(c.opens, c.failsAfterMs));
        pageviewtest::ShownView shown(document);
        ZQTTSWindowController& window = ZQTTSWindowController::shared();
        window.pdfView = &shown.view;
        window.showWindow();
        window.buttonItemClick_Play();
        // The first case may already have stopped when Play returns. The second starts, and its
        // clock reports failure after 150 ms, so the event loop has to run until the synthesizer
        // notices.
        ASSERT_TRUE(QTest::qWaitFor([] { return !ZQTTSManager::shared().speechSynthesizer()->isSpeaking(); }, 5000));
        EXPECT_EQ(ZQTTSManager::shared().speechSynthesizer()->startFailure(), ZQSpeechSynthesizer::StartFailure::noAudioOutput);
        EXPECT_EQ(window.playIconName(), QStringLiteral("ZQImageViewTTSPlay"));
        EXPECT_FALSE(ZQTTSManager::shared().isPaused);
        const auto toasts = window.window()->findChildren<CustomAlertView*>();
        ASSERT_FALSE(toasts.isEmpty());
        EXPECT_EQ(toasts.last()->label()->text(), QStringLiteral("There is no audio output to read aloud on. Connect speakers or headphones, or "
                                                                 "choose an output in the system's sound settings, and try again."));
        // The toasts are children of the shared window. Left there, those of the first round would
        // be found again in the second and could satisfy its check.
        for (CustomAlertView* toast : toasts)
            delete toast;
        // Nothing goes on behind the stopped state.
        int words = 0;
        // The view serves as the context object, so the connection ends with it and the lambda
        // can't reach this round's counter later.
        QObject::connect(ZQTTSManager::shared().speechSynthesizer(), &ZQSpeechSynthesizer::willSpeakWord, &shown.view, [&] { ++words; });
        QTest::qWait(300);
        EXPECT_EQ(words, 0);
        EXPECT_FALSE(ZQTTSManager::shared().speechSynthesizer()->isSpeaking());
        window.pdfView = nullptr;
        window.window()->hide();
    }
}

TEST_F(ReadAloudTest, PageWordsComeInOrderAndCoverThePage)
{
    // The first page is plain ASCII, the second has accented letters, where an offset counted in
    // UTF-8 bytes would drift from the QString index.
    for (const uint64_t index : {uint64_t(0), uint64_t(1)}) {
        SCOPED_TRACE(index);
        ClockManager manager;
        Recorder recorder;
        manager.delegate = &recorder;
        manager.speechSynthesizer()->setRate(450);
        ASSERT_TRUE(manager.speechSynthesizer()->setVoice(englishVoice()));
        QList<std::pair<qsizetype, qsizetype>> ranges;
        QObject::connect(manager.speechSynthesizer(), &ZQSpeechSynthesizer::willSpeakWord,
                         [&](qsizetype location, qsizetype length) { ranges.append({location, length}); });
        const std::shared_ptr<TPDFPage> page = document->pageAtIndex(index);
        const QString text = page->string().value_or(QString());
        ASSERT_TRUE(manager.speakPage(page));
        EXPECT_EQ(manager.speechPDFPage, page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.finished == 1; }, 20000));
        EXPECT_FALSE(manager.isPaused);
        QStringList heard;
        // Starting at -1 lets the first word sit at 0. The strict comparison then fails on a word
        // reported twice as well as on one out of order.
        qsizetype last = -1;
        for (const auto& [location, length] : ranges) {
            EXPECT_GT(location, last);
            last = location;
            heard << text.mid(location, length);
        }
        // Two independent reports are held against the page text: the ranges of the synthesizer's
        // signal, cut out of the text here, and the selections given to the delegate below.
        // Punctuation is ignored on both sides.
        EXPECT_EQ(wordsOf(heard.join(QLatin1Char(' '))), wordsOf(text));
        EXPECT_EQ(wordsOf(recorder.spoken.join(QLatin1Char(' '))), wordsOf(text));
    }
}

TEST_F(ReadAloudTest, EmptyPageIsRefusedAndTheSpeechGoesOn)
{
    const auto blank = TPDFDocument::create();
    ASSERT_TRUE(blank->insertPage(QSizeF(200, 200), 0));
    ClockManager manager;
    Recorder recorder;
    manager.delegate = &recorder;
    ASSERT_TRUE(manager.speakPage(document->pageAtIndex(0)));
    // The refusal must come before anything of the running speech is touched: the synthesizer
    // still speaks and speechPDFPage still names the first page.
    EXPECT_FALSE(manager.speakPage(blank->pageAtIndex(0)));
    EXPECT_TRUE(manager.speechSynthesizer()->isSpeaking());
    EXPECT_EQ(manager.speechPDFPage, document->pageAtIndex(0));
    manager.speechSynthesizer()->stopSpeaking();
    // No wait comes before this check, so the delegate must hear of the end within stopSpeaking().
    // A count of 1 also shows that the refused page did not report a finish.
    EXPECT_EQ(recorder.finished, 1);
}

TEST_F(ReadAloudTest, SelectionIsHighlightedWholeForEveryWord)
{
    ClockManager manager;
    Recorder recorder;
    manager.delegate = &recorder;
    manager.speechSynthesizer()->setRate(450);
    const std::shared_ptr<TPDFPage> page = document->pageAtIndex(0);
    // Eleven characters from 0 are "Hello world", ending just before the comma. Its two words must
    // give two reports, each carrying the whole selection instead of the single word that a page
    // reading reports.
    const std::shared_ptr<TPDFSelection> selection = page->selectionForRange({0, 11});
    ASSERT_TRUE(selection);
    ASSERT_TRUE(manager.speakSelection(selection));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.finished == 1; }, 20000));
    ASSERT_EQ(recorder.spoken.size(), 2);
    EXPECT_EQ(recorder.spoken, (QStringList{QStringLiteral("Hello world"), QStringLiteral("Hello world")}));
}

TEST(ReadAloudSpeed, SliderAndRatioMeetAtTheEnds)
{
    using Window = ZQTTSWindowController;
    // The ratio is 0.6 + 4.4 × position, limited to 0.6 through 5.0. Backwards, a ratio of 2.0
    // lies at 1.4 / 4.4, about 0.318, and ratios outside the range land on the nearer end.
    EXPECT_DOUBLE_EQ(Window::ratioForSliderPosition(1.0), 5.0);
    EXPECT_DOUBLE_EQ(Window::ratioForSliderPosition(0.0), 0.6);
    EXPECT_DOUBLE_EQ(Window::ratioForSliderPosition(-1.0), 0.6);
    EXPECT_DOUBLE_EQ(Window::ratioForSliderPosition(2.0), 5.0);
    EXPECT_DOUBLE_EQ(Window::sliderPositionForRatio(2.0), (2.0 - 0.6) / 4.4);
    EXPECT_DOUBLE_EQ(Window::sliderPositionForRatio(9.0), 1.0);
    EXPECT_DOUBLE_EQ(Window::sliderPositionForRatio(0.1), 0.0);
    // en_US is shown without its country, de_DE with it, and a code that names no known language
    // comes back unchanged.
    EXPECT_EQ(Window::voiceDisplayName(QStringLiteral("en_US")), QStringLiteral("English"));
    EXPECT_EQ(Window::voiceDisplayName(QStringLiteral("de_DE")), QStringLiteral("German (Germany)"));
    EXPECT_EQ(Window::voiceDisplayName(QStringLiteral("xx_YY")), QStringLiteral("xx_YY"));
}

TEST_F(ReadAloudTest, WindowHighlightsTurnsPagesPausesAndStops)
{
    pageviewtest::ShownView shown(document);
    ZQTTSWindowController& window = ZQTTSWindowController::shared();
    window.pdfView = &shown.view;
    int closed = 0;
    window.closeWindowCallback = [&](bool) { ++closed; };
    window.showWindow();
    ZQTTSManager& manager = ZQTTSManager::shared();
    ASSERT_EQ(manager.delegate, &window);
    // Fast, and on through the pages.
    window.speedSlider()->properties()->percent = 1.0;
    // The test sets the slider's property directly, so it also makes the call by which the window
    // learns of a new position.
    window.componentSliderDidUpdate(window.speedSlider());
    EXPECT_EQ(window.speedInputNumber()->properties()->text, QStringLiteral("5.0"));
    // Full right is ratio 5.0, and 5.0 × the default rate of 175 is 875: the store holds the rate,
    // not the ratio.
    EXPECT_FLOAT_EQ(orlo::SettingsStore::standard().value(ZQTTSManager::kSpeechSpeedKey).toFloat(), 875.0f);
    window.buttonItemClick_Continue();
    EXPECT_TRUE(manager.isContinue);
    EXPECT_TRUE(orlo::SettingsStore::standard().value(ZQTTSManager::kIsContinueKey).toBool());

    QList<double> highlightLefts;
    QObject::connect(manager.speechSynthesizer(), &ZQSpeechSynthesizer::willSpeakWord, &shown.view, [&] {
        // Words of later pages are left out, because their highlight starts again at the left edge
        // and would break the ascending order checked below.
        if (auto* shade = shown.view.highlightedSelectionView(); shade && shown.view.currentPageIndex() == 0)
            highlightLefts.append(shade->geometry().x());
    });
    window.buttonItemClick_Play();
    EXPECT_EQ(window.playIconName(), QStringLiteral("ZQImageViewTTSPause"));
    EXPECT_TRUE(window.speedSlider()->properties()->isDisabled);
    EXPECT_FALSE(orlo::SettingsStore::standard().value(ZQTTSManager::kLanguageKey).toString().isEmpty());
    EXPECT_FALSE(window.nextButton()->properties()->isDisabled);
    EXPECT_TRUE(window.forwardButton()->properties()->isDisabled) << "on the first page";

    // The end of the first page goes on with the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.currentPageIndex() == 1; }, 20000));
    EXPECT_EQ(shown.view.currentPageIndex(), 1);
    // The page has four words. Three recorded places are enough to show movement, and the sort
    // check after this would pass on an empty list.
    ASSERT_GE(highlightLefts.size(), 3);
    EXPECT_TRUE(std::is_sorted(highlightLefts.begin(), highlightLefts.end())) << "the highlight walks along the line";

    // The same button now pauses, and the next click on it resumes; its icon shows what a click
    // would do.
    window.buttonItemClick_Play();
    EXPECT_TRUE(manager.isPaused);
    EXPECT_EQ(window.playIconName(), QStringLiteral("ZQImageViewTTSPlay"));
    const int64_t page = window.currentPageIndex();
    QTest::qWait(600);
    EXPECT_EQ(window.currentPageIndex(), page) << "nothing moves while paused";
    window.buttonItemClick_Play();
    EXPECT_FALSE(manager.isPaused);
    EXPECT_TRUE(manager.speechSynthesizer()->isSpeaking());

    // The last page read to its end returns to idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.playIconName() == QStringLiteral("ZQImageViewTTSPlay"); }, 20000));
    EXPECT_EQ(window.currentPageIndex(), 2);
    EXPECT_FALSE(manager.speechSynthesizer()->isSpeaking());
    EXPECT_FALSE(window.speedSlider()->properties()->isDisabled);

    // Next and previous do nothing while idle; stop ends a reading at once.
    window.buttonItemClick_Next();
    EXPECT_FALSE(manager.speechSynthesizer()->isSpeaking());
    window.buttonItemClick_Play();
    ASSERT_TRUE(manager.speechSynthesizer()->isSpeaking());
    // Closing must do everything before it returns, as nothing is waited for: end the speech, call
    // the callback once, drop the view and restore the play icon.
    window.window()->close();
    EXPECT_FALSE(manager.speechSynthesizer()->isSpeaking());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(window.pdfView, nullptr);
    EXPECT_EQ(window.playIconName(), QStringLiteral("ZQImageViewTTSPlay"));
    // TearDown removes the stored key but not this flag on the shared manager, which would carry
    // continuous reading into the next test.
    manager.isContinue = false;
}

}  // namespace
