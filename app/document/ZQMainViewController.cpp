#include "document/ZQMainViewController.h"

#include "document/ZQMainDocument.h"
#include "document/TPDFDocument.h"

ZQMainViewController::ZQMainViewController() = default;

ZQMainViewController::~ZQMainViewController()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

void ZQMainViewController::clearIsPDFDocumentEdited()
{
    m_model.isPDFDocumentEdited = false;
    if (const std::shared_ptr<ZQMainDocument> document = myDocument())
        document->updateChangeCount(orlo::Document::ChangeCleared);
}

void ZQMainViewController::clearSecureOptions()
{
    m_secureOptions.reset();
    m_documentAttribute.reset();
}

QVariantMap ZQMainViewController::currentSetup() const
{
    QRect frame;
    if (m_view && m_view->window())
        frame = m_view->window()->geometry();
    QVariantMap setup;
    setup.insert(QStringLiteral("windowFrame"), QStringLiteral("{{%1, %2}, {%3, %4}}")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height()));
    setup.insert(QStringLiteral("pageIndex"), QVariant::fromValue<qulonglong>(0));
    return setup;
}

QWidget* ZQMainViewController::view()
{
    if (!m_view)
        m_view = new QWidget;
    return m_view;
}

QString ZQMainViewController::documentFilePath() const
{
    if (!m_document)
        return {};
    return m_document->documentURL().value_or(QString());
}
