#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class ZQSpeechOutput;

// A voice of the speech engine: its identifier, its own name and its locale ("en_US").
struct ZQSpeechVoice {
    QString identifier;
    QString name;
    QString localeIdentifier;
};

// Speaks text with espeak-ng and says, word by word, which part of the text is being heard.
// The engine renders samples on a thread of its own; they are played through the speech's output
// (the default audio output unless another is given), and the words are reported as their
// samples are played. Without an audio output
// nothing starts (the caller tells the user), never a speech that no one hears. Main thread only.
class ZQSpeechSynthesizer : public QObject {
    Q_OBJECT
public:
    // The engine's voices, sorted as the engine lists them; empty when the engine cannot start.
    static const QList<ZQSpeechVoice>& availableVoices();
    // The voice of the user's language (QLocale's default), else an English voice; the engine's
    // first voice only when it has no English one.
    static QString defaultVoice();
    // The voice for a language tag ("en-US", "de", "pt_BR"): its language and region, else its
    // language alone, else a voice of the language in another region; empty when none speaks it.
    static QString voiceForLanguage(const QString& tag);
    static constexpr float kDefaultRate = 175.0f;

    explicit ZQSpeechSynthesizer(const QString& voice, QObject* parent = nullptr);
    ~ZQSpeechSynthesizer() override;

    QString voice() const { return m_voice; }
    // False, and the voice kept, for a voice the engine does not have.
    bool setVoice(const QString& voice);
    // Words per minute.
    float rate() const { return m_rate; }
    void setRate(float wordsPerMinute);

    enum class StartFailure { none, nothingToSpeak, noEngine, noAudioOutput };
    // Starts speaking `text` from its beginning, stopping what was being spoken; false when
    // there is nothing to speak, the engine cannot start or there is no audio output to hear it
    // on, as startFailure() then says. An output that fails while speaking ends the speech
    // (`didFinishSpeaking` with false) with startFailure() noAudioOutput.
    bool startSpeaking(const QString& text);
    StartFailure startFailure() const { return m_startFailure; }

    // Where the next speech is heard; null for the default audio output. Stops what is spoken.
    void setOutput(std::unique_ptr<ZQSpeechOutput> output);
    // Speaking and not paused.
    bool isSpeaking() const;
    bool isPaused() const { return m_paused; }
    void pauseSpeaking();
    void continueSpeaking();
    // Ends the speech at once; `didFinishSpeaking` follows with false.
    void stopSpeaking();

    struct Run;

signals:
    // The word about to be heard: its UTF-16 range in the spoken text.
    void willSpeakWord(qsizetype location, qsizetype length);
    void didFinishSpeaking(bool finishedSpeaking);
    void didEncounterError(qsizetype index, const QString& message);

private:
    void pump();
    void finish(bool completed);
    qint64 heardSample() const;

    QString m_voice;
    StartFailure m_startFailure = StartFailure::none;
    float m_rate = kDefaultRate;
    qint64 m_sampleRate = 0;
    std::shared_ptr<Run> m_run;
    QTimer m_pump;
    bool m_paused = false;
    std::unique_ptr<ZQSpeechOutput> m_output;
    qint64 m_written = 0;
    size_t m_nextEvent = 0;
};
