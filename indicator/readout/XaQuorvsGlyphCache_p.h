// SPDX-License-Identifier: MIT
// The glyphs of short lines of text in one font, placed as QTextLayout
// places them, without shaping each line again. Not installed.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <QTextLayout>

#include <memory>
#include <unordered_map>
#include <vector>

// One line laid out from the cache: glyph i of the font's own face has its
// pen position x[i] on the baseline, in 64ths of a pixel from the start of
// the line, exactly where QTextLayout puts it. The ink of glyph i reaches
// from x[i] + inkLeft[i] to x[i] + inkRight[i], and from inkTop[i] to
// inkBottom[i] about the baseline (down positive), anti-aliasing included.
struct XaQuorvsGlyphLine
{
    std::vector<quint32> glyphs;
    std::vector<qint32> x;
    std::vector<qint32> inkLeft;
    std::vector<qint32> inkRight;
    std::vector<qint32> inkTop;
    std::vector<qint32> inkBottom;
    qint32 width = 0;   // the pen position after the last glyph

    // The text laid out and the script of each character's item: the next
    // line keeps what it shares with this one from the start.
    QString text;
    std::vector<quint8> scripts;
    bool valid = false;

    int size() const { return int(glyphs.size()); }

    // The glyphs of another line and where they stand, without its text:
    // all that tells two drawn lines apart.
    void copyPlaces(const XaQuorvsGlyphLine &other)
    {
        glyphs = other.glyphs;
        x = other.x;
        inkLeft = other.inkLeft;
        inkRight = other.inkRight;
        inkTop = other.inkTop;
        inkBottom = other.inkBottom;
        width = other.width;
    }
};

// QTextLayout shapes a line item by item (runs of one script) and, within
// an item, moves each glyph by what the font says of it and of its
// neighbour (pair kerning). For lines of simple characters (left to right,
// no marks, no controls, Latin, Greek, Cyrillic and common characters) the
// pen step from a character to the next is therefore a function of the two
// characters and of their item's script. The cache keeps that step, taken
// from a QTextLayout of the pair itself, and sums the steps; a pair that
// QTextLayout does not lay out as two glyphs of the font's own face in
// their own places (a ligature, a glyph from another font) is marked, and
// a line containing it, or any other character, is left to QTextLayout.
//
// Belongs to the thread that made it (the GUI thread).
class XaQuorvsGlyphCache
{
public:
    // The cache of an equal font, shared on this thread while anyone
    // holds it.
    static std::shared_ptr<XaQuorvsGlyphCache> of(const QFont &font);

    explicit XaQuorvsGlyphCache(const QFont &font);
    ~XaQuorvsGlyphCache();
    XaQuorvsGlyphCache(const XaQuorvsGlyphCache &) = delete;
    XaQuorvsGlyphCache &operator=(const XaQuorvsGlyphCache &) = delete;

    // Lays text out into line, taking over from the line it holds what the
    // two share from the start; false where the text or the font needs
    // QTextLayout itself (line is then not valid).
    bool layOut(const QString &text, XaQuorvsGlyphLine &line);

    const QFont &font() const { return layoutFont; }
    // The face every glyph of a line laid out here belongs to.
    const QRawFont &rawFont() const { return face; }

    // A glyph as QPainter::drawGlyphRun draws it alone in ink on
    // background, on an image of `ratio` device pixels per pixel, with its
    // pen position `phase` 64ths of a device pixel to the right of a device
    // pixel's left edge, on a baseline at the top of a device pixel. The
    // image's pixel (0, 0) is device pixel (pen, baseline) + offset of the
    // picture; the glyph's ink (every pixel it covers at all) lies in the
    // columns [inkLeft, inkRight) and rows [inkTop, inkBottom) of the image,
    // and every other pixel of it is background. So wherever no other
    // glyph's ink is, the image is exactly the pixels of the glyph in a
    // whole line. Ratio: a whole number that divides 64.
    struct Tile
    {
        QImage image;
        QPoint offset;
        int inkLeft = 0;
        int inkRight = 0;
        int inkTop = 0;
        int inkBottom = 0;
        bool usable = false;   // false: the ink reached the image's edge
    };
    // The reference stays valid until trimTiles().
    const Tile &tile(quint32 glyph, int phase, int ratio, QRgb background, QRgb ink);
    // Keeps the tiles few: colours and places come and go.
    void trimTiles();

private:
    struct Step
    {
        quint32 glyph = 0;
        qint32 advance = 0;   // 64ths of a pixel
        qint32 inkLeft = 0;
        qint32 inkRight = 0;
        qint32 inkTop = 0;
        qint32 inkBottom = 0;
        bool usable = false;
    };

    struct Slot
    {
        quint64 key = 0;   // 0: free
        Step step;
    };

    const Step &step(char16_t a, char16_t b, quint8 script);
    Step shape(char16_t a, char16_t b, quint8 script);
    bool isFace(const QRawFont &font) const;
    bool fontUsable() const;
    std::size_t slotOf(quint64 key) const;

    QFont layoutFont;
    QRawFont face;
    QTextLayout layout;
    // The steps by pair and script, an open-addressed table of a power of
    // two slots, at most half of them used; grown into a new table, so
    // that memory running out leaves the old one as it was.
    std::vector<Slot> steps;
    std::size_t stepsUsed = 0;
    int stepsBits = 0;
    struct TileKey
    {
        quint32 glyph;
        quint32 phaseAndRatio;
        QRgb background;
        QRgb ink;
        bool operator==(const TileKey &other) const
        {
            return glyph == other.glyph && phaseAndRatio == other.phaseAndRatio
                   && background == other.background && ink == other.ink;
        }
    };
    struct TileHash
    {
        std::size_t operator()(const TileKey &key) const
        {
            const quint64 a = quint64(key.glyph) << 32 | key.phaseAndRatio;
            const quint64 b = quint64(key.background) << 32 | key.ink;
            return std::size_t((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full));
        }
    };
    Tile renderTile(quint32 glyph, int phase, int ratio, QRgb background, QRgb ink) const;
    std::unordered_map<TileKey, Tile, TileHash> tiles;

    QString registryKey;
    bool registered = false;
    std::vector<quint8> scripts;   // per character of the line being laid out
};
