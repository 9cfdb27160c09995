#pragma once
// Membership cards: one card per member of the card query, drawn by one of
// the eight card layouts of the member report form. A caller reads the
// parameters row (the union's lines and the three card pictures), prepares
// the layout for its case (which lines and pictures it shows, the dependant
// number each card names, the association card's boxes) and lays the cards
// out; each card then fetches its member's photo and dependants as it prints.
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

enum class CardLayout { RCART, RCART_2, RCART_2_PB, RCART_3, RCART_4, RCART_5, RCART_5D, RCART_6 };

// What the layout is printed for: the layout and the preparation it gets.
enum class CardCase {
    Member,            // RCART: "Mod 1", pop-up model 0
    Colour,            // RCART_2: "Mod 2" in colour
    ModelThree,        // RCART_2: "Mod 3" without a dependant, pop-up model 2
    BlackWhite,        // RCART_2_PB: "Mod 2" in black and white, pop-up model 1
    DependantCard,     // RCART_3: "Mod 3" with a dependant
    Association,       // RCART_4: "Carteira Associação"
    ModelFour,         // RCART_5: "Mod 4", pop-up model 3
    ModelFourDependant, // RCART_5D: "Mod 4" with a dependant
    ModelFive,         // RCART_6: "Mod 5", pop-up model 4
};

CardLayout LayoutOf(CardCase c);
// The layout's name as the member report form knows it ("RCART_2_PB").
QString CardLayoutName(CardLayout layout);

struct CardPicture {
    QImage image; // null: nothing printed
    bool stretch = false;
};

// The parameters row as the cards print it: the union's name lines, its
// acronym, address and contact lines, the back-of-card title and lines, the
// card model of the member form's pop-up and card pictures 1 to 3.
struct CardParameters {
    QString sin1, sin2, sin3, abbreviation;
    QString endTel1, endTel2;
    QString backTitle, back1, back2, back3;
    QString model; // TIP_CART
    CardPicture images[3];
};

// Reads the parameters row "000" on FDados->QAUX1 and its card pictures; a
// picture that is missing or cannot be decoded prints none.
CardParameters ReadCardParameters();

// A member's dependant as his card names him, from his row.
struct CardDependant {
    QString name;         // NOM
    QString relationship; // GPAR
    QString identity;     // CI
    QString birth;        // dd/mm/yyyy, empty when unknown
};

// The dependant `code` of `member` (on FDados->QAUX2); nothing when that
// member has no dependant of that number.
std::optional<CardDependant> ReadCardDependant(const QString &member, const QString &code);

// The layout prepared before the preview: what its components show.
struct CardPreparation {
    CardCase kind = CardCase::Member;
    // The union's lines (SIN1..SIN3, ENDTEL1, ENDTEL2) where the layout shows them.
    QString sin1, sin2, sin3, endTel1, endTel2;
    // Name and contact lines the layout prints as its own fixed texts.
    QString abbreviation, fixed1, fixed2, fixed3, fixedTel1, fixedTel2;
    QString backTitle, back1, back2, back3;
    CardPicture image1, image2, image3;
    // The association card.
    bool retired = false;
    bool pensioner = false;
    // The dependant number each card's member is looked up with, on the
    // layouts that name a dependant (RCART_2, RCART_2_PB, RCART_3, RCART_4,
    // RCART_5D); empty: no card names one. A member without a dependant of
    // that number gets his card without the dependant's texts.
    QString dependantCode;
};

struct CardChoice {
    QString dependantCode;                        // empty: no dependant on the cards
    bool removeSecondLogo = false;                // "Remover 2ª logo" (model 4)
    bool retired = true;                          // "Aposentado" / "Pensionista"
    bool pensioner = false;
};

CardPreparation PrepareCard(CardCase kind, const CardParameters &parameters, const CardChoice &choice = {});

// The card case the member form's pop-up prints for the parameters row's
// TIP_CART; nothing for a value outside "0" to "4".
std::optional<CardCase> PopupCardCase(const QString &model);

// The card query up to its "Where " and the placeholder member left out
// ("Where (ASS.ID_ASS <> '00000') and "): the member columns, the expedition date
// and validity texts the same on every card, and the company joined. The
// configuration's query also has the parents; the association card's query
// the profession, cities, civil status and address (joined outer, so a
// member without them still gets his card).
enum class CardQuery { Popup, Configuration, Association };
QString CardQueryHead(CardQuery kind, const QString &expedition, const QString &validity);

// "Janeiro" .. "Dezembro".
QStringList CardMonthNames();
// The validity proposed on `today`: the previous month (December in
// January) of the next year.
QString DefaultValidityMonth(const QDate &today);

// Lays out one card per row of `cards` (the card query's columns); each card
// reads its member's photo and dependants as it prints.
ReportDocument MembershipCards(RowSource &cards, const CardPreparation &preparation);
// The page of a layout: A4 portrait with its margins.
PageSetup CardPage(CardLayout layout);

// The dependants lines of RCART's back ("NOME - dd/mm/yyyy - Filho") and of
// RCART_5's numbered list ("1º)  NOME - ..."), every dependant in name order.
QStringList DependantsMemo(const QString &member, bool numbered);
