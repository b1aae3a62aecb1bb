// SPDX-License-Identifier: MIT
// A widget program with both faces: an XaQuorvsIndicator and the QML
// Indicator in a QQuickWidget show the same value, and the program holds one
// readout core. The core installs its catalogue of texts once per
// application, as a QTranslator that is the application's child; a program
// with a second core (a face that carries a copy of it) gets two. Public
// names only, so that it builds against the installed package too.
#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

#include <XaQuorvsIndicator.h>
#include <XaQuorvsQuickIndicator.h>

#include <cstdio>

static int fail(const char *what)
{
    std::fprintf(stderr, "one_core: %s\n", what);
    return 1;
}

int main(int argc, char **argv)
{
    // A language with a catalogue, so that each core loads one.
    qputenv("LC_ALL", "");
    qputenv("LC_MESSAGES", "");
    qputenv("LANG", "C.UTF-8");
    qputenv("LANGUAGE", "de_DE");
    QApplication application(argc, argv);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *widget = new XaQuorvsIndicator;
    layout->addWidget(widget);
    auto *quick = new QQuickWidget;
    quick->setResizeMode(QQuickWidget::SizeRootObjectToView);
    layout->addWidget(quick);
    QQmlComponent component(quick->engine());
    component.setData("import XaQuorvs\nIndicator { value: 5 }", QUrl());
    auto *item = qobject_cast<XaQuorvsQuickIndicator *>(component.create());
    if (!item)
        return fail(qPrintable(component.errorString()));
    quick->setContent(QUrl(), &component, item);
    widget->setValue(5.0);
    window.show();

    if (widget->text() != QLatin1String("dec : 5") || item->text() != widget->text())
        return fail(qPrintable(
            QStringLiteral("the faces show \"%1\" and \"%2\"") .arg(widget->text(), item->text())));
    const auto catalogues = application.findChildren<QTranslator *>(QString(),
                                                                    Qt::FindDirectChildrenOnly);
    if (catalogues.size() != 1)
        return fail(qPrintable(
            QStringLiteral("%1 catalogues of texts loaded, one per core") .arg(catalogues.size())));
    return 0;
}
