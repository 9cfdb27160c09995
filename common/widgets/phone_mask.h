#pragma once
// The one telephone field of the program. A number has 10 digits (area code
// and a landline of 8) or 11 (area code and a mobile of 9); the edit stores
// the digits typed and shows them as (31)3333-4444 or (31)98888-7777 while
// they are typed. A fixed input mask cannot do both: a 10-digit mask drops the
// eleventh digit of a mobile, an 11-digit one shows a landline as
// (31)33334-444. Every phone field gets this behaviour through the mask
// PhoneEditMask (text_utils.h) given to ApplyEditMask, so the template's
// fields, the search boxes and the dialogs share it. What it shows is
// FormatPhone's text (text_utils.h), the one that lists and reports print.
class QLineEdit;
class QString;

// Whether `originalMask` is the telephone mask.
bool IsPhoneMask(const QString &originalMask);

// Makes `edit` a telephone field: digits only, at most 11, shown with the
// area code in brackets and the hyphen before the last four.
void MakePhoneEdit(QLineEdit *edit);

// Takes the telephone behaviour away again (a search box given another mask).
void ClearPhoneEdit(QLineEdit *edit);

