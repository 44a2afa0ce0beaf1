#pragma once

#include <QFile>
#include <QString>
#include <QStringEncoder>

#include <string>

// Writes UTF-8 text as the Windows-1250 bytes of a data file; false when the
// file cannot be opened.
inline bool WriteCp1250File(const QString& strPath, const std::string& strUtf8)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QStringEncoder encoder("windows-1250");
    file.write(encoder.encode(QString::fromStdString(strUtf8)));
    return true;
}
