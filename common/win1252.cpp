/*
 * Converts between QString and Windows-1252 bytes, one byte per character, through a single table
 * for 0x80-0x9F; outside that range a byte and its code point have the same value. The line
 * functions build on the two converters: text is encoded before CR LF is added, and bytes are cut
 * at line ends before they are decoded.
 */
#include "win1252.h"

#include <QIODevice>

namespace {

// Bytes 0x80-0x9F; 0 marks the five bytes the code page leaves unassigned.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char EncodeOne(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return char(code);
    if (code >= 0x80 && code <= 0x9F)
        // A control character stands for itself only where the code page has
        // no printable character of that value.
        return kHighControls[code - 0x80] == 0 ? char(code) : '?';
    // The index gives the byte: U+2019 sits at index 18, so it becomes 0x80 + 18 = 0x92.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == code)
            return char(0x80 + i);
    return '?';
}

} // namespace

QByteArray ToWin1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t code = c.unicode();
        // A character outside the basic plane is one character, so one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            // The low half is used up here; without this step it would add a second '?'. A lone
            // surrogate matches no table entry and also ends as '?'.
            ++i;
        }
        bytes += EncodeOne(code);
    }
    return bytes;
}

QString FromWin1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, 0x80 would read as -128 and miss the range test below.
        const auto b = static_cast<unsigned char>(bytes.at(i));
        char16_t code = b;
        if (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0)
            code = kHighControls[b - 0x80];
        text[i] = QChar(code);
    }
    return text;
}

QByteArray ToWin1252Lines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += ToWin1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList FromWin1252Lines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // For "A\r\nB" the first pass has end 2, next 3 and stop 1, giving "A"; the second finds
        // no LF and takes "B" up to the size.
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        lines += FromWin1252(bytes.mid(start, stop - start));
        start = next;
    }
    return lines;
}

bool WriteWin1252Line(QIODevice &device, const QString &line)
{
    const QByteArray bytes = ToWin1252(line) + "\r\n";
    return device.write(bytes) == bytes.size();
}
