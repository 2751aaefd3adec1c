/*
 * Builds the pane for two lists of trusted certificates: a checkbox records whether a list is
 * loaded, and a button fetches it now behind a progress sheet. The work goes to an object that a
 * replaceable factory makes when the pane is constructed. A download starts in buttonClicked and
 * ends in finished, by an answer or the time limit, or in cancelDownload. These share
 * m_downloading and m_generation, which tell a current answer from a late one. The boxes are set
 * from SettingsManager, not from their own clicks.
 */
#include "preferences/SettingsPanes.h"

#include "platform/DocumentPrompts.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsPaneParts.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Until the certificate manager is plugged in, no list is recorded and an update cannot reach a
// server: it says so instead of claiming success.
class NoTrustLists : public SettingsTrustLists {
public:
    void reloadCertificateInfo() override {}
    void applyTrustSettings() override {}
    void update(Kind, std::function<void(double)>, std::function<void(Answer)> answer) override
    {
        // This answers before update returns, so buttonClicked must have its sheet, flag and
        // generation in place before the call.
        answer(Answer{false, false, false, QStringLiteral("No trust list service is available.")});
    }
    void cancel() override {}
};

// A function-local static, set up on first use and returned by reference so that
// setTrustListsFactory can overwrite it.
std::function<std::unique_ptr<SettingsTrustLists>()>& factory()
{
    static std::function<std::unique_ptr<SettingsTrustLists>()> made = [] {
        return std::unique_ptr<SettingsTrustLists>(std::make_unique<NoTrustLists>());
    };
    return made;
}

struct Row {
    const char* label;
    const char* check;
};
constexpr Row kOATL{"Automatically update the OrloPDF Approved Trust List (OATL)",
                    "Load trusted certificates from the OrloPDF Approved Trust List (OATL)"};
constexpr Row kEUTL{"Automatically update the European Union Trusted List (EUTL)",
                    "Load trusted certificates from the European Union Trusted List (EUTL)"};

// The key is translated here, while buttons and informative must arrive translated. Callers read
// the number given to answer as a position in buttons, 0 being the first.
void informational(const char* key, const QStringList& buttons, std::function<void(int)> answer,
                   const QString& informative = {})
{
    settingsAlert(int(orlo::AlertRequest::Style::Informational), appLocalizedString(QString::fromLatin1(key)), buttons,
                  std::move(answer), informative);
}

}  // namespace

// Takes effect for panes built afterwards, since the constructor calls the factory once and keeps
// the result. An empty function puts the NoTrustLists default back.
void SettingsCertificateView::setTrustListsFactory(std::function<std::unique_ptr<SettingsTrustLists>()> made)
{
    factory() = made ? std::move(made) : [] { return std::unique_ptr<SettingsTrustLists>(std::make_unique<NoTrustLists>()); };
}

SettingsCertificateView::SettingsCertificateView(QWidget* parent)
    : ZQWindowContentBaseView(parent), m_lists(factory()())
{
    setObjectName(QStringLiteral("SettingsCertificateView"));
}

void SettingsCertificateView::initContentView()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    // The members come in by reference, so the widgets made here are the ones checkboxAction and
    // buttonClicked later compare their sender with.
    const auto row = [&](QLabel*& label, ComponentCheckBox*& box, ComponentButton*& button) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("trustListBox"));
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(16, 12, 16, 12);
        label = SettingsPaneParts::label(frame);
        label->setWordWrap(true);
        box = SettingsPaneParts::checkBox(frame, this, [this](ComponentCheckBox* s) { checkboxAction(s); });
        button = new ComponentButton(frame);
        button->setTarget(this, [this](ComponentButton* s) { buttonClicked(s); });
        grid->addWidget(label, 0, 0);
        grid->addWidget(button, 0, 1, Qt::AlignRight);
        grid->addWidget(box, 1, 0, 1, 2);
        column->addWidget(frame);
    };
    row(oatlLabel, oatlCheckbox, oatlButton);
    row(eutlLabel, eutlCheckbox, eutlButton);

    // The download sheet: its progress and its Cancel.
    progressSheet = new QFrame(this);
    auto* sheet = new QHBoxLayout(progressSheet);
    auto* bar = new QProgressBar(progressSheet);
    bar->setRange(0, 1000);
    m_progressBar = bar;
    auto* cancel = new ComponentButton(progressSheet);
    SettingsPaneParts::applyButton(cancel, SettingsPaneParts::buttonRecord(componentButtonType::default_, ComponentSize::s,
                                                          appLocalizedString(QStringLiteral("Cancel"))));
    cancel->setTarget(this, [this](ComponentButton*) { cancelDownload(); });
    sheet->addWidget(bar, 1);
    sheet->addWidget(cancel);
    progressSheet->hide();
    column->addWidget(progressSheet);
    column->addStretch();
    configureViews();
}

// Sets colours, fonts, texts and check marks on existing widgets, so it can run again after a
// change of theme or language. It does nothing while oatlLabel is null.
void SettingsCertificateView::configureViews()
{
    if (!oatlLabel)
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    const qreal radius = library->numberFromKey(QStringLiteral("radius/xs")).value_or(4);
    // The object name in the selector keeps the border off the labels inside, because a QLabel is
    // itself a QFrame. HexArgb carries the alpha of the theme colours along, which a plain name()
    // would drop.
    setStyleSheet(QStringLiteral("QFrame#trustListBox { background: %1; border: 1px solid %2; border-radius: %3px; }")
                      .arg(library->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")).name(QColor::HexArgb),
                           library->getComponentColorFromKey(QStringLiteral("colorBorder/divider")).name(QColor::HexArgb))
                      .arg(radius));
    const QColor color = library->getComponentColorFromKey(QStringLiteral("colorText/1"));
    const QFont font = library->getFontFromKey(QStringLiteral("mac/body-m-bold"));
    const SettingsManager& settings = SettingsManager::sharedInstance();
    const struct {
        QLabel* label;
        ComponentCheckBox* box;
        ComponentButton* button;
        const Row& texts;
        bool on;
    } rows[] = {
        {oatlLabel, oatlCheckbox, oatlButton, kOATL, settings.loadOATLCertificates},
        {eutlLabel, eutlCheckbox, eutlButton, kEUTL, settings.loadEUTLCertificates},
    };
    for (const auto& r : rows) {
        SettingsPaneParts::styleLabel(r.label, appLocalizedString(QString::fromLatin1(r.texts.label)), color, font);
        SettingsPaneParts::setCheck(r.box, r.texts.check, r.on, 568);
        SettingsPaneParts::applyButton(r.button, SettingsPaneParts::buttonRecord(componentButtonType::primary, ComponentSize::s,
                                                                appLocalizedString(QStringLiteral("Update Now"))));
    }
}

void SettingsCertificateView::reloadData()
{
    m_lists->reloadCertificateInfo();
    const SettingsManager& settings = SettingsManager::sharedInstance();
    SettingsPaneParts::setOn(oatlCheckbox, settings.loadOATLCertificates);
    SettingsPaneParts::setOn(eutlCheckbox, settings.loadEUTLCertificates);
}

void SettingsCertificateView::checkboxAction(ComponentCheckBox* sender)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    const bool on = SettingsPaneParts::isOn(sender);
    // One test picks both the field and the key, so memory and store change together: ticking the
    // OATL box sets loadOATLCertificates to true and writes true under kOATLKey.
    if (sender == oatlCheckbox || sender == eutlCheckbox) {
        const bool oatl = sender == oatlCheckbox;
        (oatl ? settings.loadOATLCertificates : settings.loadEUTLCertificates) = on;
        orlo::SettingsStore::standard().setValue(oatl ? SettingsManager::kOATLKey : SettingsManager::kEUTLKey, on);
        orlo::SettingsStore::standard().synchronize();
    }
    // Comes after the setting is recorded, so an implementation that reads the settings finds the
    // new value.
    m_lists->applyTrustSettings();
    reloadData();
}

// Runs one download at a time for both lists: a press during a download is dropped, and both
// buttons stay disabled until finished or cancelDownload enables them.
void SettingsCertificateView::buttonClicked(ComponentButton* sender)
{
    if ((sender != oatlButton && sender != eutlButton) || m_downloading)
        return;
    const Kind kind = sender == oatlButton ? Kind::OATL : Kind::EUTL;
    // The sheet stays up, with its Cancel, until the server's answer (or the time limit) is in.
    m_downloading = true;
    if (m_progressBar)
        m_progressBar->setValue(0);
    progressSheet->show();
    oatlButton->setEnabled(false);
    eutlButton->setEnabled(false);
    // If download 1 is cancelled and download 2 started, m_downloading is true again, but an
    // answer or timer that holds 1 no longer matches m_generation and is ignored.
    const int generation = ++m_generation;
    QPointer<SettingsCertificateView> self(this);
    QPointer<ComponentButton> button(sender);
    // An answer that comes after a cancel or after the time limit belongs to no sheet any more.
    const auto current = [self, generation] { return self && self->m_downloading && self->m_generation == generation; };
    // The timer is not stopped when an answer comes; it fires and finds current() false. With the
    // pane as its context object it is dropped when the pane is destroyed, so plain this can be
    // used inside.
    QTimer::singleShot(timeLimitMs(), this, [this, current, button] {
        if (!current())
            return;
        m_lists->cancel();
        finished(button, SettingsTrustLists::Answer{false, false, false, QStringLiteral("The server did not answer in time.")});
    });
    m_lists->update(
        kind,
        [self, current](double fraction) {
            // The bar counts from 0 to 1000, so 0.25 gives 250, and a stray 1.7 is held at 1000.
            if (current() && self->m_progressBar)
                self->m_progressBar->setValue(int(std::clamp(fraction, 0.0, 1.0) * 1000));
        },
        [self, button, current](SettingsTrustLists::Answer answer) {
            if (current())
                self->finished(button, answer);
        });
}

// In milliseconds, and returned by reference so that it can be changed; a new value counts from
// the next download.
int& SettingsCertificateView::timeLimitMs()
{
    static int limit = 60000;
    return limit;
}

// Takes the sheet down whatever the outcome. m_downloading is cleared before an alert is raised,
// or Retry would be stopped by the guard in buttonClicked.
void SettingsCertificateView::finished(ComponentButton* button, const SettingsTrustLists::Answer& answer)
{
    const bool wasDownloading = m_downloading;
    m_downloading = false;
    progressSheet->hide();
    oatlButton->setEnabled(true);
    eutlButton->setEnabled(true);
    if (!wasDownloading || answer.cancelled)
        return;
    QPointer<SettingsCertificateView> self(this);
    if (answer.error.isEmpty()) {
        informational("Trusted certificate lists updated successfully!", {appLocalizedString(QStringLiteral("OK"))},
                      [self](int) {
                          if (self)
                              self->reloadData();
                      });
        return;
    }
    QPointer<ComponentButton> pressed(button);
    // Why, in the user's words: the update's reason is a key of the string tables.
    informational("Update Failed", {appLocalizedString(QStringLiteral("Retry")), appLocalizedString(QStringLiteral("OK"))},
                  [self, pressed](int choice) {
                      // Retry is the first button, hence 0. It goes through buttonClicked again
                      // and so gets a new generation and a full time limit, provided pane and
                      // button still exist.
                      if (choice == 0 && self && pressed)
                          self->buttonClicked(pressed);
                  },
                  appLocalizedString(answer.error));
}

// Once the flag is cleared, an answer that still arrives fails the current() test, so a cancelled
// download raises no alert.
void SettingsCertificateView::cancelDownload()
{
    if (!m_downloading)
        return;
    m_lists->cancel();
    m_downloading = false;
    if (m_progressBar)
        m_progressBar->setValue(0);
    progressSheet->hide();
    oatlButton->setEnabled(true);
    eutlButton->setEnabled(true);
}
