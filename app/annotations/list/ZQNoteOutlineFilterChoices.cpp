/*
 * Saves a file's filter choices as four settings values and reads them back. fullKey() joins a
 * group's stem with the file's path, write() encodes each list as a marked binary blob, and read()
 * decodes and checks each group separately, so that an unreadable one comes back empty without
 * affecting the rest.
 */
#include "annotations/list/ZQNoteOutlineFilterChoices.h"

#include "platform/SettingsStore.h"

#include <QDataStream>
#include <QIODevice>
#include <QUrl>

namespace {

// Guards against reading a blob of another kind as a list.
constexpr quint32 kMagic = 0x5A514E46;  // "ZQNF"
// Writer and reader must use the same version, or stored choices may no longer decode.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// One value of another type rejects the whole list: a string followed by a number gives no list of
// strings, not a shorter one.
template <class T>
std::optional<QList<T>> listOf(const std::optional<QVariantList>& values, QMetaType::Type type)
{
    if (!values)
        return std::nullopt;
    QList<T> list;
    for (const QVariant& value : *values) {
        if (value.typeId() != type)
            return std::nullopt;
        list.append(value.value<T>());
    }
    return list;
}

}  // namespace

QString ZQNoteOutlineFilterChoices::fullKey(const QString& stem, const std::optional<QString>& path)
{
    // Documents without a path all share the bare stem as their key.
    if (!path || path->isEmpty())
        return stem;
    // "/a b.pdf" adds "%2Fa%20b.pdf". The encoded path is plain ASCII, so Latin-1 loses nothing,
    // even for names in other scripts.
    return stem + QString::fromLatin1(QUrl::toPercentEncoding(*path));
}

QByteArray ZQNoteOutlineFilterChoices::encode(const QVariantList& values)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << values;
    return data;
}

std::optional<QVariantList> ZQNoteOutlineFilterChoices::decode(const QVariant& stored)
{
    // An invalid variant has another type as well and ends here.
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray data = stored.toByteArray();
    QDataStream in(data);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    QVariantList values;
    in >> magic;
    // The marker is checked before the list is read, so bytes of another kind are not parsed as
    // variants.
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return std::nullopt;
    in >> values;
    // Bytes left over after the list also make the blob unacceptable.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return values;
}

ZQNoteOutlineFilterChoices ZQNoteOutlineFilterChoices::read(const std::optional<QString>& path)
{
    const auto& store = orlo::SettingsStore::standard();
    auto group = [&](const QString& stem) { return decode(store.value(fullKey(stem, path))); };
    ZQNoteOutlineFilterChoices choices;
    choices.types = listOf<QString>(group(kTypeKey), QMetaType::QString).value_or(QStringList{});
    choices.colors = listOf<QColor>(group(kColorKey), QMetaType::QColor).value_or(QList<QColor>{});
    choices.authors = listOf<QString>(group(kAuthorKey), QMetaType::QString).value_or(QStringList{});
    // States are taken whatever the list holds; what is not a number matches no state.
    if (const auto states = group(kStateKey)) {
        for (const QVariant& value : *states) {
            bool ok = false;
            // Text that reads as a number counts, so "3" gives 3, while "abc" is skipped and the
            // other states stay.
            const qlonglong state = value.toLongLong(&ok);
            if (ok)
                choices.states.append(state);
        }
    }
    return choices;
}

void ZQNoteOutlineFilterChoices::write(const std::optional<QString>& path) const
{
    auto& store = orlo::SettingsStore::standard();
    QVariantList typeValues, colorValues, authorValues, stateValues;
    for (const QString& type : types)
        typeValues.append(type);
    for (const QColor& color : colors)
        colorValues.append(color);
    for (const QString& author : authors)
        authorValues.append(author);
    for (const int64_t state : states)
        stateValues.append(qlonglong(state));
    // Empty lists are written too, so clearing a group replaces its earlier choices.
    store.setValue(fullKey(kTypeKey, path), encode(typeValues));
    store.setValue(fullKey(kColorKey, path), encode(colorValues));
    store.setValue(fullKey(kAuthorKey, path), encode(authorValues));
    store.setValue(fullKey(kStateKey, path), encode(stateValues));
    store.synchronize();
}
