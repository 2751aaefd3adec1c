#pragma once

#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "pdfview/SKTransitionController.h"
#include "presentation/ZQTransitionInfo.h"
#include "search/ZQTableViews.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QSlider;
class QStandardItemModel;
class TPDFListView;
class TPDFPage;

namespace orlo {
class Document;
}

// A row of the options' page table: the page's picture, 32 points wide, and its label.
class ZQPresentTableViewCell : public QWidget {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ZQPresentTableViewCell");
    explicit ZQPresentTableViewCell(QWidget* parent = nullptr);
    QLabel* iv = nullptr;
    QLabel* label = nullptr;
};

// What the page table previews for a row: its page.
class ZQPresentPageToolTipContext : public ZQImageToolTipContext {
public:
    explicit ZQPresentPageToolTipContext(std::shared_ptr<TPDFPage> page) : page(std::move(page)) {}
    std::shared_ptr<TPDFPage> page;
    std::optional<QImage> toolTipImage() const override;
};

// The slide show's options: the transition's effect, duration and extent for the whole
// document or page by page. The sheet edits copies under its own undo; OK writes them to the
// page view's transition controller as one undoable document step, Cancel leaves it alone.
class SKPresentationOptionsSheetController : public QDialog,
                                             public SKTransitionControllerDelegate,
                                             public ZQBotaTableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kChangeTransitionsActionName = QStringLiteral("Change Transitions");
    static inline const QString kDocumentDidShowNotification = QStringLiteral("SKDocumentDidShowNotification");
    static inline const QString kDocumentControllerDidRemoveDocumentNotification =
        QStringLiteral("SKDocumentControllerDidRemoveDocumentNotification");
    // The slider runs in tenths of a second up to this.
    static constexpr double kMaximumDuration = 10.0;

    // A document that may hold the speaker's notes: open, not this one, of the same page count.
    struct NotesCandidate {
        QString displayName;
        uint64_t pageCount = 0;
        std::shared_ptr<orlo::Document> document;
    };
    using CandidatesProvider = std::function<std::vector<NotesCandidate>()>;
    // What a sheet made without a provider asks, each time it needs the list; the document
    // layer, which knows the open documents, sets it. Unset, no document is a candidate.
    static void setDefaultCandidatesProvider(CandidatesProvider provider);

    // The page view's controller edits, the undo of its document, and the document itself (left
    // out of the notes documents). Without a list view nothing is written.
    SKPresentationOptionsSheetController(TPDFListView* listView, orlo::UndoManager* documentUndo,
                                         std::shared_ptr<orlo::Document> myDocument, QWidget* parent = nullptr,
                                         CandidatesProvider candidates = {});
    ~SKPresentationOptionsSheetController() override;

    std::function<void(SKPresentationOptionsSheetController*)> closeCallBack;

    bool separate() const { return m_separate; }
    const std::shared_ptr<ZQTransitionInfo>& transition() const { return m_transition; }
    const std::optional<std::vector<std::shared_ptr<ZQTransitionInfo>>>& transitions() const { return m_transitions; }
    orlo::UndoManager& undoRedoManager() { return m_undo; }

    QGroupBox* pageTransitionBox = nullptr;
    QComboBox* effectPopUpButton = nullptr;
    QSlider* durationSlider = nullptr;
    QLineEdit* durationTF = nullptr;
    QRadioButton* screeBtn = nullptr;
    QRadioButton* pageBtn = nullptr;  // tag 1
    QCheckBox* separateCheckButton = nullptr;
    // One row per page record; its cells are ZQPresentTableViewCell index widgets.
    ZQBotaTableView* tableView = nullptr;
    QComboBox* notesDocumentPopUpButton = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* okBtn = nullptr;

    // Actions.
    void effectButtonAction();
    void changeDurationSlider();
    void extentAction(int tag);
    void pageTransitionAction();
    void controlTextDidEndEditing();
    void okAction();
    void cancelAction();
    void changePageTransitionTypeWithSep(bool on);
    void undo_effectActionWithInfo(const std::shared_ptr<ZQTransitionInfo>& info, const QString& key,
                                   const QVariant& value, QComboBox* popup);
    void undo_sliderActionWithInfo(const std::shared_ptr<ZQTransitionInfo>& info, const QString& key,
                                   const QVariant& value, QSlider* slider, QLineEdit* field);
    void tableViewSelectionDidChange();
    // A drag of exactly one row carries that row's record; any other drag carries nothing. The
    // table takes no drops.
    bool writeRowsToPasteboard(const QList<int>& rows, QMimeData& data) const;
    void handleDocumentsDidChangeNotification();
    void transitionControllerValueDidChanged(SKTransitionController* controller, const QVariantMap& change) override;

    // The page table's hooks: row i previews page i; rows are neither copied nor pasted, and
    // type-select is given no labels to match.
    std::optional<std::shared_ptr<ZQImageToolTipContext>> tableViewImageContextForRow(ZQBotaTableView*,
                                                                                      int row) override;
    std::optional<bool> tableViewCanCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>&) override
    {
        return false;
    }
    std::optional<bool> tableViewCanPasteFromPasteboard(ZQBotaTableView*, QClipboard*) override { return false; }
    bool tableViewPasteFromPasteboard(ZQBotaTableView*, QClipboard*) override { return false; }
    std::optional<QStringList> tableViewTypeSelectHelperSelectionStrings(ZQBotaTableView*, SKTypeSelectHelper*) override
    {
        return QStringList();
    }
    // The cell of a row, none past the list.
    ZQPresentTableViewCell* cellAtRow(int row) const;

    // Whether a typed duration is taken: whole and decimal numbers as the user writes them.
    static bool isAcceptedDuration(const QString& text);
    // The edited records: the document's, or the selected page rows'.
    std::vector<std::shared_ptr<ZQTransitionInfo>> editedTransitions() const;
    QVariantList pageTransitionProperties() const;
    // Plays the system sound of an edit with nothing to edit (the beep by default).
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

private:
    void buildWindow();
    void makeTransitions();
    void setTransitionValue(const QVariant& value, const QString& key);
    void showRecord(const ZQTransitionInfo* record);
    int tableWidth() const;
    void beep();

    QPointer<TPDFListView> m_listView;
    orlo::UndoManager* m_documentUndo;
    std::weak_ptr<orlo::Document> m_myDocument;
    QPointer<SKTransitionController> m_transitionController;
    QPointer<QObject> m_proxyDelegate;
    CandidatesProvider m_candidates;
    bool m_separate = false;
    bool m_typedDuration = false;
    std::shared_ptr<ZQTransitionInfo> m_transition = std::make_shared<ZQTransitionInfo>();
    std::optional<std::vector<std::shared_ptr<ZQTransitionInfo>>> m_transitions;
    orlo::UndoManager m_undo;
    std::vector<orlo::ObserverToken> m_observers;
    std::function<void()> m_beeper;
    QStandardItemModel* m_rows = nullptr;
};
