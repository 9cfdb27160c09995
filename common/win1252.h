#pragma once
// Windows-1252, the encoding of every file the program writes or reads: the
// settings file, text receipts, the turnstile file, run logs, bank and usage
// files. Hand-made so it never depends on which codecs the platform ships.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// Characters that the code page cannot hold become '?'.
QByteArray ToWin1252(const QString &text);
// The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) come back as the
// control characters of the same value, so they survive a round trip.
QString FromWin1252(const QByteArray &bytes);

// Lines each ended by CR LF, as the files are exchanged.
QByteArray ToWin1252Lines(const QStringList &lines);
// Lines of a file ended by CR LF or LF alone; a last line without an end is
// kept, a final line end does not add an empty line.
QStringList FromWin1252Lines(const QByteArray &bytes);
// Writes one line and its CR LF; false when the device did not take it all.
bool WriteWin1252Line(QIODevice &device, const QString &line);
