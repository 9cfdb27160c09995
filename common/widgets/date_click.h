#pragma once
// Date and time boxes take what is typed after a click. A click only places
// the caret inside a section, and a full section ("13") refuses a digit
// typed into it; the clerk typed 15 and saved 13. With this installed, a
// click selects the section under the caret, so the digits typed replace it,
// as Tab into the box already does. A drag or double-click selection is left
// as the user made it.
//
// A date typed whole lands whole: eight digits typed in a row into a box that
// shows "dd/MM/yyyy" fill day, month and year from the start, whichever
// section the click selected ("31122026" after a click on the year gave
// 13/12/3112 before). Fewer digits still change only the section they were
// typed into; a click, the focus arriving or any other key starts the count
// again.
class QCoreApplication;

// Once per application: every date, time and date-time box, whoever built it.
void SelectDateSectionOnClick(QCoreApplication *app);
