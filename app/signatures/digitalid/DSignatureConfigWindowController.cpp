/*
 * Runs the digital signature wizard: it picks, imports or creates a digital ID, designs how the
 * signature looks, and hands the chosen ID and appearance to the caller. Each step is a view that
 * reports a DSignatureActionType through its actionBlock; the window controller answers by showing
 * another step or ending. An existing ID goes from the list to the sign step and then handOver; a
 * new one passes through import or creation and returns to the list. The controller carries the
 * shared state between steps, chiefly the chosen cert, the identity and usage for a new ID, and
 * the last saved appearance.
 */
#include "signatures/digitalid/DSignatureConfigWindowController.h"

#include "signatures/digitalid/DSignatureSigning.h"
#include "signatures/digitalid/PDFCertExportAccessoryView.h"
#include "signatures/digitalid/ZQNssDatabase.h"
#include "signatures/document/CDSignatureDrawViewController.h"
#include "signatures/document/DSignatureDetailsViewController.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQNSignatureConfigureOptionsView.h"
#include "stamps/ZQNSignatureTipCommonView.h"
#include "tools/ZQAlertTool.h"
#include "widgets/base/ZQBaseWindow.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "platform/SettingsStore.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <tuple>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace {
QString tr_(const char* key) { return appLocalizedString(QString::fromUtf8(key)); }

// The width every step of the wizard shares.
constexpr int kWindowWidth = 600;

// Makes a step's red message line, hidden until a check fails. The steps set its text and show it,
// and hide it again when the user edits a field or a later attempt passes.
QLabel* errorLabelFor(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("errorLabel"));
    label->setStyleSheet(QStringLiteral("color: #e5484d;"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

// An option card without a details button.
ZQNSignatureConfigureOptionsView* optionCard(QWidget* parent, const QString& title, const QString& subtitle,
                                             std::function<void()> action)
{
    auto* card = BaseXibView::create<ZQNSignatureConfigureOptionsView>(parent);
    card->setMinimumHeight(64);
    card->titleLabel->setText(title);
    card->subtitleLabel->setText(subtitle);
    card->rightButton->hide();
    card->setRightButtonWidthConstraint(0);
    card->mouseDownAction = std::move(action);
    return card;
}

// Assigning state is paired with reloadData here and in refreshSelectedState; keep the two
// together, so that the card is refreshed after its state changes.
void setChosen(ZQNSignatureConfigureOptionsView* card, bool chosen)
{
    card->state = chosen ? ComponentState::pressed : ComponentState::normal;
    card->reloadData();
}

// The user's full name from the account database, when it has one.
QString fullUserName()
{
    // The pointer refers to storage owned by the C library that a later lookup may overwrite, so
    // the text is copied out at once and the entry is neither kept nor freed.
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_gecos)
        return QString();
    // The account field is a comma separated list whose first part is the full name: "Full
    // Name,Room 5,1234" gives "Full Name". An empty field gives an empty string, which leaves the
    // name field of a new ID blank.
    return QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

// The appearance as the kit draws it into the field, shown in the label at twice its size.
void drawPreview(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget, const TPDFSignatureConfig& config,
                 QLabel* view)
{
    if (!widget)
        return;
    // This changes the annotation itself, not a copy. The customise and sign steps are given the
    // same widget, so it holds whichever configuration was drawn last, and each step has to redraw
    // after a change.
    widget->signAppearanceConfig(config);
    const QRectF bounds = widget->bounds();
    if (bounds.isEmpty())
        return;
    // Two image pixels per unit of the field: a field of 200 by 80 gives an image of 400 by 160.
    // Drawing larger than the field keeps text legible when the result is fitted to the label.
    QImage image(QSize(int(bounds.width() * 2), int(bounds.height() * 2)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is scaled and turned into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps page space, where y grows upwards, onto the image, where y grows downwards. For
        // bounds at (10, 20) sized 200 by 80 the image is 160 high: the point (10, 20) lands at
        // (0, 160), bottom left, and (210, 100) lands at (400, 0), top right. The order of the
        // three calls matters, since each one works in the coordinates set up by those before it.
        painter.translate(0, image.height());
        painter.scale(2, -2);
        painter.translate(-bounds.left(), -bounds.top());
        widget->drawWithBox(0, &painter);
    }
    // Taking 8 pixels off each dimension leaves room for the label's border. The aspect ratio is
    // kept, so a narrow field is centred by the label's alignment and not stretched.
    view->setPixmap(QPixmap::fromImage(
        image.scaled(view->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The keyring did not take an ID's password: it is kept nowhere else, and asked for at signing.
void tellPasswordNotKept()
{
    ZQAlertTool::runModel(ZQAlertTool::Informational, tr_("The password of the digital ID could not be kept in the keyring."),
                          tr_("It is not stored anywhere else: you will be asked for it each time you sign with this "
                              "digital ID."),
                          {tr_("OK")});
}

// A file ID just added: its password is kept as "Save passwords in Keychain" says. Always has
// tried already; Ask asks first, as for a document's password; Never keeps it nowhere.
void keepPasswordAsSet(const QString& idPath, const QString& password, bool kept)
{
    // The argument kept tells whether the import already stored the password, so only the "always"
    // case reads it. Under "never" nothing is said, because the user chose not to store passwords.
    switch (ZQDSignatureManager::keyringChoice()) {
    case ZQDSignatureManager::KeyringChoice::always:
        if (!kept)
            tellPasswordNotKept();
        return;
    case ZQDSignatureManager::KeyringChoice::never:
        return;
    case ZQDSignatureManager::KeyringChoice::ask:
        break;
    }
    // The callback holds its own copies of the path and password, so it does not depend on
    // variables of the caller. The second message appears only when the user said yes and storing
    // failed; answering no stays silent.
    ZQAlertTool::runModel(ZQAlertTool::Informational, tr_("Remember Password?"),
                          tr_("Do you want to save the password of this digital ID in your keyring?"),
                          {tr_("Yes"), tr_("No")}, [idPath, password](int button) {
                              if (button == ZQAlertTool::kFirstButton
                                  && !ZQDSignatureManager::defaultManager().rememberPassword(idPath, password))
                                  tellPasswordNotKept();
                          });
}

QLineEdit* passwordField(QWidget* parent, const QString& placeholder)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(placeholder);
    return field;
}
}  // namespace

// --- the shared frame ---

DSignatureStepView::DSignatureStepView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 20);
    auto* head = new QHBoxLayout;
    titleLabel = new QLabel(this);
    QFont headFont = titleLabel->font();
    headFont.setBold(true);
    headFont.setPointSizeF(headFont.pointSizeF() + 2);
    titleLabel->setFont(headFont);
    closeButton = new QPushButton(QStringLiteral("✕"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setFlat(true);
    closeButton->setFixedSize(24, 24);
    head->addWidget(titleLabel, 1);
    head->addWidget(closeButton);
    column->addLayout(head);
    subTitleLabel = new QLabel(this);
    subTitleLabel->setWordWrap(true);
    column->addWidget(subTitleLabel);
    body = new QVBoxLayout;
    // The body takes all the spare height, which keeps the button row at the bottom when the
    // window is taller than the content.
    column->addLayout(body, 1);
    buttons = new QHBoxLayout;
    // The leading stretch pushes buttons added later to the right edge. A button inserted before
    // it, as the list step does at positions 0 and 1, stays at the left.
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// Buttons appear from left to right in the order of the calls, after the stretch. The click is
// left unconnected, so the caller wires the returned button.
QPushButton* DSignatureStepView::addButton(const QString& title, bool primary)
{
    auto* button = new QPushButton(title, this);
    button->setDefault(primary);
    buttons->addWidget(button);
    return button;
}

// --- the chooser ---

DSignatureFileListViewController::DSignatureFileListViewController(QWidget* parent) : DSignatureStepView(parent)
{
    tipsView = new ZQNSignatureTipCommonView(this);
    tipsView->setMinimumHeight(96);
    tipsView->textView()->setPlainText(
        tr_("A Digital ID is required to create a digital signature. The most secure Digital ID are issued by trusted "
            "Certificate authorities and are based on secure devices like smart card or token. Some are based on files.")
        + QStringLiteral("\n\n")
        + tr_("You can also create a new Digital ID, but they provide a low level of identity assurance."));
    tipsView->updateUI();
    body->addWidget(tipsView);
    // The spinner is driven by the load notifications observed below and stays hidden between
    // loads.
    progressIndicator = new ComponentSpinner(this);
    progressIndicator->setFixedSize(24, 24);
    progressIndicator->hide();
    body->addWidget(progressIndicator, 0, Qt::AlignHCenter);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(8);
    body->addLayout(m_rowsLayout);
    body->addStretch(1);
    updateButton = new QPushButton(tr_("Refresh"), this);
    createButton = new QPushButton(tr_("Configure New Digital ID"), this);
    buttons->insertWidget(0, updateButton);
    buttons->insertWidget(1, createButton);
    cancelButton = addButton(tr_("Cancel"));
    continueButton = addButton(tr_("Continue"), true);
    connect(closeButton, &QPushButton::clicked, this, [this] { report(DSignatureActionType::cancel); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { report(DSignatureActionType::cancel); });
    connect(continueButton, &QPushButton::clicked, this, [this] { report(DSignatureActionType::confirm); });
    connect(createButton, &QPushButton::clicked, this, [this] { report(DSignatureActionType::createNew); });
    // The click only asks for a load and reads no result. The rows are refilled when the finish
    // notification arrives.
    connect(updateButton, &QPushButton::clicked, this,
            [] { ZQDSignatureManager::defaultManager().loadAllKeyChainCertificates(); });
    auto& center = orlo::NotificationCenter::defaultCenter();
    // The observers hold a guarded pointer and not a bare this, so a notification delivered after
    // the view is gone finds null and does nothing.
    QPointer<DSignatureFileListViewController> self(this);
    // Continue is disabled while a load runs, so the user cannot confirm an entry that is about to
    // be replaced.
    m_startToken = center.addObserver(QStringLiteral("DSignatureDidStartLoadNotification"), nullptr,
                                      [self](const orlo::Notification&) {
                                          if (self) {
                                              self->progressIndicator->show();
                                              self->progressIndicator->startAnimation();
                                              self->continueButton->setEnabled(false);
                                          }
                                      });
    // Continue is not enabled directly here: reloadData does it, and only if the refreshed list
    // has an entry.
    m_finishToken = center.addObserver(QStringLiteral("DSignatureDidFinishLoadNotification"), nullptr,
                                       [self](const orlo::Notification&) {
                                           if (self) {
                                               self->progressIndicator->stopAnimation();
                                               self->progressIndicator->hide();
                                               self->reloadData();
                                           }
                                       });
    // Has to come last, since it sets texts on the widgets made above and fills the rows through
    // reloadData. From here on the view is usable in its normal choosing mode.
    setIsFileList(false);
}

DSignatureFileListViewController::~DSignatureFileListViewController() = default;

void DSignatureFileListViewController::report(DSignatureActionType action)
{
    if (actionBlock)
        actionBlock(this, action);
}

// One view serves two steps: choosing an ID to sign with, and confirming an ID taken from a file.
// In the second mode cancelButton reads "Previous Step" yet still reports cancel; fileListAction
// looks at isFileList and turns that into a return to the import step.
void DSignatureFileListViewController::setIsFileList(bool isFileList)
{
    m_isFileList = isFileList;
    titleLabel->setText(isFileList ? tr_("Add digital IDs from a file:") : tr_("Sign with a Digital ID"));
    subTitleLabel->setText(isFileList ? tr_("The following digital ID will be added to your list of digital ID that "
                                            "you can use for digitally signing:")
                                      : tr_("Choose the digital ID that you want to use for signing:"));
    tipsView->setVisible(!isFileList);
    cancelButton->setText(isFileList ? tr_("Previous Step") : tr_("Cancel"));
    createButton->setVisible(!isFileList);
    updateButton->setVisible(!isFileList);
    reloadData();
}

QString DSignatureFileListViewController::rowTitle(const ZQDSignatureModel& model)
{
    // An ID whose certificate could not be read is named by its file, never left blank.
    const QString name = model.name ? *model.name
                         : model.filePath ? QFileInfo(*model.filePath).completeBaseName()
                                          : QString();
    return name + (model.isFormKeyChain ? tr_("(Keychain Digital ID)") : tr_("(Digital ID file)"));
}

QString DSignatureFileListViewController::rowSubtitle(const ZQDSignatureModel& model)
{
    // An unknown expiry is shown as unknown, not as today.
    const QString expires = model.expiresDate ? model.expiresDate->toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"))
                                              : QStringLiteral("-");
    return tr_("Issued by:") + model.issusName.value_or(QString()) + QStringLiteral(",") + tr_("Expires")
        + QStringLiteral(":") + expires;
}

// Rebuilds the rows from the manager's current list and selects the first entry again, so an
// earlier choice does not survive a reload. Afterwards rows and signatureArrays have the same
// length and order, which the row numbers captured by the cards depend on.
void DSignatureFileListViewController::reloadData()
{
    signatureArrays = ZQDSignatureManager::defaultManager().signatures();
    // The confirming mode shows a single row, the first entry of the list.
    if (m_isFileList && signatureArrays.size() > 1)
        signatureArrays = signatureArrays.mid(0, 1);
    // Deleting a card also takes it out of m_rowsLayout, so the layout needs no separate clearing.
    qDeleteAll(rows);
    rows.clear();
    for (int row = 0; row < signatureArrays.size(); ++row) {
        const auto& model = signatureArrays[row];
        auto* card = BaseXibView::create<ZQNSignatureConfigureOptionsView>(this);
        card->setMinimumHeight(64);
        card->titleLabel->setText(rowTitle(*model));
        card->subtitleLabel->setText(rowSubtitle(*model));
        card->radioButton->setVisible(!m_isFileList);
        // "View Details" opens the ID's certificate in the viewer.
        card->rightButton->setTarget(this, [this, row](ComponentButton*) { showDetails(row); });
        // The card stores its row number and not the model. That holds because cards and
        // signatureArrays are replaced together, and the handlers still check the number against
        // the list.
        card->mouseDownAction = [this, row] { chooseRow(row); };
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(card, &QWidget::customContextMenuRequested, this,
                [this, row, card](const QPoint& at) { showRowMenu(row, card->mapToGlobal(at)); });
        m_rowsLayout->addWidget(card);
        // A child added to a parent that is already visible stays hidden until shown, which is the
        // case when a reload happens while the step is on screen.
        card->show();
        rows.append(card);
    }
    // With an empty list currentModel keeps its former value; the disabled Continue button is what
    // stops it from being reported.
    if (!signatureArrays.isEmpty())
        currentModel = signatureArrays.first();
    continueButton->setEnabled(!signatureArrays.isEmpty());
    refreshSelectedState();
}

// Opens the certificate of one row in the viewer. It prefers the certificate already held by the
// model, and otherwise opens the ID's file with the model's password. When neither yields a
// certificate, nothing is shown.
void DSignatureFileListViewController::showDetails(int row)
{
    if (row < 0 || row >= signatureArrays.size())
        return;
    const ZQDSignatureModel& model = *signatureArrays[row];
    std::shared_ptr<TPDFSignatureCertificate> certificate = model.certificate;
    if (!certificate && model.filePath)
        certificate = ZQDSignatureManager::privateKeyFromP12File(*model.filePath, model.password);
    // The last argument tells the viewer whether the ID is a file, so it is the reverse of
    // isFormKeyChain.
    if (certificate && viewCertDetailBlock)
        viewCertDetailBlock(this, certificate, !model.isFormKeyChain);
}

void DSignatureFileListViewController::chooseRow(int row)
{
    if (row < 0 || row >= signatureArrays.size())
        return;
    currentModel = signatureArrays[row];
    refreshSelectedState();
}

void DSignatureFileListViewController::refreshSelectedState()
{
    for (int row = 0; row < rows.size(); ++row) {
        // The pointers are compared, not their contents, so two IDs with the same name and issuer
        // are still told apart and just one card is marked.
        rows[row]->state = signatureArrays[row] == currentModel ? ComponentState::pressed : ComponentState::normal;
        rows[row]->reloadData();
    }
}

// Offers "Delete" for an ID kept as a file, and only while choosing. An ID from the keychain has
// no menu, and neither has the row in the confirming mode.
void DSignatureFileListViewController::showRowMenu(int row, const QPoint& globalPos)
{
    if (m_isFileList || row >= signatureArrays.size() || signatureArrays[row]->isFormKeyChain)
        return;
    // The path is copied before the menu opens. The action then needs neither the row number nor
    // the model, and both may be out of date once the list changes.
    const QString path = signatureArrays[row]->filePath.value_or(QString());
    QMenu menu;
    menu.addAction(tr_("Delete"), this, [this, path] {
        ZQDSignatureManager::defaultManager().removeSignatureCertPath(path);
        reloadData();
    });
    menu.exec(globalPos);
}

// --- the source choice ---

DSignatureCreateViewController::DSignatureCreateViewController(QWidget* parent) : DSignatureStepView(parent)
{
    titleLabel->setText(tr_("Configure a Digital ID for Signing"));
    subTitleLabel->setText(tr_("Select the type of Digital ID:"));
    // A click on a card only marks the choice; the step is left by Continue. Until the first click
    // creatType is empty and neither card is marked.
    fromFileCard = optionCard(this, tr_("Use a Digital ID from a File"),
                              tr_("Import an existing digital ID that you have obtained as a file"),
                              [this] { choose(CDSignatureCreatType::file); });
    createCard = optionCard(this, tr_("Create a New Digital ID"), tr_("Create your self-signed digital ID"),
                            [this] { choose(CDSignatureCreatType::create); });
    body->addWidget(fromFileCard);
    body->addWidget(createCard);
    body->addStretch(1);
    previousButton = addButton(tr_("Previous Step"));
    continueButton = addButton(tr_("Continue"), true);
    auto report = [this](DSignatureActionType action) {
        if (actionBlock)
            actionBlock(this, action);
    };
    connect(closeButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::cancel); });
    connect(previousButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::previousStep); });
    // Reported even when no card is chosen. The wizard's createAction makes that check and then
    // stays on this step.
    connect(continueButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::confirm); });
}

// When the wizard is opened just to create an ID, this is the first step, so there is no list to
// go back to and the button is hidden.
void DSignatureCreateViewController::setIsCreatDS(bool isCreatDS) { previousButton->setVisible(!isCreatDS); }

// Records the choice and redraws both cards, so that at most one is marked. The wizard reads
// creatType directly when Continue is reported.
void DSignatureCreateViewController::choose(CDSignatureCreatType type)
{
    creatType = type;
    setChosen(fromFileCard, type == CDSignatureCreatType::file);
    setChosen(createCard, type == CDSignatureCreatType::create);
}

// --- the import ---

DSignatureFromFileViewController::DSignatureFromFileViewController(QWidget* parent) : DSignatureStepView(parent)
{
    titleLabel->setText(tr_("Browse for a digital ID file"));
    subTitleLabel->setText(tr_("Digital ID files generally have a P12 extension and contain the public key file "
                               "(Certificate) and the associated private key file."));
    auto* pathRow = new QHBoxLayout;
    pathTextField = new QLineEdit(this);
    pathTextField->setObjectName(QStringLiteral("pathTextField"));
    browseButton = new QPushButton(tr_("Browse"), this);
    pathRow->addWidget(pathTextField, 1);
    pathRow->addWidget(browseButton);
    body->addLayout(pathRow);
    body->addWidget(new QLabel(tr_("Enter the Digital ID Password"), this));
    passwordTextField = passwordField(this, tr_("Please enter password"));
    body->addWidget(passwordTextField);
    errorLabel = errorLabelFor(this);
    body->addWidget(errorLabel);
    body->addStretch(1);
    previousButton = addButton(tr_("Previous Step"));
    continueButton = addButton(tr_("Continue"), true);
    // The file panel is held in a replaceable function, so the step can be driven without a
    // dialog. It returns an empty path on cancel, and browsing then leaves the field as it was.
    chooseFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, tr_("Find a Digital ID File"), QString(),
                                            QStringLiteral("PKCS#12 (*.p12 *.pfx)"));
    };
    auto report = [this](DSignatureActionType action) {
        if (actionBlock)
            actionBlock(this, action);
    };
    connect(closeButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::cancel); });
    connect(previousButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::previousStep); });
    // Continue goes through continueAction and not straight to report, as the import has to
    // succeed before the wizard moves on.
    connect(continueButton, &QPushButton::clicked, this, [this] { continueAction(); });
    connect(browseButton, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile ? chooseFile(this) : QString();
        if (!path.isEmpty())
            pathTextField->setText(path);
    });
    // textEdited fires for typing only, not for setText or clear, so the message stays until the
    // user really changes the password.
    connect(passwordTextField, &QLineEdit::textEdited, errorLabel, &QLabel::hide);
}

// Checks the file, tries the password, takes the file into the list, then settles where the
// password is kept, in that order. A failure shows a message, returns false and leaves the wizard
// on this step.
bool DSignatureFromFileViewController::continueAction()
{
    // Spaces around the path are dropped, as they easily come along when a path is pasted. The
    // password is taken exactly as typed, since a space may belong to it.
    const QString path = pathTextField->text().trimmed();
    const QString password = passwordTextField->text();
    auto fail = [this](const QString& message) {
        errorLabel->setText(message);
        errorLabel->show();
        return false;
    };
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(tr_("Failed to import the P12 file!"));
    // Opening the file is the password test. It comes before the import, so a wrong password adds
    // nothing to the list.
    if (!ZQDSignatureManager::privateKeyFromP12File(path, password))
        return fail(tr_("Password is incorrect. Please re-enter the password."));
    bool passwordKept = false;
    QString copied;
    if (!ZQDSignatureManager::defaultManager().moveP12DigitalFileWithFilePath(path, password, &passwordKept, &copied))
        return fail(tr_("Failed to import the P12 file!"));
    // Uses the path reported by the import and not the one typed, so the password is remembered
    // for the file that the list refers to.
    keepPasswordAsSet(copied, password, passwordKept);
    errorLabel->hide();
    // This view is reused for the whole life of the window, so without clearing, the password
    // would still be in the field when the step is shown again.
    passwordTextField->clear();
    if (actionBlock)
        actionBlock(this, DSignatureActionType::confirm);
    return true;
}

// --- where a new digital ID goes ---

DSignatureSaveTypeViewController::DSignatureSaveTypeViewController(QWidget* parent) : DSignatureStepView(parent)
{
    titleLabel->setText(tr_("Location to Save the Digital ID"));
    subTitleLabel->setText(tr_("Digital IDs are typically issued by trusted providers that assure the validity of the "
                               "identity. Self-signed digital ID may not provide the same level of assurance and may "
                               "not be accepted in some use cases.")
                           + QStringLiteral("\n\n")
                           + tr_("Consult with your recipients if this is an acceptable form of authentication."));
    fileCard = optionCard(this, tr_("Save to File"), tr_("Save the digital ID to a file in your computer"),
                          [this] { setSaveType(CDSignatureSaveType::file); });
    keychainCard = optionCard(this, tr_("Save to Keychain"),
                              tr_("Save the digital ID to the system's certificate database to be shared"),
                              [this] { setSaveType(CDSignatureSaveType::keychain); });
    fileCard->setObjectName(QStringLiteral("saveToFileView"));
    keychainCard->setObjectName(QStringLiteral("saveKeyChainView"));
    body->addWidget(fileCard);
    body->addWidget(keychainCard);
    body->addStretch(1);
    // Gives saveType a definite value and marks a card before the step can be confirmed. It needs
    // both cards, so it has to follow their creation.
    setSaveType(CDSignatureSaveType::file);
    refreshKeychain();
    previousButton = addButton(tr_("Previous Step"));
    continueButton = addButton(tr_("Continue"), true);
    auto report = [this](DSignatureActionType action) {
        if (actionBlock)
            actionBlock(this, action, saveType);
    };
    connect(closeButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::cancel); });
    connect(previousButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::previousStep); });
    connect(continueButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::confirm); });
}

// Values other than file and keychain are ignored, which keeps saveType in agreement with the
// marked card.
void DSignatureSaveTypeViewController::setSaveType(CDSignatureSaveType type)
{
    if (type != CDSignatureSaveType::file && type != CDSignatureSaveType::keychain)
        return;
    saveType = type;
    setChosen(fileCard, type == CDSignatureSaveType::file);
    setChosen(keychainCard, type == CDSignatureSaveType::keychain);
}

// The keychain card is offered only when a certificate database exists. If it does not, the choice
// falls back to file, since a hidden card must not stay selected. The wizard calls this each time
// the step is shown, so a database that has appeared or gone since is noticed.
void DSignatureSaveTypeViewController::refreshKeychain()
{
    const bool database = ZQNssDatabase().exists();
    keychainCard->setVisible(database);
    if (!database)
        setSaveType(CDSignatureSaveType::file);
}

// --- the identity of a new digital ID ---

DSignatureCreateInfoViewController::DSignatureCreateInfoViewController(QWidget* parent) : DSignatureStepView(parent)
{
    titleLabel->setText(tr_("Create a Self-signed Digital ID"));
    auto* tips = new ZQNSignatureTipCommonView(this);
    tips->setMinimumHeight(72);
    tips->textView()->setPlainText(
        tr_("Enter the identity information to be used for creating the self-signed digital ID.") + QStringLiteral("\n\n")
        + tr_("Digital IDs that are self-signed by individuals do not provide the assurance that the identity "
              "information is valid. For this reason they may not be accepted in some use cases."));
    tips->updateUI();
    body->addWidget(tips);
    // Adds a label and a field to the body and ties each edit to updateContinue, so Continue
    // follows the text while it is typed. The strings are passed untranslated and translated
    // inside.
    auto field = [this](const char* label, const char* placeholder) {
        body->addWidget(new QLabel(tr_(label), this));
        auto* edit = new QLineEdit(this);
        edit->setPlaceholderText(tr_(placeholder));
        body->addWidget(edit);
        connect(edit, &QLineEdit::textChanged, this, &DSignatureCreateInfoViewController::updateContinue);
        return edit;
    };
    nameTextField = field("Name", "Enter name...");
    organizationTextField = field("Organization Name", "Enter organization name...");
    unitTextField = field("Organization Unit", "Enter organization unit...");
    emailTextField = field("Email Address", "Enter Email");
    errorLabel = errorLabelFor(this);
    errorLabel->setText(tr_("Email address is not valid"));
    body->addWidget(errorLabel);
    body->addWidget(new QLabel(tr_("Country/Region"), this));
    countryPopup = new QComboBox(this);
    QList<std::pair<QString, QString>> territories;
    // Walks the territory values known to Qt, starting one past AnyTerritory, which stands for no
    // particular place.
    for (int t = int(QLocale::AnyTerritory) + 1; t <= int(QLocale::LastTerritory); ++t) {
        const auto territory = QLocale::Territory(t);
        const QString code = QLocale::territoryToCode(territory);
        // The subject's country entry takes a two letter code. Regions such as the world, whose
        // code is the three digits "001", are left out by their length.
        if (code.size() == 2)
            territories.append({code, QLocale::territoryToString(territory)});
    }
    // Pairs compare by code first, so equal codes become neighbours. The std::unique call needs
    // that, as it drops only adjacent duplicates.
    std::sort(territories.begin(), territories.end());
    territories.erase(std::unique(territories.begin(), territories.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      territories.end());
    const QString own = QLocale::territoryToCode(QLocale::system().territory());
    for (const auto& [code, name] : territories) {
        // The list codes runs parallel to the rows of countryPopup; subject uses the row number to
        // find the code. Add to or reorder both together.
        codes.append(code);
        countryPopup->addItem(QStringLiteral("%1 - %2").arg(code, name));
    }
    // indexOf gives -1 when the system's territory is not in the list, and max turns that into the
    // first row.
    countryPopup->setCurrentIndex(std::max<qsizetype>(0, codes.indexOf(own)));
    body->addWidget(countryPopup);
    body->addWidget(new QLabel(tr_("Purpose"), this));
    purposePopup = new QComboBox(this);
    // The order matters: the row number is reported as the purpose, and createInfoAction makes the
    // usage value out of it.
    purposePopup->addItems({tr_("Digital Signature"), tr_("Data Encryption"), tr_("Digital Signatures and Data Encryption")});
    body->addWidget(purposePopup);
    previousButton = addButton(tr_("Previous Step"));
    continueButton = addButton(tr_("Continue"), true);
    // Filling the fields fires textChanged and with it updateContinue, which uses continueButton.
    // The texts can therefore be set only after the buttons exist.
    nameTextField->setText(fullUserName());
    // Defaults an administrator may have set; nothing here writes them.
    const auto& settings = orlo::SettingsStore::standard();
    organizationTextField->setText(settings.value(QStringLiteral("CAuthenticationDepartment")).toString());
    unitTextField->setText(settings.value(QStringLiteral("CAuthenticationCompanyName")).toString());
    emailTextField->setText(settings.value(QStringLiteral("CAuthenticationEmailAddress")).toString());
    // The message waits until the user leaves the field or presses Enter, so it does not appear
    // halfway through an address. The Continue button, by contrast, follows each keystroke.
    connect(emailTextField, &QLineEdit::editingFinished, this,
            [this] { errorLabel->setVisible(!isValidEmail(emailTextField->text())); });
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(this, DSignatureActionType::cancel, {}, 0);
    });
    connect(previousButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(this, DSignatureActionType::previousStep, {}, 0);
    });
    connect(continueButton, &QPushButton::clicked, this, [this] {
        // Repeats the test that enables the button, so an incomplete identity is not reported
        // however the click comes about. The message concerns the address only; with a valid
        // address and an empty name it stays hidden.
        if (!isValidEmail(emailTextField->text()) || nameTextField->text().isEmpty()) {
            errorLabel->setVisible(!isValidEmail(emailTextField->text()));
            return;
        }
        if (actionBlock)
            actionBlock(this, DSignatureActionType::confirm, subject(), purposePopup->currentIndex());
    });
    // Needed when none of the fields above received any text: setting an empty field to an empty
    // string fires no change, and the button would keep its initial enabled state.
    updateContinue();
}

bool DSignatureCreateInfoViewController::isValidEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

// Collects the identity under the short names of certificate subjects. CN and emailAddress are
// present even if empty; O and OU are left out when blank, so the certificate is not asked to
// carry empty entries.
QVariantMap DSignatureCreateInfoViewController::subject() const
{
    QVariantMap made{{QStringLiteral("CN"), nameTextField->text()}, {QStringLiteral("emailAddress"), emailTextField->text()}};
    const int country = countryPopup->currentIndex();
    if (country >= 0 && country < codes.size())
        made.insert(QStringLiteral("C"), codes[country]);
    if (!organizationTextField->text().isEmpty())
        made.insert(QStringLiteral("O"), organizationTextField->text());
    if (!unitTextField->text().isEmpty())
        made.insert(QStringLiteral("OU"), unitTextField->text());
    return made;
}

// Name and address are the required fields; organisation, unit and country do not hold the user
// back.
void DSignatureCreateInfoViewController::updateContinue()
{
    continueButton->setEnabled(!nameTextField->text().isEmpty() && isValidEmail(emailTextField->text()));
}

// --- saving a new digital ID to a file ---

DSignatureSaveFolderViewController::DSignatureSaveFolderViewController(QWidget* parent) : DSignatureStepView(parent)
{
    titleLabel->setText(tr_("Save the Self-signed Digital ID to a File"));
    subTitleLabel->setText(tr_("Add a password to protect the private key of the digital ID. You will need this "
                               "password again to use the digital ID for signing."));
    body->addWidget(new QLabel(tr_("Save To"), this));
    auto* pathRow = new QHBoxLayout;
    fileInputView = new QLineEdit(this);
    // The path can come only from the panel, through chooseFolder. That is why Continue starts
    // disabled and is enabled there.
    fileInputView->setReadOnly(true);
    browseButton = new QPushButton(tr_("Browse"), this);
    pathRow->addWidget(fileInputView, 1);
    pathRow->addWidget(browseButton);
    body->addLayout(pathRow);
    body->addWidget(new QLabel(tr_("Set Password"), this));
    passwordInputView = passwordField(this, tr_("Please enter password"));
    body->addWidget(passwordInputView);
    body->addWidget(new QLabel(tr_("Confirm the Password"), this));
    confirmPasswordInputView = passwordField(this, tr_("Please enter password"));
    body->addWidget(confirmPasswordInputView);
    errorLabel = errorLabelFor(this);
    body->addWidget(errorLabel);
    body->addStretch(1);
    // Labelled "Cancel" but reports previousStep, so it goes back to the identity step. The close
    // button in the title row ends the wizard.
    previousButton = addButton(tr_("Cancel"));
    continueButton = addButton(tr_("Continue"), true);
    continueButton->setEnabled(false);
    // The panel fills in the accessory, from which browseAction later reads the file extension.
    // Being a replaceable function, it can be exchanged for one that opens no dialog.
    chooseFolderPanel = [](QWidget* parent, PDFCertExportAccessoryView& accessory) {
        return accessory.runFolderPanel(parent, tr_("Save To"));
    };
    connect(browseButton, &QPushButton::clicked, this, &DSignatureSaveFolderViewController::browseAction);
    connect(passwordInputView, &QLineEdit::textEdited, errorLabel, &QLabel::hide);
    connect(confirmPasswordInputView, &QLineEdit::textEdited, errorLabel, &QLabel::hide);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(this, DSignatureActionType::cancel, {});
    });
    connect(previousButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(this, DSignatureActionType::previousStep, {});
    });
    connect(continueButton, &QPushButton::clicked, this, [this] { continueAction(); });
}

// Builds the target path from the chosen folder, the identity's name and the extension. For
// example "../a/b" first becomes ".._a_b" and then "_a_b", so separators typed in a name cannot
// lead into another folder.
void DSignatureSaveFolderViewController::chooseFolder(const QString& folder, const QString& extension)
{
    // A name is one file name: no folder separators, no leading dots that would hide the file.
    QString base = fileName.trimmed();
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    base.replace(QChar(0), QLatin1Char('_'));
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    // Removing dots can leave a space in front: "..  Key" has become "  Key" by now and ends as
    // "Key".
    base = base.trimmed();
    // A name made of nothing but dots or spaces is empty at this point, and the file would be left
    // with an extension only.
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    fileInputView->setText(ZQDSignatureManager::getUniqueFilePath(folder + QLatin1Char('/') + base + QLatin1Char('.')
                                                                  + extension));
    continueButton->setEnabled(true);
}

void DSignatureSaveFolderViewController::browseAction()
{
    // The accessory has to outlive the panel, because its extension is read after the panel has
    // closed.
    PDFCertExportAccessoryView accessory;
    const QString folder = chooseFolderPanel ? chooseFolderPanel(this, accessory) : QString();
    // A cancelled panel changes nothing.
    if (!folder.isEmpty())
        chooseFolder(folder, accessory.extension());
}

// Checks the input and passes path and password on; the ID itself is made by the wizard's
// saveFolderAction. A refusal returns false and leaves the step as it is.
bool DSignatureSaveFolderViewController::continueAction()
{
    const QString path = fileInputView->text();
    if (path.isEmpty())
        return false;
    auto refuse = [this](const char* message) {
        errorLabel->setText(tr_(message));
        errorLabel->show();
        return false;
    };
    // A key under an empty password is as good as unprotected: a new ID needs one.
    if (passwordInputView->text().isEmpty())
        return refuse("Please enter password");
    if (passwordInputView->text() != confirmPasswordInputView->text())
        return refuse("Passwords do not match");
    // The folder was chosen some time ago and may have been removed or unmounted since, so it is
    // looked at again. The inner QFileInfo cuts the file name off the path.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        ZQAlertTool::runModel(0, tr_("Output Folder can not be empty."), QString(), {tr_("OK")});
        return false;
    }
    errorLabel->hide();
    if (actionBlock)
        actionBlock(this, DSignatureActionType::confirm,
                    {{DSignatureConstants::SAVEFILEPATH_KEY, path},
                     {DSignatureConstants::PASSWORD_KEY, passwordInputView->text()}});
    return true;
}

// --- the appearance customisation ---

namespace {
// The lines an appearance may show, in the order they are drawn.
QStringList lineLabels()
{
    using namespace DSignatureConstants;
    // These texts do two jobs: they label the check boxes, and they are the keys of the lines in a
    // configuration. startWith and currentAppearance match the two by check->text(), so a check
    // box must show its key unchanged.
    return {NAME_KEY(), DATE_KEY(), REASON_KEY(), DN_KEY(), VERSION_KEY(), LOCATION_KEY()};
}
}  // namespace

CDSignatureCertificateCustomViewController::CDSignatureCertificateCustomViewController(QWidget* parent)
    : DSignatureStepView(parent)
{
    titleLabel->setText(tr_("Customize the Signature Appearance"));
    auto* nameRow = new QHBoxLayout;
    nameLabel = new QLabel(tr_("Preset Name") + QLatin1Char(':'), this);
    nameRow->addWidget(nameLabel);
    nameTextField = new QLineEdit(this);
    nameRow->addWidget(nameTextField, 1);
    body->addLayout(nameRow);
    errorLabel = errorLabelFor(this);
    body->addWidget(errorLabel);
    selectTabsView = new QTabBar(this);
    selectTabsView->setExpanding(false);
    // In the order of CDSignatureCustomType.
    for (const char* title : {"Text", "Draw", "Image", "None"})
        selectTabsView->addTab(tr_(title));
    body->addWidget(selectTabsView);
    drawImageView = new QLabel(this);
    drawImageView->setMinimumSize(400, 130);
    drawImageView->setAlignment(Qt::AlignCenter);
    drawImageView->setStyleSheet(QStringLiteral("border: 1px solid #c8c8c8; background: white;"));
    body->addWidget(drawImageView);
    auto* typeRow = new QHBoxLayout;
    signTextField = new QLineEdit(this);
    signTextField->setPlaceholderText(tr_("Enter name..."));
    showDrawButton = new QPushButton(tr_("Click here to draw"), this);
    imageButton = new QPushButton(tr_("Browse"), this);
    clearButton = new QPushButton(tr_("Clear"), this);
    typeRow->addWidget(signTextField, 1);
    typeRow->addWidget(showDrawButton);
    typeRow->addWidget(imageButton);
    typeRow->addWidget(clearButton);
    typeRow->addStretch(0);
    body->addLayout(typeRow);
    drawViewController = new CDSignatureDrawViewController(this);
    // Takes over what was drawn. An image without width or height is ignored, so the earlier
    // drawing stays.
    drawViewController->actionBlock = [this](CDSignatureDrawViewController*, const QImage& image) {
        if (image.width() > 0 && image.height() > 0)
            drawImage = image;
        updatePreview();
    };
    auto* checks = new QHBoxLayout;
    // The check boxes are made in drawing order, and currentAppearance walks them in that order to
    // build the lines.
    for (const QString& label : lineLabels()) {
        auto* check = new QCheckBox(label, this);
        checks->addWidget(check);
        lineChecks.append(check);
        connect(check, &QCheckBox::toggled, this, &CDSignatureCertificateCustomViewController::updatePreview);
    }
    body->addLayout(checks);
    auto* values = new QHBoxLayout;
    reasonPopup = new QComboBox(this);
    // The first entry, "none", has to stay at index 0: currentAppearance takes any index above 0
    // as a real reason.
    for (const char* reason : {"none", "I am the author of this document", "I have reviewed this document",
                               "I'm in the process of approving this document",
                               "I certify the accuracy and authenticity of this document",
                               "I have signed this document to indicate that I agree to the terms defined",
                               "I agree with the specified portions of this document"})
        reasonPopup->addItem(tr_(reason));
    locationTextField = new QLineEdit(this);
    locationTextField->setPlaceholderText(tr_("Location"));
    values->addWidget(reasonPopup, 1);
    values->addWidget(locationTextField);
    body->addLayout(values);
    auto* flags = new QHBoxLayout;
    drawKeyCheck = new QCheckBox(tr_("Labels"), this);
    drawLogoCheck = new QCheckBox(tr_("Logo"), this);
    flags->addWidget(drawKeyCheck);
    flags->addWidget(drawLogoCheck);
    flags->addStretch(1);
    directionLabel = new QLabel(tr_("Text Alignment") + QLatin1Char(':'), this);
    flags->addWidget(directionLabel);
    auto* direction = new QButtonGroup(this);
    // The tuples hold the addresses of the two members, so the loop fills leftDirectionButton and
    // rightDirectionButton themselves. A button shows its icon, or its title when the icon theme
    // has no such icon.
    for (auto [button, icon, title] : {std::tuple{&leftDirectionButton, "format-justify-left", "Left"},
                                       std::tuple{&rightDirectionButton, "format-justify-right", "Right"}}) {
        *button = new QToolButton(this);
        (*button)->setCheckable(true);
        (*button)->setAutoRaise(true);
        (*button)->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        (*button)->setText(tr_(title));
        (*button)->setToolButtonStyle((*button)->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // A button group is exclusive by default: checking one of the two directions unchecks the
        // other.
        direction->addButton(*button);
        flags->addWidget(*button);
        connect(*button, &QToolButton::toggled, this, &CDSignatureCertificateCustomViewController::updatePreview);
    }
    // The toggled signal is already connected, so this runs updatePreview from within the
    // constructor. The widgets that updatePreview and currentAppearance read must therefore be
    // created above this line.
    leftDirectionButton->setChecked(true);
    body->addLayout(flags);
    // As in the folder step, "Cancel" only steps back: it reports previousStep with no appearance,
    // and the wizard returns to the sign step.
    cancelButton = addButton(tr_("Cancel"));
    saveButton = addButton(tr_("Save"), true);
    chooseImage = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, tr_("Image"), QString(), QStringLiteral("Images (*.png *.jpg *.jpeg)"));
    };
    for (auto* check : {drawKeyCheck, drawLogoCheck})
        connect(check, &QCheckBox::toggled, this, &CDSignatureCertificateCustomViewController::updatePreview);
    for (auto* field : {signTextField, locationTextField})
        connect(field, &QLineEdit::textChanged, this, &CDSignatureCertificateCustomViewController::updatePreview);
    connect(reasonPopup, &QComboBox::currentIndexChanged, this, &CDSignatureCertificateCustomViewController::updatePreview);
    // Listens for clicks and not for index changes, so clicking "Draw" again while it is current
    // reopens the drawing window, and setting the index in code does not. A click beside the tabs
    // gives -1 and is ignored.
    connect(selectTabsView, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        setCustomType(CDSignatureCustomType(index));
        if (index == int(CDSignatureCustomType::draw))
            showDrawButtonAction();
    });
    connect(showDrawButton, &QPushButton::clicked, this, &CDSignatureCertificateCustomViewController::showDrawButtonAction);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        // Clears the picture chosen from a file only. The drawing is kept apart in drawImage, so
        // each of the two survives a switch to another tab.
        chosenImage = QImage();
        updatePreview();
    });
    connect(nameTextField, &QLineEdit::textEdited, errorLabel, &QLabel::hide);
    connect(imageButton, &QPushButton::clicked, this, [this] {
        const QString path = chooseImage ? chooseImage(this) : QString();
        const QImage image(path);
        // A cancelled panel gives an empty path and an unreadable file gives a null image; both
        // leave the present picture in place.
        if (!image.isNull()) {
            chosenImage = image;
            updatePreview();
        }
    });
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(this, DSignatureActionType::cancel, nullptr);
    });
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        if (actionBlock)
            actionBlock(this, DSignatureActionType::previousStep, nullptr);
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveAction(); });
}

// Fills the controls from an appearance. For a new one it starts from the default design under a
// fresh tag. For an edit it works on a copy with the same tag: cancelling leaves the original
// untouched, and saving replaces the stored entry.
void CDSignatureCertificateCustomViewController::startWith(DSignatureAppearancePtr appearance, bool creat)
{
    isCreat = creat || !appearance;
    appearanceData = isCreat ? DSignatureApperanceManager::defaultAppearance()
                             : std::make_shared<DSignatureAppearanceData>(*appearance);
    if (isCreat)
        appearanceData->tag = DSignatureApperanceManager::tagString();
    const auto& config = appearanceData->signatureConfig;
    // Without the blockers each assignment below would redraw the preview from half filled
    // controls. They last until the end of the method, and one updatePreview at the end shows the
    // finished state.
    const QSignalBlocker blockers[] = {QSignalBlocker(selectTabsView), QSignalBlocker(signTextField),
                                       QSignalBlocker(reasonPopup), QSignalBlocker(locationTextField)};
    nameTextField->setText(appearanceData->appearanceName);
    selectTabsView->setCurrentIndex(int(appearanceData->drawType));
    // Text that came from a digital ID is not put in the field, or currentAppearance would take it
    // for typed text and fix that name for other IDs too.
    signTextField->setText(appearanceData->isInputDSignatureText ? config.text.value_or(QString()) : QString());
    // The picture goes back to the kind it was made for.
    drawImage = QImage();
    chosenImage = QImage();
    (appearanceData->drawType == CDSignatureCustomType::draw ? drawImage : chosenImage) = config.image;
    reasonPopup->setCurrentIndex(0);
    locationTextField->clear();
    QStringList shown;
    for (const auto& item : config.contents) {
        shown.append(item.key);
        // findText gives -1 for a reason that is not among the choices, the placeholder included,
        // and max turns that into "none".
        if (item.key == DSignatureConstants::REASON_KEY())
            reasonPopup->setCurrentIndex(std::max(0, reasonPopup->findText(item.value)));
        else if (item.key == DSignatureConstants::LOCATION_KEY())
            locationTextField->setText(item.value);
    }
    for (auto* check : lineChecks) {
        // These blockers cover one widget each and end with the loop pass; the checks, like the
        // direction buttons, are not in the list above.
        const QSignalBlocker blocker(check);
        check->setChecked(shown.contains(check->text()));
    }
    for (auto* check : {drawKeyCheck, drawLogoCheck}) {
        const QSignalBlocker blocker(check);
        check->setChecked(check == drawKeyCheck ? config.isDrawKey : config.isDrawLogo);
    }
    for (auto* button : {leftDirectionButton, rightDirectionButton}) {
        const QSignalBlocker blocker(button);
        // The right button stands for isContentAlginLeft being true, the same mapping that
        // currentAppearance uses when writing. An exclusive group refuses to uncheck its checked
        // button, so it is the call with true that moves the mark and releases the other button.
        button->setChecked(config.isContentAlginLeft == (button == rightDirectionButton));
    }
    errorLabel->hide();
    updatePreview();
}

// Builds a new appearance from the controls, for both the preview and saving, and leaves
// appearanceData unchanged. Starting from a copy of appearanceData keeps what this step does not
// edit, above all the tag.
DSignatureAppearancePtr CDSignatureCertificateCustomViewController::currentAppearance() const
{
    using namespace DSignatureConstants;
    auto made = std::make_shared<DSignatureAppearanceData>(appearanceData ? *appearanceData : DSignatureAppearanceData());
    made->appearanceName = nameTextField->text().trimmed();
    made->drawType = customType();
    TPDFSignatureConfig& config = made->signatureConfig;
    config.isDrawKey = drawKeyCheck->isChecked();
    config.isDrawLogo = drawLogoCheck->isChecked();
    config.isContentAlginLeft = rightDirectionButton->isChecked();
    // Text and image are cleared first because the branches below set at most one of them.
    // Otherwise a design changed from image to text would keep its old picture.
    config.text.reset();
    config.image = QImage();
    made->isInputDSignatureText = false;
    if (made->drawType == CDSignatureCustomType::text) {
        const QString typed = signTextField->text();
        // The flag records whether the text is fixed. When it is false, buildConfig draws the name
        // of the ID used for signing in place of the text stored here.
        made->isInputDSignatureText = !typed.isEmpty();
        // The digital ID's name stands in when nothing is typed.
        config.text = typed.isEmpty() ? (cert ? cert->name.value_or(tr_("Name")) : tr_("Name")) : typed;
    } else if (made->drawType == CDSignatureCustomType::image) {
        config.image = chosenImage;
    } else if (made->drawType == CDSignatureCustomType::draw) {
        config.image = drawImage;
    }
    QList<TPDFSignatureConfigItem> lines;
    for (auto* check : lineChecks) {
        if (!check->isChecked())
            continue;
        // The label is the key, and the value depends on it: reason and location come from their
        // controls, and an empty result is replaced by the placeholder. Date and version are set
        // afterwards and do not use one.
        const QString key = check->text();
        // "none" and an empty location show the placeholder.
        const QString reason = reasonPopup->currentIndex() > 0 ? reasonPopup->currentText() : QString();
        QString value = key == REASON_KEY() ? reason : key == LOCATION_KEY() ? locationTextField->text() : QString();
        if (value.isEmpty())
            value = placeholderFor(key);
        if (key == DATE_KEY())
            value = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        else if (key == VERSION_KEY())
            value = QCoreApplication::applicationVersion();
        lines.append({key, value});
    }
    config.contents = lines;
    // True when there is nothing to draw beside the lines: for the type "None", and also for
    // "Draw" or "Image" while no picture has been given.
    config.isDrawOnlyContent = !config.text && config.image.isNull();
    return made;
}

// Gives the sample text shown for a line without a value, and an empty string for date and
// version. buildConfig recognises an unset reason or location by comparing with this result, so
// after a change of wording, placeholders stored earlier would count as real values.
QString CDSignatureCertificateCustomViewController::placeholderFor(const QString& key)
{
    using namespace DSignatureConstants;
    const char* placeholder = key == NAME_KEY() ? "<your common name here>"
        : key == DN_KEY()                       ? "<your distinguished name here>"
        : key == REASON_KEY()                   ? "<your signing reason here>"
        : key == LOCATION_KEY()                 ? "<your signing location here>"
                                                : nullptr;
    return placeholder ? tr_(placeholder) : QString();
}

CDSignatureCustomType CDSignatureCertificateCustomViewController::customType() const
{
    // The current index is -1 when no tab is selected. Clamping brings that to "Text" and keeps
    // the cast within the enum's values.
    return CDSignatureCustomType(std::clamp(selectTabsView->currentIndex(), 0, int(CDSignatureCustomType::none)));
}

void CDSignatureCertificateCustomViewController::setCustomType(CDSignatureCustomType type)
{
    {
        // The signal is blocked so that the preview is drawn once, by the call below, whatever is
        // connected to the tab bar.
        const QSignalBlocker blocker(selectTabsView);
        selectTabsView->setCurrentIndex(int(type));
    }
    updatePreview();
}

void CDSignatureCertificateCustomViewController::showDrawButtonAction()
{
    // Hands the present drawing over so the user can go on from it; no value stands for an empty
    // canvas. The result comes back through the drawing window's actionBlock.
    drawViewController->drawImage = drawImage.isNull() ? std::nullopt : std::optional<QImage>(drawImage);
    drawViewController->open();
}

// Shows the controls that belong to the current type and redraws the preview. It builds the whole
// appearance afresh on each call, so nothing needs to track which control changed. Without a
// signatureWidget only the visibility is updated.
void CDSignatureCertificateCustomViewController::updatePreview()
{
    const auto type = customType();
    signTextField->setVisible(type == CDSignatureCustomType::text);
    showDrawButton->setVisible(type == CDSignatureCustomType::draw);
    imageButton->setVisible(type == CDSignatureCustomType::image);
    clearButton->setVisible(type == CDSignatureCustomType::image);
    drawPreview(signatureWidget, currentAppearance()->signatureConfig, drawImageView);
}

// Checks the name and reports the finished appearance; storing it is left to the wizard's
// certificateCustomAction.
bool CDSignatureCertificateCustomViewController::saveAction()
{
    const auto made = currentAppearance();
    auto refuse = [this](const char* message) {
        errorLabel->setText(tr_(message));
        errorLabel->show();
        return false;
    };
    if (made->appearanceName.isEmpty())
        return refuse("Please enter a name");
    // The list is read again for the comparison. An entry with the same tag is the one being
    // edited and may keep its name; any other entry with that name leads to a refusal. The name
    // was trimmed in currentAppearance, so " A " counts as "A".
    for (const auto& other : DSignatureApperanceManager::manager().loadAllAppearances())
        if (other->appearanceName == made->appearanceName && other->tag != made->tag)
            return refuse("The name already exists");
    errorLabel->hide();
    if (actionBlock)
        actionBlock(this, DSignatureActionType::confirm, made);
    return true;
}

// --- the sign step ---

DSignatureCertifyDetailViewController::DSignatureCertifyDetailViewController(QWidget* parent)
    : DSignatureStepView(parent)
{
    titleLabel->setText(tr_("Sign with a Digital ID"));
    signAsLabel = new QLabel(this);
    signAsLabel->setObjectName(QStringLiteral("signAsLabel"));
    body->addWidget(signAsLabel);
    auto* appearanceRow = new QHBoxLayout;
    appearanceRow->addWidget(new QLabel(tr_("Appearance:"), this));
    appearancePopup = new QComboBox(this);
    appearanceRow->addWidget(appearancePopup, 1);
    addAppearanceButton = new QPushButton(tr_("Create"), this);
    editAppearanceButton = new QPushButton(tr_("Edit"), this);
    deleteAppearanceButton = new QPushButton(tr_("Delete"), this);
    for (auto* button : {addAppearanceButton, editAppearanceButton, deleteAppearanceButton})
        appearanceRow->addWidget(button);
    body->addLayout(appearanceRow);
    drawImageView = new QLabel(this);
    drawImageView->setObjectName(QStringLiteral("drawImageView"));
    drawImageView->setMinimumSize(400, 130);
    drawImageView->setAlignment(Qt::AlignCenter);
    drawImageView->setStyleSheet(QStringLiteral("border: 1px solid #c8c8c8; background: white;"));
    body->addWidget(drawImageView);
    auto* fields = new QHBoxLayout;
    reasonTextField = new QLineEdit(this);
    reasonTextField->setPlaceholderText(tr_("Reason"));
    locationTextField = new QLineEdit(this);
    locationTextField->setPlaceholderText(tr_("Location"));
    fields->addWidget(reasonTextField);
    fields->addWidget(locationTextField);
    body->addLayout(fields);
    passwordLabel = new QLabel(tr_("Password:"), this);
    body->addWidget(passwordLabel);
    passwordTextField = passwordField(this, tr_("Enter the Digital ID PIN or Password..."));
    body->addWidget(passwordTextField);
    errorLabel = errorLabelFor(this);
    errorLabel->setText(tr_("Password is incorrect. Please re-enter the password."));
    body->addWidget(errorLabel);
    previousButton = addButton(tr_("Previous Step"));
    continueButton = addButton(tr_("Continue"), true);
    // The cancel, previous, add and edit buttons report whatever configuration and password are
    // present, unchecked. The wizard uses those two values only on confirm, which comes from
    // continueAction after its checks.
    auto report = [this](DSignatureActionType action) {
        if (actionBlock)
            actionBlock(this, action, config, passwordTextField->text(), isLock);
    };
    connect(closeButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::cancel); });
    connect(previousButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::previousStep); });
    connect(continueButton, &QPushButton::clicked, this, [this] { continueAction(); });
    connect(passwordTextField, &QLineEdit::textEdited, errorLabel, &QLabel::hide);
    // Reacts only to a pick by the user, so reloadAppearances can refill the box and set its index
    // without coming back here. The index is looked up in a freshly read list and checked against
    // its size.
    connect(appearancePopup, &QComboBox::activated, this, [this](int index) {
        const auto all = DSignatureApperanceManager::manager().loadAllAppearances();
        if (index >= 0 && index < all.size()) {
            setCurrentAppearance(all[index]);
            buildConfig();
        }
    });
    connect(addAppearanceButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::addAppearance); });
    connect(editAppearanceButton, &QPushButton::clicked, this, [report] { report(DSignatureActionType::editAppearance); });
    // After the removal reloadAppearances no longer finds the tag. It then falls back to an entry
    // with the same name, or else to the first one.
    connect(deleteAppearanceButton, &QPushButton::clicked, this, [this] {
        DSignatureApperanceManager::manager().removeAppearance(appearanceData);
        reloadAppearances();
    });
    // Reason and location are taken into the preview when editing ends, not on each key.
    // continueAction rebuilds the configuration again before it reports.
    connect(reasonTextField, &QLineEdit::editingFinished, this, &DSignatureCertifyDetailViewController::buildConfig);
    connect(locationTextField, &QLineEdit::editingFinished, this, &DSignatureCertifyDetailViewController::buildConfig);
}

// Switches the step to another ID. The password row appears only for a file ID without a stored
// password: an ID from the keychain is exported under a one-time password, and a stored one is
// used directly.
void DSignatureCertifyDetailViewController::setCert(ZQDSignatureModelPtr chosen)
{
    cert = std::move(chosen);
    signAsLabel->setText(tr_("Sign as") + QStringLiteral(": ") + (cert ? cert->name.value_or(QString()) : QString()));
    const bool file = cert && !cert->isFormKeyChain;
    // The password the keyring gave (kept only when it opened the ID) is used without asking.
    const bool stored = file && cert->password.has_value();
    passwordLabel->setVisible(file && !stored);
    passwordTextField->setVisible(file && !stored);
    // A typed password belonged to the previous ID, so it is dropped together with its error
    // message.
    passwordTextField->clear();
    errorLabel->hide();
    buildConfig();
}

void DSignatureCertifyDetailViewController::setSignatureWidget(std::shared_ptr<TPDFSignatureWidgetAnnotation> widget)
{
    signatureWidget = std::move(widget);
    buildConfig();
}

// Turns the stored design into the configuration that is signed, filling in the real name,
// distinguished name, reason, location, date and version. The design itself is not changed, so the
// same appearance serves different IDs. The result goes to config and is drawn as the preview.
void DSignatureCertifyDetailViewController::buildConfig()
{
    using namespace DSignatureConstants;
    if (!appearanceData)
        appearanceData = DSignatureApperanceManager::manager().lastAppearance();
    const TPDFSignatureConfig& stored = appearanceData->signatureConfig;
    TPDFSignatureConfig made;
    made.isDrawKey = stored.isDrawKey;
    made.isDrawLogo = stored.isDrawLogo;
    made.isContentAlginLeft = stored.isContentAlginLeft;
    const QString name = cert ? cert->name.value_or(QString()) : QString();
    const QString typed = stored.text.value_or(QString());
    // The kind of content is read from what the design holds, not from drawType: text comes first,
    // then a picture, and without either only the lines are drawn.
    if (!typed.isEmpty()) {
        // A typed text stays as typed; otherwise the digital ID's name is drawn.
        made.text = appearanceData->isInputDSignatureText ? typed : name;
    } else if (!stored.image.isNull()) {
        made.image = stored.image;
    } else {
        made.isDrawOnlyContent = true;
    }
    made.logo = stored.logo;
    QList<TPDFSignatureConfigItem> lines;
    for (const auto& item : stored.contents) {
        if (item.key == NAME_KEY()) {
            // Lines that depend on the ID are left out when it has no such value, so no sample
            // text for a name ends up in a signature.
            if (!name.isEmpty())
                lines.append({item.key, name});
        } else if (item.key == DN_KEY()) {
            if (cert && cert->DN && !cert->DN->isEmpty())
                lines.append({item.key, *cert->DN});
        } else if (item.key == REASON_KEY() || item.key == LOCATION_KEY()) {
            // A placeholder of the design is never signed: it stands for "nothing chosen".
            const QString typed = (item.key == REASON_KEY() ? reasonTextField : locationTextField)->text();
            const bool placeholder = item.value == CDSignatureCertificateCustomViewController::placeholderFor(item.key);
            // The field wins over the design. With "Approved" typed the line reads "Approved";
            // with an empty field a reason stored in the design is used; with an empty field and a
            // placeholder the line stays but its value is empty.
            lines.append({item.key, !typed.isEmpty() ? typed : placeholder ? QString() : item.value});
        } else if (item.key == DATE_KEY()) {
            lines.append({item.key, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        } else if (item.key == VERSION_KEY()) {
            if (!name.isEmpty())
                lines.append({item.key, QCoreApplication::applicationVersion()});
        }
    }
    // A reason or location typed here is signed even when the appearance shows no such line.
    auto typedLine = [&lines](const QString& key, const QString& value) {
        // Nothing is added for an empty field, or when the design already has a line with this
        // key, since the loop above has put the typed value there. This keeps a key from appearing
        // twice.
        if (value.isEmpty())
            return;
        for (const auto& line : lines)
            if (line.key == key)
                return;
        lines.append({key, value});
    };
    typedLine(REASON_KEY(), reasonTextField->text());
    typedLine(LOCATION_KEY(), locationTextField->text());
    made.contents = ZQDSignatureManager::sortContens(lines);
    config = made;
    drawPreview(signatureWidget, config, drawImageView);
}

// Sets the appearance and locks editing and deleting for the one named "Standard Text", the
// built-in default. It does not rebuild config, so a caller that changes the appearance has to
// follow with buildConfig or reloadAppearances.
void DSignatureCertifyDetailViewController::setCurrentAppearance(DSignatureAppearancePtr appearance)
{
    appearanceData = std::move(appearance);
    const bool standard = appearanceData && !appearanceData->appearanceName.isEmpty()
        && appearanceData->appearanceName == tr_("Standard Text");
    editAppearanceButton->setEnabled(!standard);
    deleteAppearanceButton->setEnabled(!standard);
}

// Reads the stored list again, refills the box and selects the entry matching the present
// appearance, by tag if possible, then by name, then the first. appearanceData is replaced by the
// object from the list, so changes saved meanwhile take effect.
void DSignatureCertifyDetailViewController::reloadAppearances()
{
    const auto all = DSignatureApperanceManager::manager().loadAllAppearances();
    if (!appearanceData)
        appearanceData = DSignatureApperanceManager::manager().lastAppearance();
    int index = -1;
    // The condition index < 0 ends the loop at the first match. It also skips the search by name
    // below once the tag has been found.
    for (int i = 0; i < all.size() && index < 0; ++i)
        if (all[i]->tag == appearanceData->tag)
            index = i;
    for (int i = 0; i < all.size() && index < 0; ++i)
        if (all[i]->appearanceName == appearanceData->appearanceName)
            index = i;
    index = std::max(index, 0);
    appearancePopup->clear();
    for (const auto& appearance : all)
        appearancePopup->addItem(appearance->appearanceName);
    if (!all.isEmpty()) {
        appearancePopup->setCurrentIndex(index);
        setCurrentAppearance(all[index]);
    }
    buildConfig();
}

// Confirms the step once the password has proved to open the ID. It returns false without a
// receiver, without an ID, or when the file does not open.
bool DSignatureCertifyDetailViewController::continueAction()
{
    if (!actionBlock || !cert)
        return false;
    // Rebuilt at the last moment, so the date line carries the time of confirming and a reason
    // still being typed is included.
    buildConfig();
    // A stored password comes first, otherwise the field is read. For a keychain ID the field is
    // hidden and empty, and handOver makes a password of its own.
    const QString password = !cert->isFormKeyChain && cert->password ? *cert->password : passwordTextField->text();
    if (!cert->isFormKeyChain) {
        if (!cert->filePath || !ZQDSignatureManager::privateKeyFromP12File(*cert->filePath, password)) {
            // A stored password the ID no longer opens with is forgotten: the user is asked.
            if (cert->password) {
                // This changes the shared model, so the chooser's entry forgets the password as
                // well. On the next attempt the value is absent and the field is read.
                cert->password = std::nullopt;
                passwordLabel->show();
                passwordTextField->show();
            }
            errorLabel->show();
            return false;
        }
    }
    errorLabel->hide();
    // Recorded only after the password check, so a failed attempt does not alter which appearance
    // is offered first next time.
    DSignatureApperanceManager::manager().saveLastAppearance(appearanceData);
    actionBlock(this, DSignatureActionType::confirm, config, password, isLock);
    return true;
}

// --- the wizard ---

DSignatureConfigWindowController::DSignatureConfigWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

DSignatureConfigWindowController::~DSignatureConfigWindowController()
{
    // The window is deleted only if it was loaded. The step views are children of its frame and go
    // with it.
    if (isWindowLoaded())
        delete window();
}

// Builds the frame and seven of the steps once, to be reused while the window lives, so their
// fields keep their contents between visits. The sign step is missing here because
// initCertifyDetailVC makes it anew for each visit.
QWidget* DSignatureConfigWindowController::loadWindow()
{
    auto* frame = new ZQBaseWindow;
    frame->setWindowTitle(tr_("Sign with a Digital ID"));
    // The frame keeps its own layout; the steps stack in one box inside it.
    auto* box = new QWidget(frame);
    if (!frame->layout())
        new QVBoxLayout(frame);
    frame->layout()->setContentsMargins(0, 0, 0, 0);
    frame->layout()->addWidget(box);
    m_contendBox = new QStackedLayout(box);
    fileListVC = new DSignatureFileListViewController(frame);
    createVC = new DSignatureCreateViewController(frame);
    fromFileVC = new DSignatureFromFileViewController(frame);
    saveTypeVC = new DSignatureSaveTypeViewController(frame);
    createInfoVC = new DSignatureCreateInfoViewController(frame);
    saveFolderTypeVC = new DSignatureSaveFolderViewController(frame);
    certificateCustomVC = new CDSignatureCertificateCustomViewController(frame);
    // Adding a step to the stacked layout also moves it into the box. The first one added becomes
    // the current one until setContendView picks another.
    for (QWidget* step : std::initializer_list<QWidget*>{fileListVC, createVC, fromFileVC, saveTypeVC, createInfoVC,
                                                         saveFolderTypeVC, certificateCustomVC})
        m_contendBox->addWidget(step);
    return frame;
}

// Connects each step's report to the matching action method. The steps exist only once loadWindow
// has run, so this cannot be done in the constructor.
void DSignatureConfigWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    fileListVC->actionBlock = [this](DSignatureFileListViewController*, DSignatureActionType action) {
        fileListAction(action);
    };
    fileListVC->viewCertDetailBlock = [this](DSignatureFileListViewController*,
                                             const std::shared_ptr<TPDFSignatureCertificate>& certificate, bool isFile) {
        auto* viewer = new DSignatureDetailsViewController(window());
        // The viewer deletes itself on closing, so each click on the details button can simply
        // make a new one.
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->certificates = {certificate};
        viewer->isDigitalFile = isFile;
        viewer->present();
        lastDetailsViewer = viewer;
    };
    createVC->actionBlock = [this](DSignatureCreateViewController*, DSignatureActionType action) { createAction(action); };
    fromFileVC->actionBlock = [this](DSignatureFromFileViewController*, DSignatureActionType action) {
        fromFileAction(action);
    };
    saveTypeVC->actionBlock = [this](DSignatureSaveTypeViewController*, DSignatureActionType action,
                                     CDSignatureSaveType type) { saveTypeAction(action, type); };
    createInfoVC->actionBlock = [this](DSignatureCreateInfoViewController*, DSignatureActionType action,
                                       const QVariantMap& identity, int purpose) {
        createInfoAction(action, identity, purpose);
    };
    saveFolderTypeVC->actionBlock = [this](DSignatureSaveFolderViewController*, DSignatureActionType action,
                                           const QVariantMap& data) { saveFolderAction(action, data); };
    certificateCustomVC->actionBlock = [this](CDSignatureCertificateCustomViewController*, DSignatureActionType action,
                                              DSignatureAppearancePtr appearance) {
        certificateCustomAction(action, appearance);
    };
    // A widget set by the caller before loading is kept. Only without one is a stand-alone field
    // made for the previews to draw into.
    if (!appearanceWidget)
        appearanceWidget = DSignatureSigning::makePreviewWidget();
    // An empty list triggers a load at opening. The chooser refills itself from the finish
    // notification, so the result is not awaited here.
    if (ZQDSignatureManager::defaultManager().signatures().isEmpty())
        ZQDSignatureManager::defaultManager().loadAllKeyChainCertificates();
}

// The steps differ in height but share the width. Since the layout is not measured, adding
// controls to a step means adjusting its number here.
int DSignatureConfigWindowController::heightForViewType(DSignatureViewType type)
{
    switch (type) {
    case DSignatureViewType::fileList:
        return 456;
    case DSignatureViewType::certifyDetail:
        return 484;
    case DSignatureViewType::create:
        return 404;
    case DSignatureViewType::fromFile:
    case DSignatureViewType::saveType:
    case DSignatureViewType::addFileList:
        return 388;
    case DSignatureViewType::createInfo:
        return 540;
    case DSignatureViewType::saveFolder:
        return 460;
    case DSignatureViewType::certificateCustom:
        return 772;
    default:
        return 500;
    }
}

// The single way to change steps: it brings the target step up to date and then shows it. The
// value may be set before the window has been shown.
void DSignatureConfigWindowController::setViewType(DSignatureViewType type)
{
    // Asked for only to have the window loaded, since the step pointers used below are set in
    // loadWindow.
    window();
    // Has to be set before setContendView, which takes the new height from it.
    m_viewType = type;
    switch (type) {
    case DSignatureViewType::fileList:
    case DSignatureViewType::addFileList:
        // The same view serves both types. Setting the mode reloads the rows too, so an ID just
        // created or imported is listed on arrival.
        fileListVC->setIsFileList(type == DSignatureViewType::addFileList);
        setContendView(fileListVC);
        break;
    case DSignatureViewType::certifyDetail:
        initCertifyDetailVC();
        setContendView(certifyDetailVC);
        break;
    case DSignatureViewType::create:
        createVC->setIsCreatDS(isCreatDS);
        setContendView(createVC);
        break;
    case DSignatureViewType::fromFile:
        setContendView(fromFileVC);
        break;
    case DSignatureViewType::saveType:
        saveTypeVC->refreshKeychain();
        setContendView(saveTypeVC);
        break;
    case DSignatureViewType::createInfo:
        setContendView(createInfoVC);
        break;
    case DSignatureViewType::saveFolder:
        setContendView(saveFolderTypeVC);
        break;
    case DSignatureViewType::certificateCustom:
        // startWith has filled the controls before this point, but its preview may have used
        // another widget or ID. Both are set here and the preview is drawn again.
        certificateCustomVC->signatureWidget = appearanceWidget;
        certificateCustomVC->cert = cert;
        certificateCustomVC->updatePreview();
        setContendView(certificateCustomVC);
        break;
    default:
        break;
    }
}

void DSignatureConfigWindowController::setContendView(QWidget* view)
{
    m_contendBox->setCurrentWidget(view);
    QWidget* frame = window();
    const QRect old = frame->geometry();
    const int height = heightForViewType(m_viewType);
    // A visible window keeps its place and width, so only its lower edge moves. Before the first
    // showing there is no user placement to respect, and the standard width applies.
    if (frame->isVisible())
        frame->setGeometry(old.left(), old.top(), old.width(), height);
    else
        frame->resize(kWindowWidth, height);
    frame->update();
}

// Replaces the sign step with a new one, so no password, reason or location from an earlier visit
// remains. certifyDetailAction does not lead back to this step, so the old view is not deleted
// while its own report is running; keep it that way.
void DSignatureConfigWindowController::initCertifyDetailVC()
{
    if (certifyDetailVC) {
        m_contendBox->removeWidget(certifyDetailVC);
        delete certifyDetailVC;
    }
    certifyDetailVC = new DSignatureCertifyDetailViewController(m_contendBox->parentWidget());
    m_contendBox->addWidget(certifyDetailVC);
    certifyDetailVC->setCert(cert);
    certifyDetailVC->setSignatureWidget(appearanceWidget);
    if (m_savedAppearance)
        certifyDetailVC->setCurrentAppearance(m_savedAppearance);
    certifyDetailVC->reloadAppearances();
    // Connected last: the calls above only prepare the view and need no receiver.
    certifyDetailVC->actionBlock = [this](DSignatureCertifyDetailViewController*, DSignatureActionType action,
                                          const TPDFSignatureConfig& config, const QString& password, bool lock) {
        certifyDetailAction(action, config, password, lock);
    };
}

// The mode is read from the view, because the same reports mean different things. While confirming
// an added ID, confirm goes to the list and cancel goes back to the import; while choosing,
// confirm takes the selected ID to the sign step and cancel ends the wizard.
void DSignatureConfigWindowController::fileListAction(DSignatureActionType action)
{
    const bool adding = fileListVC->isFileList();
    switch (action) {
    case DSignatureActionType::createNew:
        setViewType(DSignatureViewType::create);
        break;
    case DSignatureActionType::confirm:
        if (adding) {
            setViewType(DSignatureViewType::fileList);
        } else {
            cert = fileListVC->currentModel;
            setViewType(DSignatureViewType::certifyDetail);
        }
        break;
    case DSignatureActionType::cancel:
        if (adding)
            setViewType(DSignatureViewType::fromFile);
        else
            endWizard();
        break;
    default:
        break;
    }
}

// Handles a report by a small table of action and next step. Cancel ends the wizard before the
// table is read, so the callers leave it out. An action not in the table changes nothing and gives
// false.
bool DSignatureConfigWindowController::route(
    DSignatureActionType action, std::initializer_list<std::pair<DSignatureActionType, DSignatureViewType>> steps)
{
    if (action == DSignatureActionType::cancel) {
        endWizard();
        return true;
    }
    for (const auto& [reported, next] : steps) {
        if (reported == action) {
            setViewType(next);
            return true;
        }
    }
    return false;
}

void DSignatureConfigWindowController::createAction(DSignatureActionType action)
{
    using enum DSignatureViewType;
    // With nothing chosen, Continue stays on this step.
    const std::optional<DSignatureViewType> chosen = !createVC->creatType ? std::nullopt
        : *createVC->creatType == CDSignatureCreatType::file             ? std::optional(fromFile)
                                                                          : std::optional(saveType);
    // Checked before route, so the filler create passed by value_or below is never taken as the
    // target of Continue. It is only needed because the table is built for "Previous Step" too.
    if (action == DSignatureActionType::confirm && !chosen)
        return;
    route(action, {{DSignatureActionType::confirm, chosen.value_or(create)}, {DSignatureActionType::previousStep, fileList}});
}

void DSignatureConfigWindowController::fromFileAction(DSignatureActionType action)
{
    using enum DSignatureViewType;
    route(action, {{DSignatureActionType::confirm, addFileList},
                   {DSignatureActionType::createNew, DSignatureViewType::saveType},
                   {DSignatureActionType::previousStep, create}});
}

// The choice is remembered for createInfoAction, which decides by it whether a folder step
// follows.
void DSignatureConfigWindowController::saveTypeAction(DSignatureActionType action, CDSignatureSaveType type)
{
    saveType = type;
    route(action, {{DSignatureActionType::confirm, DSignatureViewType::createInfo},
                   {DSignatureActionType::previousStep, DSignatureViewType::create}});
}

// Keeps the identity and the usage for the step that makes the ID. A new ID for the keychain is
// made right here; one for a file still needs a folder and a password and goes on to the folder
// step.
void DSignatureConfigWindowController::createInfoAction(DSignatureActionType action, const QVariantMap& identity,
                                                        int purpose)
{
    // Cancel and previous arrive with an empty identity and purpose 0 and overwrite these values
    // too. That does no lasting change, since confirm delivers all of them again.
    certDictionary = identity;
    saveFolderTypeVC->fileName = identity.value(QStringLiteral("CN")).toString();
    // The rows 0 to 2 of the purpose box become the usage values 1 to 3, so "Data Encryption" at
    // row 1 gives 2. A purpose outside that range leaves certUsage as it was.
    if (purpose >= 0 && purpose <= 2)
        certUsage = purpose + 1;
    // On failure the user stays on this step with the entries intact and can try again.
    if (action == DSignatureActionType::confirm && saveType != CDSignatureSaveType::file) {
        if (createKeyChainIdentity())
            setViewType(DSignatureViewType::fileList);
        else
            ZQAlertTool::runModel(0, tr_("Save failed!"), QString(), {tr_("OK")});
        return;
    }
    route(action, {{DSignatureActionType::confirm, DSignatureViewType::saveFolder},
                   {DSignatureActionType::previousStep, DSignatureViewType::saveType}});
}

namespace {
// The kit takes a map of plain strings, while the steps report variants. Each value is converted
// with toString, and the keys stay as they are.
QMap<QString, QString> textsOf(const QVariantMap& map)
{
    QMap<QString, QString> texts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}
}  // namespace

// Makes the ID in a transient file under a one-time password and imports it from there. The chain
// stops at the first failure, so an absent or empty file is not imported. The file object lives
// until the return, which spans the import.
bool DSignatureConfigWindowController::createKeyChainIdentity()
{
    // A file of its own per creation, never a fixed name two windows could share.
    const DSignatureSigning::TransientPKCS12 file;
    if (file.path().isEmpty())
        return false;
    const QString password = DSignatureSigning::TransientPKCS12::oneTimePassword();
    const auto usage = TPDFCertUsage(certUsage.value_or(TPDFCertUsageDigitalSignature));
    return TPDFSignature::generatePKCS12CertWithInfo(textsOf(certDictionary), password, file.path(), usage)
        && QFileInfo(file.path()).size() > 0
        && ZQDSignatureManager::defaultManager().importKeyChainWithP12FilePath(file.path(), password);
}

// Writes the new ID to the chosen path and then takes it into the list. Any failure gives one
// message and leaves the folder step open with its entries.
void DSignatureConfigWindowController::saveFolderAction(DSignatureActionType action, const QVariantMap& data)
{
    // For anything but confirm only the step back has a target here; cancel is handled inside
    // route.
    if (action != DSignatureActionType::confirm) {
        route(action, {{DSignatureActionType::previousStep, DSignatureViewType::createInfo}});
        return;
    }
    const QString path = data.value(DSignatureConstants::SAVEFILEPATH_KEY).toString();
    const QString password = data.value(DSignatureConstants::PASSWORD_KEY).toString();
    const auto usage = TPDFCertUsage(certUsage.value_or(TPDFCertUsageDigitalSignature));
    bool passwordKept = false;
    QString copied;
    const bool made = TPDFSignature::generatePKCS12CertWithInfo(textsOf(certDictionary), password, path, usage)
        && ZQDSignatureManager::defaultManager().moveP12DigitalFileWithFilePath(path, password, &passwordKept, &copied);
    if (!made) {
        ZQAlertTool::runModel(0, tr_("Save failed!"), QString(), {tr_("OK")});
        return;
    }
    // Called after both actions succeeded, with the path reported by the import, so no password is
    // kept for an ID that did not reach the list.
    keepPasswordAsSet(copied, password, passwordKept);
    setViewType(DSignatureViewType::fileList);
}

void DSignatureConfigWindowController::certifyDetailAction(DSignatureActionType action, const TPDFSignatureConfig& config,
                                                           const QString& password, bool lock)
{
    switch (action) {
    case DSignatureActionType::confirm:
        handOver(config, password, lock);
        break;
    case DSignatureActionType::addAppearance:
    case DSignatureActionType::editAppearance:
        // The customise step begins with the appearance selected in the sign step. For "Create"
        // the flag is true and startWith uses the default design instead.
        certificateCustomVC->startWith(certifyDetailVC ? certifyDetailVC->appearanceData : nullptr,
                                       action == DSignatureActionType::addAppearance);
        setViewType(DSignatureViewType::certificateCustom);
        break;
    case DSignatureActionType::previousStep:
        setViewType(DSignatureViewType::fileList);
        break;
    case DSignatureActionType::cancel:
        endWizard();
        break;
    default:
        break;
    }
}

// Gives the caller a file, its password and the configuration, then ends the wizard. An ID kept as
// a file is passed on directly. An ID from the keychain is first exported to a transient file
// under a one-time password, so the caller handles both kinds alike.
void DSignatureConfigWindowController::handOver(const TPDFSignatureConfig& config, const QString& password, bool lock)
{
    if (!cert || !complentionHandle)
        return;
    // A local copy keeps the function alive during the call, even if the caller replaces or clears
    // complentionHandle from inside it.
    auto handle = complentionHandle;
    if (!cert->isFormKeyChain) {
        if (!cert->filePath)
            return;
        handle(true, {{DSignatureConstants::SAVEFILEPATH_KEY, *cert->filePath}, {DSignatureConstants::PASSWORD_KEY, password}},
               config, lock);
        endWizard();
        return;
    }
    // The password parameter is not used for a keychain ID. This one protects only the export and
    // is passed on with the path.
    const QString oneTime = DSignatureSigning::TransientPKCS12::oneTimePassword();
    QString error;
    const auto data = ZQDSignatureManager::exportKeyChainIdentity(*cert, oneTime, &error);
    // An optional is used so that the lifetime of the file can be ended explicitly below, and not
    // only when the method returns.
    std::optional<DSignatureSigning::TransientPKCS12> file;
    if (data)
        file.emplace(*data);
    if (!file || file->path().isEmpty()) {
        qWarning().noquote() << "DigitalSignature: the keychain ID is not exported:" << error;
        ZQAlertTool::runModel(ZQAlertTool::Critical, tr_("Export Failure!"), QString(), {tr_("OK")});
        // The wizard stays open after a failed export, so the user can go back and choose another
        // ID. The caller's handler is not called.
        return;
    }
    // The handler has to finish with the path before it returns, because the next statement
    // discards the file. Signing later from a stored copy of the path would find nothing.
    handle(true, {{DSignatureConstants::SAVEFILEPATH_KEY, file->path()}, {DSignatureConstants::PASSWORD_KEY, oneTime}},
           config, lock);
    // The export goes before the wizard ends, whatever the caller did with it.
    file.reset();
    endWizard();
}

void DSignatureConfigWindowController::certificateCustomAction(DSignatureActionType action,
                                                               const DSignatureAppearancePtr& appearance)
{
    // Stores the design, records it as the one used last and keeps it for the sign step, which
    // initCertifyDetailVC then opens with it selected. A confirm without an appearance falls
    // through to route, which has no entry for it.
    if (action == DSignatureActionType::confirm && appearance) {
        auto& store = DSignatureApperanceManager::manager();
        store.addAppearance(appearance);
        store.saveLastAppearance(appearance);
        m_savedAppearance = appearance;
        setViewType(DSignatureViewType::certifyDetail);
        return;
    }
    route(action, {{DSignatureActionType::previousStep, DSignatureViewType::certifyDetail}});
}

// Closing the window counts as cancel, so the owner gets the same report either way.
void DSignatureConfigWindowController::closeAction() { endWizard(); }

// Closes the window and tells the owner, once. The report is cancel even after a successful
// handOver, so the owner should read it as "the wizard is over"; the success itself has been
// reported through complentionHandle.
void DSignatureConfigWindowController::endWizard()
{
    if (m_ended)
        return;
    // Set before closing, so a close event caused by the lines below returns at once and the owner
    // is not told twice. Nothing here resets it, so an ended controller does not report a second
    // end.
    m_ended = true;
    // As a sheet the window is ended through the base class; on its own it is hidden. If it was
    // never loaded there is nothing to close, and asking for it would build it.
    if (parentWindow)
        endOwnSheet();
    else if (isWindowLoaded())
        window()->hide();
    if (actionBlock) {
        // The block is copied so that it stays alive if the owner clears actionBlock or deletes
        // the controller from inside it. No member is touched after the call; keep it the last
        // statement.
        auto block = actionBlock;
        block(this, DSignatureActionType::cancel);
    }
}
