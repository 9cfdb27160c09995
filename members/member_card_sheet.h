#pragma once
// The membership-card sheet: one row per card, the holder's first (card
// number = his code padded to eight digits and "00") and then each of his
// dependants (his code and the dependant's number), for the card services
// that print cards from a spreadsheet. Both member forms that export cards
// write it.
#include "common/report/row_source.h"
#include "common/report/spreadsheet_export.h"

// The sheet over `rows` (ID_ASS, NOM, EMPNOM, ID_DEP, DEPNOM, DAT_N, GPAR;
// a member's rows together, his dependant columns Null when he has none).
// The rows are read while the sheet is written.
SheetShape MemberCardSheet(RowSource &rows);
