#include "widgets/ZQShortcutText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<char16_t, Qt::KeyboardModifier>, 4> kModifiers = {{
    {u'⌘', Qt::ControlModifier},
    {u'⌥', Qt::AltModifier},
    {u'⌃', Qt::MetaModifier},
    {u'⇧', Qt::ShiftModifier},
}};

// Keys written as a sign or a word rather than as their character.
constexpr std::array<std::pair<const char16_t*, Qt::Key>, 8> kNamedKeys = {{
    {u"⌫", Qt::Key_Backspace},
    {u"ESC", Qt::Key_Escape},
    {u"▶", Qt::Key_Right},
    {u"◀", Qt::Key_Left},
    {u"▲", Qt::Key_Up},
    {u"▼", Qt::Key_Down},
    {u"↩", Qt::Key_Return},
    {u"⇥", Qt::Key_Tab},
}};

}  // namespace

namespace ZQShortcutText {

QKeySequence keySequence(const QString& signs)
{
    int modifiers = 0;
    qsizetype at = 0;
    for (; at < signs.size(); ++at) {
        const auto found = std::find_if(kModifiers.begin(), kModifiers.end(),
                                        [&](const auto& entry) { return signs[at] == QChar(entry.first); });
        if (found == kModifiers.end())
            break;
        modifiers |= found->second;
    }
    const QString rest = signs.mid(at);
    if (rest.isEmpty())
        return {};
    for (const auto& [text, key] : kNamedKeys)
        if (rest == QString::fromUtf16(text))
            return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), key));
    if (rest.size() != 1)
        return {};
    const QChar character = rest[0].toUpper();
    if (character.unicode() < 0x20 || character.unicode() > 0x7e)
        return {};
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(character.unicode())));
}

QString nativeText(const QString& signs)
{
    const QKeySequence sequence = keySequence(signs);
    return sequence.isEmpty() ? signs : sequence.toString(QKeySequence::NativeText);
}

QString bracketed(const QString& signs)
{
    return QLatin1Char('(') + nativeText(signs) + QLatin1Char(')');
}

}  // namespace ZQShortcutText
