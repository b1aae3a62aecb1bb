<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>XaQuorvsChannelModel</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Geändert</translation>
    </message>
</context>
<context>
    <name>XaQuorvsIndicator</name>
    <message>
        <source>Text Colour…</source>
        <translation>Textfarbe…</translation>
    </message>
    <message>
        <source>Background Colour…</source>
        <translation>Hintergrundfarbe…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>XaQuorvsIndicatorPlugin</name>
    <message>
        <source>One-line readout of a value with a unit suffix</source>
        <translation>Einzeilige Anzeige eines Werts mit Einheit</translation>
    </message>
    <message>
        <source>Shows one line, a value and a unit suffix, in its font on a coloured picture with an optional 3D frame. Integers are shown by kind (8-, 16- and 32-bit unsigned, 32- and 64-bit signed, or floating point) in decimal, hexadecimal or groups of 4 bits. The widget grows to fit the widest line shown since its last reset and is never scaled; the user can recolour it from its context menu.</source>
        <translation>Zeigt eine Zeile, einen Wert und eine Einheit, in ihrer Schrift auf einem farbigen Bild, wahlweise mit 3D-Rahmen. Ganze Zahlen werden nach Art (8-, 16- und 32-Bit ohne Vorzeichen, 32- und 64-Bit mit Vorzeichen oder Gleitkomma) dezimal, hexadezimal oder in Gruppen von 4 Bit gezeigt. Das Widget wächst mit der breitesten Zeile seit dem letzten Zurücksetzen und wird nie skaliert; über sein Kontextmenü lässt es sich umfärben.</translation>
    </message>
</context>
<context>
    <name>XaQuorvsReadout</name>
    <message>
        <source>disconnected: the value is not live</source>
        <translation>getrennt: der Wert ist nicht aktuell</translation>
    </message>
    <message numerus="yes">
        <source>stale: no new value for %n ms</source>
        <translation>
            <numerusform>veraltet: seit %n ms kein neuer Wert</numerusform>
            <numerusform>veraltet: seit %n ms kein neuer Wert</numerusform>
        </translation>
    </message>
    <message>
        <source>above the high limit %1</source>
        <translation>über der oberen Grenze %1</translation>
    </message>
    <message>
        <source>below the low limit %1</source>
        <translation>unter der unteren Grenze %1</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>stale</source>
        <translation>veraltet</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>disconnected: %1</source>
        <translation>getrennt: %1</translation>
    </message>
</context>
<context>
    <name>XaQuorvsReadoutDelegate</name>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Byte (8 bits unsigned)</source>
        <translation>Byte (8 Bit ohne Vorzeichen)</translation>
    </message>
    <message>
        <source>Word (16 bits unsigned)</source>
        <translation>Word (16 Bit ohne Vorzeichen)</translation>
    </message>
    <message>
        <source>Long word (32 bits unsigned)</source>
        <translation>Long Word (32 Bit ohne Vorzeichen)</translation>
    </message>
    <message>
        <source>Integer (32 bits signed)</source>
        <translation>Integer (32 Bit mit Vorzeichen)</translation>
    </message>
    <message>
        <source>Int64 (64 bits signed)</source>
        <translation>Int64 (64 Bit mit Vorzeichen)</translation>
    </message>
    <message>
        <source>Floating point</source>
        <translation>Gleitkomma</translation>
    </message>
    <message>
        <source>Radix</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Dezimal</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>Hexadezimal</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>Notation</source>
        <translation>Schreibweise</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Festkomma</translation>
    </message>
    <message>
        <source>Scientific</source>
        <translation>Wissenschaftlich</translation>
    </message>
    <message>
        <source>Engineering</source>
        <translation>Technisch</translation>
    </message>
    <message>
        <source>SI prefix</source>
        <translation>SI-Vorsatz</translation>
    </message>
</context>
</TS>
