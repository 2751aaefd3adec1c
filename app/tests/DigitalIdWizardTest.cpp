// The digital-ID wizard: its steps and where each report leads, the import's password and file

#include "DemoPalette.h"
#include "signatures/digitalid/DSignatureConfigWindowController.h"
#include "platform/DocumentController.h"
#include "preferences/SettingsManager.h"
#include "platform/SettingsStore.h"
#include "signatures/document/DSignatureDetailsViewController.h"
#include "signatures/digitalid/DSignatureSigning.h"
#include "signatures/digitalid/PDFCertExportAccessoryView.h"
#include "signatures/digitalid/ZQNssDatabase.h"
#include "shell/SKKeychain.h"

#include "stamps/ZQNSignatureConfigureOptionsView.h"

#include <QAbstractButton>
#include <QCheckBox>

#include "theme/ComponentLibrary.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"
#include "controls/ComponentButton.h"
#include "platform/SettingsStore.h"

#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"
#include "support/TestPki.h"

#include <QDir>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QDirIterator>
#include <QButtonGroup>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace digitalidwizardtest {

using orlo::test::FixtureFolder;

// Packs the good leaf and its key together with the chain's certificates, so an import has to pick
// the leaf out of several. A failed openssl run is recorded but the path is returned all the same,
// and the import that follows then fails on it.
QString makeP12(const FixtureFolder& dir, const std::string& name, const std::string& password)
{
    using orlo::test::pkiFile;
    const auto made = orlo::test::runTool({"openssl", "pkcs12", "-export", "-inkey", pkiFile("good.key").string(), "-in",
                                           pkiFile("good.pem").string(), "-certfile", pkiFile("chain.pem").string(),
                                           "-passout", "pass:" + password, "-out", dir.file(name).string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return QString::fromStdString(dir.file(name).string());
}

// With ORLO_SCREENSHOT_DIR set (under a real X server), the step shown is saved there as a PNG.
void screenshot(DSignatureConfigWindowController& controller, const char* name)
{
    // An unset variable reads as empty, so ordinary runs leave here before the window is shown.
    const QByteArray folder = qgetenv("ORLO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QWidget* window = controller.window();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Exposed means that the window is on the screen, not that its contents are painted; the event
    // loop runs on for 300 ms so that the grab finds a finished picture.
    QTest::qWait(300);
    // What the X server shows, not a render of the widgets.
    window->screen()->grabWindow(window->winId()).save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// The app's theme, as the app loads it at launch, for the screenshots.
void loadThemeForScreenshots()
{
    // Every Wizard calls this, but the look belongs to the whole application and is applied once
    // per process. Without the screenshot variable the flag stays false and the look is left
    // alone.
    static bool loaded = false;
    if (loaded || qEnvironmentVariableIsEmpty("ORLO_SCREENSHOT_DIR"))
        return;
    loaded = true;
    applyDemoLook(false);
}

// A wizard over an empty store, recording how it ended and what it handed back.
struct Wizard {
    DSignatureConfigWindowController controller;
    // Counters rather than flags, so that a report that comes twice is noticed.
    int ended = 0;
    int handed = 0;
    QVariantMap data;
    TPDFSignatureConfig config;
    Wizard()
    {
        loadThemeForScreenshots();
        // The order matters: a load still running from an earlier test could put its IDs back
        // after the clear, so it is waited for before the folder and the list are emptied.
        ZQDSignatureManager::defaultManager().waitForLoads();
        QDir(DSignatureConstants::kDigitalSignatureFolderPath()).removeRecursively();
        ZQDSignatureManager::defaultManager().clear();
        // Cancel is the one action expected here, and it also follows a successful hand-over: the
        // signing tests find handed and ended both at 1. A test of a cancelled wizard therefore
        // has to look at handed as well.
        controller.actionBlock = [this](DSignatureConfigWindowController*, DSignatureActionType action) {
            EXPECT_EQ(action, DSignatureActionType::cancel);
            ++ended;
        };
        // Copies what it is given, so tests can look at it after the wizard has ended. That is
        // enough for a file ID; the file named for a keychain ID is gone by then, which is why the
        // keychain test puts a handler of its own here.
        controller.complentionHandle = [this](bool success, const QVariantMap& given, const TPDFSignatureConfig& made,
                                              bool lock) {
            EXPECT_TRUE(success);
            EXPECT_FALSE(lock);
            ++handed;
            data = given;
            config = made;
        };
        controller.window();
        controller.setViewType(DSignatureViewType::fileList);
    }
    // The load the wizard started reads no folder of the test once it is gone.
    ~Wizard() { ZQDSignatureManager::defaultManager().waitForLoads(); }
    // Imports the file with the password through the import step; true when it was taken.
    bool import(const QString& path, const QString& password)
    {
        // Jumps to the import step without the chooser, but presses the step's own Continue
        // button, so the checks of path and password run as they do for a user.
        controller.setViewType(DSignatureViewType::fromFile);
        controller.fromFileVC->pathTextField->setText(path);
        controller.fromFileVC->passwordTextField->setText(password);
        controller.fromFileVC->continueButton->click();
        // A refused file leaves the wizard at the import step, so the step now shown is the
        // verdict.
        return controller.viewType() == DSignatureViewType::addFileList;
    }
    // Creates a file ID "Signer" in the folder with the password through the create steps; true
    // when the wizard is back at its list.
    bool create(const QString& folder, const QString& password)
    {
        auto& c = controller;
        c.fileListVC->createButton->click();
        c.createVC->createCard->mouseDownAction();
        c.createVC->continueButton->click();
        // The save-type step starts with the file card chosen, so Continue alone leads on to a
        // file ID.
        c.saveTypeVC->continueButton->click();
        c.createInfoVC->nameTextField->setText("Signer");
        c.createInfoVC->emailTextField->setText("signer@signer.test");
        c.createInfoVC->continueButton->click();
        // Gives the folder directly, without the folder panel. The file name in it is made from
        // the name typed in the step before, so this has to come after the identity step.
        c.saveFolderTypeVC->chooseFolder(folder);
        c.saveFolderTypeVC->passwordInputView->setText(password);
        c.saveFolderTypeVC->confirmPasswordInputView->setText(password);
        // The step is asked afterwards, because continueAction() is what moves the wizard: a
        // refused password gives false and leaves it at the save-folder step.
        return c.saveFolderTypeVC->continueAction() && c.viewType() == DSignatureViewType::fileList;
    }
};

TEST(DigitalIdWizardTest, ChooserCreateAndImportStepsLeadWhereTheirButtonsSay)
{
    Wizard wizard;
    auto& c = wizard.controller;
    // The window's height goes with the step shown: 456 here for the chooser, 484 for the sign
    // step.
    EXPECT_EQ(c.window()->height(), 456);
    screenshot(c, "chooser-empty");
    EXPECT_FALSE(c.fileListVC->continueButton->isEnabled()) << "nothing to sign with yet";
    // The store's loading shows the turning busy mark until the list is back.
    auto& center = orlo::NotificationCenter::defaultCenter();
    center.post("DSignatureDidStartLoadNotification");
    // isVisibleTo() tells whether the mark would show if the list did. Plain isVisible() would be
    // false here without a screenshot run, since the window is then not shown.
    EXPECT_TRUE(c.fileListVC->progressIndicator->isVisibleTo(c.fileListVC));
    // Tested apart from the visibility, as a hidden mark that went on turning would not be noticed
    // otherwise. The notifications are posted by hand, so no real load has to be timed.
    EXPECT_TRUE(c.fileListVC->progressIndicator->isAnimating());
    center.post("DSignatureDidFinishLoadNotification");
    EXPECT_FALSE(c.fileListVC->progressIndicator->isVisibleTo(c.fileListVC));
    EXPECT_FALSE(c.fileListVC->progressIndicator->isAnimating());
    c.fileListVC->createButton->click();
    EXPECT_EQ(c.viewType(), DSignatureViewType::create);
    c.createVC->continueButton->click();
    EXPECT_EQ(c.viewType(), DSignatureViewType::create) << "nothing chosen: stay";
    c.createVC->fromFileCard->mouseDownAction();
    screenshot(c, "create");
    c.createVC->continueButton->click();
    EXPECT_EQ(c.viewType(), DSignatureViewType::fromFile);
    c.fromFileVC->previousButton->click();
    EXPECT_EQ(c.viewType(), DSignatureViewType::create);
    c.createVC->previousButton->click();
    EXPECT_EQ(c.viewType(), DSignatureViewType::fileList);
    // Walking back through the steps to the chooser is not an end of the wizard and reports
    // nothing.
    EXPECT_EQ(wizard.ended, 0);

    // Values with no step of their own show nothing new and size the window as the default.
    c.setViewType(DSignatureViewType::unnamed);
    // The value is taken over even though no step belongs to it, so viewType() alone does not
    // prove that a step is on show.
    EXPECT_EQ(c.viewType(), DSignatureViewType::unnamed);
    // Called on the class, without a wizard: none falls back to the default of 500, while the
    // customisation step below has its own 772.
    EXPECT_EQ(DSignatureConfigWindowController::heightForViewType(DSignatureViewType::none), 500);
    EXPECT_EQ(DSignatureConfigWindowController::heightForViewType(DSignatureViewType::certificateCustom), 772);
}

TEST(DigitalIdWizardTest, CloseButtonsEndTheWizardOnceExceptInTheAddFromFileList)
{
    FixtureFolder dir;
    {
        // The block ends this wizard before the loop makes the next ones, since each new wizard
        // empties the shared store and its folder.
        Wizard wizard;
        // The import leads to the add-from-file list, which is the chooser's own view in another
        // role: there its cancel button reads "Previous Step" and goes back instead of closing.
        ASSERT_TRUE(wizard.import(makeP12(dir, "id.p12", "pw"), "pw"));
        // Previous Step of the add-from-file list goes back to the import.
        wizard.controller.fileListVC->cancelButton->click();
        EXPECT_EQ(wizard.controller.viewType(), DSignatureViewType::fromFile);
        EXPECT_EQ(wizard.ended, 0);
        wizard.controller.fromFileVC->closeButton->click();
        EXPECT_EQ(wizard.ended, 1);
        // A second close through another path, after the button, must not report again.
        wizard.controller.closeAction();
        EXPECT_EQ(wizard.ended, 1) << "the wizard ends once";
        EXPECT_EQ(wizard.handed, 0);
    }
    for (auto type : {DSignatureViewType::fileList, DSignatureViewType::create, DSignatureViewType::certifyDetail}) {
        // A fresh wizard per step, because a wizard that has reported its end does not report a
        // second one.
        Wizard wizard;
        wizard.controller.setViewType(type);
        // Read only after setViewType(), since the sign step is made anew when it is entered. The
        // casts give the three different view types the one pointer type that the conditional
        // needs.
        QWidget* shown = type == DSignatureViewType::fileList ? static_cast<QWidget*>(wizard.controller.fileListVC)
            : type == DSignatureViewType::create              ? static_cast<QWidget*>(wizard.controller.createVC)
                                                              : wizard.controller.certifyDetailVC.data();
        // Found by its object name, so the close buttons of these steps must keep the name
        // "closeButton"; without it findChild() returns null and the click crashes the test.
        shown->findChild<QPushButton*>("closeButton")->click();
        EXPECT_EQ(wizard.ended, 1) << int(type);
        EXPECT_EQ(wizard.handed, 0) << int(type);
    }
}

TEST(DigitalIdWizardTest, ImportRefusesWrongAndEmptyPasswordsAndAFileGoneBeforeContinue)
{
    FixtureFolder dir;
    const QString id = makeP12(dir, "id.p12", "right");
    Wizard wizard;
    // Two passwords that do not fit a good file, then a good password for a file that was not
    // made. The messages keep the two kinds of failure apart, so the user knows which field to
    // correct.
    const struct {
        QString path;
        const char* password;
        const char* message;
    } refused[] = {
        {id, "wrong", "Password is incorrect. Please re-enter the password."},
        {id, "", "Password is incorrect. Please re-enter the password."},
        {QString::fromStdString(dir.file("gone.p12").string()), "right", "Failed to import the P12 file!"},
    };
    // One wizard serves all three cases: a refusal leaves it at the import step, and the next
    // import() overwrites both fields.
    for (const auto& r : refused) {
        EXPECT_FALSE(wizard.import(r.path, QString::fromLatin1(r.password))) << r.password;
        EXPECT_EQ(wizard.controller.viewType(), DSignatureViewType::fromFile);
        EXPECT_FALSE(wizard.controller.fromFileVC->errorLabel->isHidden());
        EXPECT_EQ(wizard.controller.fromFileVC->errorLabel->text(), QString::fromLatin1(r.message));
        // A refused import must not leave an entry behind, not even one shown without its names.
        EXPECT_TRUE(ZQDSignatureManager::defaultManager().signatures().isEmpty());
    }
    ASSERT_TRUE(wizard.import(id, "right"));
    // The label still held the last refusal; a successful import has to take it away again.
    EXPECT_TRUE(wizard.controller.fromFileVC->errorLabel->isHidden());
    // The add-from-file list shows the one new ID; Continue goes on to choosing.
    ASSERT_EQ(wizard.controller.fileListVC->rows.size(), 1);
    EXPECT_TRUE(wizard.controller.fileListVC->rows[0]->titleLabel->text().endsWith("(Digital ID file)"));
    EXPECT_TRUE(wizard.controller.fileListVC->rows[0]->subtitleLabel->text().startsWith("Issued by:"));
    // "View Details" shows the new ID's certificate, one row, as an ID kept in a file.
    QTest::mouseClick(wizard.controller.fileListVC->rows[0]->rightButton->findChild<QAbstractButton*>(), Qt::LeftButton);
    // The viewer opens through the event loop and not within the click, so the test lets events
    // run for up to five seconds until the wizard knows of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.controller.lastDetailsViewer != nullptr; }, 5000));
    DSignatureDetailsViewController* viewer = wizard.controller.lastDetailsViewer;
    EXPECT_TRUE(viewer->isDigitalFile);
    // Asserted before front() is used. The file also holds the chain's certificates, but the
    // viewer is given just the leaf.
    ASSERT_EQ(viewer->certificates.size(), 1u);
    EXPECT_EQ(viewer->certificates.front()->serialNumber(), ZQDSignatureManager::defaultManager().signatures().front()->certificate->serialNumber());
    // The rows are filled some time after the viewer opens, so they are waited for and not read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->chainModel()->rowCount() == 1; }, 10000));
    viewer->actionClose();
    // Closing works through the event loop too. Once the wizard's pointer is null again, the raw
    // pointer held here must not be used any more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.controller.lastDetailsViewer == nullptr; }, 5000));
    wizard.controller.fileListVC->continueButton->click();
    EXPECT_EQ(wizard.controller.viewType(), DSignatureViewType::fileList);
    // The same button has its chooser text back: the two roles of the list must not leave traces
    // in each other.
    EXPECT_FALSE(wizard.controller.fileListVC->cancelButton->text() == "Previous Step");
}

// A one-page form with one unsigned signature field "Approval", written by qpdf.
std::filesystem::path formWithField(const FixtureFolder& dir)
{
    // The objects are numbered in the order of this list, so the fifth is 5 0: one object that is
    // both the form's field and the page's widget, and therefore named in /Fields and in /Annots.
    // The stream's length of 26 is its 25 characters of drawing code and the line end after them.
    dir.writeFile("form.raw", orlo::test::pdfFromObjects({
                                  "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
                                  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R] >>",
                                  "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream",
                                  "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
                              }));
    // qpdf turns the hand-written objects into a regular file. It exits with 3 for mere warnings,
    // so the raw form must not even draw one.
    const auto made = orlo::test::runTool({"qpdf", dir.file("form.raw").string(), dir.file("form.pdf").string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return dir.file("form.pdf");
}

std::shared_ptr<TPDFSignatureWidgetAnnotation> firstSignatureField(const std::shared_ptr<TPDFDocument>& document)
{
    auto page = document->pageAtIndex(0);
    // A missing page and a page without a list of annotations both become an empty vector, so the
    // function ends with null instead of failing. value_or() gives the vector by value, and the
    // loop keeps it alive until it is done.
    for (const auto& annotation : page ? page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})
                                       : std::vector<std::shared_ptr<TPDFAnnotation>>{})
        if (auto widget = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation))
            return widget;
    return nullptr;
}

// The alerts the wizard shows, each answered with its default button.
class AlertRecorder : public orlo::test::QuietPrompts {
public:
    QStringList messages;
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        messages << alert.message;
        // Answered within the call, so no dialog and no event loop are needed. Code that asks must
        // therefore cope with an answer that arrives before runAlert() returns.
        answer(0);
    }
};

// With a keyring that refuses (here none on the session bus), an imported ID's password is kept
// nowhere: the user is told, nothing on disk holds it, the ID still shows from its certificate
// and the sign step asks for it.
TEST(DigitalIdWizardTest, AnImportedPasswordTheKeyringRefusesIsKeptNowhereAndAskedForAtSigning)
{
    FixtureFolder dir;
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The keyring is reached over the session bus, so without the address there is none to find.
    // The prompts are replaced before the import as well, since the import is what asks.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    auto alerts = std::make_shared<AlertRecorder>();
    orlo::DocumentController::shared().setPrompts(alerts);
    // Puts the bus and the prompts back from a destructor, because a failed ASSERT leaves the test
    // at once. An empty value means that the variable was not set before, and it stays unset then.
    struct Restore {
        QByteArray bus;
        ~Restore()
        {
            orlo::DocumentController::shared().setPrompts(nullptr);
            if (!bus.isEmpty())
                qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        }
    } restore{bus};
    // The ground for the rest of the test: with a keyring that answers, the password would be kept
    // and the checks below would say nothing.
    ASSERT_FALSE(SKKeychain::isAvailable());

    // Unusual enough not to turn up in a file by chance, since the files are searched for its
    // plain bytes.
    const QString secret = QStringLiteral("n0-keyring-Pass");
    Wizard wizard;
    ASSERT_TRUE(wizard.import(makeP12(dir, "id.p12", secret.toStdString()), secret));
    // Asked first (the default button is Yes), then told the keyring did not take it.
    EXPECT_EQ(alerts->messages, (QStringList{"Remember Password?",
                                             "The password of the digital ID could not be kept in the keyring."}));
    // No file of the app's data holds the password, in any encoding a settings file might use.
    const QString data = DSignatureConstants::applicationSupportFolder();
    int files = 0;
    // Hidden files are searched too, as a setting or a temporary could lie under a name that
    // begins with a dot.
    for (QDirIterator it(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        ++files;
        // Looks for the password as UTF-8, as Base64 and as the UTF-16 units a QString holds.
        // Those have two bytes each, so the 15 characters are searched for as 30 bytes.
        EXPECT_FALSE(bytes.contains(secret.toUtf8()) || bytes.contains(secret.toUtf8().toBase64())
                     || bytes.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)))
            << file.fileName().toStdString();
    }
    EXPECT_GE(files, 2) << "the ID and the list file were looked at";

    auto models = ZQDSignatureManager::defaultManager().signatures();
    ASSERT_EQ(models.size(), 1);
    // Kept nowhere includes the memory: the model must not hold the password either, or signing
    // would go through without asking.
    EXPECT_FALSE(models[0]->password);
    EXPECT_EQ(models[0]->name, QString::fromUtf8("Jürgen Grüße"));
    // Loaded afresh, without the password: the names and expiry come from the certificate.
    ZQDSignatureManager::defaultManager().loadNow();
    // Fetched again, because the list taken before the load is a copy and would still show the old
    // models.
    models = ZQDSignatureManager::defaultManager().signatures();
    ASSERT_EQ(models.size(), 1);
    EXPECT_FALSE(models[0]->password);
    EXPECT_EQ(models[0]->name, QString::fromUtf8("Jürgen Grüße"));
    EXPECT_TRUE(models[0]->expiresDate.has_value());

    wizard.controller.setViewType(DSignatureViewType::fileList);
    wizard.controller.fileListVC->continueButton->click();
    wizard.controller.fileListVC->continueButton->click();
    ASSERT_EQ(wizard.controller.viewType(), DSignatureViewType::certifyDetail);
    auto* step = wizard.controller.certifyDetailVC.data();
    ASSERT_TRUE(step);
    // Shown because the model has no password; with a stored one the step hides the field.
    EXPECT_FALSE(step->passwordTextField->isHidden());
    EXPECT_EQ(step->signAsLabel->text(), QString::fromUtf8("Sign as: Jürgen Grüße"));
    step->passwordTextField->setText(secret);
    step->continueButton->click();
    EXPECT_EQ(wizard.handed, 1);
    // The password typed at the sign step goes to the caller with the file's path and is not
    // looked up in the store again.
    EXPECT_EQ(wizard.data.value(DSignatureConstants::PASSWORD_KEY).toString(), secret);
}

// Importing or creating a file ID under each "Save passwords" choice: Ask asks, as for a
// document's password, and keeps the password only on Yes; Always keeps it without a question;
// Never neither asks nor keeps it. Whatever is not kept is asked for at signing.
TEST(DigitalIdWizardTest, TheKeyringTakesAnIdPasswordOnlyAsTheSettingSays)
{
    // What is kept depends on the machine as well as on the setting. Without a keyring the "Ask,
    // Yes" case still expects the question but nothing kept, so the table holds on both kinds of
    // machine.
    const bool keyring = SKKeychain::isAvailable();
    const struct {
        const char* name;
        int type;
        int answer;  // the button pressed when asked
        bool asked, kept;
    } cases[] = {
        {"Ask, Yes", SettingsManager::AskAfterUnlock, 0, true, keyring},
        {"Ask, No", SettingsManager::AskAfterUnlock, 1, true, false},
        {"Always", SettingsManager::AlwaysSave, 0, false, keyring},
        {"Never", SettingsManager::NeverSave, 0, false, false},
    };
    // Gives the case's answer to the remember question alone. Other alerts, such as the one about
    // a keyring that did not take the password, get button 0, so a "No" is not passed on to them.
    struct Answering : orlo::test::QuietPrompts {
        QStringList messages;
        int answer = 0;
        void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> done) override
        {
            messages << alert.message;
            done(alert.message == "Remember Password?" ? answer : 0);
        }
    };
    auto prompts = std::make_shared<Answering>();
    orlo::DocumentController::shared().setPrompts(prompts);
    const int before = SettingsManager::sharedInstance().keychainType;
    // Runs on an early return as well, so neither the prompts nor the changed setting reach the
    // tests that follow.
    struct Restore {
        int type;
        ~Restore()
        {
            orlo::DocumentController::shared().setPrompts(nullptr);
            SettingsManager::sharedInstance().keychainType = type;
        }
    } restore{before};
    for (const auto& c : cases) {
        for (const bool created : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (created ? ", created" : ", imported"));
            // Declared before the wizard and so destroyed after it: the wizard's destructor waits
            // for loads, which must not find the folder gone.
            FixtureFolder dir;
            // Setting and answer are in place before the wizard exists, since the question comes
            // while the ID is being taken in.
            SettingsManager::sharedInstance().keychainType = c.type;
            prompts->messages.clear();
            prompts->answer = c.answer;
            Wizard wizard;
            if (created) {
                ASSERT_TRUE(wizard.create(QString::fromStdString(dir.path().string()), "pw"));
            } else {
                ASSERT_TRUE(wizard.import(makeP12(dir, "id.p12", "pw"), "pw"));
            }
            const auto models = ZQDSignatureManager::defaultManager().signatures();
            ASSERT_EQ(models.size(), 1);
            ASSERT_TRUE(models[0]->filePath);
            // The path of the store's own copy and not of the file that was imported or created:
            // the keyring entry is filed under this one.
            const QString path = *models[0]->filePath;
            EXPECT_EQ(prompts->messages.contains("Remember Password?"), c.asked);
            QString stored;
            // Asks the keyring directly, so that the model's password and the stored one are
            // checked independently of each other.
            const bool inKeyring = SKKeychain::getPassword(&stored, nullptr, DSignatureConstants::kDigitalSignaturePasswordService,
                                                           path) == SKKeychain::Found;
            EXPECT_EQ(inKeyring, c.kept);
            EXPECT_EQ(models[0]->password, c.kept ? std::optional<QString>("pw") : std::nullopt);
            // The next case empties the folder and gets the same file name, hence the same path.
            // An entry left here would look like a password kept against the setting.
            SKKeychain::deletePassword(DSignatureConstants::kDigitalSignaturePasswordService, path);
        }
    }
}

TEST(DigitalIdWizardTest, SignStepChecksThePasswordAndAnImportedIdSignsTheField)
{
    FixtureFolder dir;
    Wizard wizard;
    ASSERT_TRUE(wizard.import(makeP12(dir, "id.p12", "s3cret"), "s3cret"));
    // Two presses: the first goes from the add-from-file list to the chooser, the second from the
    // chooser to the sign step with the ID chosen there.
    wizard.controller.fileListVC->continueButton->click();
    wizard.controller.fileListVC->continueButton->click();
    ASSERT_EQ(wizard.controller.viewType(), DSignatureViewType::certifyDetail);
    // A plain pointer to the present sign step. It has to be fetched again after each return to
    // the step, because a new one is made then.
    auto* step = wizard.controller.certifyDetailVC.data();
    ASSERT_TRUE(step);
    EXPECT_EQ(wizard.controller.window()->height(), 484);
    EXPECT_FALSE(step->drawImageView->pixmap().isNull()) << "the preview shows the kit's appearance";
    EXPECT_TRUE(step->signAsLabel->text().startsWith("Sign as: "));
    screenshot(wizard.controller, "sign-step");

    // The password the keyring took at the import is used without asking; without a keyring it
    // is asked for.
    const bool stored = step->passwordTextField->isHidden();
    // Ties what the step shows to the keyring; from here on the test follows the step.
    EXPECT_EQ(stored, SKKeychain::isAvailable());
    if (!stored) {
        // A wrong password keeps the wizard open: the error shows and neither report has come, so
        // the user can try again.
        step->passwordTextField->setText("wrong");
        step->continueButton->click();
        EXPECT_FALSE(step->errorLabel->isHidden());
        EXPECT_EQ(wizard.handed, 0);
        EXPECT_EQ(wizard.ended, 0);
        screenshot(wizard.controller, "sign-step-wrong-password");
    }
    // Previous Step and back makes a fresh sign step with an empty password.
    step->previousButton->click();
    EXPECT_EQ(wizard.controller.viewType(), DSignatureViewType::fileList);
    screenshot(wizard.controller, "chooser");
    wizard.controller.fileListVC->continueButton->click();
    // The earlier pointer belongs to the step that was left, so the new one is fetched before its
    // field is read.
    step = wizard.controller.certifyDetailVC.data();
    EXPECT_TRUE(step->passwordTextField->text().isEmpty());
    // A designed appearance: a typed text, labelled lines and the logo.
    step->addAppearanceButton->click();
    ASSERT_EQ(wizard.controller.viewType(), DSignatureViewType::certificateCustom);
    auto* custom = wizard.controller.certificateCustomVC;
    custom->nameTextField->setText("Designed");
    custom->signTextField->setText("J. G.");
    custom->drawLogoCheck->setChecked(true);
    // Turns on every line but the version's. A check box is recognised by its text, which has to
    // equal the line's key.
    for (auto* check : custom->lineChecks)
        check->setChecked(check->text() != DSignatureConstants::VERSION_KEY());
    screenshot(wizard.controller, "customisation");
    ASSERT_TRUE(custom->saveAction());
    // Saving leads back to a new sign step; the typed text in its configuration shows that the new
    // appearance was chosen there without a further click.
    step = wizard.controller.certifyDetailVC.data();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->config.text, QStringLiteral("J. G."));
    step->reasonTextField->setText("Approved");
    step->locationTextField->setText("Berlin");
    // Typed in either case. With a stored password the field is hidden, and the same password is
    // expected in the hand-over below.
    step->passwordTextField->setText("s3cret");
    step->continueButton->click();
    ASSERT_EQ(wizard.handed, 1);
    // A successful hand-over also ends the wizard, which is why both counters read 1.
    EXPECT_EQ(wizard.ended, 1);
    const QString path = wizard.data.value(DSignatureConstants::SAVEFILEPATH_KEY).toString();
    // The path names the copy in the digital-ID folder and not the file in the test's folder, so
    // signing does not depend on the file the user imported.
    EXPECT_TRUE(path.startsWith(DSignatureConstants::kDigitalSignatureFolderPath()));
    EXPECT_EQ(wizard.data.value(DSignatureConstants::PASSWORD_KEY).toString(), QStringLiteral("s3cret"));

    // The field of a document signed with what the wizard handed back.
    const auto form = formWithField(dir);
    auto document = TPDFDocument::createWithURL(QString::fromStdString(form.string()));
    auto field = firstSignatureField(document);
    ASSERT_TRUE(field);
    const QString target = QString::fromStdString(dir.file("signed.pdf").string());
    // Writes the signed document to the target and leaves the opened one as it was; the checks
    // further down rely on that.
    ASSERT_TRUE(DSignatureSigning::signWidgetToFile(document, field, path, "s3cret", wizard.config, target));
    EXPECT_TRUE(orlo::test::qpdfCheck(dir.file("signed.pdf")));
    // -nocert leaves out the check of the certificate, as the test's authorities are not known to
    // the machine, and -no-ocsp keeps pdfsig off the network. What remains is whether the
    // signature fits the file's bytes.
    const auto verdict = orlo::test::runTool({"pdfsig", "-no-ocsp", "-nocert", dir.file("signed.pdf").string()}).output;
    EXPECT_NE(verdict.find("Signature is Valid"), std::string::npos) << verdict;
    auto reopened = TPDFDocument::createWithURL(target);
    const auto signatures = reopened->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
    // Asserted, because the next lines read the first signature without a further check.
    ASSERT_EQ(signatures.size(), 1u);
    EXPECT_EQ(signatures[0]->reason(), QStringLiteral("Approved"));
    EXPECT_EQ(signatures[0]->location(), QStringLiteral("Berlin"));
    EXPECT_FALSE(field->isSigned()) << "the tab's document keeps an unsigned field";
    EXPECT_FALSE(document->isModified()) << "and has nothing to save";
    // A wrong password writes nothing.
    const QString other = QString::fromStdString(dir.file("other.pdf").string());
    EXPECT_FALSE(DSignatureSigning::signWidgetToFile(document, field, path, "wrong", wizard.config, other));
    EXPECT_FALSE(QFileInfo::exists(other));
    // No copy of a digital ID is left in the app's folders but the digital-ID folder's own.
    const QString app = DSignatureConstants::applicationSupportFolder();
    for (QDirIterator it(app, {"*.p12"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString found = it.next();
        EXPECT_TRUE(found.startsWith(DSignatureConstants::kDigitalSignatureFolderPath())) << found.toStdString();
    }
}

TEST(DigitalIdWizardTest, IdentityNeedsANameAndAValidAddress)
{
    // The last part of the address decides several cases: "de" with two letters and "INFO" with
    // four pass, "d" with one and "media" with five do not. Capitals, dots and a plus sign are
    // allowed before the @, but a space, a dot at the end or nothing in front of the @ is refused.
    const struct {
        const char* address;
        bool valid;
    } addresses[] = {
        {"a@b.de", true},     {"A.B+c@Mail.Example.INFO", true}, {"a@b.d", false}, {"a@b.media", false},
        {"a b@c.de", false},  {"a@b.de.", false},                {"", false},      {"@b.de", false},
    };
    for (const auto& a : addresses)
        EXPECT_EQ(DSignatureCreateInfoViewController::isValidEmail(QString::fromLatin1(a.address)), a.valid) << a.address;

    // The step works by itself without a wizard. Its button follows the two fields as they change:
    // a name with a bad address keeps it off, a good address turns it on and clearing the name
    // turns it off again.
    DSignatureCreateInfoViewController step;
    step.nameTextField->setText("A");
    step.emailTextField->setText("a@b.d");
    EXPECT_FALSE(step.continueButton->isEnabled());
    step.emailTextField->setText("a@b.de");
    EXPECT_TRUE(step.continueButton->isEnabled());
    step.nameTextField->clear();
    EXPECT_FALSE(step.continueButton->isEnabled());
    step.nameTextField->setText("A");
    // The list of codes runs in step with the rows of the popup, so a code's index is also its
    // row. indexOf() gives -1 for an unknown code, hence the check before the row is chosen.
    const int de = int(step.codes.indexOf("DE"));
    ASSERT_GE(de, 0);
    step.countryPopup->setCurrentIndex(de);
    // Compared as a whole, so it also shows that an empty organisation and unit are left out of
    // the subject and not entered as empty strings.
    EXPECT_EQ(step.subject(), (QVariantMap{{"CN", "A"}, {"emailAddress", "a@b.de"}, {"C", "DE"}}));
    step.organizationTextField->setText("Org");
    step.unitTextField->setText("Unit");
    EXPECT_EQ(step.subject().value("O"), QVariant("Org"));
    EXPECT_EQ(step.subject().value("OU"), QVariant("Unit"));
    EXPECT_EQ(step.purposePopup->count(), 3);
}

TEST(DigitalIdWizardTest, TheIdentityStartsFromTheAuthenticationSettings)
{
    auto& settings = orlo::SettingsStore::standard();
    settings.setValue("CAuthenticationDepartment", "Department");
    settings.setValue("CAuthenticationCompanyName", "Company");
    settings.setValue("CAuthenticationEmailAddress", "me@example.org");
    // Reads the settings while it is built. They can therefore be removed at once, and must be
    // gone before the second step is built below.
    DSignatureCreateInfoViewController filled;
    for (const char* key : {"CAuthenticationDepartment", "CAuthenticationCompanyName", "CAuthenticationEmailAddress"})
        settings.remove(key);
    // The department goes to the organisation and the company name to the unit.
    EXPECT_EQ(filled.organizationTextField->text(), "Department");
    EXPECT_EQ(filled.unitTextField->text(), "Company");
    EXPECT_EQ(filled.emailTextField->text(), "me@example.org");
    // With the address filled in from the settings, a name is all that is still needed.
    filled.nameTextField->setText("A");
    EXPECT_TRUE(filled.continueButton->isEnabled());

    DSignatureCreateInfoViewController empty;
    EXPECT_TRUE(empty.organizationTextField->text().isEmpty());
    EXPECT_TRUE(empty.unitTextField->text().isEmpty());
    EXPECT_TRUE(empty.emailTextField->text().isEmpty());
}

TEST(DigitalIdWizardTest, ANewFileIdNeedsAPasswordAndSignsAField)
{
    FixtureFolder dir;
    Wizard wizard;
    auto& c = wizard.controller;
    c.fileListVC->createButton->click();
    c.createVC->createCard->mouseDownAction();
    c.createVC->continueButton->click();
    ASSERT_EQ(c.viewType(), DSignatureViewType::saveType);
    c.saveTypeVC->continueButton->click();
    ASSERT_EQ(c.viewType(), DSignatureViewType::createInfo);
    c.createInfoVC->nameTextField->setText("New Signer");
    c.createInfoVC->emailTextField->setText("new@signer.test");
    // The third row, counted from 0; it reaches the wizard as certUsage 3.
    c.createInfoVC->purposePopup->setCurrentIndex(2);
    c.createInfoVC->continueButton->click();
    ASSERT_EQ(c.viewType(), DSignatureViewType::saveFolder);
    screenshot(c, "save-folder");
    EXPECT_EQ(c.certUsage, 3);
    // The subject made in the identity step waits in the wizard until the save step has a folder
    // and a password.
    EXPECT_EQ(c.certDictionary.value("CN"), QVariant("New Signer"));

    auto* save = c.saveFolderTypeVC;
    EXPECT_FALSE(save->continueButton->isEnabled()) << "no folder yet";
    const QString folder = QString::fromStdString(dir.path().string());
    // The file takes the name typed for the ID, made free in the folder.
    dir.writeFile("New Signer.p12", "taken");
    save->chooseFolder(folder);
    // The plain name is taken by the file just written, so the number goes in before the
    // extension. The proposed path is checked before anything is created.
    EXPECT_EQ(save->fileInputView->text(), folder + "/New Signer(1).p12");
    const struct {
        const char* password;
        const char* confirmation;
        const char* message;
    } refused[] = {{"", "", "Please enter password"}, {"one", "two", "Passwords do not match"}};
    // Two empty fields do match, so the first case shows that emptiness is refused by itself. The
    // second has two passwords that differ.
    for (const auto& r : refused) {
        save->passwordInputView->setText(r.password);
        save->confirmPasswordInputView->setText(r.confirmation);
        EXPECT_FALSE(save->continueAction()) << r.message;
        EXPECT_EQ(save->errorLabel->text(), QString::fromLatin1(r.message));
        EXPECT_FALSE(save->errorLabel->isHidden());
        EXPECT_EQ(c.viewType(), DSignatureViewType::saveFolder);
    }
    save->passwordInputView->setText("n3w-pass");
    save->confirmPasswordInputView->setText("n3w-pass");
    ASSERT_TRUE(save->continueAction());
    EXPECT_EQ(c.viewType(), DSignatureViewType::fileList);
    // The new ID exists twice from here on: in the folder the user chose and, as checked below, as
    // the store's copy under the same file name. The store lists and signs with its copy.
    EXPECT_TRUE(QFileInfo::exists(folder + "/New Signer(1).p12"));
    const auto models = ZQDSignatureManager::defaultManager().signatures();
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(models[0]->name, QStringLiteral("New Signer"));
    EXPECT_EQ(models[0]->filePath, DSignatureConstants::kDigitalSignatureFolderPath() + "/New Signer(1).p12");

    // Signing with it.
    c.fileListVC->continueButton->click();
    ASSERT_EQ(c.viewType(), DSignatureViewType::certifyDetail);
    // Typed whether or not a keyring took it when the ID was made, so the test runs the same way
    // on both kinds of machine.
    c.certifyDetailVC->passwordTextField->setText("n3w-pass");
    ASSERT_TRUE(c.certifyDetailVC->continueAction());
    ASSERT_EQ(wizard.handed, 1);
    const auto form = formWithField(dir);
    auto document = TPDFDocument::createWithURL(QString::fromStdString(form.string()));
    auto field = firstSignatureField(document);
    ASSERT_TRUE(field);
    const auto target = dir.file("signed.pdf");
    ASSERT_TRUE(DSignatureSigning::signWidgetToFile(document, field,
                                                    wizard.data.value(DSignatureConstants::SAVEFILEPATH_KEY).toString(),
                                                    wizard.data.value(DSignatureConstants::PASSWORD_KEY).toString(),
                                                    wizard.config, QString::fromStdString(target.string())));
    EXPECT_TRUE(orlo::test::qpdfCheck(target));
    // Without -nocert pdfsig also judges the certificate, which is self-signed here. The test
    // looks for the signer's name and for the verdict on the signature, and leaves the one on the
    // certificate open.
    const auto verdict = orlo::test::runTool({"pdfsig", "-no-ocsp", target.string()}).output;
    EXPECT_NE(verdict.find("New Signer"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("Signature is Valid"), std::string::npos) << verdict;
}

TEST(DigitalIdWizardTest, ReasonAndLocationPlaceholdersBecomeNone)
{
    using namespace DSignatureConstants;
    TPDFSignatureConfig config;
    config.contents = {{NAME_KEY(), "A"}, {REASON_KEY(), ""}, {LOCATION_KEY(), "Berlin"}};
    // Works on the configuration itself: an empty reason line comes back as " none" with a leading
    // space, and the line in contents is changed to match. A configuration without such a line
    // gives "none" without the space, as the last check shows.
    const auto taken = DSignatureSigning::takeReasonAndLocation(config);
    EXPECT_EQ(taken.reason, QStringLiteral(" none"));
    EXPECT_EQ(taken.location, QStringLiteral("Berlin"));
    EXPECT_EQ(config.contents[1].value, QStringLiteral(" none"));
    TPDFSignatureConfig bare;
    EXPECT_EQ(DSignatureSigning::takeReasonAndLocation(bare).reason, QStringLiteral("none"));
}

// A throwaway NSS database, made by certutil, that the app takes for the user's while the object
// lives.
class ScopedNssDatabase {
public:
    explicit ScopedNssDatabase(const FixtureFolder& dir)
    {
        // Named apart from the nss folder that nssDatabaseWithSigner() fills, so one test folder
        // can hold both databases.
        const auto db = dir.file("nssdb");
        std::filesystem::create_directories(db);
        const auto made = orlo::test::runTool({"certutil", "-N", "--empty-password", "-d", "sql:" + db.string()});
        EXPECT_EQ(made.exitCode, 0) << made.output;
        orlo::SettingsStore::standard().setValue(kFolderKey, QString::fromStdString(db.string()));
        // Shows that the app will now use this database and not the one in the user's home folder.
        EXPECT_EQ(ZQNssDatabase::defaultFolder(), QString::fromStdString(db.string()));
    }
    ~ScopedNssDatabase()
    {
        // Waits before the setting goes, so that a load still running cannot look for the folder
        // afterwards and end up in the user's own database.
        ZQDSignatureManager::defaultManager().waitForLoads();
        orlo::SettingsStore::standard().remove(kFolderKey);
    }

    static inline const QString kFolderKey = QStringLiteral("DigitalIdNSSDatabaseFolder");
};

// The transient PKCS#12 files in the app's private temporary folder.
QStringList transientFiles()
{
    // Folder and name pattern come from the class that writes these files, so the two cannot drift
    // apart. A folder that does not exist gives an empty list.
    return QDir(DSignatureSigning::TransientPKCS12::folder())
        .entryList({DSignatureSigning::TransientPKCS12::namePattern()}, QDir::Files | QDir::Hidden);
}

TEST(DigitalIdWizardTest, TheKeychainCardIsOfferedOnlyWithADatabaseAndKeepsItsChoice)
{
    FixtureFolder dir;
    {
        // Names a folder that was not made instead of leaving the setting out, because the user's
        // own database might be found in the home folder then.
        orlo::SettingsStore::standard().setValue(ScopedNssDatabase::kFolderKey, QString::fromStdString(dir.file("none").string()));
        Wizard wizard;
        auto& c = wizard.controller;
        c.setViewType(DSignatureViewType::saveType);
        EXPECT_FALSE(c.saveTypeVC->keychainCard->isVisibleTo(c.saveTypeVC)) << "no database, only a file";
        c.saveTypeVC->continueButton->click();
        EXPECT_EQ(c.saveType, CDSignatureSaveType::file);
        EXPECT_EQ(c.viewType(), DSignatureViewType::createInfo);
        // Taken back before the object below puts its own folder into the same setting.
        orlo::SettingsStore::standard().remove(ScopedNssDatabase::kFolderKey);
    }
    // Made before the wizard, so the card finds a database, and destroyed after it, so the setting
    // still holds while the wizard waits for its last load.
    ScopedNssDatabase db(dir);
    Wizard wizard;
    auto& c = wizard.controller;
    c.setViewType(DSignatureViewType::saveType);
    auto* step = c.saveTypeVC;
    ASSERT_TRUE(step->keychainCard->isVisibleTo(step));
    EXPECT_EQ(step->saveType, CDSignatureSaveType::file) << "a file is chosen at first";
    // Choosing one card releases the other: the states must change together, or two ways of saving
    // would look chosen at once.
    step->keychainCard->mouseDownAction();
    EXPECT_EQ(step->keychainCard->state, ComponentState::pressed);
    EXPECT_EQ(step->fileCard->state, ComponentState::normal);
    step->continueButton->click();
    ASSERT_EQ(c.viewType(), DSignatureViewType::createInfo);
    // The step keeps its own choice and passes it to the wizard on leaving; until then the two may
    // differ.
    EXPECT_EQ(c.saveType, CDSignatureSaveType::keychain);
    c.createInfoVC->previousButton->click();
    ASSERT_EQ(c.viewType(), DSignatureViewType::saveType);
    // The step is the same object as before, unlike the sign step, which is why its pointer stays
    // good and the choice survives the way back.
    EXPECT_EQ(step->keychainCard->state, ComponentState::pressed) << "the choice is kept";
    screenshot(c, "save-type-keychain");
    // Previous Step carries the choice to the wizard too.
    step->fileCard->mouseDownAction();
    step->previousButton->click();
    EXPECT_EQ(c.saveType, CDSignatureSaveType::file);
    EXPECT_EQ(c.viewType(), DSignatureViewType::create);
}

// Keychain IDs live in the NSS database. The kit signs from files, so signing goes through a
// transient export under a one-time password, which is gone once the caller is done, whether it
// signed, failed or did nothing.
TEST(DigitalIdWizardTest, KeychainIdsAreCreatedImportedAndSignThroughATransientFileRemovedOnEveryPath)
{
    FixtureFolder dir;
    ScopedNssDatabase db(dir);
    // Run for nss-id.p12, which is imported further down. The app does not use the database it
    // makes, as the setting names the other folder.
    ASSERT_FALSE(orlo::test::nssDatabaseWithSigner(dir.path()).empty());
    const QString importable = QString::fromStdString(dir.file("nss-id.p12").string());
    // A leftover of a run that crashed between export and removal goes when the store starts.
    {
        // The block closes the file before the leftovers are removed.
        QFile leftover(DSignatureSigning::TransientPKCS12::folder() + "/CDSignatures-left.p12");
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    DSignatureSigning::TransientPKCS12::removeLeftovers();
    EXPECT_TRUE(transientFiles().isEmpty()) << transientFiles().join(' ').toStdString();
    auto& store = ZQDSignatureManager::defaultManager();

    {   // A new self-signed ID kept in the keychain.
        Wizard wizard;
        auto& c = wizard.controller;
        c.setViewType(DSignatureViewType::saveType);
        c.saveTypeVC->keychainCard->mouseDownAction();
        c.saveTypeVC->continueButton->click();
        c.createInfoVC->nameTextField->setText("Keychain Signer");
        c.createInfoVC->emailTextField->setText("keychain@signer.test");
        // With the keychain chosen there is no folder or password to ask for, so Continue makes
        // the ID at once and returns to the chooser.
        c.createInfoVC->continueButton->click();
        ASSERT_EQ(c.viewType(), DSignatureViewType::fileList);
        const auto models = store.signatures();
        ASSERT_EQ(models.size(), 1);
        EXPECT_TRUE(models[0]->isFormKeyChain);
        // A keychain ID has no path; code that goes through the models must look at isFormKeyChain
        // before it counts on one.
        EXPECT_FALSE(models[0]->filePath);
        EXPECT_EQ(models[0]->name, QStringLiteral("Keychain Signer"));
        ASSERT_EQ(c.fileListVC->rows.size(), 1);
        EXPECT_TRUE(c.fileListVC->rows[0]->titleLabel->text().endsWith("(Keychain Digital ID)"));
        EXPECT_TRUE(transientFiles().isEmpty());
    }
    // An imported one: the wrong password imports nothing.
    QString error;
    EXPECT_FALSE(store.importKeyChainWithP12FilePath(importable, "wrong", &error));
    EXPECT_EQ(error, QStringLiteral("The password is wrong"));
    ASSERT_TRUE(store.importKeyChainWithP12FilePath(importable, "pw", &error)) << error.toStdString();
    // Without an argument the database is the one in the default folder, which the setting points
    // at here. It holds the created ID and the imported one.
    EXPECT_EQ(ZQNssDatabase().identities().size(), 2);
    const QString imported = store.signatures().front()->name.value_or(QString());
    EXPECT_TRUE(store.signatures().front()->isFormKeyChain);
    EXPECT_EQ(imported, QString::fromUtf8("J\u00fcrgen Gr\u00fc\u00dfe"));

    // A load lists the keychain IDs first, then the files.
    FixtureFolder files;
    // The new wizard empties the store and its folder but does not touch the database. After the
    // load below the list therefore has three entries: the two keychain IDs and this one file.
    Wizard fileWizard;
    ASSERT_TRUE(fileWizard.import(makeP12(files, "file.p12", "filepw"), "filepw"));
    store.loadNow();
    auto models = store.signatures();
    ASSERT_EQ(models.size(), 3);
    EXPECT_TRUE(models[0]->isFormKeyChain && models[1]->isFormKeyChain);
    EXPECT_FALSE(models[2]->isFormKeyChain);
    EXPECT_TRUE(models[0]->certificate && models[1]->certificate) << "the names come from the certificates";

    // One form serves all cases, since each opens it afresh and signs into a file of its own.
    const auto form = formWithField(dir);
    // Two IDs sign, one made by the app and one imported. The other two cases leave the export in
    // the ways that are easy to forget: "fail" signs with a wrong password and "nothing" returns
    // without using the file.
    const struct {
        const char* signer;
        const char* caller;  // what the caller does with the export: sign, fail or nothing
    } cases[] = {{"Keychain Signer", "sign"}, {"J\u00fcrgen Gr\u00fc\u00dfe", "sign"}, {"Keychain Signer", "fail"},
                 {"Keychain Signer", "nothing"}};
    // Numbers the appearances and the signed files, so that no case finds the result of an earlier
    // one.
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.signer) + " " + k.caller);
        Wizard wizard;
        // The wizard loads the emptied store in the background.
        store.waitForLoads();
        auto& c = wizard.controller;
        // Called after the wait, so that the rows come from the finished load; before it the
        // keychain IDs might not be listed yet.
        c.fileListVC->reloadData();
        // A copy, so the search and the row number below refer to the same list even if the view
        // reloads.
        const auto listed = c.fileListVC->signatureArrays;
        const auto row = std::find_if(listed.begin(), listed.end(), [&](const ZQDSignatureModelPtr& m) {
            return m->isFormKeyChain && m->name == QString::fromUtf8(k.signer);
        });
        ASSERT_NE(row, listed.end());
        // Rows stand in the order of the list, so the distance from its start is the row to
        // choose.
        c.fileListVC->chooseRow(int(row - listed.begin()));
        c.fileListVC->continueButton->click();
        ASSERT_EQ(c.viewType(), DSignatureViewType::certifyDetail);
        auto* step = c.certifyDetailVC.data();
        EXPECT_FALSE(step->passwordTextField->isVisibleTo(step)) << "the database asks for no password";
        // A designed appearance: a typed text and labelled lines.
        step->addAppearanceButton->click();
        auto* custom = c.certificateCustomVC;
        custom->nameTextField->setText(QStringLiteral("Keychain %1").arg(++n));
        custom->signTextField->setText("K. S.");
        ASSERT_TRUE(custom->saveAction());
        step = c.certifyDetailVC.data();
        if (n == 1)
            screenshot(c, "sign-step-keychain");

        const QString target = QString::fromStdString(dir.file("signed-" + std::to_string(n) + ".pdf").string());
        QString handedPath;
        bool signedOk = false;
        // Takes the place of the recorder in Wizard, because the export exists only while this
        // handler runs: whatever needs the file has to happen in here. It counts the hand-over
        // itself for the same reason.
        c.complentionHandle = [&](bool, const QVariantMap& data, const TPDFSignatureConfig& config, bool) {
            ++wizard.handed;
            handedPath = data.value(DSignatureConstants::SAVEFILEPATH_KEY).toString();
            const QString password = data.value(DSignatureConstants::PASSWORD_KEY).toString();
            EXPECT_GE(password.size(), 24) << "a one-time password";
            // Qt gives each class of user its own hexadecimal digit, so 0x0077 covers reading,
            // writing and executing for the group and for others.
            EXPECT_EQ(QFileInfo(handedPath).permissions() & 0x0077, 0) << "only the user reads it";
            EXPECT_EQ(QFileInfo(handedPath).absolutePath(), DSignatureSigning::TransientPKCS12::folder());
            if (std::string(k.caller) == "nothing")
                return;
            auto document = TPDFDocument::createWithURL(QString::fromStdString(form.string()));
            signedOk = DSignatureSigning::signWidgetToFile(document, firstSignatureField(document), handedPath,
                                                           std::string(k.caller) == "sign" ? password : "wrong", config,
                                                           target);
        };
        // Export, handler and removal all take place within this click, so the results can be
        // checked right after it and the handler may refer to local variables.
        step->continueButton->click();
        ASSERT_EQ(wizard.handed, 1);
        EXPECT_EQ(wizard.ended, 1);
        // Needed for the next check, which would pass without proving anything if no path had been
        // handed over.
        EXPECT_FALSE(handedPath.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(handedPath)) << "the export is removed";
        EXPECT_TRUE(transientFiles().isEmpty());
        EXPECT_EQ(signedOk, std::string(k.caller) == "sign");
        // The failed and the idle case end here: there is no signed file to examine, and none may
        // have been left half written.
        if (!signedOk) {
            EXPECT_FALSE(QFileInfo::exists(target));
            continue;
        }
        EXPECT_TRUE(orlo::test::qpdfCheck(target.toStdString()));
        const auto verdict = orlo::test::runTool({"pdfsig", "-no-ocsp", "-nocert", target.toStdString()}).output;
        EXPECT_NE(verdict.find("Signature is Valid"), std::string::npos) << verdict;
        EXPECT_NE(verdict.find(k.signer), std::string::npos) << verdict;
        auto reopened = TPDFDocument::createWithURL(target);
        const auto signatures = reopened->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
        ASSERT_EQ(signatures.size(), 1u);
        EXPECT_EQ(signatures[0]->name(), QString::fromUtf8(k.signer));
    }
    // No copy of a key is left anywhere in the app's folders but the digital-ID folder.
    for (QDirIterator it(DSignatureConstants::applicationSupportFolder(), {"*.p12"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString found = it.next();
        EXPECT_TRUE(found.startsWith(DSignatureConstants::kDigitalSignatureFolderPath())) << found.toStdString();
    }
}

// The folder panel of a new file ID carries the accessory whose row names the file's type; the
// proposed name is free in the chosen folder, and a cancelled panel changes nothing.
TEST(DigitalIdWizardTest, TheFolderPanelsFormatRowNamesAFreeFile)
{
    DSignatureSaveFolderViewController step;
    // Row 0 stands for p12 and row 1 for pfx. A taken file gets its number before the extension
    // and a taken folder at the end. A typed name cannot lead out of the folder: in "../etc/x" the
    // slashes become underscores and the leading dots go, and a name of dots and blanks alone
    // falls back to "Untitled".
    const struct {
        const char* taken;   // a file, or a folder when it ends in "/"
        int row;             // -1: the panel is cancelled
        const char* proposed;
        const char* name = "";  // the name typed for the ID
    } cases[] = {{"", 0, "Untitled.p12"},
                 {"", 1, "Untitled.pfx"},
                 {"Untitled.pfx", 1, "Untitled(1).pfx"},
                 {"Untitled.p12/", 0, "Untitled.p12(1)"},
                 {"", -1, "earlier"},
                 {"Ann Lee.p12", 0, "Ann Lee(1).p12", "Ann Lee"},
                 {"", 0, "_etc_x.p12", "../etc/x"},
                 {"", 1, "Untitled.pfx", " .. "}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.proposed);
        step.fileName = QString::fromUtf8(k.name);
        FixtureFolder dir;
        const std::string taken = k.taken;
        // The slash at the end only marks a folder and is cut off before the folder is made.
        if (taken.ends_with('/'))
            std::filesystem::create_directories(dir.file(taken.substr(0, taken.size() - 1)));
        else if (!taken.empty())
            dir.writeFile(taken, "taken");
        const QString folder = QString::fromStdString(dir.path().string());
        // A marker that a chosen folder replaces and a cancelled panel has to leave alone. It is
        // set on each turn, as one step serves all the cases.
        step.fileInputView->setText("earlier");
        // Stands in for the real panel, so no dialog opens. It refers to this turn's variables and
        // is therefore set anew each time.
        step.chooseFolderPanel = [&](QWidget*, PDFCertExportAccessoryView& accessory) {
            EXPECT_EQ(accessory.extension(), QStringLiteral("p12")) << "row 0 at first";
            // An empty folder is how the panel reports that it was cancelled.
            if (k.row < 0)
                return QString();
            accessory.formatMatrix->button(k.row)->setChecked(true);
            return folder;
        };
        step.browseButton->click();
        EXPECT_EQ(step.fileInputView->text(), k.row < 0 ? QString("earlier") : folder + "/" + k.proposed);
    }

    // The real panel shows folders only, with the accessory below its controls.
    PDFCertExportAccessoryView accessory;
    bool seen = false;
    QTimer poll;
    // The real panel blocks inside runFolderPanel(), so a timer has to look at it from within its
    // event loop. Rejecting it after the look is what ends that loop; otherwise the test would
    // hang.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QFileDialog* panel = accessory.panel(); panel && panel->isVisible()) {
            seen = panel->isAncestorOf(&accessory) && accessory.isVisibleTo(panel)
                && panel->fileMode() == QFileDialog::Directory;
            panel->reject();
        }
    });
    poll.start(20);
    // The timer has rejected the panel, so the answer is the empty one of a cancelled choice.
    EXPECT_TRUE(accessory.runFolderPanel(nullptr, "Save To").isEmpty());
    EXPECT_TRUE(seen);
    // The accessory lives on the test's stack. Left as a child of the panel, it would be deleted
    // along with it.
    EXPECT_EQ(accessory.parentWidget(), nullptr) << "the accessory leaves the panel";
}

}  // namespace digitalidwizardtest
