// SPDX-License-Identifier: MIT
import QtQuick
import QtTest
import XaQuorvs
import XaQuorvsTest

Item {
    id: root
    width: 600
    height: 200

    // What the value property of `bound` is bound to.
    property var source

    Component {
        id: readoutComponent
        Indicator {}
    }
    Component {
        id: boundComponent
        Indicator { value: root.source; maximumRefreshRate: 0 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Indicator"
        when: windowShown

        function create(properties) {
            return createTemporaryObject(readoutComponent, root, properties || {})
        }
        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function test_defaults() {
            var r = create()
            compare(r.units, "")
            compare(r.textColor, Qt.rgba(0, 1, 1, 1))
            compare(r.backgroundColor, Qt.rgba(90 / 255, 120 / 255, 150 / 255, 1))
            compare(r.frameStyle, Indicator.Sunken)
            compare(r.radix, Indicator.Decimal)
            compare(r.kind, Indicator.Int64)
            compare(r.notation, Indicator.General)
            compare(r.decimals, 2)
            compare(r.significantFigures, 3)
            compare(r.digitGrouping, false)
            compare(r.prefixVisible, true)
            compare(r.maximumRefreshRate, 30)
            compare(r.staleTimeout, 0)
            compare(r.stale, false)
            compare(r.connected, true)
            verify(isNaN(r.lowLimit))
            verify(isNaN(r.highLimit))
            compare(r.alarmTextColor, Qt.rgba(1, 1, 0, 1))
            compare(r.alarmBackgroundColor, Qt.rgba(160 / 255, 0, 0, 1))
            compare(r.font.family, "Tahoma")
            compare(r.font.pointSize, 14)
            compare(r.channel, "")
            compare(r.text, "")
            compare(r.displayedValue, "")
            compare(r.value, undefined)
            verify(r.activeFocusOnTab)
            // The minimum picture, and the item at its size.
            verify(r.implicitWidth > 0 && r.implicitHeight > 0)
            compare(r.width, r.implicitWidth)
            compare(r.height, r.implicitHeight)
        }

        // Each writable property: the new value, its signal once, and no
        // signal for the same value again; clamped values as clamped.
        function test_property_data() {
            return [
                { tag: "units", value: "mV" },
                { tag: "textColor", value: "#ff0000" },
                { tag: "backgroundColor", value: "#102030" },
                { tag: "frameStyle", value: Indicator.Raised },
                { tag: "radix", value: Indicator.Bits },
                { tag: "kind", value: Indicator.Word },
                { tag: "notation", value: Indicator.SiPrefix },
                { tag: "decimals", value: 7 },
                { tag: "decimals clamped", property: "decimals", value: 40, expected: 18 },
                { tag: "significantFigures", value: 5 },
                { tag: "significantFigures clamped", property: "significantFigures", value: 0, expected: 1 },
                { tag: "digitGrouping", value: true },
                { tag: "prefixVisible", value: false },
                { tag: "maximumRefreshRate", value: 60 },
                { tag: "maximumRefreshRate clamped", property: "maximumRefreshRate", value: -5, expected: 0 },
                { tag: "staleTimeout", value: 250 },
                { tag: "connected", value: false },
                { tag: "lowLimit", value: -1.5 },
                { tag: "highLimit", value: 1e6 },
                { tag: "alarmTextColor", value: "#00ff00" },
                { tag: "alarmBackgroundColor", value: "#000080" },
            ]
        }
        function test_property(data) {
            var name = data.property || data.tag
            var r = create()
            var changes = spy(r, name + "Changed")
            r[name] = data.value
            var expected = data.expected === undefined ? data.value : data.expected
            if (typeof expected === "string" && expected[0] === "#")
                verify(Qt.colorEqual(r[name], expected), String(r[name]))
            else
                compare(r[name], expected)
            compare(changes.count, 1)
            r[name] = data.value
            compare(changes.count, 1)
        }

        // An enum value outside the range changes nothing.
        function test_enumOutOfRange() {
            var r = create({ kind: Indicator.Word, radix: Indicator.Hexadecimal })
            r.kind = 42
            r.radix = 7
            r.frameStyle = -1
            compare(r.kind, Indicator.Word)
            compare(r.radix, Indicator.Hexadecimal)
            compare(r.frameStyle, Indicator.Sunken)
        }

        // A channel by address: its values show, another address rebinds,
        // an empty one keeps the last value; a bad address shows as
        // disconnected.
        function test_channel() {
            var r = create({ maximumRefreshRate: 0 })
            var changes = spy(r, "channelChanged")
            r.channel = "sim://counter?rate=50&type=uint16"
            compare(changes.count, 1)
            tryVerify(function() { return r.text.indexOf("dec : ") === 0 }, 2000)
            var first = r.text
            tryVerify(function() { return r.text !== first }, 2000)
            verify(r.connected)
            r.channel = ""
            var kept = r.text
            wait(100)
            compare(r.text, kept)
            compare(changes.count, 2)
            r.channel = "nosuch://x"
            verify(!r.connected)
            compare(r.text, kept)
        }

        function test_font() {
            var r = create()
            var changes = spy(r, "fontChanged")
            var before = r.implicitHeight
            r.font = Qt.font({ family: "DejaVu Sans", pixelSize: 40 })
            compare(changes.count, 1)
            compare(r.font.pixelSize, 40)
            verify(r.implicitHeight > before)
        }

        // The value property as a binding target, by the type of the value.
        function test_value_data() {
            return [
                { tag: "whole number by kind", kind: Indicator.Byte, radix: Indicator.Hexadecimal,
                  value: 255, text: "hex : FF" },
                { tag: "whole number out of range", kind: Indicator.Byte, value: 256, text: "out range" },
                { tag: "whole number as text", kind: Indicator.Text, value: -12, text: "-12" },
                { tag: "whole double", kind: Indicator.Word, value: 4.0, text: "dec : 4" },
                { tag: "fraction", kind: Indicator.Word, value: 2.5, text: "dec : 2.5" },
                { tag: "beyond 64 bits", kind: Indicator.Int64, value: 1e19, text: "dec : 1E19" },
                { tag: "not a number", kind: Indicator.Int64, value: NaN, text: "dec : NAN" },
                { tag: "string", kind: Indicator.Word, value: "OFF", text: "OFF" },
                { tag: "without prefix", kind: Indicator.Word, prefixVisible: false, value: 2.5,
                  text: "2.5" },
            ]
        }
        function test_value(data) {
            root.source = undefined
            var r = createTemporaryObject(boundComponent, root, { kind: data.kind, radix: data.radix || 0,
                                          prefixVisible: data.prefixVisible !== false })
            var valueChanges = spy(r, "valueChanged")
            root.source = data.value
            compare(r.text, data.text)
            compare(valueChanges.count, 1)
            if (typeof data.value === "number" && isNaN(data.value))
                verify(isNaN(r.value))
            else
                compare(r.value, data.value)
            // The same rule through the invokable.
            r.reset()
            r.setValue(data.value)
            compare(r.text, data.text)
            root.source = undefined
            compare(r.text, "")
            compare(r.value, undefined)
        }

        // A double without a fraction is a whole number; beyond 64 bits it is not.
        function test_wholeDouble() {
            var r = create({ kind: Indicator.Byte, radix: Indicator.Hexadecimal, maximumRefreshRate: 0 })
            Probe.setDoubleValue(r, 255)
            compare(r.text, "hex : FF")
            Probe.setDoubleValue(r, 255.5)
            compare(r.text, "dec : 255.5")
            Probe.setDoubleValue(r, -9223372036854775808)
            compare(r.text, "out range")
            Probe.setDoubleValue(r, 9223372036854775808)
            compare(r.text, "dec : 9.22337203685478E18")
        }

        function test_units() {
            var r = create({ units: "V", maximumRefreshRate: 0 })
            r.setValue(12)
            compare(r.text, "dec : 12 V")
            compare(r.displayedValue, "dec : 12")
            r.setText("ready")
            compare(r.text, "ready V")
        }

        // Grows with the widest line, never shrinks, until reset().
        function test_implicitSize() {
            var r = create({ maximumRefreshRate: 0 })
            var minimum = r.implicitWidth
            var widths = spy(r, "implicitWidthChanged")
            r.setText("a rather long line of text")
            var wide = r.implicitWidth
            verify(wide > minimum)
            compare(widths.count, 1)
            compare(r.width, wide)
            r.setText("short")
            compare(r.implicitWidth, wide)
            compare(widths.count, 1)
            r.reset()
            compare(r.implicitWidth, minimum)
            compare(r.text, "")
        }

        function test_stale() {
            var r = create({ staleTimeout: 50 })
            var changes = spy(r, "staleChanged")
            r.setValue(1)
            tryCompare(r, "stale", true, 2000)
            compare(changes.count, 1)
            verify(Probe.accessibleDescription(r).indexOf("stale") >= 0)
            r.setValue(1)
            compare(r.stale, false)
            compare(changes.count, 2)
        }

        function test_connected() {
            var r = create()
            var changes = spy(r, "connectedChanged")
            r.setConnected(false)
            compare(r.connected, false)
            verify(Probe.accessibleDescription(r).indexOf("disconnected") >= 0)
            r.setValue(3)
            compare(r.connected, true)
            compare(changes.count, 2)
        }

        function test_limits() {
            var r = create({ highLimit: 10, lowLimit: -10, maximumRefreshRate: 0 })
            r.setValue(11)
            verify(Probe.accessibleDescription(r).indexOf("above the high limit 10") >= 0,
                   Probe.accessibleDescription(r))
            r.setValue(-10.5)
            verify(Probe.accessibleDescription(r).indexOf("below the low limit -10") >= 0)
            r.setValue(10)
            compare(Probe.accessibleDescription(r), "")
            r.setValue(11)
            r.clearLimits()
            verify(isNaN(r.highLimit))
            verify(isNaN(r.lowLimit))
            compare(Probe.accessibleDescription(r), "")
        }

        function test_accessibleName() {
            var r = create({ units: "V", maximumRefreshRate: 0 })
            verify(Probe.isStaticText(r))
            verify(Probe.inAccessibleTree(r))
            r.setValue(5)
            compare(Probe.accessibleName(r), "dec : 5 V")
            r.Accessible.name = "Supply"
            compare(Probe.accessibleName(r), "Supply")
            r.Accessible.description = "main rail"
            r.highLimit = 1
            compare(Probe.accessibleDescription(r), "main rail; above the high limit 1")
        }

        function test_copy() {
            var r = create({ units: "V", maximumRefreshRate: 0 })
            r.setValue(7)
            r.copy()
            compare(Probe.clipboard(), "dec : 7 V")
            r.setValue(8)
            r.forceActiveFocus()
            verify(r.activeFocus)
            keySequence(StandardKey.Copy)
            compare(Probe.clipboard(), "dec : 8 V")
        }

        // A texture is made when the picture changed, not for every frame.
        function test_uploads() {
            var r = create({ maximumRefreshRate: 0 })
            r.setValue(1)
            waitForRendering(r)
            var uploads = Probe.uploads(r)
            verify(uploads >= 1)
            r.setValue(1)
            r.x = 5
            waitForRendering(r)
            compare(Probe.uploads(r), uploads)
            r.setValue(2)
            waitForRendering(r)
            compare(Probe.uploads(r), uploads + 1)
        }
    }
}
