/*
 * Converts text between the program's Windows-1250 strings and the toolkit's QString by way of
 * UTF-8, and file paths through the toolkit's local file-name encoding rather than Windows-1250.
 */
#include "fw/ui/text.h"

#include "fw/ui/paths.h"

#include "fw/core/codepage.h"

#include <QFile>

namespace fw {

QString toQt(std::string_view cp1250)
{
    bool ascii = true;
    for (char c : cp1250)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Windows-1250 and Latin-1 agree below 0x80, so pure ASCII, including an empty view, skips the
    // codepage conversion.
    if (ascii)
        return QString::fromLatin1(cp1250.data(), static_cast<qsizetype>(cp1250.size()));
    std::string utf8 = cp1250ToUtf8(cp1250);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    return utf8ToCp1250(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))).text;
}

QString pathToQt(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string pathFromQt(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace fw
