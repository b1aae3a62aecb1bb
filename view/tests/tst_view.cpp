#include <QtTest>
class tst_view : public QObject { Q_OBJECT };
QTEST_MAIN(tst_view)
#include "tst_view.moc"
