#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TPDFPage;
class TPDFSelection;
class ZQSpeechSynthesizer;
class ZQTTSManager;

// Told how the reading goes; every method is optional.
class ZQTTSManagerDelegate {
public:
    virtual ~ZQTTSManagerDelegate() = default;
    // The part of the page about to be heard.
    virtual void ttsManangerWillSpeak(ZQTTSManager*, const std::shared_ptr<TPDFSelection>&) {}
    // The speech has ended, spoken to its end or stopped. The answer is not used.
    virtual bool ttsManangerDidFinishSpeech(ZQTTSManager*) { return true; }
    virtual void ttsManangerDidErrorSpeech(ZQTTSManager*, const QString&) {}
};

// Reads a page's text or a selection's text aloud and reports, word by word, which part of the
// page is being heard. It reads the voice, the rate and continuous reading from the settings;
// the read-aloud window writes them.
class ZQTTSManager : public QObject {
    Q_OBJECT
public:
    static inline const QString kLanguageKey = QStringLiteral("TTS_Setting_Language_Key");
    static inline const QString kSpeechSpeedKey = QStringLiteral("TTS_Setting_SpeechSpeed_Key");
    static inline const QString kIsContinueKey = QStringLiteral("TTS_Setting_IsContinue_Key");

    static ZQTTSManager& shared();
    explicit ZQTTSManager(QObject* parent = nullptr);
    ~ZQTTSManager() override;

    // True when speaking started; false for a page or selection without text, which leaves any
    // speech going on as it was.
    bool speakPage(const std::shared_ptr<TPDFPage>& page);
    bool speakSelection(const std::shared_ptr<TPDFSelection>& selection);

    ZQSpeechSynthesizer* speechSynthesizer() const { return m_speechSynthesizer.get(); }

    ZQTTSManagerDelegate* delegate = nullptr;
    bool isContinue = false;
    bool isPaused = false;
    std::shared_ptr<TPDFPage> speechPDFPage;
    std::shared_ptr<TPDFSelection> speechPDFSelection;

    void speechSynthesizerDidFinishSpeaking(bool finishedSpeaking);
    void speechSynthesizerWillSpeakWord(qsizetype location, qsizetype length);
    void speechSynthesizerDidEncounterError(qsizetype index, const QString& message);

private:
    bool speak(const QString& text, const std::shared_ptr<TPDFPage>& page, const std::shared_ptr<TPDFSelection>& selection);

    std::unique_ptr<ZQSpeechSynthesizer> m_speechSynthesizer;
};
