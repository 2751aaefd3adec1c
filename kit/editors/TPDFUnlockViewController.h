#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class TPDFView;

// The password field: it reports the end of editing by Return and also when it loses focus,
// with or without a change, so that leaving it attempts the unlock as well.
class CSecureTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit CSecureTextField(QWidget* parent = nullptr);
signals:
    void didEndEditing();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Shown over a page view whose document is locked. The password goes to the view as typed and
// is not kept here.
class TPDFUnlockViewController : public QWidget {
    Q_OBJECT
public:
    explicit TPDFUnlockViewController(TPDFView* pdfView);

    QLabel* imageView() const { return m_imageView; }
    QFrame* backBox() const { return m_backBox; }
    QLabel* unlockLabel() const { return m_unlockLabel; }
    CSecureTextField* unlockTextField() const { return m_unlockTextField; }
    QLabel* errorLabel() const { return m_errorLabel; }
    TPDFView* editView() const { return m_editView; }

    // The fill of the box and the colour of its text (the fill's inverse).
    QColor fillColor() const { return m_fill; }
    QColor textColor() const { return m_text; }

    void controlTextDidChange();
    void controlTextDidEndEditing();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void viewDidLoad();

    QPointer<TPDFView> m_editView;
    QLabel* m_imageView = nullptr;
    QFrame* m_backBox = nullptr;
    QLabel* m_unlockLabel = nullptr;
    CSecureTextField* m_unlockTextField = nullptr;
    QLabel* m_errorLabel = nullptr;
    QColor m_fill;
    QColor m_text;
};
