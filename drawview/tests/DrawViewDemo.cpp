// Several brushes and blend modes on one canvas, to look at. With a file name it saves the view
// as PNG and quits; without, it shows the window for drawing by hand.
#include "view/BlendModes.h"
#include "view/ZQDrawView.h"

#include <QApplication>

#include <cmath>
#include <vector>

namespace {

std::vector<QPointF> wave(double y, double amplitude, double phase)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 60; ++i)
        points.push_back({30 + i * 9.0, y + amplitude * std::sin(i / 6.0 + phase)});
    return points;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZQDrawView view(QSize(1200, 1100));
    view.resize(600, 550);
    view.setWindowTitle("Drawing view");
    view.clearWithColor(QColor(250, 248, 240));

    struct Brush {
        QColor color;
        float radius;
        float flow;
        int blend;
        float startRadius;
        float endRadius;
    };
    const Brush brushes[] = {
        {QColor(20, 20, 20), 24, 1.0f, zqdraw::kBlendNormal, 0.3f, 0.23f},
        {QColor(30, 90, 220), 60, 0.5f, zqdraw::kBlendNormal, 0.0f, 0.0f},
        {QColor(230, 60, 40), 50, 1.0f, zqdraw::kBlendMultiply, 0.6f, 0.6f},
        {QColor(40, 180, 90), 70, 0.8f, zqdraw::kBlendTarnish, 0.0f, 0.0f},
    };
    double y = 60;
    for (const Brush& brush : brushes) {
        view.setRenderColor(brush.color);
        view.setRadius(brush.radius);
        view.setFlow(brush.flow);
        view.setBlendType(brush.blend);
        view.setStartRadius(brush.startRadius);
        view.setEndRadius(brush.endRadius);
        view.drawStroke(wave(y, 25, y / 40));
        y += 75;
    }
    // Lighten over the dark lines, an eraser across all of them, and a stroke drawn behind what
    // is there, which shows only where the eraser went.
    view.setRenderColor(QColor(255, 220, 0));
    view.setBlendType(zqdraw::kBlendBrightness);
    view.setRadius(40);
    view.drawStroke({{60, 120}, {300, 40}, {560, 110}});
    view.setBlendType(zqdraw::kBlendErase);
    view.setRadius(40);
    view.setFlow(1);
    view.drawStroke({{300, 20}, {320, 200}, {300, 380}});
    view.setBlendType(zqdraw::kBlendBehind);
    view.setRenderColor(QColor(150, 40, 200));
    view.setRadius(90);
    view.drawStroke({{290, 20}, {330, 200}, {290, 380}});
    // The library's textured tip, a ring tip, and the smudge brush dragging the colours
    // to the right.
    view.setBlendType(zqdraw::kBlendNormal);
    view.setTextureImages({QImage(QStringLiteral(":/Texture.bundle/textured.png"))});
    view.setRenderColor(QColor(120, 60, 20));
    view.setRadius(60);
    view.drawStroke({{40, 360}, {150, 330}, {260, 370}});
    view.setTextureType(2);
    view.setHardness(1);
    view.setTextureControlValue(6);
    view.setRadius(40);
    view.setRenderColor(QColor(0, 120, 140));
    view.drawStroke({{380, 340}, {470, 380}, {560, 340}});
    view.setTextureType(1);
    view.setHardness(0.5f);
    view.setBrushType(3);
    view.setRadius(50);
    view.drawStroke({{440, 40}, {500, 120}, {540, 260}});
    view.setBrushType(0);
    // A bottom row: a broad brush shown only where its narrow, scattered sub line reaches; dabs
    // three to a point, scattered, with hue and brightness jitter; a brush through a striped mask.
    view.resetParams();
    view.setTextureType(1);
    view.setRenderColor(QColor(200, 30, 90));
    view.setRadius(70);
    view.setRepeatedlyRenderEnabled(true);
    view.setSlRadius(8);
    view.setSlDistribution(3);
    view.setSlDistbCount(3);
    view.drawStroke(wave(440, 20, 0.5));
    view.resetParams();
    view.setTextureType(1);
    view.setRenderColor(QColor(40, 120, 220));
    view.setRadius(20);
    view.setPointsDistance(0.8f);
    view.setDistribution(1.5f);
    view.setDistributionCount(3);
    view.setColorFul(true);
    view.setHueTingle(0.3f);
    view.setBrightnessTingle(0.3f);
    view.drawStroke({{40, 500}, {160, 480}, {280, 520}});
    view.resetParams();
    view.setTextureType(1);
    QImage stripes(16, 16, QImage::Format_ARGB32);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            stripes.setPixelColor(column, row, (row / 4) % 2 ? QColor(0, 0, 0, 255) : QColor(0, 0, 0, 40));
    view.setMaskImage(stripes);
    view.setNeedMaskTexture(true);
    view.setMaskScale(2);
    view.setRenderColor(QColor(30, 30, 30));
    view.setRadius(80);
    view.drawStroke({{340, 500}, {450, 480}, {570, 510}});

    if (argc > 1)
        return view.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    view.show();
    return app.exec();
}
