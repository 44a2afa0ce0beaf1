/*
 * Builds the text shown after a reload when the checker has findings, and an empty string when it
 * has none. A lead sentence names the file or files concerned and gives the number of findings. Up
 * to kQuoted findings follow, each as path, line when known, and message. An ellipsis follows when
 * some were left out, and a closing line points to merovil-cli check.
 */
#include "app/ReloadFindings.h"

#include "base/DataChecker.h"
#include "platform/CodePage.h"

#include <QStringList>

#include <algorithm>

QString ReloadFindings::Message(const DataCheckResult& result)
{
    if (result.findings.empty())
        return {};
    // Each file is listed once, in the order of its first finding; one file picks the singular
    // sentence, more the plural one.
    QStringList files;
    for (const DataFinding& finding : result.findings) {
        const QString strFile = QString::fromStdString(finding.strPath);
        if (!files.contains(strFile))
            files.append(strFile);
    }
    const auto nFound = static_cast<qsizetype>(result.findings.size());
    QString strText = files.size() == 1
        ? QString::fromUtf8("Baza wczytana, ale w pliku %1 są miejsca, których program nie czyta tak, jak "
                            "zostały zapisane (uwag: %2):")
              .arg(files.constFirst())
              .arg(nFound)
        : QString::fromUtf8("Baza wczytana, ale w plikach %1 są miejsca, których program nie czyta tak, jak "
                            "zostały zapisane (uwag: %2):")
              .arg(files.join(QStringLiteral(", ")))
              .arg(nFound);
    strText += u'\n';
    // The messages quote the data as it is written: Windows-1250.
    const qsizetype nQuoted = std::min<qsizetype>(nFound, kQuoted);
    // With 5 findings and kQuoted at 3, findings 0 to 2 are quoted and the ellipsis is added.
    for (qsizetype i = 0; i < nQuoted; ++i) {
        const DataFinding& finding = result.findings[static_cast<std::size_t>(i)];
        strText += u'\n' + QString::fromStdString(finding.strPath);
        // A line of 0 or less means the finding has no line, so only the path is shown.
        if (finding.nLine > 0)
            strText += u':' + QString::number(finding.nLine);
        strText += QStringLiteral(": ") + QString::fromStdString(CodePage::Cp1250ToUtf8(finding.strMessage));
    }
    if (nFound > nQuoted)
        strText += QStringLiteral("\n...");
    strText += QString::fromUtf8("\n\nWszystkie wypisze polecenie: merovil-cli check");
    return strText;
}
