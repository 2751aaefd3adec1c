#pragma once

#include "preferences/ZQPDFViewManager.h"
#include "widgets/ZQPageRangeSelectView.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class ComponentButton;
class QLabel;
class TPDFDocument;
class ZQEditToolbarView;

// What a document-mark edit mode shows.
enum class ZQPDFEditSubModeType : int64_t { none = 0, templates = 1, add = 2, edit = 3 };

// The owner of the edit-mode bar; every method is optional.
class ZQEditToolbarViewDelegate {
public:
    virtual ~ZQEditToolbarViewDelegate() = default;
    virtual void zqEditToolbarViewDidUpdateMode(ZQEditToolbarView*) {}
    // Add was pressed while a template is edited: false refuses the switch.
    virtual bool zqEditToolbarViewDidModeChangeEnable(ZQEditToolbarView*) { return true; }
    virtual void zqEditToolbarViewDidChooseApply(ZQEditToolbarView*) {}
    virtual void zqEditToolbarViewDidChooseExit(ZQEditToolbarView*) {}
    virtual void zqEditToolbarViewDidPageRangeUpdate(ZQEditToolbarView*) {}
};

// The bar over a document-mark edit mode: its title, the pages the mark goes on, Templates and
// Add to switch between the template list and the property panel, Apply and Exit. It keeps no
// document state: it draws itself from editType, editSubType and applyEnable in reloadData and
// reports every action to its delegate.
class ZQEditToolbarView : public QWidget, public ZQPageRangeSelectViewDelegate {
    Q_OBJECT
public:
    explicit ZQEditToolbarView(QWidget* parent = nullptr);

    ZQPDFEditModeType editType = ZQPDFEditModeType::none;
    ZQPDFEditSubModeType editSubType = ZQPDFEditSubModeType::none;
    bool applyEnable = false;
    ZQEditToolbarViewDelegate* delegate = nullptr;

    QLabel* titleLabel() const { return m_titleLabel; }
    ZQPageRangeSelectView* pageRangeSelectView() const { return m_pageRangeSelectView; }
    ComponentButton* templateButton() const { return m_templateButton; }
    ComponentButton* addButton() const { return m_addButton; }
    ComponentButton* applyButton() const { return m_applyButton; }
    ComponentButton* exitButton() const { return m_exitButton; }

    void reloadData();
    void buttonClicked(ComponentButton* sender);
    void changeEditSubType(ZQPDFEditSubModeType type);
    void updateUIThemeColor();

    // The chosen pages of the document as zero-based indexes joined by ","; `current` stands
    // for the current page. None when the choice holds no page.
    std::optional<QString> validPageString(const std::shared_ptr<TPDFDocument>& document, int64_t current) const;
    // The chooser's choice and text, as panels store it with a template.
    int pageRangeType() const;
    QString pageRangeString() const;
    // Moves the chooser to a stored choice (telling its delegate), with its text for a typed range.
    void selectPageRange(int64_t type, const std::optional<QString>& text);

    void zqPageRangeSelectViewDidClickedItem(ZQPageRangeSelectView*, std::shared_ptr<ComponentMenuitemProperty>) override;
    void zqPageRangeSelectViewDidSelectTextEndEditing(ZQPageRangeSelectView*, ComponentSelect*) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setupProperty();
    void tellPageRange();

    QWidget* m_contendView = nullptr;
    QLabel* m_titleLabel = nullptr;
    ZQPageRangeSelectView* m_pageRangeSelectView = nullptr;
    ComponentButton* m_templateButton = nullptr;
    ComponentButton* m_addButton = nullptr;
    ComponentButton* m_applyButton = nullptr;
    ComponentButton* m_exitButton = nullptr;
};
