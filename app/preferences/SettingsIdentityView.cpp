#include "preferences/SettingsPanes.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQTools.h"

#include <QGridLayout>
#include <QMetaObject>
#include <QThread>

namespace {

SettingsIdentityProfile& installedProfile()
{
    // Until the app supplies the contact profile the pane keeps the fields for the run only.
    static SettingsIdentityFields kept;
    static SettingsIdentityProfile profile{[] { return kept; }, [](const SettingsIdentityFields& f) { kept = f; },
                                           [] { return std::optional<QString>(); }};
    return profile;
}

ComponentInput* makeInput(QWidget* parent)
{
    auto* input = new ComponentInput(parent);
    input->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    input->setFixedHeight(32);
    return input;
}

}  // namespace

void SettingsIdentityView::setProfile(SettingsIdentityProfile profile)
{
    installedProfile() = std::move(profile);
}

SettingsIdentityProfile SettingsIdentityView::profile()
{
    return installedProfile();
}

QString SettingsIdentityView::identityUserName()
{
    const SettingsIdentityFields fields = profile().read();
    const std::optional<QString> member = profile().signedInName ? profile().signedInName() : std::nullopt;
    if (member && fields.fullName == ZQTools::accountFullName())
        return *member;
    if (!fields.fullName.isEmpty())
        return fields.fullName;
    return QStringLiteral("OrloPDF");
}

SettingsIdentityView::SettingsIdentityView(QWidget* parent) : ZQWindowContentBaseView(parent)
{
    setObjectName(QStringLiteral("SettingsIdentityView"));
}

void SettingsIdentityView::initContentView()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 64, 24);
    grid->setHorizontalSpacing(32);
    grid->setColumnMinimumWidth(0, 176);
    grid->setColumnStretch(1, 1);
    loginTitleLabel = new QLabel(this);
    loginTitleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    loginLabel = new QLabel(this);
    grid->addWidget(loginTitleLabel, 0, 0);
    grid->addWidget(loginLabel, 0, 1);
    grid->setRowMinimumHeight(0, 48);
    int row = 1;
    for (Row* item : {&nameItemView, &titleItemView, &organizationNameItemView, &organizationUnitItemView, &emailItemView}) {
        item->titleLabel = new QLabel(this);
        item->titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->input = makeInput(this);
        item->input->delegate = this;
        grid->addWidget(item->titleLabel, row, 0);
        grid->addWidget(item->input, row, 1);
        grid->setRowMinimumHeight(row++, 48);
    }
    grid->setRowStretch(row, 1);
    setUp();
}

void SettingsIdentityView::setUp()
{
    loginLabel->setText(ZQTools::accountFullName());
    fillInputs();
    updateLanguage();
}

void SettingsIdentityView::fillInputs()
{
    const SettingsIdentityFields fields = profile().read();
    const std::pair<Row*, QString> values[] = {
        {&nameItemView, identityUserName()},       {&titleItemView, fields.headName},
        {&organizationNameItemView, fields.organizeName}, {&organizationUnitItemView, fields.organizePart},
        {&emailItemView, fields.email},
    };
    for (const auto& [item, text] : values) {
        item->input->properties()->text = text;
        item->input->reloadData();
    }
}

void SettingsIdentityView::showEvent(QShowEvent* event)
{
    ZQWindowContentBaseView::showEvent(event);
    nameItemView.input->properties()->text = identityUserName();
    nameItemView.input->reloadData();
}

void SettingsIdentityView::updateLanguage()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { updateLanguage(); }, Qt::QueuedConnection);
        return;
    }
    const std::pair<QLabel*, const char*> titles[] = {
        {loginTitleLabel, "Login Name"},
        {nameItemView.titleLabel, "Name"},
        {titleItemView.titleLabel, "Title"},
        {organizationNameItemView.titleLabel, "Organization Name"},
        {organizationUnitItemView.titleLabel, "Organization Unit"},
        {emailItemView.titleLabel, "Email Address"},
    };
    for (const auto& [label, key] : titles)
        label->setText(appLocalizedString(QString::fromLatin1(key)) + QLatin1Char(':'));
}

void SettingsIdentityView::componentInputDidEndEditing(ComponentInput* inputView)
{
    SettingsIdentityFields fields = profile().read();
    const std::pair<Row*, QString*> rows[] = {
        {&titleItemView, &fields.headName},           {&nameItemView, &fields.fullName},
        {&organizationNameItemView, &fields.organizeName}, {&organizationUnitItemView, &fields.organizePart},
        {&emailItemView, &fields.email},
    };
    for (const auto& [item, field] : rows) {
        if (item->input != inputView)
            continue;
        const QString text = inputView->properties()->text;
        if (text == *field)
            return;
        *field = text;
        profile().write(fields);
        return;
    }
}

void SettingsIdentityView::resetIdentity()
{
    SettingsIdentityFields fields = profile().read();
    const bool any = !fields.fullName.isEmpty() || !fields.headName.isEmpty() || !fields.organizeName.isEmpty()
                     || !fields.organizePart.isEmpty() || !fields.email.isEmpty();
    if (any)
        profile().write(SettingsIdentityFields{});
    setUp();
}
