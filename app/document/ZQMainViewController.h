#pragma once

#include "tabs/HBDocumentViewController.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class HBBrowserWindowController;
class TPDFDocument;
class ZQMainDocument;

// Per-document state the controller keeps.
struct ZQMainModel {
    QString password;
    bool isPDFDocumentEdited = false;
    bool isShowQuickTour = false;
};

// The controller of one document tab, as far as the document shell uses it: the PDF it shows,
// the owning document, the write options waiting for the next save and the saving indicator.
// The views and tools of the tab are built on top of this later.
class ZQMainViewController : public HBDocumentViewController {
public:
    ZQMainViewController();
    ~ZQMainViewController() override;

    // The owning document; held weakly here, since the document holds this controller and the
    // document controller and the tab model keep the document alive while the tab is open.
    std::shared_ptr<ZQMainDocument> myDocument() const { return m_myDocument.lock(); }
    void setMyDocument(const std::shared_ptr<ZQMainDocument>& document) { m_myDocument = document; }

    const std::shared_ptr<TPDFDocument>& document() const { return m_document; }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }

    std::shared_ptr<HBBrowserWindowController> browserWindowController() const { return m_browserWindowController.lock(); }
    void setBrowserWindowController(const std::shared_ptr<HBBrowserWindowController>& controller)
    {
        m_browserWindowController = controller;
    }

    ZQMainModel& model() { return m_model; }
    const ZQMainModel& model() const { return m_model; }

    // Write options waiting for the next save.
    const std::optional<QVariantMap>& secureOptions() const { return m_secureOptions; }
    void setSecureOptions(std::optional<QVariantMap> options) { m_secureOptions = std::move(options); }
    const std::optional<QMap<QString, QString>>& documentAttribute() const { return m_documentAttribute; }
    void setDocumentAttribute(std::optional<QMap<QString, QString>> attributes) { m_documentAttribute = std::move(attributes); }
    bool removeSecureFlag() const { return m_removeSecureFlag; }
    void setRemoveSecureFlag(bool flag) { m_removeSecureFlag = flag; }
    bool saveWatermarkFlag() const { return m_saveWatermarkFlag; }
    void setSaveWatermarkFlag(bool flag) { m_saveWatermarkFlag = flag; }

    // Clears the model's edited flag and records a cleared change on the document.
    void clearIsPDFDocumentEdited();
    void clearSecureOptions();
    void clearRemoveSecureFlag() { m_removeSecureFlag = false; }

    // The saving indicator; the count of shows is what a test can see of it.
    void savePdfAlertView() { m_savingIndicatorShown = true; }
    void savePdfFinishAlertView() { m_savingIndicatorShown = false; }
    bool isSavingIndicatorShown() const { return m_savingIndicatorShown; }

    // "windowFrame" and "pageIndex".
    QVariantMap currentSetup() const;
    int64_t interactionMode() const { return 0; }
    void updateUndoRedoState() { ++m_undoRedoRefreshCount; }
    int undoRedoRefreshCount() const { return m_undoRedoRefreshCount; }

    QWidget* view();

    // HBDocumentViewController
    bool isShowQuickTour() const override { return m_model.isShowQuickTour; }
    QString documentFilePath() const override;

private:
    std::weak_ptr<ZQMainDocument> m_myDocument;
    std::shared_ptr<TPDFDocument> m_document;
    std::weak_ptr<HBBrowserWindowController> m_browserWindowController;
    ZQMainModel m_model;
    std::optional<QVariantMap> m_secureOptions;
    std::optional<QMap<QString, QString>> m_documentAttribute;
    bool m_removeSecureFlag = false;
    bool m_saveWatermarkFlag = false;
    bool m_savingIndicatorShown = false;
    int m_undoRedoRefreshCount = 0;
    QPointer<QWidget> m_view;  // deleted here unless a window took it
};
