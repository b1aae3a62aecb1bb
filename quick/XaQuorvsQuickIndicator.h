// The one-line readout as a Qt Quick item: the QML type Indicator of the
// module XaQuorvs (`import XaQuorvs`). The same readout as the widget
// XaQuorvsIndicator, with the same properties, texts and picture: a value and
// a unit suffix in a fixed font, on a coloured picture with an optional 3D
// frame. The picture grows to fit the widest line shown since the last
// reset() and is never scaled; implicitWidth and implicitHeight are its size.
//
// Threads: setValue (every overload but the QVariant one) and setText may be
// called from any thread, at any rate; setValue(QVariant) too, except with an
// empty variant, which resets the readout and belongs to the GUI thread. The
// item keeps only the latest value and draws at most maximumRefreshRate
// times a second; a value given on the GUI thread changes text,
// displayedValue and the implicit size at once, a value given on another
// thread within one refresh period. The caller must not delete the item
// while another thread is inside one of these calls. Everything else belongs
// to the GUI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <type_traits>

#include "XaQuorvsExtended.h"
#include "xaquorvs_quick_export.h"

class XaQuorvsQuickIndicatorPrivate;

class XAQUORVS_QUICK_EXPORT XaQuorvsQuickIndicator : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Indicator)
    // The binding target for values: see setValue(const QVariant &).
    Q_PROPERTY(QVariant value READ value WRITE setValue RESET reset NOTIFY valueChanged)
    Q_PROPERTY(QString units READ units WRITE setUnits NOTIFY unitsChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor
                   NOTIFY backgroundColorChanged)
    Q_PROPERTY(FrameStyle frameStyle READ frameStyle WRITE setFrameStyle NOTIFY frameStyleChanged)
    Q_PROPERTY(Radix radix READ radix WRITE setRadix NOTIFY radixChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(Notation notation READ notation WRITE setNotation NOTIFY notationChanged)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    Q_PROPERTY(int significantFigures READ significantFigures WRITE setSignificantFigures
                   NOTIFY significantFiguresChanged)
    Q_PROPERTY(bool digitGrouping READ digitGrouping WRITE setDigitGrouping
                   NOTIFY digitGroupingChanged)
    Q_PROPERTY(bool prefixVisible READ isPrefixVisible WRITE setPrefixVisible
                   NOTIFY prefixVisibleChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString displayedValue READ displayedValue NOTIFY displayedValueChanged)
    Q_PROPERTY(int maximumRefreshRate READ maximumRefreshRate WRITE setMaximumRefreshRate
                   NOTIFY maximumRefreshRateChanged)
    Q_PROPERTY(int staleTimeout READ staleTimeout WRITE setStaleTimeout NOTIFY staleTimeoutChanged)
    Q_PROPERTY(bool stale READ isStale NOTIFY staleChanged)
    Q_PROPERTY(bool connected READ isConnected WRITE setConnected NOTIFY connectedChanged)
    Q_PROPERTY(double lowLimit READ lowLimit WRITE setLowLimit NOTIFY lowLimitChanged)
    Q_PROPERTY(double highLimit READ highLimit WRITE setHighLimit NOTIFY highLimitChanged)
    Q_PROPERTY(QColor alarmTextColor READ alarmTextColor WRITE setAlarmTextColor
                   NOTIFY alarmTextColorChanged)
    Q_PROPERTY(QColor alarmBackgroundColor READ alarmBackgroundColor WRITE setAlarmBackgroundColor
                   NOTIFY alarmBackgroundColorChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)

public:
    // A fixed underlying type: QML may write any int, which the setters
    // check.
    enum FrameStyle : int { NoFrame, Raised, Sunken };
    Q_ENUM(FrameStyle)
    enum Radix : int { Decimal, Hexadecimal, Bits };
    Q_ENUM(Radix)
    // How a whole number is shown: plain decimal text, one of the
    // range-tested integer types, or the floating-point display.
    enum Kind : int { Text, Byte, Word, LongWord, Integer, Int64, Extended };
    Q_ENUM(Kind)
    // How the floating-point display writes its number, as on the widget:
    // the general format, a fixed number of decimals, or significantFigures
    // figures in the scientific, engineering or SI-prefix form.
    enum Notation : int { General, Fixed, Scientific, Engineering, SiPrefix };
    Q_ENUM(Notation)

    explicit XaQuorvsQuickIndicator(QQuickItem *parent = nullptr);
    ~XaQuorvsQuickIndicator() override;

    // The value last given through setValue(QVariant), which the value
    // property writes; undefined after reset().
    QVariant value() const;
    QString units() const;
    QColor textColor() const;
    QColor backgroundColor() const;
    FrameStyle frameStyle() const;
    Radix radix() const;
    Kind kind() const;
    Notation notation() const;
    // Decimals of the Fixed notation, 0 to 18; default 2.
    int decimals() const;
    // Figures of the Scientific, Engineering and SiPrefix notations, 1 to
    // 18; default 3.
    int significantFigures() const;
    // Decimal integers in groups of three with the locale's group
    // separator; default off.
    bool digitGrouping() const;
    // Whether the numbers start with their radix: "dec : ", "hex : " or
    // "bit : " (default), or only the number ("12.5 V"). Text given by
    // setText is shown as it is either way.
    bool isPrefixVisible() const;
    // The line shown, with the unit suffix; empty after reset().
    QString text() const;
    // The line shown, without the unit suffix; an SI prefix stays.
    QString displayedValue() const;
    // Drawings a second at most (default 30); 0 draws every value.
    int maximumRefreshRate() const;
    // Milliseconds without a value after which the readout shows that its
    // value is stale; 0 (the default) never does.
    int staleTimeout() const;
    bool isStale() const;
    bool isConnected() const;
    // Beyond a limit (strictly above the high one, strictly below the low
    // one) the readout shows the alarm colours and a marker; NaN, the
    // default, is no limit.
    double lowLimit() const;
    double highLimit() const;
    QColor alarmTextColor() const;
    QColor alarmBackgroundColor() const;
    // The drawing font; by default Tahoma 14 pt at the screen's density.
    QFont font() const;

    void setUnits(const QString &units);
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setFrameStyle(FrameStyle style);
    void setRadix(Radix radix);
    void setKind(Kind kind);
    void setNotation(Notation notation);
    void setDecimals(int decimals);             // clamped to 0 to 18
    void setSignificantFigures(int figures);    // clamped to 1 to 18
    void setDigitGrouping(bool grouping);
    void setPrefixVisible(bool visible);
    void setMaximumRefreshRate(int rate);
    void setStaleTimeout(int milliseconds);
    void setLowLimit(double limit);
    void setHighLimit(double limit);
    void setAlarmTextColor(const QColor &color);
    void setAlarmBackgroundColor(const QColor &color);
    void setFont(const QFont &font);

    // An integer in the display of kind() and radix(). Any thread.
    void setValue(qint64 value);
    // The floating-point display, whatever kind() is. Any thread.
    void setValue(double value);
    // The floating-point display of an extended value; on platforms whose
    // long double is wider than 80 bits it is rounded to 80 bits first.
    // Any thread.
    void setValue(long double value);
    // The floating-point display of an 80-bit value given as its bits.
    // Any thread.
    void setValue(const XaQuorvsExtended &value);
    // Any other integer type goes to setValue(qint64); unsigned 64-bit values
    // above the qint64 range are shown as out of range. Any thread.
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

    // A value as QML gives it, and the value property's rule: a whole number
    // (an integer, or a floating-point number without a fraction within the
    // 64-bit range) goes to setValue(qint64), any other number to
    // setValue(double), a string (or anything else with a text form) to
    // setText; undefined or null resets. The value property is what was
    // last given here (or bound to it).
    Q_INVOKABLE void setValue(const QVariant &value);
    // A line of text, shown as it is with the unit suffix. Any thread.
    Q_INVOKABLE void setText(const QString &text);
    // Back to an empty line at the minimum size; the value property becomes
    // undefined.
    Q_INVOKABLE void reset();
    // While disconnected the readout shows that its value is not live; the
    // next value connects it again.
    Q_INVOKABLE void setConnected(bool connected);
    Q_INVOKABLE void clearLimits();
    // The line shown, with its suffix, to the clipboard (also Ctrl+C while
    // the item has the active focus).
    Q_INVOKABLE void copy() const;

Q_SIGNALS:
    void valueChanged();
    void unitsChanged(const QString &units);
    void textColorChanged(const QColor &color);
    void backgroundColorChanged(const QColor &color);
    void frameStyleChanged(XaQuorvsQuickIndicator::FrameStyle style);
    void radixChanged(XaQuorvsQuickIndicator::Radix radix);
    void kindChanged(XaQuorvsQuickIndicator::Kind kind);
    void notationChanged(XaQuorvsQuickIndicator::Notation notation);
    void decimalsChanged(int decimals);
    void significantFiguresChanged(int figures);
    void digitGroupingChanged(bool grouping);
    void prefixVisibleChanged(bool visible);
    void textChanged(const QString &text);
    void displayedValueChanged(const QString &value);
    void maximumRefreshRateChanged(int rate);
    void staleTimeoutChanged(int milliseconds);
    void staleChanged(bool stale);
    void connectedChanged(bool connected);
    void lowLimitChanged(double limit);
    void highLimitChanged(double limit);
    void alarmTextColorChanged(const QColor &color);
    void alarmBackgroundColorChanged(const QColor &color);
    void fontChanged(const QFont &font);

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void componentComplete() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUnsignedValue(quint64 value);

    friend class XaQuorvsQuickIndicatorPrivate;
    std::unique_ptr<XaQuorvsQuickIndicatorPrivate> d;
    Q_DISABLE_COPY_MOVE(XaQuorvsQuickIndicator)
};
