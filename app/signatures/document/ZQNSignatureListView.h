#pragma once

#include "signatures/document/ZQNSignatureListHanddler.h"
#include "signatures/document/ZQNSignatureState.h"

#include "widgets/base/ZQAppearanceHooks.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListView;
class QMenu;
class QPushButton;
class ComponentButton;
class TPDFSignature;
class TPDFSignatureCertificate;

// One row of the signature pane.
struct ZQNSignatureListItem {
    CPromptDignSignaturesState status = CPromptDignSignaturesStateNotVerified;
    QString title;
    int64_t documentIdx = 0;
    std::shared_ptr<TPDFSignature> signature;
};

// The rows: the signer's name, the state's icon; the image name under kImageNameRole.
class ZQNSignatureListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kImageNameRole = Qt::UserRole + 1;
    using QAbstractListModel::QAbstractListModel;
    void setItems(std::vector<ZQNSignatureListItem> items);
    const std::vector<ZQNSignatureListItem>& items() const { return m_items; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ZQNSignatureListItem> m_items;
};

// A row's menu button: icon only, the "more" image. The pane puts one on every row, at its
// right end; a click tells moreAction.
class ZQNSignatureCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 24;
    explicit ZQNSignatureCellView(QWidget* parent = nullptr);
    ComponentButton* moreButton() const { return m_moreButton; }
    std::function<void(ZQNSignatureCellView* cell, ComponentButton* sender)> moreAction;
    void moreButtonAction(ComponentButton* sender);
    void updateUI();

private:
    ComponentButton* m_moreButton = nullptr;
};

// Draws a row of the pane: a rounded highlight box 16 points in from each side and 4 points
// shorter than the row, filled "colorPrimary/bg-opacity-dark" when the row is selected,
// "colorFill/hov-opacity" under the pointer and clear otherwise; then the state's icon and the
// signer's name. The system's selection drawing never shows. It also places each row's menu
// button at the row's right end.
class ZQNSignatureRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QRect boxRect(const QRect& row);
    static QRect moreButtonRect(const QRect& row);
    // The box's fill for a row's state; clear when neither selected nor under the pointer.
    static QColor boxColor(bool selected, bool hover);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The signature pane of the left sidebar: a title, one row per signature of the page view's
// last verification, "No Signatures" when there is none, and a row menu to show a signature's
// state or delete signatures. Ctrl- and Shift-click extend the selection; a click on one row
// takes the page view to its page.
class ZQNSignatureListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static inline const QString kViewSignatureDetails = QStringLiteral("View signature details");
    static inline const QString kViewCertificateDetails = QStringLiteral("View certificate details");
    static inline const QString kDelete = QStringLiteral("Delete");

    explicit ZQNSignatureListView(QWidget* parent = nullptr);

    ZQNSignatureListHanddler& handdler() { return m_handdler; }
    ZQOwnerPasswordGate& ownerPasswordGate() { return m_gate; }
    // The state panel of the first selected signature; the list view's delegate answers it.
    std::function<void(const std::shared_ptr<TPDFSignature>&)> viewSignatureDetail;
    // The certificate viewer of the first selected signature.
    std::function<void(const std::shared_ptr<TPDFSignature>&)> viewCertificateDetail;

    // Rebuilds the rows from the page view's signatures; a signature without signers has none.
    void reloadData();
    const std::vector<ZQNSignatureListItem>& dataSource() const { return m_model->items(); }
    QListView* tableView() const { return m_tableView; }
    // The menu button of a row, or none past the end.
    ZQNSignatureCellView* cellView(int row) const;
    QLabel* emptyView() const { return m_emptyView; }

    void selectIndexWithIndex(int row);
    std::vector<int> selectedRows() const;
    std::vector<std::shared_ptr<TPDFSignature>> getAllSelectSignature() const;
    // The menu's items for the selection, by identifier ("—" a separator): the three rows for one
    // selected row, "Delete" alone for several, nothing without a selection; for a signing
    // request's document the two view rows alone.
    QStringList menuIdentifiers() const;
    // The row menu for the selection; its actions carry their identifier as data.
    QMenu* makeMenu(QWidget* parent);
    void runMenuAction(const QString& identifier);

    void signatureDetailsAction();
    void certificateRowAction();
    void deleteSignatureAction() { removeSignatureFor(getAllSelectSignature()); }
    // Asks once for the owner password when the document forbids changes, then whether to
    // delete, and removes each signature in order; nothing for a signing request's document.
    void removeSignatureFor(const std::vector<std::shared_ptr<TPDFSignature>>& signatures);

    void updateUIThemeColor();
    void updateUILanguage();

    // The presentation for the signed document of a signing request: one row selected at a
    // time, a menu that shows a signature's state and certificates but deletes nothing (those
    // signatures are the signers', not the reader's), and a close button that tells didClose.
    bool isSignTask() const { return m_isSignTask; }
    void setIsSignTask(bool signTask);
    std::function<void()> didClose;
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowClicked(const QModelIndex& index);
    std::shared_ptr<TPDFSignature> firstSelectedSignature() const;
    void showMenuAt(const QPoint& point);
    void makeCellViews();
    void moreButtonClicked(int row, ComponentButton* sender);
    void confirmAndRemove(const std::vector<std::shared_ptr<TPDFSignature>>& signatures);

    ZQNSignatureListHanddler m_handdler;
    ZQOwnerPasswordGate m_gate{this};
    ZQAppearanceHooks m_hooks;
    ZQNSignatureListModel* m_model = nullptr;
    QLabel* m_titleTextField = nullptr;
    QWidget* m_dividView = nullptr;
    QListView* m_tableView = nullptr;
    QLabel* m_emptyView = nullptr;
    QPushButton* m_closeButton = nullptr;
    bool m_isSignTask = false;
};
