// SPDX-License-Identifier: MIT
// The rows of XaQuorvsChannelModel: a readout without a face each, and the
// pacing of the model's dataChanged(). Not installed; the widget layer's
// delegate paints the rows' pictures through readoutAt().
#pragma once

#include "XaQuorvsChannelModel.h"
#include "XaQuorvsReadout_p.h"

#include <QElapsedTimer>
#include <QTimer>

#include <list>
#include <memory>
#include <vector>

class XAQUORVS_EXPORT XaQuorvsChannelModelPrivate
{
public:
    // The columns a change of a row repaints, as bits (1 << column).
    using Columns = quint8;
    static constexpr Columns columnBit(int column) { return Columns(1u << column); }
    static constexpr Columns AllColumns = Columns((1u << XaQuorvsChannelModel::ColumnCount) - 1);

    // One row: the readout that makes its line, states and picture, as the
    // readout's face. The readout fits and draws its picture only when a
    // view paints it (picturesWhenPainted), so a row out of view costs its
    // line and no picture; the pictures' pixels are kept for the rows
    // painted last only (pictureOf()).
    class Row final : public XaQuorvsReadoutFace
    {
    public:
        Row(XaQuorvsChannelModelPrivate *owner, const QString &address, const QString &name);

        qreal devicePixelRatio() const override { return model->pixelRatio; }
        void pictureResized(const QSize &) override {}
        void pictureDrawn(const QRect &changed) override;
        void changed(Change what) override;
        bool drawsWhenPainted() const override { return true; }
        bool picturesWhenPainted() const override { return true; }

        XaQuorvsChannelModelPrivate *const model;
        const QString address;
        QString name;   // as shown: the name given, else the address shown
        std::shared_ptr<XaQuorvsChannel> channel;
        std::unique_ptr<XaQuorvsReadout> readout;
        int position = -1;      // the row; -1 until inserted
        Columns dirty = 0;      // the columns due at the next tick
        qint64 changedAt = 0;   // ms since the epoch; 0 before the first line
        // Where the row is in the list of pictures with pixels, while it is.
        std::list<Row *>::iterator pictured;
        bool hasPicture = false;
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
    // The row's picture, drawn, for a view that shows about `cellsInView`
    // value cells at once: the pixels are kept for the rows painted last,
    // at least MinimumPictures and half as many again as the cells of the
    // largest view, and let go for the others (drawn whole again when
    // painted again).
    const QImage &pictureOf(int row, int cellsInView);
    static constexpr int MinimumPictures = 48;
    void forgetPicture(Row *row);

    // While the model's dataChanged() is being emitted: the columns that
    // changed in the range (those between them did not); every column
    // otherwise.
    Columns columnsSignalled() const { return signalled; }

    // A row's line or states changed: its dataChanged() over `columns` is
    // due at the next refresh tick.
    void markDirty(Row *row, Columns columns);
    // The refresh tick: one dataChanged() per contiguous range of changed
    // rows.
    void flush();
    void scheduleFlush();
    void emitRow(int row);

    XaQuorvsChannelModel *const q;
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<Row *> dirtyRows;
    Columns signalled = AllColumns;
    // The rows whose pictures have pixels, the one painted last at the end.
    std::list<Row *> pictured;
    int picturesKept = MinimumPictures;
    int refreshRate = 30;
    qreal pixelRatio = 1;
    QTimer flushTimer;
    QElapsedTimer sinceFlush;
    QFont font;
};
