// SPDX-License-Identifier: MIT
// The Qt Designer plugin as Designer uses it: loaded from its file, it
// describes the readout, creates one, and gives a starting form snippet whose
// properties are the readout's own, with its default values.
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTest>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {

// One <property> of a form snippet: its name and its value element.
struct DomProperty
{
    QString name;
    QString type;   // "string", "color", "enum", "bool", ...
    QString text;   // a string's, an enum's or a bool's text
    QColor color;
};

QColor readColor(QXmlStreamReader &xml)
{
    QColor color(0, 0, 0);
    while (xml.readNextStartElement()) {
        const int part = xml.readElementText().toInt();
        if (xml.name() == QLatin1String("red"))
            color.setRed(part);
        else if (xml.name() == QLatin1String("green"))
            color.setGreen(part);
        else if (xml.name() == QLatin1String("blue"))
            color.setBlue(part);
    }
    return color;
}

// The class of the snippet's widget and its properties.
QList<DomProperty> widgetProperties(const QString &dom, QString *className)
{
    QList<DomProperty> properties;
    QXmlStreamReader xml(dom);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("widget")) {
            *className = xml.attributes().value(QLatin1String("class")).toString();
        } else if (xml.name() == QLatin1String("property")) {
            DomProperty property;
            property.name = xml.attributes().value(QLatin1String("name")).toString();
            if (xml.readNextStartElement()) {
                property.type = xml.name().toString();
                if (property.type == QLatin1String("color"))
                    property.color = readColor(xml);
                else
                    property.text = xml.readElementText();
            }
            properties.append(property);
        }
    }
    if (xml.hasError())
        qWarning() << "form snippet:" << xml.errorString();
    return xml.hasError() ? QList<DomProperty>() : properties;
}

}   // namespace

class DesignerPluginTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void describesTheWidget();
    void createsTheWidget();
    void snippetSetsTheDefaults();

private:
    QDesignerCustomWidgetInterface *plugin = nullptr;
};

void DesignerPluginTest::initTestCase()
{
    // Never unloaded: the widgets it created live in this process.
    QPluginLoader loader(QStringLiteral(XAQUORVS_DESIGNER_PLUGIN));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    QVERIFY(plugin);
}

void DesignerPluginTest::describesTheWidget()
{
    QCOMPARE(plugin->name(), QStringLiteral("XaQuorvsIndicator"));
    QCOMPARE(plugin->group(), QStringLiteral("Display Widgets"));
    QCOMPARE(plugin->includeFile(), QStringLiteral("XaQuorvsIndicator.h"));
    QVERIFY(!plugin->isContainer());
    QVERIFY(!plugin->icon().isNull());
    QVERIFY(!plugin->toolTip().isEmpty());
    QVERIFY(!plugin->whatsThis().isEmpty());
}

void DesignerPluginTest::createsTheWidget()
{
    QWidget form;
    QWidget *widget = plugin->createWidget(&form);
    QVERIFY(widget);
    // The plugin carries its own copy of the widget's code, so the class is
    // checked by name rather than by qobject_cast.
    QCOMPARE(widget->metaObject()->className(), "XaQuorvsIndicator");
    QCOMPARE(widget->parentWidget(), &form);
}

void DesignerPluginTest::snippetSetsTheDefaults()
{
    QString className;
    const QList<DomProperty> properties = widgetProperties(plugin->domXml(), &className);
    QCOMPARE(className, plugin->name());

    QWidget form;
    const QWidget *widget = plugin->createWidget(&form);
    const QMetaObject *meta = widget->metaObject();
    QStringList names;
    for (const DomProperty &property : properties) {
        names.append(property.name);
        const QMetaProperty metaProperty = meta->property(
            meta->indexOfProperty(property.name.toLatin1().constData()));
        QVERIFY2(metaProperty.isWritable(), qPrintable(property.name));
        const QVariant value = metaProperty.read(widget);
        if (property.type == QLatin1String("string")) {
            QCOMPARE(value.toString(), property.text);
        } else if (property.type == QLatin1String("color")) {
            QCOMPARE(value.value<QColor>(), property.color);
        } else if (property.type == QLatin1String("bool")) {
            QCOMPARE(value.toBool(), property.text == QLatin1String("true"));
        } else {
            QCOMPARE(property.type, QStringLiteral("enum"));
            const QString prefix = className + QLatin1String("::");
            QVERIFY2(property.text.startsWith(prefix), qPrintable(property.text));
            const int key = metaProperty.enumerator().keyToValue(
                property.text.mid(prefix.size()).toLatin1().constData());
            QCOMPARE(key, value.toInt());
        }
    }
    names.sort();
    QCOMPARE(names, QStringList({"backgroundColor", "frameStyle", "kind", "prefixVisible", "radix",
                                 "textColor", "units"}));
}

QTEST_MAIN(DesignerPluginTest)
#include "tst_designerplugin.moc"
