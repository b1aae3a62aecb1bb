// SPDX-License-Identifier: MIT
#include "XaQuorvsViewer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <XaQuorvsChannel.h>
#include <XaQuorvsChannelTable.h>
#include <XaQuorvsIndicator.h>
#include <XaQuorvsQuickIndicator.h>

#include <cmath>
#include <cstdio>

#include "XaQuorvsViewChannelsWindow.h"
#include "XaQuorvsViewLoader.h"

using XaQuorvsView::displayAddress;
using XaQuorvsView::withoutSecret;

namespace {

// Shows one screen at a time in the main window: a form, a QML scene or a list of addresses. Both
// open() and reload() have load() build a complete Screen apart from the one shown, and install()
// swaps it in only on success, so a failed load leaves the old screen up. bind() ties objects to
// channels by their "channel" property, and a 100 ms timer runs refresh(), which polls the
// channels and updates texts, tooltips and counts. A file watcher leads to the same reload after a
// short delay.
const char channelProperty[] = "channel";
const QString exampleScreen = QStringLiteral(":/xaquorvs-view/example.ui");

// Whether the viewer writes a channel's value text into the object: readouts
// bind themselves to their channel property, and tell its address and
// state in their own tooltip and accessible description.
bool isReadout(const QObject *object)
{
    return qobject_cast<const XaQuorvsIndicator *>(object)
           || qobject_cast<const XaQuorvsQuickIndicator *>(object);
}

// Rebuilds an 80-bit extended number: bit 15 of signExponent is the sign, the low 15 bits the
// exponent with bias 16383, and the significand has its integer bit at bit 63, hence the further
// 63. With signExponent 0x3fff and significand 2^63 the result is 2^63 scaled by 2^-63, that is 1.
long double toLongDouble(const XaQuorvsExtended &value)
{
    const bool negative = value.signExponent & 0x8000;
    // An exponent of 0 is scaled as if it were 1, which is how the format stores zero and its
    // smallest numbers.
    const int exponent = value.signExponent & 0x7fff;
    long double magnitude;
    // The shift drops the integer bit, so a fraction bit that remains makes it a NaN, and none
    // makes it infinity.
    if (exponent == 0x7fff)
        magnitude = (value.significand << 1) ? NAN : INFINITY;
    else
        magnitude = std::ldexp(static_cast<long double>(value.significand),
                               (exponent ? exponent : 1) - 16383 - 63);
    return negative ? -magnitude : magnitude;
}

QString valueText(const XaQuorvsChannelValue &value)
{
    switch (value.type) {
    case XaQuorvsChannelValue::Nothing:
        return QString();
    case XaQuorvsChannelValue::Integer:
        return QString::number(value.integer);
    case XaQuorvsChannelValue::Unsigned:
        return QString::number(value.unsignedInteger);
    case XaQuorvsChannelValue::Floating:
        // Ten significant digits at most: 1/3 becomes 0.3333333333, and a floating 1234567890123
        // becomes 1.23456789e+12.
        return QString::number(double(toLongDouble(value.floating)), 'g', 10);
    case XaQuorvsChannelValue::Text:
        return value.text;
    }
    return QString();
}

void printError(const QString &text)
{
    std::fprintf(stderr, "xaquorvs-view: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// Every object of a QML scene, whether a child object or a child item.
void collectQml(QObject *object, QList<QObject *> *objects)
{
    // An item is often both a child object and a child item of its parent and is then reached
    // twice; this keeps it in the list once and ends the recursion.
    if (!object || objects->contains(object))
        return;
    objects->append(object);
    for (QObject *child : object->children())
        collectQml(child, objects);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            collectQml(child, objects);
    }
    if (auto *window = qobject_cast<QQuickWindow *>(object))
        collectQml(window->contentItem(), objects);
}

}   // namespace

// One loaded screen: its widgets or QML scene, and the channels it shows.
// Its channels are held until it is destroyed, so that a screen loaded
// before it goes finds them open still.
struct XaQuorvsViewer::Screen
{
    struct Binding
    {
        // A scene may delete its objects while the screen is up; refresh() and staleTimeout() skip
        // a binding whose object is gone.
        QPointer<QObject> object;
        QString address;
        bool readout = false;
        // Arrival time of the value last written, so that the text is set once per arrival and not
        // on each tick.
        std::chrono::steady_clock::time_point shown{};
        // Stays -1 until a first tooltip has been written.
        int shownState = -1;
    };

    // ~Screen() deletes widget, root and window; the guarded pointers go null when a parent or
    // another of the three deletes the object first, which prevents a second delete.
    QPointer<QWidget> widget;
    std::unique_ptr<QQmlEngine> engine;
    QPointer<QObject> root;
    QPointer<QQuickWindow> window;
    QString title;
    // One entry per address, however many objects show it.
    QMap<QString, std::shared_ptr<XaQuorvsChannel>> channels;
    QList<Binding> bindings;

    // QML objects have to go before the engine that made them, so the engine is last. If root is
    // itself the window, deleting it clears both pointers and the second delete is skipped; if
    // root is an item, its host window and then the container follow. The channels are members and
    // are released only after this body.
    ~Screen()
    {
        delete root;
        if (window && window != root)
            delete window;
        delete widget;
        engine.reset();
    }

    void bind(const QList<QObject *> &objects)
    {
        for (QObject *object : objects) {
            // Read once, at load time; an object without the property gives an empty text and gets
            // no binding.
            const QString address = object->property(channelProperty).toString();
            if (address.isEmpty())
                continue;
            if (!channels.contains(address))
                channels.insert(address, XaQuorvsChannel::open(address));
            bindings.append({object, address, isReadout(object)});
        }
    }

    // The smallest stale timeout of the objects that show address (0: none).
    int staleTimeout(const QString &address) const
    {
        int timeout = 0;
        for (const Binding &binding : bindings) {
            if (binding.address != address || !binding.object)
                continue;
            // A missing property reads as 0 and never lowers the result: objects with 0, 5000 and
            // 2000 give 2000.
            const int own = binding.object->property("staleTimeout").toInt();
            if (own > 0 && (timeout == 0 || own < timeout))
                timeout = own;
        }
        return timeout;
    }
};

// The helpers are Qt children of the window and need no delete. The refresh timer runs before a
// screen exists, which is why refresh() first tests m_screen.
XaQuorvsViewer::XaQuorvsViewer(QWidget *parent)
    : QMainWindow(parent),
      m_holder(new QWidget(this)),
      m_counts(new QLabel(this)),
      m_refreshTimer(new QTimer(this)),
      m_reloadTimer(new QTimer(this)),
      m_watcher(new QFileSystemWatcher(this)),
      m_channelsWindow(new XaQuorvsViewChannelsWindow(this))
{
    auto *layout = new QVBoxLayout(m_holder);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_holder);
    statusBar()->addPermanentWidget(m_counts);

    QMenu *screenMenu = menuBar()->addMenu(tr("&Screen"));
    QAction *reloadAction = screenMenu->addAction(tr("&Reload"), this, [this] { reload(); });
    reloadAction->setShortcut(QKeySequence::Refresh);
    QAction *channelsAction = screenMenu->addAction(tr("&Channels"), this,
                                                    &XaQuorvsViewer::showChannels);
    channelsAction->setShortcut(Qt::Key_F2);
    screenMenu->addSeparator();
    QAction *quitAction = screenMenu->addAction(tr("&Quit"), this, &QWidget::close);
    quitAction->setShortcut(QKeySequence::Quit);

    m_refreshTimer->setInterval(100);
    connect(m_refreshTimer, &QTimer::timeout, this, &XaQuorvsViewer::refresh);
    m_refreshTimer->start();

    // Editors save in bursts, or by writing a new file over the old one:
    // the file is read once the burst is over, and watched again.
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(200);
    connect(m_reloadTimer, &QTimer::timeout, this, &XaQuorvsViewer::fileChanged);
    // Each change restarts the single-shot timer: writes at 0, 50 and 120 ms lead to one reading,
    // at about 320 ms.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_reloadTimer,
            qOverload<>(&QTimer::start));
}

// Defined here because the deleter of m_screen needs Screen to be complete. Members go before the
// base class deletes child widgets, so the screen is taken down while m_holder still exists.
XaQuorvsViewer::~XaQuorvsViewer() = default;

// Options and path are stored before loading and stay set on failure, so a later reload() tries
// the same source. The path is absolute for a file, starts with a colon for the built-in example
// and is empty for addresses; load() tells the cases apart by this.
bool XaQuorvsViewer::open(const XaQuorvsViewOptions &options, QString *error)
{
    m_options = options;
    if (!options.file.isEmpty())
        m_path = QFileInfo(options.file).absoluteFilePath();
    else if (options.addresses.isEmpty())
        m_path = exampleScreen;
    else
        m_path.clear();

    QString why;
    std::unique_ptr<Screen> screen = load(&why);
    if (!screen) {
        m_lastError = why;
        if (error)
            *error = why;
        return false;
    }
    install(std::move(screen));
    // Only a file on disk is watched; the built-in example cannot change and addresses have no
    // file.
    if (!m_path.isEmpty() && !m_path.startsWith(QLatin1Char(':')))
        m_watcher->addPath(m_path);
    if (options.fullscreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    return true;
}

// A failure leaves the screen shown as it is and is reported in the status bar, on stderr and by
// loadFailed, so callers such as the menu may pass no error string.
bool XaQuorvsViewer::reload(QString *error)
{
    QString why;
    std::unique_ptr<Screen> screen = load(&why);
    if (!screen) {
        m_lastError = why;
        statusBar()->showMessage(tr("Not reloaded: %1").arg(why));
        printError(why);
        if (error)
            *error = why;
        emit loadFailed(why);
        return false;
    }
    install(std::move(screen));
    return true;
}

void XaQuorvsViewer::fileChanged()
{
    if (!QFileInfo::exists(m_path)) {
        // Replaced by a new file that is not there yet: look again soon.
        statusBar()->showMessage(
            tr("%1 is gone; the screen stays until it is back").arg(m_options.file));
        // The watcher stops reporting a path once it is removed, so the timer looks again every
        // 200 ms.
        m_reloadTimer->start();
        return;
    }
    // A replaced file has dropped out of the watcher. It is added before the reading, so that a
    // write during reload() starts the timer again.
    if (!m_watcher->files().contains(m_path))
        m_watcher->addPath(m_path);
    reload();
}

// The error pointer must not be null, as it is written without a test; both callers pass a string
// of their own.
std::unique_ptr<XaQuorvsViewer::Screen> XaQuorvsViewer::load(QString *error) const
{
    if (m_path.isEmpty())
        return loadAddresses();
    const QString shownName = m_path.startsWith(QLatin1Char(':'))
        ? QStringLiteral("example.ui")
        : QDir::toNativeSeparators(m_options.file);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1: cannot read: %2").arg(shownName, file.errorString());
        return nullptr;
    }
    const QString raw = QString::fromUtf8(file.readAll());
    // The suffix alone decides, in upper or lower case, both how macro values are quoted and which
    // loader runs; a name without .qml is read as a form.
    const bool qml = m_path.endsWith(QLatin1String(".qml"), Qt::CaseInsensitive);
    QString text;
    if (!XaQuorvsView::substituteMacros(raw, m_options.macros,
                                        qml ? XaQuorvsView::MacroQuoting::QmlString
                                            : XaQuorvsView::MacroQuoting::Xml,
                                        shownName, &text, error))
        return nullptr;
    QString why;
    std::unique_ptr<Screen> screen = qml ? loadQml(text, &why) : loadForm(text, &why);
    // QML errors already begin with the file's name and line, so the name is added only where it
    // is missing.
    if (!screen)
        *error = why.startsWith(shownName) ? why : QStringLiteral("%1: %2").arg(shownName, why);
    return screen;
}

std::unique_ptr<XaQuorvsViewer::Screen> XaQuorvsViewer::loadForm(const QString &text,
                                                                 QString *error) const
{
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    XaQuorvsViewLoader loader;
    // Relative paths in the form, such as those of pictures, are resolved against the form's own
    // folder.
    if (!m_path.startsWith(QLatin1Char(':')))
        loader.setWorkingDirectory(QFileInfo(m_path).absoluteDir());
    QWidget *widget = loader.load(&buffer);
    if (!widget) {
        *error = loader.errorString().isEmpty() ? tr("not a form") : loader.errorString();
        return nullptr;
    }
    auto screen = std::make_unique<Screen>();
    screen->widget = widget;
    screen->title = widget->windowTitle();
    // findChildren() covers descendants at every depth but not the widget itself, which may have a
    // channel too.
    QList<QObject *> objects{widget};
    for (QObject *child : widget->findChildren<QObject *>())
        objects.append(child);
    screen->bind(objects);
    return screen;
}

std::unique_ptr<XaQuorvsViewer::Screen> XaQuorvsViewer::loadQml(const QString &text,
                                                                QString *error) const
{
    auto screen = std::make_unique<Screen>();
    screen->engine = std::make_unique<QQmlEngine>();
    // Qt.quit() and Qt.exit() in a screen end the viewer.
    connect(screen->engine.get(), &QQmlEngine::quit, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    // Queued, so that the scene's handler returns before the application acts, and a quit made
    // during creation waits for the event loop.
    connect(screen->engine.get(), &QQmlEngine::exit, qApp, &QCoreApplication::exit,
            Qt::QueuedConnection);
    QQmlComponent component(screen->engine.get());
    // The text comes from memory with its macros replaced; the URL lets relative imports still
    // resolve beside the file.
    component.setData(text.toUtf8(), QUrl::fromLocalFile(m_path));
    QObject *root = component.isReady() ? component.create() : nullptr;
    if (!root) {
        QStringList lines;
        for (const QQmlError &qmlError : component.errors())
            lines.append(QStringLiteral("%1:%2: %3")
                                            .arg(QDir::toNativeSeparators(m_options.file))
                                            .arg(qmlError.line())
                                            .arg(qmlError.description()));
        *error = lines.isEmpty() ? tr("the screen could not be created") : lines.join('\n');
        return nullptr;
    }
    // Handed over at once, so that the return for an unsuitable root also deletes it, through
    // ~Screen().
    screen->root = root;
    if (auto *window = qobject_cast<QQuickWindow *>(root)) {
        screen->window = window;
        screen->title = window->title();
    } else if (auto *item = qobject_cast<QQuickItem *>(root)) {
        // An item is shown in a window of the viewer's, inside its own.
        auto *window = new QQuickWindow;
        item->setParentItem(window->contentItem());
        screen->window = window;
        QWidget *container = QWidget::createWindowContainer(window);
        // Rounded up and at least 1: an item of 320.5 by 0 gets a window of 321 by 1.
        const QSize size(qMax(1, qCeil(item->width())), qMax(1, qCeil(item->height())));
        container->setMinimumSize(size);
        window->resize(size);
        screen->widget = container;
    } else {
        *error = tr("the root object is neither a Window nor an Item");
        return nullptr;
    }
    QList<QObject *> objects;
    collectQml(root, &objects);
    screen->bind(objects);
    return screen;
}

std::unique_ptr<XaQuorvsViewer::Screen> XaQuorvsViewer::loadAddresses() const
{
    auto screen = std::make_unique<Screen>();
    if (m_options.table) {
        // One table of channels; the screen holds the channels for the
        // counts and the Channels window, as for a form.
        auto *table = new XaQuorvsChannelTable;
        table->setObjectName(QStringLiteral("channels"));
        table->setAccessibleName(tr("Channels"));
        // An address given twice gets two addChannel() calls but one held channel. No bindings are
        // made, so staleTimeout() gives 0 and a connected channel with a value counts as live
        // whatever its age.
        for (const auto &[name, address] : m_options.addresses) {
            table->addChannel(address, name);
            if (!screen->channels.contains(address))
                screen->channels.insert(address, XaQuorvsChannel::open(address));
        }
        screen->widget = table;
        return screen;
    }
    auto *form = new QWidget;
    auto *layout = new QFormLayout(form);
    QList<QObject *> objects;
    for (const auto &[name, address] : m_options.addresses) {
        auto *readout = new XaQuorvsIndicator;
        readout->setObjectName(name);
        // Set as a property, as a form would have it, so that bind() finds the address in the same
        // way.
        readout->setProperty(channelProperty, address);
        auto *label = new QLabel(name);
        // A screen reader names the readout by its label.
        label->setBuddy(readout);
        layout->addRow(label, readout);
        objects.append(readout);
    }
    screen->widget = form;
    screen->bind(objects);
    return screen;
}

void XaQuorvsViewer::install(std::unique_ptr<Screen> screen)
{
    // The new screen holds its channels before the old one lets go of
    // them: a channel on both stays open, with its latest value.
    std::unique_ptr<Screen> old = std::move(m_screen);
    m_screen = std::move(screen);
    // The old screen leaves the layout first, so that the window is not
    // grown to hold both for the moment they are together.
    if (old && old->widget) {
        m_holder->layout()->removeWidget(old->widget);
        old->widget->hide();
    }
    if (m_screen->widget) {
        // The root of a form can be a dialog or main window; plain widget flags make it an
        // ordinary child of the layout.
        m_screen->widget->setWindowFlags(Qt::Widget);
        m_holder->layout()->addWidget(m_screen->widget);
        m_screen->widget->show();
    } else if (m_screen->window) {
        // Kept as the screen's widget, so that the next install() takes the note out of the layout
        // and ~Screen() deletes it.
        auto *note = new QLabel(tr("The screen is shown in a window of its own."));
        note->setMargin(12);
        m_screen->widget = note;
        m_holder->layout()->addWidget(note);
        m_screen->window->show();
    }
    old.reset();
    m_lastError.clear();
    statusBar()->clearMessage();
    applyTitle();
    // Fills texts and counts now instead of at the next tick, so that receivers of screenLoaded
    // find them current.
    refresh();
    emit screenLoaded();
}

// The first title that is not empty wins: the option, the screen's own, then the file's name, or
// "Readouts" for addresses. The built-in example has no file in the options and so ends at
// "Example" if its form has no title.
void XaQuorvsViewer::applyTitle()
{
    QString title = m_options.title;
    if (title.isEmpty() && m_screen)
        title = m_screen->title;
    if (title.isEmpty())
        title = m_path.isEmpty() ? tr("Readouts") : QFileInfo(m_options.file).fileName();
    if (title.isEmpty())
        title = tr("Example");
    setWindowTitle(tr("%1 - xaquorvs-view").arg(title));
    // The host window made for an item is embedded in this one and needs no title.
    if (m_screen && m_screen->window && m_screen->window == m_screen->root)
        m_screen->window->setTitle(title);
}

// Null before the first load; for a QML Window this is the note, not the scene.
QWidget *XaQuorvsViewer::screenWidget() const
{
    return m_screen ? m_screen->widget.data() : nullptr;
}

// Only QML screens set root, so forms and address lists give null.
QObject *XaQuorvsViewer::screenObject() const
{
    return m_screen ? m_screen->root.data() : nullptr;
}

// The keys of a QMap, so sorted and without duplicates.
QStringList XaQuorvsViewer::addresses() const
{
    return m_screen ? m_screen->channels.keys() : QStringList();
}

// The caller shares ownership, so the channel outlives a reload that drops it from the screen. An
// unknown address gives null.
std::shared_ptr<XaQuorvsChannel> XaQuorvsViewer::channel(const QString &address) const
{
    return m_screen ? m_screen->channels.value(address) : nullptr;
}

// The order of the tests matters: an error hides a lost connection, which hides an old value.
// Without a screen the channel is null and the first test returns before m_screen is used. With a
// timeout of 2000, a value 2500 ms old is stale and one of exactly 2000 ms is live; 0 turns the
// age test off.
XaQuorvsViewer::ChannelState XaQuorvsViewer::state(const QString &address) const
{
    const std::shared_ptr<XaQuorvsChannel> channel = this->channel(address);
    if (!channel || !channel->errorString().isEmpty())
        return ChannelState::Error;
    if (!channel->isConnected())
        return ChannelState::Disconnected;
    const XaQuorvsChannelValue value = channel->value();
    if (value.type == XaQuorvsChannelValue::Nothing)
        return ChannelState::Stale;
    const int timeout = m_screen->staleTimeout(address);
    if (timeout > 0
        && std::chrono::steady_clock::now() - value.arrived > std::chrono::milliseconds(timeout))
        return ChannelState::Stale;
    return ChannelState::Live;
}

// Counts addresses, not objects: three labels on one address add one.
XaQuorvsViewer::Counts XaQuorvsViewer::counts() const
{
    Counts counts;
    for (const QString &address : addresses()) {
        switch (state(address)) {
        case ChannelState::Live:
            ++counts.live;
            break;
        case ChannelState::Stale:
            ++counts.stale;
            break;
        case ChannelState::Disconnected:
            ++counts.disconnected;
            break;
        case ChannelState::Error:
            ++counts.error;
            break;
        }
    }
    return counts;
}

QString XaQuorvsViewer::lastError() const
{
    return m_lastError;
}

QString XaQuorvsViewer::statusText() const
{
    return m_counts->text();
}

QString XaQuorvsViewer::stateName(ChannelState state)
{
    switch (state) {
    case ChannelState::Live:
        return tr("live");
    case ChannelState::Stale:
        return tr("stale");
    case ChannelState::Disconnected:
        return tr("disconnected");
    case ChannelState::Error:
        return tr("in error");
    }
    return QString();
}

void XaQuorvsViewer::showChannels()
{
    refresh();
    m_channelsWindow->show();
    m_channelsWindow->raise();
    m_channelsWindow->activateWindow();
}

void XaQuorvsViewer::refresh()
{
    if (!m_screen)
        return;
    // Worked out once per address, so that objects sharing an address show the same state in this
    // pass.
    QMap<QString, ChannelState> states;
    for (auto it = m_screen->channels.cbegin(); it != m_screen->channels.cend(); ++it)
        states.insert(it.key(), state(it.key()));

    for (Screen::Binding &binding : m_screen->bindings) {
        QObject *object = binding.object;
        if (!object)
            continue;
        // bind() has inserted every bound address, so this lookup does not add an entry.
        const std::shared_ptr<XaQuorvsChannel> &channel = m_screen->channels[binding.address];
        const ChannelState channelState = states.value(binding.address);
        const XaQuorvsChannelValue value = channel->value();
        if (binding.readout)
            continue;
        // Compares arrival times, not values, so an equal value that arrives anew is written
        // again. Before a first value the object keeps the text from its design.
        if (value.type != XaQuorvsChannelValue::Nothing && value.arrived != binding.shown) {
            binding.shown = value.arrived;
            object->setProperty("text", valueText(value));
        }
        // QML objects are left out because they have no widget tooltip; the test is also what
        // makes the static_cast valid.
        if (binding.shownState != int(channelState) && object->isWidgetType()) {
            binding.shownState = int(channelState);
            const QString error = channel->errorString();
            QString tip = tr("%1\n%2").arg(displayAddress(binding.address),
                                           stateName(channelState));
            // An error may quote the address, so its password is blanked here as displayAddress()
            // does for the address.
            if (!error.isEmpty())
                tip += tr(": %1").arg(withoutSecret(error, binding.address));
            static_cast<QWidget *>(object)->setToolTip(tip);
        }
    }

    const Counts counts = this->counts();
    m_counts->setText(tr("%1 live, %2 stale, %3 disconnected, %4 in error")
                          .arg(counts.live)
                          .arg(counts.stale)
                          .arg(counts.disconnected)
                          .arg(counts.error));

    // A hidden window is not updated; a visible one takes on the new addresses after a reload.
    if (m_channelsWindow->isVisible())
        m_channelsWindow->setAddresses(m_screen->channels.keys());
}
