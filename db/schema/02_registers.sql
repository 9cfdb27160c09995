-- Registers: cities, code registers, companies, accounting firms, the general
-- register and its service calls, movement folders, health-plan agreements,
-- chart of accounts, holders and their locks, cash compositions and holidays.
--
-- Statements write rows by position ("Insert Into T Values (...)"), so the
-- column order below is part of the format: never reorder or add columns here,
-- add a numbered migration instead.
-- Every date and time column accepts NULL (optional dates are written as Null,
-- and the database import copies a missing source date as Null), except the
-- holiday date, which is the key of its table.
-- Reference columns hold '' when no code is chosen, so there are no foreign keys.

-- Cities. (NOM, EST) is unique by the form's own check.
CREATE TABLE IF NOT EXISTS CID (
  ID_CID      CHAR(5)     NOT NULL DEFAULT '',
  NOM         VARCHAR(60) NOT NULL DEFAULT '',
  EST         CHAR(2)     NOT NULL DEFAULT '',
  CEP         VARCHAR(8)  NOT NULL DEFAULT '',
  ID_CID_TIP  CHAR(1)     NOT NULL DEFAULT '1',
  PRIMARY KEY (ID_CID),
  KEY CID_NOM (NOM, EST),
  KEY CID_EST (EST),
  KEY CID_CEP (CEP),
  KEY CID_TIP (ID_CID_TIP)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Kinds of place ("0" Distrito .. "3" Região Administrativa).
CREATE TABLE IF NOT EXISTS CID_TIP (
  ID_CID_TIP  CHAR(1)     NOT NULL DEFAULT '',
  DES         VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_CID_TIP)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- States, keyed by their position (0 = "AC" .. 26 = "TO") in the state combo.
CREATE TABLE IF NOT EXISTS CID_EST (
  ID_CID_EST  INT     NOT NULL DEFAULT 0,
  EST         CHAR(2) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_CID_EST),
  KEY CID_EST_EST (EST)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Document types.
CREATE TABLE IF NOT EXISTS TIP_DOC (
  ID_TIP_DOC  CHAR(3)     NOT NULL DEFAULT '',
  DES         VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_TIP_DOC),
  KEY TIP_DOC_DES (DES)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Economic activities; CNAE holds the 7 digits without punctuation.
CREATE TABLE IF NOT EXISTS ATI (
  ID_ATI  CHAR(5)      NOT NULL DEFAULT '',
  NOM     VARCHAR(100) NOT NULL DEFAULT '',
  CNAE    VARCHAR(7)   NOT NULL DEFAULT '',
  PRIMARY KEY (ID_ATI),
  KEY ATI_NOM (NOM),
  KEY ATI_CNAE (CNAE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Regionals.
CREATE TABLE IF NOT EXISTS REG (
  ID_REG  CHAR(3)     NOT NULL DEFAULT '',
  NOM     VARCHAR(50) NOT NULL DEFAULT '',
  OBS     TEXT        NULL DEFAULT NULL,
  PRIMARY KEY (ID_REG),
  KEY REG_NOM (NOM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Professions with their base salary.
CREATE TABLE IF NOT EXISTS PROF (
  ID_PROF  CHAR(5)       NOT NULL DEFAULT '',
  NOM      VARCHAR(50)   NOT NULL DEFAULT '',
  SAL_B    DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (ID_PROF),
  KEY PROF_NOM (NOM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reasons for cancellation (member withdrawals).
CREATE TABLE IF NOT EXISTS MTB (
  ID_MTB  CHAR(3)     NOT NULL DEFAULT '',
  NOM     VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_MTB),
  KEY MTB_NOM (NOM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Companies. CNPJ holds 14 (CNPJ) or 11 (CPF) bare digits; phones 10 bare digits.
-- USR is the login name of whoever saved the row last.
CREATE TABLE IF NOT EXISTS EMP (
  ID_EMP   CHAR(5)      NOT NULL DEFAULT '',
  TIP      VARCHAR(10)  NOT NULL DEFAULT 'Jurídica',
  NOM      VARCHAR(60)  NOT NULL DEFAULT '',
  FAN      VARCHAR(40)  NOT NULL DEFAULT '',
  DAT_C    DATE         NULL DEFAULT NULL,
  CNPJ     VARCHAR(14)  NOT NULL DEFAULT '',
  IE       VARCHAR(20)  NOT NULL DEFAULT '',
  IM       VARCHAR(20)  NOT NULL DEFAULT '',
  ESTAB    VARCHAR(10)  NOT NULL DEFAULT 'Único',
  ID_CTB   CHAR(5)      NOT NULL DEFAULT '',
  ID_REG   CHAR(3)      NOT NULL DEFAULT '',
  ID_ATI   CHAR(5)      NOT NULL DEFAULT '',
  SITE     VARCHAR(50)  NOT NULL DEFAULT '',
  E_MAIL   VARCHAR(100) NOT NULL DEFAULT '',
  CON      VARCHAR(30)  NOT NULL DEFAULT '',
  MAIL     VARCHAR(100) NOT NULL DEFAULT '',
  CEL      VARCHAR(10)  NOT NULL DEFAULT '',
  TEL      VARCHAR(10)  NOT NULL DEFAULT '',
  FAX      VARCHAR(10)  NOT NULL DEFAULT '',
  CEP      VARCHAR(8)   NOT NULL DEFAULT '',
  ID_CID   CHAR(5)      NOT NULL DEFAULT '',
  BAI      VARCHAR(40)  NOT NULL DEFAULT '',
  LOGR     VARCHAR(60)  NOT NULL DEFAULT '',
  NUM      VARCHAR(6)   NOT NULL DEFAULT '',
  CMP      VARCHAR(25)  NOT NULL DEFAULT '',
  OBS      TEXT         NULL DEFAULT NULL,
  DAT_U    DATE         NULL DEFAULT NULL,
  USR      VARCHAR(60)  NOT NULL DEFAULT '',
  STATUS   VARCHAR(7)   NOT NULL DEFAULT 'Ativo',
  PRIMARY KEY (ID_EMP),
  KEY EMP_NOM (NOM),
  KEY EMP_FAN (FAN),
  KEY EMP_CNPJ (CNPJ),
  KEY EMP_DAT_C (DAT_C),
  KEY EMP_TEL (TEL),
  KEY EMP_CTB (ID_CTB),
  KEY EMP_REG (ID_REG),
  KEY EMP_ATI (ID_ATI),
  KEY EMP_CID (ID_CID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Accounting firms: the company columns less the company-only ones.
CREATE TABLE IF NOT EXISTS CTB (
  ID_CTB   CHAR(5)      NOT NULL DEFAULT '',
  TIP      VARCHAR(10)  NOT NULL DEFAULT 'Física',
  NOM      VARCHAR(60)  NOT NULL DEFAULT '',
  FAN      VARCHAR(40)  NOT NULL DEFAULT '',
  DAT_C    DATE         NULL DEFAULT NULL,
  CNPJ     VARCHAR(14)  NOT NULL DEFAULT '',
  IE       VARCHAR(20)  NOT NULL DEFAULT '',
  IM       VARCHAR(20)  NOT NULL DEFAULT '',
  SITE     VARCHAR(50)  NOT NULL DEFAULT '',
  E_MAIL   VARCHAR(100) NOT NULL DEFAULT '',
  CON      VARCHAR(30)  NOT NULL DEFAULT '',
  MAIL     VARCHAR(100) NOT NULL DEFAULT '',
  CEL      VARCHAR(10)  NOT NULL DEFAULT '',
  TEL      VARCHAR(10)  NOT NULL DEFAULT '',
  FAX      VARCHAR(10)  NOT NULL DEFAULT '',
  CEP      VARCHAR(8)   NOT NULL DEFAULT '',
  ID_CID   CHAR(5)      NOT NULL DEFAULT '',
  BAI      VARCHAR(40)  NOT NULL DEFAULT '',
  LOGR     VARCHAR(60)  NOT NULL DEFAULT '',
  NUM      VARCHAR(6)   NOT NULL DEFAULT '',
  CMP      VARCHAR(25)  NOT NULL DEFAULT '',
  OBS      TEXT         NULL DEFAULT NULL,
  PRIMARY KEY (ID_CTB),
  KEY CTB_NOM (NOM),
  KEY CTB_CNPJ (CNPJ),
  KEY CTB_DAT_C (DAT_C),
  KEY CTB_TEL (TEL),
  KEY CTB_CID (ID_CID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- General register of counterparties. REF lists the ticked groups as digits
-- ("1" customer .. "5" others); the E_ block is the delivery address, the C_
-- block the billing address. DAT_N is Null without a birth date, and MESDIA
-- (month and day of it) is then empty.
CREATE TABLE IF NOT EXISTS CADGER (
  ID_CADGER  CHAR(6)       NOT NULL DEFAULT '',
  REF        VARCHAR(5)    NOT NULL DEFAULT '1',
  TIP        VARCHAR(10)   NOT NULL DEFAULT 'Jurídica',
  NOM        VARCHAR(60)   NOT NULL DEFAULT '',
  FAN        VARCHAR(40)   NOT NULL DEFAULT '',
  DAT        DATE          NULL DEFAULT NULL,
  CNPJ       VARCHAR(20)   NOT NULL DEFAULT '',
  IE         VARCHAR(20)   NOT NULL DEFAULT '',
  IM         VARCHAR(20)   NOT NULL DEFAULT '',
  ISS        DECIMAL(5,2)  NOT NULL DEFAULT 0,
  ISS_R      VARCHAR(3)    NOT NULL DEFAULT 'Não',
  SITE       VARCHAR(100)  NOT NULL DEFAULT '',
  DAT_N      DATE          NULL DEFAULT NULL,
  MESDIA     VARCHAR(4)    NOT NULL DEFAULT '',
  E_CON      VARCHAR(40)   NOT NULL DEFAULT '',
  E_CEL      VARCHAR(10)   NOT NULL DEFAULT '',
  E_TEL      VARCHAR(10)   NOT NULL DEFAULT '',
  E_TEL_R    VARCHAR(4)    NOT NULL DEFAULT '',
  E_FAX      VARCHAR(10)   NOT NULL DEFAULT '',
  E_FAX_R    VARCHAR(4)    NOT NULL DEFAULT '',
  E_MAIL     VARCHAR(100)  NOT NULL DEFAULT '',
  E_CEP      VARCHAR(8)    NOT NULL DEFAULT '',
  E_LGR      VARCHAR(60)   NOT NULL DEFAULT '',
  E_NUM      VARCHAR(20)   NOT NULL DEFAULT '',
  E_CMP      VARCHAR(20)   NOT NULL DEFAULT '',
  E_BAI      VARCHAR(40)   NOT NULL DEFAULT '',
  E_ID_CID   CHAR(5)       NOT NULL DEFAULT '',
  C_CON      VARCHAR(40)   NOT NULL DEFAULT '',
  C_CEL      VARCHAR(10)   NOT NULL DEFAULT '',
  C_TEL      VARCHAR(10)   NOT NULL DEFAULT '',
  C_TEL_R    VARCHAR(4)    NOT NULL DEFAULT '',
  C_FAX      VARCHAR(10)   NOT NULL DEFAULT '',
  C_FAX_R    VARCHAR(4)    NOT NULL DEFAULT '',
  C_MAIL     VARCHAR(100)  NOT NULL DEFAULT '',
  C_CEP      VARCHAR(8)    NOT NULL DEFAULT '',
  C_LGR      VARCHAR(60)   NOT NULL DEFAULT '',
  C_NUM      VARCHAR(20)   NOT NULL DEFAULT '',
  C_CMP      VARCHAR(20)   NOT NULL DEFAULT '',
  C_BAI      VARCHAR(40)   NOT NULL DEFAULT '',
  C_ID_CID   CHAR(5)       NOT NULL DEFAULT '',
  OBS        TEXT          NULL DEFAULT NULL,
  PRIMARY KEY (ID_CADGER),
  KEY CADGER_NOM (NOM),
  KEY CADGER_FAN (FAN),
  KEY CADGER_CNPJ (CNPJ),
  KEY CADGER_DAT (DAT),
  KEY CADGER_E_CON (E_CON),
  KEY CADGER_E_TEL (E_TEL),
  KEY CADGER_E_CID (E_ID_CID),
  KEY CADGER_C_CID (C_ID_CID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Service calls of general-register counterparties. The agenda date and time
-- are Null while the call is not scheduled.
CREATE TABLE IF NOT EXISTS CADGER_AGD (
  ID_CADGER_AGD  CHAR(6)      NOT NULL DEFAULT '',
  ID_CADGER      CHAR(6)      NOT NULL DEFAULT '',
  DAT_C          DATE         NULL DEFAULT NULL,
  HOR_C          TIME         NULL DEFAULT NULL,
  DAT_A          DATE         NULL DEFAULT NULL,
  HOR_A          TIME         NULL DEFAULT NULL,
  URG            VARCHAR(3)   NOT NULL DEFAULT 'Não',
  RES            VARCHAR(30)  NOT NULL DEFAULT '',
  CON            VARCHAR(60)  NOT NULL DEFAULT '',
  SOL            VARCHAR(60)  NOT NULL DEFAULT '',
  OBS            TEXT         NULL DEFAULT NULL,
  STATUS         VARCHAR(15)  NOT NULL DEFAULT 'Aguardando',
  STATUS_RES     VARCHAR(15)  NOT NULL DEFAULT '',
  PRIMARY KEY (ID_CADGER_AGD),
  -- also the form's duplicate check: one call per counterparty, date and time
  KEY CADGER_AGD_CALL (ID_CADGER, DAT_C, HOR_C),
  KEY CADGER_AGD_DAT_C (DAT_C, HOR_C),
  KEY CADGER_AGD_DAT_A (DAT_A, HOR_A)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Movement folders: the entities in whose name the union bills and books.
CREATE TABLE IF NOT EXISTS PMV (
  ID_PMV  CHAR(3)      NOT NULL DEFAULT '',
  TIP     VARCHAR(10)  NOT NULL DEFAULT 'Jurídica',
  NOM     VARCHAR(100) NOT NULL DEFAULT '',
  FAN     VARCHAR(40)  NOT NULL DEFAULT '',
  DAT_C   DATE         NULL DEFAULT NULL,
  CNPJ    VARCHAR(20)  NOT NULL DEFAULT '',
  IE      VARCHAR(20)  NOT NULL DEFAULT '',
  IM      VARCHAR(20)  NOT NULL DEFAULT '',
  SITE    VARCHAR(100) NOT NULL DEFAULT '',
  EMAIL   VARCHAR(100) NOT NULL DEFAULT '',
  CON     VARCHAR(30)  NOT NULL DEFAULT '',
  MAIL    VARCHAR(100) NOT NULL DEFAULT '',
  CEL     VARCHAR(10)  NOT NULL DEFAULT '',
  TEL     VARCHAR(10)  NOT NULL DEFAULT '',
  FAX     VARCHAR(10)  NOT NULL DEFAULT '',
  CEP     VARCHAR(8)   NOT NULL DEFAULT '',
  ID_CID  CHAR(5)      NOT NULL DEFAULT '',
  BAI     VARCHAR(40)  NOT NULL DEFAULT '',
  LGR     VARCHAR(60)  NOT NULL DEFAULT '',
  NUM     VARCHAR(20)  NOT NULL DEFAULT '',
  CMP     VARCHAR(20)  NOT NULL DEFAULT '',
  OBS     TEXT         NULL DEFAULT NULL,
  ID_ATI  CHAR(5)      NOT NULL DEFAULT '',
  CODSIN  VARCHAR(12)  NOT NULL DEFAULT '',
  PRIMARY KEY (ID_PMV),
  KEY PMV_NOM (NOM),
  KEY PMV_DAT_C (DAT_C),
  KEY PMV_CON (CON),
  KEY PMV_TEL (TEL),
  KEY PMV_CID (ID_CID),
  KEY PMV_ATI (ID_ATI)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Health-plan agreements, one per account of the chart of accounts.
CREATE TABLE IF NOT EXISTS CNV (
  ID_CNV  CHAR(3)     NOT NULL DEFAULT '',
  DES     VARCHAR(60) NOT NULL DEFAULT '',
  DAT_C   DATE        NULL DEFAULT NULL,
  ID_PLC  CHAR(5)     NOT NULL DEFAULT '',
  SIT     VARCHAR(7)  NOT NULL DEFAULT 'Ativo',
  PRIMARY KEY (ID_CNV),
  KEY CNV_DES (DES),
  KEY CNV_DAT_C (DAT_C),
  KEY CNV_PLC (ID_PLC)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Price table of an agreement: per plan kind and age band (both ends included),
-- the monthly price with ward ("Enfermaria") and private room ("Apartamento").
CREATE TABLE IF NOT EXISTS CNV_TBL (
  ID_CNV      CHAR(3)       NOT NULL DEFAULT '',
  ID_CNV_TBL  CHAR(3)       NOT NULL DEFAULT '',
  PLANO       VARCHAR(10)   NOT NULL DEFAULT 'Individual',
  IDADE_I     INT           NOT NULL DEFAULT 0,
  IDADE_F     INT           NOT NULL DEFAULT 0,
  PRE_E       DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRE_A       DECIMAL(15,2) NOT NULL DEFAULT 0,
  DAT_UA      DATE          NULL DEFAULT NULL,
  PRIMARY KEY (ID_CNV, ID_CNV_TBL),
  KEY CNV_TBL_PLANO (ID_CNV, PLANO, IDADE_I)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Chart of accounts. CNT is the 11-digit account number without dots; the
-- reports select by ranges of it. DES is 60 wide because the billing side
-- takes account names of up to 60 characters.
CREATE TABLE IF NOT EXISTS PLC (
  ID_PLC  CHAR(5)     NOT NULL DEFAULT '',
  DES     VARCHAR(60) NOT NULL DEFAULT '',
  RES     CHAR(1)     NOT NULL DEFAULT 'D',
  CNT     VARCHAR(11) NOT NULL DEFAULT '',
  REF     VARCHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_PLC),
  KEY PLC_DES (DES),
  KEY PLC_CNT (CNT)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Holders (cash boxes and bank accounts). LIM is the credit limit; SLD "Sim"
-- keeps a balance; SLD_N "Sim" lets the balance go negative.
CREATE TABLE IF NOT EXISTS POR (
  ID_POR  CHAR(5)       NOT NULL DEFAULT '',
  DES     VARCHAR(50)   NOT NULL DEFAULT '',
  LIM     DECIMAL(15,2) NOT NULL DEFAULT 0,
  SLD     VARCHAR(3)    NOT NULL DEFAULT 'Não',
  SLD_N   VARCHAR(3)    NOT NULL DEFAULT 'Não',
  PRIMARY KEY (ID_POR),
  KEY POR_DES (DES)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Posting lock: at most one lock date per holder.
CREATE TABLE IF NOT EXISTS POR_PER (
  ID_POR  CHAR(5) NOT NULL DEFAULT '',
  DAT     DATE    NULL DEFAULT NULL,
  PRIMARY KEY (ID_POR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cash compositions.
CREATE TABLE IF NOT EXISTS CCX (
  ID_CCX  CHAR(3)     NOT NULL DEFAULT '',
  DES     VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ID_CCX),
  KEY CCX_DES (DES)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Holidays, one row per calendar date.
CREATE TABLE IF NOT EXISTS FRD (
  DAT  DATE        NOT NULL,
  DES  VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (DAT)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
