#pragma once

#include "support/FixtureFolder.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace marktest {

// A template file as Python's plistlib reads it: each entry's keys with [kind, value], the kind
// "string", "integer", "real", "bool" or "dict". Empty when the file is missing; a file plistlib
// cannot read fails the test.
inline QJsonObject plistAsPython(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    static const char* script = R"(import json, plistlib, sys
kinds = {'bool': 'bool', 'int': 'integer', 'float': 'real', 'str': 'string', 'dict': 'dict'}
def kind(v): return kinds.get(type(v).__name__, type(v).__name__)
with open(sys.argv[1], 'rb') as f: root = plistlib.load(f)
assert isinstance(root, dict)
print(json.dumps({k: {kk: [kind(vv), vv] for kk, vv in v.items()} for k, v in root.items()}))
)";
    const auto result = orlo::test::runTool({"python3", "-c", script, path.toStdString()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
}

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The box of the pixels that match (by default: more than half opaque), y down.
inline QRect inkBox(const QImage& image,
                    const std::function<bool(QColor)>& match = [](QColor c) { return c.alpha() > 128; })
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Each edge of the box within `slack` pixels of the expected one.
inline void expectEdges(const QRect& box, const QRect& expected, int slack = 1)
{
    EXPECT_LE(std::abs(box.left() - expected.left()), slack) << "left " << box.left();
    EXPECT_LE(std::abs(box.top() - expected.top()), slack) << "top " << box.top();
    EXPECT_LE(std::abs(box.right() - expected.right()), slack) << "right " << box.right();
    EXPECT_LE(std::abs(box.bottom() - expected.bottom()), slack) << "bottom " << box.bottom();
}

}  // namespace marktest
