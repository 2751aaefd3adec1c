#pragma once

#include "panels/ZQRightSidePanel.h"
#include "stamps/ZQSignatureManager.h"
#include "stamps/ZQStampListController.h"
#include "stamps/ZQStampListItem.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentEmpty.h"

#include <QTimer>

class ZQCreateSignWindowController;

// The right-side panel of the signature tool ("Sign"): the saved signatures as tiles, newest
// first, or the empty state. Picking a tile arms the page view with that signature for every
// following click; Create opens the create-signature sheet; a tile's delete button removes the
// signature from the store.
class ZQSignatureListController : public ZQRightSidePanel {
    Q_OBJECT
public:
    static constexpr int kCreateStripHeight = 72;

    // The store defaults to the user's (ZQSignatureManager::manager).
    explicit ZQSignatureListController(ZQSignatureManager* store = nullptr, QWidget* parent = nullptr);
    ~ZQSignatureListController() override;

    ZQStampCollectionView* collectionView = nullptr;
    ZQStampListModel* model = nullptr;
    ZQStampListItem* itemDelegate = nullptr;
    ComponentEmpty* emptyView = nullptr;
    QWidget* createBGView = nullptr;
    ComponentButton* createButton = nullptr;
    ZQCreateSignWindowController* createSignWC() const { return m_createSignWC; }
    const ZQSignatureManager::SignatureList& allObjects() const { return m_allObjects; }

    void reloadSignatures();
    void resetSelection();
    // Opens the create sheet 0.15 s later; requests within that time open it once.
    void createCustomStampLater();
    void createCustomStamp();
    // Arms the page view with the selected tile's signature.
    void selectionDidChange();
    void selectSignatureAt(int row);
    void deleteSignatureAt(int row);
    void signatureCreated(const std::shared_ptr<ZQSignature>& signature);

    // The host's calls.
    void reloadData() override { reloadSignatures(); }
    void reloadCollection() override;
    void showCreateSignatureLater() override;

private:
    void configureContent();

    ZQSignatureManager* m_store = nullptr;
    ZQSignatureManager::SignatureList m_allObjects;
    ZQCreateSignWindowController* m_createSignWC = nullptr;
    QTimer m_createLater;
};
