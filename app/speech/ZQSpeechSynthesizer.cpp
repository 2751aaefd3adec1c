/*
 * Reads text aloud: a worker thread renders it to samples and word marks with espeak-ng, while a
 * timer feeds the samples to the output and reports words as they are heard. The two sides share a
 * Run, whose mutex guards the samples, the words and the done flag. The worker takes the engine's
 * lock before the run's mutex; the timer's side takes the run's mutex alone. Voices are listed
 * before the first rendering, which also starts the engine. Both pump() and stopSpeaking() end a
 * speech through finish().
 */
#include "speech/ZQSpeechSynthesizer.h"

#include "speech/ZQSpeechOutput.h"
#include "widgets/ZQAppModule.h"

#include <QAudioFormat>
#include <QLocale>
#include <QRegularExpression>

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <mutex>
#include <thread>

struct ZQSpeechSynthesizer::Run {
    struct Word {
        qint64 sample = 0;
        qsizetype location = 0;
        qsizetype length = 0;
    };
    std::mutex mutex;
    std::vector<int16_t> samples;
    std::vector<Word> words;
    bool done = false;
    std::atomic<bool> abort{false};
    // Where each character (code point) of the text starts in its UTF-16 form, and its end.
    std::vector<qsizetype> utf16At;
    std::thread worker;

    ~Run()
    {
        // The callback sees the flag at its next call and tells the engine to stop. The join keeps
        // the worker's raw pointer valid until then. Do not release the last reference while
        // holding the mutex, which the worker needs to finish.
        abort = true;
        if (worker.joinable())
            worker.join();
    }
};

namespace {

// The engine is one per process: one speech renders at a time, under this lock.
std::mutex& engineMutex()
{
    static std::mutex lock;
    return lock;
}

// The run being rendered, for the engine's callback; set under the engine's lock.
ZQSpeechSynthesizer::Run* renderedRun = nullptr;

// espeak-ng is loaded the first time a voice is asked for: linked into the app, it and the sound
// libraries it brings (ALSA, PulseAudio's simple API, pcaudio, sonic) would be mapped and bound at
// every start, for reading aloud that few starts use.
struct Engine {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_ListVoices) listVoices = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Synchronize) synchronize = nullptr;

    bool load()
    {
        return bool(ZQAppModule::SystemLibrary(QStringLiteral("espeak-ng"), 1)(initialize, "espeak_Initialize")(
            listVoices, "espeak_ListVoices")(setSynthCallback, "espeak_SetSynthCallback")(setVoiceByName, "espeak_SetVoiceByName")(
            setParameter, "espeak_SetParameter")(synth, "espeak_Synth")(synchronize, "espeak_Synchronize"));
    }
};

Engine& engine()
{
    static Engine loaded;
    return loaded;
}

// The sample rate, or 0 when the engine cannot start (its library missing among them). Started
// under the engine's lock.
int engineSampleRate()
{
    // Runs once per process, so a failed start is remembered as 0 and not tried again.
    static const int rate = [] {
        if (!engine().load())
            return 0;
        // Retrieval mode hands the samples to the callback instead of playing them, in buffers of
        // 200 ms, and the last flag keeps espeak-ng from ending the process when its data is
        // missing.
        const int made = engine().initialize(AUDIO_OUTPUT_RETRIEVAL, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        return made > 0 ? made : 0;
    }();
    return rate;
}

int renderedSamples(short* samples, int count, espeak_EVENT* events)
{
    ZQSpeechSynthesizer::Run* run = renderedRun;
    if (!run)
        return 1;
    std::lock_guard<std::mutex> hold(run->mutex);
    if (samples && count > 0)
        run->samples.insert(run->samples.end(), samples, samples + count);
    const auto last = qsizetype(run->utf16At.size()) - 1;
    for (espeak_EVENT* event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type != espeakEVENT_WORD)
            continue;
        // Positions count characters from 1.
        const qsizetype first = std::clamp<qsizetype>(event->text_position - 1, 0, last);
        // For "a", an emoji and "b", utf16At is 0, 1, 3, 4. A word at position 2 with length 1
        // gives first 1 and end 2, so location 1 and length 2. The clamps keep both inside the
        // table, whose last entry is the text's end.
        const qsizetype end = std::clamp<qsizetype>(first + event->length, first, last);
        run->words.push_back({event->sample, run->utf16At[size_t(first)], run->utf16At[size_t(end)] - run->utf16At[size_t(first)]});
    }
    return run->abort ? 1 : 0;
}

QString localeOf(const char* languages)
{
    // A priority byte, then the language ("en-us").
    if (!languages || !languages[0])
        return QString();
    // "en-us" becomes "en_US"; a second part of another length is left out, so "en-029" becomes
    // "en".
    const QStringList parts = QString::fromLatin1(languages + 1).split(QLatin1Char('-'));
    QString locale = parts.value(0);
    if (parts.size() > 1 && parts[1].size() == 2)
        locale += QLatin1Char('_') + parts[1].toUpper();
    return locale;
}

QString nameOfVoice(const QString& identifier)
{
    for (const ZQSpeechVoice& voice : ZQSpeechSynthesizer::availableVoices())
        if (voice.identifier == identifier)
            return voice.name;
    return QString();
}

}  // namespace

const QList<ZQSpeechVoice>& ZQSpeechSynthesizer::availableVoices()
{
    static const QList<ZQSpeechVoice> voices = [] {
        QList<ZQSpeechVoice> found;
        std::lock_guard<std::mutex> hold(engineMutex());
        if (engineSampleRate() == 0)
            return found;
        const espeak_VOICE** listed = engine().listVoices(nullptr);
        for (size_t at = 0; listed && listed[at]; ++at)
            found.append({QString::fromUtf8(listed[at]->identifier), QString::fromUtf8(listed[at]->name), localeOf(listed[at]->languages)});
        return found;
    }();
    return voices;
}

QString ZQSpeechSynthesizer::voiceForLanguage(const QString& tag)
{
    const QStringList parts = tag.trimmed().split(QRegularExpression(QStringLiteral("[-_]")));
    const QString language = parts.value(0).toLower();
    if (language.isEmpty())
        return QString();
    // The region is the first two-letter subtag after the language ("zh-Hant-TW": TW).
    QString region;
    for (qsizetype at = 1; at < parts.size() && region.isEmpty(); ++at)
        if (parts[at].size() == 2)
            region = parts[at].toUpper();
    // For "en-US" the order is en_US, then en, then the first voice with another region of en.
    // Without a region the first name is "en_", which matches no voice, and the search goes on
    // with "en".
    const QString full = language + QLatin1Char('_') + region;
    for (const QString& wanted : {full, language})
        for (const ZQSpeechVoice& voice : availableVoices())
            if (voice.localeIdentifier == wanted)
                return voice.identifier;
    for (const ZQSpeechVoice& voice : availableVoices())
        if (voice.localeIdentifier.startsWith(language + QLatin1Char('_')))
            return voice.identifier;
    return QString();
}

QString ZQSpeechSynthesizer::defaultVoice()
{
    // The engine's list starts with Afrikaans: its first voice is no default.
    const QLocale user;
    if (user.language() != QLocale::C)
        if (QString voice = voiceForLanguage(user.name()); !voice.isEmpty())
            return voice;
    if (QString english = voiceForLanguage(QStringLiteral("en-US")); !english.isEmpty())
        return english;
    return availableVoices().isEmpty() ? QString() : availableVoices().first().identifier;
}

ZQSpeechSynthesizer::ZQSpeechSynthesizer(const QString& voice, QObject* parent) : QObject(parent), m_output(ZQSpeechOutput::defaultAudioOutput())
{
    if (!setVoice(voice))
        m_voice = defaultVoice();
    m_pump.setInterval(20);
    connect(&m_pump, &QTimer::timeout, this, &ZQSpeechSynthesizer::pump);
}

ZQSpeechSynthesizer::~ZQSpeechSynthesizer()
{
    // Stops the sound without didFinishSpeaking(); releasing the run then aborts and joins the
    // worker.
    m_output->stop();
}

void ZQSpeechSynthesizer::setOutput(std::unique_ptr<ZQSpeechOutput> output)
{
    // Stopped first, so that finish() reaches the old output and not the new one.
    stopSpeaking();
    m_output = output ? std::move(output) : ZQSpeechOutput::defaultAudioOutput();
}

bool ZQSpeechSynthesizer::setVoice(const QString& voice)
{
    if (nameOfVoice(voice).isEmpty())
        return false;
    m_voice = voice;
    return true;
}

void ZQSpeechSynthesizer::setRate(float wordsPerMinute)
{
    // Read when a speech starts, as an integer: 180.7 renders at 180, and a running speech keeps
    // its rate.
    m_rate = wordsPerMinute;
}

bool ZQSpeechSynthesizer::isSpeaking() const
{
    return m_run && !m_paused;
}

bool ZQSpeechSynthesizer::startSpeaking(const QString& text)
{
    // Each reason is set before its check, so an early return leaves the matching one behind. Up
    // to the stop below, a failure leaves a current speech running.
    m_startFailure = StartFailure::nothingToSpeak;
    if (text.trimmed().isEmpty())
        return false;
    // The voices are listed first, which starts the engine before any speech renders.
    m_startFailure = StartFailure::noEngine;
    // The listing has already run engineSampleRate() under the engine's lock, so this call just
    // reads the stored value.
    const int sampleRate = availableVoices().isEmpty() ? 0 : engineSampleRate();
    if (sampleRate == 0)
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (m_run)
        stopSpeaking();
    m_sampleRate = sampleRate;
    m_startFailure = StartFailure::noAudioOutput;
    if (!m_output->start(format))
        return false;  // nothing would be heard
    m_startFailure = StartFailure::none;

    auto run = std::make_shared<Run>();
    // A surrogate pair is one character to the engine but two units here, so its second half gets
    // no entry.
    for (qsizetype at = 0; at < text.size(); ++at) {
        run->utf16At.push_back(at);
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
    }
    run->utf16At.push_back(text.size());
    // The worker gets copies, so later calls of setVoice() or setRate() do not reach it.
    const QByteArray utf8 = text.toUtf8();
    const QByteArray name = nameOfVoice(m_voice).toUtf8();
    const int rate = int(m_rate);
    run->worker = std::thread([raw = run.get(), utf8, name, rate] {
        std::lock_guard<std::mutex> hold(engineMutex());
        renderedRun = raw;
        const Engine& espeak = engine();
        espeak.setSynthCallback(renderedSamples);
        if (!name.isEmpty())
            espeak.setVoiceByName(name.constData());
        espeak.setParameter(espeakRATE, rate, 0);
        // The size counts the terminating zero.
        espeak.synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak.synchronize();
        renderedRun = nullptr;
        std::lock_guard<std::mutex> done(raw->mutex);
        // Set after synchronize() has returned, so that no sample or word follows it.
        raw->done = true;
    });
    m_run = run;
    m_nextEvent = 0;
    m_written = 0;
    m_paused = false;

    m_pump.start();
    return true;
}

qint64 ZQSpeechSynthesizer::heardSample() const
{
    // Microseconds to samples: 500000 at 22050 samples per second gives 11025.
    return m_output->playedUSecs() * m_sampleRate / 1000000;
}

void ZQSpeechSynthesizer::pump()
{
    // The timer keeps running during a pause, so those ticks end here.
    if (!m_run || m_paused)
        return;
    if (m_output->failed()) {
        m_startFailure = StartFailure::noAudioOutput;
        finish(false);
        return;
    }
    // This reference keeps the run alive if a slot stops the speech while its words are being
    // reported.
    const std::shared_ptr<Run> run = m_run;
    std::vector<Run::Word> due;
    bool ended = false;
    {
        std::lock_guard<std::mutex> hold(run->mutex);
        const auto total = qint64(run->samples.size());
        if (m_written < total) {
            // Counts are in samples of 2 bytes: with 4097 bytes free and 5000 samples waiting,
            // 2048 are offered. What the output does not take stays for the next tick. The lock is
            // needed because the worker may move the vector's storage as it grows.
            const qint64 room = std::min<qint64>(m_output->bytesFree() / 2, total - m_written);
            if (room > 0)
                m_written += m_output->write(reinterpret_cast<const char*>(run->samples.data() + m_written), room * 2) / 2;
        }
        const qint64 heard = std::min(heardSample(), total);
        // A fast voice can place its last word past the samples it gives: all is heard at the end.
        const bool allHeard = run->done && heard >= total;
        while (m_nextEvent < run->words.size() && (allHeard || run->words[m_nextEvent].sample <= heard))
            due.push_back(run->words[m_nextEvent++]);
        ended = allHeard && m_nextEvent == run->words.size();
    }
    // Emitted outside the lock, as a slot may stop or restart the speech; the remaining words then
    // belong to a run that is over.
    for (const Run::Word& word : due) {
        if (m_run != run)
            return;
        emit willSpeakWord(word.location, word.length);
    }
    if (ended && m_run == run)
        finish(true);
}

void ZQSpeechSynthesizer::pauseSpeaking()
{
    if (!m_run || m_paused)
        return;
    m_paused = true;
    m_output->suspend();
}

void ZQSpeechSynthesizer::continueSpeaking()
{
    if (!m_run || !m_paused)
        return;
    m_paused = false;
    m_output->resume();
}

void ZQSpeechSynthesizer::stopSpeaking()
{
    if (m_run)
        finish(false);
}

void ZQSpeechSynthesizer::finish(bool completed)
{
    m_pump.stop();
    m_output->stop();
    // Cleared before the signal, so a slot finds no speech running. Unless pump() still holds the
    // run, this waits for the worker to end.
    m_run.reset();
    m_paused = false;
    emit didFinishSpeaking(completed);
}
