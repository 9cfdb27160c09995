#pragma once
// The withdrawal list lives with the members, above this folder, yet the
// company form opens it on the withdrawals of its members. It finds the list
// through the form registry and hands over what to list through this
// interface, which the list implements.
#include <QString>

class WithdrawalListSubject {
public:
    virtual ~WithdrawalListSubject() = default;
    // "ASS" lists the withdrawals of member `key`; "EMP" those of the
    // members of company `key`.
    virtual void SetSubject(const QString &subject, const QString &key) = 0;
};
