/*
 * Edits a link's address as text, with one shared base for layout, typing and focus and two
 * subclasses that translate between the stored URL and the shown text. A keystroke goes from the
 * text area to the delegate, then through storedURL into the link; when editing ends, shownText
 * brings the stored form back into the area. setup must run before a link is set or text is read,
 * because it creates the text area.
 */
#include "panels/link/ZQLinkAddressViews.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "panels/link/ZQLinkTargets.h"
#include "platform/NotificationCenter.h"
#include "view/TPDFView.h"

#include <QVBoxLayout>

namespace {

const QString kMailto = QStringLiteral("mailto:");

}  // namespace

ZQLinkAddressView::ZQLinkAddressView(QWidget* parent) : BaseXibView(parent) {}

void ZQLinkAddressView::setup()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    contendBox = new QWidget(this);
    auto* boxLayout = new QVBoxLayout(contendBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    inputTextarea = new ComponentTextarea(contendBox);
    inputTextarea->setFixedHeight(80);
    boxLayout->addWidget(inputTextarea);
    layout->addWidget(contendBox);
    layout->addStretch();
    // Comes last because setUpUI writes to inputTextarea.
    setUpUI();
}

void ZQLinkAddressView::setUpUI()
{
    inputTextarea->setProperties(std::make_shared<ComponentTextareaProperty>(
        ComponentSize::m, ComponentState::normal, false, placeholder(), -1, QString(), false, true));
    inputTextarea->delegate = this;
}

void ZQLinkAddressView::setAnnotation(std::shared_ptr<TPDFLinkAnnotation> annotation)
{
    m_annotation = std::move(annotation);
    reloadData();
}

QString ZQLinkAddressView::text() const
{
    return inputTextarea->properties()->text;
}

void ZQLinkAddressView::reloadData()
{
    // With no link the area keeps whatever it showed; clearData is the call that empties it.
    if (!m_annotation)
        return;
    inputTextarea->properties()->text = shownText(*m_annotation);
    inputTextarea->reloadData();
}

void ZQLinkAddressView::clearData()
{
    inputTextarea->properties()->text.clear();
    inputTextarea->reloadData();
}

void ZQLinkAddressView::buttonClicked()
{
    tellGo(text());
}

void ZQLinkAddressView::componentTextareaTextDidChange(ComponentTextarea*)
{
    const QString typed = text();
    // The delegate hears first, so a link it reads during this call still holds the previous
    // address. The area is not reloaded here, which keeps a normalised address from replacing the
    // text while the user types.
    tellTextChanged(typed);
    if (m_annotation)
        m_annotation->setURL(storedURL(typed));
}

void ZQLinkAddressView::componentTextareaTextDidEndEditing(ComponentTextarea*)
{
    reloadData();
    orlo::NotificationCenter::defaultCenter().post(ZQLinkTargets::kLinkAnnotationUpdateNotification);
}

void ZQLinkAddressView::mousePressEvent(QMouseEvent* event)
{
    BaseXibView::mousePressEvent(event);
    if (!window())
        return;
    // Either branch takes the keyboard away from the text area when it had it.
    if (pdfView)
        pdfView->setFocus(Qt::MouseFocusReason);
    else if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
}

QString ZQLinkEmailView::placeholder() const
{
    return QStringLiteral("name@example.com");
}

QString ZQLinkEmailView::shownText(const TPDFLinkAnnotation& link) const
{
    const QString url = link.URL().value_or(QString());
    if (!url.startsWith(kMailto))
        return QString();
    // "mailto:" alone is shown whole.
    return url == kMailto ? url : url.mid(kMailto.size());
}

QString ZQLinkEmailView::storedURL(const QString& typed) const
{
    return ZQLinkTargets::mailtoURLString(typed);
}

void ZQLinkEmailView::tellTextChanged(const QString& text)
{
    // A delegate that is gone, unset or does not implement the interface gives null, and the
    // message is dropped.
    if (auto* target = dynamic_cast<ZQLinkEmailViewDelegate*>(delegate.data()))
        target->zqLinkEmailViewDidTextChanged(this, text);
}

void ZQLinkEmailView::tellGo(const QString& text)
{
    if (auto* target = dynamic_cast<ZQLinkEmailViewDelegate*>(delegate.data()))
        target->zqLinkEmailViewDidGo(this, text);
}

QString ZQLinkWebView::placeholder() const
{
    return QStringLiteral("https://www.example.com");
}

QString ZQLinkWebView::shownText(const TPDFLinkAnnotation& link) const
{
    const QString url = link.URL().value_or(QString());
    // The reverse of the e-mail view's test, so a mailto link leaves this area empty.
    return url.startsWith(kMailto) ? QString() : url;
}

QString ZQLinkWebView::storedURL(const QString& typed) const
{
    return ZQLinkTargets::webURLString(typed);
}

void ZQLinkWebView::tellTextChanged(const QString& text)
{
    if (auto* target = dynamic_cast<ZQLinkWebViewDelegate*>(delegate.data()))
        target->zqLinkWebViewDidTextChanged(this, text);
}

void ZQLinkWebView::tellGo(const QString& text)
{
    if (auto* target = dynamic_cast<ZQLinkWebViewDelegate*>(delegate.data()))
        target->zqLinkWebViewDidGo(this, text);
}
