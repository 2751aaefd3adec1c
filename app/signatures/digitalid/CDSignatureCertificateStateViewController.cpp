/*
 * Puts the result of a signature's verification into words and shows it in a dialog.
 * signatureStateTexts does the judging: it reads the first signer and the document state and
 * returns finished, translated texts, with the helpers above it wording permissions, changes and
 * dates. The dialog only displays them: reloadData asks for the texts anew and fills the labels,
 * which the constructor has to have made before. presentSignature sets the signature and the
 * button handler, reloads and opens the sheet; button clicks go through actionBlock.
 */
#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"

#include "signatures/document/DSignatureDetailsViewController.h"

#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"
#include "signature/TPDFSigner.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// The key is translated before the dash is put in front, so callers pass the bare key. A "%1" in
// the text stays for the caller to fill.
QString line(const QString& key)
{
    return QStringLiteral("- ") + appLocalizedString(key);
}

QString permissionText(const std::shared_ptr<TPDFSignature>& signature)
{
    // Only a certification lets changes follow it; after an approval signature each one shows.
    if (signature && !signature->isCertification())
        return QStringLiteral("Approval signature: any change after signing is shown as a change");
    // A missing signature counts as level 2. Levels 1 and 3 have texts of their own; 2 and any
    // number outside 1 to 3 get the last text. The result is a key that `line` translates, not yet
    // the text to show.
    const int64_t level = signature ? int64_t(signature->permissions()) : 2;
    if (level == 1)
        return QStringLiteral("Any changes will invalidate the signature");
    if (level == 3)
        return QStringLiteral("Allow form filling, signing, and annotation creation and editing (the signature remains valid)");
    return QStringLiteral("Allow form filling and signing (the signature remains valid)");
}

// The changes found after signing, each kind once, in the order found.
QString changesText(const std::vector<TPDFModifyInfo>& infos)
{
    // Duplicates are judged by the finished text: two annotations added on page 1 give one part,
    // while one on page 1 and one on page 2 give two.
    QStringList parts;
    for (const TPDFModifyInfo& info : infos) {
        const QString part = signatureChangeText(info);
        if (!parts.contains(part))
            parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace

QString signatureChangeText(const TPDFModifyInfo& info)
{
    // pageIndex counts from 0, so index 0 is shown as page 1, written in the way of the user's
    // locale.
    const QString page = QLocale().toString(qlonglong(info.pageIndex + 1));
    const auto onPage = [&](const char* key) { return appLocalizedString(QString::fromLatin1(key)).arg(page); };
    // For a signature field both flags are true, so `signature` has to be tested before `field`
    // where the wording differs.
    const bool field = info.formType != TPDFModifyFormTypeNone, signature = info.formType == TPDFModifyFormTypeSignature;
    switch (info.type) {
    case TPDFModifyTypePageAdded:
        return appLocalizedString(QStringLiteral("pages added"));
    case TPDFModifyTypePageDeleted:
        return appLocalizedString(QStringLiteral("pages removed"));
    case TPDFModifyTypePageChanged:
        return onPage("content of page %1 changed");
    case TPDFModifyTypeAnnotationAdded:
        return onPage(signature ? "signature field added on page %1"
                      : field   ? "form field added on page %1"
                                : "annotation added on page %1");
    case TPDFModifyTypeAnnotationDeleted:
        return onPage(field ? "form field removed on page %1" : "annotation removed on page %1");
    case TPDFModifyTypeAnnotationChanged:
        return onPage(field ? "form field changed on page %1" : "annotation changed on page %1");
    case TPDFModifyTypeFieldValueChanged:
        return onPage(signature ? "signature field signed on page %1" : "form field filled in on page %1");
    case TPDFModifyTypeCatalogChanged:
        return appLocalizedString(QStringLiteral("document structure changed"));
    case TPDFModifyTypeMetadataChanged:
        return appLocalizedString(QStringLiteral("document properties changed"));
    // A type without a case above still gets a general text, so no change drops out of the
    // summary.
    default:
        return appLocalizedString(QStringLiteral("content added to the file"));
    }
}

QString signatureStateDateText(const QDateTime& date)
{
    // The offset is the one in force on that date, not today's, so a summer and a winter date can
    // carry different offsets in a zone with daylight saving time.
    const QDateTime local = date.toTimeZone(QTimeZone::systemTimeZone());
    const int offset = local.offsetFromUtc();
    // "GMT" alone is UTC: the zone is written once.
    QString zone;
    if (offset != 0) {
        // The sign is written separately, so the division works on the absolute value: -12600
        // seconds are 210 minutes and become "-03:30".
        const int minutes = std::abs(offset) / 60;
        zone = QStringLiteral("%1%2:%3")
                   .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                   .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return QLocale::c().toString(local, QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QStringLiteral(" GMT") + zone;
}

// A null signature, or one without a first signer, leaves the three flags false. That gives the
// invalid headline and still all five lines, so the panel can be filled before it has a signature.
CDSignatureStateTexts signatureStateTexts(const std::shared_ptr<TPDFSignature>& signature)
{
    bool verified = false, trusted = false, timestamped = false;
    QString name, email;
    if (signature && !signature->signers().empty() && signature->signers().front()) {
        const auto& signer = signature->signers().front();
        verified = signer->isSignVerified();
        trusted = signer->isCertTrusted();
        timestamped = bool(signer->timestampSignature());
        // Name and address come from the last certificate in the signer's list. Without one both
        // stay empty, and the headline shows an empty pair of quotes.
        if (signer->certificates() && !signer->certificates()->empty() && signer->certificates()->back()) {
            const QMap<QString, QString> subject = signer->certificates()->back()->subjectDict();
            name = subject.value(QStringLiteral("CN"));
            email = subject.value(QStringLiteral("emailAddress"));
        }
    }
    QString signerText = QStringLiteral("\"") + name;
    if (!email.isEmpty())
        signerText += QStringLiteral(" <") + email + QStringLiteral(">");
    signerText += QStringLiteral("\"");

    // `verified` is true only when there is a signature, so the pointer needs no check of its own
    // here or where `verified` is tested below. For an unverified signature the document state is
    // not asked for and counts as unknown, so `changed` is false.
    const TPDFSignatureDocumentState documentState =
        verified ? signature->documentState() : TPDFSignatureDocumentStateUnknown;
    const bool changed = documentState == TPDFSignatureDocumentStateChanged;
    CDSignatureStateTexts texts;
    // A document changed after signing is never shown as plainly valid, however sound the
    // signature itself.
    texts.state = signatureStateOf(verified, trusted && !changed);
    texts.imageName = signatureStateImageName(texts.state);
    // The first check that fails picks the headline: an untrusted signer in a changed document is
    // called unknown, and the change is then told by the integrity line alone.
    const QString headlineKey = !verified ? QStringLiteral("Invalid signature: Signer %@")
                                : !trusted ? QStringLiteral("Unknown signature: Signer %@")
                                : changed  ? QStringLiteral("Valid signature, document changed after signing: Signer %@")
                                           : QStringLiteral("Valid signature: Signer %@");
    // The placeholder is filled after translation, so each language can put the signer where it
    // fits. Plain replacement also leaves a "%1" inside a name as it is.
    texts.headline = appLocalizedString(headlineKey).replace(QStringLiteral("%@"), signerText);

    // Starts with the text for an unverified signature, which stays unless a branch below replaces
    // it. Permitted changes and a changed document list what was found; another state of a
    // verified signature only tells whether the list of changes is empty.
    QString integrity = line(QStringLiteral("The signature is corrupted, unable to verify document integrity"));
    const std::vector<TPDFModifyInfo> none;
    const std::vector<TPDFModifyInfo>& infos = verified && signature->modifyInfos() ? *signature->modifyInfos() : none;
    if (documentState == TPDFSignatureDocumentStatePermittedChanges)
        integrity = line(QStringLiteral("Only changes the signature permits followed it: %1")).arg(changesText(infos));
    else if (changed)
        integrity = line(QStringLiteral("The document has been modified since signing: %1")).arg(changesText(infos));
    else if (verified)
        integrity = line(infos.empty() ? QStringLiteral("The document has not been modified since signing")
                                       : QStringLiteral("The document has been modified since signing"));

    texts.signingTime = QStringLiteral("-");
    // A missing or invalid date leaves the dash, so the label is not blank.
    if (const auto date = signature ? signature->date() : std::nullopt; date && date->isValid())
        texts.signingTime = appLocalizedString(QStringLiteral("Signing Time:")) + signatureStateDateText(*date);
    QString verifiedAt = QStringLiteral("-");
    const auto checked = signature && !signature->signers().empty() && signature->signers().front()
                             ? signature->signers().front()->authenDate()
                             : std::nullopt;
    if (checked && checked->isValid())
        verifiedAt = QStringLiteral("- ") + appLocalizedString(QStringLiteral("Signature Verified At:"))
                     + signatureStateDateText(*checked);
    texts.summaryTitle = appLocalizedString(QStringLiteral("Validity Summary")) + QChar(0xFF1A);
    // The order and the count matter: the panel puts entry i into its label i and has five labels,
    // so a sixth entry would not be shown.
    texts.lines = {integrity, verifiedAt, line(permissionText(signature)),
                   line(trusted ? QStringLiteral("Signer Identity: Valid") : QStringLiteral("Signer Identity: Invalid")),
                   line(timestamped ? QStringLiteral("Signing time provided by a timestamp server")
                                    : QStringLiteral("Signing time from local system clock"))};
    return texts;
}

CDSignatureCertificateStateViewController::CDSignatureCertificateStateViewController(QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("CDSignatureCertificateStateViewController"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    auto* head = new QHBoxLayout;
    m_imageView = new QLabel(this);
    m_imageView->setFixedSize(32, 32);
    m_signatureStatusLabel = new QLabel(this);
    m_signatureStatusLabel->setWordWrap(true);
    head->addWidget(m_imageView, 0, Qt::AlignTop);
    head->addWidget(m_signatureStatusLabel, 1);
    layout->addLayout(head);
    m_signatureTimeLabel = new QLabel(this);
    layout->addWidget(m_signatureTimeLabel);
    layout->addSpacing(8);
    m_summaryLabel = new QLabel(this);
    layout->addWidget(m_summaryLabel);
    // One label for each entry of CDSignatureStateTexts::lines. They wrap because the dialog's
    // width is fixed and translations differ in length.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(this);
        label->setWordWrap(true);
        m_summaryLines.append(label);
        layout->addWidget(label);
    }
    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_signPropertiesButton = new QPushButton(this);
    m_signPropertiesButton->setDefault(true);
    m_closeButton = new QPushButton(this);
    buttons->addWidget(m_signPropertiesButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    connect(m_signPropertiesButton, &QPushButton::clicked, this, [this] { signPropertiesButtonClick(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeButtonClick(); });
    setFixedWidth(480);
    // reloadData uses the labels and buttons without checking them, so it may run only once they
    // all exist. The hooks come last for the same reason, as both of their callbacks call it.
    reloadData();
    m_hooks.observe(this, [this] { reloadData(); }, [this] { reloadData(); });
}

// Setting `signature` or showsSignatureProperties changes nothing on screen by itself; this has to
// be called afterwards. Texts and colours are all looked up again, so it can be repeated at will.
void CDSignatureCertificateStateViewController::reloadData()
{
    m_texts = signatureStateTexts(signature);
    m_imageView->setPixmap(signatureStateIcon(m_texts.state, 32).pixmap(32, 32));
    // A pixmap does not tell which image it came from, so the name is kept beside it as a dynamic
    // property.
    m_imageView->setProperty("imageName", m_texts.imageName);
    m_signatureStatusLabel->setText(m_texts.headline);
    m_signatureTimeLabel->setText(m_texts.signingTime);
    m_summaryLabel->setText(m_texts.summaryTitle);
    // QStringList::value gives an empty string past the end, so a shorter list clears the label
    // instead of failing.
    for (int i = 0; i < m_summaryLines.size(); ++i)
        m_summaryLines[i]->setText(m_texts.lines.value(i));

    const ComponentLibrary* theme = ComponentLibrary::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme->getComponentColorFromKey(QStringLiteral("colorBg/popup")));
    setPalette(palette);
    const auto colour = [&](QLabel* label, const QString& key) {
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, theme->getComponentColorFromKey(key));
        label->setPalette(own);
    };
    colour(m_signatureStatusLabel, QStringLiteral("colorText/1"));
    QFont bold = m_signatureStatusLabel->font();
    bold.setWeight(QFont::Medium);
    m_signatureStatusLabel->setFont(bold);
    colour(m_signatureTimeLabel, QStringLiteral("colorText/2"));
    colour(m_summaryLabel, QStringLiteral("colorText/2"));
    for (QLabel* label : m_summaryLines)
        colour(label, QStringLiteral("colorText/2"));
    m_signPropertiesButton->setText(appLocalizedString(QStringLiteral("Signature Properties")));
    m_signPropertiesButton->setVisible(showsSignatureProperties);
    m_closeButton->setDefault(!showsSignatureProperties);
    m_closeButton->setText(appLocalizedString(QStringLiteral("Close")));
    setWindowTitle(appLocalizedString(QStringLiteral("Signature Properties")));
}

void CDSignatureCertificateStateViewController::presentSignature(const std::shared_ptr<TPDFSignature>& shown,
                                                                 TPDFListView* view)
{
    signature = shown;
    showsSignatureProperties = true;
    // The view may be deleted while the sheet is open; the QPointer then yields null instead of a
    // dangling pointer. The panel arrives as an argument, and its signature is read at the click,
    // so the function holds neither of them.
    QPointer<TPDFListView> target = view;
    actionBlock = [target](CDSignatureCertificateStateViewController* panel, int code) {
        if (!panel)
            return;
        if (code == kActionClose)
            panel->done(QDialog::Rejected);
        else if (code == kActionSignatureProperties)
            panel->m_certificateViewer = showSignerCertificates(panel, panel->signature, target.data(), true);
    };
    // The fields above have to be set first, as this reads them. open() then returns at once, and
    // the user's choice arrives later through actionBlock.
    reloadData();
    open();
}

// Without an actionBlock the click has no effect; the same holds for closeButtonClick.
void CDSignatureCertificateStateViewController::signPropertiesButtonClick()
{
    if (actionBlock)
        actionBlock(this, kActionSignatureProperties);
}

void CDSignatureCertificateStateViewController::closeButtonClick()
{
    if (actionBlock)
        actionBlock(this, kActionClose);
}

DSignatureDetailsViewController* CDSignatureCertificateStateViewController::certificateViewer() const
{
    // The QPointer turns null when the viewer is destroyed, so callers have to expect null, also
    // before the first opening.
    return m_certificateViewer;
}
