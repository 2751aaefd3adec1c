#pragma once

#include "signatures/digitalid/DSignatureApperanceManager.h"
#include "signatures/digitalid/DSignatureConstants.h"
#include "signatures/digitalid/ZQDSignatureManager.h"

#include "widgets/base/ZQNBaseWindowController.h"

#include "feedback/FeedbackParts.h"
#include "platform/NotificationCenter.h"
#include "signature/TPDFSignatureConfig.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class TPDFSignatureCertificate;
class TPDFSignatureWidgetAnnotation;
class CDSignatureDrawViewController;
class DSignatureDetailsViewController;
class PDFCertExportAccessoryView;
class ZQNSignatureConfigureOptionsView;
class ZQNSignatureTipCommonView;

// The frame every step of the wizard shares: a heading, a line under it, a close icon and a
// row of buttons at the bottom.
class DSignatureStepView : public QWidget {
    Q_OBJECT
public:
    explicit DSignatureStepView(QWidget* parent = nullptr);
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QPushButton* closeButton = nullptr;
    // The step's own content goes here, above the buttons.
    QVBoxLayout* body = nullptr;
    QHBoxLayout* buttons = nullptr;
    QPushButton* addButton(const QString& title, bool primary = false);
};

// The list of the user's digital IDs: choosing one to sign with, or (isFileList) confirming the
// one just imported from a file.
class DSignatureFileListViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit DSignatureFileListViewController(QWidget* parent = nullptr);
    ~DSignatureFileListViewController() override;

    bool isFileList() const { return m_isFileList; }
    void setIsFileList(bool isFileList);
    // Reads the store again; the first ID becomes the chosen one.
    void reloadData();
    void refreshSelectedState();
    // Chooses the row (its radio card).
    void chooseRow(int row);
    // Hands the row's certificate to `viewCertDetailBlock`; nothing when the ID does not open.
    void showDetails(int row);

    ZQDSignatureModelPtr currentModel;
    QList<ZQDSignatureModelPtr> signatureArrays;
    std::function<void(DSignatureFileListViewController*, DSignatureActionType)> actionBlock;
    // Shows a certificate's details; true for an ID kept in a file.
    std::function<void(DSignatureFileListViewController*, const std::shared_ptr<TPDFSignatureCertificate>&, bool)>
        viewCertDetailBlock;

    ZQNSignatureTipCommonView* tipsView = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* createButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* continueButton = nullptr;
    ComponentSpinner* progressIndicator = nullptr;
    QList<ZQNSignatureConfigureOptionsView*> rows;

    // The row texts of an ID.
    static QString rowTitle(const ZQDSignatureModel& model);
    static QString rowSubtitle(const ZQDSignatureModel& model);

private:
    void report(DSignatureActionType action);
    void showRowMenu(int row, const QPoint& globalPos);
    bool m_isFileList = false;
    QVBoxLayout* m_rowsLayout = nullptr;
    orlo::ObserverToken m_startToken, m_finishToken;
};

// The choice between importing a digital-ID file and making a new digital ID.
class DSignatureCreateViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit DSignatureCreateViewController(QWidget* parent = nullptr);
    // Hides Previous Step when true.
    void setIsCreatDS(bool isCreatDS);
    // The chosen card, none before a choice.
    std::optional<CDSignatureCreatType> creatType;
    void choose(CDSignatureCreatType type);
    ZQNSignatureConfigureOptionsView* fromFileCard = nullptr;
    ZQNSignatureConfigureOptionsView* createCard = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* continueButton = nullptr;
    std::function<void(DSignatureCreateViewController*, DSignatureActionType)> actionBlock;
};

// The import of a PKCS#12 file: its path and its password, checked before it is added.
class DSignatureFromFileViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit DSignatureFromFileViewController(QWidget* parent = nullptr);
    QLineEdit* pathTextField = nullptr;
    QLineEdit* passwordTextField = nullptr;
    QLabel* errorLabel = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* continueButton = nullptr;
    std::function<void(DSignatureFromFileViewController*, DSignatureActionType)> actionBlock;
    // Checks the file and password and adds the file to the store; true when it was added.
    bool continueAction();
    // The dialogue that picks the file; tests replace it.
    std::function<QString(QWidget*)> chooseFile;
};

// Where a new digital ID goes: a file, or the keychain (the NSS database), which is offered only
// when there is a database.
class DSignatureSaveTypeViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit DSignatureSaveTypeViewController(QWidget* parent = nullptr);
    CDSignatureSaveType saveType = CDSignatureSaveType::file;
    // Marks the card of a file or the keychain; other values change nothing.
    void setSaveType(CDSignatureSaveType type);
    // Shows the keychain card when the NSS database is there; without it a file is chosen.
    void refreshKeychain();
    ZQNSignatureConfigureOptionsView* fileCard = nullptr;
    ZQNSignatureConfigureOptionsView* keychainCard = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* continueButton = nullptr;
    std::function<void(DSignatureSaveTypeViewController*, DSignatureActionType, CDSignatureSaveType)> actionBlock;
};

// The identity of a new self-signed digital ID: name, organisation, unit, e-mail address,
// country or region and purpose.
class DSignatureCreateInfoViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit DSignatureCreateInfoViewController(QWidget* parent = nullptr);
    // The whole text is an address with a top-level domain of two to four letters.
    static bool isValidEmail(const QString& text);
    // The subject: "CN", "emailAddress", and "C", "O", "OU" when given.
    QVariantMap subject() const;
    void updateContinue();
    QLineEdit* nameTextField = nullptr;
    QLineEdit* organizationTextField = nullptr;
    QLineEdit* unitTextField = nullptr;
    QLineEdit* emailTextField = nullptr;
    QComboBox* countryPopup = nullptr;
    QComboBox* purposePopup = nullptr;
    QLabel* errorLabel = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* continueButton = nullptr;
    // The two-letter codes behind the country entries.
    QStringList codes;
    std::function<void(DSignatureCreateInfoViewController*, DSignatureActionType, const QVariantMap&, int)> actionBlock;
};

// Where the file of a new self-signed digital ID goes and the password that protects its key.
class DSignatureSaveFolderViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit DSignatureSaveFolderViewController(QWidget* parent = nullptr);
    // Takes a chosen folder: the path becomes a free file in it named after `fileName` (the name
    // the user typed for the ID; "Untitled" without one), ending in .p12 (or .pfx).
    void chooseFolder(const QString& folder, const QString& extension = QStringLiteral("p12"));
    QString fileName;
    // Runs the folder panel with a fresh format accessory and takes the folder chosen.
    void browseAction();
    // Checks the passwords and the folder and reports confirm; false when refused.
    bool continueAction();
    QLineEdit* fileInputView = nullptr;
    QLineEdit* passwordInputView = nullptr;
    QLineEdit* confirmPasswordInputView = nullptr;
    QLabel* errorLabel = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* continueButton = nullptr;
    // The folder panel with the accessory that chooses p12 or pfx; tests replace it.
    std::function<QString(QWidget*, PDFCertExportAccessoryView&)> chooseFolderPanel;
    std::function<void(DSignatureSaveFolderViewController*, DSignatureActionType, const QVariantMap&)> actionBlock;
};

// Signing with the chosen ID: its name, the preview of the appearance in the wizard's field and
// the password of a file ID, checked against the file before the step reports.
class DSignatureCertifyDetailViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit DSignatureCertifyDetailViewController(QWidget* parent = nullptr);
    void setCert(ZQDSignatureModelPtr cert);
    void setSignatureWidget(std::shared_ptr<TPDFSignatureWidgetAnnotation> widget);
    // Builds `config` from the ID and the standard appearance and redraws the preview.
    void buildConfig();
    // Checks the password and reports confirm; false when the password is refused.
    bool continueAction();
    // Refills the appearance list from the store and chooses the current one (by tag, else the
    // first of the same name, else the first).
    void reloadAppearances();
    // The default appearance can be neither edited nor deleted.
    void setCurrentAppearance(DSignatureAppearancePtr appearance);

    ZQDSignatureModelPtr cert;
    DSignatureAppearancePtr appearanceData;
    QComboBox* appearancePopup = nullptr;
    QPushButton* addAppearanceButton = nullptr;
    QPushButton* editAppearanceButton = nullptr;
    QPushButton* deleteAppearanceButton = nullptr;
    std::shared_ptr<TPDFSignatureWidgetAnnotation> signatureWidget;
    TPDFSignatureConfig config;
    bool isLock = false;
    QLabel* signAsLabel = nullptr;
    QLabel* drawImageView = nullptr;
    QLineEdit* reasonTextField = nullptr;
    QLineEdit* locationTextField = nullptr;
    QLineEdit* passwordTextField = nullptr;
    QLabel* passwordLabel = nullptr;
    QLabel* errorLabel = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* continueButton = nullptr;
    std::function<void(DSignatureCertifyDetailViewController*, DSignatureActionType, const TPDFSignatureConfig&,
                       const QString&, bool)>
        actionBlock;
};

// Designing an appearance: its name, what it draws beside the lines (the digital ID's name, a
// typed text, a picture from a file, or nothing), which lines it shows, with or without their
// labels and the logo, previewed in the wizard's field.
class CDSignatureCertificateCustomViewController : public DSignatureStepView {
    Q_OBJECT
public:
    explicit CDSignatureCertificateCustomViewController(QWidget* parent = nullptr);
    // A new appearance (from the default one) or a copy of the given one to edit.
    void startWith(DSignatureAppearancePtr appearance, bool isCreat);
    // The appearance as the controls set it.
    DSignatureAppearancePtr currentAppearance() const;
    // Refuses an empty name and one another appearance has; reports confirm otherwise.
    bool saveAction();
    void updatePreview();

    bool isCreat = true;
    DSignatureAppearancePtr appearanceData;
    ZQDSignatureModelPtr cert;
    std::shared_ptr<TPDFSignatureWidgetAnnotation> signatureWidget;
    // The kind of what the appearance draws beside its lines.
    CDSignatureCustomType customType() const;
    void setCustomType(CDSignatureCustomType type);
    // Opens the drawing sheet; a drawing with an area replaces the earlier one.
    void showDrawButtonAction();

    QLabel* nameLabel = nullptr;
    QLineEdit* nameTextField = nullptr;
    // Text, Draw, Image and None, in the order of CDSignatureCustomType.
    QTabBar* selectTabsView = nullptr;
    QLineEdit* signTextField = nullptr;
    QPushButton* showDrawButton = nullptr;
    QPushButton* imageButton = nullptr;
    QPushButton* clearButton = nullptr;
    QList<QCheckBox*> lineChecks;
    // The reasons offered, "none" first.
    QComboBox* reasonPopup = nullptr;
    QLineEdit* locationTextField = nullptr;
    QCheckBox* drawKeyCheck = nullptr;
    QCheckBox* drawLogoCheck = nullptr;
    // The alignment of the text block: left, or right (isContentAlginLeft), one of them active.
    QLabel* directionLabel = nullptr;
    QToolButton* leftDirectionButton = nullptr;
    QToolButton* rightDirectionButton = nullptr;
    QLabel* drawImageView = nullptr;
    QLabel* errorLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* saveButton = nullptr;
    // The value a line of the key shows while the appearance is designed ("<your … here>"):
    // the ID's name and distinguished name, and a reason or location not chosen yet. The sign
    // step puts the real values in; empty for other keys.
    static QString placeholderFor(const QString& key);
    QImage chosenImage;
    QImage drawImage;
    CDSignatureDrawViewController* drawViewController = nullptr;
    // The picture dialogue; tests replace it.
    std::function<QString(QWidget*)> chooseImage;
    std::function<void(CDSignatureCertificateCustomViewController*, DSignatureActionType, DSignatureAppearancePtr)>
        actionBlock;
};

// The wizard: one window that shows one step at a time, goes from step to step on what each
// reports and hands the caller the digital ID and appearance to sign with.
class DSignatureConfigWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit DSignatureConfigWindowController(QObject* parent = nullptr);
    ~DSignatureConfigWindowController() override;

    DSignatureViewType viewType() const { return m_viewType; }
    void setViewType(DSignatureViewType type);
    // The window height of a step.
    static int heightForViewType(DSignatureViewType type);

    void windowDidLoad() override;
    // Ends the wizard as cancelled.
    void closeAction();

    DSignatureFileListViewController* fileListVC = nullptr;
    QPointer<DSignatureCertifyDetailViewController> certifyDetailVC;
    DSignatureCreateViewController* createVC = nullptr;
    DSignatureFromFileViewController* fromFileVC = nullptr;
    DSignatureSaveTypeViewController* saveTypeVC = nullptr;
    DSignatureCreateInfoViewController* createInfoVC = nullptr;
    DSignatureSaveFolderViewController* saveFolderTypeVC = nullptr;
    CDSignatureCertificateCustomViewController* certificateCustomVC = nullptr;
    // The certificate viewer "View Details" opened last, while it is open.
    QPointer<DSignatureDetailsViewController> lastDetailsViewer;

    std::shared_ptr<TPDFSignatureWidgetAnnotation> appearanceWidget;
    bool isCreatDS = false;
    ZQDSignatureModelPtr cert;
    QVariantMap certDictionary;
    std::optional<int> certUsage;
    CDSignatureSaveType saveType = CDSignatureSaveType::none;
    std::function<void(DSignatureConfigWindowController*, DSignatureActionType)> actionBlock;
    // success, {"FilePathKey", "PassWordKey"}, the appearance, lock.
    std::function<void(bool, const QVariantMap&, const TPDFSignatureConfig&, bool)> complentionHandle;

protected:
    QWidget* loadWindow() override;

private:
    void setContendView(QWidget* view);
    void initCertifyDetailVC();
    void fileListAction(DSignatureActionType action);
    void createAction(DSignatureActionType action);
    void fromFileAction(DSignatureActionType action);
    void saveTypeAction(DSignatureActionType action, CDSignatureSaveType type);
    void createInfoAction(DSignatureActionType action, const QVariantMap& identity, int purpose);
    void saveFolderAction(DSignatureActionType action, const QVariantMap& data);
    void certificateCustomAction(DSignatureActionType action, const DSignatureAppearancePtr& appearance);
    // The appearance the next sign step starts with (after the customisation saved one).
    DSignatureAppearancePtr m_savedAppearance;
    void certifyDetailAction(DSignatureActionType action, const TPDFSignatureConfig& config, const QString& password,
                             bool lock);
    // Hands the caller the chosen ID: a file ID's own path and the typed password, a keychain
    // ID's transient export and its one-time password, which is removed once the caller returns.
    void handOver(const TPDFSignatureConfig& config, const QString& password, bool lock);
    // A new self-signed ID made in a transient file and imported into the NSS database.
    bool createKeyChainIdentity();
    void endWizard();
    // Ends the wizard on cancel, else goes to the step listed for the report; false for a
    // report that is not listed.
    bool route(DSignatureActionType action,
               std::initializer_list<std::pair<DSignatureActionType, DSignatureViewType>> steps);

    DSignatureViewType m_viewType = DSignatureViewType::none;
    QStackedLayout* m_contendBox = nullptr;
    bool m_ended = false;
};
