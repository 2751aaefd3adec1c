#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class TPDFListView;
class TPDFSignature;
class TPDFSignatureCertificate;

// One row of the viewer's chain list.
struct CDSPDFSigntureModel {
    std::shared_ptr<TPDFSignatureCertificate> certificate;
    int64_t level = 0;  // the row's index in the chain, 0 for the top
    int64_t hide = 0;
    int64_t count = 0;  // how many certificates follow this one
    bool isShow = false;
};

// Where a chain row puts its content and its connector lines, and which trust icon it shows.
struct DSignDetailTypeALayout {
    QString name;  // "CN", else "O", else empty
    int leftOffset = 24;
    int hLineWidth = 0;
    int vBottomLineHeight = 31;
    bool showsHLine = false;
    bool showsVTopLine = false;
    bool showsVBottomLine = true;
    QString imageName;
};
DSignDetailTypeALayout chainCellLayout(const CDSPDFSigntureModel* model, bool isDigitalFile);

// The texts the viewer shows for a certificate; labels are localisation keys.
namespace certificatetexts {
QString algorithmName(int64_t type);
// The set key-usage bits' localised names, in the order of X.509's mask form.
QStringList keyUsageNames(int64_t keyUsage);
// "CN", "OU", "O", "emailAddress" that are present, one per line.
QString summaryName(const QMap<QString, QString>& parts);
// The Details rows: label key and value text.
std::vector<std::pair<QString, QString>> detailRows(const TPDFSignatureCertificate& certificate);
// The selected Details row in full, chosen by its label key.
QString detailFullText(const TPDFSignatureCertificate& certificate, const QString& labelKey);
// The proposed export name: the CN, else the user's full name, then "_CertExchange".
QString exportFileName(const TPDFSignatureCertificate& certificate);
QString summaryIconName(int row, bool isDigitalFile);
}  // namespace certificatetexts

// The chain list's rows; the layout of each row under kLayoutRole.
class ZQNSignatureChainModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kImageNameRole = Qt::UserRole + 1;
    static constexpr int kLevelRole = Qt::UserRole + 2;
    static constexpr int kCountRole = Qt::UserRole + 3;
    using QAbstractListModel::QAbstractListModel;
    void setModels(std::vector<CDSPDFSigntureModel> models, bool isDigitalFile);
    const std::vector<CDSPDFSigntureModel>& models() const { return m_models; }
    bool isDigitalFile() const { return m_isDigitalFile; }
    void refresh();
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<CDSPDFSigntureModel> m_models;
    bool m_isDigitalFile = false;
};

// Draws a chain row: the inset selection and hover box, the connector lines from the row above
// and to the row below, the trust icon and the certificate's name.
class DSignDetailTypeACellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Draws a row of the Details table: each cell a box with a thin divider border, filled
// "colorPrimary/bg-active" when its row is selected and "comp-field/colorFill-nor" otherwise,
// the text in "colorText/1". The system's selection highlight never shows.
class ZQNSignatureDetailRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QColor fillColor(bool selected);
};

// The Details table's column header: each section filled "colorFill/4", a short divider line at
// its left edge and the title in "colorText/1", medium weight, 8 points in. A pressed section
// looks like an idle one.
class ZQNSignatureDetailHeaderCell : public QHeaderView {
    Q_OBJECT
public:
    explicit ZQNSignatureDetailHeaderCell(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The certificate viewer, a window-modal sheet: the chain on the left, five tabs for the
// selected certificate on the right, export to a ".cer" file and adding to the trusted
// certificates. Set the fields, then call present().
class DSignatureDetailsViewController : public QDialog {
    Q_OBJECT
public:
    explicit DSignatureDetailsViewController(QWidget* parent = nullptr);

    std::vector<std::shared_ptr<TPDFSignatureCertificate>> certificates;
    std::shared_ptr<TPDFSignature> signature;
    QPointer<TPDFListView> pdfListView;
    bool isDigitalFile = false;
    // Asks where to export, with the proposed file name; an empty answer gives up. A save
    // dialog when not set.
    std::function<QString(const QString& proposedName)> chooseExportPath;

    // Builds the chain list, selects the last certificate and shows the sheet.
    void present();
    // Checks trust of the whole chain off the GUI thread, then refills the panes; the
    // completion runs on the GUI thread afterwards.
    void reloadData(std::function<void()> completion = {});
    void actionClose();
    void exportAction();
    void buttonItemClick_TrustCer();
    void selectChainRow(int row);
    void selectDetailRow(int row);

    int selectedChainRow() const;
    const ZQNSignatureChainModel* chainModel() const { return m_chainModel; }
    QStandardItemModel* detailsModel() const { return m_detailsModel; }
    QTabWidget* tabsView() const { return m_tabs; }
    QLabel* summaryNameLabel() const { return m_summaryNameLabel; }
    QLabel* issuedByDescLabel() const { return m_issuedByDescLabel; }
    QLabel* summaryIconImageView() const { return m_summaryIcon; }
    QPlainTextEdit* usageDescView() const { return m_usageDescView; }
    QPlainTextEdit* detailDescView() const { return m_detailDescView; }
    QLabel* trustTitleLabel() const { return m_trustTitleLabel; }
    QLabel* trustSettingsignImageView() const { return m_trustSignImage; }
    QPushButton* addToTrustButton() const { return m_addToTrustButton; }
    QPushButton* summaryExportBtn() const { return m_exportButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QListView* tableView() const { return m_tableView; }
    QTableView* detailsTableView() const { return m_detailsTableView; }

    void updateUILanguage();
    void updateUIThemeColor();

private:
    void fillPanes();
    QLabel* label(QWidget* parent);

    ZQNSignatureChainModel* m_chainModel = nullptr;
    QStandardItemModel* m_detailsModel = nullptr;
    QListView* m_tableView = nullptr;
    QTableView* m_detailsTableView = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subTitleLabel = nullptr;
    QLabel* m_summaryIcon = nullptr;
    QLabel* m_summaryNameLabel = nullptr;
    QLabel* m_issuedByTitleLabel = nullptr;
    QLabel* m_issuedByDescLabel = nullptr;
    QLabel* m_validFromTitleLabel = nullptr;
    QLabel* m_validFromDescLabel = nullptr;
    QLabel* m_validToTitleLabel = nullptr;
    QLabel* m_validToDescLabel = nullptr;
    QLabel* m_usageTitleLabel = nullptr;
    QPlainTextEdit* m_usageDescView = nullptr;
    QLabel* m_detailTitleLabel = nullptr;
    QPlainTextEdit* m_detailDescView = nullptr;
    QLabel* m_trustTitleLabel = nullptr;
    QLabel* m_trustSettingsLabel = nullptr;
    QLabel* m_trustSettingTitleLabel = nullptr;
    QLabel* m_trustSignImage = nullptr;
    QLabel* m_trustSignDescLabel = nullptr;
    QLabel* m_trustCertifyImage = nullptr;
    QLabel* m_trustCertifyTitleLabel = nullptr;
    QLabel* m_policiesTitleLabel = nullptr;
    QLabel* m_legalNoticeLabel = nullptr;
    QLabel* m_legalNoticeDescLabel = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_addToTrustButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    ZQAppearanceHooks m_hooks;
};

// Opens the viewer on the first signer's chain of the signature, as a sheet of `parent` that
// deletes itself when closed. Without a chain: nullptr, after a beep when `beepWithoutChain`,
// else an empty viewer.
DSignatureDetailsViewController* showSignerCertificates(QWidget* parent, const std::shared_ptr<TPDFSignature>& signature,
                                                        TPDFListView* view, bool beepWithoutChain);
