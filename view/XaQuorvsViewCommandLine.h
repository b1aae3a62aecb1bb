// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

/// What the command line asks the viewer to show, and how.
struct XaQuorvsViewOptions
{
    /// A screen file (.ui or .qml); empty when addresses are given or for
    /// the example screen.
    QString file;
    /// Labelled addresses (name, address) for a form of readouts; the name
    /// is the address itself where none was given.
    QList<QPair<QString, QString>> addresses;
    /// The macros ${NAME} and their values.
    QMap<QString, QString> macros;
    /// The window title; empty for the file's name.
    QString title;
    /// The addresses shown as a table of channels instead of a form.
    bool table = false;
    bool fullscreen = false;
};

/// The outcome of reading the command line: either options to show, or a
/// text to print (help, version, schemes) with the exit code to end with.
struct XaQuorvsViewCommand
{
    enum Action { Show, Print, Fail };
    Action action = Show;
    XaQuorvsViewOptions options;
    /// What to print: to stdout for Print, to stderr for Fail.
    QString message;
    int exitCode = 0;
};

namespace XaQuorvsView {

/// Exit code of a usage error, an unreadable file or a screen that does not load.
constexpr int usageError = 2;

/// Reads arguments (the program's name first). Help, version and the list
/// of schemes come back as Print, anything wrong as Fail with exit code 2.
XaQuorvsViewCommand parseCommandLine(const QStringList &arguments);

/// Adds the macros of one -m value ("A=1" or "A=1,B=2") to macros; false
/// with error set where one is not NAME=VALUE.
bool addMacros(const QString &value, QMap<QString, QString> *macros, QString *error);

/// How a macro's value is written into the text of a file.
enum class MacroQuoting { None, Xml, QmlString };

/// The text with every ${NAME} replaced by its value, quoted for the file's
/// language. A macro used but not given leaves result untouched and sets
/// error to a message naming the macro, fileName and the line.
bool substituteMacros(const QString &text, const QMap<QString, QString> &macros,
                      MacroQuoting quoting, const QString &fileName, QString *result,
                      QString *error);

/// The address as it may be shown: without a password.
QString displayAddress(const QString &address);
/// text with the password of address (if any) blanked out, for errors and
/// descriptions that might quote the address.
QString withoutSecret(const QString &text, const QString &address);

}   // namespace XaQuorvsView
