// The glyphs of short lines of text in one font, placed as QTextLayout
// places them, without shaping each line again. Not installed.
#pragma once

#include <QFont>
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
// from x[i] + inkLeft[i] to x[i] + inkRight[i], anti-aliasing included.
struct XaQuorvsGlyphLine
{
    std::vector<quint32> glyphs;
    std::vector<qint32> x;
    std::vector<qint32> inkLeft;
    std::vector<qint32> inkRight;
    qint32 width = 0;   // the pen position after the last glyph

    int size() const { return int(glyphs.size()); }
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

    // Lays text out into line; false where the text or the font needs
    // QTextLayout itself (line is then unspecified).
    bool layOut(QStringView text, XaQuorvsGlyphLine &line);

    const QFont &font() const { return layoutFont; }
    // The face every glyph of a line laid out here belongs to.
    const QRawFont &rawFont() const { return face; }

private:
    struct Step
    {
        quint32 glyph = 0;
        qint32 advance = 0;   // 64ths of a pixel
        qint32 inkLeft = 0;
        qint32 inkRight = 0;
        bool usable = false;
    };

    const Step &step(char16_t a, char16_t b, quint8 script);
    Step shape(char16_t a, char16_t b, quint8 script);
    bool fontUsable() const;

    QFont layoutFont;
    QRawFont face;
    QTextLayout layout;
    // A standard map: its insertion throws std::bad_alloc where memory runs
    // out, and leaves the map as it was.
    std::unordered_map<quint64, Step> steps;
    QString registryKey;
    bool registered = false;
    std::vector<quint8> scripts;   // per character of the line being laid out
};
