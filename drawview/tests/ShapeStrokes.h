#pragma once

#include "shape/ShapeTypes.h"

#include <cmath>
#include <random>
#include <vector>

// Hand-drawn strokes for the recogniser's tests: points walked along a path at an uneven
// pace, each shaken by a little seeded noise, so that a case repeats exactly.
namespace shapetest {

struct Hand {
    unsigned seed = 1;
    double jitter = 0.6;  // standard deviation of the noise, in units
    double minStep = 6;   // distance between samples, drawn evenly from this range
    double maxStep = 18;
};

inline std::vector<ShapeVertex> walk(const std::vector<ShapeVertex>& path, const Hand& hand)
{
    std::mt19937 rng(hand.seed);
    std::uniform_real_distribution<double> step(hand.minStep, hand.maxStep);
    std::normal_distribution<double> noise(0, hand.jitter);
    std::vector<ShapeVertex> out;
    if (path.empty())
        return out;
    out.push_back(path.front());
    double carry = step(rng);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const ShapeVertex a = path[i], b = path[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double at = carry;
        while (at < length) {
            const double t = at / length;
            out.push_back({a.x + t * (b.x - a.x) + noise(rng), a.y + t * (b.y - a.y) + noise(rng)});
            at += step(rng);
        }
        carry = at - length;
    }
    // The pen lifts at the end of the path; a sample just before it gives way.
    if (out.size() > 1 && std::hypot(out.back().x - path.back().x, out.back().y - path.back().y) < hand.minStep)
        out.pop_back();
    out.push_back(path.back());
    return out;
}

// A polygon drawn from its first corner around and back, ending `gap` units short of the start.
inline std::vector<ShapeVertex> polygon(std::vector<ShapeVertex> corners, double gap = 6)
{
    const ShapeVertex first = corners.front(), last = corners.back();
    const double length = std::hypot(first.x - last.x, first.y - last.y);
    const double t = length > gap ? (length - gap) / length : 0;
    corners.push_back({last.x + t * (first.x - last.x), last.y + t * (first.y - last.y)});
    return corners;
}

// An ellipse outline from angle 0 round to just short of a full turn.
inline std::vector<ShapeVertex> ellipse(ShapeVertex centre, double a, double b, double rotation, double gapAngle = 0.08)
{
    std::vector<ShapeVertex> out;
    const int steps = 180;
    for (int i = 0; i <= steps; ++i) {
        const double t = (2 * M_PI - gapAngle) * i / steps;
        const double x = a * std::cos(t), y = b * std::sin(t);
        out.push_back({centre.x + x * std::cos(rotation) - y * std::sin(rotation),
                       centre.y + x * std::sin(rotation) + y * std::cos(rotation)});
    }
    return out;
}

inline std::vector<ShapeVertex> turned(std::vector<ShapeVertex> points, ShapeVertex about, double degrees)
{
    const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r);
    for (ShapeVertex& p : points) {
        const double dx = p.x - about.x, dy = p.y - about.y;
        p = {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
    }
    return points;
}

}  // namespace shapetest
