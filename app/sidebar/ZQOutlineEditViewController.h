#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TPDFDestination;
class TPDFListView;
class TPDFOutline;

// The editor beside an outline row: the item's name and what it points to, a page of the
// document, a web address or an e-mail address. "Apply" and "Cancel" go back to the opener
// through `itemClick` (2 with the editor, 1 with nothing).
class ZQOutlineEditViewController : public QWidget {
    Q_OBJECT
public:
    enum class Kind { none, page, web, email };

    explicit ZQOutlineEditViewController(QWidget* parent = nullptr);

    // Set by the opener before `load`.
    std::weak_ptr<TPDFOutline> outline;
    QPointer<TPDFListView> pdfView;
    int64_t pageCount = 0;
    std::function<void(int kind, ZQOutlineEditViewController* editor)> itemClick;

    // Fills the fields from the item's current target.
    void load();
    void choose(Kind kind);
    Kind kind() const { return m_kind; }

    // What the item opened with, for the applying side to compare with.
    QString originalURLString;
    std::shared_ptr<TPDFDestination> originalDestination;
    int64_t originalPageIndex = -1;
    QString originalLabel;
    int64_t currentPageIndex = 0;

    QString nameText() const;
    QString pageText() const;
    QString webText() const;
    QString mailText() const;
    QPlainTextEdit* nameInput() const { return m_name; }
    QLineEdit* pageInput() const { return m_page; }
    QLineEdit* webInput() const { return m_web; }
    QLineEdit* mailInput() const { return m_mail; }
    QRadioButton* pageRadio() const { return m_pageRadio; }
    QRadioButton* webRadio() const { return m_webRadio; }
    QRadioButton* mailRadio() const { return m_mailRadio; }

    void okAction();
    void cancelAction();

    // The applying rules: a page number as typed (a sign and digits, else 0) less one, never
    // below 0; a web address with "http://" in front unless it has a scheme of the web; an
    // e-mail address with "mailto:" in front unless it has it.
    static int64_t pageIndexFromText(const QString& text);
    static QString webLink(const QString& text);
    static QString mailLink(const QString& text);

private:
    Kind m_kind = Kind::none;
    QLabel* m_title = nullptr;
    QPlainTextEdit* m_name = nullptr;
    QRadioButton* m_pageRadio = nullptr;
    QRadioButton* m_webRadio = nullptr;
    QRadioButton* m_mailRadio = nullptr;
    QLineEdit* m_page = nullptr;
    QLabel* m_pageCount = nullptr;
    QLineEdit* m_web = nullptr;
    QLineEdit* m_mail = nullptr;
};
