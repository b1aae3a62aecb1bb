#include <QApplication>
#include <QFontInfo>
#include <QDebug>
#include <XaQuorvs03.h>
#include "indicatorfixture.h"
int main(int c, char**v){ QApplication a(c,v); PanelFixture f; auto m=f.metrics();
 QFontInfo fi(f.indicator->DrawingFont());
 qDebug()<<fi.family()<<fi.pixelSize()<<m.height()<<m.horizontalAdvance('0')<<m.horizontalAdvance(f.indicator->Text())<<f.indicator->ContentSize()<<f.panel->size()<<f.indicator->Picture().size(); 
 QString o; f.indicator->ShowExtended(o, 2.0L/3); qDebug()<<o; f.indicator->ShowExtended(o, 1e15L); qDebug()<<o;f.indicator->ShowExtended(o, 0.00001L); qDebug()<<o;
 f.indicator->Picture().save("/tmp/p.png"); }
