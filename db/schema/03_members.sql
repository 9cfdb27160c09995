-- Members: the member register, dependants, recurring plans, closed plans and withdrawals.
-- Rows are written by position ("Insert Into T Values (...)"), so the column order below is the
-- row format itself: never reorder, never add a column in the middle.
-- Keys are zero-padded digit texts made by the program (greatest key + 1); there are no foreign
-- keys because an empty optional code is stored as ''.

CREATE TABLE IF NOT EXISTS ASS (
  ID_ASS     CHAR(5)      NOT NULL DEFAULT '',
  MAT        CHAR(5)      NOT NULL DEFAULT '',
  NOM        VARCHAR(60)  NOT NULL DEFAULT '',
  FAN        VARCHAR(40)  NOT NULL DEFAULT '',
  DAT_C      DATE         NULL DEFAULT NULL,
  CNPJ       VARCHAR(11)  NOT NULL DEFAULT '',   -- the member's CPF, digits only
  IE         VARCHAR(20)  NOT NULL DEFAULT '',
  IM         VARCHAR(20)  NOT NULL DEFAULT '',
  E_MAIL     VARCHAR(100) NOT NULL DEFAULT '',
  DAT_F      DATE         NULL DEFAULT NULL,
  ECI        VARCHAR(15)  NOT NULL DEFAULT '',
  ID_EMP     CHAR(5)      NOT NULL DEFAULT '',
  DAT_A      DATE         NULL     DEFAULT NULL,  -- the form writes Null when the date is unticked
  DAT_D      DATE         NULL     DEFAULT NULL,
  DAT_N      DATE         NULL     DEFAULT NULL,
  PAI        VARCHAR(50)  NOT NULL DEFAULT '',
  MAE        VARCHAR(50)  NOT NULL DEFAULT '',
  ID_NAT     CHAR(5)      NOT NULL DEFAULT '',
  CON        VARCHAR(30)  NOT NULL DEFAULT '',
  DAT_PROF   DATE         NULL     DEFAULT NULL,
  CEL        VARCHAR(11)  NOT NULL DEFAULT '',
  TEL        VARCHAR(11)  NOT NULL DEFAULT '',
  CEP        VARCHAR(8)   NOT NULL DEFAULT '',
  ID_CID     CHAR(5)      NOT NULL DEFAULT '',
  BAI        VARCHAR(40)  NOT NULL DEFAULT '',
  LOGR       VARCHAR(60)  NOT NULL DEFAULT '',
  NUM        VARCHAR(6)   NOT NULL DEFAULT '',
  CMP        VARCHAR(25)  NOT NULL DEFAULT '',
  OBS        TEXT         NULL     DEFAULT NULL,
  ASS_SIN    VARCHAR(3)   NOT NULL DEFAULT 'Não',
  ASS_CLU    VARCHAR(3)   NOT NULL DEFAULT 'Não',
  ASS_AUT    VARCHAR(3)   NOT NULL DEFAULT 'Não',
  ASS_APO    VARCHAR(3)   NOT NULL DEFAULT 'Não', -- the database import does not carry it
  CT         VARCHAR(20)  NOT NULL DEFAULT '',
  ID_PROF    CHAR(5)      NOT NULL DEFAULT '',
  STRETCH    VARCHAR(3)   NOT NULL DEFAULT 'Sim', -- "Sim" or "Nao", without the tilde
  DAT_CLU    DATE         NULL     DEFAULT NULL,  -- Null while the member is not in the club
  SEX        VARCHAR(10)  NOT NULL DEFAULT 'Masculino',
  DH_U       VARCHAR(30)  NOT NULL DEFAULT '',    -- date and time of the last save, as displayed text
  USR_U      VARCHAR(5)   NOT NULL DEFAULT '',
  ID_CADGER  CHAR(6)      NOT NULL DEFAULT '000000',
  ID_REG     CHAR(3)      NOT NULL DEFAULT '',    -- the database import does not carry it
  PRIMARY KEY (ID_ASS),
  KEY ASS_MAT (MAT),
  KEY ASS_NOM (NOM),
  KEY ASS_FAN (FAN),
  KEY ASS_DAT_C (DAT_C),
  KEY ASS_CNPJ (CNPJ),
  KEY ASS_TEL (TEL),
  KEY ASS_ID_EMP (ID_EMP),
  KEY ASS_ID_CID (ID_CID),
  KEY ASS_ID_PROF (ID_PROF),
  KEY ASS_ID_CADGER (ID_CADGER),
  KEY ASS_ID_REG (ID_REG)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS ASS_DEP (
  ID_ASS     CHAR(5)      NOT NULL DEFAULT '',
  ID_DEP     CHAR(2)      NOT NULL DEFAULT '',
  NOM        VARCHAR(50)  NOT NULL DEFAULT '',
  CPF        VARCHAR(50)  NOT NULL DEFAULT '',
  CI         VARCHAR(50)  NOT NULL DEFAULT '',
  DAT_N      DATE         NULL     DEFAULT NULL,  -- the form always sets it, but readers show Null as empty
  GPAR       VARCHAR(20)  NOT NULL DEFAULT '',
  ODOC       VARCHAR(20)  NOT NULL DEFAULT '',    -- the database import does not carry it
  STATUS     VARCHAR(10)  NOT NULL DEFAULT 'Ativo',
  PRIMARY KEY (ID_ASS, ID_DEP),
  KEY ASS_DEP_NOM (NOM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One recurring charge per member and chart-of-accounts item.
CREATE TABLE IF NOT EXISTS ASS_PLC (
  ID_ASS     CHAR(5)       NOT NULL DEFAULT '',
  ID_PLC     CHAR(5)       NOT NULL DEFAULT '',
  DAT_I      DATE          NULL     DEFAULT NULL, -- Null for plans copied by the database import
  OBS        VARCHAR(60)   NOT NULL DEFAULT '',
  VLR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (ID_ASS, ID_PLC),
  KEY ASS_PLC_ID_PLC (ID_PLC)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- History of closed member plans.
CREATE TABLE IF NOT EXISTS ASS_MTB (
  ID_ASS_MTB CHAR(5)       NOT NULL DEFAULT '',
  ID_ASS     CHAR(5)       NOT NULL DEFAULT '',
  ID_PLC     CHAR(5)       NOT NULL DEFAULT '',
  ID_MTB     CHAR(3)       NOT NULL DEFAULT '',
  DAT_I      DATE          NULL DEFAULT NULL,
  DAT_F      DATE          NULL DEFAULT NULL,
  OBS        VARCHAR(60)   NOT NULL DEFAULT '',
  VLR        DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (ID_ASS_MTB),
  KEY ASS_MTB_ID_ASS (ID_ASS),
  KEY ASS_MTB_ID_PLC (ID_PLC),
  KEY ASS_MTB_ID_MTB (ID_MTB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Withdrawals: the end of a member's union ("S") or club ("C") membership.
CREATE TABLE IF NOT EXISTS ABX (
  ID_ABX     CHAR(6)      NOT NULL DEFAULT '',
  ID_EMP     CHAR(5)      NOT NULL DEFAULT '',
  ID_ASS     CHAR(5)      NOT NULL DEFAULT '',
  ID_MTB     CHAR(3)      NOT NULL DEFAULT '',    -- '' when no reason was given
  DAT_A      DATE         NULL DEFAULT NULL,
  DAT_D      DATE         NULL DEFAULT NULL,
  DAT_F      DATE         NULL DEFAULT NULL,
  DAT_B      DATE         NULL DEFAULT NULL,
  OBS        TEXT         NULL     DEFAULT NULL,
  TIP        VARCHAR(1)   NOT NULL DEFAULT '',
  PRIMARY KEY (ID_ABX),
  KEY ABX_ID_ASS (ID_ASS),
  KEY ABX_ID_EMP (ID_EMP),
  KEY ABX_ID_MTB (ID_MTB),
  KEY ABX_DAT_B (DAT_B)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
