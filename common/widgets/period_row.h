#pragma once
// The period of a search: an optional "use the period" box, then the first
// and the last date, each after its caption ("Inicio"/"Fim", "De..."/"Até..").
// Forms that filter their lists by a period place one row and read the two
// dates; a form with more filters on the same line adds them to Row()
// (and its own stretch where the row is to give way). AddSearchPeriod
// (app/search_period.h) places one under a maintenance form's search group.
#include <QDate>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QHBoxLayout;

class PeriodRow : public QWidget {
    Q_OBJECT
public:
    // An empty `checkCaption` leaves the box out (CB_PER is then null). Both
    // dates start on today.
    PeriodRow(const QString &checkCaption, const QString &fromCaption, const QString &toCaption,
              QWidget *parent = nullptr);

    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;

    // The row's layout, for filters that follow the dates.
    QHBoxLayout *Row() const { return m_row; }
    // The box is ticked (false without a box).
    bool Used() const;
    QDate From() const;
    QDate To() const;
    void SetPeriod(const QDate &from, const QDate &to);
    // Puts the row under whatever the grid layout of `box` holds, across all
    // its columns (the search group of a maintenance form).
    void AppendTo(QWidget *box);

private:
    QHBoxLayout *m_row = nullptr;
};
