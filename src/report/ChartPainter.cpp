/*
 * Lays out the rows of a preflight report as square patches in a grid and paints them, coloured
 * from their L*a*b* values, framed by their worst severity and optionally outlined as selected.
 * ChartGrid is built once from a patch count and an area; patchRect, indexAt and gridRowRange all
 * derive from the column count, cell size and origin it fixes. MakeChartPicture turns the report
 * into one ChartPatch per row, and PaintChart takes a grid and a picture of the same rows. When
 * the painter uses the raster engine with at most a translation, the patches and frames are
 * written as pixels into one image; otherwise they are drawn as rectangles and triangles. Only the
 * grid rows that meet the clip are drawn.
 */
#include "report/ChartPainter.h"

#include "report/SrgbColour.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace report {

// Example: count 100 in a 400 × 200 area gives an estimate of about 14.14, so columns 11 to 18 are
// tried. 14 columns need 8 rows and give a cell of min(28.6, 25) = 25. 15 columns need 7 rows and
// give min(26.7, 28.6) = 26.7, so 15 wins.
int ChartGrid::ColumnsFor(int count, double width, double height) {
    // The negated comparisons also catch NaN sizes, which would otherwise reach the square root
    // and the divisions.
    if (count <= 0 || !(width > 0) || !(height > 0))
        return 1;
    // The cell size for c columns is min(width / c, height / rows(c)); it peaks near
    // sqrt(count * width / height), but the rounding of rows makes it worth trying a few.
    const double estimate = std::sqrt(static_cast<double>(count) * width / height);
    const int from = std::max(1, static_cast<int>(estimate) - 3);
    const int to = std::min(count, static_cast<int>(estimate) + 4);
    // This starting value is returned as it stands when the range is empty. That happens when a
    // very wide area puts the estimate more than three above count: count 2 with width 1000 and
    // height 1 gives from 41 and to 2, so the result is the clamped value 2.
    int best = std::clamp(static_cast<int>(std::lround(estimate)), 1, count);
    double bestCell = -1;
    for (int c = from; c <= to; ++c) {
        const int rows = (count + c - 1) / c;
        const double cell = std::min(width / c, height / rows);
        // The columns are tried in ascending order, and a later one must be larger by more than
        // 1e-9 to win, so an exact tie keeps the fewer columns.
        if (cell > bestCell + 1e-9) {
            bestCell = cell;
            best = c;
        }
    }
    return best;
}

// A negative count is treated as zero. With zero patches or an empty area, the defaults stay in
// place: 1 column, 0 rows and a cell of 0. indexAt then returns -1 and PaintChart draws nothing.
ChartGrid::ChartGrid(int count, const QRectF& area) : m_count(std::max(0, count)) {
    if (m_count == 0 || area.isEmpty())
        return;
    m_columns = ColumnsFor(m_count, area.width(), area.height());
    m_rows = (m_count + m_columns - 1) / m_columns;
    // The cell is the smaller of the two quotients, so every grid row fits in both directions.
    m_cell = std::min(area.width() / m_columns, area.height() / m_rows);
    // A gap between patches reads as a chart; below 8 units it would only eat the colour.
    m_gap = m_cell >= 8 ? std::max(1.0, m_cell * 0.08) : 0;
    const double usedWidth = m_cell * m_columns;
    // The grid is centred horizontally but kept at the top, so leftover height stays below the
    // last row.
    m_origin = QPointF(area.left() + (area.width() - usedWidth) / 2, area.top());
}

// An index out of range gives an empty rect, which PaintChart's loops never ask for.
QRectF ChartGrid::patchRect(int index) const {
    if (index < 0 || index >= m_count)
        return {};
    const int r = index / m_columns;
    const int c = index % m_columns;
    // Half the gap comes off each side, so neighbouring patches are a full gap apart. Example:
    // with cell 50 and gap 4, column 2 of grid row 1 starts at origin + (102, 52) and is 46 units
    // square.
    const double half = m_gap / 2;
    return QRectF(m_origin.x() + c * m_cell + half, m_origin.y() + r * m_cell + half, m_cell - m_gap,
                  m_cell - m_gap);
}

int ChartGrid::indexAt(const QPointF& point) const {
    if (m_count == 0 || m_cell <= 0)
        return -1;
    // The point is converted to cell units, so the integer parts give the column and the grid row.
    const double x = (point.x() - m_origin.x()) / m_cell;
    const double y = (point.y() - m_origin.y()) / m_cell;
    // The negative checks must come before the casts, because a cast truncates toward zero and
    // would turn -0.5 into column 0.
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
        return -1;
    const int index = static_cast<int>(y) * m_columns + static_cast<int>(x);
    // An index at or past count rejects the empty cells at the end of a short last row. The
    // patchRect test rejects points that fall in the gap.
    if (index >= m_count || !patchRect(index).contains(point))
        return -1;
    return index;
}

std::pair<int, int> ChartGrid::gridRowRange(int index) const {
    if (index < 0 || index >= m_count)
        return {-1, -1};
    // Example: with 15 columns and a count of 100, index 97 gives first 90, and the last is
    // min(100, 105) − 1 = 99.
    const int first = index / m_columns * m_columns;
    return {first, std::min(m_count, first + m_columns) - 1};
}

ChartPicture MakeChartPicture(const preflight::PreflightReport& report) {
    ChartPicture picture;
    // Only a smoothing report has two colours per patch; any other kind draws whole patches.
    picture.split = report.kind == preflight::PreflightReport::Kind::Smoothing;
    const qsizetype n = report.rows.size();
    picture.patches.resize(n);
    // Gather the values and convert them in two calls, not one per patch.
    std::vector<colour::Lab> lab;
    std::vector<QRgb> rgb;
    // member is a pointer to one of PreflightRow's optional L*a*b* fields. The lambda collects
    // that field's usable values in row order, converts them in one LabToSrgb call, then walks the
    // rows again and hands the k-th result to the k-th usable row. Both passes must use the same
    // usable test, or k would drift onto other rows.
    auto convert = [&](auto member, auto apply) {
        lab.clear();
        // A value that is not a number is shown as missing, not as some colour.
        auto usable = [](const std::optional<colour::Lab>& v) {
            return v && std::isfinite(v->L) && std::isfinite(v->a) && std::isfinite(v->b);
        };
        for (const preflight::PreflightRow& row : report.rows)
            if (usable(row.*member))
                lab.push_back(*(row.*member));
        rgb.resize(lab.size());
        LabToSrgb(lab, rgb);
        size_t k = 0;
        for (qsizetype i = 0; i < n; ++i)
            if (usable(report.rows[i].*member))
                apply(picture.patches[i], rgb[k++]);
    };
    convert(&preflight::PreflightRow::labSpectra, [](ChartPatch& p, QRgb c) {
        p.lower = c;
        p.hasLower = true;
    });
    if (picture.split) {
        convert(&preflight::PreflightRow::labFile, [](ChartPatch& p, QRgb c) {
            p.upper = c;
            p.hasUpper = true;
        });
    }
    // For a whole patch, the upper half copies the lower, so the split tests in the painters see
    // equal colours. A half with no value becomes kMissingColour.
    for (qsizetype i = 0; i < n; ++i) {
        ChartPatch& p = picture.patches[i];
        if (!picture.split) {
            p.upper = p.lower;
            p.hasUpper = p.hasLower;
        }
        if (!p.hasUpper)
            p.upper = kMissingColour;
        if (!p.hasLower)
            p.lower = kMissingColour;
        p.worst = FrameSeverity(report.rows[i]);
    }
    return picture;
}

// std::max follows the enum's order: a row with any verdict other than Ok is framed at least as a
// warning, even when no finding names it.
preflight::Severity FrameSeverity(const preflight::PreflightRow& row) {
    if (row.verdict != preflight::Verdict::Ok)
        return std::max(row.worst, preflight::Severity::Warning);
    return row.worst;
}

// The frame colours are opaque ARGB. Info returns 0, and both paint paths skip Info frames instead
// of drawing it.
QRgb FrameColour(preflight::Severity severity) {
    switch (severity) {
    case preflight::Severity::Error:
        return 0xFFD00000;
    case preflight::Severity::Warning:
        return 0xFFF0A000;
    case preflight::Severity::Info:
        break;
    }
    return 0;
}

namespace {

// Both the raster path and the vector path use this width, so their frames match. Example: a cell
// of 25 gives 3, and a cell of 100 is held at 6.
double frameWidth(double cell) {
    return std::clamp(cell * 0.12, 1.0, 6.0);
}

// On screen and into images the patches are written as pixel spans into one image that is
// drawn once: ten thousand small polygons through QPainter would take several times as long.
// A pixel belongs to a patch when its centre lies inside it, and to the upper-left half when
// its centre lies above the diagonal, as the polygon fill would have it.
void rasterisePatches(QPainter& painter, const ChartGrid& grid, const ChartPicture& picture, int first,
                      int last, const QRectF& clip) {
    const double cell = grid.cellSize();
    // The image spans every grid row from first's to last's at the full grid width, then is cut
    // down to the clip.
    const int r0 = first / grid.columns();
    const int r1 = last / grid.columns();
    QRectF bounds(grid.origin().x(), grid.origin().y() + r0 * cell, grid.columns() * cell,
                  (r1 - r0 + 1) * cell);
    if (!clip.isEmpty())
        bounds = bounds.intersected(clip);
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Floor and ceil widen the bounds to whole device pixels, so a pixel the bounds only partly
    // cover is still included.
    const QRect pixels(QPoint(static_cast<int>(std::floor(bounds.left() * dpr)),
                              static_cast<int>(std::floor(bounds.top() * dpr))),
                       QPoint(static_cast<int>(std::ceil(bounds.right() * dpr)),
                              static_cast<int>(std::ceil(bounds.bottom() * dpr))));
    if (pixels.isEmpty())
        return;
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    // Gaps and the unused cells of the last row stay transparent, so whatever lies beneath shows
    // through.
    image.fill(Qt::transparent);
    // ceil(v − 0.5) is the first pixel whose centre (index + 0.5) is at or past v, which puts the
    // centre rule into effect. Example: 3.5 maps to 3, whose centre lies on the edge, and 3.6 maps
    // to 4.
    auto toPixel = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
    const int width = image.width();
    const int height = image.height();
    for (int i = first; i <= last; ++i) {
        const ChartPatch& p = picture.patches[i];
        const QRectF r = grid.patchRect(i);
        const double left = r.left() * dpr - pixels.left();
        const double top = r.top() * dpr - pixels.top();
        const double w = r.width() * dpr;
        const double h = r.height() * dpr;
        // The spans are clamped to the image, so a patch cut by the clip writes only the part
        // inside it.
        const int x0 = std::max(0, toPixel(left));
        const int x1 = std::min(width, toPixel(left + w));
        const int y0 = std::max(0, toPixel(top));
        const int y1 = std::min(height, toPixel(top + h));
        if (x0 >= x1 || y0 >= y1)
            continue;
        // When both halves have the same colour, every span is filled as upper.
        const bool split = picture.split && p.lower != p.upper;
        for (int y = y0; y < y1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            int xs = x1;
            if (split) {
                // t is the pixel centre's place down the patch, from 0 to 1. The diagonal runs
                // from top-right to bottom-left, so the upper half ends at left + w(1 − t).
                // Example: with w = 40 and t = 0.25, the split falls 30 pixels in.
                const double t = (y + 0.5 - top) / h;
                xs = std::clamp(toPixel(left + w * (1 - t)), x0, x1);
            }
            std::fill(line + x0, line + xs, p.upper);
            std::fill(line + xs, line + x1, p.lower);
        }
        if (p.worst == preflight::Severity::Info)
            continue;
        // The frame inside the patch's edge, as wide as the vector path draws it.
        const int f = std::max(1, static_cast<int>(std::lround(frameWidth(cell) * dpr)));
        const QRgb colour = FrameColour(p.worst);
        for (int y = y0; y < y1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (y < y0 + f || y >= y1 - f) {
                std::fill(line + x0, line + x1, colour);
            } else {
                std::fill(line + x0, line + std::min(x1, x0 + f), colour);
                std::fill(line + std::max(x0, x1 - f), line + x1, colour);
            }
        }
    }
    // With the ratio set, drawImage places the image at its logical size, which is why the
    // position is divided back by dpr.
    image.setDevicePixelRatio(dpr);
    painter.drawImage(QPointF(pixels.left() / dpr, pixels.top() / dpr), image);
}

} // namespace

void PaintChart(QPainter& painter, const ChartGrid& grid, const ChartPicture& picture,
                const std::vector<char>* selected, const QRectF& clip) {
    // Only patches present in both the grid and the picture are painted.
    const int n = std::min<int>(grid.count(), static_cast<int>(picture.patches.size()));
    if (n == 0 || grid.cellSize() <= 0)
        return;
    // Only the grid rows that meet the clip.
    int first = 0;
    int last = n - 1;
    if (!clip.isEmpty()) {
        const double cell = grid.cellSize();
        const double y0 = grid.origin().y();
        // One row more on each side: a selection outline reaches past its patch.
        const int r0 = std::max(0, static_cast<int>(std::floor((clip.top() - y0) / cell)) - 1);
        const int r1 = static_cast<int>(std::floor((clip.bottom() - y0) / cell)) + 1;
        first = std::min(n, r0 * grid.columns());
        last = std::min(n - 1, (r1 + 1) * grid.columns() - 1);
        // A clip lying wholly below the grid leaves first past last, and nothing is drawn.
        if (first > last)
            return;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Pixel writing needs pixels that map one-to-one, so any scaling or rotation, or any engine
    // other than raster, takes the vector path. The PDF report takes this path.
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
                        painter.transform().type() <= QTransform::TxTranslate;
    if (raster) {
        rasterisePatches(painter, grid, picture, first, last, clip);
    } else {
        painter.setPen(Qt::NoPen);
        QPolygonF triangle(3);
        for (int i = first; i <= last; ++i) {
            const ChartPatch& p = picture.patches[i];
            const QRectF r = grid.patchRect(i);
            // The whole patch is filled in the upper colour first, then the lower-right triangle
            // is painted over it.
            painter.fillRect(r, QColor(p.upper));
            if (picture.split && p.lower != p.upper) {
                triangle[0] = r.topRight();
                triangle[1] = r.bottomRight();
                triangle[2] = r.bottomLeft();
                painter.setBrush(QColor(p.lower));
                painter.drawConvexPolygon(triangle);
            }
        }
    }

    // Frames over the colours (already in the image on screen): errors red, warnings amber; the
    // selection outlined on top.
    const double frame = frameWidth(grid.cellSize());
    painter.setBrush(Qt::NoBrush);
    // The raster path has already written the frames into its image, so this loop runs only for
    // the vector path.
    for (int i = first; i <= last && !raster; ++i) {
        const preflight::Severity worst = picture.patches[i].worst;
        if (worst == preflight::Severity::Info)
            continue;
        QPen pen{QColor(FrameColour(worst)), frame};
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const QRectF r = grid.patchRect(i);
        // Insetting by half the pen width keeps the stroke inside the patch, as the raster frame
        // is.
        painter.drawRect(r.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2));
    }
    if (selected) {
        const double outline = std::clamp(grid.cellSize() * 0.08, 1.0, 3.0);
        // end is cut to the length of selected, so a flag vector shorter than the patches is not
        // read past its end.
        const int end = std::min<int>(last, static_cast<int>(selected->size()) - 1);
        for (int i = first; i <= end; ++i) {
            if (!(*selected)[i])
                continue;
            const QRectF r = grid.patchRect(i);
            const double half = outline / 2;
            // Black outside the patch, white inside it, so it shows on light and dark patches alike.
            painter.setPen(QPen(Qt::black, outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            // The black stroke is centred half an outline outside the patch, so it lies wholly
            // outside it; the white one lies wholly inside.
            painter.drawRect(r.adjusted(-half, -half, half, half));
            painter.setPen(QPen(Qt::white, outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(r.adjusted(half, half, -half, -half));
        }
    }
    painter.restore();
}

} // namespace report
