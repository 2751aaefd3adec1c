#pragma once

#include "speech/ZQTTSManager.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include "inputs/ComponentInputNumber.h"
#include "inputs/ComponentSlider.h"
#include "selects/ComponentSelect.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentCheckBox;
class QLabel;
class QFrame;
class TPDFPage;
class TPDFSelection;
class TPDFView;

namespace orlo {
class ObserverToken;
}

// The read-aloud window: previous page, play and pause, next page, the voice, the speed as a
// slider and a number, and continuous reading. It reads the view's current page or a selection,
// highlights the word being heard and turns the pages with the reading.
class ZQTTSWindowController : public ZQNBaseWindowController,
                              public ComponentSelectDelegate,
                              public ComponentSliderDelegate,
                              public ComponentInputNumberDelegate,
                              public ZQTTSManagerDelegate {
    Q_OBJECT
public:
    static ZQTTSWindowController& shared();
    explicit ZQTTSWindowController(QObject* parent = nullptr);
    ~ZQTTSWindowController() override;

    // The display name of a voice's locale ("en_US" gives "English"); the identifier itself for
    // a locale the table does not name.
    static QString voiceDisplayName(const QString& localeIdentifier);
    // The speed ratio (rate ÷ 175) a slider position stands for, and back.
    static double ratioForSliderPosition(double position);
    static double sliderPositionForRatio(double ratio);

    QPointer<TPDFView> pdfView;
    std::function<void(bool)> closeWindowCallback;

    void showWindow();
    void readSelection(const std::shared_ptr<TPDFSelection>& selection);
    void readPage(const std::shared_ptr<TPDFPage>& page);
    void stopReading();

    void buttonItemClick_Play();
    void buttonItemClick_Forward();
    void buttonItemClick_Next();
    void buttonItemClick_Continue();
    void updatePageButtons();
    void windowDidResize();

    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;
    void componentInputNumberDidValueChanged(ComponentInputNumber* input) override;
    void componentInputNumberDidFinishEditing(ComponentInputNumber* input) override;
    void ttsManangerWillSpeak(ZQTTSManager* manager, const std::shared_ptr<TPDFSelection>& selection) override;
    bool ttsManangerDidFinishSpeech(ZQTTSManager* manager) override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    // The parts, for the tests and the screenshots.
    ComponentButton* playButton() const { return m_playButton; }
    ComponentButton* nextButton() const { return m_nextButton; }
    ComponentButton* forwardButton() const { return m_forwardButton; }
    ComponentSelect* languageSelectButton() const { return m_languageSelectButton; }
    ComponentSlider* speedSlider() const { return m_speedSlider; }
    ComponentInputNumber* speedInputNumber() const { return m_speedInputNumber; }
    ComponentCheckBox* continuousCheckBox() const { return m_continuousCheckBox; }
    const QList<QVariantMap>& voiceArrays() const { return m_voiceArrays; }
    int64_t currentPageIndex() const { return m_currentPageIndex; }
    bool isChangePage() const { return m_isChangePage; }
    std::shared_ptr<TPDFSelection> pdfSelection() const { return m_pdfSelection; }
    // The icon the play button shows: "ZQImageViewTTSPlay" or "ZQImageViewTTSPause".
    QString playIconName() const { return m_playIconName; }

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpContent();
    void setSpeaking(bool speaking);
    void setPlayIcon(const QString& name);
    void setSpeedControlsEnabled(bool enabled);
    void applyVoiceAndRate();
    // The voice of the document's language (its catalog's tag), else the user's default.
    QString voiceForDocument() const;
    void selectVoice(const QString& voice);
    // Tells the user when reading could not start because nothing could be heard.
    void sayWhyNotSpeaking();
    void setRate(float rate);
    void clearHighlights();
    void observePageChanges();

    QLabel* m_titleLabel = nullptr;
    ComponentButton* m_nextButton = nullptr;
    ComponentButton* m_forwardButton = nullptr;
    ComponentButton* m_playButton = nullptr;
    QFrame* m_lineBox = nullptr;
    QLabel* m_languageLabel = nullptr;
    ComponentSelect* m_languageSelectButton = nullptr;
    QFrame* m_containerBox = nullptr;
    QLabel* m_speedLabel = nullptr;
    ComponentSlider* m_speedSlider = nullptr;
    ComponentInputNumber* m_speedInputNumber = nullptr;
    ComponentCheckBox* m_continuousCheckBox = nullptr;
    std::shared_ptr<TPDFSelection> m_pdfSelection;
    int64_t m_currentPageIndex = 0;
    bool m_isChangePage = false;
    QList<QVariantMap> m_voiceArrays;
    QString m_playIconName;
    std::unique_ptr<orlo::ObserverToken> m_pageObserver;
};
