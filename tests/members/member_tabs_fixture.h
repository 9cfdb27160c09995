#pragma once
// What the dependants and plan suites start from: two members in the club
// and the member form shown on one of them with a tab of his open.
#include "members/member_form.h"
#include "registers/register_fixture.h"

#include <QTabWidget>

namespace MemberTabsFixture {

inline void InsertTwoMembers()
{
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, ASS_SIN, ASS_CLU) Values "
                                      "('00001', '00001', 'JOSE', 'Sim', 'Sim'), ('00002', '00002', 'MARIA', 'Sim', 'Sim')"));
}

// The member form on member `key` with `tab` open.
inline std::unique_ptr<TFASS_P> OpenOn(const QString &key, QWidget *TFASS_P::*tab, int tag = 0)
{
    auto form = RegisterFixture::Open<TFASS_P>(tag);
    RegisterFixture::Search(form.get(), 0, key);
    form->PC_CAD->setCurrentWidget(form.get()->*tab);
    return form;
}

} // namespace MemberTabsFixture
