// A one-line readout widget: a value and a unit suffix in one font, on a
// coloured picture with an optional 3D frame. The picture grows to fit the
// widest line shown since the last reset() and is never scaled; the user can
// recolour it and copy its line from its context menu.
//
// Font: the readout draws in its font(). What a font set on it or on its
// parents, or a style sheet, sets (family, size, weight...) applies over its
// own default, a 14-point drawing font; a readout whose font nobody set
// draws in that default, whatever the application's font. A new font shows
// the line again in it and sizes the picture afresh; the margins, the
// minimum size and the state markers scale with the font's height.
//
// Accessibility: the accessible name is the one the application gives
// (setAccessibleName) or the text of a QLabel whose buddy the readout is;
// the line shown is the accessible value and text. Only a readout with
// neither is named by its line.
//
// Language: the context menu and the spoken states are in the language of
// the user interface where the library has a catalogue for it (English
// otherwise); the numbers' texts ("dec : ", "out range", "INF"...) are never
// translated.
//
// Threads: setValue (every overload) and setText may be called from any
// thread, at any rate. The widget keeps only the latest value and draws at
// most maximumRefreshRate times a second; a value given on the GUI thread
// changes text(), displayedValue() and sizeHint() at once, a value given on
// another thread within one refresh period. The caller must not delete the
// widget while another thread is inside one of these calls. Everything else
// belongs to the GUI thread.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <type_traits>

#include "XaQuorvsExtended.h"
#include "xaquorvs_export.h"

class XaQuorvsIndicatorPrivate;

class XAQUORVS_EXPORT XaQuorvsIndicator : public QWidget
{
    Q_OBJECT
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

public:
    enum FrameStyle { NoFrame, Raised, Sunken };
    Q_ENUM(FrameStyle)
    enum Radix { Decimal, Hexadecimal, Bits };
    Q_ENUM(Radix)
    // How setValue(qint64) shows an integer: plain decimal text, one of the
    // range-tested integer types, or the floating-point display.
    enum Kind { Text, Byte, Word, LongWord, Integer, Int64, Extended };
    Q_ENUM(Kind)
    // How the floating-point display writes its number: the general format
    // (up to 15 significant figures, fixed or scientific), a fixed number of
    // decimals, or significantFigures figures in the scientific form, the
    // engineering form (exponents that are multiples of three), or the
    // engineering form with an SI prefix from p to T joined to the unit
    // suffix ("dec : 12.5 mV"), beyond them with the exponent. Each is the
    // exact value rounded once, to nearest with ties to even.
    enum Notation { General, Fixed, Scientific, Engineering, SiPrefix };
    Q_ENUM(Notation)

    explicit XaQuorvsIndicator(QWidget *parent = nullptr);
    ~XaQuorvsIndicator() override;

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
    // Decimal integers (the integer kinds in radix Decimal, and kind Text) in
    // groups of three with the group separator of the user's regional
    // settings; default off.
    bool digitGrouping() const;
    // Whether the numbers start with their radix: "dec : ", "hex : " or
    // "bit : " (default), or only the number ("12.5 V"). Text given by
    // setText is shown as it is either way.
    bool isPrefixVisible() const;
    // The line shown, with the unit suffix; empty after reset().
    QString text() const;
    // The line shown, without the unit suffix; an SI prefix stays.
    QString displayedValue() const;

    // Drawings a second at most; 0 draws every value.
    int maximumRefreshRate() const;
    void setMaximumRefreshRate(int rate);
    // Milliseconds without a value after which the readout shows that its
    // value is stale; 0 never does.
    int staleTimeout() const;
    void setStaleTimeout(int milliseconds);
    bool isStale() const;
    bool isConnected() const;
    // Values beyond a limit (strictly above the high one, strictly below the
    // low one) are shown in the alarm colours with a marker; NaN is no limit.
    double lowLimit() const;
    void setLowLimit(double limit);
    double highLimit() const;
    void setHighLimit(double limit);
    QColor alarmTextColor() const;
    void setAlarmTextColor(const QColor &color);
    QColor alarmBackgroundColor() const;
    void setAlarmBackgroundColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The floating-point display of an extended value; on platforms whose
    // long double is wider than 80 bits it is rounded to 80 bits first.
    // Any thread.
    void setValue(long double value);
    // The floating-point display of an 80-bit value given as its bits, the
    // same on every platform. Any thread.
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

public Q_SLOTS:
    void setUnits(const QString &units);
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setFrameStyle(XaQuorvsIndicator::FrameStyle style);
    void setRadix(XaQuorvsIndicator::Radix radix);
    void setKind(XaQuorvsIndicator::Kind kind);
    void setNotation(XaQuorvsIndicator::Notation notation);
    // Clamped to 0 to 18.
    void setDecimals(int decimals);
    // Clamped to 1 to 18.
    void setSignificantFigures(int figures);
    void setDigitGrouping(bool grouping);
    void setPrefixVisible(bool visible);

    // An integer in the display of kind() and radix(). Any thread.
    void setValue(qint64 value);
    // The floating-point display, whatever kind() is. Any thread.
    void setValue(double value);
    // A line of text, shown as it is with the unit suffix. Any thread.
    void setText(const QString &text);
    // Back to an empty line at the minimum size.
    void reset();
    // While disconnected the readout shows that its value is not live; the
    // next value connects it again.
    void setConnected(bool connected);
    void clearLimits();

Q_SIGNALS:
    void unitsChanged(const QString &units);
    void textColorChanged(const QColor &color);
    void backgroundColorChanged(const QColor &color);
    void frameStyleChanged(XaQuorvsIndicator::FrameStyle style);
    void radixChanged(XaQuorvsIndicator::Radix radix);
    void kindChanged(XaQuorvsIndicator::Kind kind);
    void notationChanged(XaQuorvsIndicator::Notation notation);
    void decimalsChanged(int decimals);
    void significantFiguresChanged(int figures);
    void digitGroupingChanged(bool grouping);
    void prefixVisibleChanged(bool visible);
    void textChanged(const QString &text);
    void displayedValueChanged(const QString &value);
    // The user picked a colour from the context menu.
    void colorsChanged();
    void maximumRefreshRateChanged(int rate);
    void staleTimeoutChanged(int milliseconds);
    void staleChanged(bool stale);
    void connectedChanged(bool connected);
    void lowLimitChanged(double limit);
    void highLimitChanged(double limit);
    void alarmTextColorChanged(const QColor &color);
    void alarmBackgroundColorChanged(const QColor &color);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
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
