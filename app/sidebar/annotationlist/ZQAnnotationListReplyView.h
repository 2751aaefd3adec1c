#pragma once

#include "sidebar/annotationlist/ZQAnnotationListRowFacts.h"
#include "inputs/ComponentTextarea.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMouseEvent;
class ComponentButton;
class ZQAnnotItemEditBaseView;
class ZQAnnotationListReplyView;
class ZQAnnotationReplyModel;

class ZQAnnotationListReplyViewDelegate {
public:
    virtual ~ZQAnnotationListReplyViewDelegate() = default;
    virtual void listReplyViewDidRightMouseUp(ZQAnnotationListReplyView*, QMouseEvent*) {}
    virtual void listReplyViewDidAnnotationContentsUpdated(ZQAnnotationListReplyView*, bool confirmed) { (void)confirmed; }
    // The text an edit ends with; true when the delegate has given it to the reply.
    virtual bool listReplyViewDidConfirmText(ZQAnnotationListReplyView*, const QString& text)
    {
        (void)text;
        return false;
    }
    virtual void listReplyViewDidTextareaTextChanged(ZQAnnotationListReplyView*) {}
    virtual void listReplyViewDidTextareaTextDidEndEditing(ZQAnnotationListReplyView*) {}
};

// One plain reply inside an annotation list row: author, time and text, or while it is edited
// an editor in place of the text. An edit is saved when its text area loses the focus, unless
// Cancel was pressed.
class ZQAnnotationListReplyView : public QWidget, public ComponentTextareaDelegate {
    Q_OBJECT
public:
    explicit ZQAnnotationListReplyView(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    QLabel* authorLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* infoLabel = nullptr;
    QWidget* editBGView = nullptr;
    ZQAnnotationListReplyViewDelegate* delegate = nullptr;
    bool isCancelEditing = false;
    ZQAnnotItemEditBaseView* contentEditView = nullptr;

    std::shared_ptr<ZQAnnotationReplyModel> annotationReplyModel() const { return m_model; }
    // Setting the model reloads the view; it shows: what `facts` hold of it, else what it reads now.
    void setAnnotationReplyModel(const std::shared_ptr<ZQAnnotationReplyModel>& model,
                                 const ZQAnnotationListReplyFacts* facts = nullptr);

    void setUpUI();
    void reloadData();
    void reloadContentEditView();
    void clearContentEditView();
    void beginEditingContentEditView();
    void componentButtonAction(ComponentButton* sender);

    void componentTextareaTextDidChange(ComponentTextarea* textarea) override;
    void componentTextareaTextDidEndEditing(ComponentTextarea* textarea) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFacts(const ZQAnnotationListReplyFacts& facts);
    void confirm();
    void layoutParts();
    std::shared_ptr<ZQAnnotationReplyModel> m_model;
};
