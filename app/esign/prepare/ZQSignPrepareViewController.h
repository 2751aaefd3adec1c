#pragma once

#include "esign/ZQSignTask.h"
#include "esign/prepare/ZQSignPrepareItems.h"
#include "esign/prepare/ZQSignTaskPDFView.h"

#include <QScrollArea>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>

class ZQDatePropertyWindowController;
class ZQSignFieldPropertyWindowController;
class ZQImagePropertyWindowController;
class ZQSignPropertyWindowController;
class ZQSignTask;
class ZQSignTaskEditFilesWindowController;
class ZQSignTaskEditSignerWindowController;
class ZQTextPropertyWindowController;
class QVBoxLayout;

// The prepare step's column: the request's name, its documents, its signers and the field
// kinds, one panel below the other, each as high as its state asks.
class ZQSignPrepareLeftController : public QWidget,
                                    public ZQSignPrepareFileItemDelegate,
                                    public ZQSignPrepareSignerItemDelegate,
                                    public ZQSignPrepareFormFieldItemDelegate {
    Q_OBJECT
public:
    static constexpr double kItemWidth = 276;
    explicit ZQSignPrepareLeftController(QWidget* parent = nullptr);
    ~ZQSignPrepareLeftController() override;

    QScrollArea* scrollView = nullptr;
    QWidget* collectionView = nullptr;
    ZQSignPrepareInfoItem* infoItem = nullptr;
    ZQSignPrepareFileItem* fileItem = nullptr;
    ZQSignPrepareSignerItem* signerItem = nullptr;
    ZQSignPrepareFormFieldItem* formFieldItem = nullptr;
    std::unique_ptr<ZQSignTaskEditFilesWindowController> editFileWC;
    std::unique_ptr<ZQSignTaskEditSignerWindowController> editSignerWC;
    std::shared_ptr<ZQSignTask> signTask;
    // A tile's kind number; installed by the step.
    std::function<void(int)> formFieldsAddHandle;
    // After an edit sheet handed its lists back into the request.
    std::function<void()> filesDidChangeHandle;
    std::function<void()> signersDidChangeHandle;

    // The panel of the row (0 to 3) for the request's state: width 276, height by the rules.
    static QSizeF sizeForItem(const ZQSignTask* task, int row);
    // Hands the request to every panel again and sizes them.
    void reloadData();
    void editFiles();
    void editSigners();

    void prepareFileItemDidEdit(ZQSignPrepareFileItem*) override { editFiles(); }
    void prepareSignerItemDidEdited(ZQSignPrepareSignerItem*) override { editSigners(); }
    void prepareSignerItemExpandStateDidUpdate(ZQSignPrepareSignerItem*) override { reloadData(); }
    void prepareFormFieldItemExpandStateDidUpdate(ZQSignPrepareFormFieldItem*) override { reloadData(); }
    void prepareFormFieldItemDidClicked(ZQSignPrepareFormFieldItem*, int kind) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintBackground();
};

// The prepare step of a new signing request: the column on the left, the request's first
// document on the right, on which the owner places the fields each signer fills. The document is
// the step's own copy in memory: nothing here writes it or the user's file.
class ZQSignPrepareViewController : public QWidget, public CSignTaskPDFViewDelegate {
    Q_OBJECT
public:
    explicit ZQSignPrepareViewController(QWidget* parent = nullptr);
    ~ZQSignPrepareViewController() override;

    QWidget* leftContendView = nullptr;
    QWidget* infoContendView = nullptr;
    ZQSignPrepareLeftController* leftController = nullptr;
    ZQSignTaskPDFView* pdfView = nullptr;
    std::unique_ptr<ZQSignPropertyWindowController> signPropertyWC;
    std::unique_ptr<ZQTextPropertyWindowController> textPropertyWC;
    std::unique_ptr<ZQDatePropertyWindowController> datePropertyWC;
    std::unique_ptr<ZQImagePropertyWindowController> imagePropertyWC;

    // After a field was placed, taken away or put back, and after a new document dropped them.
    std::function<void()> fieldsDidChangeHandle;

    std::shared_ptr<ZQSignTask> signTask() const { return m_signTask; }
    void setSignTask(const std::shared_ptr<ZQSignTask>& task);
    // Opens the request's first document into the page view; without one the view keeps what
    // it shows. A document already shown for the same file stays, with its fields.
    void loadFirstDocument();
    // A tile's kind number: 1 to 4 arm that kind, anything else leaves the armed kind.
    void armFieldKind(int kind);
    // The sheet of the field's kind over the step's window; none for a field not placed here.
    ZQSignFieldPropertyWindowController* showPropertySheet(const std::shared_ptr<TPDFAnnotation>& field);
    // The path of the document shown, empty before one is loaded.
    QString loadedPath() const { return m_loadedPath; }

    void signTaskPDFViewDidAddAnnotation(ZQSignTaskPDFView*, const std::shared_ptr<TPDFAnnotation>&) override;
    // What a placed field shows: its kind and the signer it is for.
    QString placeholderFor(const ZQSignPlacedField& field) const;

private:
    void fieldChanged(const std::shared_ptr<TPDFAnnotation>& field, ZQSignTaskPDFView::FieldChange change);
    std::shared_ptr<ZQSignTask> m_signTask;
    QString m_loadedPath;
    // Fields taken away by undo, kept for a redo that puts them back.
    QList<ZQSignPlacedField> m_removedFields;
};
