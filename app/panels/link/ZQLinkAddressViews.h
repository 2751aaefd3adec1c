#pragma once

#include "inputs/ComponentTextarea.h"
#include "widgets/base/BaseXibView.h"

#include <QPointer>

#include <memory>

class TPDFLinkAnnotation;
class TPDFView;
class ZQLinkEmailView;
class ZQLinkWebView;

class ZQLinkEmailViewDelegate {
public:
    virtual ~ZQLinkEmailViewDelegate() = default;
    virtual void zqLinkEmailViewDidGo(ZQLinkEmailView*, const QString& text) { (void)text; }
    virtual void zqLinkEmailViewDidTextChanged(ZQLinkEmailView*, const QString& text) { (void)text; }
};

class ZQLinkWebViewDelegate {
public:
    virtual ~ZQLinkWebViewDelegate() = default;
    virtual void zqLinkWebViewDidGo(ZQLinkWebView*, const QString& text) { (void)text; }
    virtual void zqLinkWebViewDidTextChanged(ZQLinkWebView*, const QString& text) { (void)text; }
};

// A text area for a link's address. Every keystroke writes the address into the link; when
// editing ends the area shows the address as the link stores it and the pop-up toolbar is told
// ("TPDFLinkAnnotationUpdateNotiName"). The e-mail and web views differ only in how the address
// is read from and written into the link.
class ZQLinkAddressView : public BaseXibView, public ComponentTextareaDelegate {
    Q_OBJECT
public:
    QWidget* contendBox = nullptr;
    ComponentTextarea* inputTextarea = nullptr;
    // Takes the keyboard after a click on the view's background; none: the window does.
    QPointer<TPDFView> pdfView;

    std::shared_ptr<TPDFLinkAnnotation> annotation() const { return m_annotation; }
    void setAnnotation(std::shared_ptr<TPDFLinkAnnotation> annotation);

    void setup() override;
    void setUpUI();
    // Shows the link's address; nothing without a link.
    void reloadData();
    void clearData();
    QString text() const;
    // The Go message to the delegate, with the typed text.
    void buttonClicked();

    void componentTextareaTextDidChange(ComponentTextarea*) override;
    void componentTextareaTextDidEndEditing(ComponentTextarea*) override;

protected:
    explicit ZQLinkAddressView(QWidget* parent = nullptr);
    void mousePressEvent(QMouseEvent* event) override;

    virtual QString placeholder() const = 0;
    // The text the area shows for the link's stored address.
    virtual QString shownText(const TPDFLinkAnnotation& link) const = 0;
    // The address the link stores for the typed text.
    virtual QString storedURL(const QString& typed) const = 0;
    virtual void tellTextChanged(const QString& text) = 0;
    virtual void tellGo(const QString& text) = 0;

private:
    std::shared_ptr<TPDFLinkAnnotation> m_annotation;
};

// The e-mail address of a link stored as a "mailto:" address.
class ZQLinkEmailView : public ZQLinkAddressView {
    Q_OBJECT
public:
    explicit ZQLinkEmailView(QWidget* parent = nullptr) : ZQLinkAddressView(parent) {}
    // An object that is also a ZQLinkEmailViewDelegate; held weakly.
    QPointer<QObject> delegate;

protected:
    QString placeholder() const override;
    QString shownText(const TPDFLinkAnnotation& link) const override;
    QString storedURL(const QString& typed) const override;
    void tellTextChanged(const QString& text) override;
    void tellGo(const QString& text) override;
};

// The web address of a link, stored in its normalised form.
class ZQLinkWebView : public ZQLinkAddressView {
    Q_OBJECT
public:
    explicit ZQLinkWebView(QWidget* parent = nullptr) : ZQLinkAddressView(parent) {}
    // An object that is also a ZQLinkWebViewDelegate; held weakly.
    QPointer<QObject> delegate;

protected:
    QString placeholder() const override;
    QString shownText(const TPDFLinkAnnotation& link) const override;
    QString storedURL(const QString& typed) const override;
    void tellTextChanged(const QString& text) override;
    void tellGo(const QString& text) override;
};
