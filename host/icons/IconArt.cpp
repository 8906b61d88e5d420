// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconArt.h"

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <QRect>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Size = 32;

// ---- The radio -------------------------------------------------------------------------
// Seen from the front: antenna on the left, a knob on the right, the display, a keypad and
// a push-to-talk button on the left side. 'D' and 'E' are the display and its glare.
constexpr std::array<const char *, Size> RadioRows{{
    "........kkk.....................",
    ".......kAak.....................",
    ".......kAak.....................",
    ".......kAak.....................",
    ".......kAak.....................",
    ".......kAak..........kkkk.......",
    ".......kAak..........kBBk.......",
    ".......kAak..........kBBk.......",
    ".....kkkkkkkkkkkkkkkkkkkkkk.....",
    "....kLLLLLLLLLLLLLLLLLLLLLSk....",
    "....kLGGGGGGGGGGGGGGGGGGGGSk....",
    "....kLGbbbbbbbbbbbbbbbbbGGSk....",
    "....kLGbEEEDDDDDDDDDDDDbGGSk....",
    "...kkLGbEDDDDDDDDDDDDDDbGGSk....",
    "...kpLGbDDDDDDDDDDDDDDDbGGSk....",
    "...kpLGbDDDDDDDDDDDDDDDbGGSk....",
    "...kpLGbDDDDDDDDDDDDDDDbGGSk....",
    "...kpLGbDDDDDDDDDDDDDDDbGGSk....",
    "...kkLGbbbbbbbbbbbbbbbbbGGSk....",
    "....kLGGGGGGGGGGGGGGGGGGGGSk....",
    "....kLGGKKKKGGKKKKGGKKKKGGSk....",
    "....kLGGBBBBGGBBBBGGBBBBGGSk....",
    "....kLGGGGGGGGGGGGGGGGGGGGSk....",
    "....kLGGKKKKGGKKKKGGKKKKGGSk....",
    "....kLGGBBBBGGBBBBGGBBBBGGSk....",
    "....kLGGGGGGGGGGGGGGGGGGGGSk....",
    "....kLGGKKKKGGKKKKGGKKKKGGSk....",
    "....kLGGBBBBGGBBBBGGBBBBGGSk....",
    "....kLGGGGGGGGGGGGGGGGGGGGSk....",
    "....kSSSSSSSSSSSSSSSSSSSSSSk....",
    ".....kkkkkkkkkkkkkkkkkkkkkk.....",
    "................................",
}};

// A dark outline and mid greys keep the radio visible on light and dark panels alike.
const std::map<char, QRgb> RadioColours{
    {'.', qRgba(0, 0, 0, 0)},
    {'k', qRgb(32, 32, 32)},    // outline
    {'a', qRgb(72, 72, 72)},    // antenna
    {'A', qRgb(128, 128, 128)}, // antenna's lit edge
    {'L', qRgb(212, 212, 212)}, // body, lit edge
    {'G', qRgb(170, 170, 170)}, // body
    {'S', qRgb(116, 116, 116)}, // body, shaded edge
    {'b', qRgb(36, 36, 36)},    // display bezel
    {'B', qRgb(88, 88, 88)},    // knob, key shadow
    {'K', qRgb(232, 232, 232)}, // key top
    {'p', qRgb(90, 90, 90)},    // push-to-talk button
};

struct DisplayColours
{
    QRgb face;
    QRgb glare;
};

DisplayColours displayColours(IconArt::Display display)
{
    switch (display) {
    case IconArt::Display::Unlit:
        return {qRgb(24, 216, 240), qRgb(176, 248, 255)};
    case IconArt::Display::Lit:
        return {qRgb(255, 216, 0), qRgb(255, 248, 176)};
    case IconArt::Display::Dark:
        break;
    }
    return {qRgb(44, 58, 66), qRgb(84, 102, 112)};
}

// ---- TIME TO ID ------------------------------------------------------------------------
// Block letters eight pixels high with two-pixel strokes, on three lines.
using Glyph = std::array<const char *, 8>;
constexpr Glyph LetterT{{"######", "######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}};
constexpr Glyph LetterI{{"##", "##", "##", "##", "##", "##", "##", "##"}};
constexpr Glyph LetterM{{"##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##", "##...##"}};
constexpr Glyph LetterE{{"#####", "#####", "##...", "####.", "####.", "##...", "#####", "#####"}};
constexpr Glyph LetterO{{".####.", "######", "##..##", "##..##", "##..##", "##..##", "######", ".####."}};
constexpr Glyph LetterD{{"#####.", "######", "##..##", "##..##", "##..##", "##..##", "######", "#####."}};

constexpr int LetterGap = 2;
constexpr int LineTops[3] = {2, 12, 22};

int glyphWidth(const Glyph &glyph)
{
    return static_cast<int>(std::char_traits<char>::length(glyph[0]));
}

// Every letter pixel as a one-pixel square in icon coordinates.
std::vector<QRect> letterPixels()
{
    struct Line
    {
        std::vector<const Glyph *> glyphs;
        int left;
    };
    // TIME and TO start at the same left edge; ID is centred under them.
    const std::array<Line, 3> lines{{
        {{&LetterT, &LetterI, &LetterM, &LetterE}, 3},
        {{&LetterT, &LetterO}, 3},
        {{&LetterI, &LetterD}, 11},
    }};
    std::vector<QRect> pixels;
    for (int line = 0; line < 3; ++line) {
        int x = lines[line].left;
        for (const Glyph *glyph : lines[line].glyphs) {
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < glyphWidth(*glyph); ++col) {
                    if ((*glyph)[row][col] == '#')
                        pixels.emplace_back(x + col, LineTops[line] + row, 1, 1);
                }
            }
            x += glyphWidth(*glyph) + LetterGap;
        }
    }
    return pixels;
}

// The arrow after TO: a shaft and a 45-degree head, filling the line's height.
constexpr int ArrowLeft = 19;
constexpr int ArrowTop = 12;

bool inArrow(int col, int row)
{
    if (row >= 2 && row <= 5 && col >= 0 && col <= 6)
        return true;
    const int k = col - 6; // head columns narrow by one pixel at top and bottom
    return k >= 0 && k <= 3 && row >= k && row <= 7 - k;
}

const QRgb Clear = qRgba(0, 0, 0, 0);
const QRgb TileFace = qRgb(255, 255, 255);
const QRgb TileEdge = qRgb(30, 50, 110);
const QRgb LetterBlue = qRgb(16, 48, 208);
const QRgb ArrowCyan = qRgb(0, 216, 255);
const QRgb ArrowEdge = qRgb(0, 80, 110);

QImage indexed(const std::vector<QRgb> &palette)
{
    QImage image(Size, Size, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    image.fill(0);
    return image;
}

} // namespace

QImage IconArt::radio(Display display)
{
    const DisplayColours screen = displayColours(display);
    std::map<char, QRgb> colours = RadioColours;
    colours['D'] = screen.face;
    colours['E'] = screen.glare;

    std::vector<QRgb> palette{colours.at('.')}; // index 0 is transparent
    std::map<char, int> index{{'.', 0}};
    for (const auto &[key, rgb] : colours) {
        if (key != '.') {
            index[key] = static_cast<int>(palette.size());
            palette.push_back(rgb);
        }
    }

    QImage image = indexed(palette);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x)
            image.setPixel(x, y, static_cast<uint>(index.at(RadioRows[y][x])));
    }
    return image;
}

QImage IconArt::timeToId()
{
    enum : uint { IxClear, IxFace, IxEdge, IxBlue, IxCyan, IxArrowEdge };
    QImage image = indexed({Clear, TileFace, TileEdge, LetterBlue, ArrowCyan, ArrowEdge});

    // A white tile with a one-pixel dark edge and clipped corners, so that blue letters
    // read on dark panels too.
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const bool edgeX = x == 0 || x == Size - 1;
            const bool edgeY = y == 0 || y == Size - 1;
            const bool nearX = x <= 1 || x >= Size - 2;
            const bool nearY = y <= 1 || y >= Size - 2;
            uint ix = (edgeX || edgeY) ? IxEdge : IxFace;
            if ((edgeX && nearY) || (edgeY && nearX))
                ix = IxClear;
            else if (nearX && nearY)
                ix = IxEdge;
            image.setPixel(x, y, ix);
        }
    }
    for (const QRect &pixel : letterPixels())
        image.setPixel(pixel.topLeft(), IxBlue);
    // The arrow's outline is every arrow pixel that touches a pixel outside it.
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 11; ++col) {
            if (!inArrow(col, row))
                continue;
            const bool inner = inArrow(col - 1, row) && inArrow(col + 1, row) && inArrow(col, row - 1)
                && inArrow(col, row + 1);
            image.setPixel(ArrowLeft + col, ArrowTop + row, inner ? IxCyan : IxArrowEdge);
        }
    }
    return image;
}

namespace {

QPolygonF arrowOutline()
{
    // Through the centres of the pixel design's outline, so both sizes agree.
    const qreal l = ArrowLeft + 0.5, t = ArrowTop + 0.5;
    return QPolygonF{{
        {l, t + 2}, {l + 6, t + 2}, {l + 6, t}, {l + 9.5, t + 3.5},
        {l + 6, t + 7}, {l + 6, t + 5}, {l, t + 5}, {l, t + 2},
    }};
}

} // namespace

QImage IconArt::timeToId(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const qreal scale = qreal(size) / Size;

    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(TileEdge), 1.0));
    p.setBrush(QColor(TileFace));
    p.drawRoundedRect(QRectF(0.5, 0.5, Size - 1, Size - 1), 2.5, 2.5);
    p.resetTransform();

    // Letter edges snapped to whole pixels keep the strokes sharp at every size.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(LetterBlue));
    for (const QRect &pixel : letterPixels()) {
        const int x0 = qRound(pixel.left() * scale), x1 = qRound((pixel.left() + 1) * scale);
        const int y0 = qRound(pixel.top() * scale), y1 = qRound((pixel.top() + 1) * scale);
        p.drawRect(x0, y0, x1 - x0, y1 - y0);
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(ArrowEdge), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(ArrowCyan));
    p.drawPolygon(arrowOutline());
    return image;
}

QString IconArt::timeToIdSvg()
{
    const auto hex = [](QRgb rgb) { return QColor(rgb).name(); };
    // One path of the letters, merged into horizontal runs to keep the file small.
    std::map<std::pair<int, int>, bool> on;
    for (const QRect &pixel : letterPixels())
        on[{pixel.left(), pixel.top()}] = true;
    QString letters;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size;) {
            if (!on.contains({x, y})) {
                ++x;
                continue;
            }
            int end = x;
            while (on.contains({end, y}))
                ++end;
            letters += QStringLiteral("M%1 %2h%3v1h-%3z").arg(x).arg(y).arg(end - x);
            x = end;
        }
    }
    QString arrow;
    for (const QPointF &point : arrowOutline())
        arrow += QStringLiteral("%1,%2 ").arg(point.x()).arg(point.y());

    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
               "  <rect x=\"0.5\" y=\"0.5\" width=\"31\" height=\"31\" rx=\"2.5\" fill=\"%1\" stroke=\"%2\"/>\n"
               "  <path fill=\"%3\" shape-rendering=\"crispEdges\" d=\"%4\"/>\n"
               "  <polygon fill=\"%5\" stroke=\"%6\" stroke-linejoin=\"miter\" points=\"%7\"/>\n"
               "</svg>\n")
        .arg(hex(TileFace), hex(TileEdge), hex(LetterBlue), letters, hex(ArrowCyan), hex(ArrowEdge),
             arrow.trimmed());
}
