// SPDX-License-Identifier: MIT
#include "XaQuorvsIndicatorPlugin.h"

#include <XaQuorvsIndicator.h>

#include <QIcon>

XaQuorvsIndicatorPlugin::XaQuorvsIndicatorPlugin(QObject *parent) : QObject(parent) {}

QString XaQuorvsIndicatorPlugin::name() const
{
    return QStringLiteral("XaQuorvsIndicator");
}

QString XaQuorvsIndicatorPlugin::group() const
{
    return QStringLiteral("Display Widgets");
}

QString XaQuorvsIndicatorPlugin::toolTip() const
{
    return tr("One-line readout of a value with a unit suffix");
}

QString XaQuorvsIndicatorPlugin::whatsThis() const
{
    return tr("Shows one line, a value and a unit suffix, in its font on a coloured "
              "picture with an optional 3D frame. Integers are shown by kind (8-, 16- and "
              "32-bit unsigned, 32- and 64-bit signed, or floating point) in decimal, "
              "hexadecimal or groups of 4 bits. The widget grows to fit the widest line "
              "shown since its last reset and is never scaled; the user can recolour it "
              "from its context menu.");
}

QString XaQuorvsIndicatorPlugin::includeFile() const
{
    return QStringLiteral("XaQuorvsIndicator.h");
}

QIcon XaQuorvsIndicatorPlugin::icon() const
{
    return QIcon(QStringLiteral(":/xaquorvs/designer/XaQuorvsIndicator.png"));
}

bool XaQuorvsIndicatorPlugin::isContainer() const
{
    return false;
}

QWidget *XaQuorvsIndicatorPlugin::createWidget(QWidget *parent)
{
    auto *readout = new XaQuorvsIndicator(parent);
    // A readout starts empty; on a form being edited it shows a zero so that
    // units, kind, radix and colours can be seen as they are changed. The
    // value is not a property, so nothing of it reaches the saved form.
    readout->setValue(0);
    return readout;
}

bool XaQuorvsIndicatorPlugin::isInitialized() const
{
    return initialized;
}

void XaQuorvsIndicatorPlugin::initialize(QDesignerFormEditorInterface *)
{
    initialized = true;
}

QString XaQuorvsIndicatorPlugin::domXml() const
{
    // The widget's own defaults, written out so that a new readout's
    // properties are set on the form from the start.
    return QStringLiteral(R"(<ui language="c++" displayname="XaQuorvsIndicator">
 <widget class="XaQuorvsIndicator" name="indicator">
  <property name="units">
   <string/>
  </property>
  <property name="textColor">
   <color>
    <red>0</red>
    <green>255</green>
    <blue>255</blue>
   </color>
  </property>
  <property name="backgroundColor">
   <color>
    <red>90</red>
    <green>120</green>
    <blue>150</blue>
   </color>
  </property>
  <property name="frameStyle">
   <enum>XaQuorvsIndicator::Sunken</enum>
  </property>
  <property name="radix">
   <enum>XaQuorvsIndicator::Decimal</enum>
  </property>
  <property name="kind">
   <enum>XaQuorvsIndicator::Int64</enum>
  </property>
  <property name="prefixVisible">
   <bool>true</bool>
  </property>
 </widget>
</ui>
)");
}
