// SPDX-License-Identifier: MIT
#include "XaQuorvsQuickIndicator.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsQuickAccessible_p.h"
#include "XaQuorvsQuickIndicator_p.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QThread>

#include <memory>
#include <utility>

// The registration of the module's types, made by qt_add_qml_module. A
// program that links the library registers the module by linking it; this
// reference keeps a static library's registration in such a program.
void qml_register_types_XaQuorvs();

namespace {

[[maybe_unused]] const volatile auto keepRegistration = &qml_register_types_XaQuorvs;

// The picture in the scene graph, with the RHI backends (OpenGL, Vulkan...):
// an image node and the texture it shows, which this node owns and replaces
// when the picture was drawn anew. The textures of a window's items share
// the scene graph's atlas: a new picture takes a place in one texture that
// is kept, instead of a texture of its own made and freed each time.
class TexturePictureNode : public QSGNode
{
public:
    explicit TexturePictureNode(QQuickWindow *window) : image(window->createImageNode())
    {
        image->setFiltering(QSGTexture::Nearest);
        appendChildNode(image);
    }
    ~TexturePictureNode() override
    {
        // The image node goes before its texture.
        removeChildNode(image);
        delete image;
    }

    void show(QQuickWindow *window, const QImage &picture)
    {
        std::unique_ptr<QSGTexture> fresh(
            window->createTextureFromImage(picture, QQuickWindow::TextureCanUseAtlas));
        image->setTexture(fresh.get());
        texture = std::move(fresh);
        // In logical pixels: the picture at its own size, never scaled.
        image->setRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()));
    }

private:
    QSGImageNode *image;
    std::unique_ptr<QSGTexture> texture;
};

// The picture with the software backend: painted into the window from the
// picture's pixels, with no texture or pixmap made of them. Where the
// window renders on the GUI thread (Qt's software render loop), the node
// paints the readout's own image, which is drawn only in the polish before
// the frame's synchronization: no copy is made, and a drawing changes no
// image shared with the node (which would cost a copy of the whole image).
// The node knows the image through a weak reference that ends with the
// item. Where it renders on a thread of its own, the node keeps a shallow
// copy, taken while the GUI thread waits.
//
// The software renderer repaints, and flushes to the window, the whole box
// of a node marked dirty. So that a drawing that changed a few glyphs costs
// only their box, the picture is two render nodes: the whole picture, dirty
// only when it was resized or drawn anew as a whole, and above it a patch
// over the part that drawings changed. Both paint the same pixels, so
// wherever the renderer repaints either one, the window shows the picture
// as it is now. The patch grows to take in each change, and only every few
// drawings shrinks to what they changed (to nothing when the whole picture
// is drawn): were it to shrink to each change, the renderer would repaint
// the whole picture where the patch was, a node more and pieces more in the
// window's dirty area, in most frames. A readout's changes mostly fall on
// the same glyphs (its last digits), of which the patch keeps the widest
// change of the last drawings.
class PainterPictureNode : public QSGNode
{
public:
    explicit PainterPictureNode(QQuickWindow *window) : whole(window, this), patch(window, this)
    {
        // Children are painted in order: the patch over the whole picture.
        appendChildNode(&whole);
        appendChildNode(&patch);
    }
    ~PainterPictureNode() override
    {
        removeChildNode(&patch);
        removeChildNode(&whole);
    }

    // `changed`: the part of the picture (logical pixels) drawn since the
    // last call; the whole picture where it was resized.
    void show(const QImage &image, const std::shared_ptr<const QImage *> &guiThreadImage,
              const QRect &changed)
    {
        if (guiThreadImage) {
            own = QImage();
            shared = guiThreadImage;
        } else {
            own = image;
            shared.reset();
        }
        const QSizeF logical = image.deviceIndependentSize();
        const bool resized = logical != size || image.devicePixelRatio() != ratio;
        size = logical;
        ratio = image.devicePixelRatio();
        opaque = !image.hasAlphaChannel();
        const QRect all = QRectF(QPointF(0, 0), logical).toAlignedRect();
        const QRect part = changed.intersected(all);
        QRect grown = patch.area();
        XaQuorvsQuickIndicatorPrivate::addArea(grown, part);
        if (resized || grown == all || !opaque) {
            // A patch over a picture that blends would blend twice.
            whole.setArea(QRectF(QPointF(0, 0), logical));
            patch.setArea(QRect());
            recent = QRect();
            drawingsSeen = 0;
        } else if (!part.isEmpty()) {
            XaQuorvsQuickIndicatorPrivate::addArea(recent, part);
            if (++drawingsSeen == PatchSpan) {
                grown = std::exchange(recent, QRect());
                drawingsSeen = 0;
            }
            patch.setArea(grown);
        }
    }

    const QImage *image() const
    {
        if (const std::shared_ptr<const QImage *> image = shared.lock())
            return *image;
        return own.isNull() ? nullptr : &own;
    }
    bool isOpaque() const { return opaque; }

private:
    // Every PatchSpan drawings (about a second at the default refresh
    // rate), the patch shrinks to what they changed. Each shrinking costs a
    // repaint of the whole picture where the patch was: in the benchmark's
    // scene, shrinking at every drawing or every other one cost a third
    // more of the GUI thread than every 8 to 32 drawings or never, which
    // cost about the same.
    static constexpr int PatchSpan = 32;

    // One part of the picture, painted as it is at the frame.
    class Part : public QSGRenderNode
    {
    public:
        Part(QQuickWindow *window, const PainterPictureNode *picture)
            : window(window), picture(picture)
        {
            // Kept by the picture node, not deleted with it as a child.
            setFlag(OwnedByParent, false);
        }

        QRect area() const { return box.toAlignedRect(); }
        // Marks the part dirty: the renderer paints its box again.
        void setArea(const QRectF &area)
        {
            if (area.isEmpty() && box.isEmpty())
                return;
            const bool moved = area != box;
            box = area;
            markDirty(moved ? QSGNode::DirtyGeometry : QSGNode::DirtyMaterial);
        }

        void render(const RenderState *state) override
        {
            const QImage *image = picture->image();
            if (!image || box.isEmpty())
                return;
            // The renderer treats a node that blends (the item not fully
            // opaque, or rotated) as not covering what lies below it: the
            // whole picture beneath the patch is painted there again, and the
            // patch painted over it would blend twice.
            const QTransform transform = matrix()->toTransform();
            if (this == &picture->patch
                && (inheritedOpacity() < 1.0 || transform.type() >= QTransform::TxRotate))
                return;
            auto *painter = static_cast<QPainter *>(window->rendererInterface()->getResource(
                window, QSGRendererInterface::PainterResource));
            if (!painter)
                return;
            painter->setOpacity(inheritedOpacity());
            // The clip is the part of the window to paint, in the window's
            // coordinates. Moved by whole pixels, the picture is painted
            // rectangle by rectangle of it, with neither a clip nor a
            // transform set: QPainter copies (or blends) the same pixels,
            // and the painter's state costs more than the copying. Else
            // through the clip, one rectangle at a time: a translucent
            // image blends through a clip of one rectangle as it does
            // unclipped, to the last bit, and through any other clip with
            // other rounding.
            const QRegion *clip = state->clipRegion();
            const QPointF offset(transform.dx(), transform.dy());
            const bool whole = transform.type() <= QTransform::TxTranslate
                               && offset == offset.toPoint();
            const qreal r = image->devicePixelRatio();
            // part: of the picture, in its own logical pixels.
            const auto draw = [&](const QRectF &part) {
                if (part.isEmpty())
                    return;
                const QRectF source(part.topLeft() * r, part.size() * r);
                painter->drawImage(whole ? part.translated(offset) : part, *image, source);
            };
            if (!clip || clip->isEmpty()) {
                if (!whole)
                    painter->setTransform(transform);
                draw(box);
                return;
            }
            for (const QRect &rect : *clip) {
                if (whole) {
                    draw(QRectF(rect).translated(-offset) & box);
                } else {
                    painter->resetTransform();
                    painter->setClipRect(rect, Qt::ReplaceClip);
                    painter->setTransform(transform);
                    draw(box);
                }
            }
        }
        StateFlags changedStates() const override { return {}; }
        RenderingFlags flags() const override
        {
            // The picture covers its box (RGB32, no alpha), but only the
            // patch says so. The renderer keeps the area that the opaque
            // nodes cover, and takes it out of each dirty node's area below
            // them, every frame: the whole picture, dirty only now and then,
            // would double what it keeps, and the cost of each frame with
            // it. Painted as if it blended, it is painted the same, with
            // what lies below it painted first, where it is dirty.
            return this == &picture->patch && picture->isOpaque()
                       ? BoundedRectRendering | OpaqueRendering
                       : BoundedRectRendering;
        }
        QRectF rect() const override { return box; }

    private:
        QQuickWindow *const window;
        const PainterPictureNode *const picture;
        QRectF box;
    };

    std::weak_ptr<const QImage *> shared;
    QImage own;
    QSizeF size;
    qreal ratio = 0;
    bool opaque = true;
    // What the drawings since the patch last shrank changed, and how many
    // they were.
    QRect recent;
    int drawingsSeen = 0;
    Part whole;
    Part patch;
};

}   // namespace

XaQuorvsQuickIndicator::XaQuorvsQuickIndicator(QQuickItem *parent)
    : QQuickItem(parent), d(std::make_unique<XaQuorvsQuickIndicatorPrivate>(this))
{
    XaQuorvsQuickAccessible::installFactory();
    setFlag(ItemHasContents);
    setActiveFocusOnTab(true);
    d->readout.clearLineNow();
}

XaQuorvsQuickIndicator::~XaQuorvsQuickIndicator() = default;

// ---------------------------------------------------------------------------
// Settings and values, forwarded to the readout, which tells of each change
// (XaQuorvsQuickIndicatorPrivate::changed).

QString XaQuorvsQuickIndicator::units() const
{
    return d->readout.units();
}
QColor XaQuorvsQuickIndicator::textColor() const
{
    return d->readout.look().text;
}
QColor XaQuorvsQuickIndicator::backgroundColor() const
{
    return d->readout.look().background;
}
XaQuorvsQuickIndicator::FrameStyle XaQuorvsQuickIndicator::frameStyle() const
{
    return FrameStyle(d->readout.look().frame);
}
XaQuorvsQuickIndicator::Radix XaQuorvsQuickIndicator::radix() const
{
    return Radix(d->readout.radix());
}
XaQuorvsQuickIndicator::Kind XaQuorvsQuickIndicator::kind() const
{
    return Kind(d->readout.kind());
}
XaQuorvsQuickIndicator::Notation XaQuorvsQuickIndicator::notation() const
{
    return Notation(d->readout.numberFormat().notation);
}
int XaQuorvsQuickIndicator::decimals() const
{
    return d->readout.numberFormat().decimals;
}
int XaQuorvsQuickIndicator::significantFigures() const
{
    return d->readout.numberFormat().significantFigures;
}
bool XaQuorvsQuickIndicator::digitGrouping() const
{
    return d->readout.digitGrouping();
}
bool XaQuorvsQuickIndicator::isPrefixVisible() const
{
    return d->readout.prefixVisible();
}
QString XaQuorvsQuickIndicator::text() const
{
    return d->readout.text();
}
QString XaQuorvsQuickIndicator::displayedValue() const
{
    return d->readout.displayedValue();
}
int XaQuorvsQuickIndicator::maximumRefreshRate() const
{
    return d->readout.maximumRefreshRate();
}
int XaQuorvsQuickIndicator::staleTimeout() const
{
    return d->readout.staleTimeout();
}
bool XaQuorvsQuickIndicator::isStale() const
{
    return d->readout.isStale();
}
bool XaQuorvsQuickIndicator::isConnected() const
{
    return d->readout.isConnected();
}
double XaQuorvsQuickIndicator::lowLimit() const
{
    return d->readout.lowLimit();
}
double XaQuorvsQuickIndicator::highLimit() const
{
    return d->readout.highLimit();
}
QColor XaQuorvsQuickIndicator::alarmTextColor() const
{
    return d->readout.look().alarmText;
}
QColor XaQuorvsQuickIndicator::alarmBackgroundColor() const
{
    return d->readout.look().alarmBackground;
}
QFont XaQuorvsQuickIndicator::font() const
{
    return d->font;
}

void XaQuorvsQuickIndicator::setUnits(const QString &units)
{
    d->readout.setUnits(units);
}
void XaQuorvsQuickIndicator::setTextColor(const QColor &color)
{
    d->readout.setTextColor(color);
}
void XaQuorvsQuickIndicator::setBackgroundColor(const QColor &color)
{
    d->readout.setBackgroundColor(color);
}
void XaQuorvsQuickIndicator::setFrameStyle(FrameStyle style)
{
    d->readout.setFrameStyle(XaQuorvs::FrameStyle(style));
}
void XaQuorvsQuickIndicator::setRadix(Radix radix)
{
    d->readout.setRadix(XaQuorvs::Radix(radix));
}
void XaQuorvsQuickIndicator::setKind(Kind kind)
{
    d->readout.setKind(XaQuorvs::Kind(kind));
}
void XaQuorvsQuickIndicator::setNotation(Notation notation)
{
    d->readout.setNotation(XaQuorvs::Notation(notation));
}
void XaQuorvsQuickIndicator::setDecimals(int decimals)
{
    d->readout.setDecimals(decimals);
}
void XaQuorvsQuickIndicator::setSignificantFigures(int figures)
{
    d->readout.setSignificantFigures(figures);
}
void XaQuorvsQuickIndicator::setDigitGrouping(bool grouping)
{
    d->readout.setDigitGrouping(grouping);
}
void XaQuorvsQuickIndicator::setPrefixVisible(bool visible)
{
    d->readout.setPrefixVisible(visible);
}
void XaQuorvsQuickIndicator::setMaximumRefreshRate(int rate)
{
    d->readout.setMaximumRefreshRate(rate);
}
void XaQuorvsQuickIndicator::setStaleTimeout(int milliseconds)
{
    d->readout.setStaleTimeout(milliseconds);
}
void XaQuorvsQuickIndicator::setConnected(bool connected)
{
    d->readout.setConnected(connected);
}
void XaQuorvsQuickIndicator::setLowLimit(double limit)
{
    d->readout.setLowLimit(limit);
}
void XaQuorvsQuickIndicator::setHighLimit(double limit)
{
    d->readout.setHighLimit(limit);
}
void XaQuorvsQuickIndicator::clearLimits()
{
    d->readout.clearLimits();
}
void XaQuorvsQuickIndicator::setAlarmTextColor(const QColor &color)
{
    d->readout.setAlarmTextColor(color);
}
void XaQuorvsQuickIndicator::setAlarmBackgroundColor(const QColor &color)
{
    d->readout.setAlarmBackgroundColor(color);
}

QString XaQuorvsQuickIndicator::channel() const
{
    return d->readout.channelAddress();
}
void XaQuorvsQuickIndicator::setChannel(const QString &address)
{
    d->readout.setChannel(address);
}

void XaQuorvsQuickIndicator::setFont(const QFont &font)
{
    if (font == d->font)
        return;
    d->font = font;
    d->readout.setFont(XaQuorvsReadoutFont(font));
    Q_EMIT fontChanged(font);
}

void XaQuorvsQuickIndicator::setValue(qint64 value)
{
    d->readout.give(XaQuorvsReadout::Value::ofInteger(value));
}
void XaQuorvsQuickIndicator::setUnsignedValue(quint64 value)
{
    d->readout.give(XaQuorvsReadout::Value::ofUnsigned(value));
}
void XaQuorvsQuickIndicator::setValue(double value)
{
    d->readout.give(XaQuorvsReadout::Value::ofDouble(value));
}
void XaQuorvsQuickIndicator::setValue(long double value)
{
    setValue(XaQuorvsExtended::fromLongDouble(value));
}
void XaQuorvsQuickIndicator::setValue(const XaQuorvsExtended &value)
{
    d->readout.give(XaQuorvsReadout::Value::ofFloating(value));
}
void XaQuorvsQuickIndicator::setText(const QString &text)
{
    d->readout.give(XaQuorvsReadout::Value::ofText(text));
}

QVariant XaQuorvsQuickIndicator::value() const
{
    return d->value;
}

void XaQuorvsQuickIndicator::setValue(const QVariant &value)
{
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr) {
        reset();
        return;
    }
    const bool changed = value.metaType() != d->value.metaType() || value != d->value;
    d->value = value;
    d->readout.giveVariant(value);
    if (changed)
        Q_EMIT valueChanged();
}

void XaQuorvsQuickIndicator::reset()
{
    d->readout.reset();
    if (d->value.isValid()) {
        d->value = QVariant();
        Q_EMIT valueChanged();
    }
}

void XaQuorvsQuickIndicator::copy() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text());
}

// ---------------------------------------------------------------------------
// The item

// The GUI thread's part of preparing a frame, right before the scene graph
// synchronizes: the only place the picture is drawn.
void XaQuorvsQuickIndicator::updatePolish()
{
    d->drawIfShown();
}

// Runs on the render thread while the GUI thread waits: the picture is read,
// never drawn, here. A texture is made only when the picture was drawn anew.
QSGNode *XaQuorvsQuickIndicator::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QImage &picture = d->readout.picture().image();
    if (picture.isNull() || (!old && d->drawings == 0)) {
        // Nothing to show, or nothing drawn for a frame yet.
        delete old;
        return nullptr;
    }
    const bool software = window()->rendererInterface()->graphicsApi()
                          == QSGRendererInterface::Software;
    if (!old) {
        old = software ? static_cast<QSGNode *>(new PainterPictureNode(window()))
                       : new TexturePictureNode(window());
        d->pictureChanged = true;
    }
    if (d->pictureChanged) {
        // What the drawings changed since the last frame: the texture is
        // made anew (RHI backends), the software backend paints it again.
        const QRect drawn = std::exchange(d->drawnArea, QRect());
        if (software)
            static_cast<PainterPictureNode *>(old)->show(
                picture, QThread::currentThread() == thread() ? d->guiThreadPicture : nullptr,
                drawn);
        else
            static_cast<TexturePictureNode *>(old)->show(window(), picture);
        d->pictureChanged = false;
        ++d->uploads;
    }
    return old;
}

void XaQuorvsQuickIndicator::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        d->stopWatching();
    // Shown again (or in another window): the drawing that waited is made
    // for the next frame.
    if ((change == ItemSceneChange || change == ItemVisibleHasChanged) && d->drawingWaits
        && window()) {
        polish();
        update();
    }
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        // Another window, or a screen of another density: the same picture
        // at the new number of device pixels.
        d->readout.adoptPixelRatio();
        if (change == ItemSceneChange && data.window && isComponentComplete())
            XaQuorvsQuickAccessible::attach(this);
    }
}

void XaQuorvsQuickIndicator::componentComplete()
{
    QQuickItem::componentComplete();
    XaQuorvsQuickAccessible::attach(this);
}

void XaQuorvsQuickIndicator::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QQuickItem::keyPressEvent(event);
}
