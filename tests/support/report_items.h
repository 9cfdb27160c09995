#pragma once
// Reading laid-out report pages back in tests: the bar codes of a page and
// the digits an Interleaved 2 of 5 code carries, read bar by bar.
#include "common/report/report_document.h"

#include <QList>
#include <QString>

QList<const BarcodeItem *> BarCodesOnPage(const ReportDocument &doc, int pageIndex);
// The digits of `code` from its start pattern, digit pairs (the first in the
// bars, the second in the spaces) and stop pattern; "bad start", "bad pair"
// or "bad stop" when the bars are not a well-formed code.
QString DecodeInterleaved2of5(const BarcodeItem &code);
