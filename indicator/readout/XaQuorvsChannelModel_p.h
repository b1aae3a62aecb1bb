// SPDX-License-Identifier: MIT
// The rows of XaQuorvsChannelModel: a readout without a face each, and the
// pacing of the model's dataChanged(). Not installed; the widget layer's
// delegate paints the rows' pictures through readoutAt().
#pragma once

#include "XaQuorvsChannelModel.h"
#include "XaQuorvsReadout_p.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <vector>

class XAQUORVS_EXPORT XaQuorvsChannelModelPrivate
{
public:
    // One row: the readout that makes its line, states and picture, as the
    // readout's face. The readout draws only when the picture is asked for
    // (drawsWhenPainted), so a row never painted costs no drawing.
    class Row final : public XaQuorvsReadoutFace
    {
    public:
        Row(XaQuorvsChannelModelPrivate *owner, const QString &address, const QString &name);

        qreal devicePixelRatio() const override { return model->pixelRatio; }
        void pictureResized(const QSize &) override {}
        void pictureDrawn(const QRect &changed) override;
        void changed(Change what) override;
        bool drawsWhenPainted() const override { return true; }

        XaQuorvsChannelModelPrivate *const model;
        const QString address;
        QString name;   // as shown: the name given, else the address shown
        std::shared_ptr<XaQuorvsChannel> channel;
        std::unique_ptr<XaQuorvsReadout> readout;
        int position = -1;   // the row; -1 until inserted
        bool dirty = false;
        qint64 changedAt = 0;   // ms since the epoch; 0 before the first line
    };

    explicit XaQuorvsChannelModelPrivate(XaQuorvsChannelModel *model);

    // The model of index's model, through any proxies, and the index there.
    static const XaQuorvsChannelModel *sourceOf(const QModelIndex &index, QModelIndex *source);
    static XaQuorvsChannelModelPrivate *of(const XaQuorvsChannelModel *model)
    {
        return model->d.get();
    }
    XaQuorvsReadout *readoutAt(int row) const
    {
        return row >= 0 && row < int(rows.size()) ? rows[size_t(row)]->readout.get() : nullptr;
    }
    qint64 changedAt(int row) const
    {
        return row >= 0 && row < int(rows.size()) ? rows[size_t(row)]->changedAt : 0;
    }
    // The device pixel ratio of the rows' pictures; a readout painted at
    // another ratio adopts it when painted.
    void setPixelRatio(qreal ratio) { pixelRatio = ratio; }

    // A row's line or states changed: its dataChanged() is due at the next
    // refresh tick.
    void markDirty(Row *row);
    // The refresh tick: one dataChanged() per contiguous range of changed
    // rows.
    void flush();
    void scheduleFlush();
    void emitRow(int row);

    XaQuorvsChannelModel *const q;
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<Row *> dirtyRows;
    int refreshRate = 30;
    qreal pixelRatio = 1;
    QTimer flushTimer;
    QElapsedTimer sinceFlush;
    QFont font;
};
