// SPDX-License-Identifier: MIT
// A panel of four readouts. The program that loads it (main.cpp, or
// readouts.py from Python) feeds them by their object names.
import QtQuick
import XaQuorvs

Window {
    width: 460
    height: 250
    visible: true
    color: "#30343a"
    title: "XaQuorvs in Qt Quick"

    Grid {
        anchors.centerIn: parent
        columns: 2
        spacing: 12
        verticalItemAlignment: Grid.AlignVCenter

        Text { text: "Supply"; color: "white"; font.pixelSize: 16 }
        Indicator {
            objectName: "supply"
            units: "V"
            notation: Indicator.Fixed
            decimals: 3
            lowLimit: 11.4
            highLimit: 12.6
            Accessible.name: "Supply voltage"
        }

        Text { text: "Status word"; color: "white"; font.pixelSize: 16 }
        Indicator {
            objectName: "status"
            kind: Indicator.Word
            radix: Indicator.Hexadecimal
        }

        Text { text: "Samples"; color: "white"; font.pixelSize: 16 }
        Indicator {
            objectName: "samples"
            digitGrouping: true
            staleTimeout: 1000
        }

        Text { text: "Frequency"; color: "white"; font.pixelSize: 16 }
        Indicator {
            objectName: "frequency"
            units: "Hz"
            notation: Indicator.SiPrefix
            significantFigures: 4
            textColor: "yellow"
            backgroundColor: "#203040"
        }
    }
}
