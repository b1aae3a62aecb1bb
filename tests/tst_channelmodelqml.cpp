// SPDX-License-Identifier: MIT
// The channel model in QML, as the README shows it: a ListView whose
// delegate binds an Indicator to a row by its roles, without Qt Widgets.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <XaQuorvsChannel.h>
#include <XaQuorvsChannelModel.h>

namespace {

// The items named name under item, in the visual tree (a view's delegates
// are not its QObject children).
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> *found)
{
    // Depth first: a match is recorded before the items below it, and the search also goes on
    // inside a match.
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            found->append(child);
        collect(child, name, found);
    }
}

QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    // Starts from an empty list on each call, so a repeated search never holds items of an earlier
    // one.
    QList<QQuickItem *> found;
    collect(item, name, &found);
    return found;
}

}   // namespace

class TestChannelModelQml : public QObject
{
    Q_OBJECT

private slots:
    void listViewBindsIndicatorsByRole();
};

void TestChannelModelQml::listViewBindsIndicatorsByRole()
{
    const auto pump = XaQuorvsChannel::open(QStringLiteral("local://qml/pump"));
    const auto valve = XaQuorvsChannel::open(QStringLiteral("local://qml/valve"));
    XaQuorvsChannelModel model;
    // The model gets only the address; the values set on pump and valve below reach its rows
    // through that.
    model.addChannel(pump->address(), QStringLiteral("pump"));
    model.addChannel(valve->address(), QStringLiteral("valve"));
    QVERIFY(
        model.setData(model.index(0, 0), QStringLiteral("bar"), XaQuorvsChannelModel::UnitsRole));
    pump->setValue(qint64(4));
    valve->setValue(qint64(-2));
    QQmlEngine engine;
    // The context property has to be set before create(), since the ListView's model binding looks
    // up channelModel by this name.
    engine.rootContext()->setContextProperty(QStringLiteral("channelModel"), &model);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import XaQuorvs

Window {
    width: 400; height: 200
    ListView {
        objectName: "list"
        anchors.fill: parent
        model: channelModel            // an XaQuorvsChannelModel set from C++
        delegate: Row {
            spacing: 8
            Text { text: model.name; width: 120 }
            Indicator { objectName: "readout"; channel: model.address; units: model.units }
        }
    }
}
)",
                      QUrl());
    // Declared after the model and the engine, so the window and its bindings are destroyed before
    // either of them.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *list = root->findChild<QQuickItem *>(QStringLiteral("list"));
    QVERIFY(list);
    QTRY_COMPARE(list->property("count").toInt(), 2);
    QList<QQuickItem *> readouts;
    // The view may create its delegates later than its count changes, so the search is repeated on
    // each try until both readouts exist.
    QTRY_COMPARE((readouts = itemsNamed(list, QStringLiteral("readout"))).size(), 2);
    // The items show the rows' lines, as the model has them.
    const auto lines = [&] {
        QStringList shown;
        QStringList rows;
        for (int row = 0; row < 2; ++row) {
            shown << readouts[row]->property("text").toString();
            rows << model.index(row, 0).data(XaQuorvsChannelModel::TextRole).toString();
        }
        // The order of child items need not be the order of rows, so both lists are sorted before
        // they are compared.
        shown.sort();
        rows.sort();
        // An empty list stands for a mismatch; it can't equal the expected lines, so the
        // comparison below keeps trying until items and model agree.
        return shown == rows ? shown : QStringList();
    };
    // In sorted order "-" comes before "4", so the valve's line is first although its row is
    // second.
    QTRY_COMPARE(lines(), QStringList({QStringLiteral("dec : -2"), QStringLiteral("dec : 4 bar")}));
}

QTEST_MAIN(TestChannelModelQml)
#include "tst_channelmodelqml.moc"
