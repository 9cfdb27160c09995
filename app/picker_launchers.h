#pragma once
// Picking a code from another register: its maintenance form opens modally in
// picker mode, with the text the user typed already searched, and the code of
// the row chosen comes back (empty when the form closed without a choice).
// The forms are opened by name through the form registry, so a register not
// yet part of the build simply returns an empty text.
#include <QString>

class QWidget;

// Opens the registered maintenance form `formClass` ("TFCID_P") in picker
// mode `tag` (2; 3 for the accounts picker): empties PickerResult, presets the
// search column `column` and, when `searchText` is not empty, the search text
// (searched at once when the form shows), shows the form and returns
// PickerResult after it closed.
QString OpenPicker(const QString &formClass, const QString &searchText, int column, int tag = 2);

// The postal-code search; the chosen code, or "" when none was chosen.
QString OpenPostalCodeSearch(QWidget *parent = nullptr);
QString OpenFolderSearch(const QString &SearchText, int Column);
QString OpenGeneralRegisterSearch(const QString &SearchText, int Column);
QString OpenAccountNumberSearch(const QString &SearchText, int Column);
QString OpenAccountSearch(const QString &SearchText, int Column);
QString OpenBillingTypeSearch(const QString &SearchText, int Column);
QString OpenCitySearch(const QString &SearchText, int Column);
QString OpenDocumentTypeSearch(const QString &SearchText, int Column);
QString OpenCashCompositionSearch(const QString &SearchText, int Column);
QString OpenActivitySearch(const QString &SearchText, int Column);
QString OpenRegionalSearch(const QString &SearchText, int Column);
QString OpenProfessionSearch(const QString &SearchText, int Column);
QString OpenWithdrawalReasonSearch(const QString &SearchText, int Column);
QString OpenAccountingFirmSearch(const QString &SearchText, int Column);
QString OpenCompanySearch(const QString &SearchText, int Column);
QString OpenMemberSearch(const QString &SearchText, int Column);
QString OpenClinicSearch(const QString &SearchText, int Column);
QString OpenHolderSearch(const QString &SearchText, int Column);
QString OpenUserGroupSearch(const QString &SearchText, int Column);

// The saved search column of the current user on form `formKey` ("FUSR_GRU"),
// for the "..." buttons that open a picker with an empty text. Throws
// DbError when it cannot be read: call it under a guard, or through
// PickOnSavedColumn.
int SavedSearchColumn(const QString &formKey);

// A "..." with nothing typed, outside any guard of its window's (a batch
// window's range, a chart's bounds): `launcher` ("OpenMemberSearch") opens
// its picker on the search column the current user saved on form `formKey`.
// The column is read under the launch's own guard: with the server away the
// clerk reads the connection message and no picker opens. The code chosen,
// or "" (no choice, or nothing could be read).
QString PickOnSavedColumn(QString (*launcher)(const QString &SearchText, int Column), const QString &formKey);
