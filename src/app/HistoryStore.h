#pragma once

#include "generation/DrawConstraints.h"
#include "generation/LevelCurve.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One report the window made, with what makes it again: the seed and the
// settings, as merovil-cli generate takes them.
struct HistoryEntry
{
    std::uint32_t nSeed = 0;
    int nCount = 0;
    bool bUseChances = true;
    CurveValues special;
    CurveValues reliability;
    DrawConstraints constraints; // strMatch in Windows-1250, as the draw takes it
    std::string strCampaign; // the campaign file's path; empty: none
    std::string strTime; // ISO 8601, local time
    // Contacts drawn again or renamed after the report was made, in order:
    // the report then differs from what the seed gives.
    std::vector<int> rerolled;
    std::vector<int> renamed;
    std::string strReport; // UTF-8, as the window shows it
};

// The reports the window has made, one file each under
// $XDG_STATE_HOME/merovil/history (~/.local/state/merovil/history), the
// newest kept: at most kKept files, kKeptBytes together. A file is a few
// key=value lines in UTF-8, an empty line, then the report:
//
//   merovil-history 1
//   seed=1234
//   count=4
//   chances=1
//   special=1,10,2
//   ...
//   command=merovil-cli generate --seed=1234 --count=4 ...
//
//   <report>
class CHistoryStore final
{
public:
    static constexpr int kKept = 200;
    // A report may take hundreds of megabytes: the history is bounded in
    // bytes too. The newest file stays even when it alone is larger.
    static constexpr qint64 kKeptBytes = qint64(256) << 20;

    // The folder the environment names; empty when there is no home.
    static QString DefaultFolder();

    explicit CHistoryStore(QString strFolder = DefaultFolder());
    const QString& Folder() const { return m_strFolder; }

    // Writes entry into a new file and drops the oldest beyond the bounds;
    // the file's path, empty when it could not be written.
    QString Add(const HistoryEntry& entry) const;
    // Add in two steps, for a writer on another thread: the path of a new
    // file for entry, its folder made (empty when there is none), then
    // Replace and Prune.
    QString NewFile(const HistoryEntry& entry) const;
    // Writes entry over the file Add made, atomically.
    bool Replace(const QString& strPath, const HistoryEntry& entry) const;
    // Drops the oldest files while there are more than kKept or they take
    // more than kKeptBytes together; the newest stays.
    void Prune() const;
    // The files, newest first.
    QStringList List() const;

    // False when text is not a history file.
    static bool Parse(std::string_view text, HistoryEntry& entry);
    static bool Read(const QString& strPath, HistoryEntry& entry);

    // merovil-cli generate's arguments (after "generate") that make the
    // report from the same contact base.
    static QStringList Arguments(const HistoryEntry& entry);
    // The whole command, quoted for a shell, with more arguments after those.
    static QString Command(const HistoryEntry& entry, const QStringList& more = {});

private:
    QString m_strFolder;
};
