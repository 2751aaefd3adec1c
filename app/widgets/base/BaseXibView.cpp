#include "BaseXibView.h"

#include "ZQBaseWindow.h"

namespace {

// The class name without a namespace qualifier.
QString plainClassName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}

}  // namespace

ComponentBundle& BaseXibView::mainBundle()
{
    static ComponentBundle bundle;
    return bundle;
}

BaseXibView::BaseXibView(QWidget* parent) : QWidget(parent) {}

BaseXibView::~BaseXibView()
{
    m_hooks.reset();
}

void BaseXibView::initialize()
{
    loadNibContentView();
    setup();
    observeLanguageAndTheme();
}

void BaseXibView::loadNibContentView()
{
    const QString name = plainClassName(this);
    if (!mainBundle().holds(name))
        return;
    // The first top-level view becomes the content; later objects go.
    QWidget* content = nullptr;
    for (std::unique_ptr<QObject>& object : mainBundle().loadNibNamed(name)) {
        if (auto* view = qobject_cast<QWidget*>(object.get()); view && !content) {
            object.release();
            content = view;
        }
    }
    setContentView(content ? content : new QWidget);
}

void BaseXibView::setContentView(QWidget* view)
{
    if (view == m_contentView)
        return;
    m_contentView = view;
    pinToEdges(this, view);
}

void BaseXibView::observeLanguageAndTheme()
{
    if (!m_contentView)
        return;
    updateUIThemeColor();
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUILanguage();
    m_hooks.observeLanguage(this, [this] { updateUILanguage(); });
}

ZQWindowContentBaseView::ZQWindowContentBaseView(QWidget* parent) : QWidget(parent) {}

ZQWindowContentBaseView::~ZQWindowContentBaseView()
{
    m_hooks.reset();
}

void ZQWindowContentBaseView::setup()
{
    updateUIThemeColor();
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUILanguage();
    m_hooks.observeLanguage(this, [this] { updateUILanguage(); });
}
