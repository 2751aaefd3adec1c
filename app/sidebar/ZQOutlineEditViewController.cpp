/*
 * Builds a pop-up form that edits one outline entry: its name, and a target that is a page, a web
 * address or a mail address. load() reads outline, pdfView and pageCount, so these are to be set
 * before it runs; it fills the fields and keeps the starting values in the original... members.
 * Nothing here writes to the entry: the buttons only report through itemClick, and its receiver
 * can read the fields through the text getters. The conversion functions at the end turn such text
 * into a page index or a link.
 */
#include "sidebar/ZQOutlineEditViewController.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "navigation/TPDFOutline.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Stays in lower case because mailLink compares it with lower-cased text; load() cuts the same
// prefix off for display.
const QString kMailto = QStringLiteral("mailto:");

}  // namespace

ZQOutlineEditViewController::ZQOutlineEditViewController(QWidget* parent)
    : QWidget(parent, Qt::Popup)
{
    auto* library = ComponentLibrary::shared();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, library->getComponentColorFromKey(QStringLiteral("colorBg/popup")));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    m_title = new QLabel(appLocalizedString(QStringLiteral("Edit Outline")), this);
    m_title->setFont(library->getFontFromKey(QStringLiteral("mac/body-m-medium")));
    m_name = new QPlainTextEdit(this);
    m_name->setFixedHeight(56);

    // The field takes the spare width of its line; `extra` is used by the page line alone, for the
    // page count.
    auto row = [this, layout](QRadioButton* radio, QWidget* field, QWidget* extra = nullptr) {
        auto* line = new QHBoxLayout;
        line->addWidget(radio);
        line->addWidget(field, 1);
        if (extra)
            line->addWidget(extra);
        layout->addLayout(line);
    };
    layout->addWidget(m_title);
    layout->addWidget(m_name);
    m_pageRadio = new QRadioButton(appLocalizedString(QStringLiteral("Page")) + QLatin1Char(':'), this);
    m_webRadio = new QRadioButton(appLocalizedString(QStringLiteral("URL:")), this);
    m_mailRadio = new QRadioButton(appLocalizedString(QStringLiteral("Email")) + QLatin1Char(':'), this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_pageRadio);
    group->addButton(m_webRadio);
    group->addButton(m_mailRadio);
    m_page = new QLineEdit(this);
    m_page->setFixedWidth(80);
    m_pageCount = new QLabel(this);
    m_pageCount->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    m_web = new QLineEdit(this);
    m_web->setPlaceholderText(QStringLiteral("https://www.example.com"));
    m_mail = new QLineEdit(this);
    m_mail->setPlaceholderText(QStringLiteral("name@example.com"));
    row(m_pageRadio, m_page, m_pageCount);
    row(m_webRadio, m_web);
    row(m_mailRadio, m_mail);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(appLocalizedString(QStringLiteral("Cancel")), this);
    auto* ok = new QPushButton(appLocalizedString(QStringLiteral("Apply")), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    setFixedWidth(300);

    connect(cancel, &QPushButton::clicked, this, &ZQOutlineEditViewController::cancelAction);
    connect(ok, &QPushButton::clicked, this, &ZQOutlineEditViewController::okAction);
    connect(m_pageRadio, &QRadioButton::clicked, this, [this] { choose(Kind::page); });
    // Page numbers are shown from 1 while currentPageIndex counts from 0, so index 4 is proposed
    // as "5". A number already typed is kept; only an empty field or "0" is replaced.
    auto proposePage = [this] {
        if (m_page->text().isEmpty() || m_page->text() == QLatin1String("0"))
            m_page->setText(QString::number(currentPageIndex + 1));
    };
    connect(m_webRadio, &QRadioButton::clicked, this, [this, proposePage] {
        choose(Kind::web);
        proposePage();
    });
    connect(m_mailRadio, &QRadioButton::clicked, this, [this, proposePage] {
        choose(Kind::email);
        proposePage();
    });
    choose(Kind::page);
}

// Keeps m_kind, the radio buttons and the enabled field in step. The buttons are wired by clicked,
// which setChecked does not emit, so calling this from code does not re-enter it. Fields that are
// switched off keep their text.
void ZQOutlineEditViewController::choose(Kind kind)
{
    m_kind = kind;
    m_pageRadio->setChecked(kind == Kind::page);
    m_webRadio->setChecked(kind == Kind::web);
    m_mailRadio->setChecked(kind == Kind::email);
    m_page->setEnabled(kind == Kind::page);
    m_web->setEnabled(kind == Kind::web);
    m_mail->setEnabled(kind == Kind::email);
}

void ZQOutlineEditViewController::load()
{
    // The entry is held weakly; the lock keeps it alive while the form is filled. If it is gone,
    // the name is emptied.
    const auto item = outline.lock();
    m_name->setPlainText(item ? item->label().value_or(QString()) : QString());
    const auto document = pdfView ? pdfView->document() : nullptr;
    if (!item || !document) {
        choose(Kind::page);
        return;
    }
    // Null when the entry has no action or one of another type. A URL action wins over a
    // destination when both exist.
    const auto url = std::dynamic_pointer_cast<TPDFURLAction>(item->action());
    const auto destination = item->destination();
    if (url) {
        originalURLString = url->url().value_or(QString());
        if (originalURLString.startsWith(kMailto)) {
            choose(Kind::email);
            m_mail->setText(originalURLString.mid(kMailto.size()));
        } else {
            choose(Kind::web);
            m_web->setText(originalURLString);
        }
        // A link has no page of its own, so the page being viewed stands ready in case the user
        // switches to the page target.
        currentPageIndex = pdfView->currentPageIndex();
    } else if (destination) {
        choose(Kind::page);
        currentPageIndex = destination->pageIndex();
        originalDestination = destination;
        originalPageIndex = destination->pageIndex();
    } else {
        return;
    }
    originalLabel = item->label().value_or(QString());
    m_pageCount->setText(QStringLiteral(" /") + QString::number(pageCount));
    m_page->setText(QString::number(currentPageIndex + 1));
}

QString ZQOutlineEditViewController::nameText() const
{
    return m_name->toPlainText();
}

QString ZQOutlineEditViewController::pageText() const
{
    return m_page->text();
}

QString ZQOutlineEditViewController::webText() const
{
    return m_web->text();
}

QString ZQOutlineEditViewController::mailText() const
{
    return m_mail->text();
}

void ZQOutlineEditViewController::okAction()
{
    // Code 2 means apply and passes the form, so that the receiver can read its fields;
    // cancelAction sends 1 and no form. Without a handler the click does nothing.
    if (itemClick)
        itemClick(2, this);
}

void ZQOutlineEditViewController::cancelAction()
{
    if (itemClick)
        itemClick(1, nullptr);
}

// Turns a typed page number into an index from 0: " 12 " gives 11. Empty text, letters, "0", "-3"
// and a number too large for 64 bits give 0, the first page. The page count is not consulted, so
// "999" gives 998 in a short document too.
int64_t ZQOutlineEditViewController::pageIndexFromText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int64_t value = number.match(trimmed).hasMatch() ? trimmed.toLongLong(&ok) : 0;
    return std::max<int64_t>(0, (ok ? value : 0) - 1);
}

QString ZQOutlineEditViewController::webLink(const QString& text)
{
    const QString lower = text.toLower();
    if (text.isEmpty() || lower.startsWith(QStringLiteral("http://")) || lower.startsWith(QStringLiteral("https://")))
        return text;
    return QStringLiteral("http://") + text;
}

QString ZQOutlineEditViewController::mailLink(const QString& text)
{
    // A prefix typed in any case is kept, so it is not doubled; empty text gives the prefix alone,
    // unlike in webLink.
    return text.toLower().startsWith(kMailto) ? text : kMailto + text;
}
