#include "views/PolylineReducer.h"

#include "views/GraphViewAxisData.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// A noisy curve of many steps per pixel column, as a long axis draws into a narrow plot, with
// single-step spikes that only the pixel-column extremes can keep.
std::vector<GraphPoint> DenseCurve(int steps, int width, int height) {
    std::vector<GraphPoint> points;
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / (steps - 1);
        int y = int(height / 2 + height / 3 * std::sin(9.0 * t) + 3 * std::sin(1234.5 * t));
        if (i % 997 == 0)
            y = i % 2 ? 1 : height - 2;
        points.push_back({int(t * (width - 1)), y});
    }
    return points;
}

QImage Draw(const std::vector<GraphPoint>& points, QSize size, Qt::PenStyle style, int width) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, width, style));
    QPolygon line;
    for (GraphPoint p : points)
        line << QPoint(p.x, p.y);
    painter.drawPolyline(line);
    return image;
}

} // namespace

TEST(PolylineReducer, KeepsEveryColumnsExtremesAndBothEnds) {
    const std::vector<GraphPoint> points = DenseCurve(16500, 300, 200);
    const std::vector<GraphPoint> reduced = CPolylineReducer::Reduce(points);
    EXPECT_LE(reduced.size(), 4u * 300u);
    EXPECT_EQ(reduced.front(), points.front());
    EXPECT_EQ(reduced.back(), points.back());

    std::map<int, std::pair<int, int>> wanted; // column: lowest, highest y
    for (GraphPoint p : points) {
        auto [it, first] = wanted.emplace(p.x, std::make_pair(p.y, p.y));
        it->second = {std::min(it->second.first, p.y), std::max(it->second.second, p.y)};
    }
    std::map<int, std::pair<int, int>> kept;
    for (size_t i = 0; i < reduced.size(); ++i) {
        const GraphPoint p = reduced[i];
        if (i > 0) {
            EXPECT_GE(p.x, reduced[i - 1].x) << "the curve's order is kept";
        }
        auto [it, first] = kept.emplace(p.x, std::make_pair(p.y, p.y));
        it->second = {std::min(it->second.first, p.y), std::max(it->second.second, p.y)};
    }
    EXPECT_EQ(kept, wanted);
}

TEST(PolylineReducer, ShortCurvesStayAsTheyAre) {
    const std::vector<GraphPoint> cases[] = {
        {}, {{5, 5}}, {{0, 0}, {1, 3}, {2, 1}, {3, 7}}, {{0, 4}, {0, 9}, {1, 2}}};
    for (const auto& points : cases)
        EXPECT_EQ(CPolylineReducer::Reduce(points), points);
}

// A return run is met from its first step while it is drawn from its last: thinned on that walk and
// reversed, it must be the curve thinned in its own order, down to which of two equal extremes
// comes first.
TEST(PolylineReducer, AWalkFromTheEndThinsToTheSameCurve) {
    const std::vector<GraphPoint> cases[] = {DenseCurve(16500, 300, 200),
                                             {{0, 5}, {0, 1}, {0, 9}, {0, 1}, {0, 5}},
                                             {{0, 5}, {0, 9}, {0, 1}, {0, 9}, {0, 2}, {0, 1}},
                                             {{3, 3}, {3, 3}},
                                             {{1, 1}, {2, 2}, {2, 0}, {2, 2}, {2, 0}, {3, 1}, {2, 4}},
                                             {}};
    for (const auto& points : cases) {
        std::vector<GraphPoint> backward;
        {
            CPolylineReducer reducer(backward, CPolylineReducer::Walk::kBackward);
            for (auto it = points.rbegin(); it != points.rend(); ++it)
                reducer.Add(*it);
        }
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, CPolylineReducer::Reduce(points)) << points.size() << " points";
    }
}

TEST(PolylineReducer, ThePictureStaysTheSame) {
    const QSize size(120, 80);
    const std::vector<GraphPoint> points = DenseCurve(16500, size.width(), size.height());
    const std::vector<GraphPoint> reduced = CPolylineReducer::Reduce(points);
    ASSERT_LT(reduced.size(), points.size() / 10);
    // The solid curves of the runs and the average line's width of 3.
    for (int width : {1, 3})
        EXPECT_EQ(Draw(reduced, size, Qt::SolidLine, width), Draw(points, size, Qt::SolidLine, width))
            << "pen width " << width;
}

TEST(PolylineReducer, AWideCurveDrawnSegmentBySegmentLooksTheSame) {
    const QSize size(300, 200);
    GraphCurve curve;
    curve.width = 3;
    curve.colour = Rgb(255, 0, 0);
    curve.points = CPolylineReducer::Reduce(DenseCurve(16500, size.width(), size.height()));
    const QImage polyline = Draw(curve.points, size, Qt::SolidLine, 3);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CGraphViewAxisData::DrawCurve(painter, curve);
    painter.end();
    int lineDots = 0;
    int differ = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            lineDots += polyline.pixel(x, y) != qRgb(255, 255, 255);
            differ += image.pixel(x, y) != polyline.pixel(x, y);
        }
    // Only the small wedges where a polyline joins two segments may be missing.
    EXPECT_LT(differ, lineDots / 30) << differ << " of " << lineDots;
}
