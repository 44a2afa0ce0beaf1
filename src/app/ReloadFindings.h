#pragma once

#include <QString>

struct DataCheckResult;

// What the window says after a reload when the checker has found something in
// the data files: the files, the first few findings, and where to see them
// all. Empty when there is nothing to say.
namespace ReloadFindings
{
// How many findings the box quotes.
constexpr int kQuoted = 3;

QString Message(const DataCheckResult& result);
}
