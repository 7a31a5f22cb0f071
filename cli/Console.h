#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QTextStream>
#include <optional>

// The program's standard output and error as UTF-8 text streams.
namespace Console {

QTextStream& Out();
QTextStream& Err();

// `utf8` onto the standard output after what Out() holds, as it is: a command's whole output
// made in one piece, without the stream's text conversion.
void Write(QByteArrayView utf8);

// Writes out what the standard output still holds; the system's message when any of what was
// printed could not be written (a full disk behind a redirection), so that no command reports
// success for output that was lost.
std::optional<QString> OutFailure();

// True when standard output is a terminal, where a progress bar can be redrawn in place.
bool OutIsTerminal();

// `text` made safe to print on a terminal or into a log, for text that comes from files, the
// device, the system or the command line (names, numbers, paths): control characters (C0, DEL
// and C1, line ends included) become \xNN, and the invisible characters that reorder or hide
// text (bidirectional and other format characters, line and paragraph separators) \uNNNN. So
// nothing printed can move the cursor, retitle or clear the terminal, or fake a line of its own.
// A text with nothing to escape comes back as it is, without a copy.
QString Shown(const QString& text);
// True when Shown() changes `text`.
bool NeedsEscape(QStringView text);
// True when Shown() changes a line of `lines`, each ended by a line feed.
bool NeedsEscapeInLines(QStringView lines);
// `text` as Shown() gives it, appended to `line`.
void AppendShown(QString& line, QStringView text);

}  // namespace Console
