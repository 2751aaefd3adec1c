#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The user's contact profile: names, address, contact details, dates and custom label and value
// items. One shared profile per user, kept in the settings store as one map under
// "ZQProfileUnarchiveOrlqPDFKeyTemp1"; every change saves the whole profile at once.
class ZQProfileInfo {
public:
    // A custom item: its label and its value.
    using Item = QPair<QString, QString>;

    // Loaded on first use (see load) and kept for the rest of the process.
    static ZQProfileInfo& sharedInstance();
    // What a launch loads: the stored profile (current key, else the older one), else a new
    // empty one saved at once; then the full-name defaults.
    static std::unique_ptr<ZQProfileInfo> load();
    // The operating system's full name of the current user (the GECOS field); tests set their own.
    using FullNameSource = std::function<QString()>;
    static void setSystemFullNameSource(FullNameSource source);
    static QString systemFullName();

    ZQProfileInfo() = default;

    const QString& fullName() const { return m_fullName; }
    void setFullName(const QString& value) { set(m_fullName, value); }
    const QString& firstName() const { return m_firstName; }
    void setFirstName(const QString& value) { set(m_firstName, value); }
    const QString& middleName() const { return m_middleName; }
    void setMiddleName(const QString& value) { set(m_middleName, value); }
    const QString& lastName() const { return m_lastName; }
    void setLastName(const QString& value) { set(m_lastName, value); }
    const QString& street1() const { return m_street1; }
    void setStreet1(const QString& value) { set(m_street1, value); }
    const QString& street2() const { return m_street2; }
    void setStreet2(const QString& value) { set(m_street2, value); }
    const QString& city() const { return m_city; }
    void setCity(const QString& value) { set(m_city, value); }
    const QString& state() const { return m_state; }
    void setState(const QString& value) { set(m_state, value); }
    const QString& zip() const { return m_zip; }
    void setZip(const QString& value) { set(m_zip, value); }
    const QString& country() const { return m_country; }
    void setCountry(const QString& value) { set(m_country, value); }
    const QString& email() const { return m_email; }
    void setEmail(const QString& value) { set(m_email, value); }
    const QString& tel() const { return m_tel; }
    void setTel(const QString& value) { set(m_tel, value); }
    const QString& birthDate() const { return m_birthDate; }
    void setBirthDate(const QString& value) { set(m_birthDate, value); }
    const QString& headName() const { return m_headName; }
    void setHeadName(const QString& value) { set(m_headName, value); }
    const QString& OrganizeName() const { return m_organizeName; }
    void setOrganizeName(const QString& value) { set(m_organizeName, value); }
    const QString& OrganizePart() const { return m_organizePart; }
    void setOrganizePart(const QString& value) { set(m_organizePart, value); }

    const QList<Item>& customInfoArray() const { return m_customInfoArray; }
    void setCustomInfoArray(const QList<Item>& items);
    // From 0 to the count (at the count it appends). An index outside the list changes nothing.
    void insertObject(const Item& item, qsizetype index);
    void replaceObjectInCustomInfoArrayAt(qsizetype index, const Item& item);
    void removeObjectFromCustomInfoArrayAt(qsizetype index);

    // Writes the whole profile and synchronises the store.
    void save() const;
    QVariantMap encode() const;
    // A profile from a stored map; none for anything that is not one.
    static std::unique_ptr<ZQProfileInfo> decode(const QVariant& stored);

private:
    friend struct ZQProfileFields;
    void set(QString& field, const QString& value);

    QString m_fullName, m_firstName, m_middleName, m_lastName;
    QString m_street1, m_street2, m_city, m_state, m_zip, m_country;
    QString m_email, m_tel, m_birthDate;
    QString m_headName, m_organizeName, m_organizePart;
    QList<Item> m_customInfoArray;
};
