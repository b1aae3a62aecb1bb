// SPDX-License-Identifier: MIT
#include "XaQuorvsAccessible_p.h"

#include "XaQuorvsIndicator.h"
#include "XaQuorvsIndicator_p.h"

#include <QTextBoundaryFinder>

namespace {

// Presents the readout to assistive technology as static text. The factory handed to Qt wraps the
// widget in an interface that answers from the readout's current state. The text methods fetch the
// line anew at each call and store nothing, so an offset fits only the line it was obtained from.
// The lookups before and after an offset first find the piece around it, then ask textAtOffset for
// the neighbour. Requests to select, move a caret or scroll have no effect.
QAccessibleInterface *readoutFactory(const QString &className, QObject *object)
{
    // Qt also tries the names of an object's base classes, so a subclass of the readout gets this
    // interface too.
    if (className == QLatin1String("XaQuorvsIndicator") && object && object->isWidgetType())
        return new XaQuorvsAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        // Only CharBoundary arrives here, since pieceAt answers the whole-line types itself.
        // Graphemes keep a base character and its combining marks in one piece.
        return QTextBoundaryFinder::Grapheme;
    }
}

// The piece of text of the given kind that holds offset, as [start, end).
// False when offset lies outside the text.
bool pieceAt(const QString &text, int offset, QAccessible::TextBoundaryType type, int *start,
             int *end)
{
    const int length = int(text.size());
    *start = *end = -1;
    // An offset equal to the length is accepted: it is the position behind the last character.
    if (offset < 0 || offset > length)
        return false;
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
        || type == QAccessible::NoBoundary) {
        *start = 0;
        *end = length;
        return true;
    }
    if (offset == length) {
        // Behind the last character there is no character, so the piece is empty but still valid.
        if (type == QAccessible::CharBoundary) {
            *start = *end = length;
            return true;
        }
        if (length == 0) {
            *start = *end = 0;
            return true;
        }
        --offset;   // the last word or sentence
    }
    QTextBoundaryFinder finder(finderType(type), text);
    // In "ab cd" by words, offset 4 is no boundary: the search back gives 3 and the search on
    // gives 5, so the piece is [3, 5). The blank at offset 2 is a piece of its own, [2, 3).
    finder.setPosition(offset);
    *start = finder.isAtBoundary() ? offset : int(finder.toPreviousBoundary());
    // The search backwards may have moved the finder, so it is set to offset again; otherwise the
    // next boundary could be offset itself.
    finder.setPosition(offset);
    const qsizetype next = finder.toNextBoundary();
    *end = next < 0 ? length : int(next);
    if (*start < 0)
        *start = 0;
    return true;
}

}   // namespace

XaQuorvsAccessible::XaQuorvsAccessible(QWidget *readout)
    : QAccessibleWidget(readout, QAccessible::StaticText)
{}

void XaQuorvsAccessible::installFactory()
{
    // The initializer of a local static runs once, so further calls register nothing.
    static const bool installed = [] {
        QAccessible::installFactory(readoutFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

const XaQuorvsIndicatorPrivate *XaQuorvsAccessible::readout() const
{
    // The cast is unchecked and relies on the class name test in readoutFactory; an instance built
    // directly must be given a XaQuorvsIndicator as well.
    return XaQuorvsIndicatorPrivate::get(static_cast<const XaQuorvsIndicator *>(widget()));
}

QString XaQuorvsAccessible::line() const
{
    return readout()->readout.spokenLine();
}

// The name the application gave, else a buddy label's text (as Qt names any
// widget), else the line.
QString XaQuorvsAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString given = QAccessibleWidget::text(t);
        return given.isEmpty() ? line() : given;
    }
    if (t == QAccessible::Value)
        return line();
    if (t == QAccessible::Description)   // the widget's own, and the states of its value
        return readout()->readout.accessibleDescription(QAccessibleWidget::text(t));
    return QAccessibleWidget::text(t);
}

void *XaQuorvsAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The text interface is a second base class with its own address inside the object. Converting
    // before the pointer turns into void * gives the caller that address; a plain this would point
    // at the wrong base.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void XaQuorvsAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

int XaQuorvsAccessible::selectionCount() const
{
    return 0;
}
void XaQuorvsAccessible::addSelection(int, int) {}
void XaQuorvsAccessible::removeSelection(int) {}
void XaQuorvsAccessible::setSelection(int, int, int) {}
int XaQuorvsAccessible::cursorPosition() const
{
    return 0;
}
void XaQuorvsAccessible::setCursorPosition(int) {}
void XaQuorvsAccessible::scrollToSubstring(int, int) {}

QString XaQuorvsAccessible::text(int startOffset, int endOffset) const
{
    const QString all = line();
    startOffset = qBound(0, startOffset, int(all.size()));
    // A negative end means the end of the line, and an end before the start gives an empty text.
    // For a line of 8 characters, (6, -1) yields the last two and (6, 3) yields nothing.
    endOffset = endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

QString XaQuorvsAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    const QString all = line();
    // On failure pieceAt has already set both offsets to -1.
    if (!pieceAt(all, offset, boundaryType, startOffset, endOffset))
        return QString();
    return all.mid(*startOffset, *endOffset - *startOffset);
}

QString XaQuorvsAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    const QString all = line();
    int start = 0;
    int end = 0;
    if (!pieceAt(all, offset, boundaryType, &start, &end) || start <= 0) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    // Any offset inside the previous piece finds it, and start - 1 is its last position. By words
    // in "ab cd", offset 4 has start 3, so the blank at 2 is returned.
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString XaQuorvsAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    const QString all = line();
    int start = 0;
    int end = 0;
    if (!pieceAt(all, offset, boundaryType, &start, &end) || end >= all.size()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    // The end of a piece is exclusive, so it is the first offset of the next one. The check above
    // keeps it below the length, away from pieceAt's handling of the end of the text.
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int XaQuorvsAccessible::characterCount() const
{
    return int(line().size());
}

// Where a character lies on the screen: the line starts at the picture's
// text origin, and each character's box is its advance wide and the font's
// height high.
QRect XaQuorvsAccessible::characterRect(int offset) const
{
    const QString all = line();
    if (offset < 0 || offset >= all.size())
        return QRect();
    const XaQuorvsPicture &picture = readout()->readout.picture();
    const QFontMetrics &metrics = picture.metrics();
    const QPoint origin = picture.textPosition();
    // The text to the left is measured as one string, so that kerning between its characters
    // counts, as it does in offsetAtPoint.
    const int x = origin.x() + metrics.horizontalAdvance(all.left(offset));
    const QRect local(x, origin.y(), metrics.horizontalAdvance(all.at(offset)), metrics.height());
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

// The reverse of characterRect: the point is brought into the widget and made relative to the text
// origin. Points above, below or on either side of the line give -1.
int XaQuorvsAccessible::offsetAtPoint(const QPoint &point) const
{
    const QString all = line();
    const XaQuorvsPicture &picture = readout()->readout.picture();
    const QFontMetrics &metrics = picture.metrics();
    const QPoint local = widget()->mapFromGlobal(point) - picture.textPosition();
    if (local.y() < 0 || local.y() >= metrics.height() || local.x() < 0)
        return -1;
    for (int i = 0; i < all.size(); ++i) {
        // The first prefix wider than x ends with the character hit: with advances of 10, x = 25
        // passes 10 and 20 and stops at 30, offset 2.
        if (local.x() < metrics.horizontalAdvance(all.left(i + 1)))
            return i;
    }
    return -1;
}

QString XaQuorvsAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // No attributes are reported, and the range set above makes the whole line one run, whatever
    // the offset.
    return QString();
}
