/*
 * Shows a signature's certificate chain in a dialog, with the selected certificate's data, trust
 * state and export beside it. The opener fills in the certificates first and then calls present,
 * which copies them into the chain model and selects the last one. Each change of selection starts
 * a trust check on a pool thread, and the panes are filled back on the GUI thread from whatever
 * row is selected by then. The field table stores untranslated keys next to its translated names,
 * and these keys lead to the full text of a field. Adding a certificate to the trusted ones
 * repeats the check, verifies the signature again and then notifies the document's views.
 */
#include "signatures/document/DSignatureDetailsViewController.h"

#include "signatures/document/ZQNSignatureState.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"
#include "signature/TPDFSigner.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMetaObject>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kDetailsRowHeight = 40;
// Holds the untranslated field name beside the translated cell text. Both the lookup of a field's
// full text and the change of language depend on it.
constexpr int kLabelKeyRole = Qt::UserRole + 1;

// Bit masks for the key usage value, paired with untranslated names. The order of the entries is
// the order in which the names are shown.
const struct {
    int64_t bit;
    const char* name;
} kKeyUsages[] = {{0x0001, "Encipher Only"},     {0x0002, "CRL Signature"},     {0x0004, "Certificate Signature"},
                  {0x0008, "Key Agreement"},     {0x0010, "Data Encipherment"}, {0x0020, "Key Encipherment"},
                  {0x0040, "Non-Repudiation"},   {0x0080, "Digital Signature"}, {0x8000, "Decipher Only"}};

const QString kSeeDetails = QStringLiteral("<<see details>>");

// A missing or invalid date gives an empty string. The C locale keeps the digits and the format
// the same in every interface language, and the time is printed as the date holds it, without a
// zone.
QString dateText(const std::optional<QDateTime>& date)
{
    return date && date->isValid() ? QLocale::c().toString(*date, QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// One "key=value" line per entry. QMap iterates in key order, so the lines are sorted, CN before O
// for example, whatever order the certificate has.
QString pairsText(const QMap<QString, QString>& parts)
{
    QStringList lines;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        lines << it.key() + QLatin1Char('=') + it.value();
    return lines.join(QLatin1Char('\n'));
}

// Takes its text by value because replace() works in place: "AB:CD" comes back as "AB CD" and the
// caller's string is untouched.
QString spaced(QString text)
{
    return text.replace(QLatin1Char(':'), QLatin1Char(' '));
}

// The common name, else the organization, else an empty string; a null certificate also gives an
// empty string. The chain's delegate has a fixed row height for that empty case.
QString nameOf(const std::shared_ptr<TPDFSignatureCertificate>& certificate)
{
    if (!certificate)
        return {};
    const QMap<QString, QString> subject = certificate->subjectDict();
    const QString common = subject.value(QStringLiteral("CN"));
    return common.isEmpty() ? subject.value(QStringLiteral("O")) : common;
}

QColor token(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

// Changes one role in a copy of the widget's own palette, so its other roles keep their colours.
// Without a colour group, setColor applies to the active, inactive and disabled states alike.
void colour(QWidget* widget, const char* key, QPalette::ColorRole role = QPalette::WindowText)
{
    QPalette palette = widget->palette();
    palette.setColor(role, token(key));
    widget->setPalette(palette);
}

}  // namespace

namespace certificatetexts {

// Types outside the list give an empty string, which callers have to handle: the table then shows
// an empty value, and detailFullText leaves out the OID too.
QString algorithmName(int64_t type)
{
    switch (type) {
    case TPDFSignatureAlgorithmTypeRSA_RSA: return QStringLiteral("RSA_RSA");
    case TPDFSignatureAlgorithmTypeMD2RSA: return QStringLiteral("MD2RSA");
    case TPDFSignatureAlgorithmTypeMD4RSA: return QStringLiteral("MD4RSA");
    case TPDFSignatureAlgorithmTypeSHA1RSA: return QStringLiteral("SHA1RSA");
    case TPDFSignatureAlgorithmTypeSHA256RSA: return QStringLiteral("SHA256RSA");
    case TPDFSignatureAlgorithmTypeSM3SM2: return QStringLiteral("SM3SM2");
    default: return {};
    }
}

// Tests every mask of the table against the value and translates the names that match. 0x00C0, for
// example, contains 0x0040 and 0x0080 and gives Non-Repudiation, then Digital Signature. Bits
// without an entry are ignored, and 0 gives an empty list.
QStringList keyUsageNames(int64_t keyUsage)
{
    QStringList names;
    for (const auto& usage : kKeyUsages)
        if (keyUsage & usage.bit)
            names << appLocalizedString(QString::fromLatin1(usage.name));
    return names;
}

// Joins the values in this fixed order, one per line, and skips the absent or empty ones so that
// no blank lines appear. A subject with only CN and O gives two lines.
QString summaryName(const QMap<QString, QString>& parts)
{
    QStringList lines;
    for (const char* key : {"CN", "OU", "O", "emailAddress"})
        if (const QString value = parts.value(QString::fromLatin1(key)); !value.isEmpty())
            lines << value;
    return lines.join(QLatin1Char('\n'));
}

// Each pair is an untranslated key and a short value. The keys must match the strings compared in
// detailFullText exactly, since a renamed key would silently show an empty text there. There are
// 19 rows when both validity dates are present.
std::vector<std::pair<QString, QString>> detailRows(const TPDFSignatureCertificate& c)
{
    std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("Version"), c.version()},
        {QStringLiteral("Signature algorithm"), algorithmName(c.signatureAlgorithmType())},
        {QStringLiteral("Subject"), c.subject().value_or(QString())},
        {QStringLiteral("Issuer"), c.issuer().value_or(QString())},
        {QStringLiteral("Serial number"), c.serialNumber().value_or(QString())}};
    // A date the certificate lacks gets no row at all, so the rows after it move up. This is why a
    // selected row is identified by its key and not by its number.
    if (c.validityStarts())
        rows.emplace_back(QStringLiteral("Validity Starts"), dateText(c.validityStarts()));
    if (c.validityEnds())
        rows.emplace_back(QStringLiteral("Validity ends"), dateText(c.validityEnds()));
    // Fields too long for one cell show this translated placeholder; their text is only read when
    // the row is selected.
    const QString see = appLocalizedString(kSeeDetails);
    rows.emplace_back(QStringLiteral("Authority info access"), see);
    rows.emplace_back(QStringLiteral("Subject key identifier"), see);
    rows.emplace_back(QStringLiteral("Key usage"), keyUsageNames(c.keyUsage()).join(QLatin1Char(',')));
    for (const char* key : {"Certificate policies", "Authority key identifier", "CRL distribution points",
                            "Basic constraints", "Public key", "SHA1 digest of Public key"})
        rows.emplace_back(QString::fromLatin1(key), see);
    rows.emplace_back(QStringLiteral("X.509 data"), c.X509Data());
    rows.emplace_back(QStringLiteral("SHA1 digest"), c.SHA1Digest());
    rows.emplace_back(QStringLiteral("MD5 digest"), c.MD5Digest());
    return rows;
}

// The long form of one field for the pane under the table, where detailRows gives the short form.
// The key is the untranslated name; an unknown one falls through to the empty string at the end.
QString detailFullText(const TPDFSignatureCertificate& c, const QString& key)
{
    if (key == QLatin1String("Version"))
        return c.version();
    // The name is followed by the OID in brackets, as in "SHA256RSA(1.2.840.113549.1.1.11)". The
    // name is tested first so that an unnamed algorithm does not show as a bare pair of brackets.
    if (key == QLatin1String("Signature algorithm")) {
        const QString name = algorithmName(c.signatureAlgorithmType());
        return name.isEmpty() ? QString() : name + QLatin1Char('(') + c.signatureAlgorithmOID().value_or(QString()) + QLatin1Char(')');
    }
    if (key == QLatin1String("Subject"))
        return pairsText(c.subjectDict());
    if (key == QLatin1String("Issuer"))
        return pairsText(c.issuerDict());
    if (key == QLatin1String("Serial number"))
        return c.serialNumber().value_or(QString());
    if (key == QLatin1String("Validity Starts"))
        return dateText(c.validityStarts());
    if (key == QLatin1String("Validity ends"))
        return dateText(c.validityEnds());
    // Every entry takes two lines, the method and the address, and a blank line separates one
    // entry from the next.
    if (key == QLatin1String("Authority info access")) {
        QStringList entries;
        for (const auto& entry : c.authorityInfoAccess())
            entries << QStringLiteral("Method = ") + entry.value(QStringLiteral("Method")) + QStringLiteral("\nURL = ") +
                           entry.value(QStringLiteral("URI"));
        return entries.join(QStringLiteral("\n\n"));
    }
    if (key == QLatin1String("Subject key identifier") || key == QLatin1String("SHA1 digest of Public key"))
        return c.subjectKeyIdentifier().value_or(QString()).toUpper();
    if (key == QLatin1String("Key usage"))
        return keyUsageNames(c.keyUsage()).join(QLatin1Char('\n'));
    if (key == QLatin1String("Certificate policies"))
        return c.certificatePolicies().value_or(QString());
    if (key == QLatin1String("Authority key identifier"))
        return c.authorityKeyIdentifier().value_or(QString()).toUpper();
    if (key == QLatin1String("CRL distribution points"))
        return QStringList(c.CRLDistributionPoints()).join(QLatin1Char('\n'));
    // Puts each comma-separated part on a line of its own: "CA:TRUE,pathlen:0" becomes two lines.
    if (key == QLatin1String("Basic constraints"))
        return c.basicConstraints().value_or(QString()).replace(QLatin1Char(','), QLatin1Char('\n'));
    if (key == QLatin1String("Public key"))
        return spaced(c.publicKey());
    if (key == QLatin1String("X.509 data"))
        return spaced(c.X509Data());
    if (key == QLatin1String("SHA1 digest"))
        return spaced(c.SHA1Digest());
    if (key == QLatin1String("MD5 digest"))
        return spaced(c.MD5Digest());
    return {};
}

// The proposed name without its extension, which exportAction appends. A certificate without a
// common name takes the user's full name instead.
QString exportFileName(const TPDFSignatureCertificate& c)
{
    QString name = c.subjectDict().value(QStringLiteral("CN"));
    if (name.isEmpty())
        name = ZQTools::fullUserName();
    return name + QStringLiteral("_CertExchange");
}

// Row 0 is the top of the chain and has its own pair of names. Any other row, including -1 for no
// selection, takes the second pair.
QString summaryIconName(int row, bool isDigitalFile)
{
    if (row == 0)
        return isDigitalFile ? QStringLiteral("ZQNImageNameSigntureRootCerSaveFile") : QStringLiteral("ZQNImageNameSigntureRootCerSaveKey");
    return isDigitalFile ? QStringLiteral("ZQNImageNameSigntureCerSaveFile") : QStringLiteral("ZQNImageNameSigntureCerSaveKey");
}

}  // namespace certificatetexts

// Works out how one chain row looks from its level alone, so the model and the delegate agree. A
// null model counts as a nameless, untrusted row at level 0; the delegate uses this to find the
// top icon's position. Level 0 starts at 24 pixels; level 2 starts at 2 * 20 + 24 = 64 and has an
// hLineWidth of 2 * 20 - 12 = 28.
DSignDetailTypeALayout chainCellLayout(const CDSPDFSigntureModel* model, bool isDigitalFile)
{
    DSignDetailTypeALayout layout;
    const int64_t level = model ? model->level : 0;
    layout.name = model ? nameOf(model->certificate) : QString();
    layout.leftOffset = int(level * 20 + 24);
    layout.showsHLine = layout.showsVTopLine = level != 0;
    // A count of 0 marks the last row of the chain, below which no line may continue.
    layout.showsVBottomLine = !(model && model->count == 0);
    layout.hLineWidth = level > 0 ? int(level * 20 - 12) : 0;
    layout.vBottomLineHeight = level > 0 ? 12 : 31;
    const bool trusted = model && model->certificate && model->certificate->isTrusted();
    // The name is put together from parts: a trusted top row that is not from a file gives
    // "ZQNImageNameSigntureRootCerTrustedKeySuccess". The delegate reads the trust state back from
    // the ending, so "Success" has to stay last.
    layout.imageName = QStringLiteral("ZQNImageNameSignture") + (level == 0 ? QStringLiteral("Root") : QString()) +
                       QStringLiteral("CerTrusted") + (isDigitalFile ? QString() : QStringLiteral("Key")) +
                       (trusted ? QStringLiteral("Success") : QStringLiteral("Failure"));
    return layout;
}

// The reset makes attached views drop their selection and current index, so a row has to be
// selected again afterwards, as present does.
void ZQNSignatureChainModel::setModels(std::vector<CDSPDFSigntureModel> models, bool isDigitalFile)
{
    beginResetModel();
    m_models = std::move(models);
    m_isDigitalFile = isDigitalFile;
    endResetModel();
}

// The rows share their certificates by pointer, so a trust state can change without any change to
// the model. This tells the views to read all rows again while the selection stays. An empty model
// is left out because it has no last index to name.
void ZQNSignatureChainModel::refresh()
{
    if (!m_models.empty())
        emit dataChanged(index(0), index(int(m_models.size()) - 1));
}

int ZQNSignatureChainModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so any valid parent reports 0 rows.
    return parent.isValid() ? 0 : int(m_models.size());
}

QVariant ZQNSignatureChainModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_models.size()))
        return {};
    const CDSPDFSigntureModel& model = m_models[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return chainCellLayout(&model, m_isDigitalFile).name;
    case kImageNameRole: return chainCellLayout(&model, m_isDigitalFile).imageName;
    // The cast picks one definite integer type for QVariant, whatever type int64_t stands for on
    // the platform.
    case kLevelRole: return qlonglong(model.level);
    case kCountRole: return qlonglong(model.count);
    default: return {};
    }
}

// Rows grow with their wrapped names, so the height is measured here with the width that remains
// after the indent. A nameless row gets the minimum of 28.
QSize DSignDetailTypeACellView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString name = index.data(Qt::DisplayRole).toString();
    if (name.isEmpty())
        return {option.rect.width(), 28};
    const int level = index.data(ZQNSignatureChainModel::kLevelRole).toInt();
    // The room shrinks by 20 pixels per level: 170 at level 0, 150 at level 1, 130 at level 2.
    const int width = 202 - (24 + 20 * level) - 8;
    // The very tall rectangle lets the text wrap freely, so only the width limits it. A wrapped
    // text 34 pixels high gives a row of 48; one of 14 or less stays at 28.
    const QRect bounds = option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, name);
    return {option.rect.width(), std::max(28, bounds.height() + 14)};
}

// Paints a row back to front: highlight, connectors, icon, name. Positions come from
// chainCellLayout, so an indent changed there moves the icon and the text here, while sizeHint has
// its own copy of the 24 and 20.
void DSignDetailTypeACellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast needs the chain model itself. Behind a proxy model index.model() would be the
    // proxy, and nothing would be painted.
    const auto* model = qobject_cast<const ZQNSignatureChainModel*>(index.model());
    if (!model)
        return;
    const CDSPDFSigntureModel& row = model->models()[size_t(index.row())];
    const DSignDetailTypeALayout layout = chainCellLayout(&row, model->isDigitalFile());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    // The bottom 4 pixels stay free as a gap between rows. The icon and the name are centred on
    // the height without them.
    const QRectF box(rect.left() + 16, rect.top(), rect.width() - 32, rect.height() - 4);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(box, token("colorPrimary/bg-active"));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(box, token("colorFill/hov-opacity"));
    // The connectors: down from the row above to the icon's middle, across to the icon, and on
    // down to the row below.
    const QColor line = token("colorBorder/3-default");
    const int iconSize = 16;
    const int iconLeft = rect.left() + layout.leftOffset;
    const int middle = rect.top() + (rect.height() - 4) / 2;
    // Every row's lines meet on one vertical line under the top certificate's icon, where the
    // horizontal line of each lower row begins (its length is the indent less 12).
    const int trunkX = rect.left() + chainCellLayout(nullptr, false).leftOffset + iconSize / 2 + 3;
    // A lower row draws the piece from its upper edge to its middle. Together with the bottom
    // piece of the row above, this makes one unbroken line across the gap.
    if (layout.showsVTopLine)
        painter->fillRect(QRect(trunkX, rect.top(), 1, middle - rect.top()), line);
    if (layout.showsHLine)
        painter->fillRect(QRect(trunkX, middle, iconLeft - trunkX, 1), line);
    if (layout.showsVBottomLine) {
        // From this row's joint (the top row: its icon) down to the next row. Rows grow with
        // wrapped names, so the line takes the row's height rather than a fixed length, which
        // would leave a gap in a tall row and reach above the icon in a short one.
        const int top = middle + (layout.showsHLine ? 0 : iconSize / 2);
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1 to reach the next
        // row. For a top row at y = 0 that is 28 high, the middle is 12, the line starts under the
        // icon at 20 and is 8 pixels long.
        painter->fillRect(QRect(trunkX, top, 1, rect.bottom() + 1 - top), line);
    }
    // Relies on chainCellLayout ending the image name with "Success" for a trusted certificate and
    // "Failure" otherwise.
    const bool trusted = layout.imageName.endsWith(QLatin1String("Success"));
    signatureStateIcon(trusted ? CPromptDignSignaturesStateTrusted : CPromptDignSignaturesStateNotVerified, iconSize)
        .paint(painter, QRect(iconLeft, middle - iconSize / 2, iconSize, iconSize));
    painter->setPen(token("colorText/1"));
    painter->setFont(option.font);
    painter->drawText(QRect(iconLeft + iconSize + 6, rect.top(), rect.right() - 16 - iconLeft - iconSize - 6, rect.height() - 4),
                      Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, layout.name);
    painter->restore();
}

QColor ZQNSignatureDetailRowView::fillColor(bool selected)
{
    return token(selected ? "colorPrimary/bg-active" : "comp-field/colorFill-nor");
}

// Each cell draws its own fill and border, which is why the table's grid is turned off. Values too
// long for the cell end in an ellipsis; selecting the row shows the whole text below the table.
void ZQNSignatureDetailRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    painter->save();
    // Moving the edges in by half of the 0.5 pixel pen keeps the whole stroke inside the cell, so
    // neighbouring cells do not paint over it.
    const QRectF box = QRectF(option.rect).adjusted(0.25, 0.25, -0.25, -0.25);
    painter->fillRect(option.rect, fillColor(option.state & QStyle::State_Selected));
    painter->setPen(QPen(token("colorBorder/divider"), 0.5));
    painter->drawRect(box);
    painter->setPen(token("colorText/1"));
    painter->setFont(option.font);
    // The text is shortened to the cell's width less 16, the sum of the 8 pixel margins on both
    // sides.
    painter->drawText(option.rect.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    option.rect.width() - 16));
    painter->restore();
}

ZQNSignatureDetailHeaderCell::ZQNSignatureDetailHeaderCell(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // The header is only a caption: clicks on it do nothing, and a selected row does not change
    // its look.
    setSectionsClickable(false);
    setHighlightSections(false);
}

// Draws the section completely, without the base class, so the style's own header frame and sort
// arrow do not appear.
void ZQNSignatureDetailHeaderCell::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, token("colorFill/4"));
    painter->setPen(QPen(token("colorBorder/divider"), 0.5));
    // The divider stands at the left edge of the section and stops 4 pixels short at both ends;
    // the quarter pixel keeps the thin pen inside the section.
    painter->drawLine(QPointF(rect.left() + 0.25, rect.top() + 4), QPointF(rect.left() + 0.25, rect.bottom() - 4));
    QFont font = this->font();
    font.setWeight(QFont::Medium);
    painter->setFont(font);
    painter->setPen(token("colorText/1"));
    // A header can be painted before it has a model, and then the title is empty.
    const QString title = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                  : QString();
    painter->drawText(rect.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter->restore();
}

// Builds all widgets without texts or colours; updateUILanguage and updateUIThemeColor supply
// those at the end and again on every change. The widgets must therefore all exist before these
// two run. The chain stays empty until present.
DSignatureDetailsViewController::DSignatureDetailsViewController(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DSignatureDetailsViewController"));
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    m_titleLabel = label(this);
    QFont titleFont = m_titleLabel->font();
    titleFont.setWeight(QFont::DemiBold);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_titleLabel->setFont(titleFont);
    m_subTitleLabel = label(this);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_subTitleLabel);

    auto* body = new QHBoxLayout;
    m_chainModel = new ZQNSignatureChainModel(this);
    m_tableView = new QListView(this);
    m_tableView->setModel(m_chainModel);
    m_tableView->setItemDelegate(new DSignDetailTypeACellView(m_tableView));
    // Without tracking, the view would not notice the mouse moving over rows with no button
    // pressed, and the delegate's hover fill would not follow it.
    m_tableView->setMouseTracking(true);
    m_tableView->setFixedWidth(218);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Heights differ with wrapped names, so the view has to ask the delegate about every row.
    m_tableView->setUniformItemSizes(false);
    body->addWidget(m_tableView);

    m_tabs = new QTabWidget(this);
    auto* summary = new QWidget;
    auto* grid = new QGridLayout(summary);
    m_summaryIcon = label(summary);
    m_summaryIcon->setFixedSize(32, 32);
    m_summaryNameLabel = label(summary);
    grid->addWidget(m_summaryIcon, 0, 0);
    grid->addWidget(m_summaryNameLabel, 0, 1);
    m_issuedByTitleLabel = label(summary);
    m_issuedByDescLabel = label(summary);
    m_validFromTitleLabel = label(summary);
    m_validFromDescLabel = label(summary);
    m_validToTitleLabel = label(summary);
    m_validToDescLabel = label(summary);
    m_usageTitleLabel = label(summary);
    m_usageDescView = new QPlainTextEdit(summary);
    m_usageDescView->setReadOnly(true);
    m_usageDescView->setMaximumHeight(60);
    grid->addWidget(m_issuedByTitleLabel, 1, 0);
    grid->addWidget(m_issuedByDescLabel, 1, 1);
    grid->addWidget(m_validFromTitleLabel, 2, 0);
    grid->addWidget(m_validFromDescLabel, 2, 1);
    grid->addWidget(m_validToTitleLabel, 3, 0);
    grid->addWidget(m_validToDescLabel, 3, 1);
    grid->addWidget(m_usageTitleLabel, 4, 0, Qt::AlignTop);
    grid->addWidget(m_usageDescView, 4, 1);
    m_exportButton = new QPushButton(summary);
    grid->addWidget(m_exportButton, 5, 1, Qt::AlignRight);
    // The empty last row takes the spare height, which keeps the filled rows together at the top.
    grid->setRowStretch(6, 1);
    m_tabs->addTab(summary, QString());

    auto* details = new QWidget;
    auto* detailsLayout = new QVBoxLayout(details);
    m_detailsModel = new QStandardItemModel(this);
    m_detailsTableView = new QTableView(details);
    // Replaced before the header is configured: settings made on the default header would be lost
    // with it.
    m_detailsTableView->setHorizontalHeader(new ZQNSignatureDetailHeaderCell(m_detailsTableView));
    m_detailsTableView->setItemDelegate(new ZQNSignatureDetailRowView(m_detailsTableView));
    m_detailsTableView->setShowGrid(false);
    m_detailsTableView->setModel(m_detailsModel);
    m_detailsTableView->verticalHeader()->hide();
    m_detailsTableView->verticalHeader()->setDefaultSectionSize(kDetailsRowHeight);
    m_detailsTableView->horizontalHeader()->setFixedHeight(32);
    // The values take what the names leave: no sideways scrolling for a few pixels.
    m_detailsTableView->horizontalHeader()->setStretchLastSection(true);
    m_detailsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_detailsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_detailsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_detailTitleLabel = label(details);
    m_detailDescView = new QPlainTextEdit(details);
    m_detailDescView->setReadOnly(true);
    // The table and the text below it share the height 3 to 2.
    detailsLayout->addWidget(m_detailsTableView, 3);
    detailsLayout->addWidget(m_detailTitleLabel);
    detailsLayout->addWidget(m_detailDescView, 2);
    m_tabs->addTab(details, QString());

    auto* trust = new QWidget;
    auto* trustLayout = new QGridLayout(trust);
    m_trustTitleLabel = label(trust);
    m_trustSettingsLabel = label(trust);
    m_trustSettingTitleLabel = label(trust);
    m_trustSignImage = label(trust);
    m_trustSignDescLabel = label(trust);
    m_trustCertifyImage = label(trust);
    m_trustCertifyTitleLabel = label(trust);
    m_addToTrustButton = new QPushButton(trust);
    trustLayout->addWidget(m_trustTitleLabel, 0, 0, 1, 2);
    trustLayout->addWidget(m_addToTrustButton, 1, 0, 1, 2, Qt::AlignLeft);
    trustLayout->addWidget(m_trustSettingsLabel, 2, 0, 1, 2);
    trustLayout->addWidget(m_trustSettingTitleLabel, 3, 0, 1, 2);
    trustLayout->addWidget(m_trustSignImage, 4, 0);
    trustLayout->addWidget(m_trustSignDescLabel, 4, 1);
    trustLayout->addWidget(m_trustCertifyImage, 5, 0);
    trustLayout->addWidget(m_trustCertifyTitleLabel, 5, 1);
    trustLayout->setColumnStretch(1, 1);
    trustLayout->setRowStretch(6, 1);
    m_tabs->addTab(trust, QString());

    auto* policies = new QWidget;
    auto* policiesLayout = new QVBoxLayout(policies);
    m_policiesTitleLabel = label(policies);
    policiesLayout->addWidget(m_policiesTitleLabel);
    policiesLayout->addStretch(1);
    m_tabs->addTab(policies, QString());

    auto* legal = new QWidget;
    auto* legalLayout = new QVBoxLayout(legal);
    m_legalNoticeLabel = label(legal);
    m_legalNoticeDescLabel = label(legal);
    legalLayout->addWidget(m_legalNoticeLabel);
    legalLayout->addWidget(m_legalNoticeDescLabel);
    legalLayout->addStretch(1);
    m_tabs->addTab(legal, QString());
    body->addWidget(m_tabs, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_closeButton = new QPushButton(this);
    m_closeButton->setDefault(true);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    connect(m_closeButton, &QPushButton::clicked, this, [this] { actionClose(); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { exportAction(); });
    connect(m_addToTrustButton, &QPushButton::clicked, this, [this] { buttonItemClick_TrustCer(); });
    // Connected after setModel, because setting a model gives the view a new selection model. The
    // field text is cleared at once, as it belongs to the certificate selected before, while the
    // panes follow when the trust check is done.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_detailDescView->clear();
        reloadData();
    });
    // Emptying the table also moves the current row, and the invalid index then has row -1, which
    // selectDetailRow ignores.
    connect(m_detailsTableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectDetailRow(current.row()); });
    resize(900, 560);
    updateUIThemeColor();
    updateUILanguage();
    // The two direct calls above give the first state; the hooks repeat them when the theme or the
    // language changes.
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

// Common settings for the dialog's labels: long certificate names wrap instead of widening the
// dialog, and the text can be selected for copying.
QLabel* DSignatureDetailsViewController::label(QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setWordWrap(true);
    made->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return made;
}

// Takes certificates and isDigitalFile as they are now, so both have to be set before the call.
// Later changes to the certificates member do not reach the displayed rows.
void DSignatureDetailsViewController::present()
{
    std::vector<CDSPDFSigntureModel> models;
    const int64_t n = int64_t(certificates.size());
    // Level is the position in the chain and count the number of certificates below it. Three
    // certificates get levels 0, 1, 2 and counts 2, 1, 0, so only the last row ends the connecting
    // line.
    for (int64_t i = 0; i < n; ++i)
        models.push_back({certificates[size_t(i)], i, 1023, n - i - 1, true});
    m_chainModel->setModels(std::move(models), isDigitalFile);
    m_tabs->setCurrentIndex(0);
    // The last certificate, the deepest in the chain, is selected first. The change of selection
    // starts reloadData, so no call is needed here; an empty chain selects nothing and starts no
    // load.
    if (n > 0)
        selectChainRow(int(n - 1));
    // open() returns at once and does not wait for the dialog to close.
    open();
}

// Returns -1 when nothing is selected, so callers test the row before they index the models with
// it.
int DSignatureDetailsViewController::selectedChainRow() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selects the row and also makes it the current one, so that moving with the keyboard starts from
// there.
void DSignatureDetailsViewController::selectChainRow(int row)
{
    m_tableView->selectionModel()->select(m_chainModel->index(row), QItemSelectionModel::ClearAndSelect);
    m_tableView->setCurrentIndex(m_chainModel->index(row));
}

// Checks the trust of the whole chain on a pool thread, then fills the panes and calls the
// completion on the GUI thread, in that order. Overlapping calls do no harm to the selection:
// fillPanes looks up the row when it runs, not when the check was started.
void DSignatureDetailsViewController::reloadData(std::function<void()> completion)
{
    setCursor(Qt::BusyCursor);
    // The dialog can be closed and deleted during the check. The guarded pointer then becomes
    // null, and it is only tested on the GUI thread, where the dialog is deleted.
    QPointer<DSignatureDetailsViewController> self = this;
    // A copy of the list keeps the certificates alive for the worker, independent of the dialog.
    const auto chain = certificates;
    QThreadPool::globalInstance()->start([self, chain, completion = std::move(completion)] {
        for (const auto& certificate : chain)
            if (certificate)
                certificate->checkCertificateIsTrusted();
        // Posted to qApp, not to the dialog, so the call still arrives when the dialog is gone.
        QMetaObject::invokeMethod(qApp, [self, completion] {
            if (self)
                self->fillPanes();
            // Called even without the dialog: the trust action uses this to finish verifying and
            // notifying after the viewer was closed.
            if (completion)
                completion();
        });
    });
}

// Shows the selected certificate in the panes. It must run on the GUI thread and after the trust
// check, since the chain icons and the trust pane read isTrusted here.
void DSignatureDetailsViewController::fillPanes()
{
    unsetCursor();
    // Removing the rows keeps the columns and their titles, which updateUILanguage has set;
    // clear() would drop them too.
    m_detailsModel->removeRows(0, m_detailsModel->rowCount());
    const int row = selectedChainRow();
    const auto& models = m_chainModel->models();
    const QString iconName = certificatetexts::summaryIconName(row, isDigitalFile);
    m_summaryIcon->setProperty("imageName", iconName);
    m_summaryIcon->setPixmap(signatureStateIcon(CPromptDignSignaturesStateTrusted, 32).pixmap(32, 32));
    m_chainModel->refresh();
    // A chain may contain null certificates, which keep their row in the list, so the pointer is
    // tested before it is dereferenced.
    if (row < 0 || row >= int(models.size()) || !models[size_t(row)].certificate)
        return;
    const TPDFSignatureCertificate& c = *models[size_t(row)].certificate;
    m_summaryNameLabel->setText(certificatetexts::summaryName(c.subjectDict()));
    m_issuedByDescLabel->setText(certificatetexts::summaryName(c.issuerDict()));
    m_validFromDescLabel->setText(dateText(c.validityStarts()));
    m_validToDescLabel->setText(dateText(c.validityEnds()));
    m_usageDescView->setPlainText(certificatetexts::keyUsageNames(c.keyUsage()).join(QLatin1Char(',')));
    // The cell shows the translated name while the key itself goes into the item's data, where
    // selectDetailRow finds it independent of the language.
    for (const auto& [key, value] : certificatetexts::detailRows(c)) {
        auto* name = new QStandardItem(appLocalizedString(key));
        name->setData(key, kLabelKeyRole);
        m_detailsModel->appendRow({name, new QStandardItem(value)});
    }
    const bool trusted = c.isTrusted();
    m_trustTitleLabel->setText(appLocalizedString(trusted ? QStringLiteral("This certificate is trusted because you have the corresponding private key.")
                                                          : QStringLiteral("This certificate is not trusted.")));
    // Only an untrusted certificate can be added.
    m_addToTrustButton->setEnabled(!trusted);
    const QString image = trusted ? QStringLiteral("ImageNameSigntureTrustedIcon") : QStringLiteral("ImageNameSigntureTrustedFailureIcon");
    const QPixmap picture =
        signatureStateIcon(trusted ? CPromptDignSignaturesStateTrusted : CPromptDignSignaturesStateNotVerified, 16).pixmap(16, 16);
    for (QLabel* view : {m_trustSignImage, m_trustCertifyImage}) {
        view->setProperty("imageName", image);
        view->setPixmap(picture);
    }
}

// Goes from the table row to its stored key and from there to the full text of the selected
// certificate. A row of -1, sent when the table is emptied, leaves the text as it is.
void DSignatureDetailsViewController::selectDetailRow(int detailRow)
{
    const int row = selectedChainRow();
    const auto& models = m_chainModel->models();
    if (row < 0 || row >= int(models.size()) || !models[size_t(row)].certificate || detailRow < 0)
        return;
    const QString key = m_detailsModel->index(detailRow, 0).data(kLabelKeyRole).toString();
    m_detailDescView->setPlainText(certificatetexts::detailFullText(*models[size_t(row)].certificate, key));
}

void DSignatureDetailsViewController::actionClose()
{
    done(QDialog::Accepted);
}

// Writes the selected certificate to a path given by chooseExportPath, if that is set, or by a
// save dialog. Cancelling ends quietly, while a failed write is reported to the user.
void DSignatureDetailsViewController::exportAction()
{
    const int row = selectedChainRow();
    const auto& models = m_chainModel->models();
    if (row < 0 || row >= int(models.size()) || !models[size_t(row)].certificate)
        return;
    // The shared pointer is copied, so the certificate stays alive while the save dialog runs its
    // own event loop.
    const auto certificate = models[size_t(row)].certificate;
    const QString proposed = certificatetexts::exportFileName(*certificate) + QStringLiteral(".cer");
    QString path;
    bool chosen = true;
    // A null string from the callback means cancelled. An empty but non-null one counts as chosen
    // and ends in the failure message below.
    if (chooseExportPath) {
        path = chooseExportPath(proposed);
        chosen = !path.isNull();
    } else {
        QFileDialog dialog(this, QString(), proposed, QStringLiteral("*.cer"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("cer"));
        dialog.selectFile(proposed);
        chosen = dialog.exec() == QDialog::Accepted;
        if (chosen)
            path = dialog.selectedFiles().value(0);
    }
    if (!chosen)
        return;
    if (path.isEmpty() || !certificate->exportToFilePath(path)) {
        ZQAlertTool::runModel(ZQAlertTool::Warning, appLocalizedString(QStringLiteral("Export Failure!")), QString(),
                              {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        return;
    }
    // The folder is opened only after the user picked it in the save dialog, not when a callback
    // supplied the path.
    if (!chooseExportPath)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// Adds the selected certificate to the trusted ones and then works in stages: trust check of the
// chain, new verification of the signature, notification. The slow stages run on pool threads, and
// each hands over to the next through the GUI thread.
void DSignatureDetailsViewController::buttonItemClick_TrustCer()
{
    const int row = selectedChainRow();
    const auto& models = m_chainModel->models();
    if (row < 0 || row >= int(models.size()) || !models[size_t(row)].certificate)
        return;
    if (!models[size_t(row)].certificate->addToTrustedCertificates()) {
        ZQAlertTool::runModel(ZQAlertTool::Warning, appLocalizedString(QStringLiteral("Add to Trusted Certificate Failed!")),
                              QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        return;
    }
    // The trust store changed whether or not the viewer is still open: the signature's verdict is
    // taken again off the GUI thread, and every view of the document is told once.
    const std::shared_ptr<TPDFSignature> shown = signature;
    // The view is held weakly and may disappear in the meantime, while the shared pointers keep
    // the signature and the document alive until the verification has ended.
    const QPointer<TPDFListView> view = pdfListView;
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    QPointer<DSignatureDetailsViewController> self = this;
    // The callback runs after fillPanes, so an open viewer already shows the new trust state while
    // the signature is still being verified.
    reloadData([self, shown, view, document] {
        const auto announce = [self, shown, view] {
            // Observers are notified even if the viewer is closed. The sender is null if the list
            // view is gone by then.
            if (shown)
                orlo::NotificationCenter::defaultCenter().post(kSignatureTrustCerDidChangeNotification, view.data());
            // From here on the viewer itself is needed, both for its rows and for the success
            // message.
            if (!self)
                return;
            self->m_chainModel->refresh();
            ZQAlertTool::runModel(ZQAlertTool::Informational,
                                  appLocalizedString(QStringLiteral("Add to Trusted Certificate Successfully!")), QString(),
                                  {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        };
        // Without a signature or a document there is nothing to verify, so the last stage follows
        // directly.
        if (!shown || !document) {
            announce();
            return;
        }
        QThreadPool::globalInstance()->start([shown, document, announce] {
            shown->verifySignatureWithDocument(document);
            // Back to the GUI thread, as announce touches widgets and opens a message.
            QMetaObject::invokeMethod(qApp, announce);
        });
    });
}

// Sets every fixed text again, at construction and after each change of language. Texts that come
// from the certificate are left to fillPanes.
void DSignatureDetailsViewController::updateUILanguage()
{
    const auto text = [](const char* key) { return appLocalizedString(QString::fromLatin1(key)); };
    setWindowTitle(text("Certificate Viewer"));
    m_closeButton->setText(text("OK"));
    m_exportButton->setText(text("Export"));
    m_addToTrustButton->setText(text("Add to Trusted Certificates..."));
    m_titleLabel->setText(text("Certificate Viewer"));
    m_subTitleLabel->setText(text(
        "This dialog allows you to view the details of a certificate and its entire issuance chain. The details correspond to "
        "the selected entry. Multiple issuance chains are being displayed because none of the chains were issued by a trust "
        "anchor."));
    m_issuedByTitleLabel->setText(text("Issued by:"));
    m_validFromTitleLabel->setText(text("Valid from:"));
    m_validToTitleLabel->setText(text("Valid to:"));
    m_usageTitleLabel->setText(text("Intended usage:"));
    m_detailTitleLabel->setText(text("Certificate Data:"));
    m_trustSettingsLabel->setText(text("Trust Settings"));
    m_trustSettingTitleLabel->setText(text("This certificate is trusted to:"));
    m_trustSignDescLabel->setText(text("Sign documents or data"));
    m_trustCertifyTitleLabel->setText(text("Certify documents"));
    m_legalNoticeLabel->setText(text("Legal Disclaimer:"));
    m_policiesTitleLabel->setText(text(
        "Signatures will be valid if the certificate matches this policy restriction. Policy restrictions are provided by your "
        "computer administrator or the certificate authority that issued this certificate. Certificates sometimes contain an "
        "identifier to indicate the certificate authority's policy for issuing the certificate. An example policy might be one "
        "which indicates that the signer was required to be personally present when issued his or her certificate. Only "
        "certificates that have been directly trusted can have policy restrictions."));
    m_legalNoticeDescLabel->setText(text(
        "Validation of a digitally signed document may require certificate-related services provided by independent "
        "third-party service vendors. OrloPDF does not provide any warranties of any kind with respect to digitally signed "
        "documents, certificates used to create digitally signed documents, and any related services."));
    // The titles are assigned by position, so their order must match the order in which the
    // constructor adds the tabs.
    int index = 0;
    for (const char* title : {"Summary", "Details", "Trust", "Policies", "Legal Notice"})
        m_tabs->setTabText(index++, text(title));
    // The labels also give the empty model its two columns, so this has to come before the column
    // width is set.
    m_detailsModel->setHorizontalHeaderLabels({text("Name"), text("Value")});
    m_detailsTableView->setColumnWidth(0, 240);
    // Field names already in the table are translated anew from their stored keys, not from the
    // displayed text, which is in the previous language. During construction there are no rows
    // yet.
    for (int row = 0; row < m_detailsModel->rowCount(); ++row)
        m_detailsModel->item(row, 0)->setText(appLocalizedString(m_detailsModel->item(row, 0)->data(kLabelKeyRole).toString()));
}

// Copies the theme's colours into the palettes of the widgets. It runs at construction and on each
// theme change, so it must give the same result when repeated.
void DSignatureDetailsViewController::updateUIThemeColor()
{
    colour(this, "colorBg/popup", QPalette::Window);
    colour(m_tableView, "colorBg/layout-middle", QPalette::Base);
    colour(m_titleLabel, "colorText/1");
    colour(m_subTitleLabel, "colorText/2");
    for (QLabel* view : {m_summaryNameLabel, m_issuedByDescLabel, m_validFromDescLabel, m_validToDescLabel,
                         m_trustSettingTitleLabel, m_trustSignDescLabel, m_trustCertifyTitleLabel, m_policiesTitleLabel,
                         m_legalNoticeLabel, m_legalNoticeDescLabel})
        colour(view, "colorText/1");
    for (QLabel* view : {m_issuedByTitleLabel, m_validFromTitleLabel, m_validToTitleLabel, m_usageTitleLabel})
        colour(view, "comp-form/colorText-label");
    for (QLabel* view : {m_detailTitleLabel, m_trustTitleLabel, m_trustSettingsLabel})
        colour(view, "colorText/2");
    QFont medium = m_trustSettingsLabel->font();
    medium.setWeight(QFont::Medium);
    m_trustSettingsLabel->setFont(medium);
    // The chain's delegate fetches its colours while painting, so a repaint is enough to bring its
    // icons, lines and highlights up to date.
    m_tableView->viewport()->update();
}

// Opens the viewer for the first signer's certificates only. Returns null after a beep if there
// are none and beepWithoutChain is set; otherwise the viewer opens even with an empty chain.
DSignatureDetailsViewController* showSignerCertificates(QWidget* parent, const std::shared_ptr<TPDFSignature>& signature,
                                                        TPDFListView* view, bool beepWithoutChain)
{
    std::vector<std::shared_ptr<TPDFSignatureCertificate>> chain;
    // Each test protects the next: the signature, its list of signers, the first signer and that
    // signer's certificates may all be missing, and the chain then stays empty.
    if (signature && !signature->signers().empty() && signature->signers().front() &&
        signature->signers().front()->certificates())
        chain = *signature->signers().front()->certificates();
    if (chain.empty() && beepWithoutChain) {
        QApplication::beep();
        return nullptr;
    }
    auto* viewer = new DSignatureDetailsViewController(parent);
    // The viewer deletes itself when closed, so a caller must not use the returned pointer after
    // that without a guard such as QPointer.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->certificates = std::move(chain);
    viewer->signature = signature;
    viewer->pdfListView = view;
    // Comes last because it reads the certificates assigned above.
    viewer->present();
    return viewer;
}
