#pragma once
// The condition a list of chosen codes adds to a report's statement: the
// movement folders of a report (with the box "Exceto Pasta"), the accounts of
// an account list. Built here, without widgets, so engine code that computes
// a report builds the same text as the form's folder list.
#include <QString>
#include <QStringList>

// Empty for an empty list (every code). Otherwise one parenthesis holding a
// comparison per code: "((COL = '001') or (COL = '002'))", or with `except`
// "((COL <> '001') and (COL <> '002'))". Blank codes are skipped; every code
// goes through the escaping helper.
QString CodeListCondition(const QString &column, const QStringList &codes, bool except);

// The folder condition of a statement over table `prefix` ("LAN", "COB_CB")
// joined with PMV: "(LAN.ID_PMV = PMV.ID_PMV)", followed by " and " and the
// code list on LAN.ID_PMV when the list is not empty.
QString FolderCondition(const QString &prefix, const QStringList &codes, bool except);
