/*
 * Runs the read-aloud window: builds its controls, drives speech through the shared ZQTTSManager
 * and highlights in the PDF view what is being heard. Reading starts in readSelection() or
 * readPage(), which first push the voice and speed shown in the controls to the synthesizer and
 * the settings. The manager reports back through the delegate methods, and the finish report
 * decides whether another page follows. m_isChangePage tells that report that the controller
 * itself ended the speech; m_currentPageIndex holds the page being read, apart from where the view
 * has scrolled. Closing the window stops the speech and lets go of the view.
 */
#include "speech/ZQTTSWindowController.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"
#include "speech/ZQSpeechSynthesizer.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "theme/ComponentLibrary.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"
#include "view/TPDFView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Speeds are shown as a ratio of this rate in words per minute. The slider spans 0.6 to 5.0, which
// is 105 to 875 words per minute; the span must stay the maximum less the minimum, 5.0 - 0.6 =
// 4.4.
constexpr double kBaseRate = 175.0;
constexpr double kMinRatio = 0.6;
constexpr double kMaxRatio = 5.0;
constexpr double kRatioSpan = 4.4;

// The window's four icons, drawn: previous page, play, pause, next page.
QImage ttsIcon(const QString& name)
{
    QImage icon(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x59, 0x5f, 0x6b));
    // Points from `left` to `right` at half height; the play and page icons share it.
    const auto triangle = [&](double left, double right) {
        QPainterPath path;
        path.moveTo(left, 8);
        path.lineTo(right, 16);
        path.lineTo(left, 24);
        path.closeSubpath();
        painter.drawPath(path);
    };
    if (name == QLatin1String("ZQImageViewTTSPlay")) {
        triangle(11, 24);
    } else if (name == QLatin1String("ZQImageViewTTSPause")) {
        painter.drawRoundedRect(QRectF(10, 8, 4, 16), 1, 1);
        painter.drawRoundedRect(QRectF(18, 8, 4, 16), 1, 1);
    } else if (name == QLatin1String("ZQImageViewTTSNext")) {
        triangle(9, 20);
        painter.drawRect(QRectF(20, 8, 3, 16));
    } else {
        // Any other name gets the previous-page icon, which is the next-page icon mirrored: x
        // becomes 32 - x, so the bar at 20 to 23 lands at 9 to 12 and the triangle's tip moves
        // from 20 to 12.
        painter.translate(32, 0);
        painter.scale(-1, 1);
        triangle(9, 20);
        painter.drawRect(QRectF(20, 8, 3, 16));
    }
    return icon;
}

std::shared_ptr<ComponentButtonProperty> iconButton(const QString& icon)
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::xs, ComponentState::normal, false,
                                                     true, false, false, std::nullopt, ttsIcon(icon), false, QString());
}

QString ratioText(double ratio)
{
    // One decimal, so a ratio of 5 reads "5.0"; the slider keeps the finer value.
    return QString::number(ratio, 'f', 1);
}

}  // namespace

ZQTTSWindowController& ZQTTSWindowController::shared()
{
    // Built on first use and not deleted, like the manager it talks to.
    static ZQTTSWindowController* own = new ZQTTSWindowController;
    return *own;
}

ZQTTSWindowController::ZQTTSWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQTTSWindowController::~ZQTTSWindowController()
{
    // The manager holds a plain pointer, which would dangle after this object is gone. Another
    // delegate set in the meantime is left alone.
    if (ZQTTSManager::shared().delegate == this)
        ZQTTSManager::shared().delegate = nullptr;
}

// Looks the locale up in a fixed table by exact match, so "en_US" is found but "en-US" is not. A
// locale outside the table is shown as its own identifier, which keeps the voice usable in the
// menu.
QString ZQTTSWindowController::voiceDisplayName(const QString& locale)
{
    static const std::pair<const char*, const char*> names[] = {
        {"ar_SA", "Arabic (Saudi Arabia)"}, {"cs_CZ", "Czech (Czech republic)"}, {"da_DK", "Danish (Denmark)"},
        {"de_DE", "German (Germany)"},      {"el_GR", "Greek (Greece)"},          {"en_AU", "English (Australia)"},
        {"en_GB", "English (UK)"},          {"en_IE", "English (Ireland)"},       {"en_US", "English"},
        {"en_ZA", "English (South Africa)"}, {"es_ES", "Spanish (Spain)"},        {"es_MX", "Spanish (Mexico)"},
        {"fi_FI", "Finnish (Finland)"},     {"fr_CA", "French (Canada)"},         {"fr_FR", "French (France)"},
        {"he_IL", "Hebrew"},                {"hi_IN", "Hindi (India)"},           {"hu_HU", "Hungarian (Hungary)"},
        {"id_ID", "Indonesian (Indonesia)"}, {"it_IT", "Italian (Italy)"},        {"ja_JP", "日本語"},
        {"ko_KR", "Korean (South Korea)"},  {"nl_BE", "Dutch (Belgium)"},         {"nl_NL", "Dutch (Netherlands)"},
        {"nb_NO", "Norwegian (Norway)"},    {"pl_PL", "Polish (Poland)"},         {"pt_BR", "Portuguese (Brazil)"},
        {"pt_PT", "Portuguese (Portugal)"}, {"ro_RO", "Romanian (Romania)"},      {"ru_RU", "Russian (Russia)"},
        {"sk_SK", "Slovakia (Slovakia)"},   {"sv_SE", "Swedish (Sweden)"},        {"th_TH", "Thai (Thailand)"},
        {"tr_TR", "Turkish (Turkey)"},      {"zh_CN", "简体中文"},                {"zh_HK", "繁體中文 (香港)"},
        {"zh_TW", "繁體中文 (台灣)"},       {"en_IN", "English"},
    };
    for (const auto& [id, name] : names)
        if (locale == QLatin1String(id))
            return QString::fromUtf8(name);
    return locale;
}

// Maps the slider's 0 to 1 linearly onto the ratio and holds anything outside at the ends.
// Position 0.5 gives 0.6 + 4.4 * 0.5 = 2.8; -1 gives 0.6 and 2 gives 5.0.
double ZQTTSWindowController::ratioForSliderPosition(double position)
{
    return position > 1 ? kMaxRatio : kMinRatio + kRatioSpan * std::max(position, 0.0);
}

double ZQTTSWindowController::sliderPositionForRatio(double ratio)
{
    return ratio > kMaxRatio ? 1.0 : (std::max(ratio, kMinRatio) - kMinRatio) / kRatioSpan;
}

QWidget* ZQTTSWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    window->setObjectName(QStringLiteral("ZQTTSWindowController"));
    // Lets eventFilter() see the window's resize, show and close events.
    window->installEventFilter(this);
    return window;
}

void ZQTTSWindowController::windowDidLoad()
{
    // The content comes first, because everything after it uses the controls it creates.
    setUpContent();
    ZQNBaseWindowController::windowDidLoad();
    setSpeedControlsEnabled(true);
    // The controls start from the synthesizer's rate, which the manager loaded from the settings.
    // At 350 words per minute the field reads "2.0" and the slider stands at 1.4 / 4.4, about
    // 0.32.
    const double rate = ZQTTSManager::shared().speechSynthesizer()->rate();
    m_speedInputNumber->properties()->text = ratioText(rate / kBaseRate);
    m_speedInputNumber->reloadData();
    m_speedSlider->properties()->percent = sliderPositionForRatio(rate / kBaseRate);
    m_speedSlider->reloadData();
    // From here on word and finish reports reach this window. A single delegate is held, so this
    // replaces whichever was set.
    ZQTTSManager::shared().delegate = this;
    m_continuousCheckBox->properties()->checkboxType =
        ZQTTSManager::shared().isContinue ? componentCheckboxType::selected : componentCheckboxType::unselected;
    m_continuousCheckBox->reloadData();
}

void ZQTTSWindowController::setUpContent()
{
    // Holds because loadWindow() creates a ZQBaseWindow; a different window type there would break
    // this cast.
    auto* window = static_cast<ZQBaseWindow*>(this->window());
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ttsContent"));
    window->setContentView(content);
    ComponentLibrary* library = ComponentLibrary::shared();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    m_titleLabel = new QLabel;
    m_titleLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-m-medium")));
    top->addWidget(m_titleLabel, 1);
    // Makes one icon button, adds it to the top row and ties it to a member function. The order of
    // the three calls below is the order on screen.
    const auto button = [&](const char* icon, void (ZQTTSWindowController::*action)()) {
        auto* made = new ComponentButton;
        made->setProperties(iconButton(QString::fromLatin1(icon)));
        made->setFixedSize(28, 28);
        made->setTarget(this, [this, action](ComponentButton*) { (this->*action)(); });
        top->addWidget(made);
        return made;
    };
    m_forwardButton = button("ZQImageViewTTSForward", &ZQTTSWindowController::buttonItemClick_Forward);
    m_playButton = button("ZQImageViewTTSPlay", &ZQTTSWindowController::buttonItemClick_Play);
    m_nextButton = button("ZQImageViewTTSNext", &ZQTTSWindowController::buttonItemClick_Next);
    // Must name the icon the play button was just made with; setPlayIcon() keeps the two together
    // afterwards.
    m_playIconName = QStringLiteral("ZQImageViewTTSPlay");
    m_playButton->setToolTip(appLocalizedString(QStringLiteral("Play")));
    column->addLayout(top);

    m_lineBox = new QFrame;
    m_lineBox->setFixedHeight(1);
    m_lineBox->setAutoFillBackground(true);
    column->addWidget(m_lineBox);

    m_containerBox = new QFrame;
    m_containerBox->setAutoFillBackground(true);
    auto* grid = new QGridLayout(m_containerBox);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    m_languageLabel = new QLabel;
    m_speedLabel = new QLabel;
    for (QLabel* label : {m_languageLabel, m_speedLabel})
        label->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));

    m_languageSelectButton = new ComponentSelect;
    m_languageSelectButton->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt, std::nullopt, false,
        std::nullopt, std::nullopt, std::nullopt));
    m_languageSelectButton->setMinimumWidth(240);
    m_languageSelectButton->setFixedHeight(28);
    // Only voices the menu can name, so that a menu index is an index of this list.
    for (const ZQSpeechVoice& voice : ZQSpeechSynthesizer::availableVoices())
        if (!voice.localeIdentifier.isEmpty() && !voice.name.isEmpty())
            m_voiceArrays.append({{QStringLiteral("voiceType"), voice.identifier},
                                  {QStringLiteral("voiceName"), voiceDisplayName(voice.localeIdentifier)},
                                  {QStringLiteral("name"), voice.name}});
    // Sorted by the name shown, and before the menu is built from the list. The sort is stable, so
    // voices of one locale stay in the engine's order.
    std::stable_sort(m_voiceArrays.begin(), m_voiceArrays.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("voiceName")).toString() < b.value(QStringLiteral("voiceName")).toString();
    });
    MenuItems items;
    // One item per voice in the same order, with no separators or headings: applyVoiceAndRate()
    // uses the menu's index directly in m_voiceArrays. An item reads like "German
    // (Germany)(name)".
    for (const QVariantMap& entry : std::as_const(m_voiceArrays))
        items.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            entry.value(QStringLiteral("voiceName")).toString() + QLatin1Char('(') + entry.value(QStringLiteral("name")).toString() +
                QLatin1Char(')'),
            QString(), QVariant()));
    m_languageSelectButton->updateMenuItemsArr(items);
    m_languageSelectButton->delegate = this;
    // Needs the menu filled first, since it selects by index.
    selectVoice(ZQTTSManager::shared().speechSynthesizer()->voice());

    m_speedSlider = new ComponentSlider;
    m_speedSlider->setProperties(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, false, 1.0));
    m_speedSlider->delegate = this;
    m_speedSlider->setFixedHeight(20);
    m_speedSlider->setMinimumWidth(150);
    m_speedInputNumber = new ComponentInputNumber;
    // The 1.0 shown here is a starting text; windowDidLoad() replaces it with the real ratio.
    m_speedInputNumber->setProperties(std::make_shared<ComponentInputNumberProperty>(
        ComponentTextAlignment::left, ComponentSize::s, ComponentState::normal, false, false, false, false, std::nullopt, false,
        std::nullopt, 0, 5, ratioText(1.0), false, inputNumberValueType::decimal, true));
    m_speedInputNumber->delegate = this;
    m_speedInputNumber->setFixedSize(80, 28);

    grid->addWidget(m_languageLabel, 0, 0);
    grid->addWidget(m_languageSelectButton, 0, 1, 1, 2);
    grid->addWidget(m_speedLabel, 1, 0);
    grid->addWidget(m_speedSlider, 1, 1);
    grid->addWidget(m_speedInputNumber, 1, 2);
    grid->setColumnStretch(1, 1);
    column->addWidget(m_containerBox);

    m_continuousCheckBox = new ComponentCheckBox;
    m_continuousCheckBox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, appLocalizedString(QStringLiteral("Continuous Reading")),
        componentCheckboxType::unselected));
    m_continuousCheckBox->setFixedHeight(22);
    m_continuousCheckBox->configProperty(true);
    // The click goes through the manager's setting; the box is not asked for its state.
    m_continuousCheckBox->setTarget(this, [this](ComponentCheckBox*) { buttonItemClick_Continue(); });
    column->addWidget(m_continuousCheckBox);
    column->addStretch();
    window->resize(420, 220);
}

void ZQTTSWindowController::updateUIThemeColor()
{
    // The controls below do not exist until the window has been loaded.
    if (!isWindowLoaded())
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    // A plain widget paints its palette's Window colour only when it fills its own background, so
    // both are set.
    const auto fill = [](QWidget* widget, const QColor& colour) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    };
    fill(window(), library->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    fill(m_containerBox, library->getComponentColorFromKey(QStringLiteral("colorBg/layout-low")));
    fill(m_lineBox, library->getComponentColorFromKey(QStringLiteral("colorBorder/divider")));
    const auto ink = [](QLabel* label, const QColor& colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    };
    ink(m_titleLabel, library->getComponentColorFromKey(QStringLiteral("colorText/1")));
    ink(m_languageLabel, library->getComponentColorFromKey(QStringLiteral("comp-form/colorText-label")));
    ink(m_speedLabel, library->getComponentColorFromKey(QStringLiteral("comp-form/colorText-label")));
    // The component controls are reloaded after a theme change instead of being given a palette
    // here.
    m_languageSelectButton->reloadData();
    m_speedSlider->reloadData();
    m_speedInputNumber->reloadData();
    m_continuousCheckBox->reloadData();
}

void ZQTTSWindowController::updateUILanguage()
{
    // Without a loaded window there are no labels to set.
    if (!isWindowLoaded())
        return;
    const QString title = appLocalizedString(QStringLiteral("TTS"));
    window()->setWindowTitle(title);
    m_titleLabel->setText(title);
    m_languageLabel->setText(appLocalizedString(QStringLiteral("Language")) + QLatin1Char(':'));
    m_speedLabel->setText(appLocalizedString(QStringLiteral("Speed")) + QLatin1Char(':'));
    m_nextButton->setToolTip(appLocalizedString(QStringLiteral("Next Page")));
    m_forwardButton->setToolTip(appLocalizedString(QStringLiteral("Previous Page")));
    ZQSpeechSynthesizer* synthesizer = ZQTTSManager::shared().speechSynthesizer();
    // The tooltip names what a click would do. A paused speech has isSpeaking() false, so it falls
    // to the second test.
    if (synthesizer->isSpeaking())
        m_playButton->setToolTip(appLocalizedString(QStringLiteral("Pause")));
    else if (ZQTTSManager::shared().isPaused)
        m_playButton->setToolTip(appLocalizedString(QStringLiteral("Play")));
    // The check mark stays what the setting says.
    m_continuousCheckBox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, appLocalizedString(QStringLiteral("Continuous Reading")),
        ZQTTSManager::shared().isContinue ? componentCheckboxType::selected : componentCheckboxType::unselected));
    m_continuousCheckBox->configProperty(true);
    m_continuousCheckBox->reloadData();
}

void ZQTTSWindowController::observePageChanges()
{
    // Dropped before the check, so that without a view no observation of an earlier one is kept.
    m_pageObserver.reset();
    if (!pdfView)
        return;
    // The callback may run after this object is gone; the guarded pointer is null by then.
    const QPointer<ZQTTSWindowController> self(this);
    m_pageObserver = std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFViewPageChangedNotification), static_cast<TPDFView*>(pdfView.data()), [self](const orlo::Notification&) {
            if (self)
                self->updatePageButtons();
        }));
}

// The voice for the document's language. With no view, no document, or a language no voice speaks,
// the string is empty and the default voice is taken.
QString ZQTTSWindowController::voiceForDocument() const
{
    const std::shared_ptr<TPDFDocument> document = pdfView ? pdfView->document() : nullptr;
    const QString voice = document ? ZQSpeechSynthesizer::voiceForLanguage(document->language()) : QString();
    return voice.isEmpty() ? ZQSpeechSynthesizer::defaultVoice() : voice;
}

// Moves the menu to the entry with this voice identifier; the synthesizer is not touched. A voice
// that is not in the menu, such as one listed without a name, leaves the menu as it was.
void ZQTTSWindowController::selectVoice(const QString& voice)
{
    for (qsizetype at = 0; at < m_voiceArrays.size(); ++at)
        if (m_voiceArrays[at].value(QStringLiteral("voiceType")).toString() == voice) {
            m_languageSelectButton->selectItemAtIndex(int(at), false);
            return;
        }
}

void ZQTTSWindowController::showWindow()
{
    QWidget* shown = window();
    // Each document is read in its own language, or else the user's; a voice picked in the
    // menu holds while the window reads this document.
    const QString voice = voiceForDocument();
    // The menu follows only when the engine took the voice; otherwise it would show one that is
    // not in use. Nothing is stored here: applyVoiceAndRate() does that when reading starts.
    if (ZQTTSManager::shared().speechSynthesizer()->setVoice(voice))
        selectVoice(voice);
    observePageChanges();
    shown->show();
    shown->raise();
    shown->activateWindow();
    // Centres the window over the one holding the PDF view. Over a centre of (800, 500), a 420 by
    // 220 window goes to (590, 390).
    if (QWidget* over = pdfView ? pdfView->window() : nullptr; over && over != shown)
        shown->move(over->geometry().center() - QPoint(shown->width() / 2, shown->height() / 2));
    // A value left over from an earlier stop would make the first page's natural end look like a
    // page change, and continuous reading would not go on.
    m_isChangePage = false;
    updatePageButtons();
}

// Lets the page buttons work only while speech is heard and the view has a page in that direction,
// in line with the isSpeaking() test in both click handlers. Paused or idle, both are disabled.
// Called again whenever the view changes page.
void ZQTTSWindowController::updatePageButtons()
{
    if (!isWindowLoaded())
        return;
    const bool speaking = ZQTTSManager::shared().speechSynthesizer()->isSpeaking();
    m_nextButton->properties()->isDisabled = !(pdfView && pdfView->canGoToNextPage() && speaking);
    m_forwardButton->properties()->isDisabled = !(pdfView && pdfView->canGoToPreviousPage() && speaking);
    m_nextButton->reloadData();
    m_forwardButton->reloadData();
}

void ZQTTSWindowController::setPlayIcon(const QString& name)
{
    m_playIconName = name;
    m_playButton->properties()->icon = ttsIcon(name);
    m_playButton->reloadData();
    // The tooltip tells what a click will do, so the pause icon goes with "Pause".
    m_playButton->setToolTip(appLocalizedString(name == QLatin1String("ZQImageViewTTSPause") ? QStringLiteral("Pause") : QStringLiteral("Play")));
}

void ZQTTSWindowController::setSpeedControlsEnabled(bool enabled)
{
    m_speedSlider->properties()->isDisabled = !enabled;
    m_speedSlider->reloadData();
    m_speedInputNumber->properties()->isDisabled = !enabled;
    m_speedInputNumber->reloadData();
}

// Puts the window in its speaking or idle look. Speed is locked while speaking; the language menu
// stays open, since picking a voice there restarts the reading. Changes the controls alone, not
// the speech, and needs a loaded window.
void ZQTTSWindowController::setSpeaking(bool speaking)
{
    setSpeedControlsEnabled(!speaking);
    setPlayIcon(speaking ? QStringLiteral("ZQImageViewTTSPause") : QStringLiteral("ZQImageViewTTSPlay"));
}

// Sets and stores the rate together, so that the manager finds the same value when it is next
// constructed. Takes words per minute, not a ratio.
void ZQTTSWindowController::setRate(float rate)
{
    ZQTTSManager::shared().speechSynthesizer()->setRate(rate);
    orlo::SettingsStore::standard().setValue(ZQTTSManager::kSpeechSpeedKey, rate);
}

// Hands the voice and speed shown in the controls to the synthesizer and the settings. Both read
// methods call it before speaking, which is how a choice made while idle takes effect.
void ZQTTSWindowController::applyVoiceAndRate()
{
    // Called for its effect: the window has to be loaded before its controls are read.
    window();
    const int index = m_languageSelectButton->indexOfSelect();
    // With nothing selected the index falls outside the list, and the synthesizer keeps its voice.
    if (index >= 0 && index < m_voiceArrays.size()) {
        const QString voice = m_voiceArrays[index].value(QStringLiteral("voiceType")).toString();
        // Stored only once the engine has accepted it, so the settings do not get a voice it
        // refused.
        if (ZQTTSManager::shared().speechSynthesizer()->setVoice(voice))
            orlo::SettingsStore::standard().setValue(ZQTTSManager::kLanguageKey, voice);
    }
    // The slider decides the rate, not the text field, so a reading always starts within 105 to
    // 875 words per minute.
    setRate(float(kBaseRate * ratioForSliderPosition(m_speedSlider->properties()->percent)));
}

void ZQTTSWindowController::readSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    ZQTTSManager& manager = ZQTTSManager::shared();
    ZQSpeechSynthesizer* synthesizer = manager.speechSynthesizer();
    // A paused speech has to be stopped too, and isSpeaking() is false for it.
    if (synthesizer->isSpeaking() || manager.isPaused) {
        manager.isPaused = false;
        // Set before the stop, so that the finish report of a page being read is not taken for its
        // natural end, which could start the next page.
        m_isChangePage = true;
        synthesizer->stopSpeaking();
    }
    m_pdfSelection = selection;
    // Clears the view's own selection; m_pdfSelection still holds what is read.
    if (pdfView)
        pdfView->setCurrentSelection(nullptr);
    applyVoiceAndRate();
    // Shows the pause icon only if speech really started; a selection without text leaves the
    // window idle.
    setSpeaking(manager.speakSelection(selection));
    sayWhyNotSpeaking();
}

// Reads one page from its beginning. Speech still going on is stopped inside the manager's
// speak(), so a caller that interrupts a page sets m_isChangePage first. Does not move the view or
// m_currentPageIndex; callers keep those in step.
void ZQTTSWindowController::readPage(const std::shared_ptr<TPDFPage>& page)
{
    applyVoiceAndRate();
    setSpeaking(ZQTTSManager::shared().speakPage(page));
    sayWhyNotSpeaking();
}

// Tells the user about a missing audio output and about nothing else: an empty text or an engine
// that cannot start brings no message.
void ZQTTSWindowController::sayWhyNotSpeaking()
{
    if (ZQTTSManager::shared().speechSynthesizer()->startFailure() == ZQSpeechSynthesizer::StartFailure::noAudioOutput)
        showToast(QStringLiteral("There is no audio output to read aloud on. Connect speakers or headphones, or choose an output in the system's sound settings, and try again."));
}

void ZQTTSWindowController::clearHighlights()
{
    if (pdfView)
        pdfView->setHighlightedSelections({});
}

void ZQTTSWindowController::buttonItemClick_Play()
{
    window();
    ZQTTSManager& manager = ZQTTSManager::shared();
    ZQSpeechSynthesizer* synthesizer = manager.speechSynthesizer();
    // Tested first, because a paused speech also has isSpeaking() false and would otherwise be
    // started over instead of continued.
    if (manager.isPaused) {
        setSpeaking(true);
        manager.isPaused = false;
        synthesizer->continueSpeaking();
    } else if (synthesizer->isSpeaking()) {
        setSpeaking(false);
        // Takes the word's highlight away during the pause; the next word reported after resuming
        // sets it again.
        if (pdfView)
            pdfView->setHighlightedSelection(nullptr, false);
        manager.isPaused = true;
        synthesizer->pauseSpeaking();
    } else if (m_pdfSelection) {
        // The finish report keeps the selection when the audio output failed, so Play can try the
        // same selection again.
        readSelection(m_pdfSelection);
    } else if (pdfView && pdfView->document()) {
        // The page being read is remembered here, so that scrolling the view while listening does
        // not change which page comes next.
        m_currentPageIndex = pdfView->currentPageIndex();
        readPage(pdfView->currentPage());
    }
    // Last, as the buttons depend on the speaking state changed above.
    updatePageButtons();
}

void ZQTTSWindowController::buttonItemClick_Next()
{
    if (!ZQTTSManager::shared().speechSynthesizer()->isSpeaking() || !pdfView || !pdfView->document())
        return;
    const auto count = int64_t(pdfView->document()->pageCount());
    // Held at the last page: in a document of 10 pages, index 9 gives min(10, 9) = 9, and that
    // page is read again from its start.
    const int64_t index = std::min(m_currentPageIndex + 1, count - 1);
    m_currentPageIndex = index;
    const std::shared_ptr<TPDFPage> page = pdfView->document()->pageAtIndex(uint64_t(index));
    pdfView->goToPage(page);
    // readPage() ends the old page's speech. Without this flag its finish report could count as a
    // natural end: going from index 3 to 4 with continuous reading on, it would move on to 5.
    m_isChangePage = true;
    readPage(page);
}

void ZQTTSWindowController::buttonItemClick_Forward()
{
    if (!ZQTTSManager::shared().speechSynthesizer()->isSpeaking() || !pdfView || !pdfView->document())
        return;
    // Signed arithmetic matters here: from index 0 the step gives -1, which is raised to 0. An
    // unsigned index would wrap to a huge number.
    const int64_t index = std::max<int64_t>(m_currentPageIndex - 1, 0);
    m_currentPageIndex = index;
    const std::shared_ptr<TPDFPage> page = pdfView->document()->pageAtIndex(uint64_t(index));
    pdfView->goToPage(page);
    // Marks the coming finish report as a page change, as in buttonItemClick_Next().
    m_isChangePage = true;
    readPage(page);
}

void ZQTTSWindowController::buttonItemClick_Continue()
{
    ZQTTSManager& manager = ZQTTSManager::shared();
    // The manager's value is what counts. It is looked at when a page ends, so a change made in
    // the middle of a page already applies to that page's end.
    manager.isContinue = !manager.isContinue;
    orlo::SettingsStore::standard().setValue(ZQTTSManager::kIsContinueKey, manager.isContinue);
}

void ZQTTSWindowController::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty>)
{
    // While idle or paused nothing restarts; applyVoiceAndRate() picks the choice up when a
    // reading next starts.
    if (select != m_languageSelectButton || !ZQTTSManager::shared().speechSynthesizer()->isSpeaking())
        return;
    m_isChangePage = true;
    if (m_pdfSelection) {
        // Starts the selection over from its beginning, as a speech always does, with the voice
        // now chosen in the menu.
        readSelection(m_pdfSelection);
    } else if (pdfView && pdfView->document() && m_currentPageIndex < int64_t(pdfView->document()->pageCount()) - 1) {
        readPage(pdfView->document()->pageAtIndex(uint64_t(m_currentPageIndex)));
    }
}

void ZQTTSWindowController::componentSliderDidUpdate(ComponentSlider* slider)
{
    if (slider != m_speedSlider)
        return;
    // Position 0.5 gives ratio 2.8: the field shows "2.8" and the rate becomes 490 words per
    // minute.
    const double ratio = ratioForSliderPosition(slider->properties()->percent);
    m_speedInputNumber->properties()->text = ratioText(ratio);
    m_speedInputNumber->reloadData();
    setRate(float(kBaseRate * ratio));
}

void ZQTTSWindowController::componentInputNumberDidValueChanged(ComponentInputNumber* input)
{
    if (input != m_speedInputNumber)
        return;
    bool valid = false;
    const QString text = input->properties()->text;
    // The empty test must come first, as front() needs a character. Empty text, a leading space or
    // text that is no number leaves `valid` false.
    const double value = text.isEmpty() || text.front().isSpace() ? 0 : text.toDouble(&valid);
    // Without a valid number the slider and the rate both go to normal speed; the typed text is
    // left as it is. "2" moves the slider to about 0.32 and sets 350 words per minute.
    m_speedSlider->properties()->percent = valid ? sliderPositionForRatio(value) : sliderPositionForRatio(1.0);
    m_speedSlider->reloadData();
    setRate(float(valid ? kBaseRate * value : kBaseRate));
}

void ZQTTSWindowController::componentInputNumberDidFinishEditing(ComponentInputNumber* input)
{
    // The end of editing takes the same path as a change, so the final text is what applies.
    componentInputNumberDidValueChanged(input);
}

void ZQTTSWindowController::ttsManangerWillSpeak(ZQTTSManager*, const std::shared_ptr<TPDFSelection>& selection)
{
    // Gets one word when a page is read and the whole selection when a selection is read; each
    // call replaces the highlight before it.
    if (pdfView)
        pdfView->setHighlightedSelection(selection, false);
}

bool ZQTTSWindowController::ttsManangerDidFinishSpeech(ZQTTSManager*)
{
    // The output went away while speaking: stopped, and the user told, whatever came next.
    if (ZQTTSManager::shared().speechSynthesizer()->startFailure() == ZQSpeechSynthesizer::StartFailure::noAudioOutput) {
        // This branch returns before the reset at the end of the method, so the flag is cleared
        // here.
        m_isChangePage = false;
        clearHighlights();
        setSpeaking(false);
        sayWhyNotSpeaking();
        return true;
    }
    // A selection has no next page: ended or stopped, it is forgotten and the window goes idle,
    // whatever continuous reading says.
    if (m_pdfSelection) {
        m_pdfSelection = nullptr;
        clearHighlights();
        setSpeaking(false);
        return true;
    }
    bool answer = true;
    // When the flag is set the controller ended this speech itself, and the code that did so looks
    // after the controls.
    if (!m_isChangePage) {
        const auto count = pdfView && pdfView->document() ? int64_t(pdfView->document()->pageCount()) : 0;
        // With 10 pages, index 8 goes on to 9, the last; at index 9 the test is 10 < 10 and
        // reading ends. Without a document the count is 0.
        if (ZQTTSManager::shared().isContinue && m_currentPageIndex + 1 < count) {
            ++m_currentPageIndex;
            const std::shared_ptr<TPDFPage> page = pdfView->document()->pageAtIndex(uint64_t(m_currentPageIndex));
            pdfView->goToPage(page);
            m_isChangePage = false;
            // Starts the next speech from within the finish report of the last one. A page without
            // text starts nothing, so no further report comes and continuous reading ends there
            // with the window idle.
            readPage(page);
            answer = false;
        } else {
            clearHighlights();
            setSpeaking(false);
        }
    }
    // The flag covers a single finish report; left set, it would hide the natural end of the next
    // page.
    m_isChangePage = false;
    return answer;
}

// Ends any reading and lets go of the selection, the view and the page observer. Play then has
// nothing to read until pdfView is set again. Harmless to call when nothing is spoken.
void ZQTTSWindowController::stopReading()
{
    ZQTTSManager& manager = ZQTTSManager::shared();
    ZQSpeechSynthesizer* synthesizer = manager.speechSynthesizer();
    if (synthesizer->isSpeaking() || manager.isPaused) {
        // Set before the stop, or continuous reading could answer the finish report by starting
        // the next page.
        m_isChangePage = true;
        manager.isPaused = false;
        synthesizer->stopSpeaking();
        if (isWindowLoaded())
            setSpeaking(false);
        // Has to come before pdfView is cleared, or the highlight would stay in the view.
        clearHighlights();
    }
    m_pdfSelection = nullptr;
    pdfView = nullptr;
    m_pageObserver.reset();
}

// Works the slider's position out again from the synthesizer's rate, so the handle stands for the
// speed in use at the new width.
void ZQTTSWindowController::windowDidResize()
{
    // The slider lays its track out when it is reloaded.
    m_speedSlider->properties()->percent = sliderPositionForRatio(ZQTTSManager::shared().speechSynthesizer()->rate() / kBaseRate);
    m_speedSlider->reloadData();
}

bool ZQTTSWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the window handles the event. The zero timer waits for the event
    // loop, when the new size is in place, and is dropped if this object goes first.
    // isWindowLoaded() is asked before window(), since events can arrive while the window is still
    // being made.
    if (isWindowLoaded() && watched == window() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &ZQTTSWindowController::windowDidResize);
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::Close) {
        // Reading stops before the callback runs, so its receiver finds no speech going on and
        // pdfView already null.
        stopReading();
        if (closeWindowCallback)
            closeWindowCallback(true);
    }
    // The event is passed on to the base class, so the close and the resize still take their
    // course there.
    return ZQNBaseWindowController::eventFilter(watched, event);
}
