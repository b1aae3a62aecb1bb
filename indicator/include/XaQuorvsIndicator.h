// SPDX-License-Identifier: MIT
/// \file
/// The readout widget XaQuorvsIndicator.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>
#include <type_traits>

#include "XaQuorvsExtended.h"
#include "XaQuorvsReadoutTypes.h"
#include "xaquorvs_export.h"

class XaQuorvsIndicatorPrivate;

/// A one-line readout widget: a value and a unit suffix in one font, on a
/// coloured picture with an optional 3D frame. The picture grows to fit the
/// widest line shown since the last reset() and is never scaled; the user can
/// recolour it and copy its line from its context menu.
///
/// Font: the readout draws in its font(). What a font set on it or on its
/// parents, or a style sheet, sets (family, size, weight...) applies over its
/// own default, a 14-point drawing font; a readout whose font nobody set
/// draws in that default, whatever the application's font. A new font shows
/// the line again in it and sizes the picture afresh; the margins, the
/// minimum size and the state markers scale with the font's height.
///
/// Accessibility: the accessible name is the one the application gives
/// (setAccessibleName) or the text of a QLabel whose buddy the readout is;
/// the line shown is the accessible value and text. Only a readout with
/// neither is named by its line.
///
/// Language: the context menu and the spoken states are in the language of
/// the user interface where the library has a catalogue for it (English
/// otherwise); the numbers' texts ("dec : ", "out range", "INF"...) are never
/// translated.
///
/// Threads: setValue (every overload) and setText may be called from any
/// thread, at any rate. The widget keeps only the latest value and draws at
/// most maximumRefreshRate times a second; a value given on the GUI thread
/// changes text(), displayedValue() and sizeHint() at once, a value given on
/// another thread within one refresh period. The caller must not delete the
/// widget while another thread is inside one of these calls: threads that
/// may outlive the widget write a channel (XaQuorvsChannel) instead, which
/// the widget shows through its property channel. Everything else belongs
/// to the GUI thread.
class XAQUORVS_EXPORT XaQuorvsIndicator : public QWidget
{
    Q_OBJECT
    /// The unit suffix, shown after the value with one blank between them; empty
    /// by default.
    Q_PROPERTY(QString units READ units WRITE setUnits NOTIFY unitsChanged)
    /// The colour of the text; the user may also pick it from the context menu.
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    /// The colour of the picture behind the text; the user may also pick it from
    /// the context menu.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                   backgroundColorChanged)
    /// The 3D frame around the picture; Sunken by default.
    Q_PROPERTY(FrameStyle frameStyle READ frameStyle WRITE setFrameStyle NOTIFY frameStyleChanged)
    /// The radix of the integer displays; Decimal by default.
    Q_PROPERTY(Radix radix READ radix WRITE setRadix NOTIFY radixChanged)
    /// How setValue(qint64) shows an integer; Int64 by default.
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    /// How the floating-point display writes its number; General by default.
    Q_PROPERTY(Notation notation READ notation WRITE setNotation NOTIFY notationChanged)
    /// Decimals of the Fixed notation, 0 to 18; default 2.
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
    /// Figures of the Scientific, Engineering and SiPrefix notations, 1 to 18;
    /// default 3.
    Q_PROPERTY(int significantFigures READ significantFigures WRITE setSignificantFigures NOTIFY
                   significantFiguresChanged)
    /// Decimal integers in groups of three with the user's group separator;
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
    /// The address of the channel the readout shows (XaQuorvsChannel), e.g.
    /// "sim://sine?period=2" or "local://pump/pressure"; empty (the default)
    /// for none. Its values come as values from another thread do; its
    /// connection sets connected, and its error shows as disconnected, in the
    /// accessible description and in the tooltip, while the last value stays.
    /// A value given with setValue while a channel is set shows until the
    /// channel's next value. Another address binds to that channel; an empty
    /// one unbinds and keeps the last value shown.
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY channelChanged)

public:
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
    /// How setValue(qint64) shows an integer: plain decimal text, one of the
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
    /// How the floating-point display writes its number: the general format
    /// (up to 15 significant figures, fixed or scientific), a fixed number of
    /// decimals, or significantFigures figures in the scientific form, the
    /// engineering form (exponents that are multiples of three), or the
    /// engineering form with an SI prefix from p to T joined to the unit
    /// suffix ("dec : 12.5 mV"), beyond them with the exponent. Each is the
    /// exact value rounded once, to nearest with ties to even.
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
    explicit XaQuorvsIndicator(QWidget *parent = nullptr);
    /// Destroys the readout; no other thread may be inside setValue or
    /// setText.
    ~XaQuorvsIndicator() override;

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
    /// How an integer is shown (property kind).
    Kind kind() const;
    /// How the floating-point display writes its number (property notation).
    Notation notation() const;
    /// Decimals of the Fixed notation, 0 to 18; default 2.
    int decimals() const;
    /// Figures of the Scientific, Engineering and SiPrefix notations, 1 to
    /// 18; default 3.
    int significantFigures() const;
    /// Decimal integers (the integer kinds in radix Decimal, and kind Text) in
    /// groups of three with the group separator of the user's regional
    /// settings; default off.
    bool digitGrouping() const;
    /// Whether the numbers start with their radix: "dec : ", "hex : " or
    /// "bit : " (default), or only the number ("12.5 V"). Text given by
    /// setText is shown as it is either way.
    bool isPrefixVisible() const;
    /// The line shown, with the unit suffix; empty after reset().
    QString text() const;
    /// The line shown, without the unit suffix; an SI prefix stays.
    QString displayedValue() const;

    /// Drawings a second at most; 0 draws every value.
    int maximumRefreshRate() const;
    /// Sets the drawings a second at most; 0 draws every value, a negative
    /// rate counts as 0.
    void setMaximumRefreshRate(int rate);
    /// Milliseconds without a value after which the readout shows that its
    /// value is stale; 0 never does.
    int staleTimeout() const;
    /// Sets the stale timeout and starts it afresh; 0 (or less) turns it off.
    void setStaleTimeout(int milliseconds);
    /// Whether the readout shows that its value is stale (property stale).
    bool isStale() const;
    /// Whether the value is live (property connected).
    bool isConnected() const;
    /// Values beyond a limit (strictly above the high one, strictly below the
    /// low one) are shown in the alarm colours with a marker; NaN is no limit.
    double lowLimit() const;
    /// Sets the low limit; NaN is no limit.
    void setLowLimit(double limit);
    /// The high limit (property highLimit); NaN is no limit.
    double highLimit() const;
    /// Sets the high limit; NaN is no limit.
    void setHighLimit(double limit);
    /// The text colour of a value beyond a limit (property alarmTextColor).
    QColor alarmTextColor() const;
    /// Sets the text colour of a value beyond a limit.
    void setAlarmTextColor(const QColor &color);
    /// The background colour of a value beyond a limit (property
    /// alarmBackgroundColor).
    QColor alarmBackgroundColor() const;
    /// The address of the channel shown (property channel); empty for none.
    QString channel() const;
    /// Sets the background colour of a value beyond a limit.
    void setAlarmBackgroundColor(const QColor &color);

    /// The size of the picture: a layout gives the readout exactly that.
    QSize sizeHint() const override;
    /// The size of the picture, as sizeHint().
    QSize minimumSizeHint() const override;

    /// The floating-point display of an extended value; on platforms whose
    /// long double is wider than 80 bits it is rounded to 80 bits first.
    /// Any thread.
    void setValue(long double value);
    /// The floating-point display of an 80-bit value given as its bits, the
    /// same on every platform. Any thread.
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

public Q_SLOTS:
    /// Sets the unit suffix; the value shown is shown again with it.
    void setUnits(const QString &units);
    /// Sets the text colour.
    void setTextColor(const QColor &color);
    /// Sets the background colour.
    void setBackgroundColor(const QColor &color);
    /// Sets the frame style.
    void setFrameStyle(XaQuorvsIndicator::FrameStyle style);
    /// Sets the radix of the integer displays.
    void setRadix(XaQuorvsIndicator::Radix radix);
    /// Sets how setValue(qint64) shows an integer.
    void setKind(XaQuorvsIndicator::Kind kind);
    /// Sets how the floating-point display writes its number.
    void setNotation(XaQuorvsIndicator::Notation notation);
    /// Clamped to 0 to 18.
    void setDecimals(int decimals);
    /// Clamped to 1 to 18.
    void setSignificantFigures(int figures);
    /// Decimal integers in groups of three, or not.
    void setDigitGrouping(bool grouping);
    /// Shows the numbers with their radix ("dec : "), or only the number.
    void setPrefixVisible(bool visible);

    /// An integer in the display of kind() and radix(). Any thread.
    void setValue(qint64 value);
    /// The floating-point display, whatever kind() is. Any thread.
    void setValue(double value);
    /// A line of text, shown as it is with the unit suffix. Any thread.
    void setText(const QString &text);
    /// Back to an empty line at the minimum size.
    void reset();
    /// While disconnected the readout shows that its value is not live; the
    /// next value connects it again.
    void setConnected(bool connected);
    /// Sets both limits to NaN: no limit.
    void clearLimits();
    /// Shows the channel at address; an empty address shows none and keeps
    /// the last value (property channel).
    void setChannel(const QString &address);

Q_SIGNALS:
    /// The unit suffix changed.
    void unitsChanged(const QString &units);
    /// The text colour changed, by a call or from the context menu.
    void textColorChanged(const QColor &color);
    /// The background colour changed, by a call or from the context menu.
    void backgroundColorChanged(const QColor &color);
    /// The frame style changed.
    void frameStyleChanged(XaQuorvsIndicator::FrameStyle style);
    /// The radix changed.
    void radixChanged(XaQuorvsIndicator::Radix radix);
    /// The kind changed.
    void kindChanged(XaQuorvsIndicator::Kind kind);
    /// The notation changed.
    void notationChanged(XaQuorvsIndicator::Notation notation);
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
    /// The user picked a colour from the context menu.
    void colorsChanged();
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
    /// The channel shown changed.
    void channelChanged(const QString &address);

protected:
    /// Takes the density of a new screen, keeps the picture opaque on a
    /// resize, and gives a readout on a channel the channel's address and
    /// state as its tooltip, unless it has a tooltip of its own.
    bool event(QEvent *event) override;
    /// A new font shows the line again in it; a new language translates the
    /// context menu.
    void changeEvent(QEvent *event) override;
    /// Draws the picture, unscaled, and the focus frame inside it.
    void paintEvent(QPaintEvent *event) override;
    /// Shows the focus frame.
    void focusInEvent(QFocusEvent *event) override;
    /// Hides the focus frame.
    void focusOutEvent(QFocusEvent *event) override;
    /// Opens the context menu: colours and copy.
    void contextMenuEvent(QContextMenuEvent *event) override;
    /// The context-menu key and Shift+F10 open the context menu at the
    /// picture's top-left corner.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUnsignedValue(quint64 value);

    friend class XaQuorvsIndicatorPrivate;
    std::unique_ptr<XaQuorvsIndicatorPrivate> d;
    Q_DISABLE_COPY_MOVE(XaQuorvsIndicator)
};
