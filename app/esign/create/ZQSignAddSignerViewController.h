#pragma once

#include "inputs/ComponentInput.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ComponentButton;
class ComponentCheckBox;
class QMimeData;
class QVBoxLayout;
class ZQSignTask;
class ZQSignTaskFile;
class ZQSigner;
class ZQSignerOrderItemView;

// Offers each path to the request's documents; the refusal keys in the order they came.
QStringList addSignTaskFiles(const std::shared_ptr<ZQSignTask>& task, const QStringList& paths);

// The row in which the member types the request's name; every keystroke names the request.
class ZQSignTaskNameItem : public QWidget, public ComponentInputDelegate {
public:
    explicit ZQSignTaskNameItem(QWidget* parent = nullptr);
    QLabel* nameLabel = nullptr;
    ComponentInput* nameInput = nullptr;
    std::function<void()> updateHandler;
    std::shared_ptr<ZQSignTask> signTask;

    void reloadData();
    void componentInputDidChanged(ComponentInput*) override;
    void componentInputDidEndEditing(ComponentInput*) override;
};

// One document of the request with its page count and a button that hands its removal to the
// owner.
class ZQSignFileInfoItem : public QWidget {
public:
    explicit ZQSignFileInfoItem(QWidget* parent = nullptr);
    QWidget* infoContendView = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* pagesLabel = nullptr;
    ComponentButton* deleteButton = nullptr;
    std::function<void(QWidget* sender)> filesReloadHandle;
    int itemIndex = 0;
    std::shared_ptr<ZQSignTask> signTask;
    std::shared_ptr<ZQSignTaskFile> signTaskFile;

    void reloadData();
};

// One signer of the add-signer step: name, e-mail address and delete, with the order mark at
// its left when the request is signed in order.
class ZQSignerInfoItem : public QWidget, public ComponentInputDelegate {
public:
    explicit ZQSignerInfoItem(QWidget* parent = nullptr);
    QWidget* orderContendView = nullptr;
    ZQSignerOrderItemView* orderItemView = nullptr;
    QWidget* infoContendView = nullptr;
    QLabel* iconImage = nullptr;
    ComponentInput* nameInput = nullptr;
    ComponentInput* emailInput = nullptr;
    ComponentButton* deleteButton = nullptr;
    int infoContendLeftConst = 0;
    std::function<void()> signersReloadHandle;
    std::function<void()> itemUpdateHandler;
    int itemIndex = 0;
    std::shared_ptr<ZQSignTask> signTask;
    std::shared_ptr<ZQSigner> signer;

    void reloadData();
    void deleteButtonAction();
    void componentInputDidChanged(ComponentInput*) override;
};

// The documents' section header: its title and "Select File", disabled at ten documents.
class ZQAddSignerSelectFileView : public QWidget {
public:
    explicit ZQAddSignerSelectFileView(QWidget* parent = nullptr);
    QLabel* titleLabel = nullptr;
    ComponentButton* selectFileButton = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
    std::function<void(QWidget* sender)> filesReloadHandle;
    // Told the keys of the files the request refused.
    std::function<void(const QStringList& keys)> refusedHandle;

    void reloadData();
    void buttonAction();
};

// The signers' section header: its title and the "Sign in order" switch.
class ZQAddSignerManagerSignerView : public QWidget {
public:
    explicit ZQAddSignerManagerSignerView(QWidget* parent = nullptr);
    QLabel* titleLabel = nullptr;
    ComponentCheckBox* signInorderCheckbox = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
    std::function<void()> signTaskUpdateHandle;

    // The switch follows the request's order flag.
    void reloadData();
    void signInOrderCheckboxAction();
};

// The signers' section footer: "Add Signer", disabled at ten signers.
class ZQAddSignerAddFooterView : public QWidget {
public:
    explicit ZQAddSignerAddFooterView(QWidget* parent = nullptr);
    ComponentButton* selectSignerButton = nullptr;
    std::function<void(QWidget* sender)> signerReloadHandle;

    void setSignTask(std::shared_ptr<ZQSignTask> task);
    std::shared_ptr<ZQSignTask> signTask() const { return m_signTask; }
    void reloadData();
    void addSignerAction();

private:
    std::shared_ptr<ZQSignTask> m_signTask;
};

// The second step: the request's name, its documents and its signers in one scrolling list.
// Documents and signers move by dragging a row within its own section.
class ZQSignAddSignerViewController : public QScrollArea {
public:
    static constexpr int kNameSection = 0;
    static constexpr int kFileSection = 1;
    static constexpr int kSignerSection = 2;

    explicit ZQSignAddSignerViewController(QWidget* parent = nullptr);

    std::shared_ptr<ZQSignTask> signTask;
    std::function<void()> signTaskUpdateHandle;
    std::function<void(const QStringList& keys)> filesRefusedHandle;
    std::optional<std::pair<int, int>> draggedItemIndexPath;

    ZQSignTaskNameItem* nameItem = nullptr;
    ZQAddSignerSelectFileView* fileHeader = nullptr;
    ZQAddSignerManagerSignerView* signerHeader = nullptr;
    ZQAddSignerAddFooterView* signerFooter = nullptr;
    QList<ZQSignFileInfoItem*> fileItems() const { return m_fileItems; }
    QList<ZQSignerInfoItem*> signerItems() const { return m_signerItems; }

    // Rebuilds the rows for the request.
    void reloadData();

    // The drag data of a row: its index within its section as plain text; none for the name row.
    QMimeData* pasteboardWriter(int section, int item) const;
    void beginDrag(int section, int item);
    // Moves the dragged row to the destination within the same section; false (nothing
    // changes) for a drop across sections, after the last row or without a drag.
    bool acceptDrop(const QMimeData* data, int section, int item);

    // The section and row under a point of a section's widget, for drops.
    int rowAt(int section, const QPoint& position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeDocument(QWidget* sender);
    void reloadAndUpdate();
    void watchForDrag(QWidget* row, int section, int item);

    QWidget* m_fileSection = nullptr;
    QWidget* m_signerSection = nullptr;
    QVBoxLayout* m_fileLayout = nullptr;
    QVBoxLayout* m_signerLayout = nullptr;
    QList<ZQSignFileInfoItem*> m_fileItems;
    QList<ZQSignerInfoItem*> m_signerItems;
    QPoint m_pressPosition;
    QPointer<QWidget> m_pressedRow;
};
