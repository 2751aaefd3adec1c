#pragma once

#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputNumber.h"
#include "inputs/ComponentSlider.h"
#include "selects/ComponentSelect.h"
#include "widgets/base/BaseXibView.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <functional>
#include <memory>
#include <optional>

class ComponentButton;
class ComponentCheckBox;
class ComponentDivider;
class ComponentRadio;
class QPushButton;

// The panes of the settings window. Each pane is built in code, hears the appearance and
// language notifications through its base, and reads and writes the shared SettingsManager.

// General: appearance, author, the defaults, the recent list, language, warnings, keychain and
// fonts.
class SettingsGeneralView : public ZQWindowContentBaseView,
                            public ComponentInputDelegate,
                            public ComponentInputNumberDelegate,
                            public ComponentSelectDelegate {
    Q_OBJECT
public:
    // The app's launch-at-login switch, asked off the GUI thread (it writes the autostart entry).
    struct LoginItem {
        std::function<bool()> isEnabled;
        std::function<bool(bool)> setEnabled;
    };
    static void setLoginItem(LoginItem item);
    static LoginItem loginItem();

    void setUp();
    void reloadData();
    void updateUIThemeColor() override;
    void refreshAppearanceInfo();
    // Takes the author input's text as the author.
    void close();

    void appearanceAction(QPushButton* sender);
    void defaultSettingAction(ComponentCheckBox* sender);
    void appLaunchForLoginAction();
    void savePWClicked(ComponentRadio* sender);
    void checkboxAction(ComponentCheckBox* sender);
    void resetWarningAction(ComponentButton* sender);

    void componentInputDidEndEditing(ComponentInput* inputView) override;
    void componentInputNumberDidValueChanged(ComponentInputNumber* inputNumber) override;
    void componentSelectDidSelectWithView(ComponentSelect* view, std::shared_ptr<ComponentMenuitemProperty> item) override;

    // The row texts of the language list, in the order of the language numbers.
    static QStringList languageItemTexts();

    QLabel* appearanceLabel = nullptr;
    QPushButton* lightButton = nullptr;
    QPushButton* darkButton = nullptr;
    QPushButton* autoButton = nullptr;
    QLabel* lightLabel = nullptr;
    QLabel* darkLabel = nullptr;
    QLabel* autoLabel = nullptr;
    QLabel* authorLabel = nullptr;
    ComponentInput* authorInputView = nullptr;
    QLabel* defaultSettingLabel = nullptr;
    ComponentCheckBox* defaultPDFViewerCheckbox = nullptr;
    ComponentCheckBox* appLaunchForLoginCheckBox = nullptr;
    ComponentCheckBox* reopenFileCheckBox = nullptr;
    ComponentCheckBox* autosaveCheckBox = nullptr;
    ComponentInputNumber* autosaveInputNumberView = nullptr;
    QLabel* autosaveLabel = nullptr;
    QLabel* filelistLabel = nullptr;
    ComponentInputNumber* filelistInputNumberView = nullptr;
    QLabel* filelistSubLabel = nullptr;
    QLabel* languageLabel = nullptr;
    ComponentSelect* languageSelectView = nullptr;
    ComponentDivider* sepDividerView = nullptr;
    QLabel* resetWarningLabel = nullptr;
    ComponentButton* resetWarningButton = nullptr;
    QLabel* savePasswordLabel = nullptr;
    ComponentRadio* savePWAskRadio = nullptr;
    ComponentRadio* savePWAlwaysRadio = nullptr;
    ComponentRadio* savePWNeverRadio = nullptr;
    QLabel* fontLabel = nullptr;
    ComponentCheckBox* embedFontsCheckbox = nullptr;

protected:
    explicit SettingsGeneralView(QWidget* parent = nullptr);
    void initContentView() override;
    // A click on the pane's background takes the focus from the field being edited, which ends
    // the author's editing.
    void mousePressEvent(QMouseEvent* event) override;
    friend class ZQWindowContentBaseView;

private:
    // Shows the login item's state once the background read returns.
    void readLoginItem();
};

// Page Display: the layout, zoom and left panel a document opens with, the properties panel,
// highlights and automatic scrolling.
class SettingsDisplayView : public ZQWindowContentBaseView,
                            public ComponentSelectDelegate,
                            public ComponentSliderDelegate {
    Q_OBJECT
public:
    void setTitleUI();
    void reloadData();
    void updateUIThemeColor() override { setTitleUI(); }
    void updateUILanguage() override;

    void leftSidePanelAction(ComponentRadio* sender);
    void propertyPanelAction(ComponentCheckBox* sender);
    void highlightAction(ComponentCheckBox* sender);

    void componentSelectDidSelectWithView(ComponentSelect* view, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSliderDidUpdate(ComponentSlider* slider) override;
    void componentSliderDidUpdateFinish(ComponentSlider* slider) override;

    static QStringList layoutItemTexts();
    static QStringList zoomItemTexts();

    QLabel* layoutZoomLabel = nullptr;
    QLabel* layoutLabel = nullptr;
    ComponentSelect* layoutSelectView = nullptr;
    QLabel* zoomLabel = nullptr;
    ComponentSelect* zoomSelectView = nullptr;
    QLabel* leftSideLabel = nullptr;
    ComponentRadio* defaultOpenRadio = nullptr;
    ComponentRadio* remeberLastRadio = nullptr;
    ComponentRadio* hideLeftSideRadio = nullptr;
    ComponentRadio* prioritizeOutlineRadio = nullptr;
    ComponentSelect* defaultOpenSelectView = nullptr;
    QLabel* propertyPanelLabel = nullptr;
    ComponentCheckBox* autoExpandPropertyPanelCheckbox = nullptr;
    ComponentCheckBox* showQuickCheckbox = nullptr;
    QLabel* highlightLabel = nullptr;
    ComponentCheckBox* highlightLinkCheckbox = nullptr;
    ComponentCheckBox* highlightFormCheckbox = nullptr;
    QLabel* autoScrolllabel = nullptr;
    QLabel* timeLabel = nullptr;
    ComponentSlider* autoTimeSlider = nullptr;
    ComponentSelect* autoTimeSelect = nullptr;
    QLabel* timeValueLabel = nullptr;
    QLabel* jumpSpaceLabel = nullptr;
    ComponentSlider* jumpSpaceSlider = nullptr;
    ComponentSelect* jumpSpaceSelect = nullptr;
    QLabel* jumpSpaceValueLabel = nullptr;

protected:
    explicit SettingsDisplayView(QWidget* parent = nullptr);
    void initContentView() override;
    friend class ZQWindowContentBaseView;

private:
    void setUpControls();
};

// Scanned document: one switch for the scanned-document toolbar.
class SettingsScannedView : public ZQWindowContentBaseView {
    Q_OBJECT
public:
    void setUp();
    void reloadData();
    void checkboxAction();
    void updateUIThemeColor() override { setUp(); }
    void updateUILanguage() override { setUp(); }

    ComponentCheckBox* scannedCheckbox = nullptr;

protected:
    explicit SettingsScannedView(QWidget* parent = nullptr);
    void initContentView() override;
    friend class ZQWindowContentBaseView;
};

// The five identity fields of the user's contact profile, which fill and sign keeps: the pane
// reads and writes them through this, which the app supplies where it opens the window.
struct SettingsIdentityFields {
    QString fullName;
    QString headName;
    QString organizeName;
    QString organizePart;
    QString email;
};
struct SettingsIdentityProfile {
    std::function<SettingsIdentityFields()> read;
    // Stores the fields and saves the profile.
    std::function<void(const SettingsIdentityFields&)> write;
    // The signed-in member's full name (empty when the account has none); none when no member is
    // signed in.
    std::function<std::optional<QString>()> signedInName;
};

// Identity: the login name and five fields of the contact profile.
class SettingsIdentityView : public ZQWindowContentBaseView, public ComponentInputDelegate {
    Q_OBJECT
public:
    static void setProfile(SettingsIdentityProfile profile);
    static SettingsIdentityProfile profile();
    // The name that stands for the user: the signed-in member's when the profile still holds the
    // system's full name, else the profile's, else "OrloPDF".
    static QString identityUserName();

    void setUp();
    void resetIdentity();
    void updateLanguage();
    void updateUILanguage() override { updateLanguage(); }
    void componentInputDidEndEditing(ComponentInput* inputView) override;

    QLabel* loginTitleLabel = nullptr;
    QLabel* loginLabel = nullptr;
    struct Row {
        QLabel* titleLabel = nullptr;
        ComponentInput* input = nullptr;
    };
    Row nameItemView, titleItemView, organizationNameItemView, organizationUnitItemView, emailItemView;

protected:
    explicit SettingsIdentityView(QWidget* parent = nullptr);
    void initContentView() override;
    void showEvent(QShowEvent* event) override;
    friend class ZQWindowContentBaseView;

private:
    void fillInputs();
};

// The trust lists the certificate pane switches and updates; the app plugs in its certificate
// manager.
class SettingsTrustLists {
public:
    enum class Kind { OATL, EUTL };
    // The server's word: a newer list was downloaded and recorded, or the recorded one is the
    // newest; or the user cancelled; or the update failed (no answer in time included).
    struct Answer {
        bool updated = false;
        bool current = false;
        bool cancelled = false;
        QString error;
    };
    virtual ~SettingsTrustLists() = default;
    // Reloads the recorded lists and asks the server for the newest when none is recorded.
    virtual void reloadCertificateInfo() = 0;
    // Trusts the recorded lists whose switch is on, and no others.
    virtual void applyTrustSettings() = 0;
    // Asks the server for the kind's newest list and downloads it when it is newer than the
    // recorded one; `progress` hears 0 to 1, `answer` runs once, on the main thread, within the
    // time limit.
    virtual void update(Kind kind, std::function<void(double)> progress, std::function<void(Answer)> answer) = 0;
    virtual void cancel() = 0;
};

// Trusted Certificate Management: two lists, each with its switch and "Update Now".
class SettingsCertificateView : public ZQWindowContentBaseView {
    Q_OBJECT
public:
    static void setTrustListsFactory(std::function<std::unique_ptr<SettingsTrustLists>()> factory);

    void configureViews();
    void reloadData();
    void checkboxAction(ComponentCheckBox* sender);
    void buttonClicked(ComponentButton* sender);
    void cancelDownload();
    void updateUIThemeColor() override { configureViews(); }
    void updateUILanguage() override { configureViews(); }

    SettingsTrustLists* certificateManager() const { return m_lists.get(); }
    // How long "Update Now" waits for the server's answer; tests shorten it.
    static int& timeLimitMs();
    bool isDownloading() const { return m_downloading; }

    QLabel* oatlLabel = nullptr;
    ComponentCheckBox* oatlCheckbox = nullptr;
    ComponentButton* oatlButton = nullptr;
    QLabel* eutlLabel = nullptr;
    ComponentCheckBox* eutlCheckbox = nullptr;
    ComponentButton* eutlButton = nullptr;
    QWidget* progressSheet = nullptr;

protected:
    explicit SettingsCertificateView(QWidget* parent = nullptr);
    void initContentView() override;
    friend class ZQWindowContentBaseView;

private:
    using Kind = SettingsTrustLists::Kind;
    void finished(ComponentButton* button, const SettingsTrustLists::Answer& answer);

    std::unique_ptr<SettingsTrustLists> m_lists;
    bool m_downloading = false;
    int m_generation = 0;
    QPointer<QProgressBar> m_progressBar;
};

// Asks a question through the app's prompts (tests script them); `answer` hears the index of the
// button chosen.
void settingsAlert(int style, const QString& message, const QStringList& buttons, std::function<void(int)> answer,
                   const QString& informative = {});
