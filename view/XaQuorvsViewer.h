// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QStringList>

#include <memory>

#include "XaQuorvsViewCommandLine.h"

class QLabel;
class QTimer;
class QFileSystemWatcher;
class QWindow;
class XaQuorvsChannel;
class XaQuorvsViewChannelsWindow;

/// The viewer's window: shows one screen (a .ui or .qml file, a form of
/// addresses, or the example screen) live, reloads it when its file changes,
/// and tells the state of its channels in the status bar and the Channels
/// window.
///
/// Each widget or QML object with a `channel` property is live. A readout
/// binds itself; the viewer opens every channel too, to count and list it,
/// and writes the value text of any other object with a `text` property.
class XaQuorvsViewer : public QMainWindow
{
    Q_OBJECT

public:
    enum class ChannelState { Live, Stale, Disconnected, Error };
    Q_ENUM(ChannelState)

    /// How many channels are in each state.
    struct Counts
    {
        int live = 0;
        int stale = 0;
        int disconnected = 0;
        int error = 0;
    };

    explicit XaQuorvsViewer(QWidget *parent = nullptr);
    ~XaQuorvsViewer() override;

    /// Loads the screen that options name (the example where they name
    /// none) and watches its file. False, with error naming the file and
    /// the line where known, where it does not load.
    bool open(const XaQuorvsViewOptions &options, QString *error);
    /// Loads the file again. Where it no longer loads, the screen shown
    /// stays and the status bar and stderr say why.
    bool reload(QString *error = nullptr);

    /// The top widget of the screen shown (a form's, the form of
    /// addresses', the container of a QML item), or null.
    QWidget *screenWidget() const;
    /// The root object of a QML screen, or null.
    QObject *screenObject() const;

    /// The addresses of the screen's channels, sorted.
    QStringList addresses() const;
    /// The channel the viewer holds for address, or null.
    std::shared_ptr<XaQuorvsChannel> channel(const QString &address) const;
    ChannelState state(const QString &address) const;
    Counts counts() const;
    /// Why the last load failed, or an empty text after a good one.
    QString lastError() const;
    /// The text of the channel counts in the status bar.
    QString statusText() const;
    XaQuorvsViewChannelsWindow *channelsWindow() const { return m_channelsWindow; }

    /// The name shown for a state.
    static QString stateName(ChannelState state);

public slots:
    /// Brings the values, states, tooltips, counts and Channels window up to date.
    void refresh();
    void showChannels();

signals:
    void screenLoaded();
    void loadFailed(const QString &error);

private:
    struct Screen;

    std::unique_ptr<Screen> load(QString *error) const;
    std::unique_ptr<Screen> loadForm(const QString &text, QString *error) const;
    std::unique_ptr<Screen> loadQml(const QString &text, QString *error) const;
    std::unique_ptr<Screen> loadAddresses() const;
    void install(std::unique_ptr<Screen> screen);
    void fileChanged();
    void applyTitle();

    XaQuorvsViewOptions m_options;
    QString m_path;
    std::unique_ptr<Screen> m_screen;
    QString m_lastError;
    QWidget *m_holder;
    QLabel *m_counts;
    QTimer *m_refreshTimer;
    QTimer *m_reloadTimer;
    QFileSystemWatcher *m_watcher;
    XaQuorvsViewChannelsWindow *m_channelsWindow;
};
