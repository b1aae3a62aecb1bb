// A one-line readout widget: a value and a unit suffix in a fixed font, on a
// coloured picture with an optional 3D frame. The picture grows to fit the
// widest line shown since the last reset() and is never scaled; the user can
// recolour it from its context menu.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <type_traits>

class XaQuorvsIndicatorPrivate;

class XaQuorvsIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString units READ units WRITE setUnits NOTIFY unitsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor
                   NOTIFY backgroundColorChanged)
    Q_PROPERTY(FrameStyle frameStyle READ frameStyle WRITE setFrameStyle NOTIFY frameStyleChanged)
    Q_PROPERTY(Radix radix READ radix WRITE setRadix NOTIFY radixChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString displayedValue READ displayedValue NOTIFY displayedValueChanged)

public:
    enum FrameStyle { NoFrame, Raised, Sunken };
    Q_ENUM(FrameStyle)
    enum Radix { Decimal, Hexadecimal, Bits };
    Q_ENUM(Radix)
    // How setValue(qint64) shows an integer: plain decimal text, one of the
    // range-tested integer types, or the floating-point display.
    enum Kind { Text, Byte, Word, LongWord, Integer, Int64, Extended };
    Q_ENUM(Kind)

    explicit XaQuorvsIndicator(QWidget *parent = nullptr);
    ~XaQuorvsIndicator() override;

    QString units() const;
    QColor textColor() const;
    QColor backgroundColor() const;
    FrameStyle frameStyle() const;
    Radix radix() const;
    Kind kind() const;
    // The line shown, with the unit suffix; empty after reset().
    QString text() const;
    // The line shown, without the unit suffix.
    QString displayedValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The floating-point display of an extended value; on platforms whose
    // long double is wider than 80 bits it is rounded to 80 bits first.
    void setValue(long double value);
    // Any other integer type goes to setValue(qint64); unsigned 64-bit values
    // above the qint64 range are shown as out of range.
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, qint64>
                                   && !std::is_same_v<T, bool>,
                               int> = 0>
    void setValue(T value)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64))
            setUnsignedValue(quint64(value));
        else
            setValue(qint64(value));
    }

public Q_SLOTS:
    void setUnits(const QString &units);
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setFrameStyle(XaQuorvsIndicator::FrameStyle style);
    void setRadix(XaQuorvsIndicator::Radix radix);
    void setKind(XaQuorvsIndicator::Kind kind);

    // An integer in the display of kind() and radix().
    void setValue(qint64 value);
    // The floating-point display, whatever kind() is.
    void setValue(double value);
    // A line of text, shown as it is with the unit suffix.
    void setText(const QString &text);
    // Back to an empty line at the minimum size.
    void reset();

Q_SIGNALS:
    void unitsChanged(const QString &units);
    void textColorChanged(const QColor &color);
    void backgroundColorChanged(const QColor &color);
    void frameStyleChanged(XaQuorvsIndicator::FrameStyle style);
    void radixChanged(XaQuorvsIndicator::Radix radix);
    void kindChanged(XaQuorvsIndicator::Kind kind);
    void textChanged(const QString &text);
    void displayedValueChanged(const QString &value);
    // The user picked a colour from the context menu.
    void colorsChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUnsignedValue(quint64 value);

    friend class XaQuorvsIndicatorPrivate;
    std::unique_ptr<XaQuorvsIndicatorPrivate> d;
    Q_DISABLE_COPY_MOVE(XaQuorvsIndicator)
};
