#pragma once

#include "sidebar/annotationlist/ZQAnnotationListReplyView.h"
#include "sidebar/annotationlist/ZQAnnotationListFactsCache.h"
#include "inputs/ComponentTextarea.h"
#include "menus/ComponentGroup.h"
#include "theme/ComponentTypes.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QMouseEvent;
class QPushButton;
class ComponentButton;
class ZQAnnotItemEditBaseView;
class ZQAnnotationInfoModel;
class ZQAnnotationListCollectionView;
class ZQAnnotationListItem;
class ZQAnnotationManager;
class ZQAnnotationPageModel;
class ZQAnnotationReplyModel;

// What a row of the annotation list reports to the list; every method is optional.
class ZQAnnotationListItemDelegate {
public:
    virtual ~ZQAnnotationListItemDelegate() = default;
    virtual void listItemViewDidModelUpdated(ZQAnnotationListItem*) {}
    virtual void listItemViewDidChangeMarkState(ZQAnnotationListItem*) {}
    virtual void listItemViewDidChangeContentMarkState(ZQAnnotationListItem*) {}
    virtual void listItemViewDidAddReplyClicked(ZQAnnotationListItem*, bool confirmed, const QString& text)
    {
        (void)confirmed, (void)text;
    }
    virtual void listItemViewDidSelectMenuItemProperty(ZQAnnotationListItem*,
                                                       const std::shared_ptr<ComponentMenuitemProperty>&) {}
    virtual void listItemViewDidAnnotationContentsUpdated(ZQAnnotationListItem*, bool confirmed) { (void)confirmed; }
    virtual void listItemViewDidReplyAnnotationContentsUpdated(ZQAnnotationListItem*, bool confirmed)
    {
        (void)confirmed;
    }
    // The text a reply's edit ends with; true when the delegate has given it to the reply.
    virtual bool listItemViewDidConfirmReplyText(ZQAnnotationListItem*, const std::shared_ptr<ZQAnnotationReplyModel>&,
                                                 const QString& text)
    {
        (void)text;
        return false;
    }
    virtual void listItemViewDidMouseDown(ZQAnnotationListItem*, QMouseEvent*) {}
};

// One row of the annotation list: type icon, author, time and mark button; the text or
// picture; the review-state frame; the replies when expanded; the add-reply editor while
// selected. It edits the note in place; every other change goes to its delegate.
class ZQAnnotationListItem : public QWidget,
                             public ComponentTextareaDelegate,
                             public ComponentGroupDelegate,
                             public ZQAnnotationListReplyViewDelegate {
    Q_OBJECT
public:
    explicit ZQAnnotationListItem(QWidget* parent = nullptr);
    ~ZQAnnotationListItem() override;

    // Parts, top to bottom.
    QWidget* selectedColorView = nullptr;
    QWidget* headerView = nullptr;
    QLabel* typeImage = nullptr;
    QLabel* authorLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* markButton = nullptr;
    QWidget* contentEditBGView = nullptr;
    QLabel* noteImage = nullptr;
    QLabel* contentLabel = nullptr;
    QWidget* contentMarkView = nullptr;
    QLabel* contentMarkImage = nullptr;
    QPushButton* contentMarkButton = nullptr;
    QPushButton* expandContendView = nullptr;
    QWidget* expandLineView = nullptr;
    QWidget* replyContendView = nullptr;
    QWidget* replyContendInfoView = nullptr;
    QWidget* addReplyContendView = nullptr;
    // The heights and gaps the layout follows.
    double replyContendViewHeightConst = 0;
    double contentLabelTopConst = 4;
    double contentMarkViewTopConst = 4;
    double contentEditBGViewHeightConst = 0;
    double replyContentViewTopConst = 0;
    double infoContendViewBottomConst = 4;
    double addReplyContendHeightConst = 0;

    bool contentMarkGroupShow = false;
    ComponentMouseState mouseState = ComponentMouseState::exited;
    bool isRightMouseUp = false;
    QPointer<ComponentGroup> rightGroupView;
    ZQAnnotationListItemDelegate* delegate = nullptr;
    ZQAnnotationManager* annotManager = nullptr;
    std::shared_ptr<ZQAnnotationPageModel> annotPageModel;
    std::shared_ptr<ZQAnnotationInfoModel> annotInfoModel;
    bool isCancelEditing = false;
    ZQAnnotItemEditBaseView* contentEditView = nullptr;
    ZQAnnotItemEditBaseView* addReplyEditView = nullptr;
    // The list holding the row; set by the list.
    ZQAnnotationListCollectionView* collectionView = nullptr;
    // The list's facts of the rows near its viewport; set by the list, optional.
    ZQAnnotationListFactsCache* factsCache = nullptr;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The selection state only, while the list binds the row to a model.
    void setSelectedQuietly(bool selected) { m_selected = selected; }

    void setUpUI();
    // Reads what the row shows again (after a change) and shows it.
    void reloadData();
    // For a row coming into view: shows the facts the list keeps, else the row's room with its
    // texts empty, filled by `showKeptFacts` once they are in. Whether they were in.
    bool reloadFromKeptFacts();
    void showKeptFacts() { reloadFromKeptFacts(); }
    // Whether the row shows its room only, waiting for its facts.
    bool isWaitingForFacts() const { return m_waitingForFacts; }
    void updateBackgroundColor();
    void updateContentMarkView(ComponentMouseState state);
    void reloadReplyViews();
    void updateReplyContentHeight();
    void reloadHeaderInfo();
    void reloadMarkViews();
    void updateAddReplyView();
    void beginReplyEditing(const std::shared_ptr<ZQAnnotationReplyModel>& reply);
    void setUpNoteEditor();
    void updateNoteEditorHeight();
    void updateNoteEditorVisibility();
    void updateAddReplyConfirmButton();
    QList<ZQAnnotationListReplyView*> replyViews() const;
    // The image names shown now, for what the row shows without a picture to compare.
    QString markImageName() const { return m_markImageName; }
    QString contentMarkImageName() const { return m_contentMarkImageName; }
    QString expandImageName() const { return m_expandImageName; }
    // The fill of the selection frame.
    QColor selectionFill() const { return m_selectionFill; }

    void expandButtonAction();
    void markButtonAction();
    void contentMarkButtonAction();
    void componentButtonAction(ComponentButton* sender);
    // The answers for a reply list that names this row as its source: every reply the kit
    // returns (state replies too), each as wide as the list and 64 high.
    int numberOfReplyItems() const;
    void configureReplyItem(class ZQAnnotationListReplyItem* item, int index) const;
    static QSizeF replyItemSize(double listWidth) { return QSizeF(listWidth, 64); }
    // The reply context menu's entries for a reply model.
    static MenuItems replyMenuItems(const std::shared_ptr<ZQAnnotationReplyModel>& reply);

    void componentTextareaDidResponderChanged(ComponentTextarea* textarea) override;
    void componentTextareaTextDidChange(ComponentTextarea* textarea) override;
    void componentTextareaTextDidEndEditing(ComponentTextarea* textarea) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void listReplyViewDidRightMouseUp(ZQAnnotationListReplyView* view, QMouseEvent* event) override;
    void listReplyViewDidAnnotationContentsUpdated(ZQAnnotationListReplyView* view, bool confirmed) override;
    bool listReplyViewDidConfirmText(ZQAnnotationListReplyView* view, const QString& text) override;
    void listReplyViewDidTextareaTextChanged(ZQAnnotationListReplyView* view) override;
    void listReplyViewDidTextareaTextDidEndEditing(ZQAnnotationListReplyView* view) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    using Shown = ZQAnnotationListRowFacts;
    // What the row shows, read now in one engine task.
    Shown readShown() const;
    // Shows the facts; none while they are on their way.
    void showFacts(const Shown* shown);
    void showHeaderInfo(const Shown& shown);
    void showMarkViews(const Shown& shown);
    void reloadReplyViews(const Shown* shown);
    void setUpNoteEditor(const QString& shownText);
    void layoutParts();
    void applyNoteCancel();
    void applyNoteConfirm();
    void applyReplyCancel();
    void applyReplyConfirm();
    void updateAddReplyHeight();
    bool listHasSeveralSelected() const;
    void showImage(QLabel* label, const QString& name);
    // The annotation's picture at the row's size; a null one empties the place.
    void setPicture(const QImage& picture);

    bool m_selected = false;
    bool m_waitingForFacts = false;
    QString m_markImageName;
    QString m_contentMarkImageName;
    QString m_expandImageName;
    QColor m_selectionFill;
    QColor m_markFill;
    double m_markBorder = 0;
};

Q_DECLARE_METATYPE(std::shared_ptr<ZQAnnotationReplyModel>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<ZQAnnotationReplyModel>>)
