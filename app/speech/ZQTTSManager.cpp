/*
 * Turns a page or a selection into a speech and passes the synthesizer's signals on to one
 * delegate. The constructor takes voice, rate and continuous reading from the settings once, then
 * connects the signals. Both public speak methods fetch the text and go through speak(), which
 * remembers the source; the word handler uses that source to turn a text range into something to
 * highlight.
 */
#include "speech/ZQTTSManager.h"

#include "platform/SettingsStore.h"
#include "speech/ZQSpeechSynthesizer.h"

#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"

ZQTTSManager& ZQTTSManager::shared()
{
    // Created on first use and not deleted, so it is still there for objects that reach for it
    // while the program exits.
    static ZQTTSManager* own = new ZQTTSManager;
    return *own;
}

ZQTTSManager::ZQTTSManager(QObject* parent) : QObject(parent)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // A voice stored earlier that the engine no longer has gives way to the first voice.
    m_speechSynthesizer = std::make_unique<ZQSpeechSynthesizer>(settings.value(kLanguageKey).toString());
    bool isNumber = false;
    const float rate = settings.value(kSpeechSpeedKey).toFloat(&isNumber);
    m_speechSynthesizer->setRate(isNumber ? rate : ZQSpeechSynthesizer::kDefaultRate);
    const QVariant stored = settings.value(kIsContinueKey);
    // A bool or the text "true" can turn this on; a stored number 1 or text "1" counts as off,
    // although toBool() alone would accept both.
    isContinue = stored.isValid() && (stored.typeId() == QMetaType::Bool || stored.toString() == QLatin1String("true")) && stored.toBool();
    connect(m_speechSynthesizer.get(), &ZQSpeechSynthesizer::didFinishSpeaking, this, &ZQTTSManager::speechSynthesizerDidFinishSpeaking);
    connect(m_speechSynthesizer.get(), &ZQSpeechSynthesizer::willSpeakWord, this, &ZQTTSManager::speechSynthesizerWillSpeakWord);
    connect(m_speechSynthesizer.get(), &ZQSpeechSynthesizer::didEncounterError, this, &ZQTTSManager::speechSynthesizerDidEncounterError);
}

ZQTTSManager::~ZQTTSManager() = default;

bool ZQTTSManager::speakPage(const std::shared_ptr<TPDFPage>& page)
{
    const std::optional<QString> text = page ? page->string() : std::nullopt;
    return speak(text.value_or(QString()), page, nullptr);
}

bool ZQTTSManager::speakSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    const std::optional<QString> text = selection ? selection->string() : std::nullopt;
    return speak(text.value_or(QString()), nullptr, selection);
}

bool ZQTTSManager::speak(const QString& text, const std::shared_ptr<TPDFPage>& page, const std::shared_ptr<TPDFSelection>& selection)
{
    if (text.isEmpty())
        return false;
    isPaused = false;
    // A paused speech has isSpeaking() false, so both are asked. The stop comes while the source
    // fields still describe the old speech.
    if (m_speechSynthesizer->isSpeaking() || m_speechSynthesizer->isPaused())
        m_speechSynthesizer->stopSpeaking();
    speechPDFPage = page;
    speechPDFSelection = selection;
    return m_speechSynthesizer->startSpeaking(text);
}

void ZQTTSManager::speechSynthesizerDidFinishSpeaking(bool)
{
    isPaused = false;
    if (delegate)
        delegate->ttsManangerDidFinishSpeech(this);
}

void ZQTTSManager::speechSynthesizerWillSpeakWord(qsizetype location, qsizetype length)
{
    if (!delegate)
        return;
    if (speechPDFPage) {
        if (length < 1)
            return;
        // The spoken text was the page's own string, so the word's range is also a range of the
        // page.
        if (const std::shared_ptr<TPDFSelection> word = speechPDFPage->selectionForRange({uint64_t(location), uint64_t(length)}))
            delegate->ttsManangerWillSpeak(this, word);
        return;
    }
    // A selection is not split up: the whole of it is reported again for each word.
    if (speechPDFSelection)
        delegate->ttsManangerWillSpeak(this, speechPDFSelection);
}

void ZQTTSManager::speechSynthesizerDidEncounterError(qsizetype, const QString& message)
{
    if (delegate)
        delegate->ttsManangerDidErrorSpeech(this, message);
}
