// SPDX-License-Identifier: MIT
// How assistive technology sees the readout. Not installed.
#pragma once

#include <QAccessibleWidget>

class XaQuorvsIndicatorPrivate;

// The readout as static text: its value is the line shown, and so is its
// name unless the application named it or a label is its buddy. It offers
// the line through Qt's text interface (by character, word, sentence
// or as a whole), so that a screen reader can read it piece by piece.
class XaQuorvsAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit XaQuorvsAccessible(QWidget *readout);

    // Makes Qt create this interface for every readout widget.
    static void installFactory();

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface: a read-only line without caret or selection.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    const XaQuorvsIndicatorPrivate *readout() const;
    QString line() const;
};
