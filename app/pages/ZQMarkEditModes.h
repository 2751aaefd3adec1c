/*
 * Declares the two editors for page marks, one for watermarks and one for backgrounds, on a common
 * base widget. Each editor listens to its property panel, its template list and its preview
 * controller, and passes what its owner needs to know on through a delegate interface of its own.
 * Page range questions travel the other way: the panel asks the editor, and the owner's delegate
 * can supply the answer. The watermark editor redraws through a timer, while the background editor
 * has a direct redraw method and keeps no timer.
 */
#pragma once

#include "pages/ZQEditDocumentController.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQMarkPropertyPanels.h"
#include "pages/ZQMarkTemplateLists.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class TPDFBackground;
class TPDFDocument;
class TPDFWatermark;

// What the watermark and background edit modes share: the preview of the copy of the document
// on the left, the template list or the property panel on the right, and the toast after a
// template was saved. A mode never writes the user's document: Apply and Exit are its owner's.
class ZQMarkEditMode : public QWidget, public ZQEditDocumentControllerDelegate {
    Q_OBJECT
public:
    std::shared_ptr<TPDFDocument> pdfDocument;
    int64_t pdfViewCurrentIndex = 0;
    // The chosen pages as zero-based indexes joined by ","; none when the choice is empty.
    std::optional<QString> validPageString;
    // A plain field, so assigning it changes nothing on screen by itself. The property panel has
    // an editSubType of its own, and that is the one the panel tests for edit.
    ZQPDFEditSubModeType editSubType = ZQPDFEditSubModeType::none;

    ZQEditDocumentController* documentPreview() const { return m_preview; }
    QLabel* saveTemplateMessage() const { return m_toast; }

    virtual void showEditSubTypeView() = 0;
    virtual void reloadEditMode() = 0;
    // Decides through editControllerDidApplyEnable() below whether the preview may offer Apply.
    virtual bool canApply() const = 0;
    // The mark drawn again on the preview after the page range changed.
    virtual void pageRangeChanged() = 0;
    // Typed as the shared base class, so an owner can reach the common panel without knowing which
    // kind of mark is edited.
    virtual ZQMarkPropertyPanel* propertyPanel() const = 0;

    // Leaving is allowed in any state; only Apply depends on the subclass.
    bool editControllerDidExitEnable(ZQEditDocumentController*) override { return true; }
    bool editControllerDidApplyEnable(ZQEditDocumentController*) override { return canApply(); }

protected:
    explicit ZQMarkEditMode(QWidget* parent);
    // A step apart from the constructor, because the panel and the list are made by the subclass,
    // whose members do not exist yet while this base is being constructed.
    void placeChildren(QWidget* panel, QWidget* list);
    void showToast();
    QWidget* panelArea() const { return m_panelArea; }

private:
    ZQEditDocumentController* m_preview = nullptr;
    QWidget* m_panelArea = nullptr;
    QLabel* m_toast = nullptr;
    // Held by value, so a running countdown ends with the widget and cannot fire afterwards.
    QTimer m_toastTimer;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class ZQWatermarkController;
// Each callback has an empty body, so an owner overrides just those it needs.
class ZQWatermarkControllerDelegate {
public:
    virtual ~ZQWatermarkControllerDelegate() = default;
    virtual void zqWatermarkControllerDidUpdateMode(ZQWatermarkController*) {}
    virtual void zqWatermarkControllerDidWatermarkUpdated(ZQWatermarkController*) {}
    virtual void zqWatermarkControllerDidSelectedChanged(ZQWatermarkController*) {}
    virtual void zqWatermarkControllerDidChooseApply(ZQWatermarkController*) {}
    virtual void zqWatermarkControllerDidChooseExit(ZQWatermarkController*) {}
    // The panel reads the map's "pageRangeType" as a number and, for type 4 alone,
    // "pageRangeString" as a string. None makes the panel fall back to type 1 without a string.
    virtual std::optional<QVariantMap> fetchCurrentWatermarkPageRangeInfo(ZQWatermarkController*) { return std::nullopt; }
};

// The watermark editor: the mark is drawn on the preview's page in view, rebuilt 0.35 s after the
// last of a burst of changes.
class ZQWatermarkController : public ZQMarkEditMode,
                              public ZQNWatermarkPropertyControllerDelegate,
                              public ZQNWatermarkTemplateControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kRebuildDelayMs = 350;

    explicit ZQWatermarkController(QWidget* parent = nullptr);
    ~ZQWatermarkController() override;

    // A raw pointer that does not clear itself when the owner is destroyed, so the owner must
    // outlive this widget or reset it.
    ZQWatermarkControllerDelegate* delegate = nullptr;
    ZQNWatermarkPropertyController* propertyController() const { return m_property; }
    ZQNWatermarkTemplateController* templatesController() const { return m_templates; }
    ZQMarkPropertyPanel* propertyPanel() const override { return m_property; }
    // Hands out a share of the object, so a caller that keeps it still holds a valid watermark
    // after a rebuild has replaced m_current.
    std::shared_ptr<TPDFWatermark> currentTPDFWatermark() const { return m_current; }
    // How many times the preview's watermark was rebuilt.
    int rebuildCount() const { return m_rebuilds; }

    // The settings the preview shows and Apply writes: the chosen template in the list, the
    // panel's model in the panel; none otherwise.
    ZQWatermarkManager::Model currentWatermark() const;
    void showEditSubTypeView() override;
    void reloadEditMode() override;
    void loadData();
    void scheduleLoadData();
    bool canApply() const override;
    void removePreviewWatermark();
    void pageRangeChanged() override;

    void watermarkPropertyControllerDidUpdate(ZQNWatermarkPropertyController*) override;
    void watermarkPropertyControllerDidChangetoTemplate(ZQNWatermarkPropertyController*) override;
    // The panel calls this both for a newly added template and for an edited one that was saved.
    void watermarkPropertyControllerSaveTemplateSuccess(ZQNWatermarkPropertyController*,
                                                        const ZQWatermarkManager::Model& model) override;
    // Arrives from Back when nothing was changed, and also after changes were discarded.
    void watermarkPropertyControllerCancelTemplateEdit(ZQNWatermarkPropertyController*) override;
    std::optional<QVariantMap> fetchCurrentWatermarkPageRangeInfo(ZQNWatermarkPropertyController*) override;
    void templateControllerDidSelectedChanged(ZQNWatermarkTemplateController*) override;
    void templateControllerDidAddWatermarkData(ZQNWatermarkTemplateController*) override;
    void templateControllerDidEditWatermarkData(ZQNWatermarkTemplateController*, const ZQWatermarkManager::Model& model) override;
    void editControllerDidExitClicked(ZQEditDocumentController*) override;
    void editControllerDidApplyClicked(ZQEditDocumentController*) override;
    // The mark sits on the page in view alone, so turning the page asks for a rebuild. Going
    // through the schedule lets quick paging share one.
    void editControllerDidCurrentPageChanged(ZQEditDocumentController*) override { scheduleLoadData(); }

private:
    void backToList(const ZQWatermarkManager::Model& selected);
    void tellUpdated();
    void tellMode();

    ZQNWatermarkPropertyController* m_property = nullptr;
    ZQNWatermarkTemplateController* m_templates = nullptr;
    std::shared_ptr<TPDFWatermark> m_current;
    QTimer m_rebuild;
    int m_rebuilds = 0;
};

class ZQBackgroundController;
class ZQBackgroundControllerDelegate {
public:
    virtual ~ZQBackgroundControllerDelegate() = default;
    virtual void zqBackgroundControllerDidUpdateMode(ZQBackgroundController*) {}
    virtual void zqBackgroundControllerDidBGDataUpdated(ZQBackgroundController*) {}
    virtual void zqBackgroundControllerDidSelectedChanged(ZQBackgroundController*) {}
    virtual void zqBackgroundControllerDidChooseApply(ZQBackgroundController*) {}
    virtual void zqBackgroundControllerDidChooseExit(ZQBackgroundController*) {}
    virtual std::optional<QVariantMap> fetchCurrentBackgroundPageRangeInfo(ZQBackgroundController*) { return std::nullopt; }
};

// The background editor: the background is drawn on every chosen page of the preview at once.
class ZQBackgroundController : public ZQMarkEditMode,
                               public ZQBackgroundPropertyControllerDelegate,
                               public ZQBGTemplateControllerDelegate {
    Q_OBJECT
public:
    explicit ZQBackgroundController(QWidget* parent = nullptr);
    ~ZQBackgroundController() override;

    ZQBackgroundControllerDelegate* delegate = nullptr;
    // A handle like the panel's backgroundData and not a set of values: a copy refers to the same
    // model, so a change through one is seen through the other.
    ZQBackgroundManager::Model backgroundModel;
    ZQBackgroundPropertyController* propertyController() const { return m_property; }
    ZQBGTemplateController* templatesController() const { return m_templates; }
    ZQMarkPropertyPanel* propertyPanel() const override { return m_property; }

    void showEditSubTypeView() override;
    void reloadEditMode() override;
    void updatePreviewBackground();
    bool canApply() const override;
    // Redraws at once. There is no override for a change of the current page, since the background
    // is on the chosen pages already.
    void pageRangeChanged() override { updatePreviewBackground(); }

    void backgroundPropertyControllerDidUpdate(ZQBackgroundPropertyController*) override;
    void backgroundPropertyControllerDidChangetoTemplate(ZQBackgroundPropertyController*) override;
    void backgroundPropertyControllerSaveTemplateSuccess(ZQBackgroundPropertyController*,
                                                         const ZQBackgroundManager::Model& model) override;
    // Reports a saved edit; a newly added template arrives through the method above instead. The
    // watermark panel uses one callback for both.
    void backgroundPropertyControllerFinishTemplateEdit(ZQBackgroundPropertyController*) override;
    void backgroundPropertyControllerCancelTemplateEdit(ZQBackgroundPropertyController*) override;
    std::optional<QVariantMap> fetchCurrentBackgroundPageRangeInfo(ZQBackgroundPropertyController*) override;
    void templateControllerDidSelectedChanged(ZQBGTemplateController*) override;
    void templateControllerDidAddData(ZQBGTemplateController*) override;
    void templateControllerDidEditData(ZQBGTemplateController*, const ZQBackgroundManager::Model& model) override;
    void editControllerDidExitClicked(ZQEditDocumentController*) override;
    void editControllerDidApplyClicked(ZQEditDocumentController*) override;

private:
    void backToList(const ZQBackgroundManager::Model& selected);
    void tellMode();
    void tellUpdated();

    ZQBackgroundPropertyController* m_property = nullptr;
    ZQBGTemplateController* m_templates = nullptr;
    std::shared_ptr<TPDFBackground> m_background;
    // Shared ownership keeps this document alive while it is held here, even if pdfDocument is
    // pointed at another one.
    std::shared_ptr<TPDFDocument> m_backgroundDocument;
};
