// SPDX-License-Identifier: MIT
#include "XaQuorvsViewCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <XaQuorvsChannel.h>
#include <xaquorvs_version.h>

namespace XaQuorvsView {

namespace {

// Turns the program's arguments into one command value: a screen to show, a text to print or a
// failure, without printing or exiting itself. The options that only print are answered first;
// then macros are collected, the title is expanded with them, and the remaining arguments become
// either one screen file or a list of labelled addresses, which table mode can also read from a
// file. Helpers that can fail return false and set an error text, which the parser wraps in a Fail
// command. Macro substitution and the hiding of passwords are also offered to callers.
const QRegularExpression &macroPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\$\\{([^}]*)\\}"));
    return pattern;
}

// A_1 passes, while 1A and an empty name do not. As addMacros accepts only such names, no stored
// name can hold a '}', which would end the match of macroPattern too early.
bool isMacroName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

QString quoted(const QString &value, MacroQuoting quoting)
{
    switch (quoting) {
    case MacroQuoting::Xml:
        return value.toHtmlEscaped();
    case MacroQuoting::QmlString: {
        QString text = value;
        // Backslashes must be doubled before the quotes are escaped, or the backslashes added for
        // the quotes would be doubled too. In this order \" becomes \\\".
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('"'), QLatin1String("\\\""));
        text.replace(QLatin1Char('\''), QLatin1String("\\'"));
        return text;
    }
    case MacroQuoting::None:
        break;
    }
    return value;
}

// Goes by the name alone and does not open the file. Case is ignored, so Main.QML counts, and an
// argument with "://" is never a screen file, even if it ends in .ui.
bool isScreenFile(const QString &argument)
{
    const QString suffix = QFileInfo(argument).suffix().toLower();
    return !argument.contains(QLatin1String("://"))
           && (suffix == QLatin1String("ui") || suffix == QLatin1String("qml"));
}

// "NAME=ADDRESS" where what stands before the first '=' is a plain name, not
// the start of an address (which has "://" and may have '=' in its query).
QPair<QString, QString> labelledAddress(const QString &argument)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    const qsizetype scheme = argument.indexOf(QLatin1String("://"));
    if (equals > 0 && (scheme < 0 || equals < scheme))
        return {argument.left(equals), argument.mid(equals + 1)};
    // Only the label loses the password; the address beside it stays complete.
    return {displayAddress(argument), argument};
}

// The addresses of a file, one a line (as ADDRESS or NAME=ADDRESS); empty
// lines and lines that start with '#' are skipped.
bool readAddressFile(const QString &fileName, QStringList *addresses, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QCoreApplication::translate("XaQuorvsView", "%1: cannot read: %2")
                     .arg(fileName, file.errorString());
        return false;
    }
    addresses->clear();
    int number = 0;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Counted before any line is skipped, so that the number in the error matches the line in
        // the file.
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A line NAME=ADDRESS passes this test as well and is stored whole; parseCommandLine
        // splits it later with labelledAddress.
        if (!line.contains(QLatin1String("://"))) {
            *error = QCoreApplication::translate("XaQuorvsView",
                                                 "%1:%2: not an address (SCHEME://...)")
                         .arg(fileName)
                         .arg(number);
            return false;
        }
        addresses->append(line);
    }
    if (addresses->isEmpty()) {
        *error = QCoreApplication::translate("XaQuorvsView", "%1: no addresses").arg(fileName);
        return false;
    }
    return true;
}

}   // namespace

// Pairs are added as they are read, so those before a faulty one stay in macros when this returns
// false. A comma always separates pairs: "A=1,2" fails at "2", which has no '='.
bool addMacros(const QString &value, QMap<QString, QString> *macros, QString *error)
{
    for (const QString &pair : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // Without '=' the index is -1 and left() returns the whole pair, so a bare "A" would look
        // like a good name; the test for a negative index below rejects it.
        const QString name = pair.left(equals).trimmed();
        if (equals < 0 || !isMacroName(name)) {
            *error = QCoreApplication::translate("XaQuorvsView", "-m \"%1\": a macro is NAME=VALUE")
                         .arg(pair);
            return false;
        }
        // Only the first '=' splits, so "A=x=y" gives A the value "x=y". A name given again
        // replaces its earlier value.
        macros->insert(name, pair.mid(equals + 1));
    }
    return true;
}

bool substituteMacros(const QString &text, const QMap<QString, QString> &macros,
                      MacroQuoting quoting, const QString &fileName, QString *result,
                      QString *error)
{
    QString out;
    out.reserve(text.size());
    // End of the part of text already copied. For "a${X}b" with X=1, the match runs from 1 to 5:
    // "a" and "1" are appended, done becomes 5, and the tail "b" completes "a1b".
    qsizetype done = 0;
    auto matches = macroPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString name = match.captured(1);
        const auto value = macros.constFind(name);
        // An empty or malformed name, as in ${}, also ends here, since addMacros never stores one.
        if (value == macros.constEnd()) {
            // Lines count from 1: the newlines before the match, plus one.
            const qsizetype line = text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1;
            *error = QCoreApplication::translate("XaQuorvsView",
                                                 "%1:%2: the macro ${%3} is used but not given "
                                                 "(-m %3=VALUE)")
                         .arg(fileName)
                         .arg(line)
                         .arg(name);
            return false;
        }
        out += QStringView(text).mid(done, match.capturedStart() - done);
        // The value goes to out, which is not searched again, so a ${...} inside a value stays as
        // literal text.
        out += quoted(*value, quoting);
        done = match.capturedEnd();
    }
    out += QStringView(text).mid(done);
    *result = out;
    return true;
}

QString displayAddress(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid() || url.password().isEmpty())
        return address;
    return url.toString(QUrl::RemovePassword);
}

QString withoutSecret(const QString &text, const QString &address)
{
    const QUrl url(address);
    QString out = text;
    if (url.isValid() && !url.password().isEmpty()) {
        // The whole address is replaced first, while it still matches; blanking the password
        // before that would alter it and leave "***" in place of the display form.
        out.replace(address, displayAddress(address));
        // A message may quote the password in either spelling, such as p%40s or p@s, so both are
        // blanked.
        out.replace(url.password(QUrl::FullyEncoded), QLatin1String("***"));
        out.replace(url.password(QUrl::FullyDecoded), QLatin1String("***"));
    }
    return out;
}

XaQuorvsViewCommand parseCommandLine(const QStringList &arguments)
{
    XaQuorvsViewCommand command;
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "XaQuorvsView",
        "Shows a screen of live readouts: a Qt Designer form (.ui), a QML file (.qml), or "
        "a form of readouts of the addresses given. Without an argument, an example screen."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption macroOption(
        {QStringLiteral("m"), QStringLiteral("macro")},
         QCoreApplication::translate("XaQuorvsView", "Replaces ${NAME} in the screen with VALUE "
                                                     "(repeatable; also \"A=1,B=2\")."),
         QStringLiteral("NAME=VALUE"));
    const QCommandLineOption schemesOption(QStringLiteral("list-schemes"),
        QCoreApplication::translate("XaQuorvsView", "Lists the schemes of the addresses known."));
    const QCommandLineOption fullscreenOption(QStringLiteral("fullscreen"),
        QCoreApplication::translate("XaQuorvsView", "Shows the screen on the whole screen."));
    const QCommandLineOption titleOption(
        QStringLiteral("title"), QCoreApplication::translate("XaQuorvsView", "The window's title."),
                       QStringLiteral("TEXT"));
    const QCommandLineOption tableOption(QStringLiteral("table"),
        QCoreApplication::translate("XaQuorvsView",
                                    "Shows the addresses as a table of channels: the addresses "
                                    "given, or those of a FILE with one address a line."));
    parser.addOptions({macroOption, schemesOption, fullscreenOption, titleOption, tableOption});
    parser.addPositionalArgument(QStringLiteral("screen"),
        QCoreApplication::translate("XaQuorvsView",
                                    "A screen file (.ui, .qml), or addresses, each as "
                                    "ADDRESS or NAME=ADDRESS."),
        QStringLiteral("[screen | [NAME=]ADDRESS...]"));

    // Captures command by reference and returns a copy, so each error path can end with a single
    // return. Options read before the error remain in that copy.
    const auto fail = [&command](const QString &message) {
        command.action = XaQuorvsViewCommand::Fail;
        command.exitCode = usageError;
        command.message = message;
        return command;
    };
    // parse() only reports errors and leaves help and version to the code below, whereas process()
    // would print and exit by itself.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help, version and schemes are answered before macros and addresses are checked, so they work
    // even beside a faulty -m value.
    if (parser.isSet(helpOption)) {
        command.action = XaQuorvsViewCommand::Print;
        command.message = parser.helpText();
        return command;
    }
    if (parser.isSet(versionOption)) {
        command.action = XaQuorvsViewCommand::Print;
        command.message = QStringLiteral("xaquorvs-view %1\n").arg(
            QLatin1String(XAQUORVS_VERSION_STR));
        return command;
    }
    if (parser.isSet(schemesOption)) {
        command.action = XaQuorvsViewCommand::Print;
        command.message = XaQuorvsChannel::schemes().join(QLatin1Char('\n')) + QLatin1Char('\n');
        return command;
    }
    XaQuorvsViewOptions &options = command.options;
    for (const QString &value : parser.values(macroOption)) {
        QString error;
        if (!addMacros(value, &options.macros, &error))
            return fail(error);
    }
    // The title names the device as the screen's texts do: its macros are
    // substituted too.
    QString titleError;
    // Needs the complete macro map, hence after the loop over -m. Without --title the value is
    // empty and so is the title.
    if (!substituteMacros(parser.value(titleOption), options.macros, MacroQuoting::None,
                          QStringLiteral("--title"), &options.title, &titleError))
        return fail(titleError);
    options.fullscreen = parser.isSet(fullscreenOption);

    QStringList positional = parser.positionalArguments();
    options.table = parser.isSet(tableOption);
    if (options.table) {
        if (positional.isEmpty())
            return fail(QCoreApplication::translate(
                "XaQuorvsView", "--table: no addresses (give ADDRESS... or a FILE of them)"));
        if (positional.size() == 1 && !positional.first().contains(QLatin1String("://"))) {
            QString error;
            // A copy is needed: readAddressFile clears and refills positional, the list this name
            // comes from.
            const QString fileName = positional.first();
            if (!readAddressFile(fileName, &positional, &error))
                return fail(error);
        }
    }
    for (const QString &argument : positional) {
        // With --table a .ui or .qml name is not taken as a screen; among several arguments it
        // reaches the error at the end of this chain.
        if (isScreenFile(argument) && !options.table) {
            if (positional.size() > 1)
                return fail(
                    QCoreApplication::translate(
                        "XaQuorvsView", "%1: a screen file is shown alone, without other arguments")
                        .arg(argument));
            options.file = argument;
        } else if (argument.contains(QLatin1String("://"))) {
            options.addresses.append(labelledAddress(argument));
        } else {
            return fail(QCoreApplication::translate(
                            "XaQuorvsView",
                            "%1: not a screen (a .ui or .qml file) nor an address (SCHEME://...)")
                            .arg(argument));
        }
    }
    // With no arguments the loop does nothing, and the command keeps its default action Show with
    // neither file nor addresses.
    return command;
}

}   // namespace XaQuorvsView
