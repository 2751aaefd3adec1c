#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QAudioSink;
class QIODevice;

// A voice of the speech engine: its identifier, its own name and its locale ("en_US").
struct ZQSpeechVoice {
    QString identifier;
    QString name;
    QString localeIdentifier;
};

// Speaks text with espeak-ng and says, word by word, which part of the text is being heard.
// The engine renders samples on a thread of its own; they are played through the default audio
// output, and the words are reported as their samples are played. Without an audio output the
// speech runs on the clock all the same, so the words still come in time. Main thread only.
class ZQSpeechSynthesizer : public QObject {
    Q_OBJECT
public:
    // The engine's voices, sorted as the engine lists them; empty when the engine cannot start.
    static const QList<ZQSpeechVoice>& availableVoices();
    static QString defaultVoice();
    static constexpr float kDefaultRate = 175.0f;

    explicit ZQSpeechSynthesizer(const QString& voice, QObject* parent = nullptr);
    ~ZQSpeechSynthesizer() override;

    QString voice() const { return m_voice; }
    // False, and the voice kept, for a voice the engine does not have.
    bool setVoice(const QString& voice);
    // Words per minute.
    float rate() const { return m_rate; }
    void setRate(float wordsPerMinute);

    // Starts speaking `text` from its beginning, stopping what was being spoken; false when
    // there is nothing to speak or the engine cannot start.
    bool startSpeaking(const QString& text);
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
    float m_rate = kDefaultRate;
    qint64 m_sampleRate = 0;
    std::shared_ptr<Run> m_run;
    QTimer m_pump;
    // Without an audio output: how long the speech has run, pauses left out.
    QElapsedTimer m_clock;
    qint64 m_clockBefore = 0;
    bool m_paused = false;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_sinkDevice = nullptr;
    qint64 m_written = 0;
    size_t m_nextEvent = 0;
};
