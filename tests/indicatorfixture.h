// SPDX-License-Identifier: MIT
// Small fixtures shared by the indicator tests.
#pragma once

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <XaQuorvs03.h>

// Counts the events of one type that a widget receives.
class EventCounter : public QObject
{
public:
    EventCounter(QWidget *watched, QEvent::Type type) : counted(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == counted)
            ++count;
        return false;
    }

private:
    const QEvent::Type counted;
};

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

// Runs `answer` on the colour dialog as soon as it is open, from inside its
// modal loop. The watch ends with its owner.
inline void whenColourDialogOpens(QObject *owner, std::function<void(QColorDialog *)> answer)
{
    auto *poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            answer(dialog);
        }
    });
    poll->start();
}
