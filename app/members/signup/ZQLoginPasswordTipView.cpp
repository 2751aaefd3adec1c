/*
 * Builds the rule tree for a new password, checks a password against it and draws it as a
 * checklist of ticked or hollow lines. The models are shared: the ZQPasswordRules functions write
 * text, height and result into them, the widgets read those back, and any other holder of the same
 * list sees the new flags. Texts and heights must be in the models before a view is built from
 * them, which makeRegistrationRules takes care of. After that updateTips evaluates and recolours,
 * while reloadTexts renews texts and layout and leaves the flags alone.
 */
#include "members/signup/ZQLoginPasswordTipView.h"

#include "shell/AppLocalizedString.h"

#include "theme/ComponentLibrary.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace {

// Just below the title, which layoutItems places at 8 with a height of 16, so it ends at 24.
constexpr int kFirstItemTop = 25;
constexpr int kItemGap = 4;
constexpr int kChildIndent = 16;
constexpr int kIconSize = 16;

// Shared by the measuring in updateTexts and by the labels; with two different fonts the computed
// heights would not fit the drawn text.
QFont tipFont()
{
    QFont font;
    font.setPointSizeF(11);
    return font;
}

const QString kUpper = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
const QString kLower = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
const QString kDigits = QStringLiteral("0123456789");

// The two pictures of a line: a ticked disc when met, a hollow ring otherwise.
QPixmap tipIcon(bool success, const QColor& color)
{
    // Twice the pixels at a ratio of 2: the drawing below works in a 16 by 16 square and stays
    // sharp on dense screens.
    QPixmap pixmap(kIconSize * 2, kIconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (success) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(3, 3, 10, 10));
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawPolyline(QPolygonF({QPointF(5.5, 8), QPointF(7.3, 9.8), QPointF(10.5, 6.3)}));
    } else {
        painter.setPen(QPen(color, 1.2));
        painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    }
    return pixmap;
}

}  // namespace

QString ZQPasswordRules::allowedCharacters()
{
    return kUpper + kLower + kDigits + kSpecialCharacters + QLatin1Char(' ');
}

// Steps from one grapheme boundary to the next, so a letter with a combining accent counts once
// although it takes two QChars. The result can thus be smaller than text.size().
int ZQPasswordRules::visibleLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return text.isEmpty() ? 0 : count;
}

ZQLoginPasswordTipModels ZQPasswordRules::makeRegistrationRules()
{
    auto rule = [](const QString& key) {
        auto model = std::make_shared<ZQLoginPasswordTipModel>();
        model->tipTextKey = key;
        return model;
    };
    auto length = rule(QStringLiteral("8–32 characters"));
    auto classes = rule(QStringLiteral("At least 3 of the following:"));
    // The order of the four must match the flags array in evaluate, which assigns results to the
    // children by index.
    for (const char* key : {"An uppercase letter (A–Z)", "A lowercase letter (a–z)", "A number (0–9)", "A special character %@"}) {
        auto child = rule(QString::fromUtf8(key));
        // A weak link back, because the parent already owns the child; two strong pointers would
        // keep each other alive for good.
        child->parentModel = classes;
        classes->childModels.append(child);
    }
    ZQLoginPasswordTipModels models{length, classes};
    updateTexts(models);
    return models;
}

void ZQPasswordRules::updateTexts(const ZQLoginPasswordTipModels& models)
{
    const QFontMetrics metrics(tipFont());
    const auto measure = [&](const std::shared_ptr<ZQLoginPasswordTipModel>& model, int width) {
        // The key is left untouched, placeholder included, so the text can be looked up again in
        // another language.
        model->tipText = appLocalizedString(model->tipTextKey);
        if (model->tipTextKey.contains(QLatin1String("%@")))
            model->tipText.replace(QLatin1String("%@"), QLatin1Char('(') + kSpecialCharacters + QLatin1Char(')'));
        // The width is fixed, not taken from a view. A label gets its view's width less 20 for the
        // icon, and a child 16 less again: at 326 points a top line has exactly 306 and a child
        // 290, enough for the 288 measured. In a narrower view the text may wrap to more lines
        // than the height allows.
        const int height = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, model->tipText).height();
        model->viewH = std::max<qreal>(16, height);
    };
    for (const auto& model : models) {
        measure(model, 306);
        for (const auto& child : model->childModels)
            measure(child, 288);
    }
}

void ZQPasswordRules::evaluate(const ZQLoginPasswordTipModels& models, const QString& password)
{
    if (models.isEmpty())
        return;
    // Spaces and characters beyond ASCII count towards the length here but are skipped in the loop
    // below, so they fill no class.
    const int length = visibleLength(password);
    models.first()->isSuccess = length >= 8 && length <= 32;
    bool upper = false, lower = false, digit = false, special = false;
    for (const QChar c : password) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            continue;
        upper = upper || kUpper.contains(c);
        lower = lower || kLower.contains(c);
        digit = digit || kDigits.contains(c);
        special = special || kSpecialCharacters.contains(c);
    }
    const auto& last = models.last();
    // Example: "Abcdefg1" has 8 characters with upper, lower and digit, so both top-level rules
    // are met while the special-character child stays unmet.
    last->isSuccess = int(upper) + int(lower) + int(digit) + int(special) >= 3;
    const bool flags[] = {upper, lower, digit, special};
    for (int i = 0; i < 4 && i < last->childModels.size(); ++i)
        last->childModels.at(i)->isSuccess = flags[i];
}

// Leaves the children out, so three classes of four are enough. An empty list counts as met.
bool ZQPasswordRules::allTopLevelMet(const ZQLoginPasswordTipModels& models)
{
    return std::all_of(models.begin(), models.end(), [](const auto& model) { return model->isSuccess; });
}

// Stricter than allTopLevelMet: all four classes must be present too, so "Abcdefg1" fails here.
bool ZQPasswordRules::everyRuleMet(const ZQLoginPasswordTipModels& models)
{
    for (const auto& model : models) {
        if (!model->isSuccess)
            return false;
        for (const auto& child : model->childModels)
            if (!child->isSuccess)
                return false;
    }
    return true;
}

// ---- one line ----

ZQLoginPasswordTipItemView::ZQLoginPasswordTipItemView(std::shared_ptr<ZQLoginPasswordTipModel> model, QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_label(new QLabel(this)), m_model(std::move(model))
{
    resize(200, 20);
    m_icon->setObjectName(QStringLiteral("iconIv"));
    m_label->setWordWrap(true);
    m_label->setFont(tipFont());
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setText(m_model->tipText);
}

void ZQLoginPasswordTipItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_icon->setGeometry(0, 0, kIconSize, kIconSize);
    m_label->setGeometry(kIconSize + 4, 0, std::max(0, width() - kIconSize - 4), height());
}

// ---- the checklist ----

ZQLoginPasswordTipView::ZQLoginPasswordTipView(ZQLoginPasswordTipModels models, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_models(std::move(models))
{
    resize(200, 40);
    m_label->setWordWrap(true);
    m_label->setFont(tipFont());
    m_label->setText(appLocalizedString(QStringLiteral("Your password must include:")));
    setupItemViews();
}

void ZQLoginPasswordTipView::setupItemViews()
{
    // Each rule is followed directly by its children; layoutItems stacks the lines in this list
    // order. Qt deletes the lines with this view.
    for (const auto& model : m_models) {
        m_itemViews.append(new ZQLoginPasswordTipItemView(model, this));
        for (const auto& child : model->childModels)
            m_itemViews.append(new ZQLoginPasswordTipItemView(child, this));
    }
    layoutItems();
}

void ZQLoginPasswordTipView::layoutItems()
{
    m_label->setGeometry(0, 8, width(), 16);
    int top = kFirstItemTop;
    for (ZQLoginPasswordTipItemView* item : m_itemViews) {
        const int left = item->model()->hasParent() ? kChildIndent : 0;
        // Heights come from the models, so updateTexts has to run before this whenever a text
        // changes.
        const int height = int(std::ceil(item->model()->viewH));
        item->setGeometry(left, top, std::max(0, width() - left), height);
        top += height + kItemGap;
    }
}

// Needs no laid-out widgets, just the models. Six one-line rules give 27 + 6 * (16 + 4) = 147,
// while the last line ends at 25 + 6 * 20 - 4 = 141, which leaves 6 points below it.
int ZQLoginPasswordTipView::contentHeight() const
{
    qreal height = 27;
    for (const auto& model : m_models) {
        height += model->viewH + 4;
        for (const auto& child : model->childModels)
            height += child->viewH + 4;
    }
    return int(std::ceil(height));
}

void ZQLoginPasswordTipView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void ZQLoginPasswordTipView::updateTips(const QString& password)
{
    ZQPasswordRules::evaluate(m_models, password);
    m_evaluated = true;
    refreshItemViews();
}

void ZQLoginPasswordTipView::refreshItemViews()
{
    // Until the first updateTips the lines keep their plain look without an icon, so nothing is
    // marked as unmet before a password was checked. Later calls look both colours up afresh.
    if (!m_evaluated)
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor met = library->getComponentColorFromKey(QStringLiteral("colorSuccess/textLight"));
    const QColor unmet = library->getComponentColorFromKey(QStringLiteral("colorText/4"));
    for (ZQLoginPasswordTipItemView* item : m_itemViews) {
        const bool success = item->model()->isSuccess;
        const QColor color = success ? met : unmet;
        item->iconIv()->setPixmap(tipIcon(success, color));
        item->iconIv()->setProperty("imageName", success ? QStringLiteral("ZQImageNameLoginPwdTipSuccess")
                                                         : QStringLiteral("ZQImageNameLoginPwdTipNormal"));
        QPalette palette = item->label()->palette();
        palette.setColor(QPalette::WindowText, color);
        item->label()->setPalette(palette);
    }
}

void ZQLoginPasswordTipView::reloadTexts()
{
    ZQPasswordRules::updateTexts(m_models);
    m_label->setText(appLocalizedString(QStringLiteral("Your password must include:")));
    // Texts first, positions last: updateTexts may have changed the heights that layoutItems
    // stacks.
    for (ZQLoginPasswordTipItemView* item : m_itemViews)
        item->label()->setText(item->model()->tipText);
    layoutItems();
}
