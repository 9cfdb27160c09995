/*
 * Keeps the import's table list as short text entries and turns them into ImportTable
 * descriptions, along with the log lines those descriptions produce. The first call of
 * ImportTables() runs buildList(), where entry() reads the table name out of the select text and
 * parseColumns() splits the column text; two tables are then adjusted by name. The result is built
 * once and shared from then on, so callers read it and never change it. All of it is plain data:
 * no connection is opened and no statement runs. FindImportTable() hands out pointers into that
 * same shared list.
 */
#include "import_tables.h"

namespace DbImport {

// Gives the names in the order of `columns`, optional ones included. Whoever reads an older source
// has to drop the optional names it lacks, as nothing here looks at a source.
QStringList ImportTable::columnNames() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const ImportColumn &c : columns)
        names << c.name;
    return names;
}

// The wording changes between CHQ (place 16, no circumflex) and CID (place 17, with it). It
// depends on `place` alone, so giving tables new numbers can also change their log text.
QString ImportTable::successLine() const
{
    return place <= 16 ? QStringLiteral("Transferencia concluída com sucesso!")
                       : QStringLiteral("Transferência concluída com sucesso!");
}

// Uses noRowName and not `table`, as the two can be spelled apart: one table is read as seg_usr
// but named SEG_USR in this line.
QString ImportTable::noRowLine() const
{
    return QStringLiteral("Nenhum registro na tabela ") + noRowName + QStringLiteral("!");
}

// logValue goes in as it comes, so the caller turns it into text first. For CIPA_ELEITOS rowName
// holds the key column's name: a row with the value 000012 reads "Transferindo Registro... 000012
// da tabela ID_CIPA_ELEITOS.".
QString ImportTable::rowLine(const QString &logValue) const
{
    return QStringLiteral("Transferindo Registro... ") + logValue + QStringLiteral(" da tabela ") + rowName
           + QStringLiteral(".");
}

// Each kind of message has a name of its own: ABX is written "ABX" in the no-row and row lines,
// but "abx" here.
QString ImportTable::errorMessage() const
{
    return QStringLiteral("Error ao transferir registros da tabela ") + errorName + QStringLiteral("!");
}

namespace {

// A column list as the table list writes it: names separated by blanks, each
// with an optional kind suffix (":d" date, ":t" time, ":dt" date-time,
// ":a" amount, ":x" accent text, ":img" image) and "?" for a column that a
// source may lack.
QList<ImportColumn> parseColumns(const char *list)
{
    QList<ImportColumn> columns;
    // Long lists are written as several string literals, which C++ joins with nothing in between,
    // so each continued piece must end in a blank or two names run together. Extra blanks do no
    // harm, as empty parts are skipped.
    const QStringList words = QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        ImportColumn c;
        // The "?" stands last, so it is cut before the kind is read. "DAT_I:d?" becomes optional
        // with "DAT_I:d" left, then kind "d" and name "DAT_I". Were the colon handled first, the
        // kind would be "d?" and end in qFatal.
        if (word.endsWith(QLatin1Char('?'))) {
            c.optional = true;
            word.chop(1);
        }
        // A word without a colon keeps the struct's default kind, Text.
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            // An unknown suffix ends the program as soon as the list is first built, so a mistyped
            // kind cannot pass as text and be copied in the wrong form.
            const QString kind = word.mid(colon + 1);
            word.truncate(colon);
            if (kind == QLatin1String("d"))
                c.kind = ValueKind::Date;
            else if (kind == QLatin1String("t"))
                c.kind = ValueKind::Time;
            else if (kind == QLatin1String("dt"))
                c.kind = ValueKind::DateTime;
            else if (kind == QLatin1String("a"))
                c.kind = ValueKind::Amount;
            else if (kind == QLatin1String("x"))
                c.kind = ValueKind::AccentText;
            else if (kind == QLatin1String("img"))
                c.kind = ValueKind::Image;
            else
                qFatal("import table list: unknown kind %s", qPrintable(kind));
        }
        c.name = word;
        columns << c;
    }
    return columns;
}

// The spellings a table takes in its log lines. A null pointer means "as the select text spells
// the table", so an entry names them just where they differ.
struct Names {
    const char *noRow = nullptr;
    const char *row = nullptr;
    const char *error = nullptr;
};

// Builds one description from an entry's short form. The table name is not passed apart but read
// from the select text, and whatever the entry leaves out (log column, message names) is derived
// from what it gives.
ImportTable entry(int place, const char *select, Writer writer, const char *columns, const char *logColumn = nullptr,
                  Names names = {})
{
    ImportTable t;
    t.place = place;
    // The select fetches every column of the source, while `columns` names those to copy. A source
    // column missing from the list is therefore read but has no description.
    t.select = QString::fromLatin1(select);
    // The statement and the messages spell the table as the select text does.
    const QString afterFrom = t.select.section(QStringLiteral(" From "), 1);
    // Takes the word after " From " up to the next blank: "Select * From cob_cb order by
    // id_cob_cb" gives "cob_cb order by id_cob_cb" and then "cob_cb". The search is case-sensitive
    // and needs both blanks; a select spelled with "from" would leave the table name empty.
    t.table = afterFrom.section(QLatin1Char(' '), 0, 0);
    t.columns = parseColumns(columns);
    // Without a log column the first column listed is shown, so a list must name at least one
    // column. CIPA_ELEITOS and SEG_HIS pass theirs, as their first columns are ID_CIPA and ID_USR.
    t.logColumn = logColumn ? QString::fromLatin1(logColumn) : t.columns.first().name;
    t.writer = writer;
    // This is the rule by writer; buildList() replaces it afterwards for CONS.
    t.success = writer == Writer::Batched ? SuccessLog::AfterTable : SuccessLog::AfterEachRow;
    t.noRowName = names.noRow ? QString::fromLatin1(names.noRow) : t.table;
    t.rowName = names.row ? QString::fromLatin1(names.row) : t.table;
    t.errorName = names.error ? QString::fromLatin1(names.error) : t.table;
    return t;
}

constexpr Writer B = Writer::Batched;
constexpr Writer R = Writer::RowByRow;

// Writes the list out and then applies the exceptions the short form has no room for. The places
// are typed by hand and must run from 1 to 58 in the order of the entries, as nothing compares
// them with the position.
QList<ImportTable> buildList()
{
    // Column order here is statement order. A column without a suffix counts as Text even where it
    // holds a date or an amount, such as VLR of ASS_PLC or DAT_V of TMP_FIN; ValueSql() then
    // settles its form by the class of the target column.
    QList<ImportTable> list{
        entry(1, "Select * From ABX", B,
              "ID_ABX ID_EMP ID_ASS ID_MTB DAT_A:d DAT_D:d DAT_F:d DAT_B:d OBS TIP", nullptr, {"ABX", "ABX", "abx"}),
        entry(2, "Select * From AGD", R,
              "ID_AGD ID_USR DH:dt TIP PER DAT:d HOR:t ID_EMP CON TEL CEL MAIL DAT_A:d ID_ASS DEM FUNCAO SALARIO:a "
              "OBS STATUS ASS EMPRESA ASSOCIADO",
              nullptr, {"AGD", "AGD", "agd"}),
        entry(3, "Select * From AGD_ASS", B, "ID_AGD_ASS DES"),
        entry(4, "Select * From AGD_DEM", B, "ID_AGD_DEM DES"),
        entry(5, "Select * From AGD_PER", B, "ID_AGD_PER DES"),
        entry(6, "Select * From AGD_STATUS", B, "ID_AGD_STATUS DES"),
        entry(7, "Select * From AGD_TIP", B, "ID_AGD_TIP DES"),
        entry(8, "Select * From ASS", R,
              "ID_ASS MAT NOM FAN DAT_C:d CNPJ IE IM E_MAIL DAT_F:d ECI ID_EMP DAT_A:d DAT_D:d DAT_N:d PAI MAE ID_NAT "
              "CON DAT_PROF:d CEL TEL CEP ID_CID BAI LOGR NUM CMP OBS ASS_SIN ASS_CLU ASS_AUT CT ID_PROF STRETCH "
              "DAT_CLU:d SEX DH_U USR_U ID_CADGER ASS_APO? ID_REG?"),
        entry(9, "Select * From ASS_DEP", B, "ID_ASS ID_DEP NOM CPF CI DAT_N:d GPAR STATUS ODOC?"),
        entry(10, "Select * From ASS_PLC", B, "ID_ASS ID_PLC VLR DAT_I:d? OBS?"),
        entry(11, "Select * From ATI", B, "ID_ATI NOM CNAE"),
        entry(12, "Select * From CADGER", B,
              "ID_CADGER REF TIP NOM FAN DAT:d CNPJ IE IM ISS:a ISS_R SITE DAT_N:d MESDIA E_CON E_CEL E_TEL E_TEL_R "
              "E_FAX E_FAX_R E_MAIL E_CEP E_LGR E_NUM E_CMP E_BAI E_ID_CID C_CON C_CEL C_TEL C_TEL_R C_FAX C_FAX_R "
              "C_MAIL C_CEP C_LGR C_NUM C_CMP C_BAI C_ID_CID OBS"),
        entry(13, "Select * From CADGER_AGD", B,
              "ID_CADGER_AGD ID_CADGER DAT_C:d HOR_C:t DAT_A:d HOR_A:t URG RES CON SOL OBS STATUS STATUS_RES"),
        entry(14, "Select * From CAT", B,
              "ID_CAT NUM_CAT DAT_E:d EMIT ID_EMP ID_ASS NAOASS DAT_A:d AFAST ACID_TIP ACID_PCA ASS_FUN ASS_CAR "
              "ASS_SET OBS"),
        entry(15, "Select * From CCX", B, "ID_CCX DES"),
        entry(16, "Select * From CHQ", B, "ID_CHQ BAN AGE CON TIT CPF ORIG DEST OBS DAT:d DAT_V:d VLR:a TIP NUM"),
        entry(17, "Select * From CID", B, "ID_CID NOM EST CEP ID_CID_TIP"),
        entry(18, "Select * From CID_EST", B, "ID_CID_EST EST"),
        entry(19, "Select * From CID_TIP", B, "ID_CID_TIP DES"),
        entry(20, "Select * From CIPA", B, "ID_CIPA DAT_I:d DAT_IF:d DAT_P:d DAT_PF:d DAT_IM:d DAT_FM:d ID_EMP"),
        entry(21, "Select * From CIPA_ELEITOS", B, "ID_CIPA ID_CIPA_ELEITOS FUNCAO EMP_EFET EMP_SUPL SIN_EFET SIN_SUPL",
              "ID_CIPA_ELEITOS", {"CIPA_ELEITOS", "ID_CIPA_ELEITOS", "ID_CIPA_ELEITOS"}),
        entry(22, "Select * From CLI", B,
              "ID_CLI TIP NOM FAN DAT_C:d CNPJ IE IM SITE E_MAIL CON MAIL CEL TEL FAX CEP ID_CID BAI LOGR NUM CMP OBS"),
        entry(23, "Select * From cob_cb order by id_cob_cb", B,
              "ID_COB_CB TIP ID_PMV ID_EMPASS ID_PLC ID_TIP_DOC DOC DAT_E:d DAT_V:d VLR:a MUL:a JUR:a DES:a TXC:a "
              "SLD:a VLR_BX:a REF LOT ID_TIP_COB NN CB BAR MSG_COB MSG_SAC MSG_MULTA MSG_JUROS CATEGORIA VLR_1:a "
              "ID_PLC_1 VLR_2:a ID_PLC_2",
              nullptr, {"cob_cb", "cob_cb", "COB_CB"}),
        entry(24, "Select * From cob_cb_ass order by ID_COB_CB", B, "ID_COB_CB ID_ASS VLR:a", nullptr,
              {"cob_cb_ass", "COB_CB_ASS", "COB_CB_ASS"}),
        entry(25, "Select * From COB_CB_BX order by ID_COB_CB_BX", B,
              "ID_COB_CB_BX ID_COB_CB ID_POR ID_CCX DOC_B REF_BX DAT_B:d VLR_B:a VLR_BM:a VLR_BJ:a VLR_BD:a VLR_BT:a "
              "VLR_S:a"),
        entry(26, "Select * From COB_MOD order by ID_COB_MOD", B, "ID_COB_MOD DES"),
        entry(27, "Select * From COB_MOE order by ID_COB_MOE", B, "ID_COB_MOE DES"),
        entry(28, "Select * From COB_PRE order by ID_COB_PRE", B,
              "ID_COB_PRE TIP ID_PMV ID_EMPASS ID_PLC ID_TIP_DOC DOC DAT_I:d DAT_V:d VLR:a SLD:a ID_TIP_COB DIA_V REF "
              "STATUS MSG_COB MSG_SAC MSG_MULTA MSG_JUROS CATEGORIA VLR_1:a ID_PLC_1 VLR_2:a ID_PLC_2 PLANO? INTERN? "
              "PLANO1? INTERN1? PLANO2? INTERN2?"),
        entry(29, "Select * From CONFIX order by ID_CONFIX", B,
              "ID_CONFIX TIP ID_PMV ID_CADGER ID_PLC ID_TIP_DOC DOC DAT_I:d DAT_V:d HIS CTB VLR:a ID_TIP_COB DIA_V REF "
              "STATUS OBS"),
        entry(30, "Select * From CONS order by ID_CONS", R,
              "ID_CONS ID_ASS ID_EMP ID_CLI TIP PAC:x TEL_1 TEL_2 ESP:x DAT:d HOR:t MED CTPS RG OBS"),
        entry(31, "Select * From CTB order by ID_CTB", B,
              "ID_CTB TIP NOM FAN DAT_C:d CNPJ IE IM SITE E_MAIL CON MAIL CEL TEL FAX CEP ID_CID BAI LOGR NUM CMP OBS"),
        entry(32, "Select * From DIA_S order by ID_DIA_S", B, "ID_DIA_S DES"),
        entry(33, "Select * From emp order by ID_emp", B,
              "ID_EMP TIP NOM FAN DAT_C:d CNPJ IE IM ESTAB ID_CTB ID_REG ID_ATI SITE E_MAIL CON MAIL CEL TEL FAX CEP "
              "ID_CID BAI LOGR NUM CMP OBS DAT_U:d USR STATUS"),
        entry(34, "Select * From frd order by DAT", B, "DAT DES", nullptr, {"frd", "FRD", "FRD"}),
        entry(35, "Select * From IMG order by TAB", B, "TAB ID_TAB JPG:img"),
        entry(36, "Select * From LAN order by ID_LAN", B,
              "ID_LAN TIP ID_PMV ID_CADGER ID_PLC ID_TIP_DOC DOC DAT_E:d DAT_V:d HIS CTB VLR:a MUL:a JUR:a DES:a TXC:a "
              "SLD:a VLR_BX:a REF LOT ID_TIP_COB NN CB BAR"),
        entry(37, "Select * From LAN_BX order by ID_LAN", B,
              "ID_LAN_BX ID_LAN ID_POR ID_CCX DOC_B REF_BX DAT_B:d VLR_B:a VLR_BM:a VLR_BJ:a VLR_BD:a VLR_BT:a VLR_S:a"),
        entry(38, "Select * From MDL order by ID_MDL", B, "ID_MDL DES"),
        entry(39, "Select * From MTB order by ID_MTB", B, "ID_MTB NOM"),
        entry(40, "Select * From PAR order by COD", B,
              "COD RODAPE STRETCH ID_PMV LIMITE CG1 CG1_C CG1_D CG2 CG2_C CG2_D CG3 CG3_C CG3_D CG4 CG4_C CG4_D CG5 "
              "CG5_C CG5_D ID_TIP_COB GID_TIP_COB GID_TIP_DOC GID_PLC EID_TIP_COB EID_TIP_DOC EID_PLC AID_TIP_COB "
              "AID_TIP_DOC AID_PLC STRETCH1 STRETCH2 STRETCH3 SIN1 SIN2 SIN3 SIN_ABREV ENDTEL1 ENDTEL2 MSG1 MSG2 MSG3 "
              "MSG_TIT TIP_REC TIP_CART ID_CCX IMPREC DIA_UTIL?"),
        entry(41, "Select * From PESQ order by ID_USR", B, "ID_USR ID_FRM ORD AUT"),
        entry(42, "Select * From PLC order by ID_PLC", B, "ID_PLC DES RES CNT REF"),
        entry(43, "Select * From PMV order by ID_PMV", B,
              "ID_PMV TIP NOM FAN DAT_C:d CNPJ IE IM SITE EMAIL CON MAIL CEL TEL FAX CEP ID_CID BAI LGR NUM CMP OBS "
              "ID_ATI CODSIN"),
        entry(44, "Select * From POR order by ID_POR", B, "ID_POR DES LIM SLD SLD_N"),
        entry(45, "Select * From POR_PER order by ID_POR", B, "ID_POR DAT:d"),
        entry(46, "Select * From PROF order by ID_PROF", B, "ID_PROF NOM SAL_B:a"),
        entry(47, "Select * From REG order by ID_REG", B, "ID_REG NOM OBS"),
        entry(48, "Select * From SEG_FAC order by ID_SEG_FAC", B, "ID_SEG_FAC DES"),
        entry(49, "Select * From SEG_FRM order by ID_SEG_FRM", B, "ID_SEG_FRM ID_SEG_MDL DES DES_S TIP TIPS"),
        entry(50, "Select * From SEG_HIS order by ID_SEG_FRM", B, "ID_USR ID_SEG_FRM ID_REG ID_SEG_FAC HIS DAT:d HOR:t",
              "ID_SEG_FRM"),
        entry(51, "Select * From SEG_MDL order by ID_SEG_MDL", B, "ID_SEG_MDL DES"),
        entry(52, "Select * From seg_usr order by ID_USR", B, "ID_USR ID_SEG_FRM INS ALT EXC IMP CON", nullptr,
              {"SEG_USR", "SEG_USR", "SEG_USR"}),
        // The fourth column is the birth date the telephone book keeps.
        entry(53, "Select * From TEL order by ID_USR", B, "ID_TEL NOM DAT:d DAT_N:d CEL TEL MAIL TIP ID_USR OBS"),
        entry(54, "Select * From TIP_COB order by ID_TIP_COB", B,
              "ID_TIP_COB DES TIPO SIT ID_PMV ID_POR CODCED CODCED_DIG BAN AGE ID_COB_MOE ID_COB_MOD EMI_BOL TAM_NN "
              "ESPECIE ACEITE CARTEIRA MULTA:a JUROS:a LOCPAG MSG_COB MSG_SAC ID_SICOB ID_SITCS ID_TIPENT STRETCH"),
        entry(55, "Select * From TIP_DOC order by ID_TIP_DOC", B, "ID_TIP_DOC DES"),
        entry(56, "Select * From TMP_FIN order by ID_USR", B,
              "ID_USR COD HIS HIS_DET TIP DAT_V DAT_B VLR VLR_B SLD HIS_GRC ID_LAN_COB?"),
        entry(57, "Select * From USR order by ID_USR", B, "ID_USR NOM APE DAT:d SEN SIT ID_USR_GRU"),
        entry(58, "Select * From USR_GRU order by ID_USR_GRU", B, "ID_USR_GRU DES"),
    };
    // Has to run after entry(), which sets `success` from the writer: CONS is listed as row by row
    // and would otherwise log a success line after each row. These comparisons are case-sensitive,
    // unlike FindImportTable(), so they rely on the spelling in the select text.
    for (ImportTable &t : list) {
        // Consultations log their success line once, even after an empty table.
        if (t.table == QLatin1String("CONS"))
            t.success = SuccessLog::AfterTableAlways;
        // The one entry that gets this flag; the others keep the struct's default of false.
        if (t.table == QLatin1String("SEG_HIS"))
            t.skipEqualRows = true;
    }
    return list;
}

}

const QList<ImportTable> &ImportTables()
{
    // A function-local static is built on the first call, once even when several threads call
    // together, and lives until the program ends. References and pointers into the list therefore
    // stay valid for callers that keep them.
    static const QList<ImportTable> list = buildList();
    return list;
}

// Compares the whole name without regard to case, which matters because the list holds some names
// in lower case: "COB_CB" finds cob_cb at place 23 and not cob_cb_ass. The pointer belongs to the
// shared list and must not be deleted.
const ImportTable *FindImportTable(const QString &table)
{
    for (const ImportTable &t : ImportTables()) {
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// None of these names has an entry in the list above, but nothing checks that. A table that gets
// an entry there has to leave this list as well.
QStringList TablesNotImported()
{
    return {QStringLiteral("AJUR"), QStringLiteral("AJUR_AGD"), QStringLiteral("ASS_MTB"), QStringLiteral("CNV"),
            QStringLiteral("CNV_TBL")};
}

}
