// SPDX-License-Identifier: MIT
/// \file
/// The readout as a Qt Quick item: XaQuorvsQuickIndicator, the QML type
/// Indicator of the module XaQuorvs.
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
#include "XaQuorvsReadoutTypes.h"
#include "xaquorvs_quick_export.h"

class XaQuorvsQuickIndicatorPrivate;

/// The one-line readout as a Qt Quick item: the QML type Indicator of the
/// module XaQuorvs (`import XaQuorvs`). The same readout as the widget
/// XaQuorvsIndicator, with the same properties, texts and picture: a value and
/// a unit suffix in its font, on a coloured picture with an optional 3D
/// frame. The picture grows to fit the widest line shown since the last
/// reset() and is never scaled; implicitWidth and implicitHeight are its size.
///
/// Threads: setValue (every overload but the QVariant one) and setText may be
/// called from any thread, at any rate; setValue(QVariant) too, except with an
/// empty variant, which resets the readout and belongs to the GUI thread. The
/// item keeps only the latest value and draws at most maximumRefreshRate
/// times a second; a value given on the GUI thread changes text,
/// displayedValue and the implicit size at once, a value given on another
/// thread within one refresh period. The caller must not delete the item
/// while another thread is inside one of these calls. Everything else belongs
/// to the GUI thread.
///
/// The picture is drawn as the scene graph prepares a frame, and only while
/// the item can be seen: an item that is not visible, or outside the window
/// or the viewport of a Flickable, keeps text current and draws when it
/// comes into view.
///
/// In QML:
///
///     import XaQuorvs
///
///     Indicator {
///         units: "V"
///         value: sensor.voltage
///     }
class XAQUORVS_QUICK_EXPORT XaQuorvsQuickIndicator : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Indicator)
    /// The binding target for values: see setValue(const QVariant &).
    Q_PROPERTY(QVariant value READ value WRITE setValue RESET reset NOTIFY valueChanged)
    /// The unit suffix, shown after the value with one blank between them; empty
    /// by default.
    Q_PROPERTY(QString units READ units WRITE setUnits NOTIFY unitsChanged)
    /// The colour of the text.
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    /// The colour of the picture behind the text.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                   backgroundColorChanged)
    /// The 3D frame around the picture; Sunken by default.
    Q_PROPERTY(FrameStyle frameStyle READ frameStyle WRITE setFrameStyle NOTIFY frameStyleChanged)
    /// The radix of the integer displays; Decimal by default.
    Q_PROPERTY(Radix radix READ radix WRITE setRadix NOTIFY radixChanged)
    /// How a whole number is shown; Int64 by default.
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    /// How the floating-point display writes its number; General by default.
    Q_PROPERTY(Notation notation READ notation WRITE setNotation NOTIFY notationChanged)
    /// Decimals of the Fixed notation, 0 to 18; default 2.
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    /// Figures of the Scientific, Engineering and SiPrefix notations, 1 to 18;
    /// default 3.
    Q_PROPERTY(int significantFigures READ significantFigures WRITE setSignificantFigures NOTIFY
                   significantFiguresChanged)
    /// Decimal integers in groups of three with the locale's group separator;
    /// default off.
    Q_PROPERTY(
        bool digitGrouping READ digitGrouping WRITE setDigitGrouping NOTIFY digitGroupingChanged)
    /// Whether the numbers start with their radix ("dec : "); default on.
    Q_PROPERTY(
        bool prefixVisible READ isPrefixVisible WRITE setPrefixVisible NOTIFY prefixVisibleChanged)
    /// The line shown, with the unit suffix; empty after reset().
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    /// The line shown, without the unit suffix; an SI prefix stays.
    Q_PROPERTY(QString displayedValue READ displayedValue NOTIFY displayedValueChanged)
    /// Drawings a second at most (default 30); 0 draws every value.
    Q_PROPERTY(int maximumRefreshRate READ maximumRefreshRate WRITE setMaximumRefreshRate NOTIFY
                   maximumRefreshRateChanged)
    /// Milliseconds without a value after which the readout shows that its value
    /// is stale; 0 (the default) never does.
    Q_PROPERTY(int staleTimeout READ staleTimeout WRITE setStaleTimeout NOTIFY staleTimeoutChanged)
    /// Whether the readout shows that its value is stale: no value came for
    /// staleTimeout milliseconds. The next value ends it.
    Q_PROPERTY(bool stale READ isStale NOTIFY staleChanged)
    /// Whether the value is live (the default). While disconnected the readout
    /// shows that its value is not live; the next value connects it again.
    Q_PROPERTY(bool connected READ isConnected WRITE setConnected NOTIFY connectedChanged)
    /// Values strictly below it are shown in the alarm colours with a marker;
    /// NaN, the default, is no limit.
    Q_PROPERTY(double lowLimit READ lowLimit WRITE setLowLimit NOTIFY lowLimitChanged)
    /// Values strictly above it are shown in the alarm colours with a marker;
    /// NaN, the default, is no limit.
    Q_PROPERTY(double highLimit READ highLimit WRITE setHighLimit NOTIFY highLimitChanged)
    /// The colour of the text of a value beyond a limit.
    Q_PROPERTY(QColor alarmTextColor READ alarmTextColor WRITE setAlarmTextColor NOTIFY
                   alarmTextColorChanged)
    /// The colour of the picture behind a value beyond a limit.
    Q_PROPERTY(QColor alarmBackgroundColor READ alarmBackgroundColor WRITE setAlarmBackgroundColor
                   NOTIFY alarmBackgroundColorChanged)
    /// The font the readout draws in; by default Tahoma, 14 points. Its size
    /// is drawn in whole pixels at the screen's density.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    /// The address of the channel the readout shows (XaQuorvsChannel), e.g.
    /// "sim://sine?period=2" or "local://pump/pressure"; empty (the default)
    /// for none. Its values come as values from another thread do; its
    /// connection sets connected, and its error shows as disconnected, and in the
    /// accessible description, while the last value stays.
    /// A value given with setValue while a channel is set shows until the
    /// channel's next value. Another address binds to that channel; an empty
    /// one unbinds and keeps the last value shown.
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY channelChanged)

public:
    // A fixed underlying type: QML may write any int, which the setters
    // check.
    /// The 3D frame around the picture.
    enum FrameStyle : int {
        NoFrame = int(XaQuorvs::FrameStyle::None),    ///< No frame.
        Raised = int(XaQuorvs::FrameStyle::Raised),   ///< White top-left, black bottom-right.
        Sunken = int(XaQuorvs::FrameStyle::Sunken)    ///< Black top-left, white bottom-right.
    };
    Q_ENUM(FrameStyle)
    /// The radix of the integer displays.
    enum Radix : int {
        Decimal = int(XaQuorvs::Radix::Decimal),   ///< "dec : 255"
        Hexadecimal = int(
            XaQuorvs::Radix::Hexadecimal),   ///< "hex : FF", as many figures as the kind's width
        Bits = int(XaQuorvs::Radix::
                       Bits)   ///< "bit : 1111 1111 ", the hexadecimal figures as groups of 4 bits
    };
    Q_ENUM(Radix)
    /// How a whole number is shown: plain decimal text, one of the
    /// range-tested integer types, or the floating-point display. A value
    /// outside the type's range shows "out range".
    enum Kind : int {
        Text = int(XaQuorvs::Kind::Text),           ///< Plain decimal text, without a radix.
        Byte = int(XaQuorvs::Kind::Byte),           ///< 8 bits unsigned, 0 to 255.
        Word = int(XaQuorvs::Kind::Word),           ///< 16 bits unsigned, 0 to 65535.
        LongWord = int(XaQuorvs::Kind::LongWord),   ///< 32 bits unsigned, 0 to 4294967295.
        Integer = int(XaQuorvs::Kind::Integer),     ///< 32 bits signed, -2147483647 to 2147483647.
        Int64 = int(XaQuorvs::Kind::Int64),         ///< 64 bits signed, the whole range of qint64.
        Extended = int(XaQuorvs::Kind::Extended)    ///< The floating-point display.
    };
    Q_ENUM(Kind)
    /// How the floating-point display writes its number, as on the widget:
    /// the general format, a fixed number of decimals, or significantFigures
    /// figures in the scientific, engineering or SI-prefix form.
    enum Notation : int {
        General = int(
            XaQuorvs::Notation::General),   ///< Up to 15 significant figures, fixed or scientific.
        Fixed = int(XaQuorvs::Notation::Fixed),   ///< decimals figures after the decimal separator.
        Scientific = int(
            XaQuorvs::Notation::Scientific),   ///< significantFigures figures and an exponent.
        Engineering = int(
            XaQuorvs::Notation::
                Engineering),   ///< significantFigures figures and an exponent that is a multiple of three.
        SiPrefix = int(
            XaQuorvs::Notation::
                SiPrefix)   ///< As Engineering, with an SI prefix from p to T joined to the unit suffix.
    };
    Q_ENUM(Notation)

    /// An empty readout at the minimum size.
    explicit XaQuorvsQuickIndicator(QQuickItem *parent = nullptr);
    /// Destroys the item; no other thread may be inside setValue or setText.
    ~XaQuorvsQuickIndicator() override;

    /// The value last given through setValue(QVariant), which the value
    /// property writes; undefined after reset().
    QVariant value() const;
    /// The unit suffix (property units).
    QString units() const;
    /// The text colour (property textColor).
    QColor textColor() const;
    /// The background colour (property backgroundColor).
    QColor backgroundColor() const;
    /// The frame style (property frameStyle).
    FrameStyle frameStyle() const;
    /// The radix of the integer displays (property radix).
    Radix radix() const;
    /// How a whole number is shown (property kind).
    Kind kind() const;
    /// How the floating-point display writes its number (property notation).
    Notation notation() const;
    /// Decimals of the Fixed notation, 0 to 18; default 2.
    int decimals() const;
    /// Figures of the Scientific, Engineering and SiPrefix notations, 1 to
    /// 18; default 3.
    int significantFigures() const;
    /// Decimal integers in groups of three with the locale's group
    /// separator; default off.
    bool digitGrouping() const;
    /// Whether the numbers start with their radix: "dec : ", "hex : " or
    /// "bit : " (default), or only the number ("12.5 V"). Text given by
    /// setText is shown as it is either way.
    bool isPrefixVisible() const;
    /// The line shown, with the unit suffix; empty after reset().
    QString text() const;
    /// The line shown, without the unit suffix; an SI prefix stays.
    QString displayedValue() const;
    /// Drawings a second at most (default 30); 0 draws every value.
    int maximumRefreshRate() const;
    /// Milliseconds without a value after which the readout shows that its
    /// value is stale; 0 (the default) never does.
    int staleTimeout() const;
    /// Whether the readout shows that its value is stale (property stale).
    bool isStale() const;
    /// Whether the value is live (property connected).
    bool isConnected() const;
    /// Beyond a limit (strictly above the high one, strictly below the low
    /// one) the readout shows the alarm colours and a marker; NaN, the
    /// default, is no limit.
    double lowLimit() const;
    /// The high limit (property highLimit); NaN is no limit.
    double highLimit() const;
    /// The text colour of a value beyond a limit (property alarmTextColor).
    QColor alarmTextColor() const;
    /// The background colour of a value beyond a limit (property
    /// alarmBackgroundColor).
    QColor alarmBackgroundColor() const;
    /// The font the readout draws in; by default Tahoma, 14 points.
    QFont font() const;
    /// The address of the channel shown (property channel); empty for none.
    QString channel() const;

    /// Sets the unit suffix; the value shown is shown again with it.
    void setUnits(const QString &units);
    /// Sets the text colour.
    void setTextColor(const QColor &color);
    /// Sets the background colour.
    void setBackgroundColor(const QColor &color);
    /// Sets the frame style.
    void setFrameStyle(FrameStyle style);
    /// Sets the radix of the integer displays.
    void setRadix(Radix radix);
    /// Sets how a whole number is shown.
    void setKind(Kind kind);
    /// Sets how the floating-point display writes its number.
    void setNotation(Notation notation);
    /// Clamped to 0 to 18.
    void setDecimals(int decimals);
    /// Clamped to 1 to 18.
    void setSignificantFigures(int figures);
    /// Decimal integers in groups of three, or not.
    void setDigitGrouping(bool grouping);
    /// Shows the numbers with their radix ("dec : "), or only the number.
    void setPrefixVisible(bool visible);
    /// Sets the drawings a second at most; 0 draws every value, a negative
    /// rate counts as 0.
    void setMaximumRefreshRate(int rate);
    /// Sets the stale timeout and starts it afresh; 0 (or less) turns it off.
    void setStaleTimeout(int milliseconds);
    /// Sets the low limit; NaN is no limit.
    void setLowLimit(double limit);
    /// Sets the high limit; NaN is no limit.
    void setHighLimit(double limit);
    /// Sets the text colour of a value beyond a limit.
    void setAlarmTextColor(const QColor &color);
    /// Sets the background colour of a value beyond a limit.
    void setAlarmBackgroundColor(const QColor &color);
    /// Sets the drawing font; the line is shown again in it and the picture
    /// sized afresh.
    void setFont(const QFont &font);
    /// Shows the channel at address; an empty address shows none and keeps
    /// the last value (property channel).
    void setChannel(const QString &address);

    /// An integer in the display of kind() and radix(). Any thread.
    void setValue(qint64 value);
    /// The floating-point display, whatever kind() is. Any thread.
    void setValue(double value);
    /// The floating-point display of an extended value; on platforms whose
    /// long double is wider than 80 bits it is rounded to 80 bits first.
    /// Any thread.
    void setValue(long double value);
    /// The floating-point display of an 80-bit value given as its bits.
    /// Any thread.
    void setValue(const XaQuorvsExtended &value);
    /// Any other integer type goes to setValue(qint64); unsigned 64-bit values
    /// above the qint64 range are shown as out of range. Any thread.
    template <typename T,
              std::enable_if_t<
                  std::is_integral_v<T> && !std::is_same_v<T, qint64> && !std::is_same_v<T, bool>,
                  int> = 0>
    void setValue(T value)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64))
            setUnsignedValue(quint64(value));
        else
            setValue(qint64(value));
    }

    /// A value as QML gives it, and the value property's rule: a whole number
    /// (an integer, or a floating-point number without a fraction within the
    /// 64-bit range) goes to setValue(qint64), any other number to
    /// setValue(double), a string (or anything else with a text form) to
    /// setText; undefined or null resets. The value property is what was
    /// last given here (or bound to it).
    Q_INVOKABLE void setValue(const QVariant &value);
    /// A line of text, shown as it is with the unit suffix. Any thread.
    Q_INVOKABLE void setText(const QString &text);
    /// Back to an empty line at the minimum size; the value property becomes
    /// undefined.
    Q_INVOKABLE void reset();
    /// While disconnected the readout shows that its value is not live; the
    /// next value connects it again.
    Q_INVOKABLE void setConnected(bool connected);
    /// Sets both limits to NaN: no limit.
    Q_INVOKABLE void clearLimits();
    /// The line shown, with its suffix, to the clipboard (also Ctrl+C while
    /// the item has the active focus).
    Q_INVOKABLE void copy() const;

Q_SIGNALS:
    /// The value property changed: another value through setValue(QVariant),
    /// or undefined after reset().
    void valueChanged();
    /// The unit suffix changed.
    void unitsChanged(const QString &units);
    /// The text colour changed.
    void textColorChanged(const QColor &color);
    /// The background colour changed.
    void backgroundColorChanged(const QColor &color);
    /// The frame style changed.
    void frameStyleChanged(XaQuorvsQuickIndicator::FrameStyle style);
    /// The radix changed.
    void radixChanged(XaQuorvsQuickIndicator::Radix radix);
    /// The kind changed.
    void kindChanged(XaQuorvsQuickIndicator::Kind kind);
    /// The notation changed.
    void notationChanged(XaQuorvsQuickIndicator::Notation notation);
    /// The decimals of the Fixed notation changed.
    void decimalsChanged(int decimals);
    /// The figures of the scientific forms changed.
    void significantFiguresChanged(int figures);
    /// Digit grouping was turned on or off.
    void digitGroupingChanged(bool grouping);
    /// The radix prefix was shown or hidden.
    void prefixVisibleChanged(bool visible);
    /// The line shown changed.
    void textChanged(const QString &text);
    /// The line shown without its suffix changed.
    void displayedValueChanged(const QString &value);
    /// The maximum refresh rate changed.
    void maximumRefreshRateChanged(int rate);
    /// The stale timeout changed.
    void staleTimeoutChanged(int milliseconds);
    /// The value became stale, or a new value ended that.
    void staleChanged(bool stale);
    /// The readout was disconnected, or connected again.
    void connectedChanged(bool connected);
    /// The low limit changed.
    void lowLimitChanged(double limit);
    /// The high limit changed.
    void highLimitChanged(double limit);
    /// The alarm text colour changed.
    void alarmTextColorChanged(const QColor &color);
    /// The alarm background colour changed.
    void alarmBackgroundColorChanged(const QColor &color);
    /// The drawing font changed.
    void fontChanged(const QFont &font);
    /// The channel shown changed.
    void channelChanged(const QString &address);

protected:
    /// Draws the picture that waits, on the GUI thread as the scene graph
    /// prepares a frame, where the item is shown in its window; a hidden
    /// item draws nothing (its text stays current) until it is shown.
    void updatePolish() override;
    /// Shows the picture; runs on the render thread while the GUI thread
    /// waits, and passes the pixels on only when the picture was drawn anew.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    /// Another window, or a screen of another density: the same picture at
    /// the new number of device pixels.
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    /// Makes the item known to screen readers once QML has set it up.
    void componentComplete() override;
    /// Ctrl+C (the platform's copy key) copies the line shown.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUnsignedValue(quint64 value);

    friend class XaQuorvsQuickIndicatorPrivate;
    std::unique_ptr<XaQuorvsQuickIndicatorPrivate> d;
    Q_DISABLE_COPY_MOVE(XaQuorvsQuickIndicator)
};
