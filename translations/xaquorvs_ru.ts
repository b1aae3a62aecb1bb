<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>XaQuorvsChannelModel</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Единицы</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Изменено</translation>
    </message>
</context>
<context>
    <name>XaQuorvsIndicator</name>
    <message>
        <source>Text Colour…</source>
        <translation>Цвет текста…</translation>
    </message>
    <message>
        <source>Background Colour…</source>
        <translation>Цвет фона…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
<context>
    <name>XaQuorvsIndicatorPlugin</name>
    <message>
        <source>One-line readout of a value with a unit suffix</source>
        <translation>Однострочный индикатор значения с единицами измерения</translation>
    </message>
    <message>
        <source>Shows one line, a value and a unit suffix, in its font on a coloured picture with an optional 3D frame. Integers are shown by kind (8-, 16- and 32-bit unsigned, 32- and 64-bit signed, or floating point) in decimal, hexadecimal or groups of 4 bits. The widget grows to fit the widest line shown since its last reset and is never scaled; the user can recolour it from its context menu.</source>
        <translation>Показывает одну строку, значение и единицы измерения, своим шрифтом на цветной картинке с объёмной рамкой или без неё. Целые числа показываются по виду (8-, 16- и 32-битные без знака, 32- и 64-битные со знаком или с плавающей точкой) в десятичной, шестнадцатеричной системе или группами по 4 бита. Виджет растёт по самой широкой строке, показанной после последнего сброса, и никогда не масштабируется; пользователь может перекрасить его через контекстное меню.</translation>
    </message>
</context>
<context>
    <name>XaQuorvsReadout</name>
    <message>
        <source>disconnected: the value is not live</source>
        <translation>нет связи: значение не обновляется</translation>
    </message>
    <message numerus="yes">
        <source>stale: no new value for %n ms</source>
        <translation>
            <numerusform>устарело: нет нового значения %n мс</numerusform>
            <numerusform>устарело: нет нового значения %n мс</numerusform>
            <numerusform>устарело: нет нового значения %n мс</numerusform>
        </translation>
    </message>
    <message>
        <source>above the high limit %1</source>
        <translation>выше верхнего предела %1</translation>
    </message>
    <message>
        <source>below the low limit %1</source>
        <translation>ниже нижнего предела %1</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>ошибка: %1</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>на связи</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>нет связи</translation>
    </message>
    <message>
        <source>stale</source>
        <translation>устарело</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>disconnected: %1</source>
        <translation>нет связи: %1</translation>
    </message>
</context>
<context>
    <name>XaQuorvsReadoutDelegate</name>
    <message>
        <source>Kind</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Byte (8 bits unsigned)</source>
        <translation>Byte (8 бит без знака)</translation>
    </message>
    <message>
        <source>Word (16 bits unsigned)</source>
        <translation>Word (16 бит без знака)</translation>
    </message>
    <message>
        <source>Long word (32 bits unsigned)</source>
        <translation>Long Word (32 бита без знака)</translation>
    </message>
    <message>
        <source>Integer (32 bits signed)</source>
        <translation>Integer (32 бита со знаком)</translation>
    </message>
    <message>
        <source>Int64 (64 bits signed)</source>
        <translation>Int64 (64 бита со знаком)</translation>
    </message>
    <message>
        <source>Floating point</source>
        <translation>С плавающей точкой</translation>
    </message>
    <message>
        <source>Radix</source>
        <translation>Система счисления</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Десятичная</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>Шестнадцатеричная</translation>
    </message>
    <message>
        <source>Bits</source>
        <translation>Биты</translation>
    </message>
    <message>
        <source>Notation</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общая</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>С фиксированной точкой</translation>
    </message>
    <message>
        <source>Scientific</source>
        <translation>Научная</translation>
    </message>
    <message>
        <source>Engineering</source>
        <translation>Инженерная</translation>
    </message>
    <message>
        <source>SI prefix</source>
        <translation>Приставка СИ</translation>
    </message>
</context>
</TS>
