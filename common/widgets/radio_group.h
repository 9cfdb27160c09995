#pragma once
// A titled frame of radio buttons laid out in columns, whose choice is an
// index: the report kinds and orders of the report configurations, the
// parameters' receipt and card kinds, a company's establishment.
#include <QGroupBox>
#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const;
    // Checks item `index` (-1: none); a change emits Click as a user's choice does.
    void SetItemIndex(int index);
    QString ItemText() const;
    int Count() const { return int(m_buttons.size()); }
    QRadioButton *Button(int index) const { return m_buttons.value(index); }

signals:
    void Click();

private:
    QButtonGroup *m_group = nullptr;
    QList<QRadioButton *> m_buttons;
};
