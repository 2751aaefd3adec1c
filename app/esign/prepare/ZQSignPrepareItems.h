#pragma once

#include "selects/ComponentSelect.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>

class ComponentButton;
class ComponentCSelectorHorizontal;
class ComponentInput;
class ZQSignPrepareFileItem;
class ZQSignPrepareFormFieldItem;
class ZQSignPrepareSignerItem;
class ZQSignTask;

class ZQSignPrepareFileItemDelegate {
public:
    virtual ~ZQSignPrepareFileItemDelegate() = default;
    virtual void prepareFileItemDidEdit(ZQSignPrepareFileItem*) {}
};

class ZQSignPrepareSignerItemDelegate {
public:
    virtual ~ZQSignPrepareSignerItemDelegate() = default;
    virtual void prepareSignerItemDidEdited(ZQSignPrepareSignerItem*) {}
    virtual void prepareSignerItemExpandStateDidUpdate(ZQSignPrepareSignerItem*) {}
};

class ZQSignPrepareFormFieldItemDelegate {
public:
    virtual ~ZQSignPrepareFormFieldItemDelegate() = default;
    // A tile was clicked: 1 signature, 2 text, 3 date, 4 image, 0 for any other sender.
    virtual void prepareFormFieldItemDidClicked(ZQSignPrepareFormFieldItem*, int) {}
    virtual void prepareFormFieldItemExpandStateDidUpdate(ZQSignPrepareFormFieldItem*) {}
};

// A select of the prepare step and its sheets: size S, single choice, telling `delegate` (a
// ComponentSelectDelegate) of its choices.
ComponentSelect* signPrepareSelect(QWidget* parent, QObject* delegate);
// Ordinary entries, each its own identifier, and the entry `shown` as the select's text (none for
// an index outside the list).
void fillSignPrepareSelect(ComponentSelect* select, const QStringList& texts, int shown);

// The prepare step's column panels. Each shows the request it is given and keeps no state of its
// own: the fold states and the armed kind live in the request.

// The request's name.
class ZQSignPrepareInfoItem : public QWidget {
public:
    explicit ZQSignPrepareInfoItem(QWidget* parent = nullptr);
    QLabel* infoLabel = nullptr;
    ComponentInput* nameInput = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
    void setupUI();
    void reloadData();
};

// The request's documents, by name, and the button that edits them.
class ZQSignPrepareFileItem : public QWidget, public ComponentSelectDelegate {
public:
    explicit ZQSignPrepareFileItem(QWidget* parent = nullptr);
    QLabel* infoLabel = nullptr;
    ComponentButton* editButton = nullptr;
    ComponentSelect* fileSelect = nullptr;
    ZQSignPrepareFileItemDelegate* delegate = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
    void setupUI();
    void reloadData();
    void eidtButtonAction();
};

// The request's signers: ten name rows at most, shown while the panel is unfolded.
class ZQSignPrepareSignerItem : public QWidget {
public:
    static constexpr int kRows = 10;
    explicit ZQSignPrepareSignerItem(QWidget* parent = nullptr);
    QWidget* headerView = nullptr;
    QPushButton* foldButton = nullptr;
    QLabel* nameLabel = nullptr;
    ComponentButton* editButton = nullptr;
    QWidget* infoContendView = nullptr;
    std::array<QWidget*, kRows> signerViews{};
    std::array<QLabel*, kRows> signerImages{};
    std::array<QLabel*, kRows> signerLabels{};
    ZQSignPrepareSignerItemDelegate* delegate = nullptr;
    std::shared_ptr<ZQSignTask> signTask;
    void setupUI();
    void reloadData();
    void foldAction();
    void eidtButtonAction();
};

// The field-kind tiles and the select of the signer the next field is for.
class ZQSignPrepareFormFieldItem : public QWidget, public ComponentSelectDelegate {
public:
    explicit ZQSignPrepareFormFieldItem(QWidget* parent = nullptr);
    QWidget* headerView = nullptr;
    QPushButton* foldButton = nullptr;
    QLabel* nameLabel = nullptr;
    ComponentSelect* signerSelect = nullptr;
    ComponentCSelectorHorizontal* signatureItem = nullptr;
    ComponentCSelectorHorizontal* textItem = nullptr;
    ComponentCSelectorHorizontal* dateItem = nullptr;
    ComponentCSelectorHorizontal* imageItem = nullptr;
    ZQSignPrepareFormFieldItemDelegate* delegate = nullptr;
    std::shared_ptr<ZQSignTask> signTask;

    void setupUI();
    // The request's signers by name; the one shown stays while it is still listed, else the first.
    void reloadSigners();
    void refreshUI();
    void signatureItemAction(QObject* sender);
    void foldAction();
    // The signer shown in the select: an index into the request's signers, -1 without signers.
    int signerIndex() const { return m_signerIndex; }
    void componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty> item) override;

private:
    int m_signerIndex = -1;
};
