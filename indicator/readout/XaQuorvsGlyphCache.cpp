// SPDX-License-Identifier: MIT
#include "XaQuorvsGlyphCache_p.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>

#include <array>
#include <cmath>

namespace {

// Scripts of the simple characters, as the cache tells items apart.
enum Script : quint8 { Common, Latin, Greek, Cyrillic };
constexpr quint8 Simple = 0x80;

quint8 classify(char16_t u)
{
    if (QChar::isSurrogate(u) || u == QChar::ObjectReplacementCharacter)
        return 0;
    switch (QChar::category(u)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return 0;
    default:
        break;
    }
    switch (QChar::direction(u)) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        break;
    default:
        return 0;   // right to left, Arabic numbers, controls of direction, tabs
    }
    switch (QChar::script(u)) {
    case QChar::Script_Common:
        return Simple | Common;
    case QChar::Script_Latin:
        return Simple | Latin;
    case QChar::Script_Greek:
        return Simple | Greek;
    case QChar::Script_Cyrillic:
        return Simple | Cyrillic;
    default:
        return 0;
    }
}

// The class of every UTF-16 code unit, computed once.
const std::array<quint8, 0x10000> &characterClasses()
{
    static const std::array<quint8, 0x10000> classes = [] {
        std::array<quint8, 0x10000> table{};
        for (std::size_t u = 0; u < table.size(); ++u)
            table[u] = classify(char16_t(u));
        return table;
    }();
    return classes;
}

// A letter of each script, to give a pair of common characters the script
// of the item they stand in.
char16_t letterOf(quint8 script)
{
    switch (script) {
    case Latin:
        return u'n';
    case Greek:
        return u'\u03BD';   // nu
    case Cyrillic:
        return u'\u043F';   // pe
    default:
        return 0;
    }
}

qint32 sixtyFourths(qreal pixels)
{
    return qint32(std::lround(pixels * 64));
}

// The caches in use on this thread, by font. A cache takes itself out when
// it ends; what stays here holds nothing of Qt's font system.
std::unordered_map<QString, std::weak_ptr<XaQuorvsGlyphCache>> &registry()
{
    thread_local std::unordered_map<QString, std::weak_ptr<XaQuorvsGlyphCache>> caches;
    return caches;
}

QString keyOf(const QFont &font)
{
    return font.key() + QLatin1Char('/') + QString::number(int(font.hintingPreference()))
           + QLatin1Char('/') + QString::number(int(font.kerning()));
}

}   // namespace

std::shared_ptr<XaQuorvsGlyphCache> XaQuorvsGlyphCache::of(const QFont &font)
{
    const QString key = keyOf(font);
    auto &caches = registry();
    const auto known = caches.find(key);
    if (known != caches.end()) {
        if (auto cache = known->second.lock(); cache && cache->layoutFont == font)
            return cache;
    }
    auto cache = std::make_shared<XaQuorvsGlyphCache>(font);
    if (known == caches.end() || known->second.expired()) {
        caches[key] = cache;
        cache->registryKey = key;
        cache->registered = true;
    }
    return cache;
}

XaQuorvsGlyphCache::XaQuorvsGlyphCache(const QFont &font)
    : layoutFont(font), face(QRawFont::fromFont(font))
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
}

XaQuorvsGlyphCache::~XaQuorvsGlyphCache()
{
    if (!registered)
        return;
    auto &caches = registry();
    const auto it = caches.find(registryKey);
    if (it != caches.end() && it->second.expired())
        caches.erase(it);
}

// Settings of the font under which QTextLayout does more than shape pairs.
bool XaQuorvsGlyphCache::fontUsable() const
{
    return face.isValid() && layoutFont.letterSpacing() == 0 && layoutFont.wordSpacing() == 0
           && layoutFont.capitalization() == QFont::MixedCase && !layoutFont.underline()
           && !layoutFont.overline() && !layoutFont.strikeOut()
           && QGuiApplication::layoutDirection() == Qt::LeftToRight;
}

bool XaQuorvsGlyphCache::layOut(const QString &text, XaQuorvsGlyphLine &line)
{
    const bool before = line.valid;
    line.valid = false;
    // Long lines would be split into items by length too.
    const qsizetype n = text.size();
    if (n > 1000 || !fontUsable())
        return false;
    const auto &classes = characterClasses();
    // The items: each strong character of another script than the item's
    // starts a new one; common characters belong to the item they stand in,
    // those at the start to the first strong script.
    scripts.resize(std::size_t(n));
    quint8 current = Common;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 c = classes[text[i].unicode()];
        if (!(c & Simple))
            return false;
        const quint8 s = c & ~Simple;
        if (s == Common || s == current)
            continue;
        if (current != Common) {
            std::fill(scripts.begin() + start, scripts.begin() + i, current);
            start = i;
        }
        current = s;
    }
    std::fill(scripts.begin() + start, scripts.end(), current);

    // The step of a character depends on the next one and on the scripts of
    // both: those of the line before that share both stay.
    qsizetype kept = 0;
    if (before) {
        const qsizetype shared = qMin(n, line.text.size());
        while (kept < shared && text.at(kept) == line.text.at(kept)
               && scripts[std::size_t(kept)] == line.scripts[std::size_t(kept)])
            ++kept;
        kept = kept == n && n == line.text.size() ? n : qMax<qsizetype>(kept - 1, 0);
    }
    line.glyphs.resize(std::size_t(n));
    line.x.resize(std::size_t(n));
    line.inkLeft.resize(std::size_t(n));
    line.inkRight.resize(std::size_t(n));
    line.inkTop.resize(std::size_t(n));
    line.inkBottom.resize(std::size_t(n));
    // The whole line kept: its width stays. An empty line keeps nothing of
    // the line before, whose width is not its own.
    qint32 pen = kept == n && n > 0 ? line.width : kept > 0 ? line.x[std::size_t(kept)] : 0;
    for (qsizetype i = kept; i < n; ++i) {
        const std::size_t k = std::size_t(i);
        const bool sameItem = i + 1 < n && scripts[k + 1] == scripts[k];
        const Step &s = step(text[i].unicode(), sameItem ? text[i + 1].unicode() : 0, scripts[k]);
        if (!s.usable)
            return false;
        line.glyphs[k] = s.glyph;
        line.x[k] = pen;
        line.inkLeft[k] = s.inkLeft;
        line.inkRight[k] = s.inkRight;
        line.inkTop[k] = s.inkTop;
        line.inkBottom[k] = s.inkBottom;
        pen += s.advance;
    }
    line.width = pen;
    line.text = text;
    line.scripts.swap(scripts);
    line.valid = true;
    return true;
}

std::size_t XaQuorvsGlyphCache::slotOf(quint64 key) const
{
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - stepsBits));
}

const XaQuorvsGlyphCache::Step &XaQuorvsGlyphCache::step(char16_t a, char16_t b, quint8 script)
{
    const quint64 key = quint64(a) | quint64(b) << 16 | quint64(script) << 32 | quint64(1) << 40;
    if (!steps.empty()) {
        const std::size_t mask = steps.size() - 1;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask) {
            if (steps[i].key == key)
                return steps[i].step;
            if (steps[i].key == 0)
                break;
        }
    }
    const Step found = shape(a, b, script);
    if ((stepsUsed + 1) * 2 > steps.size()) {
        const int bits = qMax(stepsBits + 1, 8);
        std::vector<Slot> grown(std::size_t(1) << bits);
        const std::size_t mask = grown.size() - 1;
        for (const Slot &slot : steps) {
            if (slot.key == 0)
                continue;
            std::size_t i = std::size_t((slot.key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
            while (grown[i].key != 0)
                i = (i + 1) & mask;
            grown[i] = slot;
        }
        steps.swap(grown);
        stepsBits = bits;
    }
    const std::size_t mask = steps.size() - 1;
    std::size_t i = slotOf(key);
    while (steps[i].key != 0)
        i = (i + 1) & mask;
    steps[i] = Slot{key, found};
    ++stepsUsed;
    return steps[i].step;
}

// The font's own face, as the one held or as another instance of it that
// the layout's font engine gave (equal fonts need not share one engine): the
// same family and style at the same size, weight and hinting, so not a
// fallback font. The glyphs of each step are still checked one by one.
bool XaQuorvsGlyphCache::isFace(const QRawFont &font) const
{
    return font == face
           || (font.familyName() == face.familyName() && font.styleName() == face.styleName()
               && font.pixelSize() == face.pixelSize() && font.weight() == face.weight()
               && font.style() == face.style()
               && font.hintingPreference() == face.hintingPreference());
}

// The step from a to b (b 0: a ends its item) in an item of the script:
// a QTextLayout of the two, after a letter of the script where neither is
// one, so that the item is the same.
XaQuorvsGlyphCache::Step XaQuorvsGlyphCache::shape(char16_t a, char16_t b, quint8 script)
{
    const auto &classes = characterClasses();
    const bool lead = script != Common && (classes[a] & ~Simple) == Common
                      && (b == 0 || (classes[b] & ~Simple) == Common);
    QString text;
    if (lead)
        text += QChar(letterOf(script));
    const int first = int(text.size());
    text += QChar(a);
    if (b != 0)
        text += QChar(b);
    const int count = int(text.size()) - first;

    Step result;
    layout.setText(text);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid() || textLine.textLength() != text.size())
        return result;
    const QList<QGlyphRun> runs = textLine.glyphRuns(first, count);
    if (runs.size() != 1 || !isFace(runs.front().rawFont()))
        return result;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (glyphs.size() != count || positions.size() != count)
        return result;
    // Each character its own glyph from the font's character map, on the
    // baseline: no ligature, no substitution, no mark placed.
    const char16_t chars[2] = {a, b};
    for (int i = 0; i < count; ++i) {
        if (glyphs[i] != face.glyphIndexesForString(QString(QChar(chars[i]))).value(0, 0)
            || positions[i].y() != textLine.ascent())
            return result;
    }
    const qreal from = positions[0].x();
    const qreal to = count == 2 ? positions[1].x() : textLine.horizontalAdvance();
    result.glyph = glyphs[0];
    result.advance = sixtyFourths(to) - sixtyFourths(from);
    // The ink as the font's metrics give it, one pixel wider on each side
    // for anti-aliasing and hinting.
    const QRectF ink = face.boundingRect(result.glyph);
    result.inkLeft = qint32(std::floor(ink.left() * 64)) - 64;
    result.inkRight = qint32(std::ceil(ink.right() * 64)) + 64;
    result.inkTop = qint32(std::floor(ink.top() * 64)) - 64;
    result.inkBottom = qint32(std::ceil(ink.bottom() * 64)) + 64;
    result.usable = true;
    return result;
}

const XaQuorvsGlyphCache::Tile &XaQuorvsGlyphCache::tile(quint32 glyph, int phase, int ratio,
                                                         QRgb background, QRgb ink)
{
    const TileKey key{glyph, quint32(phase) | quint32(ratio) << 8, background, ink};
    auto it = tiles.find(key);
    if (it != tiles.end())
        return it->second;
    return tiles.emplace(key, renderTile(glyph, phase, ratio, background, ink)).first->second;
}

void XaQuorvsGlyphCache::trimTiles()
{
    if (tiles.size() >= 4096)
        tiles.clear();
}

XaQuorvsGlyphCache::Tile XaQuorvsGlyphCache::renderTile(quint32 glyph, int phase, int ratio,
                                                        QRgb background, QRgb ink) const
{
    // Room for the ink as the font's metrics give it, and more.
    const QRectF box = face.boundingRect(glyph);
    const int margin = 2 * ratio;
    // The pen on a whole logical pixel, so that the phase is all that is
    // fractional.
    const int penX = (int(std::ceil(qMax<qreal>(-box.left(), 0))) + 2) * ratio;
    const int baseline = (int(std::ceil(qMax<qreal>(-box.top(), 0))) + 2) * ratio;
    const QSize size(penX + int(std::ceil(qMax<qreal>(box.right(), 0) * ratio)) + margin + 1,
                     baseline + int(std::ceil(qMax<qreal>(box.bottom(), 0) * ratio)) + margin + 1);
    const QPointF pen((penX * 64 + phase) / (64.0 * ratio), qreal(baseline) / ratio);
    const auto draw = [&](QRgb back, QRgb front) {
        QImage image(size, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(back);
        QPainter painter(&image);
        painter.setPen(QColor::fromRgb(front));
        QGlyphRun run;
        run.setRawFont(face);
        run.setRawData(&glyph, &pen, 1);
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.end();
        image.setDevicePixelRatio(1);
        return image;
    };
    Tile result;
    result.image = draw(background, ink);
    result.offset = QPoint(-penX, -baseline);
    // The pixels the glyph covers at all: white on black shows its coverage
    // as it is, and none where there is none.
    const QImage coverage = draw(qRgb(0, 0, 0), qRgb(255, 255, 255));
    result.inkLeft = size.width();
    result.inkTop = size.height();
    for (int y = 0; y < size.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(coverage.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (row[x] & 0xFFFFFF) {
                result.inkLeft = qMin(result.inkLeft, x);
                result.inkRight = qMax(result.inkRight, x + 1);
                result.inkTop = qMin(result.inkTop, y);
                result.inkBottom = qMax(result.inkBottom, y + 1);
            }
        }
    }
    if (result.inkLeft >= result.inkRight)
        result.inkLeft = result.inkRight = result.inkTop = result.inkBottom = 0;
    result.usable = result.inkLeft > 0 && result.inkTop > 0 && result.inkRight < size.width()
                    && result.inkBottom < size.height();
    if (result.inkLeft == result.inkRight)
        result.usable = true;   // a blank
    return result;
}
