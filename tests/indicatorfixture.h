// Small fixtures shared by the indicator tests.
#pragma once

#include <QFontMetrics>
#include <QFrame>
#include <QWidget>

#include <memory>

#include <XaQuorvs03.h>

struct ReleaseIndicator
{
    void operator()(TXaQuorvs *indicator) const { indicator->Release(); }
};
using IndicatorPtr = std::unique_ptr<TXaQuorvs, ReleaseIndicator>;

// A visible host window with a panel, and an indicator drawn inside it.
struct PanelFixture
{
    PanelFixture()
    {
        host.resize(700, 200);
        panel = new QFrame(&host);
        panel->setGeometry(8, 96, 641, 57);
        host.show();
        indicator.reset(TXaQuorvs::CreateInPanel(panel));
    }

    QFontMetrics metrics() const { return QFontMetrics(indicator->DrawingFont()); }

    QWidget host;
    QFrame *panel = nullptr;
    IndicatorPtr indicator;
};
