#pragma once

#include "cards/ComponentCColorGroup.h"
#include "widgets/ZQCustomTextFields.h"
#include "widgets/base/ZQNBaseViewController.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

class ComponentButton;
class TPDFAnnotation;
class TPDFListView;

// The editor the page view pops up beside an annotation: its text, author and date, a colour
// row and a clear button. A colour is written at once; the typed text is read by the page view
// when the pop-up closes. A note of a document that forbids commenting is protected: read-only,
// no copy, cut or paste, and clearing or recolouring asks for the owner password instead.
class TPDFListEditAnnotationViewController : public ZQNBaseViewController, public ComponentCColorDelegate {
    Q_OBJECT
public:
    TPDFListEditAnnotationViewController(std::shared_ptr<TPDFAnnotation> annotation, QObject* parent = nullptr);
    ~TPDFListEditAnnotationViewController() override;

    std::shared_ptr<TPDFAnnotation> annotation;
    QPointer<TPDFListView> pdflistView;
    std::function<void()> closeCallBack;
    std::function<void()> changeColorCallBack;

    QFrame* borderBox = nullptr;
    CNonCopyableTextView* contentTextView = nullptr;
    QLabel* contentLabel = nullptr;
    QLabel* dateLabel = nullptr;
    ComponentCColorGroup* generaColorGroup = nullptr;
    ComponentButton* clernButton = nullptr;
    // The palette of the annotation's kind; empty for kinds without one.
    QList<QColor> colors;

    QString contentString() const;
    bool isProtected() const;
    static QString timeStringWith(const QDateTime& date);
    // The palette key of the annotation's kind; empty for kinds without one.
    static QString paletteKeyFor(const TPDFAnnotation& annotation);
    // The text the editor shows: the contents, or a markup's marked text, without surrounding
    // blanks and line breaks.
    static QString listText(const TPDFAnnotation& annotation);

    void buttonItemClickClear();
    // True while the copy commands must be refused; asks for the owner password then.
    bool refusesCopy();
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    // The owner-password prompt; a granted password unlocks the page view's document.
    void askForOwnerPassword();
    void updateUIThemeColor() override;

protected:
    QWidget* loadView() override;
    void initContentView() override;
    void viewDidLoad() override;

private:
    std::optional<QColor> shownColor() const;
    void showBorderColor(const std::optional<QColor>& color);
    std::shared_ptr<CNonCopyableTextViewDelegate> m_copyGuard;
};

// Shows the editor in a pop-up beside the annotation (the rectangle in the view's coordinates)
// and hands the typed text back to the view when the pop-up closes.
void presentNoteEditor(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& rect);
