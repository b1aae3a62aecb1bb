#include "XaQuorvsGlyphCache_p.h"

#include <QGlyphRun>
#include <QGuiApplication>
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

} // namespace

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

bool XaQuorvsGlyphCache::layOut(QStringView text, XaQuorvsGlyphLine &line)
{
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

    line.glyphs.resize(std::size_t(n));
    line.x.resize(std::size_t(n));
    line.inkLeft.resize(std::size_t(n));
    line.inkRight.resize(std::size_t(n));
    qint32 pen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const std::size_t k = std::size_t(i);
        const bool sameItem = i + 1 < n && scripts[k + 1] == scripts[k];
        const Step &s = step(text[i].unicode(), sameItem ? text[i + 1].unicode() : 0, scripts[k]);
        if (!s.usable)
            return false;
        line.glyphs[k] = s.glyph;
        line.x[k] = pen;
        line.inkLeft[k] = s.inkLeft;
        line.inkRight[k] = s.inkRight;
        pen += s.advance;
    }
    line.width = pen;
    return true;
}

const XaQuorvsGlyphCache::Step &XaQuorvsGlyphCache::step(char16_t a, char16_t b, quint8 script)
{
    const quint64 key = quint64(a) | quint64(b) << 16 | quint64(script) << 32;
    auto it = steps.find(key);
    if (it == steps.end())
        it = steps.emplace(key, shape(a, b, script)).first;
    return it->second;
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
    if (runs.size() != 1 || runs.front().rawFont() != face)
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
    result.usable = true;
    return result;
}
