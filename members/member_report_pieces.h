#pragma once
// Pieces the member report forms build their statements from: what a member
// picked into a range edit stands for, the membership options and the
// admission period.
#include <QDate>
#include <QString>

#include <QList>

class ReportConfigForm;
struct ReportConfigDescription;
struct ReportFilter;

// The value a picked member (`key`, his `ID_ASS`) puts into a range edit that
// compares `column` of ASS ("NOM", "MAT" or "ID_ASS"): the range then selects
// him. An unknown key is handed back as it came.
QString MemberRangeValue(const QString &key, const QString &column);

// The ranges most member reports choose by: members by code or, under the
// name order, by name ("Associado" checked), then companies (not checked; a
// cancelled pick leaves the bound empty).
void SetMemberRanges(ReportConfigDescription &d);

// The combos "Clube", "Sindicato", "Autonomo", "Aposentado" ("Todos", "Sim", "Não").
QList<ReportFilter> MemberOptionFilters();

// " and (ASS.ASS_CLU = 'Sim')" and so on for each of the combos "EditCLU",
// "EditSIN", "EditAUT", "EditAPO" of `form` that is not on "Todos", in that
// order. Some reports write the club piece without its leading blank.
QString MemberOptionFilter(const ReportConfigForm &form, bool clubLeadingBlank = true);

// " and (ASS.DAT_C >= 'start') and (ASS.DAT_C <= 'end') ".
QString MemberAdmissionPeriod(const QDate &start, const QDate &end);

// The one-line address of a group heading ("RUA X, 10 / SALA 2 - CENTRO -
// BELO HORIZONTE / MG - CEP 30130-000") of `table` (PMV, EMP) joined with CID,
// its street in `streetColumn`; a missing part leaves no separator behind.
QString HeadingAddressSql(const QString &table, const QString &streetColumn);
